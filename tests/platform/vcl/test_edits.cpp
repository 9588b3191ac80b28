// Edit boxes: what code and typing do to Text and OnChange, edit masks, date edits, numbers with
// the Brazilian separators, spin edits and memos.

#include "platform/vcl/StdCtrls.h"
#include "tests/support/vcl/VclTesting.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace vcl;
using vcl::testing::Press;
using vcl::testing::Type;

namespace {

// Each test starts with an active form f that holds one other edit, to which Tab can move the
// focus. Tests add the control under test with add(), drive it by setters or by simulated keys,
// and compare its text, its events and where the focus went. log collects what the change handlers
// saw, in order.
class EditTest : public vcl::testing::ScreenTest
{
protected:
    // The base set-up runs first, and the layout must exist before add() uses it. The form is
    // shown last, because typing needs an active window.
    void SetUp() override
    {
        ScreenTest::SetUp();
        f = Create<TForm>(Application);
        new QVBoxLayout(f);
        other = add(new TEdit(f, "Outro"));
        vcl::testing::ShowAndActivate(f);
    }
    // The form is already visible when tests call this. Qt leaves a child created after its parent
    // was shown hidden until show(), and a hidden control can't take the focus. The form stays the
    // owner; the returned pointer is for convenience.
    template <class T> T* add(T* control)
    {
        f->layout()->addWidget(control);
        control->show();
        return control;
    }
    // Focuses the control and types as the user does.
    void typeInto(TControl* c, const QString& text)
    {
        c->SetFocus();
        Type(text);
    }
    TForm* f = nullptr;
    TEdit* other = nullptr;
    QStringList log;
};

} // namespace

TEST_F(EditTest, TextFromCodeRunsOnChangeAtOnceAndTypingThroughTheGuard)
{
    auto* e = add(new TEdit(f, "Edit1"));
    e->OnChange = [&](QObject*) { log << e->Text(); };
    e->SetText("abc");
    e->SetText("abc");
    // Two calls with the same text leave one entry: setting an equal text is no change and runs no
    // handler.
    EXPECT_EQ(log, QStringList({"abc"}));
    // Modified stands for the user's changes, so text set from code leaves it false, while the key
    // typed below sets it.
    EXPECT_FALSE(e->Modified);
    typeInto(e, "d"); // entering selects the text, so the key replaces it
    EXPECT_EQ(log.last(), "d");
    EXPECT_TRUE(e->Modified);

    // One handler, two routes: called from SetText the exception reaches the calling code, while
    // from a key press it goes through the guard and becomes a message box.
    e->OnChange = [](QObject*) { throw Exception("não"); };
    EXPECT_THROW(e->SetText("x"), Exception);
    Script.Expect(mtError, "não.");
    Type("y");
}

TEST_F(EditTest, CharCaseAndMaxLengthHoldForCodeAndTyping)
{
    auto* e = add(new TEdit(f, "Edit1"));
    e->SetCharCase(ecUpperCase);
    e->SetMaxLength(5);
    e->SetText("placa abc");
    // "placa abc" is put in upper case and cut after five characters. Typing is held to the same
    // limit below, where "abc1234" ends as "ABC12".
    EXPECT_EQ(e->Text(), "PLACA");
    e->Clear();
    typeInto(e, "abc1234");
    EXPECT_EQ(e->Text(), "ABC12");
}

