// The freight list's actions on the documents selected in its grid: printing on the pre-printed
// CTRC form (and its preview), the invoicing that printing runs, cancelling, returning to pending,
// releasing for electronic emission or for change, and the cargo manifests.

#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/trips/AoSair.h"
#include "src/trips/ImpressoraMatricial.h"
#include "src/trips/U_Fretes_CTRC.h"
#include "src/trips/U_Fretes_CTRC_Titulo.h"
#include "src/trips/U_ManifestoCarga.h"

#include <functional>
#include <map>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

const QString kSelecione = u"ATENÇÃO: É necessário selecionar o(s) frete(s) !"_s;

// A print routine of the pre-printed form that the configuration may name in place of the built-in
// page; this library offers none.
class ErroCarregandoDll : public Exception
{
public:
    using Exception::Exception;
};

const std::map<QString, std::function<void(TF_Fretes_CTRC&)>>& RotinasImpressaoCTRC()
{
    static const std::map<QString, std::function<void(TF_Fretes_CTRC&)>> rotinas;
    return rotinas;
}

// A text the server takes as a number: empty or not a number fails as a conversion does.
double ComoNumero(const QString& texto)
{
    double v = 0;
    if (!TryStrToFloat(texto.trimmed(), v))
        throw EConvertError(u"'%1' is not a valid floating point value"_s.arg(texto));
    return v;
}

// Every carriage return or line feed among the first n characters (n: the length of the text
// without its leading and trailing blanks) becomes a blank.
QString RemoveChar(const QString& Line)
{
    QString s = Line;
    const qsizetype n = std::min(s.size(), Line.trimmed().size());
    for (qsizetype i = 0; i < n; ++i)
        if (s[i] == u'\r' || s[i] == u'\n') s[i] = u' ';
    return s;
}

QString ResponsavelSeguro(int codigo)
{
    static const char* const nomes[] = {"REMETENTE",    "EXPEDIDOR",    "RECEBEDOR",
                                        "DESTINATARIO", "EMITENTE CTE", "TOMADOR DO SERVICO"};
    return codigo >= 0 && codigo < 6 ? QString::fromLatin1(nomes[codigo]) : QString();
}

// Runs the statement's lines with the document's key, committed by the connection.
void Executa(const QStringList& linhas, const QVariant& id)
{
    auto q = NovaConsulta(linhas);
    q->ParamByName(u"ID_FRETE_CTRC"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"ID_FRETE_CTRC"_s).SetValue(id);
    q->ExecSQL();
}

} // namespace

QList<db::TBookmark> TF_Fretes_CTRC::Selecionados(const QString& mensagem)
{
    QList<db::TBookmark> escolhidos = DBGrid1->SelectedRows.List();
    if (escolhidos.isEmpty()) {
        MessageDlg(mensagem, mtInformation, {mbOK});
        Abort();
    }
    return escolhidos;
}

void TF_Fretes_CTRC::ExecutaPacote(const QString& chamada)
{
    Executa({u" begin "_s, u" nimbo_pec.pkg_frete_ctrc.%1(:id_frete_ctrc); "_s.arg(chamada), u" commit; "_s,
             u" end; "_s},
            Q_Fretes->FieldByName(u"ID_FRETE_CTRC"_s).Value());
}

bool TF_Fretes_CTRC::VerificaDadosTitulo()
{
    VerificaPagador();
    coligada_ = !Q_Verifica_Coligada->IsEmpty();
    terceiros_ = !Q_Terceiros->IsEmpty();
    const bool configurado = BuscaConfiguracao(u"gerar_titulo_frete_ctrc"_s).toInt() == 1;
    if (!coligada_ && !configurado && !terceiros_) return false;

    auto* titulo = new TF_Fretes_CTRC_Titulo(this);
    F_Fretes_CTRC_Titulo = titulo;
    AoSair libera{[titulo] { titulo->Free(); }};
    const TModalResult resposta = titulo->ShowModal();
    const QString naoImpresso = u"\rO frete não será impresso."_s;
    if (resposta != mrOk) {
        MessageDlg(u"Processo Cancelado!"_s + naoImpresso, mtInformation, {mbOK});
        Abort();
    }
    db::TQuery* natureza = titulo->Q_NaturezaCarga;
    const bool incluiPagar = natureza && natureza->Active() && !natureza->IsEmpty() &&
                             natureza->FieldByName(u"INCLUI_TITULO_PAGAR"_s).AsInteger() == 1;
    if (objeto_custo.trimmed().isEmpty() && coligada_ && incluiPagar) {
        MessageDlg(u"Objeto de custo do Titulo a Pagar/Nota Entrada não informado!"_s + naoImpresso, mtError,
                   {mbOK});
        Abort();
    }
    if ((!coligada_ || configurado) && especie_cobranca_receber.trimmed().isEmpty()) {
        MessageDlg(u"Dados para o Titulo a Receber não informados!"_s + naoImpresso, mtError, {mbOK});
        Abort();
    }
    return true;
}

