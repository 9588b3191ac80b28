// Data-aware controls over a real dataset: they follow the current row and the dataset's state,
// write their field when left or chosen, and refuse to edit what cannot be edited.

#include "DataFixture.h"

#include "platform/vcl/Builder.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace vcl;
using namespace Qt::StringLiterals;
using vcl::testing::Press;
using vcl::testing::Type;

namespace {

// The tests follow a value both ways between a dataset row and the controls bound to it. A control
// gets its data source and field name, the dataset is opened, the form is shown, and then keys,
// clicks and pastes go to the focused control. Typing puts the dataset into edit while the field
// keeps its value; leaving the box, or UpdateRecord, moves the text into the field. Check boxes,
// radio groups and lists write as soon as a choice is made. Cancel brings back the row's values,
// and between steps it also returns the dataset to browse.
class DBControlTest : public DataTest
{
};

// Tells which refusal a whole-number box should give: "12,5" is a number, only not a whole one,
// while "1.23" is no number at all, and the two have different messages.
bool readTypedNumberIsNumber(const QString& text)
{
    return db::readTypedNumber(text).has_value();
}

} // namespace

TEST_F(DBControlTest, EditFollowsTheRowAndWritesItsFieldWhenLeft)
{
    auto* e = add(new TDBEdit(f, "DBEdit1"));
    e->SetDataSource(DS_Titulo);
    e->SetDataField("OBS");
    EXPECT_EQ(e->Text(), "");
    EXPECT_TRUE(e->isReadOnly()); // no open dataset
    Q_Titulo->Open();
    show();
    EXPECT_EQ(e->Text(), "primeiro");
    Q_Titulo->Next();
    EXPECT_EQ(e->Text(), "");
    Q_Titulo->First();

    QString seenInExit;
    // The handler reads the field instead of the box, which shows that the text is written before
    // OnExit runs.
    e->OnExit = [&](QObject*) { seenInExit = Q_Titulo->FieldByName("OBS").AsString(); };
    e->SetFocus();
    Type("alterado");
    EXPECT_EQ(Q_Titulo->State(), db::dsEdit); // typing put it into edit
    // The typed text is still in the box alone; the field keeps its old value until the box is
    // left.
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "primeiro");
    Press(Qt::Key_Tab);
    EXPECT_EQ(seenInExit, "alterado");
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "alterado");

    // an emptied box writes a null
    e->SetFocus();
    e->selectAll();
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Q_Titulo->FieldByName("OBS").IsNull());
    // Neither change was posted, so cancelling undoes both at once, and the box goes back to the
    // text the row came with.
    Q_Titulo->Cancel();
    EXPECT_EQ(e->Text(), "primeiro");
}

TEST_F(DBControlTest, TypedTextReachesTheFieldWhenTheRecordIsUpdatedAndEscDropsIt)
{
    auto* e = add(new TDBEdit(f, "DBEdit1"));
    e->SetDataSource(DS_Titulo);
    e->SetDataField("OBS");
    Q_Titulo->Open();
    show();
    e->SetFocus();
    Type("novo");
    UpdateRecord(*Q_Titulo); // a speed button's save takes no focus
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "novo");
    // "novo" is already in the field, so Esc drops just the "x" typed after it. The box returns to
    // the field's present value and not to "primeiro", which the row held before the edit.
    Type("x");
    Press(Qt::Key_Escape);
    EXPECT_EQ(e->Text(), "novo");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "novo");
}

