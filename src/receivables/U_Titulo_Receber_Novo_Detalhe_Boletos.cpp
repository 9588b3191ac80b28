// The receivable detail's slip side: the "Boleto" tab's stored slips and its actions (view, make,
// e-mail, substitute and complementary slips), with the invoice check that each runs first, and the
// slip of the Serasa PEFIN item that includes the title.

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_Notify.h"
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

#include <QFileInfo>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

const QString kNaoExisteBoleto = u"ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?"_s;
const QString kPossuiRecebimento = u"Operação não permitida porque o título já possui histórico de "
                                   u"recebimento. Por favor utilize a opção Complementar!"_s;
const QString kValorModificado = u"Operação não permitida porque o valor original do título já foi "
                                 u"modificado. Por favor utilize a opção Substituir ou Complementar!"_s;

// A key of the title read as a number, whatever its field's type.
double numeroDe(const db::TField& f)
{
    return f.IsNull() ? 0 : f.AsFloat();
}

// The producer released when the caller's scope ends, also on failure.
struct ProdutorLocal
{
    explicit ProdutorLocal(TComponent* dono) : p(Create<TF_eDocImpressaoBoleto>(dono)) {}
    ~ProdutorLocal()
    {
        if (F_eDocImpressaoBoleto == p) F_eDocImpressaoBoleto = nullptr;
        p->Free();
    }
    TF_eDocImpressaoBoleto* operator->() const { return p; }
    TF_eDocImpressaoBoleto* p;
};

// The slip dialog released when the caller's scope ends, also on failure.
struct DialogoBoleto
{
    DialogoBoleto(TComponent* dono, TImpressaoBoletoLista* lista)
        : d(Create<TF_Titulo_Receber_Novo_Detalhe_Boleto>(dono))
    {
        if (lista) d->Lista = lista;
    }
    ~DialogoBoleto()
    {
        if (F_Titulo_Receber_Novo_Detalhe_Boleto == d) F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr;
        d->Free();
    }
    TF_Titulo_Receber_Novo_Detalhe_Boleto* operator->() const { return d; }
    TF_Titulo_Receber_Novo_Detalhe_Boleto* d;
};

} // namespace

void TF_Titulo_Receber_Novo_Detalhe::buildConsultasBoleto()
{
    const auto consulta = [this](db::TQuery*& q, const QString& nome, const QString& sql) {
        q = new db::TQuery(this);
        q->setObjectName(nome);
        q->DatabaseName = u"Data_Base"_s;
        q->SetSQLText(sql);
    };
    // Two slips of one second share their creation time, never their key.
    consulta(
        qryTituloReceberBoleto, u"qryTituloReceberBoleto"_s,
        uR"(SELECT /*PRG# 4050*/ B.ID_TITULO_RECEBER_BOLETO, B.SEQUENCIAL_TITULO_RECEBER, B.BOLETO_IMPRESSO,
       B.NOME_ARQUIVO, B.USUARIO_CRIACAO, B.DATA_CRIACAO, B.ORIGEM, B.VALOR_BOLETO, B.JUSTIFICATIVA,
       DECODE(B.ORIGEM, 'A', 'Faturamento', 'Manual') DESCRICAO_ORIGEM
  FROM NIMBO_FIN.TITULO_RECEBER_BOLETO B
 WHERE B.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY B.DATA_CRIACAO DESC, B.ID_TITULO_RECEBER_BOLETO DESC)"_s);
    qryTituloReceberBoleto->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetDataType(db::ftFloat);
    qryTituloReceberBoleto->AfterOpen = [](db::TDataSet& d) {
        d.FieldByName(u"VALOR_BOLETO"_s).SetDisplayFormat(u",0.00"_s);
    };
    DS_TituloReceberBoleto = new db::TDataSource(this);
    DS_TituloReceberBoleto->setObjectName(u"DS_TituloReceberBoleto"_s);
    DS_TituloReceberBoleto->SetDataSet(qryTituloReceberBoleto);
    // Read by the registration road of the complementary-slip form.
    consulta(Q_SolicitaPlugBoleto, u"Q_SolicitaPlugBoleto"_s, QString());
    consulta(Q_RetiradaBanco, u"Q_RetiradaBanco"_s,
             u"SELECT /*PRG #4050*/ "
             u"nimbo_fin.pkg_titulo_receber.possui_retirada_banco(:sequencial_titulo_receber) "
             u"possui_retirada_banco FROM dual"_s);
    consulta(Q_InstrucaoValor, u"Q_InstrucaoValor"_s, uR"(SELECT /*PRG #4050*/ IT.SEQUENCIAL_INSTRUCAO_RECEBER
  FROM NIMBO_FIN.INSTRUCAO_TITULO IT, NIMBO_FIN.INSTRUCAO_COBRANCA IC
 WHERE IT.CODIGO_INSTRUCAO_COBRANCA = IC.CODIGO_INSTRUCAO_COBRANCA
   AND IC.CAMPO_MODIFICACAO = 'V'
   AND IC.TIPO_COMPLEMENTO = 'N'
   AND IC.ATUALIZA_TITULO = 1
   AND IT.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber
   AND EXISTS (SELECT 1 FROM NIMBO_FIN.TITULO_RECEBER_BOLETO B
                WHERE B.SEQUENCIAL_TITULO_RECEBER = IT.SEQUENCIAL_TITULO_RECEBER))"_s);
    consulta(
        Q_VerficaConversao, u"Q_VerficaConversao"_s,
        u"select /*PRG #4050*/ * from nimbo_fin.item_conversao_receber c where c.sequencial_titulo_destino = "
        u":sequencial_titulo_receber and c.origem = 'B'"_s);
    for (db::TQuery* q : {Q_RetiradaBanco, Q_InstrucaoValor, Q_VerficaConversao})
        q->ParamByName(u"sequencial_titulo_receber"_s).SetDataType(db::ftFloat);
}