void TF_Fretes_CTRC::GeraNotaFrete(bool SituacaoPermanece)
{
    const bool configurado = BuscaConfiguracao(u"gerar_titulo_frete_ctrc"_s).toInt() == 1;
    for (db::TBookmark b : DBGrid1->SelectedRows.List()) {
        Q_Fretes->GotoBookmark(b);
        AbreParametros(EmpresaLista());
        if (Parametro(u"FORNECEDOR_TITULO_FRETE"_s).isNull()) {
            Application->MessageBox(
                u"Fornecedor Nota/Título não Configurado!\rConfigure em Parâmetros Venda -> "
                u"Aba Frete -> Entrada - CTRC"_s,
                u"Atenção"_s, MB_ICONWARNING | MB_OK);
            Abort();
        }
        auto q = NovaConsulta(
            {u"begin"_s,
             u"  nimbo_pec.pkg_frete_ctrc.gera_nota(:id_frete_ctrc, :objeto_custo_pagar, :observacao, "
             u":vencimento_pagar, :objeto_custo_receber, :especie_cobranca_receber,:vencimento_receber,"
             u":observacao_receber, :empenho_receber, :empenho_pagar);"_s,
             u"commit;"_s, u"end;"_s});
        auto p = [&q](const QString& nome) -> db::TParam& { return q->ParamByName(nome); };
        const QDate hoje = DataHoraServidor().date();
        p(u"id_frete_ctrc"_s).SetAsFloat(Q_Fretes->FieldByName(u"ID_FRETE_CTRC"_s).AsFloat());
        if ((configurado || coligada_) && !terceiros_) {
            p(u"objeto_custo_pagar"_s).SetDataType(db::ftFloat);
            if (objeto_custo.trimmed().isEmpty())
                p(u"objeto_custo_pagar"_s).Clear();
            else
                p(u"objeto_custo_pagar"_s).SetAsFloat(ComoNumero(objeto_custo));
            p(u"empenho_pagar"_s).SetAsFloat(ComoNumero(empenho_pagar));
            p(u"vencimento_pagar"_s).SetAsDate(configurado ? vencimento_pagar : hoje);
            p(u"observacao"_s).SetAsString(observacao);
        } else {
            p(u"empenho_pagar"_s).SetAsFloat(0);
            p(u"objeto_custo_pagar"_s).SetAsFloat(0);
            p(u"vencimento_pagar"_s).SetAsDate(hoje);
            p(u"observacao"_s).SetAsString(QString());
        }
        if ((coligada_ && configurado) || terceiros_) {
            p(u"objeto_custo_receber"_s).SetDataType(db::ftFloat);
            if (objeto_custo_receber.trimmed().isEmpty())
                p(u"objeto_custo_receber"_s).Clear();
            else
                p(u"objeto_custo_receber"_s).SetAsFloat(ComoNumero(objeto_custo_receber));
            p(u"vencimento_receber"_s).SetAsDate(vencimento_receber);
            p(u"especie_cobranca_receber"_s).SetAsString(especie_cobranca_receber);
            p(u"observacao_receber"_s).SetAsString(observacao_receber);
            p(u"empenho_receber"_s).SetAsString(empenho_receber);
        } else {
            p(u"objeto_custo_receber"_s).SetAsFloat(0);
            p(u"vencimento_receber"_s).SetAsDate(hoje);
            p(u"especie_cobranca_receber"_s).SetAsFloat(0);
            p(u"observacao_receber"_s).SetAsString(QString());
            p(u"empenho_receber"_s).SetAsFloat(0);
        }
        q->ExecSQL();
        if (!SituacaoPermanece)
            Executa({u" UPDATE /*PRG# 14960*/ nimbo_pec.frete_ctrc "_s, u"    SET situacao = 'I' "_s,
                     u"  WHERE id_frete_ctrc = :id_frete_ctrc "_s},
                    Q_Fretes->FieldByName(u"ID_FRETE_CTRC"_s).Value());
    }
}

