/*
 * Adds revenues to a trip in one of two ways, chosen by a pair of radio buttons: linking freight
 * documents ticked in a list, or entering a new receivable title and recording it with its
 * consignee, weight and direction. The button in use enables its half of the dialog and disables
 * the other, and the insert button follows it. The trip is the current row of the detail that
 * opened the dialog. The list is only a place to tick: the links and the revenue are written by
 * separate blocks that commit by themselves, so what they write stays even if the trip's own edits
 * are dropped later.
 */
#include "src/trips/U_FechamentoViagemDetalheReceitas.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"

#include <set>
#include <vector>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

// Set to the dialog made last, and cleared by that dialog's destructor.
TF_FechamentoViagemDetalheReceitas* F_FechamentoViagemDetalheReceitas = nullptr;

namespace {

// Every freight document that no trip holds yet, of whatever company.
const char* const kSqlCandidatos = R"(SELECT /*PRG# 8379*/ X.*, SUM(X.VALOR_TOTAL) OVER () VALOR_BRUTO FROM (
SELECT C.ID_FRETE_CTRC, TO_CHAR(C.NUMERO_CTRC) DOCUMENTO,
       DECODE(C.TIPO_VIAGEM, 'I', 'Ida', 'V', 'Volta') TIPO,
       C.ID_ENTIDADE_DESTINATARIO, E.NOME NOME_DESTINATARIO, C.PESO_FRETE, C.VALOR_TOTAL,
       C.DATA_EMISSAO, C.CODIGO_EMPRESA, C.SITUACAO, C.PLACA,
       F.CODIGO_FUNCIONARIO CODIGO_MOTORISTA, F.NOME NOME_MOTORISTA, 0 SELECIONA
  FROM NIMBO_PEC.FRETE_CTRC C, NIMBO_VEN.ENTIDADE E, NIMBO_RH.FUNCIONARIO F
 WHERE C.ID_ENTIDADE_DESTINATARIO = E.ID_ENTIDADE
   AND F.CODIGO_FUNCIONARIO(+) = C.CODIGO_MOTORISTA
   AND C.ID_VIAGEM_TRANSPORTADORA IS NULL) X
 ORDER BY X.ID_FRETE_CTRC)";

// The trip's plate is the pattern the document's plate must match.
const char* const kSqlMesmaPlaca = R"(SELECT /*PRG# 8379*/ C.ID_FRETE_CTRC
  FROM NIMBO_PEC.FRETE_CTRC C
 WHERE C.ID_FRETE_CTRC = :ID_FRETE_CTRC
   AND C.PLACA LIKE :PLACA
   AND C.CODIGO_MOTORISTA = :CODIGO_MOTORISTA)";

// The block commits itself, so a link is final as soon as it has run and the other sessions and
// queries can see it.
const char* const kSqlVincula = R"(BEGIN
  UPDATE /*PRG# 8379*/ NIMBO_PEC.FRETE_CTRC
     SET ID_VIAGEM_TRANSPORTADORA = :ID_VIAGEM_TRANSPORTADORA
   WHERE ID_FRETE_CTRC = :ID_FRETE_CTRC;
  COMMIT;
END;)";

// The key comes from the sequence inside the statement, so the caller neither supplies it nor
// learns it.
const char* const kSqlReceita = R"(BEGIN
  INSERT /*PRG# 8379*/ INTO NIMBO_VEN.RECEITA_VIAGEM (ID_RECEITA_VIAGEM, ID_VIAGEM_TRANSPORTADORA,
         ID_ENTIDADE_DESTINATARIO, SEQUENCIAL_TITULO_RECEBER, TIPO_VIAGEM, PESO)
  VALUES (NIMBO_VEN.SQ_RECEITA_VIAGEM.NEXTVAL, :ID_VIAGEM_TRANSPORTADORA,
         :ID_ENTIDADE_DESTINATARIO, :SEQUENCIAL_TITULO_RECEBER, :TIPO_VIAGEM, :PESO);
  COMMIT;
