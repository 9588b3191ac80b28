// The local slip producer's production: the slips of a call, their storing, the stored slips given
// back as files, printed, opened or merged, and their e-mail.

#include "platform/db/Database.h"
#include "platform/db/Fields.h"
#include "platform/shell/Shell.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/ConsultaBoleto.h"
#include "src/banking/HomologacaoBoleto.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_MensagemNossoNumero.h"
#include "src/banking/U_Notify.h"
#include "src/banking/U_Rel_DivergenciaHomologacao.h"
#include "src/data/FuncoesArquivos.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

using namespace vcl;
using namespace Qt::StringLiterals;
using boleto::consulta;
using boleto::numero;
using boleto::texto;

namespace {

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(u"Não foi possível ler o arquivo %1: %2"_s.arg(caminho, f.errorString()));
    return f.readAll();
}

// The digits of the workstation's date and time, as the file names of slips carry them.
QString digitosDataHora()
{
    QString d;
    for (QChar c : db::Now().toString(u"dd/MM/yyyy hh:mm:ss"_s))
        if (c.isDigit()) d += c;
    return d;
}

QString textoNumero(double v)
{
    return v == double(qint64(v)) ? QString::number(qint64(v)) : QString::number(v, 'f', 2);
}

const QString kDllsPDF =
    u"É necessário Registrar as Dlls PDFSplitMerge.DLL e pdfkit.dll! Por favor, contacte o Setor de T.I. "_s;

} // namespace