void TF_Titulo_Receber_Novo_Detalhe::LigaAcoesBoleto()
{
    btnVisualizaBoleto->OnClick = [this](QObject* s) { btnVisualizaBoletoClick(s); };
    btnNovoBoleto->OnClick = [this](QObject* s) { btnNovoBoletoClick(s); };
    btnEnvia->OnClick = [this](QObject* s) { btnEnviaClick(s); };
    btnSubstituirBoleto->OnClick = [this](QObject* s) { btnSubstituirBoletoClick(s); };
    btnComplementar->OnClick = [this](QObject* s) { btnComplementarClick(s); };
    btnVisualizaBoletoSerasa->OnClick = [this](QObject* s) { btnVisualizaBoletoSerasaClick(s); };
    btnVisualizaBoletoSerasa->SetEnabled(false);
    btnVisualizaBoletoSerasa->SetHint(u"Visualiza o boleto do comunicado do Serasa PEFIN"_s);
    btnVisualizaBoleto->SetHint(u"Visualiza o último boleto gerado"_s);
    btnEnvia->SetHint(u"Envia o último boleto gerado por e-mail"_s);
    btnNovoBoleto->SetHint(u"Gera um novo boleto para o título"_s);
    btnComplementar->SetHint(u"Gera um título complementar com o seu boleto"_s);
    btnSubstituirBoleto->SetHint(u"Gera um título substituto com o seu boleto"_s);
    if (TcxGridDBColumn* c = grdBoletoDBTV->GetColumnByFieldName(u"JUSTIFICATIVA"_s))
        c->Properties = TcxProperties::Memo;
}

bool TF_Titulo_Receber_Novo_Detalhe::ExisteBoletoTitulo() const
{
    return qryTituloReceberBoleto->Active() && !qryTituloReceberBoleto->IsEmpty();
}

bool TF_Titulo_Receber_Novo_Detalhe::InstrucaoValorModificada(double chave)
{
    Reabre(Q_InstrucaoValor, {{"sequencial_titulo_receber", chave}});
    return !Q_InstrucaoValor->IsEmpty();
}