void TF_Fretes_CTRC::B_PrintClick(QObject* Sender)
{
    objeto_custo.clear();
    observacao.clear();
    observacao_receber.clear();
    objeto_custo_receber.clear();
    especie_cobranca_receber.clear();
    empenho_receber.clear();
    vencimento_pagar = vencimento_receber = DataHoraServidor().date();
    Imprimir = Sender != B_Visualiza;

    const QList<db::TBookmark> escolhidos = Selecionados(kSelecione);
    if (Imprimir) {
        VerificaDadosTitulo();
        RDprint1.OpcoesPreview.Preview = false;
    } else {
        RDprint1.OpcoesPreview.Preview = true;
        RDprint1.OpcoesPreview.BotaoImprimir = false;
        RDprint1.OpcoesPreview.BotaoSetup = true;
    }
    if (Imprimir) GeraNotaFrete(false);

    const QString rotina = BuscaConfiguracao(u"imprime_ctrc"_s).toString().trimmed();
    if (!rotina.isEmpty()) {
        try {
            const auto achada = RotinasImpressaoCTRC().find(rotina);
            if (achada == RotinasImpressaoCTRC().end()) throw ErroCarregandoDll(u"erro tratado"_s);
            achada->second(*this);
        } catch (const ErroCarregandoDll&) {
            MessageDlg(
                u"Não foi possível executar a impressão do(s) Conhecimento(s) de Transportes Rodoviário "
                u"de Cargas!"_s,
                mtError, {mbOK});
        }
        return;
    }

    ConfiguraImpressoraMatricial(RDprint1);
    RDprint1.Abrir();
    AoSair fecha{[this] {
        AoSair relista{[this] { FiltrarTipo(); }};
        RDprint1.Fechar();
    }};
    bool primeiro = true;
    for (db::TBookmark b : escolhidos) {
        Q_Fretes->GotoBookmark(b);
        if (!primeiro) RDprint1.Novapagina();
        primeiro = false;
        ImprimeFrete();
    }
}

