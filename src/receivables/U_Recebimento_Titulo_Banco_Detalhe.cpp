/*
 * Edits the amounts, ledger accounts and notes of one title in the working dataset shared with the
 * settlement screen. Gross and net are tied by two additions and two discounts: the radio buttons
 * choose which of the two is typed, and leaving an amount recalculates the other. The company's
 * parameters decide which of those four lines accept a value or an account. Saving recalculates
 * once more, stores the sums and refuses an amount without its account before the base class
 * writes the row; leaving in return mode drops the cached changes instead.
 */
#include "src/receivables/U_Recebimento_Titulo_Banco_Detalhe.h"

#include "platform/db/DataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/receivables/RecebimentoTituloComum.h"

#include <cmath>

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Recebimento_Titulo_Banco_Detalhe* F_Recebimento_Titulo_Banco_Detalhe = nullptr;

namespace {

// The index is shared by everything kept per line: 0 and 1 are the additions, 2 and 3 the
// discounts. These two tables, the four control arrays, the messages in Grava and the parameter
// columns read in FormShow must keep this order, or an amount would be checked against another
// line's account.
const char* const kContas[] = {"CONTA_CA1", "CONTA_CA2", "CONTA_CD1", "CONTA_CD2"};
const char* const kValores[] = {"ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2"};

} // namespace

TF_Recebimento_Titulo_Banco_Detalhe::TF_Recebimento_Titulo_Banco_Detalhe(TComponent* owner,
                                                                         TRecebimentoTituloTela& tela)
    : TF_DetailGrid2(owner), tela_(tela)
{
    build();
    ui::Form(this).OnShow(&TF_Recebimento_Titulo_Banco_Detalhe::FormShow);
}