void TF_Titulo_Receber_Novo_Detalhe::VerificaSituacaoNota(double p_sequencial_titulo_receber)
{
    // The invoices not authorised come first: one of them refuses the title, whatever the others.
    auto q = NovaConsulta({u"SELECT /*PRG #4050*/ NF.SITUACAO, NF.NUMERO_DOCUMENTO"_s,
                           u"  FROM NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER R, NIMBO_MAT.NOTA_SAIDA NS,"_s,
                           u"       NIMBO_NFE.NOTA_FISCAL NF"_s,
                           u" WHERE NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA"_s,
                           u"   AND NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL"_s,
                           u"   AND R.SEQUENCIAL_TITULO_RECEBER = :p_sequencial_titulo_receber"_s,
                           u" ORDER BY DECODE(NF.SITUACAO, 'A', 1, 0), NS.SEQUENCIAL_NOTA_SAIDA"_s});
    q->ParamByName(u"p_sequencial_titulo_receber"_s).SetAsFloat(p_sequencial_titulo_receber);
    q->Open();
    if (q->IsEmpty() || q->FieldByName(u"SITUACAO"_s).AsString() == u"A"_s) return;
    const QString mensagem = u"Só é possível visualizar o boleto se a Nota Fiscal "_s +
                             q->FieldByName(u"NUMERO_DOCUMENTO"_s).AsString() + u" estiver Autorizada!"_s;
    if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception(mensagem);
    MessageDlg(mensagem + u" Por favor, verifique!"_s, mtError, {mbOK});
    Abort();
}

void TF_Titulo_Receber_Novo_Detalhe::btnVisualizaBoletoClick(QObject*)
{
    if (!btnVisualizaBoleto->isEnabled()) return;
    ImpressaoBoletoPelaTelaTituloReceber = false;
    if (!ExisteBoletoTitulo()) {
        if (MessageDlg(kNaoExisteBoleto, mtWarning, {mbYes, mbNo}) == mrYes) btnNovoBoleto->Click();
        return;
    }
    const double chave = numeroDe(Campo(u"CHAVE"_s));
    VerificaSituacaoNota(chave);
    ProdutorLocal produtor(this);
    produtor->ImpressaoBoletoPelaTelaTituloReceber = false;
    produtor->Empresa = numeroDe(Campo(u"CODIGO_EMPRESA"_s));
    produtor->ImprimeBoletoGerado(chave, true);
}

void TF_Titulo_Receber_Novo_Detalhe::btnNovoBoletoClick(QObject*)
{
    if (!btnNovoBoleto->isEnabled()) return;
    if (Editando()) {
        Grava();
        Titulo().Edit();
    }
    if (ImpressaoBoletoPelaTelaTituloReceber)
        NovoBoletoLote();
    else
        NovoBoletoTitulo();
}

void TF_Titulo_Receber_Novo_Detalhe::NovoBoletoTitulo()
{
    const double chave = numeroDe(Campo(u"CHAVE"_s));
    VerificaSituacaoNota(chave);
    if (Q_Baixa->Active() && !Q_Baixa->IsEmpty()) {
        MessageDlg(kPossuiRecebimento, mtInformation, {mbOK});
        return;
    }
    if (InstrucaoValorModificada(chave)) {
        MessageDlg(kValorModificado, mtInformation, {mbOK});
        return;
    }
    const double conta = Campo(u"SEQ_CONTA_CORRESPONDENTE"_s).IsNull()
                             ? numeroDe(Campo(u"sequencial_conta_corrente"_s))
                             : numeroDe(Campo(u"SEQ_CONTA_CORRESPONDENTE"_s));
    const double especie = numeroDe(Campo(u"id_especie_cobranca"_s));
    if (!ExisteHomologacaoBoleto(Campo(u"numero_conta"_s).AsString(), true, conta, especie)) return;
    Reabre(Q_ParametrosVenda, {{"CODIGO_EMPRESA", Campo(u"CODIGO_EMPRESA"_s).Value()}});
    bool novo = false;
    {
        DialogoBoleto d(this, dynamic_cast<TImpressaoBoletoLista*>(&lista_));
        d->setSequencialTitulo(chave);
        d->habilitaOpcaoValorDocumento(
            !Q_ParametrosVenda->IsEmpty() &&
            Q_ParametrosVenda->FieldByName(u"desconto_abatimento_boleto"_s).AsFloat() == 1);
        d->ShowModal();
        novo = d->getNovoBoletoGerado();
    }
    if (novo) {
        qryTituloReceberBoleto->Close();
        qryTituloReceberBoleto->Open();
    }
}