TEST_F(EditTest, MasksKeepOrDropTheirLiteralsAsTheirSecondFieldSays)
{
    // mask is the edit mask, typed the keys pressed in the empty control, and text what Text()
    // must return afterwards.
    struct Case
    {
        const char* mask;
        const char* typed;
        const char* text;
    };
    // The field after the first semicolon decides about literals: with 1, "12345678000199" reads
    // back as "12.345.678/0001-99", with 0 as the bare digits. The last field is the character for
    // places not yet filled, so "0102" under a mask with a blank there gives "01/02/    ".
    const Case cases[] = {
        {"!99/99/9999;1; ", "01022024", "01/02/2024"},
        {"!99/99/9999;1; ", "", "  /  /    "},
        {"!99/99/9999;1; ", "0102", "01/02/    "},
        {"99.999.999/9999-99;0;_", "12345678000199", "12345678000199"},
        {"99.999.999/9999-99;1;_", "12345678000199", "12.345.678/0001-99"},
        {"999.999.999-99;0;_", "123", "123"},
        {">LLL-0000;1;_", "abc1234", "ABC-1234"},
        {"00:00;1;_", "0930", "09:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // Created without a name, since two edits per case are added to one form and a repeated
        // component name raises an error.
        auto* e = add(new TMaskEdit(f, QString()));
        e->SetEditMask(c.mask);
        typeInto(e, c.typed);
        EXPECT_EQ(e->Text(), QString(c.text));
        // the same text set from code shows the same
        auto* e2 = add(new TMaskEdit(f, QString()));
        e2->SetEditMask(c.mask);
        e2->SetText(c.text);
        EXPECT_EQ(e2->Text(), QString(c.text));
    }
}

TEST_F(EditTest, LeavingAnIncompleteMaskRaisesAndKeepsTheFocus)
{
    auto* e = add(new TMaskEdit(f, "MaskEdit1"));
    e->SetEditMask("00:00;1;_");
    // Two of the four required digits, so the mask is still incomplete when Tab is pressed.
    typeInto(e, "09");
    Script.Expect(mtError, "Valor de entrada inválido. Use a tecla Esc para abandonar as alterações.");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), e);
    // Typed without focusing again: the cursor is still behind "09", so these digits complete
    // 09:30 and the next Tab is accepted.
    Type("30");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), other);
    // an untouched empty mask is no error
    e->Clear();
    // No box is queued for this part, so an error raised on leaving the empty control would be
    // reported as unexpected.
    e->SetFocus();
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), other);
}

TEST_F(EditTest, DateEditIsEmptyOrADate)
{
    // The three classes share TCustomDateEdit, and the same rules are run on each through that
    // base.
    for (auto* e : std::initializer_list<TCustomDateEdit*>{
             new TDateEdit(f, "DateEdit1"), new TcxDateEdit(f, "cxDateEdit1"),
             new TAdrockDateTimeEdit(f, "AdrockDateTimeEdit1")}) {
        SCOPED_TRACE(e->ClassName().toStdString());
        add(e);
        // Empty is the mask with its slashes and blanks, not a zero-length string. Compare with
        // EmptyText() or test Date().isValid() instead of looking for "".
        EXPECT_EQ(e->Text(), "  /  /    ");
        EXPECT_FALSE(e->Date().isValid());
        e->SetDate(QDate(2024, 2, 29));
        EXPECT_EQ(e->Text(), "29/02/2024");
        EXPECT_EQ(e->Date(), QDate(2024, 2, 29));
        e->SetDate(QDate());
        EXPECT_EQ(e->Text(), TCustomDateEdit::EmptyText());
        // Text is read as day, month, year, so 13 is taken as a month and the date is invalid.
        // SetText does not raise for it; ValidDate() tells.
        e->SetText("01/13/2024");
        EXPECT_FALSE(e->ValidDate());
        // Single digits and a two-digit year are accepted: day 5, month 3, year 2024.
        e->SetText("5/3/24");
        EXPECT_EQ(e->Date(), QDate(2024, 3, 5));
    }
}

TEST_F(EditTest, LeavingAnInvalidDateRaisesAndKeepsTheFocus)
{
    auto* e = add(new TcxDateEdit(f, "cxDBDateEdit1"));
    e->Properties.OnChange = [&](QObject*) { log << e->Text(); };
    // The mask supplies the slashes. The result is complete but names 31 February, so the refusal
    // comes from the date and not from the mask.
    typeInto(e, "31022024");
    Script.Expect(mtError, "'31/02/2024' não é uma data válida.");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(log.last(), "31/02/2024");
    e->SetFocus();
    // Selects the refused text so that the new digits replace it from the first position.
    e->selectAll();
    Type("29022024");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(e->EditValue().toDate(), QDate(2024, 2, 29));
}

