/*
 * Runs the dialog that views, prints or e-mails the slip of one receivable title. The caller sets
 * the title through setSequencialTitulo; the buttons then read the base date, the justification
 * and the value option straight from the controls, and the service queries fetch the same values
 * in their BeforeOpen handlers. ImprimeVisualiza validates, hands the choices to Lista when there
 * is one, and picks the service or the local producer by the account's remittance type.
 * NovoBoletoGerado ties the clicks together: once it is true, the local producer reuses the stored
 * slip. In batch mode an error is recorded and the dialog closes, otherwise it is shown.
 */
#include "src/banking/U_Titulo_Receber_Novo_Detalhe_Boleto.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Fields.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/banking/ConfiguracaoPlugBoleto.h"
#include "src/banking/ConsultaBoleto.h"
#include "src/banking/ConsultasPlugBoleto.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_PlugBoleto.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"

using namespace vcl;
using namespace Qt::StringLiterals;
using boleto::numero;

TF_Titulo_Receber_Novo_Detalhe_Boleto* F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr;
// Read once, by the dialog's constructor, into Lista: assigning it later does not reach a dialog
// that already exists.
TImpressaoBoletoLista* ListaImpressaoBoleto = nullptr;

namespace {

// The query comes back closed. Its parameters are filled later, by a BeforeOpen handler or by the
// code that opens it.
db::TQuery* consulta(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::TQuery(dono);
    q->setObjectName(nome);
    q->SetSQLText(sql);
    return q;
}

// An empty base date is the day 0 the statements compare with, as a date, never as a number.
QDateTime DataOuZero(const QDate& d)
{
    return QDateTime(d.isValid() ? d : QDate(1899, 12, 30), QTime(0, 0));
}

const QString kSemDataBase = u"ATENÇÃO: É necessário informar a Data Base. Por favor verifique."_s;

} // namespace

// build has to come first: FormCreate reads the statement of Q_ParametrosPlugBoleto, and the
// handlers work on controls that build creates.
TF_Titulo_Receber_Novo_Detalhe_Boleto::TF_Titulo_Receber_Novo_Detalhe_Boleto(TComponent* owner)
    : TF_Print_Form5(owner), Lista(ListaImpressaoBoleto)
{
    build();
    ui::Form(this)
        .Instance(F_Titulo_Receber_Novo_Detalhe_Boleto)
        .OnCreate(&TF_Titulo_Receber_Novo_Detalhe_Boleto::FormCreate)
        .OnShow(&TF_Titulo_Receber_Novo_Detalhe_Boleto::FormShow);
    // bound before creation ends, so that the base guards both against a second click
    B_Visualiza->OnClick = [this](QObject* s) { B_VisualizaClick(s); };
    B_Imprime->OnClick = [this](QObject* s) { B_ImprimeClick(s); };
    B_Envia->OnClick = [this](QObject* s) { B_EnviaClick(s); };
}