void TF_Titulo_Receber_Novo_Detalhe::NovoBoletoLote()
{
    auto* lista = dynamic_cast<TImpressaoBoletoLista*>(&lista_);
    if (!lista) return;
    db::TQuery& t = Titulo();
    t.DisableControls();
    try {
        DialogoBoleto d(this, lista);
        const auto registra = [&](double chave, const QString& msg) {
            lista->InsereInconsistencia(chave, msg);
        };
        t.First();
        for (; !t.Eof(); t.Next()) {
            if (numeroDe(Campo(u"CHECK"_s)) != 1 || numeroDe(Campo(u"QTDE_BOLETOS"_s)) != 0) continue;
            const double chave = numeroDe(Campo(u"CHAVE"_s));
            {
                auto apaga =
                    NovaConsulta({u"DELETE /*PRG #4050*/ FROM nimbo_fin.titulo_receb_inconsistencia"_s,
                                  u" WHERE sequencial_titulo_receber = :sequencial_titulo_receber"_s});
                apaga->ParamByName(u"sequencial_titulo_receber"_s).SetAsFloat(chave);
                apaga->ExecSQL();
            }
            if (Campo(u"TIPO_COBRANCA"_s).AsString() != u"CO"_s) {
                registra(
                    chave,
                    u"Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!"_s);
                continue;
            }
            if (!Campo(u"DATA_BAIXA"_s).IsNull()) {
                registra(chave, u"Não é permitido gerar boleto de títulos liquidados!"_s);
                continue;
            }
            bool recusado = false;
            try {
                VerificaSituacaoNota(chave);
            } catch (const EAbort&) {
                throw;
            } catch (const std::exception& e) {
                registra(chave, QString::fromUtf8(e.what()));
                recusado = true;
            }
            Reabre(Q_Baixa, {{"sequencial", chave}});
            if (!Q_Baixa->IsEmpty()) throw Exception(kPossuiRecebimento);
            if (InstrucaoValorModificada(chave)) throw Exception(kValorModificado);
            const double conta = Campo(u"SEQ_CONTA_CORRESPONDENTE"_s).IsNull()
                                     ? numeroDe(Campo(u"sequencial_conta_corrente"_s))
                                     : numeroDe(Campo(u"SEQ_CONTA_CORRESPONDENTE"_s));
            const double especie = numeroDe(Campo(u"id_especie_cobranca"_s));
            if (numeroDe(Campo(u"sequencial_conta_corrente"_s)) <= 0) {
                vErroHomologacao = false;
                registra(chave, u"Não foi informado a Conta Corrente no Título a Receber!"_s);
                recusado = true;
            } else if (!ExisteHomologacaoBoleto(Campo(u"numero_conta"_s).AsString(), false, conta, especie)) {
                vErroHomologacao = true;
                registra(chave, u"ATENÇÃO: Não está homologada a impressão de boleto para a conta \" "_s +
                                    Campo(u"NUMERO_CONTA"_s).AsString() + u" \", espécie de cobrança "_s +
                                    db::FormatFloat(u"00000"_s, especie) +
                                    u" e não será possível a emissão do boleto, por favor, contacte o "
                                    u"administrador do sistema!"_s);
                recusado = true;
            }
            if (recusado) continue;
            try {
                d->ImpressaoBoletoPelaTelaTituloReceber = true;
                d->setSequencialTitulo(chave);
                if (!vMostrouTelaImpressaoBoleto) {
                    vMostrouTelaImpressaoBoleto = true;
                    d->HabilitaDesabilitaComponentes(lista->EscolhasBoleto().boletosNovos > 0);
                    d->ShowModal();
                } else {
                    // what the user chose for the first title of the batch
                    const TEscolhasBoleto escolhas = lista->EscolhasBoleto();
                    d->edtDataBase->SetDate(escolhas.dataBase);
                    d->mmJustificativa->SetText(escolhas.justificativa);
                    d->rdgValorDocumento->SetItemIndex(escolhas.valorDocumento);
                    if (escolhas.imprimeVisualiza == u"V"_s)
                        d->B_Visualiza->Click();
                    else
                        d->B_Imprime->Click();
                    d->B_Sair->Click();
                }
            } catch (const EAbort&) {
                // the dialog told or recorded its refusal; the walk goes on
            } catch (const std::exception& e) {
                registra(chave, QString::fromUtf8(e.what()));
            }
        }
    } catch (...) {
        t.EnableControls();
        throw;
    }
    t.EnableControls();
}

