// Keyboard and focus: exits that abort keep the focus, Enter as Tab, memos that keep Enter, menu
// shortcuts of the innermost control, F3 searches, accelerators, default and cancel buttons.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/vcl/VclTesting.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace vcl;
using vcl::testing::Press;
using vcl::testing::Type;

namespace {

// Each handler set here appends a line to log, so a test proves both what ran and in what order by
// comparing one list. Tests replace handlers freely, and a replacement has to write its own log
// line if the test counts on one.
class TF_Entrada : public TForm
{
public:
    explicit TF_Entrada(TComponent* owner) : TForm(owner)
    {
        auto* l = new QVBoxLayout(this);
        B_Novo = new TSpeedButton(this, "B_Novo", "&Novo");
        B_Busca = new TSpeedButton(this, "B_Busca", "...");
        Label1 = new TLabel(this, "Label1", "&Descrição");
        Edit1 = new TEdit(this, "Edit1");
        Edit2 = new TEdit(this, "Edit2");
        Memo1 = new TMemo(this, "Memo1");
        Lista = new TListBox(this, "Lista");
        B_Ok = new TButton(this, "B_Ok", "&Confirma");
        for (QWidget* w :
             std::initializer_list<QWidget*>{B_Novo, B_Busca, Label1, Edit1, Edit2, Memo1, Lista, B_Ok})
            l->addWidget(w);
        // Gives the label's Alt+D somewhere to go: the label itself takes no focus and passes it
        // to Edit2.
        Label1->SetFocusControl(Edit2);
        Edit1->SearchButton = B_Busca;

        PopupMenu1 = new TPopupMenu(this, "PopupMenu1");
        // Ins is also the shortcut of Adiciona1 in PopupMenu2. The clash is needed: with Lista
        // owning the second menu, the focused control decides which item runs.
        Novo1 = new TMenuItem(PopupMenu1, "Novo1", "&Novo", TextToShortCut("Ins"));
        Sair1 = new TMenuItem(PopupMenu1, "Sair1", "&Sair", TextToShortCut("Esc"));
        SetPopupMenu(PopupMenu1);
        PopupMenu2 = new TPopupMenu(this, "PopupMenu2");
        Adiciona1 = new TMenuItem(PopupMenu2, "Adiciona1", "&Adiciona", TextToShortCut("Ins"));
        Lista->SetPopupMenu(PopupMenu2);

        // The item goes through the button's Click, so Ins logs "B_Novo" and not the item's own
        // name.
        Novo1->OnClick = [this](QObject*) { B_Novo->Click(); };
        Sair1->OnClick = [this](QObject*) { log << "Sair1"; };
        Adiciona1->OnClick = [this](QObject*) { log << "Adiciona1"; };
        B_Novo->OnClick = [this](QObject*) { log << "B_Novo"; };
        B_Busca->OnClick = [this](QObject*) { log << "B_Busca"; };
        B_Ok->OnClick = [this](QObject*) { log << "B_Ok"; };
        // c is captured by value because the loop variable is gone by the time a handler runs.
        for (TControl* c : std::initializer_list<TControl*>{Edit1, Edit2, Memo1, Lista, B_Ok}) {
            c->OnEnter = [this, c](QObject*) { log << "enter " + c->Name(); };
            c->OnExit = [this, c](QObject*) { log << "exit " + c->Name(); };
        }

        // Enter moves on, as the base forms do; a memo keeps it when the form says so.
        KeyPreview = true;
        // memoKeepsEnter is read at each key, so a test can switch it after the form is built.
        OnKeyPress = [this](QObject*, QChar& key) { EnterAsTab(key, memoKeepsEnter); };
    }

    TSpeedButton* B_Novo;
    TSpeedButton* B_Busca;
    TLabel* Label1;
    TEdit* Edit1;
    TEdit* Edit2;
    TMemo* Memo1;
    TListBox* Lista;
    TButton* B_Ok;
    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Sair1;
    TPopupMenu* PopupMenu2;
    TMenuItem* Adiciona1;
    QStringList log;
    bool memoKeepsEnter = true;
};

class InputTest : public vcl::testing::ScreenTest
{
protected:
    void SetUp() override
    {
        // The form must be active before Edit1 can hold the keyboard. The log is cleared last, so
        // that entering Edit1 during the set-up does not appear in the lists the tests compare.
        ScreenTest::SetUp();
        f = Create<TF_Entrada>(Application);
        vcl::testing::ShowAndActivate(f);
        f->Edit1->SetFocus();
        f->log.clear();
    }
    TF_Entrada* f = nullptr;
};

} // namespace

