// Controls in the classic vocabulary: which handlers run for the user and which for code, pages
// and tabs, radio groups, lists, menus, toolbars, images and hints.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/vcl/VclTesting.h"

#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

using namespace vcl;
using vcl::testing::Click;

namespace {

// These tests drive standard controls both ways, by calls from code and by simulated mouse and
// keys, and compare what the handlers recorded. The fixture gives a test a fresh form with a
// vertical layout; add() places a control there, handlers append to the shared log, and the whole
// log is then compared, so an extra or missing run shows up as well as a wrong order. The form has
// to be shown before clicks and keys are sent. The shortcut text test needs no form.
class ControlTest : public vcl::testing::ScreenTest
{
protected:
    // The base set-up runs before the form is created. The layout has to exist before add() is
    // called, since add() uses f->layout() without a check.
    void SetUp() override
    {
        ScreenTest::SetUp();
        f = Create<TForm>(Application);
        new QVBoxLayout(f);
    }
    // The control comes in already made with its owner; this places it and hands the same pointer
    // back with its own type, so making and placing fit in one expression.
    template <class T> T* add(T* control)
    {
        f->layout()->addWidget(control);
        return control;
    }
    TForm* f = nullptr;
    QStringList log;
};

} // namespace

TEST_F(ControlTest, CheckBoxRunsOnClickForTheUserAndForCodeButNotWhenNothingChanges)
{
    auto* cb = add(new TCheckBox(f, "CheckBox1", "Pendentes"));
    cb->OnClick = [&](QObject*) { log << QString::number(cb->Checked()); };
    vcl::testing::ShowAndActivate(f);
    // The click checks the box and logs "1", the first SetChecked(false) logs "0", and the second
    // changes nothing and logs nothing. Going to grayed is a change too, and logs "0" because
    // Checked() is false in that state.
    Click(cb);
    cb->SetChecked(false);
    cb->SetChecked(false);
    cb->SetState(cbGrayed);
    EXPECT_EQ(log, QStringList({"1", "0", "0"}));
    EXPECT_EQ(cb->State(), cbGrayed);

    // from code, the handler's exception reaches the caller
    cb->OnClick = [](QObject*) { throw Exception("recusado"); };
    // The box is grayed at this point, so checking it is a real change and the handler does run.
    EXPECT_THROW(cb->SetChecked(true), Exception);
}

TEST_F(ControlTest, RadioGroupKeepsItsIndexAndRunsOnClickWhenItChanges)
{
    auto* rg = add(new TRadioGroup(f, "RadioGroup1", "Situação"));
    rg->SetItems({"Todos", "Pendentes", "Fechados"});
    rg->SetColumns(2);
    rg->OnClick = [&](QObject*) { log << QString::number(rg->ItemIndex()); };
    vcl::testing::ShowAndActivate(f);
    EXPECT_EQ(rg->ItemIndex(), -1);
    // From code, index 2 logs "2". The first click on button 0 logs "0" and the second one
    // nothing, as the index stays the same; -1 clears the choice and logs "-1".
    rg->SetItemIndex(2);
    Click(rg->Buttons(0));
    Click(rg->Buttons(0));
    rg->SetItemIndex(-1);
    EXPECT_EQ(log, QStringList({"2", "0", "-1"}));
    EXPECT_FALSE(rg->Buttons(0)->isChecked());
    // SetItems replaces the earlier three items instead of adding to them.
    rg->SetItems({"A", "B"});
    EXPECT_EQ(rg->Items(), QStringList({"A", "B"}));
}

TEST_F(ControlTest, GridLibraryRadioGroupChoosesByValueAndCanBeReadOnly)
{
    auto* rg = add(new TcxRadioGroup(f, "cxRadioGroup1", "Tipo Viagem"));
    rg->AddItem("Ida", "I");
    rg->AddItem("Volta", "V");
    rg->Properties.OnChange = [&](QObject*) { log << rg->EditValue().toString(); };
    vcl::testing::ShowAndActivate(f);
    // The value "V" belongs to the second item, so the index becomes 1. Setting it from code runs
    // OnChange, which gives the first log entry.
    rg->SetEditValue("V");
    EXPECT_EQ(rg->ItemIndex(), 1);
    rg->Properties.SetReadOnly(true);
    // While read-only, the click neither moves the index nor logs; the same click afterwards does
    // both and adds "I".
    Click(rg->Buttons(0));
    EXPECT_EQ(rg->ItemIndex(), 1);
    rg->Properties.SetReadOnly(false);
    Click(rg->Buttons(0));
    EXPECT_EQ(log, QStringList({"V", "I"}));
    // A value that belongs to no item is not kept: the group reads back as null.
    rg->SetEditValue("X");
    EXPECT_TRUE(rg->EditValue().isNull());
}