void TF_Titulo_Receber_Novo_Detalhe::btnEnviaClick(QObject*)
{
    if (!btnEnvia->isEnabled()) return;
    if (!ExisteBoletoTitulo()) {
        if (MessageDlg(kNaoExisteBoleto, mtWarning, {mbYes, mbNo}) == mrYes) btnNovoBoleto->Click();
        return;
    }
    if (MessageDlg(u"Deseja Gerar Notificação para o Título Selecionado?"_s, mtConfirmation, {mbYes, mbNo}) !=
        mrYes)
        return;
    const double chave = numeroDe(Campo(u"CHAVE"_s));
    const double empresa = numeroDe(Campo(u"CODIGO_EMPRESA"_s));
    QString caminho;
    {
        ProdutorLocal produtor(this);
        produtor->Empresa = empresa;
        caminho = produtor->carregarBoleto(chave);
    }
    if (caminho.isEmpty()) {
        MessageDlg(u"Não foi possível gravar o arquivo do boleto."_s, mtError, {mbOK});
        return;
    }
    auto entidade = std::make_shared<TEntidade>();
    entidade->idEntidade = Campo(u"ID_ENTIDADE"_s).AsString();
    const auto tag = [&](const char* variavel, const QVariant& valor) {
        entidade->adicionarTag(QString::fromLatin1(variavel), valor);
    };
    const auto coluna = [this](const char* c) { return Campo(QString::fromLatin1(c)).AsString(); };
    tag("<EMPRESA_CNPJ>", coluna("EMPRESA_CNPJ"));
    tag("<EMPRESA_RAZAO_SOCIAL>", coluna("EMPRESA_RAZAO_SOCIAL"));
    tag("<EMPRESA_ENDERECO>", coluna("EMPRESA_ENDERECO"));
    tag("<EMPRESA_CEP>", coluna("EMPRESA_CEP"));
    tag("<EMPRESA_UF>", coluna("EMPRESA_UF"));
    tag("<EMPRESA_CIDADE>", coluna("EMPRESA_CIDADE"));
    tag("<LISTA_ANEXO>", QFileInfo(caminho).fileName());
    tag("<CLIENTE_CNPJ>", coluna("CLIENTE_CNPJ"));
    tag("<CLIENTE_RAZAO_SOCIAL>", coluna("RAZAO_SOCIAL_CLIENTE"));
    tag("<RAZAO_SOCIAL_REPRESENTANTE>", coluna("RAZAO_SOCIAL_REPRESENTANTE"));
    tag("<TITULO_NUMERO_NOTA>", coluna("NOTA_SAIDA"));
    tag("<TITULO_DATA_VENCIMENTO>",
        Campo(u"DATA_VENCIMENTO"_s).AsDateTime().date().toString(u"dd/MM/yyyy"_s));
    for (const char* v : {"<CLIENTE_LISTA_ATRASADOS>", "<CLIENTE_TOTAL_ATRASADOS>", "<CLIENTE_LISTA_VENCER>",
                          "<CLIENTE_TOTAL_VENCER>", "<CLIENTE_LISTA_ABERTOS>", "<CLIENTE_TOTAL_ABERTOS>",
                          "<CLIENTE_LIMITE_CREDITO>", "<CLIENTE_SALDO_LIMITE_CREDITO>", "<DATA_REMESSA>",
                          "<CONTA_REMESSA>", "<AGENCIA_REMESSA>", "<CLIENTE_TITULOS_VENCIMENTO_DIA>"})
        tag(v, QString());
    TListaEntidades entidades;
    entidades.AddObject(entidade->idEntidade.toString(), entidade);

    auto* notify = Create<TF_Notify>(this);
    try {
        notify->gerenciarNotificacoes(1, u"NIMBO_VEN.ENTIDADE"_s, entidades, empresa, true);
        TAnexo anexo;
        anexo.caminhoArquivo = caminho;
        anexo.nomeArquivo = QFileInfo(caminho).fileName();
        anexo.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(caminho);
        anexo.idEntidade = 0;
        notify->adicionarAnexo(anexo, 0);
        Reabre(Q_Parametro, {{"CODIGO_EMPRESA", empresa}});
        if (!Q_Parametro->IsEmpty() && Q_Parametro->FieldByName(u"ENVIAR_EMAIL_BOLETO"_s).AsFloat() == 1) {
            const QVariant texto = Q_Parametro->FieldByName(u"ID_AUTO_TEXTO"_s).Value();
            const QString condicao = u"id_processo_notificacao = 1"_s;
            notify->edtAssunto->SetText(
                BuscaCampo(u"nimbo.auto_texto"_s, u"assunto"_s, u"id_auto_texto"_s, condicao, texto)
                    .toString());
            notify->meMensagens->SetLines(
                notify->meMensagens->Lines()
                << BuscaCampo(u"nimbo.auto_texto"_s, u"mensagem"_s, u"id_auto_texto"_s, condicao, texto)
                       .toString());
        }
        notify->ShowModal();
    } catch (...) {
        notify->Free();
        throw;
    }
    notify->Free();
}

