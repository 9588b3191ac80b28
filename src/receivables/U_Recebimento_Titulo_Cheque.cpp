/*
 * Settles the chosen titles with cheques. Titles and cheques live in two queries held by the
 * shared screen object, so this dialog, its two editors and the grids all work on the same rows.
 * Each change of a row goes through an editor, after which the totals and the state of "Adiciona"
 * are worked out again by hand. OK compares the two totals, saves in a transaction, raises gravou_
 * and only then lets the screen go on; FormClose reads gravou_ to decide whether the rows are kept
 * or discarded.
 */
#include "src/receivables/U_Recebimento_Titulo_Cheque.h"

#include "platform/db/Database.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/RecebimentoTituloComum.h"
#include "src/receivables/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "src/receivables/U_Recebimento_Titulo_Cheque_Detalhe.h"

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Recebimento_Titulo_Cheque* F_Recebimento_Titulo_Cheque = nullptr;

namespace {

// Used for the database total and for the cheque label, so that the two figures the user compares
// are written alike, with two decimals.
const QString kFormatoCheque = u",0.00"_s;

} // namespace

TF_Recebimento_Titulo_Cheque::TF_Recebimento_Titulo_Cheque(TComponent* owner, TRecebimentoTituloTela& tela)
    : TFilter(owner), tela_(tela)
{
    // The controls have to exist before the form's events are tied, because the handlers use them
    // without testing for null.
    build();
    ui::Form(this)
        .Instance(F_Recebimento_Titulo_Cheque)
        .OnCreate(&TF_Recebimento_Titulo_Cheque::FormCreate)
        .OnShow(&TF_Recebimento_Titulo_Cheque::FormShow)
        .OnClose(&TF_Recebimento_Titulo_Cheque::FormClose);
}