END;)";

// The entities of the kinds configured for the user.
const char* const kSqlDestinatarios =
    R"(SELECT /*PRG# 8245*/ DISTINCT E.ID_ENTIDADE "Entidade", E.NOME "Razão Social", E.FANTASIA "Fantasia",
       E.CPF_CNPJ "CPF / CNPJ"
  FROM NIMBO_VEN.ENTIDADE E, NIMBO_VEN.RELACIONAMENTO_ENTIDADE RE
 WHERE E.ID_ENTIDADE = RE.ID_ENTIDADE
   AND RE.ID_TIPO_ENTIDADE IN (SELECT I.ID_TIPO_ENTIDADE
                                 FROM NIMBO_VEN.ITEM_SETUP_ENTIDADE I, NIMBO_VEN.SETUP_ENTIDADE S
                                WHERE S.ID_SETUP_ENTIDADE = I.ID_SETUP_ENTIDADE
                                  AND S.USERNAME = TRIM(USER))
 ORDER BY "Razão Social")";

// The trip detail that made the dialog, else the shared one; its MainTable row is the trip.
TF_FechamentoViagemDetalhe& Detalhe(TComponent* dono)
{
    // An owner of another class, or none, gives null here and the shared detail is tried next.
    auto* d = dynamic_cast<TF_FechamentoViagemDetalhe*>(dono);
    if (!d) d = F_FechamentoViagemDetalhe;
    // Past this test a caller can use MainTable without checking it; without a trip the operation
    // ends in an error before anything is written.
    if (!d || !d->MainTable) throw Exception(u"O detalhe da viagem não está aberto."_s);
    return *d;
}

// The consignee typed, as the entity key it must be.
double Destinatario(const TEdit& box)
{
    // A text that is no number raises EConvertError, which Edit1Exit catches to clear the name
    // shown.
    return TypedNumber(box.Text(), u"Destinatário"_s, true);
}

} // namespace

TF_FechamentoViagemDetalheReceitas::TF_FechamentoViagemDetalheReceitas(TComponent* owner)
    : TF_Single_Form5(owner)
{
    F_FechamentoViagemDetalheReceitas = this;
    build();
    ui::Form(this).OnShow(&TF_FechamentoViagemDetalheReceitas::FormShow);
}

TF_FechamentoViagemDetalheReceitas::~TF_FechamentoViagemDetalheReceitas()
{
    if (F_FechamentoViagemDetalheReceitas == this) F_FechamentoViagemDetalheReceitas = nullptr;
}

// Runs before the controls are made, because the grid's view takes DS_FreteCTRC while it is being
// laid out.
void TF_FechamentoViagemDetalheReceitas::buildConsultas()
{
    Q_FreteCTRC = new db::TQuery(this);
    Q_FreteCTRC->setObjectName(u"Q_FreteCTRC"_s);
    Q_FreteCTRC->SetSQLText(QString::fromUtf8(kSqlCandidatos));
    // Posting a tick changes only the local copy of the row. SELECIONA is a constant 0 in the
    // statement, so there is no stored column behind it.
    Q_FreteCTRC->CachedUpdates = true;
    // no statements: the ticks are never written
    Upd_FreteCTRC = std::make_unique<db::TUpdateSQL>();
    // The query gets a bare pointer; the form keeps the ownership through its unique_ptr.
    Q_FreteCTRC->UpdateObject = Upd_FreteCTRC.get();
    // The formats are set at every opening, since FormShow closes and reopens the query each time
    // the dialog appears.
    Q_FreteCTRC->AfterOpen = [](db::TDataSet& d) {
        for (const QString& c : {u"VALOR_BRUTO"_s, u"VALOR_TOTAL"_s})
            d.FieldByName(c).SetDisplayFormat(u"##,###,##0.00"_s);
        d.FieldByName(u"PESO_FRETE"_s).SetDisplayFormat(u"##,###,##0.000"_s);
    };
    DS_FreteCTRC = new db::TDataSource(this);
    DS_FreteCTRC->setObjectName(u"DS_FreteCTRC"_s);
    DS_FreteCTRC->SetDataSet(Q_FreteCTRC);
}