TEST_F(DBControlTest, NothingIsTypedIntoWhatCannotBeEdited)
{
    struct Case
    {
        const char* what;
        std::function<void(TDBEdit*)> setUp;
    };
    // Four separate reasons to refuse an edit, tried one at a time. In all four the dataset must
    // stay in browse, and both the field and the box must keep "primeiro".
    const Case cases[] = {
        {"own flag", [](TDBEdit* e) { e->SetReadOnly(true); }},
        {"read-only field", [this](TDBEdit*) { Q_Titulo->FieldByName("OBS").SetReadOnly(true); }},
        {"read-only dataset", [this](TDBEdit*) { Q_Titulo->ReadOnly = true; }},
        {"no automatic edit", [this](TDBEdit*) { DS_Titulo->AutoEdit = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing and setting the flags back undoes what the case before left on the dataset and
        // the data source, so a refusal can come from this case's reason alone.
        Q_Titulo->Close();
        Q_Titulo->ReadOnly = false;
        DS_Titulo->AutoEdit = true;
        Q_Titulo->Open();
        auto* e = add(new TDBEdit(f, QString()));
        e->SetDataSource(DS_Titulo);
        e->SetDataField("OBS");
        // This runs after opening and binding because one of the cases needs the field itself,
        // which is looked up in the open dataset.
        c.setUp(e);
        show();
        e->SetFocus();
        Type("x");
        Press(Qt::Key_Tab);
        EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
        EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "primeiro");
        EXPECT_EQ(e->Text(), "primeiro");
        // The field's own flag is not among those put back at the top of the loop, so it is
        // cleared here while the dataset is still open.
        Q_Titulo->FieldByName("OBS").SetReadOnly(false);
    }
}

TEST_F(DBControlTest, NumberAndDateEditsShowTheFieldAndWriteNullsForEmptyBoxes)
{
    auto* valor = add(new TRxDBCalcEdit(f, "DBEdit7"));
    valor->SetDataSource(DS_Titulo);
    valor->SetDataField("VALOR");
    auto* venc = add(new TcxDBDateEdit(f, "cxDBDateEdit1"));
    venc->SetDataSource(DS_Titulo);
    venc->SetDataField("VENCIMENTO");
    Q_Titulo->Open();
    show();
    EXPECT_EQ(valor->Text(), "1.234,50");
    EXPECT_EQ(venc->Text(), "10/12/2026");
    Q_Titulo->Next();
    // A null date shows the bare mask, two slashes between blanks, and not an empty text.
    EXPECT_EQ(venc->Text(), "  /  /    ");
    EXPECT_EQ(valor->Text(), "99,99");
    Q_Titulo->First();

    valor->SetFocus();
    // With the focus the number box drops the thousands point and the fixed decimals, so that the
    // number is edited plainly: "1.234,50" becomes "1234,5". Leaving it brings the format back, as
    // "2.500,75" shows below.
    EXPECT_EQ(valor->Text(), "1234,5");
    Type("2500,75");
    Press(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(Q_Titulo->FieldByName("VALOR").AsFloat(), 2500.75);
    EXPECT_EQ(valor->Text(), "2.500,75");
    EXPECT_EQ(QApplication::focusWidget(), venc);
    // The digits fill the mask to 31/02/2027, a day that does not exist. It is checked when the
    // box is left, so the expected message has to be registered before the Tab key.
    Type("31022027");
    Script.Expect(mtError, "'31/02/2027' não é uma data válida.");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), venc);
    // The refused date kept the focus in the box. Emptying it is a way out: the box can then be
    // left, and the field becomes null.
    venc->selectAll();
    Press(Qt::Key_Delete);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Q_Titulo->FieldByName("VENCIMENTO").IsNull());

    valor->SetFocus();
    valor->selectAll();
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Q_Titulo->FieldByName("VALOR").IsNull());
    EXPECT_EQ(valor->Text(), "");
}

TEST_F(DBControlTest, CheckBoxAndRadioGroupWriteTheirValuesAtOnce)
{
    auto* ativo = add(new TDBCheckBox(f, "DBCheckBox1", "Ativo"));
    ativo->ValueChecked = "1";
    ativo->ValueUnchecked = "0";
    ativo->SetDataSource(DS_Titulo);
    ativo->SetDataField("ATIVO");
    auto* situacao = add(new TDBRadioGroup(f, "DBRadioGroup1", "Situação"));
    situacao->SetItems({"Aberto", "Fechado", "Pendente"});
    // Values runs parallel to the items: a field holding "F" selects index 1, "Fechado", and
    // choosing index 0 writes "A".
    situacao->Values = {"A", "F", "P"};
    situacao->SetDataSource(DS_Titulo);
    situacao->SetDataField("SITUACAO");
    QStringList clicks;
    ativo->OnClick = [&](QObject*) { clicks << (ativo->Checked() ? "on" : "off"); };
    Q_Titulo->Open();
    show();
    EXPECT_TRUE(ativo->Checked());
    EXPECT_EQ(situacao->ItemIndex(), 0);
    Q_Titulo->Next();
    EXPECT_FALSE(ativo->Checked());
    EXPECT_EQ(situacao->ItemIndex(), 1);
    Q_Titulo->Next();
    // The third row adds no entry to clicks, because the box was already unchecked on the second
    // row and its state does not change.
    EXPECT_FALSE(ativo->Checked());                // a null is no check
    EXPECT_EQ(clicks, QStringList({"on", "off"})); // a row that brings another state clicks it

    vcl::testing::Click(ativo);
    // The field is read straight after the click, with no Tab in between: these controls write
    // without waiting to be left.
    EXPECT_EQ(Q_Titulo->FieldByName("ATIVO").AsString(), "1");
    vcl::testing::Click(situacao->Buttons(0));
    EXPECT_EQ(Q_Titulo->FieldByName("SITUACAO").AsString(), "A");
    Q_Titulo->Cancel();

    ativo->ReadOnly = true;
    situacao->SetReadOnly(true);
    // The click and the cancel above may have left entries, so the list is emptied before the
    // refused clicks are counted.
    clicks.clear();
    vcl::testing::Click(ativo);
    vcl::testing::Click(situacao->Buttons(1));
    EXPECT_FALSE(ativo->Checked());
    // Index 2 is what the third row holds. The click on button 1 has left the group showing its
    // field.
    EXPECT_EQ(situacao->ItemIndex(), 2);
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    EXPECT_TRUE(clicks.isEmpty()); // a refused click is no click
}