bool TF_eDocImpressaoBoleto::GerarBoleto(const QString& Origem, const QString& Operacao, int OpcaoValor,
                                         const QDateTime& DataBase, const QString& Justificativa,
                                         bool regerar, bool Enviar, bool SomenteLinhaDigitavel)
{
    bool resultado = true;
    bool marcaEnvio = false;
    bool marcaLista = false;
    bool marcaImpressao = false;
    bool recusados = false; // a slip refused by the approval check
    QStringList boletos;
    std::vector<std::string> mensagem;
    // the call's files are stored in the database; none is left behind once the call is over
    struct Limpa
    {
        QStringList arquivos;
        ~Limpa()
        {
            for (const QString& a : arquivos)
                QFile::remove(a);
        }
    } limpa;

    VDivergenciaHomologacao = false;
    AbreTitulosBoleto(Origem, OpcaoValor, DataBase);
    db::TQuery& t = *Q_Impressao_Boleto_Laser;
    if (t.IsEmpty()) Recusa(u"Não há boletos a serem impressos!"_s);
    if (t.FieldByName(u"SUPPLIER_CODIGO_AUTORIZACAO"_s).AsString().trimmed().isEmpty()) {
        if (t.FieldByName(u"CODIGO_BANCO"_s).IsNull())
            Recusa(u"O título referente a nota "_s + t.FieldByName(u"NOTA_SAIDA"_s).AsString() +
                   u" não esta relacionado a nenhum banco!"_s);
        if (t.FieldByName(u"CONTA_CORRENTE_DEFAULT"_s).IsNull())
            Recusa(u"Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"_s);
    }

    try {
        if (!DLLDisponivel(u"PDFSplitMerge.DLL"_s) || !DLLDisponivel(u"pdfkit.dll"_s)) InstalaDLLsPDF(false);
    } catch (const std::exception&) {
        if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception(kDllsPDF);
        MessageDlg(kDllsPDF, mtError, {mbOK});
    }

    AbreConsultasCompanheiras();

    for (; !t.Eof(); t.Next()) {
        const double sequencial = t.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat();
        if (t.FieldByName(u"SITUACAO_APROVACAO"_s).AsString() != u"A"_s && !SomenteLinhaDigitavel)
            Recusa(u"Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída "
                   u"não autorizada!"_s);

        if (Origem == u"A"_s && Enviar && t.FieldByName(u"NAO_EMITE_BOLETO_FATURAMENTO"_s).AsFloat() == 1) {
            marcaEnvio = false;
            marcaLista = false;
        } else {
            marcaEnvio = Enviar;
            marcaLista = true;
            marcaImpressao = true;
            if (EnviaBoletoApenasSeNaoExistir == 1) {
                marcaLista = !ExisteBoletoGerado(sequencial);
                marcaImpressao = marcaLista;
            }
        }
        V_DadosAgenciaBoleto.clear();
        V_PostoAgencia.clear();
        V_ObservacaoBoleto.clear();
        if (!t.FieldByName(u"SUPPLIER_CODIGO_AUTORIZACAO"_s).AsString().trimmed().isEmpty()) regerar = false;

        QString caminho;
        bool carregado = false;
        if (!regerar) {
            caminho = carregarBoleto(sequencial);
            if (Operacao == u"N"_s) {
                if (!caminho.isEmpty()) {
                    if (GerarNotificacaoEnvioBoleto(sequencial, marcaEnvio)) {
                        resultado = true;
                    } else {
                        resultado = false;
                        marcaImpressao = false;
                    }
                    carregado = true;
                }
            } else if (!caminho.isEmpty()) {
                carregado = true;
                resultado = true;
            }
        }

        if (regerar || !carregado) {
            const QVariant banco = t.FieldByName(u"CODIGO_BANCO"_s).Value();
            const QVariant correspondente = t.FieldByName(u"BANCO_CORRESPONDENTE"_s).Value();

            GeraNossoNumero(sequencial);
            NumeroBoletoTitulo_ = BuscaCampo(u"NIMBO_FIN.TITULO_RECEBER"_s, u"NUMERO_TITULO_BANCO"_s,
                                             u"SEQUENCIAL_TITULO_RECEBER"_s, QString(), sequencial)
                                      .toString();
            if (!correspondente.isNull())
                VerificarFaixaNossoNumero(correspondente,
                                          t.FieldByName(u"SEQ_CONTA_CORRESPONDENTE"_s).Value());
            else
                VerificarFaixaNossoNumero(banco, t.FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value());

            if (t.FieldByName(u"UTILIZA_COBREBEMX"_s).AsFloat() == 1) {
                const QString nn = banco.toDouble() == 104 ? NumeroBoletoTitulo_.mid(1) : NumeroBoletoTitulo_;
                ImprimirBoletoCobreBemX(nn);
                Abort();
            }

            const TSaidaBoleto saida = PreencheBoletoTitulo(NumeroBoletoTitulo_, OpcaoValor);
            const TLeituraBoleto leitura = LeBoletoPreenchido(saida);

            VDivergenciaHomologacao = false;
            verificarHomologacaoBoleto(*this);
            if (existeDivergenciaHomologacao(IdVerificacaoHomologacao)) {
                VDivergenciaHomologacao = true;
                recusados = true;
                if (!ImpressaoBoletoPelaTelaTituloReceber) {
                    MessageDlg(u"Chave inválida! Não é possível gerar o boleto porque a parametrização "
                               u"homologada foi alterada!"_s,
                               mtError, {mbOK});
                    F_Rel_DivergenciaHomologacao = new TF_Rel_DivergenciaHomologacao(Application);
                    F_Rel_DivergenciaHomologacao->IdVerificacao = IdVerificacaoHomologacao;
                    struct Libera
                    {
                        ~Libera()
                        {
                            F_Rel_DivergenciaHomologacao->Free();
                            F_Rel_DivergenciaHomologacao = nullptr;
                        }
                    } libera;
                    F_Rel_DivergenciaHomologacao->Pr_ImprimeDivergenciaHomologacao();
                }
            }

            if (!VDivergenciaHomologacao) {
                caminho = QString::fromStdString(slBoleto.GerarPDF("X", Origem.toStdString(), mensagem));
                QStringList linhasMensagem;
                for (const std::string& l : mensagem)
                    linhasMensagem << QString::fromStdString(l);
                GravarBoletoGerado(caminho, Origem, linhasMensagem, leitura.localPagamento,
                                   leitura.linhasInstrucao, leitura.linhaDigitavel, Justificativa,
                                   t.FieldByName(u"VALOR"_s).AsFloat(), sequencial);
                resultado = true;
                if (Origem == u"A"_s) {
                    if (!GerarNotificacaoEnvioBoleto(sequencial, marcaEnvio)) {
                        marcaImpressao = false;
                        resultado = false;
                    }
                } else {
                    GerarNotificacaoEnvioBoleto(sequencial, caminho, marcaEnvio);
                }
            }
        }
        if (caminho.isEmpty()) continue;
        limpa.arquivos << caminho;
        if (marcaLista) boletos << caminho;
    }

    // a slip the check refused is not made: when no other slip was, there is nothing to show, and
    // the call made none
    if (recusados && boletos.isEmpty()) return false;
    if (marcaImpressao && Faturamento == 0) resultado = ImprimeBoletosGerados(boletos);
    return resultado;
}