void TF_FechamentoViagemDetalheReceitas::build()
{
    setObjectName(u"F_FechamentoViagemDetalheReceitas"_s);
    SetCaption(u"Fechamento Viagem Receitas"_s);
    resize(820, 560);
    Position = poScreenCenter;
    buildConsultas();

    ui::Add(ToolBar1, {UI_MAKE(SpeedButton1, u"&Inserir"_s)
                           .Hint(u"Insere as receitas escolhidas na viagem"_s)
                           .OnClick(&TF_FechamentoViagemDetalheReceitas::SpeedButton1Click)});

    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    ui::Lay(
        ClientArea,
        ui::Column(
            {6, 6, 6, 6}, 6,
            {
                UI_MAKE(Panel1).Holds(ui::Row({8, 4, 8, 4}, 16,
                                              {
                                                  UI_MAKE(RadioButton1, u"&CTRC"_s),
                                                  UI_MAKE(RadioButton2, u"&Título a Receber"_s),
                                                  ui::Stretch(),
                                              })),
                UI_MAKE(cxGrid1).Stretch(1).Owns(
                    {UI_MAKE(cxGrid1DBTableView1)
                         .Set([this](TcxGridDBTableView& v) {
                             v.SetDataSource(DS_FreteCTRC);
                             // Documents are picked here, not created or removed, so the grid must
                             // neither append nor delete rows.
                             v.OptionsData.Inserting = false;
                             v.OptionsData.Deleting = false;
                             TcxGridDBColumn& s = v.CreateColumn(u"cxGrid1DBTableView1SELECIONA"_s,
                                                                 u"SELECIONA"_s, u" "_s, 36);
                             s.Properties = TcxProperties::CheckBox;
                             // These texts must agree with the 0 that the statement gives every
                             // row and with the 1 that InsereCTRC looks for.
                             s.ValueChecked = u"1"_s;
                             s.ValueUnchecked = u"0"_s;
                             // The tick goes to the field at the click, not when the cell is left,
                             // so that pressing the insert button straight afterwards still finds
                             // it.
                             s.ImmediatePost = true;
                             s.Sorting = false;
                             struct Coluna
                             {
                                 const char* campo;
                                 const char* titulo;
                                 int largura;
                             };
                             const Coluna colunas[] = {
                                 {"ID_FRETE_CTRC", "Chave", 70}, {"DOCUMENTO", "No. CTRC", 80},
                                 {"TIPO", "Tipo Viagem", 85},    {"NOME_DESTINATARIO", "Destinatário", 250},
                                 {"PLACA", "Placa", 80},         {"NOME_MOTORISTA", "Motorista", 200},
                             };
                             // These columns are read-only because the query is put in edit state
                             // for the ticks, which would otherwise open the document's own data
                             // to typing.
                             for (const Coluna& c : colunas) {
                                 const QString campo = QString::fromLatin1(c.campo);
                                 v.CreateColumn(u"cxGrid1DBTableView1"_s + campo, campo,
                                                QString::fromUtf8(c.titulo), c.largura)
                                     .ReadOnly = true;
                             }
                             v.LayoutChanged();
                         })
                         .OnEnter(&TF_FechamentoViagemDetalheReceitas::cxGrid1Enter)}),
                UI_MAKE(GroupBox1, u"Título a Receber"_s)
                    .Holds(
                        ui::Grid(
                            {
                                ui::At(0, 0, UI_MAKE(Label1, u"&Destinatário"_s).Align(direita)),
                                ui::At(0, 1,
                                       UI_MAKE(Edit1).Width(90).LabelledBy(Label1).OnExit(
                                           &TF_FechamentoViagemDetalheReceitas::Edit1Exit)),
                                ui::At(0, 2,
                                       UI_MAKE(SpeedButton2, u"…"_s)
                                           .Hint(u"Pesquisa o destinatário (F3)"_s)
                                           .OnClick(&TF_FechamentoViagemDetalheReceitas::SpeedButton2Click)),
                                ui::At(0, 3, UI_MAKE(Label3).Set([](TLabel& l) { l.SetFontBold(true); })),
                                ui::At(1, 0, UI_MAKE(Label2, u"&Peso"_s).Align(direita)),
                                ui::At(1, 1, 1, 2,
                                       UI_MAKE(NumEdit1)
                                           .Width(130)
                                           .Set([](TNumEdit& e) {
                                               // Three decimals, as for the documents' PESO_FRETE
                                               // in the list.
                                               e.SetDecimals(3);
                                               e.SetThousandSeparator(true);
                                               e.SetAlignment(taRightJustify);
                                           })
                                           .LabelledBy(Label2)),
                                ui::At(2, 1, 1, 3,
                                       UI_MAKE(cxRadioGroup1, u"Tipo Viagem"_s).Set([](TcxRadioGroup& g) {
                                           // The second text is the value stored in TIPO_VIAGEM,
                                           // with the same letters that the document list
                                           // translates to Ida and Volta.
                                           g.AddItem(u"Ida"_s, u"I"_s);
                                           g.AddItem(u"Volta"_s, u"V"_s);
                                           g.SetColumns(2);
                                       })),
                            })
                            .ColumnStretch(3, 1)),
            }));
    Edit1->SearchButton = SpeedButton2;
    // The first choice is made before the click handlers are attached, so they cannot run on a
    // form still being built.
    RadioButton1->SetChecked(true);

    RadioButton1->OnClick = [this](QObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](QObject* s) { RadioButton2Click(s); };
}