TEST_F(DBControlTest, LookupShowsTheListFieldAndChoosingWritesTheKey)
{
    auto* banco = add(new TDBLookupComboBox(f, "DBLookupComboBox1"));
    // The key field belongs to the list of banks, and the data field of the same name to the bound
    // row. The box looks up the row's key in the list and shows the NOME found beside it.
    banco->KeyField = "CODIGO_BANCO";
    banco->ListField = "NOME";
    banco->SetListSource(DS_Banco);
    banco->SetDataSource(DS_Titulo);
    banco->SetDataField("CODIGO_BANCO");
    Q_Banco->Open();
    Q_Titulo->Open();
    show();
    EXPECT_EQ(banco->Text(), "BANCO UM");
    EXPECT_EQ(banco->count(), 3);
    Q_Titulo->Next();
    EXPECT_EQ(banco->Text(), "CAIXA");

    QStringList seen;
    banco->OnCloseUp = [&](QObject*) { seen << banco->KeyValue().toString(); };
    banco->SetFocus();
    // One step up from "CAIXA" is the second bank. The choice writes key 2 into the field at once
    // and moves the list's dataset to that bank.
    Press(Qt::Key_Up);
    EXPECT_EQ(Q_Titulo->FieldByName("CODIGO_BANCO").AsInteger(), 2);
    EXPECT_EQ(Q_Banco->FieldByName("NOME").AsString(), "BANCO DOIS"); // the list follows the choice
    // Opening and closing the list without choosing anything still runs OnCloseUp. The events are
    // processed before the check so that a handler waiting in the queue has its turn. The single
    // entry also shows that the Up key did not run it.
    banco->showPopup();
    banco->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, QStringList({"2"}));
}

TEST_F(DBControlTest, UnboundLookupKeepsItsKeyAndMovesTheList)
{
    auto* empresa = add(new TDBLookupComboBox(f, "DBLookupComboBox2"));
    empresa->KeyField = "CODIGO_BANCO";
    empresa->ListField = "NOME";
    empresa->SetListSource(DS_Banco);
    Q_Banco->Open();
    // With no data source there is no field to write, so the box holds the key itself. Setting it
    // also moves the list's dataset to the matching row.
    empresa->SetKeyValue(3);
    EXPECT_EQ(empresa->Text(), "CAIXA");
    EXPECT_EQ(Q_Banco->FieldByName("CODIGO_BANCO").AsInteger(), 3);
    // No bank has key 99, so there is no name to show and the text is empty.
    empresa->SetKeyValue(99);
    EXPECT_EQ(empresa->Text(), "");
    // The box follows its list's dataset: closing it takes the entries away and opening it again
    // brings the three back.
    Q_Banco->Close();
    EXPECT_EQ(empresa->count(), 0);
    Q_Banco->Open();
    EXPECT_EQ(empresa->count(), 3);
}

TEST_F(DBControlTest, MemoTextAndComboFollowTheirFields)
{
    auto* memo = add(new TDBMemo(f, "DBMemo1"));
    memo->SetDataSource(DS_Titulo);
    memo->SetDataField("OBS");
    auto* text = add(new TDBText(f, "DBText1"));
    text->SetDataSource(DS_Titulo);
    text->SetDataField("VALOR");
    auto* combo = add(new TDBComboBox(f, "DBComboBox1", csDropDownList));
    combo->SetItems({"A", "F", "P"});
    combo->SetDataSource(DS_Titulo);
    combo->SetDataField("SITUACAO");
    Q_Titulo->Open();
    // The format is given to a field looked up by name, so the dataset is opened first.
    Q_Titulo->FieldByName("VALOR").SetDisplayFormat("##,###,##0.00");
    Q_Titulo->Last();
    show();
    EXPECT_EQ(memo->Text(), "terceiro");
    EXPECT_EQ(text->text(), "10,00");
    EXPECT_EQ(combo->Text(), "P");

    memo->SetFocus();
    // The caret goes to the end of the memo first; " linha" is then added to the text that is
    // there.
    Press(Qt::Key_End, Qt::ControlModifier);
    Type(" linha");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "terceiro linha");
    combo->SetFocus();
    // From "P" one step up is "F", and the field has it without the box being left.
    Press(Qt::Key_Up);
    EXPECT_EQ(Q_Titulo->FieldByName("SITUACAO").AsString(), "F");
}

// A format given to the field once the dataset is open shows at once in the controls that show
// it, and so does a new value; the label of another field keeps its text.
TEST_F(DBControlTest, LabelAndBoxShowTheFieldsFormatSetAfterOpening)
{
    auto* text = add(new TDBText(f, "DBText1"));
    text->SetDataSource(DS_Titulo);
    text->SetDataField("VALOR");
    auto* edit = add(new TDBEdit(f, "DBEdit1"));
    edit->SetDataSource(DS_Titulo);
    edit->SetDataField("VALOR");
    auto* obs = add(new TDBText(f, "DBText2"));
    obs->SetDataSource(DS_Titulo);
    obs->SetDataField("OBS");
    Q_Titulo->Open();
    show();
    // Without a format the number is shown plainly, with the comma but with no thousands point and
    // no fixed decimals.
    EXPECT_EQ(text->text(), "1234,5");
    EXPECT_EQ(edit->Text(), "1234,5");
    Q_Titulo->FieldByName("VALOR").SetDisplayFormat(",0.00");
    EXPECT_EQ(text->text(), "1.234,50");
    EXPECT_EQ(edit->Text(), "1.234,50");
    EXPECT_EQ(obs->text(), "primeiro");
    // Changing how a field is displayed is no change to its data, so the dataset stays in browse.
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    Q_Titulo->Edit();
    // The new value is set from code after Edit(), and both controls show it, formatted, before
    // anything is posted: 10320.4 appears as "10.320,40".
    Q_Titulo->FieldByName("VALOR").SetAsFloat(10320.4);
    EXPECT_EQ(text->text(), "10.320,40");
    EXPECT_EQ(edit->Text(), "10.320,40");
    Q_Titulo->Cancel();
    // while the controls are held back nothing is shown, and enabling them shows the new format
    Q_Titulo->DisableControls();
    Q_Titulo->FieldByName("VALOR").SetDisplayFormat("0.000");
    EXPECT_EQ(text->text(), "1.234,50");
    Q_Titulo->EnableControls();
    // The format "0.000" has no grouping and three decimals, so 1234.5 is now shown as "1234,500".
    EXPECT_EQ(text->text(), "1234,500");
}