void TF_Recebimento_Titulo_Cheque::build()
{
    setObjectName(u"F_Recebimento_Titulo_Cheque"_s);
    SetCaption(u"Detalhes Recebimento"_s);
    Position = poScreenCenter;
    // no close button: the dialog ends by OK or Cancel
    BorderIcons = 0;
    // NVL turns the null sum of a screen without work rows into 0. This total is read from the
    // table, whereas TotalRecebimentos adds up the rows of the work query.
    Q_Total = new db::TQuery(this);
    Q_Total->setObjectName(u"Q_Total"_s);
    Q_Total->DatabaseName = u"Data_Base"_s;
    Q_Total->SetSQLText(
        u"SELECT NVL(SUM(VALOR_LIQUIDO), 0) VALOR FROM NIMBO_FIN.WORK_RECEBIMENTO WHERE ID_TELA = :ID_TELA"_s);
    DS_Total = new db::TDataSource(this);
    DS_Total->setObjectName(u"DS_Total"_s);
    DS_Total->SetDataSet(Q_Total);
    using C = TF_Recebimento_Titulo_Cheque;
    ui::Lay(
        ClientArea,
        ui::Column(
            {10, 8, 10, 10}, 6,
            {
                GrupoTitulos(*this, u"Títulos"_s, u"Valor"_s, &tela_.FonteTrabalho()),
                ui::Row({0, 0, 0, 0}, 8,
                        {
                            UI_MAKE(Label5, u"Total Recebimentos"_s).Width(120),
                            UI_MAKE(DBText1).Width(120),
                            ui::Stretch(),
                        }),
                LinhasConta(*this, u"Co&nta"_s, 120),
                UI_MAKE(GroupBox2, u"Cheques"_s)
                    .Stretch(1)
                    .Holds(ui::Column(
                        {6, 6, 6, 6}, 6,
                        {
                            ui::Row({0, 0, 0, 0}, 6,
                                    {
                                        UI_MAKE(SpeedButton1, u"&Adiciona"_s).OnClick(&C::SpeedButton1Click),
                                        UI_MAKE(SpeedButton2, u"&Modifica"_s).OnClick(&C::SpeedButton2Click),
                                        UI_MAKE(SpeedButton3, u"&Exclui"_s).OnClick(&C::SpeedButton3Click),
                                        ui::Stretch(),
                                        UI_MAKE(Label4, u"Total Cheques"_s),
                                        UI_MAKE(lbTotalCheque, u"0,00"_s).Width(110),
                                    }),
                            UI_MAKE(DBGrid2).Stretch(1).Set([this](TDBGrid& g) {
                                g.SetDataSource(&tela_.FonteCheque());
                                g.SetReadOnly(true);
                                g.AddColumn(u"CODIGO_BANCO"_s, u"Banco"_s, 60);
                                g.AddColumn(u"CODIGO_AGENCIA"_s, u"Agência"_s, 70);
                                g.AddColumn(u"NUMERO_CONTA"_s, u"Conta"_s, 90);
                                g.AddColumn(u"NUMERO_CHEQUE"_s, u"Cheque"_s, 80);
                                g.AddColumn(u"CLIENTE"_s, u"Sacado"_s, 220);
                                g.AddColumn(u"VALOR"_s, u"Valor"_s, 100);
                            }),
                        })),
            }));
    resize(760, 560);
    // Label1, Edit3 and b_conta are made by the shared helpers called inside the layout, so these
    // lines must come after it.
    Label1->SetFocusControl(Edit3);
    DBText1->SetDataSource(DS_Total);
    DBText1->SetDataField(u"VALOR"_s);
    DBText1->SetFontBold(true);
    lbTotalCheque->SetFontBold(true);
    lbTotalCheque->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit3->SearchButton = b_conta;
    MenuTitulos(*this, u"Modifica"_s, u"Exclui"_s);
    UI_MENU(PopupMenu2, this,
            {
                UI_MENU_ENTRY(Adiciona2, u"Adiciona"_s, u"Ins"_s).OnClick([this](QObject*) {
                    // The shortcut obeys the button's state; without the test, Ins could add a
                    // cheque that RegraUmCheque has ruled out.
                    if (SpeedButton1->isEnabled()) SpeedButton1->click();
                }),
                UI_MENU_ENTRY(Modifica2, u"Modifica"_s, u"Enter"_s).Clicks(SpeedButton2),
                UI_MENU_ENTRY(Exclui2, u"Exclui"_s, u"Ctrl+Del"_s).OnClick([this](QObject*) {
                    if (SpeedButton3->isEnabled()) SpeedButton3->click();
                }),
            });
    DBGrid2->SetPopupMenu(PopupMenu2);
    DBGrid2->OnDblClick = [this](QObject*) { SpeedButton2->click(); };
    UI_MENU(PopupMenu3, this, {UI_MENU_ENTRY(Cancela1, u"&Cancela"_s, u"Esc"_s).Clicks(B_Cancela)});
    SetPopupMenu(PopupMenu3);
    // F4 does not close the dialog, whatever the modifiers
    OnKeyDown = [](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F4) Key = 0;
    };
}

// Creates both editors once, over the same screen object. The callbacks let the cheque editor
// reach this dialog's state without knowing its class.
void TF_Recebimento_Titulo_Cheque::FormCreate(QObject*)
{
    detalhe_ = F_Recebimento_Titulo_Banco_Detalhe = Create<TF_Recebimento_Titulo_Banco_Detalhe>(this, tela_);
    cheque_ = F_Recebimento_Titulo_Cheque_Detalhe = Create<TF_Recebimento_Titulo_Cheque_Detalhe>(this, tela_);
    // Reads operacao at the time of the call, so the editor sees the mode set just before it was
    // opened.
    cheque_->OperacaoDialogo = [this] { return operacao; };
    // The editor may ask for "Adiciona" to be enabled, but outside a new settlement the button
    // stays disabled whatever it asks.
    cheque_->HabilitaAdiciona = [this](bool sim) {
        SpeedButton1->SetEnabled(sim && operacao_cheque == u"N"_s);
    };
    // An editor opened to change a cheque can move on to a new one by its own button; operacao
    // then has to leave "A", or the new row would be treated as a change.
    cheque_->AoNovo = [this] { operacao = u"N"_s; };
}

// An open query keeps the sum it read, so it is closed and run again after each change of the
// titles. The format goes on the field once the query is open.
void TF_Recebimento_Titulo_Cheque::ReabreTotal()
{
    Q_Total->Close();
    Q_Total->ParamByName(u"ID_TELA"_s).SetAsFloat(tela_.ChaveTrabalho());
    Q_Total->Open();
    Q_Total->FieldByName(u"VALOR"_s).SetDisplayFormat(kFormatoCheque);
}