void TF_Recebimento_Titulo_Banco_Detalhe::build()
{
    setObjectName(u"F_Recebimento_Titulo_Banco_Detalhe"_s);
    SetCaption(u"Detalhes Recebimento Título"_s);
    BorderStyle = bsSingle;
    using C = TF_Recebimento_Titulo_Banco_Detalhe;
    // Builds one amount-and-account line. The pointers come by reference because the controls are
    // created here and must end up in the form's members.
    auto linha = [](TLabel*& rotulo, const QString& nomeRotulo, const QString& texto, TRxDBCalcEdit*& valor,
                    const QString& nomeValor, TDBEdit*& conta, const QString& nomeConta, TSpeedButton*& busca,
                    const QString& nomeBusca, TLabel*& descricao, const QString& nomeDescricao) {
        return ui::Row({0, 0, 0, 0}, 8,
                       {
                           ui::Make(rotulo, nomeRotulo, texto).Width(90),
                           ui::Make(valor, nomeValor).Width(110),
                           ui::Make(conta, nomeConta).Width(90),
                           ui::Make(busca, nomeBusca, u"..."_s).Hint(u"Pesquisar as contas contábeis (F3)"_s),
                           ui::Make(descricao, nomeDescricao).MinWidth(220),
                           ui::Stretch(),
                       });
    };
    ui::Lay(ClientArea,
            ui::Column(
                {14, 10, 14, 12}, 8,
                {
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label1, u"Título"_s).Width(90),
                                UI_MAKE(DBText1).Width(50),
                                UI_MAKE(DBText2).Width(120),
                                UI_MAKE(Label2, u"Vencimento"_s),
                                UI_MAKE(DBText3).Width(90),
                                ui::Stretch(),
                            }),
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label3, u"Valor"_s).Width(90),
                                UI_MAKE(DBText4).Width(110),
                                UI_MAKE(Label4, u"Valor em Aberto"_s),
                                UI_MAKE(DBText5).Width(110),
                                ui::Stretch(),
                            }),
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(Label5, u"&Data"_s).Width(90),
                                UI_MAKE(AdrockDBDateTimeEdit1).Width(120).Enabled(false),
                                ui::Stretch(),
                            }),
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                UI_MAKE(RadioButton1, u"&Bruto"_s).Width(90).OnClick(&C::RadioButton1Click),
                                UI_MAKE(RxDBCalcEdit1).Width(110),
                                UI_MAKE(RadioButton2, u"&Líquido"_s).OnClick(&C::RadioButton1Click),
                                UI_MAKE(RxDBCalcEdit2).Width(110),
                                ui::Stretch(),
                            }),
                    ui::Row({0, 0, 0, 0}, 8,
                            {
                                ui::Gap(98),
                                UI_MAKE(Label6, u"Valor"_s).Width(110),
                                UI_MAKE(Label7, u"Conta"_s),
                                ui::Stretch(),
                            }),
                    linha(Label8, u"Label8"_s, u"Acréscimo 1"_s, RxDBCalcEdit3, u"RxDBCalcEdit3"_s, DBEdit1,
                          u"DBEdit1"_s, b_conta1, u"b_conta1"_s, Label_Conta1, u"Label_Conta1"_s),
                    linha(Label9, u"Label9"_s, u"Acréscimo 2"_s, RxDBCalcEdit4, u"RxDBCalcEdit4"_s, DBEdit2,
                          u"DBEdit2"_s, b_conta2, u"b_conta2"_s, Label_Conta2, u"Label_Conta2"_s),
                    linha(Label10, u"Label10"_s, u"Desconto 1"_s, RxDBCalcEdit5, u"RxDBCalcEdit5"_s, DBEdit3,
                          u"DBEdit3"_s, b_conta3, u"b_conta3"_s, Label_Conta3, u"Label_Conta3"_s),
                    linha(Label11, u"Label11"_s, u"Desconto 2"_s, RxDBCalcEdit6, u"RxDBCalcEdit6"_s, DBEdit4,
                          u"DBEdit4"_s, b_conta4, u"b_conta4"_s, Label_Conta4, u"Label_Conta4"_s),
                    UI_MAKE(Label12, u"&Observações"_s),
                    UI_MAKE(DBMemo1).Stretch(1),
                }));
    resize(640, 480);
    Label5->SetFocusControl(AdrockDBDateTimeEdit1);
    Label12->SetFocusControl(DBMemo1);
    DBMemo1->SetMaxLength(512);
    // Gross is the amount typed by default, so Atualiza_Valor derives the net until the user
    // chooses otherwise.
    RadioButton1->SetChecked(true);

    // The arrays copy pointers, so they can be filled only after the layout above has created the
    // controls.
    valores_[0] = RxDBCalcEdit3;
    valores_[1] = RxDBCalcEdit4;
    valores_[2] = RxDBCalcEdit5;
    valores_[3] = RxDBCalcEdit6;
    contas_[0] = DBEdit1;
    contas_[1] = DBEdit2;
    contas_[2] = DBEdit3;
    contas_[3] = DBEdit4;
    buscas_[0] = b_conta1;
    buscas_[1] = b_conta2;
    buscas_[2] = b_conta3;
    buscas_[3] = b_conta4;
    descricoes_[0] = Label_Conta1;
    descricoes_[1] = Label_Conta2;
    descricoes_[2] = Label_Conta3;
    descricoes_[3] = Label_Conta4;
    // Turns each label back into its line index, so the shortcut or click on a caption leads to
    // the amount of the same line.
    for (TLabel* l : {Label8, Label9, Label10, Label11})
        l->SetFocusControl(valores_[l == Label8 ? 0 : l == Label9 ? 1 : l == Label10 ? 2 : 3]);

    db::TDataSource* fonte = &tela_.FonteTrabalho();
    DBText1->SetDataField(u"CODIGO_ESPECIE"_s);
    DBText2->SetDataField(u"NUMERO_TITULO"_s);
    DBText3->SetDataField(u"DATA_VENCIMENTO"_s);
    DBText4->SetDataField(u"VALOR"_s);
    DBText5->SetDataField(u"VALOR_ABERTO"_s);
    AdrockDBDateTimeEdit1->SetDataField(u"DATA"_s);
    RxDBCalcEdit1->SetDataField(u"VALOR_BRUTO"_s);
    RxDBCalcEdit2->SetDataField(u"VALOR_LIQUIDO"_s);
    DBMemo1->SetDataField(u"OBSERVACAO"_s);
    for (int i = 0; i < 4; ++i) {
        valores_[i]->SetDataField(QString::fromLatin1(kValores[i]));
        contas_[i]->SetDataField(QString::fromLatin1(kContas[i]));
        contas_[i]->SearchButton = buscas_[i];
        // The index is captured by value: each handler outlives the loop and needs its own line
        // number, and a reference to i would dangle.
        contas_[i]->OnExit = [this, i](QObject*) { ContaExit(i); };
        buscas_[i]->OnClick = [this, i](QObject*) { b_contaClick(i); };
        valores_[i]->OnExit = [this](QObject*) { Atualiza_Valor(); };
    }
    // Gross and net share one handler. Which of them is overwritten depends on the radio button,
    // not on the field that was left.
    RxDBCalcEdit1->OnExit = [this](QObject*) { Atualiza_Valor(); };
    RxDBCalcEdit2->OnExit = [this](QObject*) { Atualiza_Valor(); };
    // All controls follow the same data source, hence the same current row; moving in the working
    // dataset moves the whole dialog with it.
    for (TDataAware* c : std::initializer_list<TDataAware*>{
             DBText1, DBText2, DBText3, DBText4, DBText5, AdrockDBDateTimeEdit1, RxDBCalcEdit1, RxDBCalcEdit2,
             RxDBCalcEdit3, RxDBCalcEdit4, RxDBCalcEdit5, RxDBCalcEdit6, DBEdit1, DBEdit2, DBEdit3, DBEdit4,
             DBMemo1})
        c->SetDataSource(fonte);
    B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
}