TEST_F(DBControlTest, DeleteInMemoDateAndNumberBoxesPutsTheDatasetIntoEditFirst)
{
    auto* memo = add(new TDBMemo(f, "DBMemo1"));
    memo->SetDataSource(DS_Titulo);
    memo->SetDataField("OBS");
    auto* venc = add(new TDBDateEdit(f, "DBDateEdit1"));
    venc->SetDataSource(DS_Titulo);
    venc->SetDataField("VENCIMENTO");
    auto* valor = add(new TDBNumEdit(f, "DBNumEdit1"));
    valor->SetDataSource(DS_Titulo);
    valor->SetDataField("VALOR");
    Q_Titulo->Open();
    show();

    memo->SetFocus();
    // The caret is at the start, so Delete removes the "p" and leaves "rimeiro". The state is
    // checked before Tab because the key itself, and not the leaving of the box, has to start the
    // edit.
    Press(Qt::Key_Delete);
    EXPECT_EQ(Q_Titulo->State(), db::dsEdit);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "rimeiro");
    // Cancelling after each box returns the dataset to browse; otherwise the next check for dsEdit
    // would pass without the key having done anything.
    Q_Titulo->Cancel();

    venc->SetFocus();
    // With the whole date selected one Delete empties the box, and an empty date is written as a
    // null. The number box below goes the same way.
    venc->selectAll();
    Press(Qt::Key_Delete);
    EXPECT_EQ(Q_Titulo->State(), db::dsEdit);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Q_Titulo->FieldByName("VENCIMENTO").IsNull());
    Q_Titulo->Cancel();

    valor->SetFocus();
    valor->selectAll();
    Press(Qt::Key_Delete);
    EXPECT_EQ(Q_Titulo->State(), db::dsEdit);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Q_Titulo->FieldByName("VALOR").IsNull());
}

TEST_F(DBControlTest, PastedTextPutsTheDatasetIntoEditOrGoesWhenItCannot)
{
    auto* edit = add(new TDBEdit(f, "DBEdit1"));
    edit->SetDataSource(DS_Titulo);
    edit->SetDataField("OBS");
    auto* memo = add(new TDBMemo(f, "DBMemo1"));
    memo->SetDataSource(DS_Titulo);
    memo->SetDataField("OBS");
    Q_Titulo->Open();
    show();
    QApplication::clipboard()->setText(" colado");

    edit->SetFocus();
    // end(false) puts the caret after the text with nothing selected, so that the paste adds to
    // "primeiro" and does not replace it.
    edit->end(false);
    edit->paste(); // as the context menu does
    EXPECT_EQ(Q_Titulo->State(), db::dsEdit);
    EXPECT_EQ(edit->Text(), "primeiro colado");
    // Moving the focus away from code writes the field just as Tab does.
    other->SetFocus();
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "primeiro colado");
    Q_Titulo->Cancel();

    memo->SetFocus();
    memo->moveCursor(QTextCursor::End);
    memo->paste();
    EXPECT_EQ(Q_Titulo->State(), db::dsEdit);
    other->SetFocus();
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "primeiro colado");
    Q_Titulo->Cancel();

    // a dataset that may not be edited keeps the field's text in the box
    DS_Titulo->AutoEdit = false;
    edit->SetFocus();
    edit->end(false);
    edit->insert(" solto"); // a drop
    EXPECT_EQ(Q_Titulo->State(), db::dsBrowse);
    EXPECT_EQ(edit->Text(), "primeiro");
    // The box is left as well, to show that the refused text does not reach the field afterwards.
    other->SetFocus();
    EXPECT_EQ(Q_Titulo->FieldByName("OBS").AsString(), "primeiro");
}

TEST_F(DBControlTest, EscDropsWhatWasTypedInEveryTextBox)
{
    auto* memo = add(new TDBMemo(f, "DBMemo1"));
    memo->SetDataSource(DS_Titulo);
    memo->SetDataField("OBS");
    auto* valor = add(new TDBNumEdit(f, "DBNumEdit1"));
    valor->SetDataSource(DS_Titulo);
    valor->SetDataField("VALOR");
    auto* venc = add(new TDBDateEdit(f, "DBDateEdit1"));
    venc->SetDataSource(DS_Titulo);
    venc->SetDataField("VENCIMENTO");
    Q_Titulo->Open();
    show();
    struct Case
    {
        TCustomEdit* box;
        const char* field;
        const char* typed;
    } cases[] = {{memo, "OBS", "x"}, {valor, "VALOR", "7"}, {venc, "VENCIMENTO", "1"}};
    for (const Case& c : cases) {
        // The field's value and the shown text are kept separately: the first must survive the
        // leaving of the box, the second is what Esc has to bring back.
        const QString value = Q_Titulo->FieldByName(c.field).AsString();
        c.box->SetFocus();
        // Read after the focus has arrived, because a number box changes its text then, for
        // example from a formatted amount to a plain one.
        const QString shown = c.box->Text();
        Type(c.typed);
        // If the key had changed nothing, the check after Esc would pass without proving anything,
        // so the test stops here in that case.
        ASSERT_NE(c.box->Text(), shown) << c.field;
        Press(Qt::Key_Escape);
        EXPECT_EQ(c.box->Text(), shown) << c.field;
        other->SetFocus();
        EXPECT_EQ(Q_Titulo->FieldByName(c.field).AsString(), value) << c.field;
        // The typing may have left the dataset in edit even though Esc dropped the text; the next
        // box starts from browse.
        Q_Titulo->Cancel();
    }
}