void TF_Recebimento_Titulo_Cheque::FormShow(QObject*)
{
    const bool novo = operacao_cheque == u"N"_s;
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton3, b_exclui})
        w->setEnabled(novo);
    ReabreTotal();
    empresaLocal_ = BuscaConfiguracao(u"utiliza_empresa_local"_s).toInt() == 1;
    // The outer join keeps the row of a settlement type that has no account, so its permission
    // flag is still read and only the account number comes back null.
    auto q = NovaConsulta({u"select c.numero_conta, t.permite_alterar_conta"_s,
                           u"  from nimbo_fin.tipo_baixa t, nimbo_fin.conta_corrente c"_s,
                           u" where c.sequencial_conta_corrente(+) = t.sequencial_conta_corrente"_s,
                           u"   and t.codigo_tipo_baixa = :codigo_tipo_baixa"_s});
    q->ParamByName(u"codigo_tipo_baixa"_s).SetAsFloat(tela_.TipoBaixa());
    q->Open();
    Edit3->SetText(q->IsEmpty() ? QString() : q->Fields(0).AsString());
    // A type that is not found counts as free to change. A type found with flag 0 locks the
    // account, but only when its own account passes ContaValida below.
    const bool altera = q->IsEmpty() || q->Fields(1).AsInteger() != 0;
    // a type without a valid account leaves the account to be chosen
    if (!ContaValida(false)) {
        Edit3->SetReadOnly(false);
        Edit3->SetColor(clWindow);
        b_conta->SetEnabled(true);
    } else {
        Edit3->SetReadOnly(!altera);
        Edit3->SetColor(altera ? clWindow : clBtnFace);
        b_conta->SetEnabled(altera);
    }
    // Neither the cheque label nor the button follows the query by itself, so both are brought up
    // to date with the cheques already there.
    AtualizaTotalCheque();
    RegraUmCheque();
    if (!novo) SpeedButton1->SetEnabled(false);
}

// Looks the typed number up and lets LeContaRecebimento work on the three labels. On failure they
// are emptied, so that no earlier account's data stays beside a rejected number. With avisa false
// it only answers, which FormShow needs while it is still deciding whether the field is open.
bool TF_Recebimento_Titulo_Cheque::ContaValida(bool avisa)
{
    if (LeContaRecebimento(tela_, empresaLocal_, Edit3->Text().trimmed(), Label_Conta, Label_Banco,
                           Label_Agencia))
        return true;
    Label_Conta->SetCaption({});
    Label_Banco->SetCaption({});
    Label_Agencia->SetCaption({});
    if (avisa) {
        MessageDlg(u"Número de Conta Corrente Inválido !"_s, mtError, {mbOK});
        if (Edit3->CanFocus()) Edit3->SetFocus();
    }
    return false;
}

// Abort stops the caller as well, so code placed after a call to this method runs only with a
// valid account. A null Sender leaves out the message but not the Abort.
void TF_Recebimento_Titulo_Cheque::Edit3Exit(QObject* Sender)
{
    if (!ContaValida(Sender != nullptr)) Abort();
}

void TF_Recebimento_Titulo_Cheque::b_contaClick(QObject*)
{
    Edit3->SetFocus();
    // Offers just the active accounts that the package function permits for the settlement type,
    // so the list is narrower than the account table.
    const QVariant v = PesquisaContaRecebimento(
        tela_, empresaLocal_,
        uR"(SELECT C.numero_conta "Conta", C.nome "Nome", A.nome "Agência", B.nome "Banco"
  FROM nimbo_fin.conta_corrente C, nimbo_fin.agencia A, nimbo_fin.banco B
 WHERE A.sequencial_agencia = C.sequencial_agencia
   AND B.codigo_banco = A.codigo_banco
   AND C.nome like :wordsearch
   AND C.Ativa = 'S'
   AND nimbo_fin.pkg_tipo_baixa.permissao_conta_corrente(:tipo, C.sequencial_conta_corrente) = 1)"_s);
    if (v.isNull()) return;
    Edit3->SetText(v.toString());
    // A chosen number passes the same check as a typed one. The button is given as Sender because
    // a null one would hide the message.
    Edit3Exit(b_conta);
}