TEST_F(EditTest, ADateTypedShortIsShownAsItIsRead)
{
    auto* e = add(new TAdrockDateTimeEdit(f, "AdrockDateTimeEdit1"));
    e->SetFocus();
    // The day has one digit and a blank in its second place. Date() reads it as day 1, and leaving
    // the edit rewrites the text as "01/12/2026", so that what is shown matches what is read.
    e->SetText("1 /12/2026");
    // Text set from code doesn't count as the user's change, so the flag is set by hand to stand
    // for typing.
    e->Modified = true;
    EXPECT_EQ(e->Date(), QDate(2026, 12, 1));
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(e->Text(), "01/12/2026");
    EXPECT_EQ(e->Date(), QDate(2026, 12, 1));
}

TEST_F(EditTest, TheInvalidDateMessageFollowsTheLanguage)
{
    struct Caso
    {
        QLocale locale;
        const char* texto;
    };
    const Caso casos[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain), "'31/02/2024' no es una fecha válida"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "'31/02/2024' is not a valid date"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), "'31/02/2024' não é uma data válida"},
    };
    // One edit serves all languages: the message is worded when ValidateEdit() runs, not when the
    // control is created.
    auto* e = add(new TDateEdit(f, "DateEdit1"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        SetLocale(c.locale);
        e->SetText("31/02/2024");
        try {
            e->ValidateEdit();
            // Reached if nothing was thrown. Without it, a missing exception would let the case
            // pass.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& x) {
            EXPECT_EQ(QString::fromUtf8(x.what()), QString::fromUtf8(c.texto));
        }
    }
}