TEST_F(InputTest, ExitThatAbortsKeepsTheFocusForTabAndMouse)
{
    // Replaces the logging handler of the constructor, hence the log line of its own. It refuses
    // to leave only while the box is empty.
    f->Edit1->OnExit = [this](QObject*) {
        f->log << "exit Edit1";
        if (f->Edit1->Text().isEmpty()) Abort();
    };
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit1);
    EXPECT_EQ(f->ActiveControl(), f->Edit1);
    // A click would move the focus to B_Ok and then fire it. The refused exit stops both, so the
    // log gains a second "exit Edit1" and nothing else.
    vcl::testing::Click(f->B_Ok);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit1);
    EXPECT_EQ(f->log, QStringList({"exit Edit1", "exit Edit1"})); // no enter elsewhere, no click

    // With text in the box the same handler lets the focus go. The first two log entries belong to
    // the refusals, so the comparison starts at the third.
    Type("a");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
    EXPECT_EQ(f->log.mid(2), QStringList({"exit Edit1", "enter Edit2"}));
}

TEST_F(InputTest, FailingExitIsReportedAndKeepsTheFocus)
{
    f->Edit1->OnExit = [](QObject*) { throw Exception("Código inválido"); };
    // The expectation is set before the key, as the message comes up while the key is handled. The
    // exception's text has no full stop; the message shown has one.
    Script.Expect(mtError, "Código inválido.");
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit1);
}

TEST_F(InputTest, DuringTheExitTheFormNamesTheControlThatTakesTheFocus)
{
    // Starts as null, so an exit handler that did not run would fail the comparison too.
    QWidget* seen = nullptr;
    f->Edit1->OnExit = [&](QObject*) { seen = f->ActiveControl(); };
    Press(Qt::Key_Tab);
    EXPECT_EQ(seen, f->Edit2);
}

TEST_F(InputTest, NoActiveControlRunsTheExitAndItsAbortReachesTheCaller)
{
    bool refuse = true;
    f->Edit1->OnExit = [&](QObject*) {
        f->log << "exit Edit1";
        if (refuse) Abort();
    };
    // A focus change asked for by code lets the abort through as EAbort, while the Tab key in the
    // tests above ends it quietly. Callers that clear the active control must expect it.
    EXPECT_THROW(f->SetActiveControl(nullptr), EAbort);
    EXPECT_EQ(f->ActiveControl(), f->Edit1);
    refuse = false;
    f->SetActiveControl(nullptr);
    EXPECT_EQ(f->ActiveControl(), nullptr);
    // Two exits and no "enter" line: clearing the active control hands the focus to no other
    // control of the form.
    EXPECT_EQ(f->log, QStringList({"exit Edit1", "exit Edit1"}));
    // the control can take the focus back, and entering it runs its handler
    ASSERT_TRUE(f->Edit1->CanFocus());
    f->Edit1->SetFocus();
    EXPECT_EQ(f->log.last(), "enter Edit1");
}

TEST_F(InputTest, EnterMovesToTheNextControlAndAMemoKeepsItWhenTheFormSaysSo)
{
    // With true, Enter stays in the memo and gives "a\nb". With false, Enter moves on to Lista, so
    // the "b" is typed there and the memo still holds "a".
    for (bool keeps : {true, false}) {
        SCOPED_TRACE(keeps);
        f->memoKeepsEnter = keeps;
        f->Memo1->Clear();
        f->Edit2->SetFocus();
        Press(Qt::Key_Return);
        EXPECT_EQ(f->ActiveControl(), f->Memo1);
        Type("a");
        Press(Qt::Key_Return);
        Type("b");
        if (keeps) {
            EXPECT_EQ(f->Memo1->Text(), "a\nb");
            EXPECT_EQ(f->ActiveControl(), f->Memo1);
        } else {
            EXPECT_EQ(f->Memo1->Text(), "a");
            EXPECT_EQ(f->ActiveControl(), f->Lista);
        }
    }
}

TEST_F(InputTest, MenuShortcutClicksItsButtonEvenWhenTheButtonIsDisabled)
{
    // Disabling stops the mouse only: the menu item calls Click from code, and that still runs
    // OnClick.
    f->B_Novo->setEnabled(false);
    Press(Qt::Key_Insert);
    EXPECT_EQ(f->log, QStringList({"B_Novo"}));
    vcl::testing::Click(f->B_Novo); // the user cannot click it
    EXPECT_EQ(f->log, QStringList({"B_Novo"}));

    // The shortcut obeys the item's own enabled state, not the button's, so now Ins adds nothing
    // to the log.
    f->Novo1->SetEnabled(false);
    Press(Qt::Key_Insert);
    EXPECT_EQ(f->log, QStringList({"B_Novo"}));

    Press(Qt::Key_Escape);
    EXPECT_EQ(f->log.last(), "Sair1");
}