// Whole cents compare exactly where sums of doubles may not: 0.10 + 0.20 differs from 0.30 as
// doubles, but 10 + 20 is 30 in cents.
qint64 TF_Recebimento_Titulo_Cheque::TotalRecebimentos()
{
    return SomaCentavos(tela_.ConsultaTrabalho(), u"VALOR_LIQUIDO"_s);
}

qint64 TF_Recebimento_Titulo_Cheque::TotalCheques()
{
    return SomaCentavos(tela_.ConsultaCheque(), u"VALOR"_s);
}

// Goes back from cents for display, 123456 becoming 1234.56. The label is not bound to data, so
// code that changes the cheques must call this afterwards.
void TF_Recebimento_Titulo_Cheque::AtualizaTotalCheque()
{
    lbTotalCheque->SetCaption(db::FormatFloat(kFormatoCheque, double(TotalCheques()) / 100));
}

// Two titles with one cheque disable the button; two titles without a cheque, or one title with
// five cheques, leave it enabled in a new settlement. Inserting or deleting on either side can
// change the answer.
void TF_Recebimento_Titulo_Cheque::RegraUmCheque()
{
    db::TQuery& c = tela_.ConsultaCheque();
    const bool varios = tela_.ConsultaTrabalho().RecordCount() > 1 && c.Active() && c.RecordCount() >= 1;
    SpeedButton1->SetEnabled(operacao_cheque == u"N"_s && !varios);
}

void TF_Recebimento_Titulo_Cheque::b_modificaClick(QObject*)
{
    if (tela_.ConsultaTrabalho().IsEmpty()) return;
    detalhe_->AlteraRegistro(tela_.ConsultaTrabalho());
    // A change in the editor can alter the net value but not the number of titles, so the total is
    // read again and the one-cheque rule is left as it was.
    ReabreTotal();
}

void TF_Recebimento_Titulo_Cheque::b_excluiClick(QObject*)
{
    if (tela_.ConsultaTrabalho().IsEmpty()) return;
    detalhe_->ExcluiRegistro(tela_.ConsultaTrabalho());
    ReabreTotal();
    // Going from two titles to one lifts the limit, so "Adiciona" may become available again
    // although a cheque is already there.
    RegraUmCheque();
}

void TF_Recebimento_Titulo_Cheque::SpeedButton1Click(QObject*)
{
    // Must be set before the editor opens, since its FormShow asks for the mode to decide whether
    // to fill in the client and the value.
    operacao = u"N"_s;
    const db::TQuery& c = tela_.ConsultaCheque();
    // Only the first cheque is offered the titles' whole net total as its value; for a second one
    // that sum would already be covered in part.
    cheque_->mostra_valor = !c.Active() || c.IsEmpty();
    cheque_->NovoRegistro(tela_.ConsultaCheque());
    RegraUmCheque();
    AtualizaTotalCheque();
}

void TF_Recebimento_Titulo_Cheque::SpeedButton2Click(QObject*)
{
    db::TQuery& c = tela_.ConsultaCheque();
    // A double click on an empty grid also arrives here, so the method leaves before operacao is
    // touched.
    if (!c.Active() || c.IsEmpty()) return;
    operacao = u"A"_s;
    cheque_->B_Novo->SetEnabled(operacao_cheque == u"N"_s);
    cheque_->AlteraRegistro(c);
    AtualizaTotalCheque();
}

void TF_Recebimento_Titulo_Cheque::SpeedButton3Click(QObject*)
{
    db::TQuery& c = tela_.ConsultaCheque();
    if (!c.Active() || c.IsEmpty()) return;
    cheque_->ExcluiRegistro(c);
    // Deleting the single cheque of several titles brings the count to 0 and makes "Adiciona"
    // available again.
    RegraUmCheque();
    AtualizaTotalCheque();
}