TEST_F(EditTest, ScreensArePortugueseOfBrazilWhateverTheMachineSays)
{
    // The tests run with LANG=C.UTF-8.
    EXPECT_EQ(QLocale().name(), "pt_BR");
    auto* e = add(new TDateEdit(f, "DateEdit1"));
    e->SetDate(QDate(2025, 3, 10));
    e->SetFocus();
    // Alt+Down opens the drop-down calendar, which is then looked up as a child of the edit.
    Press(Qt::Key_Down, Qt::AltModifier);
    auto* cal = e->findChild<QCalendarWidget*>();
    ASSERT_TRUE(cal);
    EXPECT_EQ(cal->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(cal->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    EXPECT_EQ(cal->locale().standaloneMonthName(3), "março");
    cal->close();

    // Qt hands ownership of this menu to the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(other->createStandardContextMenu());
    QStringList items;
    // The text of an action may hold a shortcut after a tab and an ampersand for the access key.
    // Both are removed, leaving the words to compare.
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text().section('\t', 0, 0).remove('&');
    EXPECT_EQ(items, QStringList({"Desfazer", "Refazer", "Recortar", "Copiar", "Colar", "Excluir",
                                  "Selecionar tudo"}));
}

TEST(NumberText, ReadsTheBrazilianSeparators)
{
    double v = 0;
    // The dot groups thousands and the comma starts the decimals, so "1.234,56" is 1234.56. Blanks
    // around the number are accepted, but a letter makes the whole text fail.
    EXPECT_TRUE(TryStrToFloat("1.234,56", v));
    EXPECT_DOUBLE_EQ(v, 1234.56);
    EXPECT_TRUE(TryStrToFloat(" -7,5 ", v));
    EXPECT_DOUBLE_EQ(v, -7.5);
    EXPECT_FALSE(TryStrToFloat("12a", v));
}

TEST_F(EditTest, CurrencyEditShowsThePlainNumberWhileTypedAndTheFormatAfter)
{
    auto* e = add(new TCurrencyEdit(f, "CurrencyEdit1"));
    EXPECT_EQ(e->Text(), "0,00");
    e->SetValue(1234.5);
    EXPECT_EQ(e->Text(), "1.234,50");
    e->SetFocus();
    // Taking the focus swaps "1.234,50" for the number without grouping or padding, so the user
    // edits digits instead of a format.
    EXPECT_EQ(e->Text(), "1234,5");
    e->selectAll();
    // The x and the minus sign in the middle are dropped as they are typed, leaving 987,65.
    Type("98x7,6-5");
    EXPECT_EQ(e->Text(), "987,65");
    EXPECT_DOUBLE_EQ(e->Value(), 987.65);
    Press(Qt::Key_Tab);
    EXPECT_EQ(e->Text(), "987,65");
    e->SetValue(1e6);
    EXPECT_EQ(e->Text(), "1.000.000,00");
}

TEST_F(EditTest, NumberEditsClampToTheirRangeAndReadTheirFormat)
{
    auto* n = add(new TNumEdit(f, "NumEdit1"));
    n->SetValue(12345);
    EXPECT_EQ(n->Text(), "12.345");
    n->SetThousandSeparator(false);
    EXPECT_EQ(n->Text(), "12345");
    // The number of decimals also pads the text: 1.5 is shown as "1,500", where the comma is the
    // decimal separator.
    n->SetDecimals(3);
    n->SetValue(1.5);
    EXPECT_EQ(n->Text(), "1,500");

    auto* c = add(new TCurrencyEdit(f, "EditPedido"));
    c->SetDisplayFormat("0");
    c->SetDecimalPlaces(0);
    c->MinValue = 0;
    c->MaxValue = 100;
    // 250 lies above MaxValue and is brought down to 100 rather than refused.
    c->SetValue(250);
    EXPECT_EQ(c->Text(), "100");
    typeInto(c, "-");
    EXPECT_EQ(c->Text(), "100"); // no sign below a minimum of zero, nor a decimal point
    c->selectAll();
    // With no decimal places the comma is ignored, so the value is 3.
    Type("3,");
    EXPECT_EQ(c->AsInteger(), 3);
    c->SetText("42");
    EXPECT_DOUBLE_EQ(c->Value(), 42);

    // Delete as a keyboard sends it, with the character 127: a key, not a typed character
    c->SetFocus();
    c->selectAll();
    // The event carries both the key code and character 127. The control must go by the key and
    // delete the selection, not treat the character as rejected input.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
    QApplication::sendEvent(c, &del);
    EXPECT_EQ(c->Text(), "");
}

TEST_F(EditTest, SpinEditRunsOnChangeForCodeAndUser)
{
    auto* s = add(new TSpinEdit(f, "Edit_Mes"));
    s->SetMinValue(0);
    s->SetMaxValue(12);
    s->OnChange = [&](QObject*) { log << QString::number(s->Value()); };
    // Clamped to the maximum of 12, and the handler logs the clamped value. The Down key then
    // steps to 11, giving the two log entries.
    s->SetValue(13);
    s->SetFocus();
    Press(Qt::Key_Down);
    EXPECT_EQ(log, QStringList({"12", "11"}));
    // With no range set, a negative value is kept as it is.
    auto* free = add(new TSpinEdit(f, "Edit_Livre"));
    free->SetValue(-5000);
    EXPECT_EQ(free->Value(), -5000);
}

TEST_F(EditTest, MemoLinesAndItsLengthLimit)
{
    auto* m = add(new TMemo(f, "memoChave"));
    m->SetLines({"um", "dois"});
    EXPECT_EQ(m->Lines(), QStringList({"um", "dois"}));
    m->AddLine("três");
    EXPECT_EQ(m->Text(), "um\ndois\ntrês");
    // The memo holds 12 characters: 2 + 4 + 4 letters and two line breaks. The limit of 14 leaves
    // them untouched, and below it stops 18 typed digits at 14.
    m->SetMaxLength(14);
    EXPECT_EQ(m->Text(), "um\ndois\ntrês");
    m->Clear();
    typeInto(m, "123456789012345678");
    EXPECT_EQ(m->Text(), "12345678901234");
    m->SetReadOnly(true);
    EXPECT_TRUE(m->ReadOnly());
    EXPECT_TRUE(m->Lines().size() == 1);
}