TEST_F(DBControlTest, MoneyIsTypedTheBrazilianWay)
{
    auto* valor = add(new TRxDBCalcEdit(f, "RxDBCalcEdit1"));
    valor->SetDataSource(DS_Titulo);
    valor->SetDataField("VALOR");
    // This box is bound to no field. It goes through the same texts to show that reading a number
    // does not depend on a dataset.
    auto* solto = add(new TCurrencyEdit(f, "CurrencyEdit1"));
    Q_Titulo->Open();
    show();
    // The point groups thousands and is ignored; the comma is the decimal separator.
    struct Case
    {
        const char* typed;
        double value;
    };
    // In "1.234,56" the points are dropped and the comma becomes the decimal point, which gives
    // 1234.56. A missing whole part counts as zero, so ",5" is 0.5, and a minus sign in front is
    // accepted.
    const Case cases[] = {{"1.234,56", 1234.56}, {"1234,56", 1234.56},         {"1234", 1234},   {"0,5", 0.5},
                          {",5", 0.5},           {"1.234.567,89", 1234567.89}, {"-12,30", -12.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        valor->SetFocus();
        // Nothing is cleared beforehand: arriving in the box selects its text, so the typing
        // replaces the amount of the case before.
        Type(c.typed);
        Press(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(Q_Titulo->FieldByName("VALOR").AsFloat(), c.value);
        solto->SetFocus();
        Type(c.typed);
        // The unbound box gives its value while it still has the focus, whereas the bound one is
        // checked through its field after Tab.
        EXPECT_DOUBLE_EQ(solto->Value(), c.value);
        Press(Qt::Key_Tab);
    }
    EXPECT_EQ(valor->Text(), "-12,30");

    // the keypad's decimal key gives the comma, whatever the keyboard sends for it
    for (int key : {int(Qt::Key_Period), int(Qt::Key_Comma)}) {
        valor->SetFocus();
        Type("12");
        // The keypad modifier is what sets this key apart: a point from the main keys would group
        // thousands, but from the keypad it gives "12,5" just as the comma does.
        Press(key, Qt::KeypadModifier);
        Type("5");
        Press(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(Q_Titulo->FieldByName("VALOR").AsFloat(), 12.5);
    }

    // an amount pasted as it is written elsewhere, with the currency sign
    QApplication::clipboard()->setText("R$ 1.234,56");
    // The two boxes are of different classes, so the list names the base class they share.
    for (TCustomNumEdit* box : std::initializer_list<TCustomNumEdit*>{valor, solto}) {
        box->SetFocus();
        Press(Qt::Key_V, Qt::ControlModifier);
        // The currency sign, the blank after it and the thousands point are left out, and "R$
        // 1.234,56" is read as 1234.56 right after the paste.
        EXPECT_DOUBLE_EQ(box->Value(), 1234.56) << box->Name().toStdString();
        Press(Qt::Key_Tab);
    }
    EXPECT_DOUBLE_EQ(Q_Titulo->FieldByName("VALOR").AsFloat(), 1234.56);
    EXPECT_EQ(valor->Text(), "1.234,56");
}

TEST_F(DBControlTest, AMaskedBoxThatTakesTheFocusSelectsItsTextSoTypingReplacesIt)
{
    Q_Titulo->Open();
    // A dialog opens on its date: of an existing row, then of a new one.
    for (bool novo : {false, true}) {
        SCOPED_TRACE(novo ? "new row" : "existing row");
        // The appended row has no date, so the box opens on an empty mask in the second pass and
        // on a full date in the first. Typing has to work the same in both.
        if (novo) Q_Titulo->Append();
        auto* dialog = Create<TForm>(Application);
        new QVBoxLayout(dialog);
        auto* data = new TDBDateEdit(dialog, "DBDateEdit1");
        data->SetDataSource(DS_Titulo);
        data->SetDataField("VENCIMENTO");
        dialog->layout()->addWidget(data);
        dialog->layout()->addWidget(new TEdit(dialog, "Edit1"));
        // The focus is set while the dialog is being shown, before the test sends any key, so the
        // text has to be selected without a click or Tab.
        dialog->OnShow = [data](QObject*) { data->SetFocus(); };
        vcl::testing::ShowAndActivate(dialog);
        // Eight digits fill the day, month and year, and the mask supplies the slashes. They come
        // out as 10/03/2025 only when typing starts at the first position.
        Type("10032025");
        EXPECT_EQ(data->Text(), "10/03/2025");
        Press(Qt::Key_Tab);
        EXPECT_EQ(Q_Titulo->FieldByName("VENCIMENTO").AsDateTime().date(), QDate(2025, 3, 10));
        // The dialog and its controls go before the next pass makes a new set on the same field.
        dialog->Free();
    }
    Q_Titulo->Cancel();

    // by Tab and by a click
    auto* venc = add(new TDBDateEdit(f, "DBDateEdit1"));
    venc->SetDataSource(DS_Titulo);
    venc->SetDataField("VENCIMENTO");
    auto* hora = add(new TMaskEdit(f, "MaskEdit1"));
    hora->SetEditMask("00:00;1;_");
    hora->SetText("09:30");
    show();
    // Starting from the box named other, one Tab leads to the date box; the assertion makes sure
    // of that before any digits are typed.
    other->SetFocus();
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), venc);
    Type("01042025");
    EXPECT_EQ(venc->Text(), "01/04/2025");
    // A click would normally place the caret where the mouse is. Here it has to select the text,
    // so that "1145" replaces "09:30" and becomes "11:45".
    vcl::testing::Click(hora);
    Type("1145");
    EXPECT_EQ(hora->Text(), "11:45");
    vcl::testing::Click(venc);
    Type("02052025");
    EXPECT_EQ(venc->Text(), "02/05/2025");
}

TEST_F(DBControlTest, AControlDescribedWithItsFieldIsBoundAsItIsMade)
{
    TDBEdit* DBEdit1 = nullptr;
    auto* host = add(new QWidget(f));
    // Make takes the pointer variable and fills it in, so the control can be used by name once Lay
    // has run. The binding is made while the dataset is still closed, and the text arrives when it
    // opens.
    ui::Lay(host, ui::Column({ui::Make(DBEdit1, u"DBEdit1"_s).Data(DS_Titulo, u"OBS"_s)}));
    ASSERT_NE(DBEdit1, nullptr);
    EXPECT_EQ(DBEdit1->DataSource(), DS_Titulo);
    EXPECT_EQ(DBEdit1->DataField(), u"OBS"_s);
    Q_Titulo->Open();
    EXPECT_EQ(DBEdit1->Text(), "primeiro");
}

TEST_F(DBControlTest, ACheckBoxAndARadioGroupDescribedWithTheirValuesShowTheFieldAgainstThem)
{
    TDBCheckBox* DBCheckBox1 = nullptr;
    TDBRadioGroup* DBRadioGroup1 = nullptr;
    auto* host = add(new QWidget(f));
    // The second list given to Items holds the field's values for the captions in the first,
    // position by position, and ends up in Values: "Aberto" goes with "A". For the check box the
    // checked value comes first, then the unchecked one.
    ui::Lay(host, ui::Column({
                      ui::Make(DBCheckBox1, u"DBCheckBox1"_s, u"Ativo"_s)
                          .Values(u"1"_s, u"0"_s)
                          .Data(DS_Titulo, u"ATIVO"_s),
                      ui::Make(DBRadioGroup1, u"DBRadioGroup1"_s, u"Situação"_s)
                          .Items({u"Aberto"_s, u"Fechado"_s, u"Pendente"_s}, {u"A"_s, u"F"_s, u"P"_s})
                          .Data(DS_Titulo, u"SITUACAO"_s),
                  }));
    ASSERT_TRUE(DBCheckBox1 && DBRadioGroup1);
    EXPECT_EQ(DBCheckBox1->ValueChecked, u"1"_s);
    EXPECT_EQ(DBCheckBox1->ValueUnchecked, u"0"_s);
    EXPECT_EQ(DBRadioGroup1->Values, (QStringList{u"A"_s, u"F"_s, u"P"_s}));
    Q_Titulo->Open();
    show();
    EXPECT_TRUE(DBCheckBox1->Checked());
    EXPECT_EQ(DBRadioGroup1->ItemIndex(), 0);
    Q_Titulo->Next();
    EXPECT_FALSE(DBCheckBox1->Checked());
    EXPECT_EQ(DBRadioGroup1->ItemIndex(), 1);

    // The second row is unchecked, so the click checks it and "1", the value given for checked, is
    // in the field at once.
    vcl::testing::Click(DBCheckBox1);
    EXPECT_EQ(Q_Titulo->FieldByName(u"ATIVO"_s).AsString(), u"1"_s);
    Q_Titulo->Cancel();
}

TEST_F(DBControlTest, AnHourBoxShowsAndWritesTheHourOnTheDayOfItsDayField)
{
    // DECODE without a default gives null, so DIA has a day in row 3 alone. The three rows thus
    // cover a field with its own day, a null field, and a day taken from DIA.
    Q_Titulo->SetSQLText("SELECT T.*, DECODE(T.ID, 3, TO_DATE('05/01/2027','DD/MM/YYYY')) DIA "
                         "FROM NIMBO_FIN.TITULO T ORDER BY T.ID");
    auto* hora = add(new TAdrockDBDateTimeEdit(f, "AdrockDBDateTimeEdit1"));
    hora->SetKind(dtkTime);
    hora->DayField = "DIA";
    hora->SetDataSource(DS_Titulo);
    hora->SetDataField("VENCIMENTO");
    Q_Titulo->Open();
    show();
    db::TField& venc = Q_Titulo->FieldByName("VENCIMENTO");
    struct Caso
    {
        const char* mostrado;
        const char* digitado;
        QDateTime gravado;
    };
    const Caso casos[] = {
        // no day of its own in DIA: the hour goes on the day the field held
        {"00:00", "0730", QDateTime(QDate(2026, 12, 10), QTime(7, 30))},
        // nothing held: an hour alone, on day 0
        {"  :  ", "1845", QDateTime(QDate(1899, 12, 30), QTime(18, 45))},
        // the day of DIA, whatever day the field held
        {"00:00", "2359", QDateTime(QDate(2027, 1, 5), QTime(23, 59))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // The row's text is checked before typing: a date without an hour shows "00:00", and a
        // null shows the bare mask.
        EXPECT_EQ(hora->Text(), c.mostrado);
        hora->SetFocus();
        hora->selectAll();
        Type(c.digitado);
        Press(Qt::Key_Tab);
        // The digits are an hour alone, and the field gets a full date and time: "0730" on a field
        // of 10/12/2026 becomes 10/12/2026 07:30.
        EXPECT_EQ(venc.AsDateTime(), c.gravado);
        Q_Titulo->Post();
        // The digits typed with a colon put in after the second one are what the box should show:
        // "1845" gives "18:45". Posting must not change that text.
        EXPECT_EQ(hora->Text(), QString::fromLatin1(c.digitado).insert(2, u':'));
        Q_Titulo->Next();
    }
    // an hour that is none is refused and keeps the focus; emptied, the box writes a null
    hora->SetFocus();
    hora->selectAll();
    Type("2460");
    Script.Expect(mtError, "'24:60' não é uma hora válida.");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), hora);
    hora->selectAll();
    Press(Qt::Key_Delete);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(venc.IsNull());
}