// Runs inside the transaction opened by B_OKClick, so a failure at any row is meant to reach
// GravaEmTransacao as an exception and must not be swallowed here.
void TF_Recebimento_Titulo_Cheque::Grava()
{
    db::TQuery& w = tela_.ConsultaTrabalho();
    db::TQuery& c = tela_.ConsultaCheque();
    // Comes ahead of the inserts. No result is read, so it can stop the saving only by throwing.
    tela_.ConfereTitulosAbertos();
    w.CommitUpdates();
    // Both statements are built once and run again with new parameters for each row.
    auto insere = NovaConsulta(
        {SqlInsereRecebimento(u"RECEBIMENTO_TITULO_CHEQUE"_s, u"ID_RECEBIMENTO_TITULO_CHEQUE"_s)});
    auto liga = NovaConsulta(
        {u"INSERT INTO NIMBO_FIN.LINK_RECEBIMENTO_CHEQUE (ID_LINK_RECEBIMENTO_CHEQUE, ID_RECEBIMENTO_TITULO_CHEQUE,"_s,
         u"  SEQUENCIAL_CHEQUE_PRE)"_s,
         u"VALUES (NIMBO_FIN.SQ_LINK_RECEBIMENTO_CHEQUE.NEXTVAL, :ID_RECEBIMENTO_TITULO_CHEQUE, :SEQUENCIAL_CHEQUE_PRE)"_s});
    if (w.IsEmpty()) return;
    // Each title gets its own receipt, and each receipt a link to every cheque: three titles paid
    // by one cheque give three receipts and three links, one title paid by four cheques gives one
    // receipt and four links.
    for (w.First(); !w.Eof(); w.Next()) {
        // The key is drawn before the insert because the link rows need the same value.
        const double id = ProximaSequencia(u"nimbo_fin.sq_recebimento_titulo_cheque"_s);
        insere->ParamByName(u"ID_RECEBIMENTO_TITULO_CHEQUE"_s).SetAsFloat(id);
        PassaValoresRecebimento(w, *insere);
        insere->ExecSQL();
        // Without cheques the receipt is written alone. B_OKClick lets that through when the
        // titles' net total is zero, as both sums are then equal.
        if (!c.Active() || c.IsEmpty()) continue;
        // The cheque cursor ends at Eof after each title, so it has to go back to the first row
        // for the next one.
        for (c.First(); !c.Eof(); c.Next()) {
            liga->ParamByName(u"ID_RECEBIMENTO_TITULO_CHEQUE"_s).SetAsFloat(id);
            liga->ParamByName(u"SEQUENCIAL_CHEQUE_PRE"_s)
                .SetAsFloat(c.FieldByName(u"SEQUENCIAL_CHEQUE_PRE"_s).AsFloat());
            liga->ExecSQL();
        }
    }
}

void TF_Recebimento_Titulo_Cheque::B_OKClick(QObject* Sender)
{
    const qint64 recebimentos = TotalRecebimentos();
    const qint64 cheques = TotalCheques();
    // both totals in cents, as their texts at two decimals would compare
    if (recebimentos != cheques) {
        MessageDlg(u"Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\r"
                   u"Processamento Cancelado."_s,
                   mtWarning, {mbOK});
        return;
    }
    // Outside a new settlement nothing is inserted here; the cheque editor has stored its changes
    // by itself.
    GravaEmTransacao([this] {
        if (operacao_cheque == u"N"_s) Grava();
    });
    // Set only after the transaction call returns, so an exception while saving leaves it false
    // and closing still discards the cheques. It comes before Executa, so that a failure there
    // does not make FormClose discard cheques already linked to receipts.
    gravou_ = true;
    tela_.Executa();
    SetModalResult(mrOk);
    TFilter::B_OKClick(Sender);
}

// Undoes nothing itself; the clean-up sits in FormClose, where every way of closing the dialog
// meets it.
void TF_Recebimento_Titulo_Cheque::B_CancelaClick(QObject* Sender)
{
    SetModalResult(mrCancel);
    TFilter::B_CancelaClick(Sender);
}

void TF_Recebimento_Titulo_Cheque::FormClose(QObject*, TCloseAction&)
{
    DesfazTransacao();
    // After a successful OK the cheques belong to the receipts just written and must stay.
    if (gravou_) return;
    // the cheques entered here leave with the settlement that was not made
    tela_.ConsultaTrabalho().CancelUpdates();
    DescartaRegistros(tela_.ConsultaCheque());
}