void TF_eDocImpressaoBoleto::B_ImpressaoLaserClick(QObject*)
{
    AbreTitulosBoleto(u"A"_s, 0, DataHoraServidor());
    db::TQuery& t = *Q_Impressao_Boleto_Laser;
    if (t.IsEmpty()) Recusa(u"Não há boletos a serem impressos!"_s);
    if (t.FieldByName(u"CODIGO_BANCO"_s).IsNull())
        Recusa(u"O título referente a nota "_s + t.FieldByName(u"NOTA_SAIDA"_s).AsString() +
               u" não esta relacionado a nenhum banco!"_s);
    if (t.FieldByName(u"CONTA_CORRENTE_DEFAULT"_s).IsNull())
        Recusa(u"Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"_s);
    try {
        if (!DLLDisponivel(u"PDFSplitMerge.DLL"_s) || !DLLDisponivel(u"pdfkit.dll"_s)) InstalaDLLsPDF(false);
    } catch (const std::exception&) {
        if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception(kDllsPDF);
        MessageDlg(kDllsPDF, mtError, {mbOK});
    }
    AbreConsultasCompanheiras();
    for (; !t.Eof(); t.Next()) {
        Q_ParametrosFinanceiro->Close();
        Q_ParametrosFinanceiro->ParamByName(u"CODIGO_EMPRESA"_s).SetDataType(db::ftFloat);
        Q_ParametrosFinanceiro->ParamByName(u"CODIGO_EMPRESA"_s)
            .SetValue(t.FieldByName(u"CODIGO_EMPRESA"_s).Value());
        Q_ParametrosFinanceiro->Open();
        const double sequencial = t.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsFloat();
        const QVariant banco = t.FieldByName(u"CODIGO_BANCO"_s).Value();
        const QVariant correspondente = t.FieldByName(u"BANCO_CORRESPONDENTE"_s).Value();
        GeraNossoNumero(sequencial);
        NumeroBoletoTitulo_ = BuscaCampo(u"NIMBO_FIN.TITULO_RECEBER"_s, u"NUMERO_TITULO_BANCO"_s,
                                         u"SEQUENCIAL_TITULO_RECEBER"_s, QString(), sequencial)
                                  .toString();
        if (!correspondente.isNull())
            VerificarFaixaNossoNumero(correspondente, t.FieldByName(u"SEQ_CONTA_CORRESPONDENTE"_s).Value());
        else
            VerificarFaixaNossoNumero(banco, t.FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value());
        if (t.FieldByName(u"UTILIZA_COBREBEMX"_s).AsFloat() == 1) {
            ImprimirBoletoCobreBemX(banco.toDouble() == 104 ? NumeroBoletoTitulo_.mid(1)
                                                            : NumeroBoletoTitulo_);
            Abort();
        }
        PreencheBoletoTitulo(NumeroBoletoTitulo_, 0, true);
        if (Imprimir != 0)
            slBoleto.Imprimir();
        else
            slBoleto.Visualizar();
    }
}

bool TF_eDocImpressaoBoleto::GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar,
                                                    bool SomenteLinhaDigitavel)
{
    const QDateTime hoje(db::Now().date(), QTime(0, 0));
    return GerarBoleto(u"A"_s, Operacao == opVisualizar ? u"I"_s : u"N"_s, 0, hoje, QString(), false, Enviar,
                       SomenteLinhaDigitavel);
}

void TF_eDocImpressaoBoleto::GeraNossoNumero(double sequencialTitulo)
{
    db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
    // the number is the bank's the moment it is drawn: its own transaction, unless the caller's is
    // open, which then keeps it with the rest of the caller's work
    const bool propria = !banco.InTransaction();
    if (propria) banco.StartTransaction();
    try {
        auto q = NovaConsulta(QStringList{
            u"begin"_s, u"nimbo_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber);"_s,
            u"end;"_s});
        numero(*q, u"p_sequencial_titulo_receber"_s, sequencialTitulo);
        q->ExecSQL();
        if (propria && banco.InTransaction()) banco.Commit();
    } catch (...) {
        if (propria && banco.InTransaction()) banco.Rollback();
        throw;
    }
}