// Disabling leaves the contents alone: a user who goes to the documents and back finds the
// consignee, weight and direction as typed.
void TF_FechamentoViagemDetalheReceitas::HabilitaTitulo(bool habilita)
{
    Edit1->SetEnabled(habilita);
    NumEdit1->SetEnabled(habilita);
    Edit1->SetColor(habilita ? clWindow : clMenu);
    NumEdit1->SetColor(habilita ? clWindow : clMenu);
    SpeedButton2->SetEnabled(habilita);
    cxRadioGroup1->SetEnabled(habilita);
}

void TF_FechamentoViagemDetalheReceitas::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Reopening brings in the current unlinked documents and drops the ticks of an earlier use,
    // since SELECIONA starts at 0 again.
    Q_FreteCTRC->Close();
    Q_FreteCTRC->Open();
    RadioButton2->SetChecked(false);
    RadioButton1->SetChecked(true);
    // The two halves are set explicitly, so the starting state does not depend on whether changing
    // the radio buttons ran their handlers.
    cxGrid1->SetEnabled(true);
    HabilitaTitulo(false);
    // the documents are ticked from the first key
    SetActiveControl(cxGrid1DBTableView1);
}

void TF_FechamentoViagemDetalheReceitas::RadioButton1Click(QObject*)
{
    // The handler tests the state instead of assuming it, because it may also run for a button
    // that has just lost its mark; it then only disables its own half and leaves the rest to the
    // other button.
    if (RadioButton1->Checked()) {
        RadioButton2->SetChecked(false);
        cxGrid1->SetEnabled(true);
        HabilitaTitulo(false);
    } else {
        cxGrid1->SetEnabled(false);
    }
}

void TF_FechamentoViagemDetalheReceitas::RadioButton2Click(QObject*)
{
    if (RadioButton2->Checked()) {
        RadioButton1->SetChecked(false);
        HabilitaTitulo(true);
        cxGrid1->SetEnabled(false);
        // The focus can move only after HabilitaTitulo has enabled the box, since a disabled
        // control cannot take it.
        if (Edit1->CanFocus()) Edit1->SetFocus();
    } else {
        HabilitaTitulo(false);
    }
}