// What users type into the boxes of number fields, read by the workstation's separators (the comma
// for decimals, the point for thousands): a point that groups thousands is never a decimal point, a
// point that groups nothing is refused rather than guessed, and a box over a whole-number column (a
// code) takes whole numbers only. A refusal is in Portuguese, names the box's caption, keeps the
// focus in the box and leaves the field as it was.
TEST_F(DBControlTest, NumberBoxesReadWhatIsTypedTheBrazilianWay)
{
    auto* q = new db::TQuery(f);
    // VALOR comes under three names so that a plain, a currency and a formatted box all read the
    // same kind of number. ORDEM and VALOR_MOEDA are calculated columns and get their types from
    // the AddField calls below, while CODIGO_BANCO has to be recognised as whole without such
    // help.
    q->SetSQLText("SELECT ID, CODIGO_BANCO, VALOR, VALOR * 1 VALOR_MOEDA, VALOR * 1 VALOR_FORMATADO, "
                  "ID * 1 ORDEM FROM NIMBO_FIN.TITULO ORDER BY ID");
    q->CachedUpdates = true;
    q->AddField("VALOR_MOEDA", db::ftCurrency);
    q->AddField("ORDEM", db::ftInteger);
    db::TUpdateSQL upd;
    upd.ModifySQL << "UPDATE NIMBO_FIN.TITULO SET CODIGO_BANCO = :CODIGO_BANCO, VALOR = :VALOR"
                  << " WHERE ID = :OLD_ID";
    upd.InsertSQL
        << "INSERT INTO NIMBO_FIN.TITULO (ID, CODIGO_BANCO, VALOR) VALUES (:ID, :CODIGO_BANCO, :VALOR)";
    q->UpdateObject = &upd;
    auto* ds = new db::TDataSource(f);
    ds->SetDataSet(q);
    struct Box
    {
        const char* field;
        const char* caption; // the label beside the box
        TDBEdit* edit = nullptr;
    };
    Box boxes[] = {{"VALOR", "KM Inicial:"},
                   {"VALOR_MOEDA", "&Valor"},
                   {"CODIGO_BANCO", "Banco"},
                   {"ORDEM", "Ordem"},
                   {"VALOR_FORMATADO", "Valor Formatado"}};
    for (Box& b : boxes) {
        auto* label = add(new TLabel(f, QStringLiteral("L_%1").arg(b.field), QString::fromUtf8(b.caption)));
        b.edit = add(new TDBEdit(f, QStringLiteral("E_%1").arg(b.field)));
        // The label with an accelerator is tied to its box. The others have no such link, and yet
        // the messages below have to name their captions.
        if (QString::fromUtf8(b.caption).contains(u'&')) label->SetFocusControl(b.edit);
        b.edit->SetDataSource(ds);
        b.edit->SetDataField(b.field);
    }
    q->Open();
    q->FieldByName("VALOR_FORMATADO").SetDisplayFormat(",0.00");
    EXPECT_TRUE(q->WholeNumberField(q->FieldByName("CODIGO_BANCO")));
    EXPECT_FALSE(q->WholeNumberField(q->FieldByName("VALOR")));
    show();

    const double refused = -999; // the field keeps what it had
    struct Case
    {
        const char* typed;
        double decimal, whole; // read into a float or currency box, and into a code box
    };
    // Points count as grouping when three digits follow each of them: "120.500" is 120500, while
    // "1234.56" and "1.2.3" are refused. "12," has no decimals and passes as whole. Blanks around
    // the number are dropped, but one inside it, as in "1 000", is refused.
    const Case cases[] = {
        {"120.500", 120500, 120500},     {"1.234,56", 1234.56, refused},
        {"1234,56", 1234.56, refused},   {"1234.56", refused, refused},
        {"12.500,5", 12500.5, refused},  {"1.2.3", refused, refused},
        {"12,5", 12.5, refused},         {"-1.000", -1000, -1000},
        {"1.23", refused, refused},      {"12,", 12, 12},
        {"1.234.567", 1234567, 1234567}, {" 42 ", 42, 42},
        {"4,2,1", refused, refused},     {"1 000", refused, refused},
    };
    for (const Case& c : cases)
        for (Box& b : boxes) {
            const QString typed = QString::fromUtf8(c.typed);
            SCOPED_TRACE(typed.toStdString() + " in " + b.field);
            const bool whole = std::string(b.field) == "CODIGO_BANCO" || std::string(b.field) == "ORDEM";
            const double expected = whole ? c.whole : c.decimal;
            db::TField& field = q->FieldByName(b.field);
            q->Edit();
            // The field starts from -999, which none of the texts gives, so finding it there after
            // Tab proves that a refused text was not written.
            field.SetAsFloat(refused);
            b.edit->SetFocus();
            b.edit->selectAll();
            Type(typed);
            // Messages name the caption without its accelerator mark and without a final colon:
            // "KM Inicial:" appears as "KM Inicial".
            QString caption = QString::fromUtf8(b.caption).remove(u'&');
            if (caption.endsWith(u':')) caption.chop(1);
            if (expected == refused) {
                // In a whole-number box "12,5" is asked to be a whole number, but "1.23" gets the
                // general message, since it cannot be read as a number at all.
                if (whole && readTypedNumberIsNumber(typed))
                    Script.Expect(mtError,
                                  QStringLiteral("Valor inválido para o campo \"%1\": \"%2\". Informe um "
                                                 "número inteiro, sem casas decimais.")
                                      .arg(caption, typed.trimmed()));
                else
                    Script.Expect(mtError,
                                  QStringLiteral("Valor inválido para o campo \"%1\": \"%2\". Informe um "
                                                 "número como 1.234,56.")
                                      .arg(caption, typed.trimmed()));
            }
            Press(Qt::Key_Tab);
            // Checked inside the loop, so that a message that did not come is reported under the
            // text and box that caused it.
            Script.Verify();
            EXPECT_DOUBLE_EQ(field.AsFloat(), expected);
            if (expected == refused) {
                EXPECT_EQ(QApplication::focusWidget(), b.edit);
                // The refused text would go on holding the focus; Reset puts the field's value
                // back in the box so that the next one can be entered.
                b.edit->DataLink()->Reset();
            }
            q->Cancel();
            // a box that no field reads takes the same text by the same rule, and refuses it alike
            try {
                // Should a text that must be refused be read after all, the comparison with -999
                // fails. Should a good one be refused, the first check in the catch fails.
                EXPECT_DOUBLE_EQ(TypedNumber(typed, CaptionBeside(b.edit), whole), expected);
            } catch (const EConvertError& e) {
                EXPECT_EQ(expected, refused) << e.what();
                const bool inteiro = whole && readTypedNumberIsNumber(typed);
                EXPECT_EQ(e.Message(),
                          QStringLiteral("Valor inválido para o campo \"%1\": \"%2\". Informe um %3")
                              .arg(caption, typed.trimmed(),
                                   inteiro ? QStringLiteral("número inteiro, sem casas decimais.")
                                           : QStringLiteral("número como 1.234,56.")));
            }
        }

    // letters are refused as they are typed; a box no field reads refuses them when read
    for (Box& b : boxes) {
        SCOPED_TRACE(b.field);
        q->Edit();
        b.edit->SetFocus();
        b.edit->selectAll();
        Type("31974qw");
        // The two letters are dropped key by key and the digits stay, so leaving the box writes
        // 31974 and no message is expected.
        EXPECT_EQ(b.edit->Text(), "31974");
        Press(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(q->FieldByName(b.field).AsFloat(), 31974);
        q->Cancel();
        EXPECT_THROW(TypedNumber("abc", CaptionBeside(b.edit), false), EConvertError);
    }
    // a text box takes them
    auto* texto = add(new TDBEdit(f, "E_OBS"));
    texto->SetDataSource(ds);
    // OBS is not in the first query, so the statement is changed while the dataset is closed, and
    // the box gets its field name after the reopening.
    q->Close();
    q->SetSQLText("SELECT ID, CODIGO_BANCO, VALOR, OBS FROM NIMBO_FIN.TITULO ORDER BY ID");
    q->Open();
    texto->SetDataField("OBS");
    show();
    texto->SetFocus();
    texto->selectAll();
    Type("km 31974qw");
    EXPECT_EQ(texto->Text(), "km 31974qw");
    q->Cancel();
    q->Close();
    // The first statement is put back because the last check needs VALOR_FORMATADO, which the
    // second one lacks. The display format is given again after opening.
    q->SetSQLText("SELECT ID, CODIGO_BANCO, VALOR, VALOR * 1 VALOR_MOEDA, VALOR * 1 VALOR_FORMATADO, "
                  "ID * 1 ORDEM FROM NIMBO_FIN.TITULO ORDER BY ID");
    q->Open();
    q->FieldByName("VALOR_FORMATADO").SetDisplayFormat(",0.00");

    // the box shows the value read, with the field's format once left
    q->Edit();
    // Index 4 is the box of VALOR_FORMATADO. "120.500" is read as 120500, and once the box is left
    // the format ",0.00" shows it as "120.500,00".
    boxes[4].edit->SetFocus();
    boxes[4].edit->selectAll();
    Type("120.500");
    Press(Qt::Key_Tab);
    EXPECT_EQ(boxes[4].edit->Text(), "120.500,00");
    q->Cancel();
}