bool TF_eDocImpressaoBoleto::GravarBoletoGerado(const QString& caminho, const QString& origem,
                                                const QStringList& mensagem, const QString& localPagamento,
                                                const std::array<QString, 8>& linhas,
                                                const QString& linhaDigitavel, const QString& justificativa,
                                                double valor, double sequencialTitulo)
{
    const QByteArray pdf = conteudo(caminho);
    const QString nome = QFileInfo(caminho).fileName();
    auto blob = [](db::TQuery& q, const QByteArray& b) {
        q.ParamByName(u"BOLETO_IMPRESSO"_s).SetDataType(db::ftBlob);
        q.ParamByName(u"BOLETO_IMPRESSO"_s).SetAsBlob(b);
    };
    auto linhasInstrucao = [&](db::TQuery& q) {
        for (int i = 0; i < 8; ++i)
            texto(q, u"LINHA_INSTRUCAO_%1"_s.arg(i + 1), linhas[std::size_t(i)]);
    };
    if (ID_SERASA_PEFIN_ITEM != 0) {
        auto q = consulta(uR"(UPDATE nimbo_fin.serasa_pefin_item
   SET BOLETO_IMPRESSO = :BOLETO_IMPRESSO, NOME_ARQUIVO = :NOME_ARQUIVO, LINHA_DIGITAVEL = :LINHA_DIGITAVEL,
       LINHA_INSTRUCAO_1 = :LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_2 = :LINHA_INSTRUCAO_2,
       LINHA_INSTRUCAO_3 = :LINHA_INSTRUCAO_3, LINHA_INSTRUCAO_4 = :LINHA_INSTRUCAO_4,
       LINHA_INSTRUCAO_5 = :LINHA_INSTRUCAO_5, LINHA_INSTRUCAO_6 = :LINHA_INSTRUCAO_6,
       LINHA_INSTRUCAO_7 = :LINHA_INSTRUCAO_7, LINHA_INSTRUCAO_8 = :LINHA_INSTRUCAO_8,
       LOCAL_PAGAMENTO = :LOCAL_PAGAMENTO
 WHERE ID_SERASA_PEFIN_ITEM  = :ID_SERASA_PEFIN_ITEM)"_s);
        blob(*q, pdf);
        texto(*q, u"NOME_ARQUIVO"_s, nome);
        texto(*q, u"LINHA_DIGITAVEL"_s, linhaDigitavel);
        linhasInstrucao(*q);
        texto(*q, u"LOCAL_PAGAMENTO"_s, localPagamento);
        numero(*q, u"ID_SERASA_PEFIN_ITEM"_s, ID_SERASA_PEFIN_ITEM);
        q->ExecSQL();
        return true;
    }
    // NOSSO_NUMERO and LINHA_DIGITAVEL are what the title's list of slips shows
    auto q = consulta(uR"(INSERT INTO NIMBO_FIN.TITULO_RECEBER_BOLETO
       (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, BOLETO_IMPRESSO, USUARIO_CRIACAO,
        DATA_CRIACAO, ORIGEM, VALOR_BOLETO, LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_2, LINHA_INSTRUCAO_3,
        LINHA_INSTRUCAO_4, LINHA_INSTRUCAO_5, LINHA_INSTRUCAO_6, LINHA_INSTRUCAO_7, LINHA_INSTRUCAO_8,
        MENSAGEM_COMPLETA, JUSTIFICATIVA, NOSSO_NUMERO, LINHA_DIGITAVEL)
VALUES (NIMBO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :SEQUENCIAL_TITULO_RECEBER, :NOME_ARQUIVO, :BOLETO_IMPRESSO,
        USER, SYSDATE, :ORIGEM, :VALOR_BOLETO, :LINHA_INSTRUCAO_1, :LINHA_INSTRUCAO_2, :LINHA_INSTRUCAO_3,
        :LINHA_INSTRUCAO_4, :LINHA_INSTRUCAO_5, :LINHA_INSTRUCAO_6, :LINHA_INSTRUCAO_7, :LINHA_INSTRUCAO_8,
        :MENSAGEM_COMPLETA, :JUSTIFICATIVA, :NOSSO_NUMERO, :LINHA_DIGITAVEL))"_s);
    numero(*q, u"SEQUENCIAL_TITULO_RECEBER"_s, sequencialTitulo);
    texto(*q, u"NOME_ARQUIVO"_s, nome);
    blob(*q, pdf);
    texto(*q, u"ORIGEM"_s, origem);
    numero(*q, u"VALOR_BOLETO"_s, valor);
    linhasInstrucao(*q);
    texto(*q, u"MENSAGEM_COMPLETA"_s, mensagem.join(u"\r\n"_s));
    texto(*q, u"JUSTIFICATIVA"_s, justificativa);
    texto(*q, u"NOSSO_NUMERO"_s, NumeroBoletoTitulo_);
    texto(*q, u"LINHA_DIGITAVEL"_s, linhaDigitavel);
    q->ExecSQL();

    auto u = consulta(uR"(UPDATE nimbo_fin.titulo_receber
   SET LINHA_DIGITAVEL_BOLETO = :LINHA_DIGITAVEL
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)"_s);
    texto(*u, u"LINHA_DIGITAVEL"_s, linhaDigitavel);
    numero(*u, u"SEQUENCIAL_TITULO_RECEBER"_s, sequencialTitulo);
    u->ExecSQL();
    return true;
}