// Entering the grid puts the current row in edit state. A closed or empty list is left alone, and
// so is a row already being edited.
void TF_FechamentoViagemDetalheReceitas::cxGrid1Enter(QObject*)
{
    // the tick takes the first click
    if (Q_FreteCTRC->Active() && !Q_FreteCTRC->IsEmpty() && Q_FreteCTRC->State() == db::dsBrowse)
        Q_FreteCTRC->Edit();
}

void TF_FechamentoViagemDetalheReceitas::SpeedButton2Click(QObject*)
{
    if (!F_PesquisaGlobal5) return;
    if (Edit1->CanFocus()) Edit1->SetFocus();
    // Here the key is the first column and the name the second, the reverse of the expense
    // searches, and the numbers passed follow that order.
    const QVariant v =
        F_PesquisaGlobal5->Open(QString::fromUtf8(kSqlDestinatarios), 1, 2, 1, pgWordSearch, QString());
    if (v.isNull()) return;
    Edit1->SetText(v.toString());
    // Setting the text does not leave the box, so the exit handler is called to show the name.
    Edit1Exit(Edit1);
}

void TF_FechamentoViagemDetalheReceitas::Edit1Exit(QObject*)
{
    // a text that is no key is refused here, where it was typed, and never goes to the server
    if (!Edit1->Text().trimmed().isEmpty()) {
        try {
            // Called only for its check; the number is thrown away, and InsereTitulo converts the
            // text again when it needs it.
            Destinatario(*Edit1);
        } catch (const EConvertError&) {
            // The name of the previous consignee must not stay beside a text that was refused. The
            // error is then passed on, so the user still sees it.
            Label3->SetCaption(QString());
            throw;
        }
    }
    // A number that belongs to no entity is accepted here with an empty name; InsereTitulo is the
    // one that refuses it.
    Label3->SetCaption(
        BuscaCampo(u"NIMBO_VEN.ENTIDADE"_s, u"NOME"_s, u"ID_ENTIDADE"_s, QString(), Edit1->Text().trimmed())
            .toString());
}

void TF_FechamentoViagemDetalheReceitas::SpeedButton1Click(QObject*)
{
    if (RadioButton1->Checked())
        InsereCTRC();
    else if (RadioButton2->Checked())
        InsereTitulo();
}