bool TF_Titulo_Receber_Novo_Detalhe::VerificaComplemento(bool substituto)
{
    const double chave = numeroDe(Campo(u"CHAVE"_s));
    if (!ExisteBoletoTitulo()) {
        MessageDlg(u"Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!"_s,
                   mtInformation, {mbOK});
        return false;
    }
    VerificaSituacaoNota(chave);
    Reabre(Q_VerficaConversao, {{"sequencial_titulo_receber", chave}});
    if (!Q_VerficaConversao->IsEmpty()) {
        MessageDlg(substituto
                       ? u"Não é permitido gerar um Boleto Substituto de um Título que foi originado de um "
                         u"Boleto Substituto ou Complementar! "_s
                       : u"Não é permitido gerar um Boleto Complementar de um Título que foi originado de "
                         u"um Boleto Substituto ou Complementar! "_s,
                   mtError, {mbOK});
        Abort();
    }
    Reabre(Q_RetiradaBanco, {{"sequencial_titulo_receber", chave}});
    Reabre(Q_ParametrosVenda, {{"CODIGO_EMPRESA", Campo(u"CODIGO_EMPRESA"_s).Value()}});
    return true;
}

void TF_Titulo_Receber_Novo_Detalhe::AbreBoletoComplementar(const QString& origem, const QString& caption)
{
    auto* f = Create<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar>(this, *this);
    try {
        f->SetCaption(caption);
        f->v_origem_processo = origem;
        f->ShowModal();
    } catch (...) {
        f->Free();
        throw;
    }
    f->Free();
    AtualizaValorAberto();
}

void TF_Titulo_Receber_Novo_Detalhe::AtualizaValorAberto()
{
    db::TQuery& t = Titulo();
    if (!Editando()) t.Edit();
    Campo(u"VALOR_ABERTO"_s)
        .SetValue(BuscaCampo(u"NIMBO_FIN.TITULO_RECEBER"_s,
                             u"NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(Sequencial_Titulo_Receber)"_s,
                             u"Sequencial_Titulo_Receber"_s, QString(), Campo(u"CHAVE"_s).Value()));
    FormShow(this);
}

void TF_Titulo_Receber_Novo_Detalhe::btnSubstituirBoletoClick(QObject*)
{
    if (!btnSubstituirBoleto->isEnabled() || !VerificaComplemento(true)) return;
    if (!Q_Baixa->IsEmpty()) {
        MessageDlg(kPossuiRecebimento, mtInformation, {mbOK});
        return;
    }
    const double retirada = numeroDe(Q_RetiradaBanco->Fields(0));
    const double atualizado = numeroDe(Campo(u"VALOR_ATUALIZADO"_s));
    if (retirada == 1 && atualizado > 0) {
        AbreBoletoComplementar(u"S"_s, u"Título a Receber Detalhe - Boleto Substituto"_s);
    } else if (retirada == 0) {
        MessageDlg(u"Operação não permitida! O título não possui a instrução ("_s +
                       Q_ParametrosVenda->FieldByName(u"codigo_instrucao_cancelamento"_s).AsString() +
                       u") de retirada do banco. Por favor verifique!"_s,
                   mtInformation, {mbOK});
    } else if (atualizado == 0) {
        MessageDlg(u"Operação não permitida porque o título já foi baixado. Por favor verifique!"_s,
                   mtInformation, {mbOK});
    }
}