// The reference is to the field of the dataset, so its value is that of whichever row is current
// when it is read.
db::TField& TF_Recebimento_Titulo_Banco_Detalhe::Campo(const char* nome) const
{
    return tela_.ConsultaTrabalho().FieldByName(QString::fromLatin1(nome));
}

// The order of the steps counts: the base class first, then the gross or net choice, then the
// company's permissions, and last the accounts-only mode, which overrides the earlier ones.
void TF_Recebimento_Titulo_Banco_Detalhe::FormShow(QObject* Sender)
{
    RxDBCalcEdit2->SetEnabled(true);
    // Chosen before the base FormShow runs, so that it is ready for it. build leaves the date
    // disabled, and while it stays so the first field is the gross or the net amount, whichever
    // the radio button selects.
    FirstTabField = AdrockDBDateTimeEdit1->isEnabled() ? static_cast<QWidget*>(AdrockDBDateTimeEdit1)
                    : RadioButton1->Checked()          ? static_cast<QWidget*>(RxDBCalcEdit1)
                                                       : static_cast<QWidget*>(RxDBCalcEdit2);
    TF_DetailGrid2::FormShow(Sender);
    // The rows stand for titles already selected, so adding one is closed off both in the button
    // and in the menu. It follows the base FormShow so that its setup cannot reopen them.
    B_Novo->SetEnabled(false);
    Novo1->setEnabled(false);
    RadioButton1Click(RadioButton1);

    // The columns are read by position: the first four permit an account, the last four a value,
    // each group in line order. Changing the order of the select changes which control a
    // permission reaches.
    auto p = NovaConsulta({uR"(SELECT Rec_Acrescimo1_Permite_Conta, Rec_Acrescimo2_Permite_Conta,
       Rec_Desconto1_Permite_Conta, Rec_Desconto2_Permite_Conta, Rec_Acrescimo1_Permite_Valor,
       Rec_Acrescimo2_Permite_Valor, Rec_Desconto1_Permite_Valor, Rec_Desconto2_Permite_Valor
  FROM NIMBO_FIN.PARAMETROS
 WHERE codigo_empresa = :empresa)"_s});
    p->ParamByName(u"empresa"_s).SetAsFloat(tela_.EmpresaLocal());
    p->Open();
    for (int i = 0; i < 4; ++i) {
        const bool conta = !p->IsEmpty() && p->Fields(i).AsInteger() == 1;
        const bool valor = !p->IsEmpty() && p->Fields(4 + i).AsInteger() == 1;
        contas_[i]->SetEnabled(conta);
        contas_[i]->SetColor(conta ? clWindow : clBtnFace);
        buscas_[i]->SetEnabled(conta);
        valores_[i]->SetEnabled(valor);
        valores_[i]->SetColor(valor ? clWindow : clBtnFace);
    }
    // Loads the account descriptions of the row being shown, which would otherwise stay those of
    // the row shown before until each field was left.
    for (int i = 0; i < 4; ++i)
        ContaExit(i);
    // In this mode only the accounts remain editable, and just those the parameters permit, since
    // contas_ and buscas_ are left as the loop set them. It must come after RadioButton1Click,
    // which enables one of the two amounts.
    if (SomenteContas) {
        for (QWidget* w : std::initializer_list<QWidget*>{RxDBCalcEdit1, RxDBCalcEdit2, RxDBCalcEdit3,
                                                          RxDBCalcEdit4, RxDBCalcEdit5, RxDBCalcEdit6,
                                                          AdrockDBDateTimeEdit1, RadioButton1, RadioButton2})
            w->setEnabled(false);
        DBMemo1->SetReadOnly(true);
    }
}

// Serves both radio buttons by looking at the state of the first and ignoring the sender, so
// FormShow can call it directly. It changes only what can be typed; the amounts are recalculated
// when a field is left.
void TF_Recebimento_Titulo_Banco_Detalhe::RadioButton1Click(QObject*)
{
    const bool bruto = RadioButton1->Checked();
    RxDBCalcEdit1->SetEnabled(bruto);
    RxDBCalcEdit1->SetColor(bruto ? clWindow : clMenu);
    RxDBCalcEdit2->SetEnabled(!bruto);
    RxDBCalcEdit2->SetColor(bruto ? clMenu : clWindow);
}

// Keeps net = gross + additions - discounts, with null amounts counting as zero.
void TF_Recebimento_Titulo_Banco_Detalhe::Atualiza_Valor()
{
    db::TQuery& w = tela_.ConsultaTrabalho();
    // A field can be assigned only while the row is being edited or inserted. Leaving a control
    // while browsing therefore changes nothing and does not put the row into editing.
    if (w.State() != db::dsEdit && w.State() != db::dsInsert) return;
    auto valor = [&](const char* nome) {
        const db::TField& f = Campo(nome);
        return f.IsNull() ? 0.0 : f.AsFloat();
    };
    // With additions of 5 and 2 and a discount of 3 this is 4: a gross of 100 gives a net of 104,
    // and in net mode a net of 104 gives back a gross of 100.
    const double outros = valor("ACRESCIMO1") + valor("ACRESCIMO2") - valor("DESCONTO1") - valor("DESCONTO2");
    // in cents, so that the amounts add up as the stored ones do
    auto centavos = [](double v) { return std::round(v * 100) / 100; };
    if (RadioButton1->Checked())
        Campo("VALOR_LIQUIDO").SetAsFloat(centavos(valor("VALOR_BRUTO") + outros));
    else
        Campo("VALOR_BRUTO").SetAsFloat(centavos(valor("VALOR_LIQUIDO") - outros));
}

// Reads the account from the dataset field, not from the text of the control, so the field must
// hold the new number before this is called. A null or empty account clears the description
// without a query; the lookup is limited to the company's accounts.
void TF_Recebimento_Titulo_Banco_Detalhe::ContaExit(int linha)
{
    const db::TField& numero = Campo(kContas[linha]);
    descricoes_[linha]->SetCaption(
        numero.IsNull() || numero.AsString().isEmpty()
            ? QString()
            : BuscaCampo(u"NIMBO_FIS.Conta_Contabil"_s, u"Descricao"_s, u"Conta"_s,
                         CondicaoEmpresaFilial(u"codigo_empresa"_s, tela_.EmpresaLocal()), numero.Value())
                  .toString());
}

void TF_Recebimento_Titulo_Banco_Detalhe::b_contaClick(int linha)
{
    contas_[linha]->SetFocus();
    // SetSQLText replaces whatever query the shared search form held, and the following calls
    // append to it, so it must come first. The company condition is the one ContaExit uses, so
    // that an account picked here is found there.
    F_PesquisaGlobal->Query->SetSQLText(
        u"SELECT Descricao \"Descrição\", Conta \"Conta Contábil\" FROM NIMBO_FIS.Conta_Contabil"_s);
    F_PesquisaGlobal->Query->AddSQL(u" WHERE Descricao like :wordsearch "_s);
    F_PesquisaGlobal->Query->AddSQL(u"   AND "_s +
                                    CondicaoEmpresaFilial(u"codigo_empresa"_s, tela_.EmpresaLocal()));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant v = F_PesquisaGlobal->Open();
    // Cancelling the search leaves the row untouched and, if it was being browsed, still out of
    // edit state.
    if (v.isNull()) return;
    db::TQuery& w = tela_.ConsultaTrabalho();
    // Only a browsed row needs opening for editing; one already being edited or inserted takes the
    // value as it is. The description is refreshed after the field is set because ContaExit reads
    // it from there.
    if (w.State() == db::dsBrowse) w.Edit();
    Campo(kContas[linha]).SetValue(v);
    ContaExit(linha);
}

// Completes and checks the row before the base class writes it. The exit handlers and the
// recalculation come first, so that the sums and checks below see the final amounts.
void TF_Recebimento_Titulo_Banco_Detalhe::Grava()
{
    ExecutaOnExit();
    Atualiza_Valor();
    db::TQuery& w = tela_.ConsultaTrabalho();
    // The two sums below are assigned even if the user changed nothing, so a row still being
    // browsed has to enter editing first.
    if (w.State() == db::dsBrowse) w.Edit();
    auto valor = [&](const char* nome) {
        const db::TField& f = Campo(nome);
        return f.IsNull() ? 0.0 : f.AsFloat();
    };
    Campo("ACRESCIMOS").SetAsFloat(valor("ACRESCIMO1") + valor("ACRESCIMO2"));
    Campo("DESCONTOS").SetAsFloat(valor("DESCONTO1") + valor("DESCONTO2"));
    const char* const faltas[] = {"Falta Conta Acréscimo 1 !", "Falta Conta Acréscimo 2 !",
                                  "Falta Conta Desconto 1 !", "Falta Conta Desconto 2 !"};
    for (int i = 0; i < 4; ++i) {
        // Only an amount above zero needs an account; zero and null pass. A first discount of 3
        // with a blank account stops at i = 2 with "Falta Conta Desconto 1 !". Abort leaves before
        // the base class saves, so the row stays in editing for the user to complete.
        if (valor(kValores[i]) > 0 && contas_[i]->Text().trimmed().isEmpty()) {
            MessageDlg(QString::fromUtf8(faltas[i]), mtError, {mbOK});
            Abort();
        }
    }
    // in return mode too the row is written, so that the settlement reads what was confirmed here
    TF_DetailGrid2::Grava();
    // Set only once the base class has saved without raising; a refused row leaves Tag as it was,
    // and B_SairClick sets it back to 0.
    Tag = 1;
}

void TF_Recebimento_Titulo_Banco_Detalhe::B_SairClick(QObject* Sender)
{
    ExecutaOnExit();
    Atualiza_Valor();
    // In return mode leaving means giving up. Cancel ends the edit in progress, which is not yet
    // in the cache, and CancelUpdates then drops the cached changes of the whole dataset, not just
    // those of this row. The base handler is skipped, so the form has to close itself here.
    if (tela_.Devolucao()) {
        db::TQuery& w = tela_.ConsultaTrabalho();
        if (w.State() == db::dsEdit || w.State() == db::dsInsert) w.Cancel();
        w.CancelUpdates();
        Tag = 0;
        Close();
        return;
    }
    TF_DetailGrid2::B_SairClick(Sender);
    // Cleared after the base handler, so that whatever value Grava left in Tag is still there
    // while the handler runs.
    Tag = 0;
}