void TF_Fretes_CTRC::ImprimeFrete()
{
    using namespace textprint;
    db::TQuery& q = *Q_Fretes;
    auto texto = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
    auto numero = [&q](const char* c, const char* formato) {
        return db::FormatFloat(QString::fromLatin1(formato), q.FieldByName(QString::fromLatin1(c)).AsFloat());
    };
    TRDprint& p = RDprint1;
    // The form's boxes of one row follow each other: a text's box ends one column short of the next
    // box of its row, so that a long value never prints over its neighbour.
    auto ate = [](int coluna, int proxima) { return proxima - coluna - 1; };

    p.ImpF(3, 77, numero("NUMERO_CTRC", "000000"), normal);
    p.ImpF(6, 79, texto("CODIGO_FRETE"), normal);
    Q_Empresa->Locate(u"CODIGO_EMPRESA"_s, EmpresaLista());
    p.ImpF(7, 57, Q_Empresa->FieldByName(u"CIDADE"_s).AsString(), normal);
    const QString emissao = q.FieldByName(u"DATA_EMISSAO"_s).AsDateTime().toString(u"dd/MM/yyyy"_s);
    p.ImpF(7, 74, emissao.mid(0, 2), normal);
    p.ImpF(7, 78, emissao.mid(3, 2), normal);
    p.ImpF(7, 81, emissao.mid(6, 4), normal);

    auto propriedade = [this](const char* chave) {
        ReabreConsulta(*Q_PropriedadeRural,
                       {{u"Propriedade"_s, Q_Fretes->FieldByName(QString::fromLatin1(chave)).Value()}});
        return [this](const char* campo) {
            return Q_PropriedadeRural->FieldByName(QString::fromLatin1(campo)).AsString();
        };
    };

    p.ImpF(9, 13, texto("NOME_REMETENTE"), normal);
    if (q.FieldByName(u"PROPRIEDADE_RURAL_REMETENTE"_s).AsInteger() == 1) {
        auto pr = propriedade("ID_PROPRIEDADE_REMETENTE");
        p.ImpF(10, 13, pr("Propriedade"), normal);
        p.ImpF(11, 13, pr("Cidade"), normal, ate(13, 65));
        p.ImpF(11, 65, pr("UF"), normal);
        p.ImpF(12, 13, pr("CPF"), normal, ate(13, 61));
        p.ImpF(12, 61, pr("Inscricao"), normal);
    } else {
        p.ImpF(10, 13, texto("END_REMETENTE"), normal);
        p.ImpF(11, 13, texto("CID_REMETENTE"), normal, ate(13, 65));
        p.ImpF(11, 65, texto("UF_REMETENTE"), normal);
        p.ImpF(12, 13, texto("CPF_CNPJ_REMETENTE"), normal, ate(13, 61));
        p.ImpF(12, 61, texto("RG_INSC_REMETENTE"), normal);
    }

    p.ImpF(14, 13, texto("NOME_DESTINATARIO"), normal);
    const bool rural = q.FieldByName(u"PROPRIEDADE_RURAL_DESTINATARIO"_s).AsInteger() == 1;
    std::function<QString(const char*)> pr;
    if (rural) pr = propriedade("ID_PROPRIEDADE_DESTINATARIO");
    if (!texto("ENDERECO_DESTINATARIO").isEmpty())
        p.ImpF(15, 13, texto("ENDERECO_DESTINATARIO"), normal);
    else
        p.ImpF(15, 13, rural ? pr("Propriedade") : texto("END_DESTIN"), normal);
    if (!texto("CIDADE_DESTINATARIO").isEmpty()) {
        p.ImpF(16, 13, texto("CIDADE_DESTINATARIO"), normal, ate(13, 65));
        p.ImpF(16, 65, texto("UF_DESTINATARIO"), normal);
    } else {
        p.ImpF(16, 13, rural ? pr("Cidade") : texto("CID_DESTIN"), normal, ate(13, 65));
        p.ImpF(16, 65, rural ? pr("UF") : texto("UF_DESTIN"), normal);
    }
    p.ImpF(17, 13, rural ? pr("CPF") : texto("CPF_CNPJ_DESTINATARIO"), normal, ate(13, 61));
    p.ImpF(17, 61, rural ? pr("Inscricao") : texto("RG_INSC_DESTINATARIO"), normal);

    p.ImpF(19, 8, texto("NOME_CONSIGNATARIO").left(48), comp17);
    p.ImpF(20, 8, texto("ENDERECO_CONSIGNATARIO").left(48), comp17);
    p.ImpF(21, 8, texto("CIDADE_CONSIGNATARIO").left(48) + u" - "_s + texto("UF_CONSIGNATARIO"), comp17);
    p.ImpF(22, q.FieldByName(u"QUEMPAGA"_s).AsInteger() == 0 ? 15 : 26, u"X"_s, normal);
    QString consignatario;
    if (!texto("CPF_CNPJ_CONSIGNATARIO").isEmpty())
        consignatario = u"CNPJ:"_s + texto("CPF_CNPJ_CONSIGNATARIO");
    if (!texto("RG_INSC_CONSIGNATARIO").isEmpty())
        consignatario += u" I.E.:"_s + texto("RG_INSC_CONSIGNATARIO");
    p.ImpF(23, 18, consignatario, comp17);
    p.ImpF(23, 77, numero("NUMERO_CTRC", "000000"), normal);

    p.ImpF(27, 5, texto("DESCRICAO_NATUREZA"), normal, ate(5, 20));
    p.ImpF(27, 20, numero("QTDE_VOLUMES", "0"), normal);
    p.ImpF(27, 29, texto("ESPECIE"), normal, ate(29, 47));
    p.ImpF(27, 47, numero("PESO_FATURA", "0.00"), normal);
    p.ImpF(27, 57, texto("M3_LITROS"), normal, ate(57, 62));
    p.ImpF(27, 62, numero("NOTA_SAIDA_TRANSPORTADA", "000000"), normal);
    p.ImpD(27, 83, numero("TOTAL_FATURA", "0.00"), normal);

    p.ImpF(31, 5, texto("MARCA_VEICULO"), normal, ate(5, 25));
    p.ImpF(31, 25, texto("PLACA"), normal);
    // The plate's box holds "AAA-9999" and a blank: the city's box, ending at column 55, starts after.
    p.ImpD(31, 55, texto("CIDADE_PLACA"), normal, ate(33, 56));
    p.ImpD(31, 79, texto("UF_PLACA"), normal);

    p.ImpF(35, 5, numero("PESO_FRETE", "0.00").trimmed(), comp17);
    p.ImpF(35, 16, numero("VALOR_SUBTOTAL", "0.00").trimmed(), normal);
    p.ImpF(35, 26, numero("VALOR_SEC_CAT", "0.00").trimmed(), comp17);
    p.ImpF(35, 29, numero("VALOR_DESPESAS", "0.00").trimmed(), comp17);
    p.ImpF(35, 32, numero("VALOR_PEDAGIO", "0.00").trimmed(), comp17);
    p.ImpF(35, 35, numero("VALOR_OUTROS", "0.00").trimmed(), comp17);
    p.ImpF(35, 44, numero("VALOR_TOTAL", "0.00").trimmed(), normal);
    if (q.FieldByName(u"ALIQUOTA"_s).AsFloat() > 0) {
        p.ImpF(35, 59, numero("BASE_CALCULO", "0.00").trimmed(), normal);
        p.ImpF(35, 68, numero("ALIQUOTA", "0.0").trimmed(), normal);
        p.ImpF(35, 79, numero("VALOR_ICMS", "0.00").trimmed(), normal);
    }

    p.ImpF(38, 6, texto("CIDADE_COLETA"), normal, ate(6, 46));
    p.ImpF(38, 46, texto("CIDADE_ENTREGA"), normal);

    QString obs = RemoveChar(texto("OBSERVACAO"));
    const std::pair<const char*, const char*> extras[] = {{" RNTRC ", "NUMERO_RNTRC"},
                                                          {" SEGURADORA ", "SEGURADORA"},
                                                          {" APOLICE ", "NUMERO_APOLICE"},
                                                          {" AVERBACAO ", "AVERBACAO"}};
    for (const auto& [rotulo, campo] : extras)
        if (!texto(campo).trimmed().isEmpty()) obs += RemoveChar(QString::fromLatin1(rotulo) + texto(campo));
    if (!texto("SEGURADORA").isEmpty())
        obs += u" RESPONSAVEL SEGURO "_s +
               ResponsavelSeguro(q.FieldByName(u"RESPONSAVEL_SEGURO"_s).IsNull()
                                     ? -1
                                     : q.FieldByName(u"RESPONSAVEL_SEGURO"_s).AsInteger());
    obs = JuntaLinhas(obs).trimmed();
    p.TamanhoQteLPP = oito;
    p.ImpF(40, 59, obs.mid(0, 54), comp20);
    for (int i = 0; i < 6; ++i)
        p.ImpF(41 + i, 57, obs.mid(54 + 56 * i, 56), comp20);
    p.TamanhoQteLPP = seis;
}