TEST_F(ControlTest, ComboBoxRunsItsHandlersOnlyForTheUsersChoice)
{
    auto* cb = add(new TComboBox(f, "ComboBox1", csDropDownList));
    cb->SetItems({"Débito", "Demonstrativo"});
    cb->OnChange = [&](QObject*) { log << "change " + cb->Text(); };
    cb->OnClick = [&](QObject*) { log << "click"; };
    vcl::testing::ShowAndActivate(f);
    cb->SetItemIndex(1);
    // Setting the text picks the item with that caption, index 0. This leaves an item below for
    // the Down key to move to.
    cb->SetText("Débito");
    EXPECT_EQ(cb->ItemIndex(), 0);
    EXPECT_TRUE(log.isEmpty());
    cb->setFocus();
    QTest::keyClick(cb, Qt::Key_Down);
    // For one choice by the user OnClick comes first and OnChange second, and the text has already
    // changed by then.
    EXPECT_EQ(log, QStringList({"click", "change Demonstrativo"}));
    // with a select handler the choice runs it instead of the change handler
    cb->OnSelect = [&](QObject*) { log << "select"; };
    QTest::keyClick(cb, Qt::Key_Up);
    EXPECT_EQ(log.mid(2), QStringList({"click", "select"}));

    // An editable box runs OnChange for typing as well. Only the last entry is compared, the one
    // holding both letters.
    auto* editable = add(new TComboBox(f, "ComboBox2"));
    editable->OnChange = [&](QObject*) { log << "typed " + editable->Text(); };
    editable->setFocus();
    QTest::keyClicks(editable, "ab");
    EXPECT_EQ(log.last(), "typed ab");
}

TEST_F(ControlTest, ListBoxesKeepItemsSelectionAndChecks)
{
    auto* lb = add(new TListBox(f, "ListBox1"));
    lb->AddItem("um", 1);
    lb->AddItem("dois", 2);
    lb->OnClick = [&](QObject*) { log << QString::number(lb->ItemIndex()); };
    vcl::testing::ShowAndActivate(f);
    lb->SetItemIndex(0);
    lb->setFocus();
    QTest::keyClick(lb, Qt::Key_Down);
    EXPECT_EQ(log, QStringList({"1"}));
    EXPECT_EQ(lb->ItemData(1).toInt(), 2);
    // The list has to allow several selected lines first, or the second SetSelected could not add
    // to the first.
    lb->SetMultiSelect(true);
    lb->SetSelected(0, true);
    lb->SetSelected(1, true);
    EXPECT_EQ(lb->SelCount(), 2);

    auto* cl = add(new TCheckListBox(f, "CheckListBox1"));
    cl->SetItems({"a", "b"});
    cl->OnClickCheck = [&](QObject*) { log << "check"; };
    cl->SetChecked(1, true);
    EXPECT_TRUE(cl->Checked(1));
    EXPECT_FALSE(cl->Checked(0));
    cl->item(0)->setCheckState(Qt::Checked); // as the user's click does
    EXPECT_EQ(log.last(), "check");
}

TEST_F(ControlTest, TabsCanBeHiddenAndShownAgainAndOnChangeIsTheUsers)
{
    auto* pc = add(new TPageControl(f, "PageControl1"));
    QList<TTabSheet*> tabs;
    for (const char* c : {"Receitas", "Despesas", "Adiantamento", "Fechamento Viagem"})
        tabs << new TTabSheet(pc, QString("TabSheet%1").arg(tabs.size() + 1), c);
    pc->OnChange = [&](QObject*) { log << pc->ActivePage()->Caption(); };
    vcl::testing::ShowAndActivate(f);
    ASSERT_EQ(pc->PageCount(), 4);
    EXPECT_EQ(tabs[2]->PageIndex(), 2);
    EXPECT_EQ(pc->tabText(3), "Fechamento Viagem");

    // Changing the page from code leaves the log empty, and so does hiding the active page below,
    // although that brings another page to the front.
    pc->SetActivePage(tabs[1]);
    EXPECT_TRUE(log.isEmpty());
    tabs[1]->SetTabVisible(false);
    // A hidden tab keeps its place: index 1 still means the same page, and showing it again puts
    // it back there.
    EXPECT_FALSE(pc->isTabVisible(1));
    EXPECT_NE(pc->ActivePage(), tabs[1]);
    tabs[1]->SetTabVisible(true);
    EXPECT_TRUE(pc->isTabVisible(1));
    // The first page is put in front so that the click on tab 3 is a change of page.
    pc->SetActivePage(tabs[0]);

    QTabBar* bar = pc->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(3).center());
    EXPECT_EQ(log, QStringList({"Fechamento Viagem"}));
    // OnChanging is asked before the page turns; setting allow to false leaves the fourth page
    // active.
    pc->OnChanging = [](QObject*, bool& allow) { allow = false; };
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    EXPECT_EQ(pc->ActivePage(), tabs[3]);
}