TEST_F(InputTest, TheInnermostControlsMenuTakesTheShortcut)
{
    // Lista has a menu of its own, so Ins runs Adiciona1. Edit2 has none, and the search goes up
    // to the form's menu, where Ins ends in B_Novo.
    f->Lista->SetFocus();
    Press(Qt::Key_Insert);
    f->Edit2->SetFocus();
    Press(Qt::Key_Insert);
    EXPECT_EQ(f->log,
              QStringList({"exit Edit1", "enter Lista", "Adiciona1", "exit Lista", "enter Edit2", "B_Novo"}));
}

TEST_F(InputTest, F3ClicksTheSearchButtonWhileItIsEnabled)
{
    // Of three presses only this one counts. The second finds the button disabled, and the third
    // comes from Edit2, which has no search button even though B_Busca is enabled again.
    Press(Qt::Key_F3);
    f->B_Busca->setEnabled(false);
    Press(Qt::Key_F3);
    f->Edit2->SetFocus();
    f->B_Busca->setEnabled(true);
    Press(Qt::Key_F3);
    EXPECT_EQ(f->log.count("B_Busca"), 1);
}

TEST_F(InputTest, AcceleratorsClickButtonsAndFocusTheLabelsControl)
{
    Press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(f->log, QStringList({"B_Novo"}));
    EXPECT_EQ(QApplication::focusWidget(), f->Edit1); // a speed button takes no focus
    Press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
    Press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(f->log.last(), "B_Ok");
}

// An Alt+letter that no control takes is no character: the focused box keeps its text, a selected
// one too, and the form's key handler does not see it as typed; Alt+letter of a control still works.
TEST_F(InputTest, AnAltLetterThatNoControlTakesTypesNothing)
{
    QStringList typed;
    // Takes the place of the form's Enter handling and records every character the form sees, so a
    // stray Alt+letter would show up in the list.
    f->OnKeyPress = [&](QObject*, QChar& key) { typed << QString(key); };
    Type("31974");
    Press(Qt::Key_Q, Qt::AltModifier);
    Press(Qt::Key_W, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->Edit1->Text(), "31974");
    // A typed character replaces selected text, so a Q that slipped through here would wipe the
    // whole number.
    f->Edit1->SelectAll();
    Press(Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(f->Edit1->Text(), "31974");
    EXPECT_EQ(typed, QStringList({"3", "1", "9", "7", "4"}));
    Press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
    EXPECT_EQ(f->Edit1->Text(), "31974");
}

TEST_F(InputTest, KeyHandlersConsumeOrReplaceKeys)
{
    // Both handlers change the key through its reference. OnKeyDown sees the key first: setting it
    // to 0 drops the x before it becomes a character, and OnKeyPress raises the rest, so "abxc"
    // ends as "ABC".
    f->Edit1->OnKeyPress = [](QObject*, QChar& key) { key = key.toUpper(); };
    f->Edit1->OnKeyDown = [](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_X) key = 0;
    };
    Type("abxc");
    EXPECT_EQ(f->Edit1->Text(), "ABC");
}

TEST_F(InputTest, EnterAndEscClickTheDefaultAndCancelButtons)
{
    // With the preview on, the form's handler would take Enter as Tab before the default button
    // got it.
    f->KeyPreview = false;
    auto* cancel = new TButton(f, "B_Cancela", "Cancelar");
    f->layout()->addWidget(cancel);
    // The form is already on screen, so the new button is shown explicitly before any key is sent.
    cancel->show();
    cancel->Cancel = true;
    cancel->OnClick = [this](QObject*) { f->log << "B_Cancela"; };
    f->B_Ok->Default = true;
    Press(Qt::Key_Return);
    Press(Qt::Key_Escape); // the form's menu has Esc: the menu comes first
    // Hiding the item takes its shortcut out of play, and the next Esc gets through to the cancel
    // button.
    f->Sair1->SetVisible(false);
    Press(Qt::Key_Escape);
    EXPECT_EQ(f->log, QStringList({"B_Ok", "Sair1", "B_Cancela"}));
}