void TF_Titulo_Receber_Novo_Detalhe::btnComplementarClick(QObject*)
{
    if (!btnComplementar->isEnabled() || !VerificaComplemento(false)) return;
    if (Q_Baixa->IsEmpty()) {
        MessageDlg(u"Operação não permitida porque o título não possui histórico de recebimento! Por favor "
                   u"utilize a opção Substituir!"_s,
                   mtInformation, {mbOK});
        return;
    }
    if (numeroDe(Q_RetiradaBanco->Fields(0)) == 1 && numeroDe(Campo(u"VALOR_ATUALIZADO"_s)) > 0) {
        AbreBoletoComplementar(u"C"_s, u"Título a Receber Detalhe - Boleto Complementar"_s);
    } else {
        MessageDlg(u"Operação não permitida! O título não possui a instrução ("_s +
                       Q_ParametrosVenda->FieldByName(u"codigo_instrucao_cancelamento"_s).AsString() +
                       u") de retirada do banco, ou já está baixado. Por favor verifique!"_s,
                   mtInformation, {mbOK});
    }
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlOrigemSerasa()
{
    // every title of the items of communication 'B' that include this one
    return uR"(SELECT /*PRG #4050*/ T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER, IX.DESCRICAO DESCRICAO_INDICE,
       E.CODIGO_ESPECIE ESPECIE, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR
  FROM NIMBO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D, NIMBO_FIN.SERASA_PEFIN_ITEM P, NIMBO_FIN.TITULO_RECEBER T,
       NIMBO_FIN.INDICE IX, NIMBO_FIN.ESPECIE_TITULO E
 WHERE P.ID_SERASA_PEFIN_ITEM = D.ID_SERASA_PEFIN_ITEM
   AND P.INDICADOR_TIPO_COMUNICADO = 'B'
   AND T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER
   AND IX.CODIGO_INDICE(+) = T.CODIGO_INDICE
   AND E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO
   AND EXISTS (SELECT 1 FROM NIMBO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO X
                WHERE X.ID_SERASA_PEFIN_ITEM = D.ID_SERASA_PEFIN_ITEM
                  AND X.SEQUENCIAL_TITULO_RECEBER = :sequencial)
 ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER)"_s;
}

QString TF_Titulo_Receber_Novo_Detalhe::SqlBoletoSerasa()
{
    return uR"(SELECT /*PRG #4050*/ P.CODIGO_EMPRESA, P.DATA_EMISSAO, P.DATA_VENCIMENTO, P.VALOR_BOLETO,
       P.ID_ESPECIE_COBRANCA, P.ID_SERASA_PEFIN_ITEM, P.SEQUENCIAL_TITULO_GERADO, P.NUMERO_TITULO,
       P.NUMERO_TITULO_BANCO, P.DATA_BASE, S.DATA_FECHAMENTO, S.USUARIO_FECHAMENTO, S.NUMERO_REMESSA
  FROM NIMBO_FIN.SERASA_PEFIN_ITEM P, NIMBO_FIN.SERASA_PEFIN S
 WHERE S.ID_SERASA_PEFIN(+) = P.ID_SERASA_PEFIN
   AND P.INDICADOR_TIPO_COMUNICADO = 'B'
   AND EXISTS (SELECT 1 FROM NIMBO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D
                WHERE D.ID_SERASA_PEFIN_ITEM = P.ID_SERASA_PEFIN_ITEM
                  AND D.SEQUENCIAL_TITULO_RECEBER = :sequencial)
 ORDER BY P.ID_SERASA_PEFIN_ITEM)"_s;
}

void TF_Titulo_Receber_Novo_Detalhe::ReabreSerasa()
{
    const QVariant chave = Campo(u"CHAVE"_s).Value();
    Reabre(Q_OrigemSerasa, {{"sequencial", chave}});
    Q_OrigemSerasa->FieldByName(u"VALOR"_s).SetDisplayFormat(u",0.00"_s);
    Reabre(Q_BoletoSerasa, {{"sequencial", chave}});
    Q_BoletoSerasa->FieldByName(u"VALOR_BOLETO"_s).SetDisplayFormat(u",0.00"_s);
    btnVisualizaBoletoSerasa->SetEnabled(!Q_BoletoSerasa->IsEmpty());
}