TEST_F(ControlTest, NotebookTurnsItsPagesByIndexOrCaption)
{
    auto* nb = add(new TNotebook(f, "Notebook1"));
    for (int i = 0; i < 3; ++i)
        new TPage(nb, QString("Page%1").arg(i), QString("Pagina%1").arg(i));
    nb->OnPageChanged = [&](QObject*) { log << nb->ActivePage(); };
    EXPECT_EQ(nb->PageIndex(), 0);
    // Unlike the page control, the notebook runs its handler for changes made by code. The unknown
    // caption "Nenhuma" and index 7 of a three-page notebook change nothing, so the log ends with
    // two entries.
    nb->SetPageIndex(2);
    nb->SetActivePage("Pagina1");
    nb->SetActivePage("Nenhuma");
    nb->SetPageIndex(7);
    EXPECT_EQ(log, QStringList({"Pagina2", "Pagina1"}));
}

TEST_F(ControlTest, ToolbarLinesUpItsButtonsAndSpeedButtonsTakeNoFocus)
{
    auto* bar = add(new TToolBar(f, "ToolBar1"));
    auto* b1 = new TSpeedButton(bar, "B_Novo", "&Novo");
    auto* sep = new TToolButton(bar, "Template_Separator1", tbsDivider);
    auto* b2 = new TSpeedButton(bar, "B_Sair", "&Sair");
    auto* images = new TImageList(f, "ImageList1");
    // The picture is twice as wide and high as what the list gives back, so the size check shows
    // that it is fitted to 16 by 16.
    QPixmap px(32, 32);
    px.fill(Qt::red);
    EXPECT_EQ(images->Add(px), 0);
    EXPECT_EQ(images->GetBitmap(0).size(), QSize(16, 16));
    bar->SetImages(images);
    auto* b3 = new TToolButton(bar, "ToolButton3");
    b3->SetImageIndex(0);
    EXPECT_FALSE(b3->icon().isNull());
    // Positions are compared after the form is shown, when the toolbar has laid out its buttons.
    vcl::testing::ShowAndActivate(f);
    EXPECT_LT(b1->x(), sep->x());
    EXPECT_LT(sep->x(), b2->x());
    EXPECT_EQ(b1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(sep->ClassName(), "TToolButton");
}

TEST_F(ControlTest, SpeedButtonGroupsActAsRadioButtons)
{
    auto* a = add(new TSpeedButton(f, "SpeedButtonA", "A"));
    auto* b = add(new TSpeedButton(f, "SpeedButtonB", "B"));
    // Sharing a group number other than 0 ties the two buttons together, so pressing B releases A.
    a->GroupIndex = b->GroupIndex = 1;
    a->SetDown(true);
    vcl::testing::ShowAndActivate(f);
    Click(b);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    Click(b); // stays down: the group may not be all up
    EXPECT_TRUE(b->Down());
}

TEST_F(ControlTest, BitmapButtonKindsBringTheirResultAndClose)
{
    auto* ok = add(new TBitBtn(f, "BitBtn1"));
    // Setting the kind fills in the modal result, the default flag and the caption together.
    ok->SetKind(bkOK);
    EXPECT_EQ(ok->ModalResult, mrOk);
    EXPECT_TRUE(ok->Default);
    EXPECT_EQ(ok->Caption(), "OK");
    auto* close = add(new TBitBtn(f, "BitBtn2"));
    close->SetKind(bkClose);
    vcl::testing::ShowAndActivate(f);
    // The form was not shown modally, and the button has no handler here: its kind alone closes
    // the form.
    close->Click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(close->ClassName(), "TBitBtn");
    EXPECT_NE(dynamic_cast<TButton*>(close), nullptr);
}

TEST_F(ControlTest, LabelsPanelsAndHints)
{
    auto* label = add(new TLabel(f, "Label1", "Nº &Viagem"));
    EXPECT_EQ(label->text(), "Nº Viagem"); // no control to focus: the accelerator is not shown
    EXPECT_EQ(label->Caption(), "Nº &Viagem");
    auto* panel = add(new TPanel(f, "Panel_ToolBar"));
    panel->SetColor(clWhite);
    EXPECT_EQ(panel->Color(), clWhite);
    auto* edit = add(new TEdit(f, "Edit1"));
    edit->SetColor(clMenu);
    EXPECT_EQ(edit->Color(), clMenu);
    auto* b = add(new TSpeedButton(f, "B_Grava", "&Grava"));
    // The bar splits a hint in two. The tooltip takes the short part before it, while Hint() gives
    // the whole text back.
    b->SetHint("Grava e fecha a tela|Grava o registro e fecha a janela");
    EXPECT_EQ(b->toolTip(), "Grava e fecha a tela");
    EXPECT_EQ(b->Hint(), "Grava e fecha a tela|Grava o registro e fecha a janela");
    b->SetShowHint(false);
    EXPECT_TRUE(b->toolTip().isEmpty());
    b->setEnabled(false);
    EXPECT_FALSE(b->Enabled());
    panel->setEnabled(false);
    EXPECT_TRUE(edit->Enabled()); // its own flag, not its parent's
}

TEST_F(ControlTest, MenuItemsShowTheirShortcutAndFormSubmenus)
{
    auto* menu = new TPopupMenu(f, "PopupMenu1");
    auto* novo = new TMenuItem(menu, "Novo1", "&Novo", TextToShortCut("Ins"));
    new TMenuItem(menu, "N1", "-");
    auto* mais = new TMenuItem(menu, "Mais1", "Mais");
    auto* sub = new TMenuItem(mais, "Sub1", "Sub", TextToShortCut("Ctrl+Del"));
    // The text drawn in the menu carries the shortcut after a tab character, but Caption() returns
    // what was set, without it.
    EXPECT_EQ(novo->text(), "&Novo\tIns");
    EXPECT_EQ(novo->Caption(), "&Novo");
    EXPECT_TRUE(menu->Items(1)->isSeparator());
    // The search goes down into submenus, since sub hangs under mais and not directly under the
    // menu.
    EXPECT_EQ(menu->FindShortCut(ShortCut(Qt::Key_Delete, Qt::ControlModifier)), sub);
    sub->OnClick = [&](QObject*) { log << "sub"; };
    // A disabled item ignores Click() from code too, and its shortcut is no longer found.
    sub->SetEnabled(false);
    sub->Click();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(menu->FindShortCut(ShortCut(Qt::Key_Delete, Qt::ControlModifier)), nullptr);
    // Deleting an item takes it out of its menu, so the count goes from 3 to 2.
    delete mais;
    EXPECT_EQ(menu->Count(), 2);
}

TEST(ShortCutText, RoundTripsTheNamesScreensUse)
{
    for (const char* t : {"Ins", "Ctrl+S", "Esc", "Alt+Enter", "Enter", "Ctrl+Del", "Ctrl+F", "Ctrl+P",
                          "Alt+F4", "Ctrl+Ins", "Ctrl+Enter", "Ctrl+F4", "F3", "F9", "Shift+Ctrl+A"})
        EXPECT_EQ(ShortCutToText(TextToShortCut(t)), QString(t));
    // A known modifier with an unknown key name gives 0, no shortcut at all, instead of a shortcut
    // made of the modifier alone.
    EXPECT_EQ(TextToShortCut("Ctrl+Nada"), 0);
    // The name "Enter" stands for Qt::Key_Enter, the keypad's key, and not for Qt::Key_Return.
    EXPECT_EQ(TextToShortCut("Ctrl+Enter"), ShortCut(Qt::Key_Enter, Qt::ControlModifier));
}

TEST_F(ControlTest, APopupMenuSeparatorShowsNoText)
{
    auto* menu = new TPopupMenu(f, "PopupMenu1");
    auto* n1 = new TMenuItem(menu, "N1", "-");
    auto* item = new TMenuItem(menu, "Item1", "&Sair");
    EXPECT_TRUE(n1->isSeparator());
    EXPECT_EQ(n1->text(), "");
    // The caption decides at any time whether an item is a separator: an ordinary item given "-"
    // turns into one and loses its text.
    item->SetCaption("-");
    EXPECT_TRUE(item->isSeparator());
    EXPECT_EQ(item->text(), "");
}