void TF_Fretes_CTRC::B_CancelaClick(QObject*)
{
    if (MessageDlg(u"Deseja Realmente Cancelar o CTRC ???"_s, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
    for (db::TBookmark b : Selecionados(kSelecione)) {
        Q_Fretes->GotoBookmark(b);
        ExecutaPacote(u"cancela_frete"_s);
    }
    FiltrarTipo();
}

void TF_Fretes_CTRC::B_LiberaClick(QObject*)
{
    const QList<db::TBookmark> escolhidos = Selecionados(kSelecione);
    if (MessageDlg(u"Deseja Voltar o Frete para a Situação Pendente ???"_s, mtConfirmation, {mbYes, mbNo}) !=
        mrYes)
        return;
    for (db::TBookmark b : escolhidos) {
        Q_Fretes->GotoBookmark(b);
        ExecutaPacote(u"desfazer_nota"_s);
        Q_LiberaCTRC->ParamByName(u"ID_FRETE_CTRC"_s)
            .SetValue(Q_Fretes->FieldByName(u"ID_FRETE_CTRC"_s).Value());
        Q_LiberaCTRC->ExecSQL();
    }
    FiltrarTipo();
}

void TF_Fretes_CTRC::b_liberar_emissaoClick(QObject*)
{
    AoSair reabre{[this] {
        Q_Fretes->Close();
        Q_Fretes->Open();
    }};
    const QVariant atual = Q_Fretes->FieldByName(u"ID_FRETE_CTRC"_s).Value();
    if (b_liberar_emissao->Caption() == u"Libera&r p/ Emissão"_s) {
        auto notas = NovaConsulta({u" SELECT /*PRG# 5129*/ T.MODELO_NF, "_s,
                                   u"        DECODE(T.MODELO_NF, '55', 'NOTA FISCAL ELETRÔNICA', '1A', "
                                   u"'NOTA FISCAL MODELO 1/1A', 'OUTROS') DESCRICAO_MODELO "_s,
                                   u"   FROM NIMBO_PEC.FRETE_CTRC_NOTA T "_s,
                                   u"  WHERE T.ID_FRETE_CTRC = :ID_FRETE_CTRC "_s});
        notas->ParamByName(u"ID_FRETE_CTRC"_s).SetValue(atual);
        notas->Open();
        if (notas->IsEmpty()) {
            MessageDlg(u"Não é possível liberar o CTRC para emissão, pois não há notas transportadas "
                       u"cadastradas!"_s,
                       mtError, {mbOK});
            Abort();
        }
        VerificaDadosTitulo();
        // The document released is the one the action started on, and it is the one invoiced when
        // none is selected.
        if (DBGrid1->SelectedRows.Count() == 0) DBGrid1->SelectedRows.SetCurrentRowSelected(true);
        GeraNotaFrete(true);
        Executa({u" UPDATE /*PRG# 14960*/ nimbo_pec.frete_ctrc "_s, u"    SET liberado = 1 "_s,
                 u"      , situacao_cte = 'D' "_s, u"  WHERE id_frete_ctrc = :id_frete_ctrc "_s},
                atual);
        return;
    }
    const QList<db::TBookmark> escolhidos = Selecionados(kSelecione);
    if (MessageDlg(u"Deseja Liberar o Frete para alteração ???"_s, mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    for (db::TBookmark b : escolhidos) {
        Q_Fretes->GotoBookmark(b);
        const QVariant id = Q_Fretes->FieldByName(u"ID_FRETE_CTRC"_s).Value();
        auto cte =
            NovaConsulta({u" SELECT /*PRG# 5129*/ T.SITUACAO_CTE"_s, u"   FROM NIMBO_PEC.FRETE_CTRC T"_s,
                          u"  WHERE T.ID_FRETE_CTRC = :ID_FRETE_CTRC"_s});
        cte->ParamByName(u"ID_FRETE_CTRC"_s).SetValue(id);
        cte->Open();
        if (cte->FieldByName(u"SITUACAO_CTE"_s).AsString() == u"A"_s) {
            MessageDlg(u"Não é possível Alterar o CTRC, pois o CTRC já está autorizado!"_s, mtError, {mbOK});
            Abort();
        }
        ExecutaPacote(u"desfazer_nota"_s);
        Q_LiberaCTRC->ParamByName(u"ID_FRETE_CTRC"_s).SetValue(id);
        Q_LiberaCTRC->ExecSQL();
        Executa({u" UPDATE /*PRG# 14960*/ nimbo_pec.frete_ctrc "_s, u"    SET liberado = 0 "_s,
                 u"  WHERE id_frete_ctrc = :id_frete_ctrc "_s},
                id);
    }
    FiltrarTipo();
}

void TF_Fretes_CTRC::SpeedButton1Click(QObject*)
{
    if (DBGrid1->SelectedRows.Count() == 0) {
        MessageDlg(u"É necessário selecionar o(s) fretes !"_s, mtInformation, {mbOK});
        DBGrid1->SetFocus();
        Abort();
    }
    auto* manifestos = new TF_ManifestoCarga(this);
    AoSair libera{[manifestos] { manifestos->Free(); }};
    manifestos->Q_Empresa->Close();
    manifestos->Q_ManifestoCarga->Close();
    manifestos->DBLookupComboBox1->SetKeyValue(DBLookupComboBox1->KeyValue());
    manifestos->Atualizar();
    manifestos->frete = true;
    manifestos->numero_ctrc = Q_Fretes->FieldByName(u"NUMERO_CTRC"_s).Value();
    manifestos->B_Novo->Click();
}

void TF_Fretes_CTRC::SpeedButton2Click(QObject*)
{
    if (DBGrid1->SelectedRows.Count() == 0) {
        MessageDlg(u"É necessário selecionar o frete !"_s, mtInformation, {mbOK});
        DBGrid1->SetFocus();
        Abort();
    }
    const QVariant id = Q_Fretes->FieldByName(u"ID_FRETE_CTRC"_s).Value();
    ConfiguraImpressoraMatricial(RDprint);
    RDprint.Abrir();
    AoSair fecha{[this, id] {
        Q_Imprime->ParamByName(u"ID_FRETE_CTRC"_s).SetValue(id);
        Q_Imprime->ExecSQL();
        RDprint.Fechar();
    }};
    ReabreConsulta(*Q_Relatorio, {{u"ID_FRETE_CTRC"_s, id}});
    Q_Empresa->Locate(u"CODIGO_EMPRESA"_s, EmpresaLista());
    ImprimeManifestoCarga(RDprint, *Q_Relatorio, Q_Empresa->FieldByName(u"CIDADE"_s).AsString());
}