bool TF_eDocImpressaoBoleto::ExisteBoletoGerado(double SequencialTitulo)
{
    auto q = NovaConsulta(QStringList{u"SELECT 1"_s, u"  FROM NIMBO_FIN.TITULO_RECEBER_BOLETO         "_s,
                                      u" WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ_BOLETO "_s});
    numero(*q, u"SEQ_BOLETO"_s, SequencialTitulo);
    q->Open();
    return !q->IsEmpty();
}

QString TF_eDocImpressaoBoleto::carregarBoleto(double SequencialTitulo)
{
    // The newest by insertion: two slips of one second share their DATA_CRIACAO, never their key.
    auto q = consulta(uR"(SELECT /*PRG# 0000*/ BOLETO_IMPRESSO, NOME_ARQUIVO
  FROM NIMBO_FIN.TITULO_RECEBER_BOLETO
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY DATA_CRIACAO DESC, ID_TITULO_RECEBER_BOLETO DESC)"_s);
    numero(*q, u"SEQUENCIAL_TITULO_RECEBER"_s, SequencialTitulo);
    q->Open();
    if (q->IsEmpty()) return QString();
    try {
        QString nome = q->FieldByName(u"NOME_ARQUIVO"_s).AsString().trimmed();
        if (nome.isEmpty()) nome = u"Tit"_s + textoNumero(SequencialTitulo) + digitosDataHora() + u".pdf"_s;
        // the process's own folder, under a name that cannot leave it
        const QString caminho = shell::tempFilePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
        const QByteArray pdf = q->FieldByName(u"BOLETO_IMPRESSO"_s).AsBytes();
        if (f.write(pdf) != pdf.size()) {
            f.close();
            QFile::remove(caminho);
            return QString();
        }
        return caminho;
    } catch (const std::exception&) {
        return QString();
    }
}