void TF_Titulo_Receber_Novo_Detalhe::btnVisualizaBoletoSerasaClick(QObject*)
{
    if (!btnVisualizaBoletoSerasa->isEnabled() || !Q_BoletoSerasa->Active() || Q_BoletoSerasa->IsEmpty())
        return;
    db::TQuery& b = *Q_BoletoSerasa;
    if (b.FieldByName(u"DATA_FECHAMENTO"_s).IsNull() && b.FieldByName(u"USUARIO_FECHAMENTO"_s).IsNull()) {
        MessageDlg(u"Atenção! Não é possivel visualizar o boleto pois a remessa "_s +
                       b.FieldByName(u"NUMERO_REMESSA"_s).AsString() +
                       u" ainda não foi fechada. Por favor, verifique!"_s,
                   mtError, {mbOK});
        Abort();
    }
    const double item = numeroDe(b.FieldByName(u"ID_SERASA_PEFIN_ITEM"_s));
    const QDateTime dataBase = b.FieldByName(u"DATA_BASE"_s).AsDateTime();
    const double empresa = numeroDe(Campo(u"CODIGO_EMPRESA"_s));
    db::TDatabase& d = db::TDatabase::byName(b.DatabaseName);
    if (!d.InTransaction()) d.StartTransaction();
    try {
        {
            // the key of the temporary title comes back in the item's row, read below
            auto gera = NovaConsulta({u"begin"_s,
                                      u"  nimbo_fin.pkg_serasa_pefin_item.gera_boleto_pefin("_s
                                      u":p_id_serasa_pefin_item, :p_sequencial_titulo_gerado);"_s,
                                      u"end;"_s});
            gera->ParamByName(u"p_id_serasa_pefin_item"_s).SetAsFloat(item);
            db::TParam& gerado = gera->ParamByName(u"p_sequencial_titulo_gerado"_s);
            gerado.SetDataType(db::ftFloat);
            gerado.SetParamType(db::ptOutput);
            gera->ExecSQL();
        }
        b.Close();
        b.Open();
        if (!b.Locate(u"ID_SERASA_PEFIN_ITEM"_s, item))
            throw Exception(u"Item do Serasa PEFIN não encontrado!"_s);
        const double gerado = numeroDe(b.FieldByName(u"SEQUENCIAL_TITULO_GERADO"_s));
        LimpaClausulaIn(10);
        GravaClausulaIn(10, gerado);
        {
            ProdutorLocal produtor(this);
            produtor->ImpressaoBoletoPelaTelaTituloReceber = ImpressaoBoletoPelaTelaTituloReceber;
            produtor->ID_SERASA_PEFIN_ITEM = item;
            produtor->Imprimir = 0;
            produtor->Empresa = empresa;
            produtor->GerarBoleto(u"M"_s, u"N"_s, 0, dataBase, QString(), true, true, false);
        }
        // The nosso número drawn for the temporary title stays the item's, so that the bank sees
        // the same slip each time it is shown.
        auto limpa = NovaConsulta(
            {u"UPDATE /*PRG #4050*/ nimbo_fin.serasa_pefin_item i"_s,
             u"   SET i.numero_titulo_banco = NVL(i.numero_titulo_banco, (SELECT t.numero_titulo_banco"_s,
             u"         FROM nimbo_fin.titulo_receber t"_s,
             u"        WHERE t.sequencial_titulo_receber = i.sequencial_titulo_gerado)),"_s,
             u"       i.sequencial_titulo_gerado = NULL"_s,
             u" WHERE i.id_serasa_pefin_item = :id_serasa_pefin_item"_s});
        limpa->ParamByName(u"id_serasa_pefin_item"_s).SetAsFloat(item);
        auto apaga = NovaConsulta({u"delete /*PRG #4050*/ from nimbo_fin.titulo_receber"_s,
                                   u" where sequencial_titulo_receber = :sequencial_titulo_gerado"_s});
        apaga->ParamByName(u"sequencial_titulo_gerado"_s).SetAsFloat(gerado);
        limpa->ExecSQL();
        apaga->ExecSQL();
        d.Commit();
    } catch (...) {
        if (d.InTransaction()) d.Rollback();
        b.CancelUpdates();
        throw;
    }
    b.Close();
    b.Open();
    b.Locate(u"ID_SERASA_PEFIN_ITEM"_s, item);
}