TF_Titulo_Receber_Novo_Detalhe_Boleto::~TF_Titulo_Receber_Novo_Detalhe_Boleto()
{
    // FormCreate makes the producer with this dialog as its owner, so the global must not outlive
    // the dialog. A producer with another owner keeps its place in the global.
    if (F_eDocImpressaoBoleto && F_eDocImpressaoBoleto->Owner() == this) F_eDocImpressaoBoleto = nullptr;
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::build()
{
    setObjectName(u"F_Titulo_Receber_Novo_Detalhe_Boleto"_s);
    SetCaption(u"Impressão Boleto"_s);
    ui::Lay(ClientArea,
            ui::Column({10, 8, 10, 10}, 6,
                       {
                           ui::Row({0, 0, 0, 0}, 6,
                                   {
                                       UI_MAKE(lblDataBase, u"Data Base"_s),
                                       UI_MAKE(edtDataBase).Width(100),
                                       ui::Stretch(),
                                   }),
                           UI_MAKE(lblJustificativa, u"Justificativa"_s),
                           UI_MAKE(mmJustificativa).Height(70),
                           UI_MAKE(rdgValorDocumento, u"Valor Documento"_s).Set([](TRadioGroup& r) {
                               // The position of an item is the option itself: 0, 1 or 2 goes
                               // unchanged to the queries and to GerarBoleto, and 2 switches on
                               // the due date rules. Reordering the items changes what is
                               // requested.
                               r.SetItems({u"Valor Original"_s, u"Valor Em Aberto"_s, u"Valor Atualizado"_s});
                               r.SetColumns(3);
                               r.SetItemIndex(0);
                           }),
                           ui::Stretch(),
                       }));
    lblDataBase->SetFocusControl(edtDataBase);
    lblJustificativa->SetFocusControl(mmJustificativa);
    rdgValorDocumento->OnClick = [this](QObject* s) { rdgValorDocumentoClick(s); };

    // This query has no BeforeOpen handler, unlike the three below: FormShow sets its parameter by
    // hand.
    qryParametrosFinanceiro = consulta(
        this, u"qryParametrosFinanceiro"_s,
        uR"(SELECT p.enviar_email_boleto FROM nimbo_fin.parametros p, nimbo_fin.titulo_receber tr WHERE tr.codigo_empresa = p.codigo_empresa AND tr.sequencial_titulo_receber = :sequencial_titulo_receber)"_s);
    Q_ParametrosPlugBoleto = consulta(this, u"Q_ParametrosPlugBoleto"_s, SqlParametrosPlugBoleto());
    Q_Obs_Banco = consulta(this, u"Q_Obs_Banco"_s, SqlObsBanco());
    Q_SolicitaPlugBoleto = consulta(this, u"Q_SolicitaPlugBoleto"_s, SqlSolicitaPlugBoletoValorBoleto());
    // The handlers take title, date and option at each opening, so closing and opening a query
    // again is enough to make it follow the controls.
    Q_ParametrosPlugBoleto->BeforeOpen = [this](db::TDataSet& d) { Q_ParametrosPlugBoletoBeforeOpen(d); };
    Q_Obs_Banco->BeforeOpen = [this](db::TDataSet& d) { Q_Obs_BancoBeforeOpen(d); };
    Q_SolicitaPlugBoleto->BeforeOpen = [this](db::TDataSet& d) { Q_SolicitaPlugBoletoBeforeOpen(d); };
    resize(430, 240);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormCreate(QObject* Sender)
{
    TF_Print_Form5::FormCreate(Sender);
    NovoBoletoGerado = false;
    ImpressaoBoletoPelaTelaTituloReceber = false;
    if (Lista) Lista->DefineMostrouTelaImpressaoBoleto(false);
    // The button handlers dereference the global producer directly, so it has to exist before the
    // first click.
    F_eDocImpressaoBoleto = Create<TF_eDocImpressaoBoleto>(this);
    // The statement as built is kept here, for ViaPlugBoleto to restore before it reopens the
    // query.
    FSQLPlugBoleto = Q_ParametrosPlugBoleto->SQLText();
}

QDate TF_Titulo_Receber_Novo_Detalhe_Boleto::Hoje() const
{
    // The time of day is dropped, so that a due date falling today compares as equal and not as
    // already past.
    return DataHoraServidor().date();
}

// The two flags are independent: editavel decides whether the date can be typed, limpa whether it
// starts empty or at today. The read-only state is more than looks, since ImprimeVisualiza demands
// a date and a justification only while the field is editable. The value option goes back to 0 in
// each case.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::ModoDataBase(bool editavel, bool limpa)
{
    if (limpa)
        edtDataBase->Clear();
    else
        edtDataBase->SetDate(Hoje());
    edtDataBase->SetReadOnly(!editavel);
    edtDataBase->SetColor(editavel ? clWindow : clBtnFace);
    edtDataBase->SetTabStop(editavel);
    rdgValorDocumento->SetItemIndex(0);
}

// To be called before the dialog is shown or a button handler runs, because the queries and the
// producer take the title from here. It also forgets the slip already made, so usaBoletoGuardado
// has effect only when called after it.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::setSequencialTitulo(double vSequencialTitulo)
{
    SequencialTitulo = vSequencialTitulo;
    // a batch's next title has no slip of this dialog yet
    NovoBoletoGerado = false;
    LimpaClausulaIn(10);
    GravaClausulaIn(10, vSequencialTitulo);
}

// With true the date is emptied and locked and the value group is disabled; with false the date is
// today's and editable and the group is enabled. The flag thus runs opposite to the one of
// HabilitaDesabilitaComponentes, and the justification is left alone.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::habilitaOpcaoValorDocumento(bool habilitar)
{
    ModoDataBase(!habilitar, habilitar);
    rdgValorDocumento->SetEnabled(!habilitar);
}

// With false the date is empty and read-only and the option is 0. ImprimeVisualiza then skips the
// date and justification checks, and VerificaDataBase returns at once.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::HabilitaDesabilitaComponentes(bool habilitar)
{
    ModoDataBase(habilitar, !habilitar);
    rdgValorDocumento->SetEnabled(habilitar);
    mmJustificativa->SetEnabled(habilitar);
    mmJustificativa->SetColor(habilitar ? clWindow : clBtnFace);
}

// Expects the title to be set already, since the e-mail permission is looked up through it. The
// choices are reset at each showing, but NovoBoletoGerado is kept.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormShow(QObject* Sender)
{
    TF_Print_Form5::FormShow(Sender);
    edtDataBase->SetDate(Hoje());
    mmJustificativa->Clear();
    rdgValorDocumento->SetItemIndex(0);

    qryParametrosFinanceiro->Close();
    numero(*qryParametrosFinanceiro, u"sequencial_titulo_receber"_s, SequencialTitulo);
    qryParametrosFinanceiro->Open();
    // Sending is offered when the flag is exactly 1. No parameter row for the title's company, a
    // null or another number hides the button.
    const bool envia = !qryParametrosFinanceiro->IsEmpty() &&
                       !qryParametrosFinanceiro->FieldByName(u"ENVIAR_EMAIL_BOLETO"_s).IsNull() &&
                       qryParametrosFinanceiro->FieldByName(u"ENVIAR_EMAIL_BOLETO"_s).AsFloat() == 1;
    // the tool bar's layout closes up over a hidden button
    B_Envia->SetEnabled(envia);
    B_Envia->SetVisible(envia);
}

// Option 2 proposes a date: the original due date while it is not past, otherwise today. With
// today the 10th, a due date of the 15th proposes the 15th and one of the 3rd proposes the 10th.
// The other options leave the date as it is.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::rdgValorDocumentoClick(QObject*)
{
    if (rdgValorDocumento->ItemIndex() != 2) return;
    const QDate hoje = Hoje();
    const QVariant d = Lista ? Lista->DataVencimentoOriginalBoleto()
                             : BuscaCampo(u"NIMBO_FIN.TITULO_RECEBER"_s, u"DATA_VENCIMENTO_ORIGINAL"_s,
                                          u"SEQUENCIAL_TITULO_RECEBER"_s, QString(), SequencialTitulo);
    const QDate vencimento = d.isNull() ? QDate() : d.toDateTime().date();
    edtDataBase->SetDate(vencimento.isValid() && vencimento >= hoje ? vencimento : hoje);
}

// Takes as lower limit the date that rdgValorDocumentoClick proposes. With today the 10th and a
// due date of the 15th, a base date of the 14th is refused and the 15th passes; with a due date of
// the 3rd, or none, the limit is the 10th. An empty base date is refused in both cases. Abort
// leaves by exception, which ImprimeVisualiza catches.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::VerificaDataBase()
{
    if (rdgValorDocumento->ItemIndex() != 2) return;
    const QDate hoje = Hoje();
    const QVariant d = Lista ? Lista->DataVencimentoOriginalBoleto()
                             : BuscaCampo(u"NIMBO_FIN.TITULO_RECEBER"_s, u"DATA_VENCIMENTO_ORIGINAL"_s,
                                          u"SEQUENCIAL_TITULO_RECEBER"_s, QString(), SequencialTitulo);
    const QDate vencimento = d.isNull() ? QDate() : d.toDateTime().date();
    const QDate base = edtDataBase->Date();
    if (vencimento.isValid() && vencimento >= hoje) {
        if (!base.isValid() || base < vencimento) {
            MessageDlg(u"A Data Base não pode ser menor que a data de vencimento!"_s, mtInformation, {mbOK});
            Abort();
        }
    } else if (!base.isValid() || base < hoje) {
        MessageDlg(u"A Data Base não pode ser menor que a data corrente!"_s, mtInformation, {mbOK});
        Abort();
    }
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::Q_ParametrosPlugBoletoBeforeOpen(db::TDataSet&)
{
    db::TQuery& q = *Q_ParametrosPlugBoleto;
    q.ParamByName(u"DATA_BASE"_s).SetDataType(db::ftDateTime);
    // An empty date control is sent as the day zero and not as null, so the statement's comparison
    // has a value to work with.
    q.ParamByName(u"DATA_BASE"_s).SetAsDateTime(DataOuZero(edtDataBase->Date()));
    numero(q, u"OPCAO_VALOR"_s, rdgValorDocumento->ItemIndex());
    numero(q, u"TITULO_RECEBER"_s, SequencialTitulo);
}

// Bank and account come from the current row of Q_ParametrosPlugBoleto. When that query is closed
// or empty both parameters become null, instead of fields being read from a row that is not there.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::Q_Obs_BancoBeforeOpen(db::TDataSet&)
{
    const db::TQuery& p = *Q_ParametrosPlugBoleto;
    const bool linha = p.Active() && !p.IsEmpty();
    numero(*Q_Obs_Banco, u"BANCO"_s, linha ? p.FieldByName(u"CODIGO_BANCO"_s).Value() : QVariant());
    numero(*Q_Obs_Banco, u"SEQUENCIAL_CONTA_CORRENTE"_s,
           linha ? p.FieldByName(u"SEQ_CONTA_CORRENTE_DEFAULT"_s).Value() : QVariant());
}

// Takes the same date, option and title as Q_ParametrosPlugBoleto, so the two queries describe the
// same request as long as the controls do not change between their openings.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::Q_SolicitaPlugBoletoBeforeOpen(db::TDataSet&)
{
    db::TQuery& q = *Q_SolicitaPlugBoleto;
    q.ParamByName(u"DATA_BASE"_s).SetDataType(db::ftDateTime);
    q.ParamByName(u"DATA_BASE"_s).SetAsDateTime(DataOuZero(edtDataBase->Date()));
    numero(q, u"OPCAO_VALOR"_s, rdgValorDocumento->ItemIndex());
    numero(*Q_SolicitaPlugBoleto, u"TITULO_RECEBER"_s, SequencialTitulo);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_VisualizaClick(QObject*)
{
    ImprimeVisualiza(true);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_ImprimeClick(QObject*)
{
    ImprimeVisualiza(false);
}

// The first checks stand outside the try, so a refusal there leaves Lista unwritten and the dialog
// open, in a batch too. From VerificaDataBase on, a refusal or an error in a batch closes the
// dialog.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::ImprimeVisualiza(bool visualizar)
{
    TF_eDocImpressaoBoleto& produtor = *F_eDocImpressaoBoleto;
    produtor.ImpressaoBoletoPelaTelaTituloReceber = ImpressaoBoletoPelaTelaTituloReceber;
    if (!edtDataBase->ReadOnly()) {
        if (!edtDataBase->Date().isValid()) {
            MessageDlg(kSemDataBase, mtWarning, {mbOK});
            Abort();
        }
        if (mmJustificativa->Text().size() < 10) {
            MessageDlg(
                u"ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique."_s,
                mtWarning, {mbOK});
            Abort();
        }
    }
    // The choices are handed over before the slip is attempted, so Lista has them even when a
    // later step fails.
    if (Lista)
        Lista->GravaEscolhasBoleto(visualizar ? u"V"_s : u"I"_s, edtDataBase->Date(), mmJustificativa->Text(),
                                   rdgValorDocumento->ItemIndex());
    produtor.Imprimir = visualizar ? 0 : 1;

    try {
        VerificaDataBase();
        auto conta = NovaConsulta({});
        conta->SetSQLText(
            uR"(SELECT CR.TIPO_REMESSA, CR.NOME, CR.NUMERO_CONTA FROM NIMBO_FIN.CONTA_CORRENTE CR,NIMBO_FIN.TITULO_RECEBER TR WHERE TR.SEQUENCIAL_CONTA_CORRENTE = CR.SEQUENCIAL_CONTA_CORRENTE AND TR.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)"_s);
        numero(*conta, u"SEQUENCIAL_TITULO_RECEBER"_s, SequencialTitulo);
        conta->Open();
        const QString tipoRemessa =
            conta->IsEmpty() ? QString() : conta->FieldByName(u"TIPO_REMESSA"_s).AsString();
        // A title without an account row gives an empty type and therefore goes to the local
        // producer.
        if (tipoRemessa == u"PM"_s || tipoRemessa == u"PA"_s) {
            ViaPlugBoleto(visualizar);
        } else if (NovoBoletoGerado) {
            // A slip made by an earlier click, or announced by usaBoletoGuardado, is shown again
            // without making another. The service road does not look at this flag.
            produtor.ImprimeBoletoGerado(SequencialTitulo, visualizar);
        } else {
            const QDate base = edtDataBase->Date();
            // The producer's result becomes the flag, so a run that made nothing lets the next
            // click try again. An empty base date goes as a null date-time here, not as the day
            // zero the queries get.
            NovoBoletoGerado =
                produtor.GerarBoleto(u"M"_s, visualizar ? u"V"_s : u"I"_s, rdgValorDocumento->ItemIndex(),
                                     base.isValid() ? QDateTime(base, QTime(0, 0)) : QDateTime(),
                                     mmJustificativa->Text(), true, true, false);
        }
    } catch (const EAbort&) {
        // the refusal's box was shown; a batch goes on with its next title
        if (ImpressaoBoletoPelaTelaTituloReceber) {
            if (Lista) Lista->DefineErroHomologacao(produtor.VDivergenciaHomologacao);
            Close();
        }
        // Rethrown in both modes, so that the caller still sees the cancellation. Nothing is added
        // to the title's inconsistencies on this path.
        throw;
    } catch (const std::exception& e) {
        const QString mensagem = QString::fromUtf8(e.what());
        // Outside a batch the message is shown and Abort replaces the error with a silent
        // cancellation, so it is not reported twice. In a batch the error is recorded for the
        // title and the method returns normally, which lets the caller go on.
        if (!ImpressaoBoletoPelaTelaTituloReceber) {
            MessageDlg(mensagem, mtError, {mbOK});
            Abort();
        }
        if (Lista) {
            Lista->DefineErroHomologacao(produtor.VDivergenciaHomologacao);
            Lista->InsereInconsistencia(SequencialTitulo, mensagem);
        }
        Close();
        return;
    }
    // Reached on success alone, since each handler above throws or returns. Locking the option
    // keeps it equal to the one the slip was made with.
    rdgValorDocumento->SetEnabled(false);
    if (ImpressaoBoletoPelaTelaTituloReceber) {
        if (Lista) Lista->DefineErroHomologacao(produtor.VDivergenciaHomologacao);
        Close();
    }
}

// Opens the queries, draws the bank numbers that are missing, registers the slips, then consults
// and prints them. Errors of the service calls are not handled here: they reach the handlers of
// ImprimeVisualiza.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::ViaPlugBoleto(bool visualizar)
{
    const bool lote = ImpressaoBoletoPelaTelaTituloReceber;
    // an unconfigured service is refused before a nosso número is drawn for nothing
    ConfiguracaoPlugBoleto();
    // Q_ParametrosPlugBoleto has to be opened first, because the BeforeOpen of Q_Obs_Banco reads
    // its current row.
    for (db::TQuery* q : {Q_ParametrosPlugBoleto, Q_Obs_Banco, Q_SolicitaPlugBoleto}) {
        q->Close();
        q->Open();
    }
    const auto reabre = [this] {
        Q_ParametrosPlugBoleto->Close();
        Q_ParametrosPlugBoleto->SetSQLText(FSQLPlugBoleto);
        Q_ParametrosPlugBoleto->Open();
    };
    reabre();
    const db::TField* nosso = Q_ParametrosPlugBoleto->FindField(u"NUMERO_TITULO_BANCO"_s);
    // The first row decides for the whole result: a null number or a lone "." counts as not drawn
    // yet. When the statement returns no such column the step is skipped.
    if (!Q_ParametrosPlugBoleto->IsEmpty() && nosso && (nosso->IsNull() || nosso->AsString() == u"."_s)) {
        db::TDatabase& banco = db::TDatabase::byName(u"Data_Base"_s);
        for (Q_ParametrosPlugBoleto->First(); !Q_ParametrosPlugBoleto->Eof();
             Q_ParametrosPlugBoleto->Next()) {
            // A transaction already running belongs to someone else and is neither committed nor
            // rolled back here. Otherwise each row has its own, so a failure on one title keeps
            // the numbers drawn for the earlier ones.
            const bool propria = !banco.InTransaction();
            if (propria) banco.StartTransaction();
            try {
                auto b = NovaConsulta(QStringList{
                    u"begin nimbo_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber); end;"_s});
                b->ParamByName(u"p_sequencial_titulo_receber"_s).SetDataType(db::ftInteger);
                b->ParamByName(u"p_sequencial_titulo_receber"_s)
                    .SetAsInteger(
                        Q_ParametrosPlugBoleto->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsInteger());
                b->ExecSQL();
                if (propria && banco.InTransaction()) banco.Commit();
            } catch (const std::exception&) {
                // the registration goes on and the service says what it lacks
                if (propria && banco.InTransaction()) banco.Rollback();
            }
        }
        // The rows read above still lack the numbers just drawn, so they are read again before the
        // registration uses them.
        reabre();
    }
    incluirBoletosPlugBoleto(*Q_ParametrosPlugBoleto, *Q_Obs_Banco, lote);
    // Opened again because its rows were read before the registration ran.
    Q_SolicitaPlugBoleto->Close();
    Q_SolicitaPlugBoleto->Open();
    consultarImprimirBoletosPlugBoleto(*Q_SolicitaPlugBoleto, u"FINANCEIRO"_s, u"TITULOS_RECEBER"_s,
                                       mmJustificativa->Text(), lote);
    solicitarImpressaoPlugBoleto(*Q_SolicitaPlugBoleto, visualizar ? u"Open"_s : u"Print"_s);
    if (Lista) Lista->ReabreBoletosTitulo();
}

// A slip already made is just notified; otherwise it is made first and then notified. Making it
// here demands the date and the justification even when the date field is read-only.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_EnviaClick(QObject*)
{
    // The handler is public, so a direct call has to respect the same permission as the button.
    if (!B_Envia->Enabled()) return;
    TF_eDocImpressaoBoleto& produtor = *F_eDocImpressaoBoleto;
    if (NovoBoletoGerado) {
        if (produtor.GerarNotificacaoEnvioBoleto(SequencialTitulo, true))
            MessageDlg(u"Notificação de Envio de E-mail gerado com sucesso!"_s, mtInformation, {mbOK});
        else
            MessageDlg(
                u"Não foi possível gerar a notificação. Verifique se o email do destinatário para o tipo "
                u"Financeiro está preenchido!"_s,
                mtError, {mbOK});
        return;
    }
    if (!edtDataBase->Date().isValid()) {
        MessageDlg(kSemDataBase, mtWarning, {mbOK});
        Abort();
    }
    if (mmJustificativa->Text().size() < 10) {
        MessageDlg(
            u"ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) caracteres. Por favor verifique."_s,
            mtWarning, {mbOK});
        Abort();
    }
    // the slip is made without its e-mail: the sending below queues the one e-mail of this click,
    // with the slip just stored
    NovoBoletoGerado = produtor.GerarBoleto(u"M"_s, u"N"_s, rdgValorDocumento->ItemIndex(),
                                            QDateTime(edtDataBase->Date(), QTime(0, 0)),
                                            mmJustificativa->Text(), true, false, false);
    // Without a slip there is nothing to notify. The flag stays false, and the next click starts
    // again from the checks.
    if (!NovoBoletoGerado) return;
    if (produtor.GerarNotificacaoEnvioBoleto(SequencialTitulo, true))
        MessageDlg(u"Notificação de Envio de E-mail gerado com sucesso!"_s, mtInformation, {mbOK});
    else
        MessageDlg(u"Falha ao gerar Notificação de Envio de E-mail."_s, mtError, {mbOK});
}