// Links the ticked documents to the trip, one by one, asking first about a document whose plate or
// driver differs from the trip's. Nothing is written unless at least one is ticked.
void TF_FechamentoViagemDetalheReceitas::InsereCTRC()
{
    cxGrid1->SetEnabled(true);
    if (cxGrid1DBTableView1->isVisible()) cxGrid1DBTableView1->setFocus();
    db::TQuery& c = *Q_FreteCTRC;
    // The last tick may still sit in a row under edit; posting it makes it part of what the loop
    // below reads.
    if (c.State() == db::dsEdit || c.State() == db::dsInsert) c.Post();

    // The keys are collected before any is processed, so the questions and updates that follow do
    // not depend on the list's current row.
    std::vector<QVariant> escolhidos;
    // The grid would follow each step of the scan, so it is detached meanwhile, and the bookmark
    // brings the user back to the same row.
    c.DisableControls();
    const db::TBookmark marca = c.GetBookmark();
    c.First();
    while (!c.Eof()) {
        if (c.FieldByName(u"SELECIONA"_s).AsInteger() == 1)
            escolhidos.push_back(c.FieldByName(u"ID_FRETE_CTRC"_s).Value());
        c.Next();
    }
    c.GotoBookmark(marca);
    c.EnableControls();
    if (escolhidos.empty()) {
        MessageDlg(u"É necessário selecionar o(s) CTRC(s)! "_s, mtError, {mbOK});
        // Abort raises an exception, so nothing below runs and the dialog stays open for another
        // try.
        Abort();
    }

    TF_FechamentoViagemDetalhe& detalhe = Detalhe(Owner());
    db::TQuery& viagem = *detalhe.MainTable;
    // Read once before the loop, because AtualizaValorFrete posts the trip row and puts it back in
    // edit state between documents.
    const QVariant idViagem = viagem.FieldByName(u"ID_VIAGEM_TRANSPORTADORA"_s).Value();
    // Check, link and new total are done per document. With three ticked and a No at the second,
    // the first is already linked and counted, the second and third stay free, and the dialog
    // remains open because Close is not reached.
    for (const QVariant& id : escolhidos) {
        auto mesma = NovaConsulta({QString::fromUtf8(kSqlMesmaPlaca)});
        // The types are given before the values because a null value carries none. With a null
        // plate or driver in the trip the comparison matches no row, so the user is asked.
        mesma->ParamByName(u"ID_FRETE_CTRC"_s).SetDataType(db::ftFloat);
        mesma->ParamByName(u"ID_FRETE_CTRC"_s).SetValue(id);
        mesma->ParamByName(u"PLACA"_s).SetDataType(db::ftString);
        mesma->ParamByName(u"PLACA"_s).SetValue(viagem.FieldByName(u"PLACA_VEICULO"_s).Value());
        mesma->ParamByName(u"CODIGO_MOTORISTA"_s).SetDataType(db::ftFloat);
        mesma->ParamByName(u"CODIGO_MOTORISTA"_s).SetValue(viagem.FieldByName(u"CODIGO_MOTORISTA"_s).Value());
        mesma->Open();
        // An empty result means that the plate, the driver or both differ. That is a question and
        // not a refusal: Yes links the document all the same.
        if (mesma->IsEmpty() &&
            MessageDlg(u"Este CTRC não possui a mesma placa e motorista informados na Viagem. Deseja "
                       "Continuar? "_s,
                       mtConfirmation, {mbYes, mbNo}) != mrYes)
            Abort();

        auto vincula = NovaConsulta({QString::fromUtf8(kSqlVincula)});
        vincula->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s).SetDataType(db::ftFloat);
        vincula->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s).SetValue(idViagem);
        vincula->ParamByName(u"ID_FRETE_CTRC"_s).SetDataType(db::ftFloat);
        vincula->ParamByName(u"ID_FRETE_CTRC"_s).SetValue(id);
        vincula->ExecSQL();

        // Called once the link is committed, since the detail reopens its revenues to get the
        // total. Doing it inside the loop keeps the trip's freight value right even when a later
        // document is declined.
        detalhe.AtualizaValorFrete();
    }
    Close();
}

// Has the user enter a title through the receivables form and returns its key, or 0 when no new
// title was stored. The form is made for this and freed on every path; it is driven from here
// through its queries and its new button.
double TF_FechamentoViagemDetalheReceitas::NovoTituloReceber()
{
    auto* lista = Create<TF_Titulo_Receber_Novo>(this);
    try {
        // The company must be read first, as its code is a parameter of the title query.
        lista->Q_Empresa->Open();
        db::TQuery& q = *lista->Q_Titulo_Receber;
        q.Close();
        q.ParamByName(u"empresa"_s).SetValue(lista->Q_Empresa->FieldByName(u"CODIGO_EMPRESA"_s).Value());
        // Key 0 together with the three marks below asks for titles in general and not for a
        // particular one.
        q.ParamByName(u"Chave"_s).SetAsFloat(0);
        for (const QString& p : {u"aberto"_s, u"liquidado"_s, u"vencido"_s})
            q.ParamByName(p).SetAsString(u"S"_s);
        q.Open();
        // Without a key the list holds the company's titles: only the row inserted here, once it
        // is stored, is the new title, never the row the list stands on after a cancel.
        std::set<double> inseridos;
        // The form's own handler is kept, called first inside the replacement and put back
        // afterwards, so the form behaves as usual while the keys are being noted.
        auto depoisInserir = q.AfterInsert;
        q.AfterInsert = [&inseridos, depoisInserir, &q](db::TDataSet& d) {
            if (depoisInserir) depoisInserir(d);
            // Read after the form's own handler has run, so that a key assigned there is the one
            // noted.
            inseridos.insert(q.FieldByName(u"CHAVE"_s).AsFloat());
        };
        // The lines that follow judge the outcome, so they count on the click returning only when
        // the entry is finished or given up.
        lista->B_Novo->Click();
        // The replacement holds a reference to the local set, so it must not outlive this
        // function.
        q.AfterInsert = depoisInserir;
        double chave = 0;
        // An empty list or a row still under edit means that no title was completed, and the
        // result stays 0.
        if (q.Active() && !q.IsEmpty() && q.State() == db::dsBrowse) {
            const double atual = q.FieldByName(u"CHAVE"_s).AsFloat();
            // Both tests are needed. If title 500 is begun and cancelled and the list falls back
            // to 480, then 480 is not in the set; if the list still stands on 500 but the table
            // has no such title, the lookup is null. Either way the result is 0.
            if (inseridos.count(atual) &&
                !BuscaCampo(u"NIMBO_FIN.TITULO_RECEBER"_s, u"SEQUENCIAL_TITULO_RECEBER"_s,
                            u"SEQUENCIAL_TITULO_RECEBER"_s, QString(), atual)
                     .isNull())
                chave = atual;
        }
        lista->Free();
        return chave;
    } catch (...) {
        // The form is freed here too, and the error goes on to the caller, so no revenue is
        // recorded.
        lista->Free();
        throw;
    }
}