bool TF_eDocImpressaoBoleto::ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar)
{
    try {
        const QString caminho = carregarBoleto(SequencialTitulo);
        if (caminho.isEmpty()) return false;
        if (Visualizar)
            AbreArquivo(caminho);
        else
            ImprimeArquivo(caminho);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TF_eDocImpressaoBoleto::ImprimeBoletosGerados(const QStringList& Boletos)
{
    try {
        auto q = consulta(uR"(SELECT /*PRG# 9070*/ MODO_EMISSAO_DOCUMENTO_EDOC
  FROM NIMBO_RH.FUNCIONARIO
 WHERE TRIM(USERNAME) = TRIM(:USUARIO))"_s);
        texto(*q, u"USUARIO"_s, UsuarioBanco());
        q->Open();
        const bool visualiza =
            !q->IsEmpty() && q->FieldByName(u"MODO_EMISSAO_DOCUMENTO_EDOC"_s).AsString() == u"V"_s;
        if (Boletos.isEmpty()) {
            if (ImpressaoBoletoPelaTelaTituloReceber) return false;
            MessageDlg(u"Nenhum Boleto a Ser Impresso!"_s, mtInformation, {mbOK});
            return true;
        }
        const QString mesclado = MesclaPDF(Boletos, u"Merge.pdf"_s);
        if (visualiza || Imprimir == 0)
            AbreArquivo(mesclado);
        else
            ImprimeArquivo(mesclado);
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(double SequencialTitulo, bool Enviar)
{
    return GerarNotificacaoEnvioBoleto(SequencialTitulo, QString(), Enviar);
}

bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(double SequencialTitulo, const QString& Caminho,
                                                         bool Enviar)
{
    if (!Enviar) return true;
    {
        auto q = consulta(uR"(SELECT /*PRG# 9070*/ 1
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = T.CODIGO_EMPRESA
   AND P.ENVIAR_EMAIL_BOLETO = 1
   AND T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)"_s);
        numero(*q, u"SEQUENCIAL_TITULO_RECEBER"_s, SequencialTitulo);
        q->Open();
        if (q->IsEmpty()) return true;
    }
    db::TQuery& d = *qryDadosEmail;
    d.Close();
    numero(d, u"SEQUENCIAL_TITULO_RECEBER"_s, SequencialTitulo);
    d.Open();
    QStringList enderecos;
    db::TQuery& e = *qryEntidade;
    e.Close();
    numero(e, u"id_entidade"_s, d.IsEmpty() ? QVariant() : d.FieldByName(u"ID_ENTIDADE"_s).Value());
    e.Open();
    for (e.First(); !e.Eof(); e.Next())
        enderecos << e.FieldByName(u"EMAIL"_s).AsString();
    e.Close();
    if (d.IsEmpty()) {
        const QString aviso = u"ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados."_s;
        if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception(aviso);
        MessageDlg(aviso, mtWarning, {mbOK});
        return true;
    }

    auto n = std::make_shared<TNotificacoes>();
    n->chave = SequencialTitulo;
    n->tabela = u"NIMBO_FIN.TITULO_RECEBER"_s;
    n->remetente = d.FieldByName(u"REMETENTE_DEFAULT"_s).Value();
    n->destinatario = enderecos.join(u';');
    n->assunto = d.FieldByName(u"ASSUNTO"_s).Value();
    n->mensagem = d.FieldByName(u"MENSAGEM"_s).Value();
    n->nome = d.FieldByName(u"RAZAO_SOCIAL"_s).Value();
    n->codigoEmpresa = d.FieldByName(u"CODIGO_EMPRESA"_s).Value();
    n->idProcesso = d.FieldByName(u"ID_PROCESSO_NOTIFICACAO"_s).Value();
    TEntidade& ent = *n->Entidade;
    ent.idEntidade = d.FieldByName(u"ID_ENTIDADE"_s).Value();
    const struct
    {
        const char* tag;
        const char* coluna; // nullptr: empty text
    } tags[] = {{"<EMPRESA_CNPJ>", "EMPRESA_CNPJ"},
                {"<EMPRESA_RAZAO_SOCIAL>", "EMPRESA_RAZAO_SOCIAL"},
                {"<EMPRESA_ENDERECO>", "EMPRESA_ENDERECO"},
                {"<EMPRESA_CEP>", "EMPRESA_CEP"},
                {"<EMPRESA_UF>", "EMPRESA_UF"},
                {"<EMPRESA_CIDADE>", "EMPRESA_CIDADE"},
                {"<CLIENTE_CNPJ>", "CLIENTE_CNPJ"},
                {"<CLIENTE_RAZAO_SOCIAL>", "RAZAO_SOCIAL"},
                {"<CLIENTE_LISTA_ATRASADOS>", nullptr},
                {"<CLIENTE_TOTAL_ATRASADOS>", nullptr},
                {"<CLIENTE_LISTA_VENCER>", nullptr},
                {"<CLIENTE_TOTAL_VENCER>", nullptr},
                {"<CLIENTE_LISTA_ABERTOS>", nullptr},
                {"<CLIENTE_TOTAL_ABERTOS>", nullptr},
                {"<CLIENTE_LIMITE_CREDITO>", nullptr},
                {"<CLIENTE_SALDO_LIMITE_CREDITO>", nullptr},
                {"<TITULO_DATA_VENCIMENTO>", "DATA_VENCIMENTO"},
                {"<TITULO_NUMERO_NOTA>", "NOTA_SAIDA"}};
    for (const auto& tg : tags)
        ent.adicionarTag(QString::fromLatin1(tg.tag),
                         tg.coluna ? d.FieldByName(QString::fromLatin1(tg.coluna)).AsString() : QString());

    const QString caminho = Caminho.isEmpty() ? carregarBoleto(SequencialTitulo) : Caminho;
    if (!caminho.isEmpty()) {
        auto a = std::make_shared<TAnexo>();
        a->nomeArquivo = QFileInfo(caminho).fileName();
        a->caminhoArquivo = caminho;
        a->tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(caminho);
        n->ListaAnexos.AddObject(a->nomeArquivo.toString(), a);
        ent.adicionarTag(u"<LISTA_ANEXO>"_s, a->nomeArquivo);
    }

    if (n->destinatario.toString().trimmed().isEmpty() || n->remetente.toString().trimmed().isEmpty())
        return true;
    TListaNotificacoes lista;
    lista.AddObject(textoNumero(SequencialTitulo), n);
    auto* notify = new TF_Notify(this);
    struct Libera
    {
        TF_Notify* f;
        ~Libera() { f->Free(); }
    } libera{notify};
    return notify->notificar(lista);
}