TEST_F(InputTest, NextControlSkipsWhatCannotTakeTheFocus)
{
    f->Edit2->SetTabStop(false);
    f->Memo1->setEnabled(false);
    // The second argument gives the direction and the third asks for tab stops only. Edit2 has no
    // tab stop and Memo1 is disabled, so the search ends at Lista; without the tab stop rule it
    // ends at Edit2.
    EXPECT_EQ(f->FindNextControl(f->Edit1, true, true), f->Lista);
    EXPECT_EQ(f->FindNextControl(f->Edit1, true, false), f->Edit2);
    EXPECT_EQ(f->FindNextControl(f->Lista, false, true), f->Edit1);
    // wrapping from the last control
    EXPECT_EQ(f->FindNextControl(f->B_Ok, true, true), f->Edit1);

    EXPECT_FALSE(f->Memo1->CanFocus());
    f->Lista->setVisible(false);
    EXPECT_FALSE(f->Lista->CanFocus());
    // Making a hidden control active is an error, not a request that is silently ignored.
    EXPECT_THROW(f->SetActiveControl(f->Lista), EInvalidOperation);
    EXPECT_FALSE(f->B_Novo->CanFocus());
    // Having no tab stop keeps Edit2 out of the Tab order but does not stop it from taking the
    // focus.
    EXPECT_TRUE(f->Edit2->CanFocus());
}

TEST_F(InputTest, ControlsOnAHiddenPageCannotTakeTheFocus)
{
    auto* pc = new TPageControl(f, "PageControl1");
    auto* t1 = new TTabSheet(pc, "TabSheet1", "Um");
    auto* t2 = new TTabSheet(pc, "TabSheet2", "Dois");
    auto* e1 = new TEdit(t1, "EditPagina1");
    auto* e2 = new TEdit(t2, "EditPagina2");
    f->layout()->addWidget(pc);
    pc->show();
    // CanFocus depends on the page as well as the control: e2 is refused until its own page is the
    // active one.
    pc->SetActivePage(t1);
    EXPECT_TRUE(e1->CanFocus());
    EXPECT_FALSE(e2->CanFocus());
    pc->SetActivePage(t2);
    EXPECT_TRUE(e2->CanFocus());
    // The edit was created with the page as its owner argument, yet Owner gives the form.
    EXPECT_EQ(e1->Owner(), f);
}

// A form hidden while it had the keyboard, with no other window taking it meanwhile, gets the
// keyboard back in the control it left it in when it is shown again, modally or not.
TEST_F(InputTest, AFormShownAgainGetsTheKeyboardBackInItsControl)
{
    f->Hide();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // ShowModal does not return until the form closes, so the steps to run inside it are
        // registered beforehand, once per pass.
        Script.WhenModal("", [this, vez](TForm& form) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            EXPECT_EQ(QApplication::activeWindow(), &form);
            // The first pass finds Edit1, types there and tabs on to Edit2 before closing. The
            // second pass must therefore open in Edit2, which leaves an "a" in both boxes.
            EXPECT_EQ(QApplication::focusWidget(), vez == 0 ? f->Edit1 : f->Edit2);
            Type("a");
            Press(Qt::Key_Tab);
            form.Close();
        });
        f->ShowModal();
    }
    EXPECT_EQ(f->Edit1->Text(), "a");
    EXPECT_EQ(f->Edit2->Text(), "a");

    vcl::testing::ShowAndActivate(f);
    EXPECT_EQ(QApplication::activeWindow(), f);
    f->Edit1->SetFocus();
    f->Hide();
    vcl::testing::ShowAndActivate(f);
    EXPECT_EQ(QApplication::activeWindow(), f);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit1);
    Type("b"); // over the text, selected as the window opened
    EXPECT_EQ(f->Edit1->Text(), "b");
}

// A modal form shown over another gives the keyboard back to the one below when it closes.
TEST_F(InputTest, TheFormBelowAModalFormGetsTheKeyboardBackWhenItCloses)
{
    f->Hide();
    auto* acima = Create<TF_Entrada>(Application);
    Script.WhenModal(f->Name(), [this, acima](TForm& form) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        f->Edit2->SetFocus();
        // The upper form blocks in its own ShowModal, so its script is set from within the lower
        // form's script, just before the call.
        Script.WhenModal(acima->Name(), [](TForm& dialogo) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
            dialogo.Close();
        });
        acima->ShowModal();
        // Activation comes back through the window system, so the test waits for it before typing.
        // The "c" landing in Edit2 shows that the lower form kept its focused control.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_EQ(QApplication::activeWindow(), &form);
        Type("c");
        EXPECT_EQ(f->Edit2->Text(), "c");
        form.Close();
    });
    f->ShowModal();
}