// Checks everything the revenue needs before the title is entered, because the title is stored by
// its own form and would remain if the revenue were refused afterwards.
void TF_FechamentoViagemDetalheReceitas::InsereTitulo()
{
    if (Edit1->Text().trimmed().isEmpty()) {
        MessageDlg(u"É necessário infomar o Destinatário! "_s, mtError, {mbOK});
        Abort();
    }
    // Zero is what counts as a weight not given.
    if (NumEdit1->Value() == 0) {
        MessageDlg(u"É necessário infomar o Peso! "_s, mtError, {mbOK});
        Abort();
    }
    // A negative index means that neither Ida nor Volta was chosen.
    if (cxRadioGroup1->ItemIndex() < 0) {
        MessageDlg(u"É necessário infomar o Tipo de Viagem! "_s, mtError, {mbOK});
        Abort();
    }
    // a consignee that is no number, or names no entity, is refused before a title is entered for it
    const double destinatario = Destinatario(*Edit1);
    // The key is looked up by itself, just to learn whether the entity exists; null means that it
    // does not.
    if (BuscaCampo(u"NIMBO_VEN.ENTIDADE"_s, u"ID_ENTIDADE"_s, u"ID_ENTIDADE"_s, QString(), destinatario)
            .isNull()) {
        Label3->SetCaption(QString());
        MessageDlg(u"Destinatário %1 não cadastrado! "_s.arg(Edit1->Text().trimmed()), mtError, {mbOK});
        if (Edit1->CanFocus()) Edit1->SetFocus();
        Abort();
    }
    // Taken before the title is entered, so a missing trip detail raises its error while there is
    // still nothing to undo.
    const QVariant idViagem = Detalhe(Owner()).MainTable->FieldByName(u"ID_VIAGEM_TRANSPORTADORA"_s).Value();

    const double chave = NovoTituloReceber();
    // A cancelled entry gives 0: no revenue is written, yet the dialog closes just as after a
    // success.
    if (chave > 0) {
        auto q = NovaConsulta({QString::fromUtf8(kSqlReceita)});
        q->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"ID_VIAGEM_TRANSPORTADORA"_s).SetValue(idViagem);
        q->ParamByName(u"ID_ENTIDADE_DESTINATARIO"_s).SetAsFloat(destinatario);
        q->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetAsFloat(chave);
        q->ParamByName(u"TIPO_VIAGEM"_s)
            .SetAsString(cxRadioGroup1->EditValue().toString() == u"I"_s ? u"I"_s : u"V"_s);
        q->ParamByName(u"PESO"_s).SetAsFloat(NumEdit1->Value());
        q->ExecSQL();
    }
    Close();
}
