// Forms and components: ownership, naming, the creation and destruction handlers, modal and
// modeless showing with the close protocol, and hidden holder forms.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/vcl/VclTesting.h"

#include <gtest/gtest-spi.h>

#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace vcl;
using vcl::testing::Find;

namespace {

// A small screen built the way screens are: components created in the constructor, handlers bound
// to methods, and a record of what ran.
class TF_Teste : public TForm
{
    Q_OBJECT
public:
    // The components come first and the handlers are bound after them. OnCreate must be set in
    // here, because it runs once the constructor has finished. B_Ok and B_Sair are built on the
    // panel and Sair1 on the menu, yet all of them belong to the form.
    explicit TF_Teste(TComponent* owner) : TForm(owner)
    {
        Panel_ToolBar = new TPanel(this, "Panel_ToolBar");
        B_Ok = new TButton(Panel_ToolBar, "B_Ok", "&OK");
        B_Sair = new TSpeedButton(Panel_ToolBar, "B_Sair", "&Sair");
        Edit1 = new TEdit(this, "Edit1");
        PopupMenu1 = new TPopupMenu(this, "PopupMenu1");
        Sair1 = new TMenuItem(PopupMenu1, "Sair1", "&Sair", TextToShortCut("Esc"));
        auto* l = new QVBoxLayout(this);
        l->addWidget(Panel_ToolBar);
        l->addWidget(Edit1);
        B_Ok->ModalResult = mrOk;
        OnCreate = Method(this, &TF_Teste::FormCreate);
        OnShow = [this](QObject*) { log << "show"; };
        OnActivate = [this](QObject*) { log << "activate"; };
        // Hands the action chosen by the test back to the close protocol, so one class serves for
        // hiding, refusing and freeing.
        OnClose = [this](QObject*, TCloseAction& a) {
            log << "close";
            a = closeAction;
        };
        OnDestroy = [this](QObject*) { log << "destroy"; };
        B_Sair->OnClick = [this](QObject*) { Close(); };
    }

    // Records whether the button existed when the handler ran, which shows that creation handlers
    // follow the constructor.
    void FormCreate(QObject*)
    {
        // The creation handler finds the components already built.
        log << (B_Ok ? "create with components" : "create without components");
    }

    TPanel* Panel_ToolBar;
    TButton* B_Ok;
    TSpeedButton* B_Sair;
    TEdit* Edit1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Sair1;
    QStringList log;
    // Read each time the form closes, so a test may change it between two closings.
    TCloseAction closeAction = caHide;
};

// A subclass that declares Q_OBJECT is its own class for the walks that compare class names.
class TFlatSpeedButton : public TSpeedButton
{
    Q_OBJECT
public:
    using TSpeedButton::TSpeedButton;
};

// Forms are made with Create<>() or CreateForm(), and Script supplies modal drivers and expected
// error boxes. Many tests follow forms with QPointer, which turns null when the object is
// destroyed and so can be checked after a form was freed.
class FormTest : public vcl::testing::ScreenTest
{
};

} // namespace

TEST_F(FormTest, ComponentsAreOwnedByTheFormInCreationOrderWhateverTheirPanel)
{
    auto* f = Create<TF_Teste>(Application);
    QStringList names;
    for (int i = 0; i < f->ComponentCount(); ++i)
        names << f->Components(i)->Name();
    // This is creation order, not the widget tree: the buttons on the panel and the item of the
    // menu stand in the same flat list as the panel and the menu.
    EXPECT_EQ(names, QStringList({"Panel_ToolBar", "B_Ok", "B_Sair", "Edit1", "PopupMenu1", "Sair1"}));
    EXPECT_EQ(f->B_Sair->Owner(), f);
    EXPECT_EQ(f->Sair1->Owner(), f);
    // Component names are found without regard to case. The same rule makes "edit1" a duplicate of
    // "Edit1" at the end of the test.
    EXPECT_EQ(f->FindComponent("b_sair"), f->B_Sair);
    EXPECT_EQ(f->B_Sair->objectName(), "B_Sair");

    // class names as the walks over components compare them
    auto* flat = new TFlatSpeedButton(f->Panel_ToolBar, "B_Flat");
    EXPECT_EQ(f->B_Sair->ClassName(), "TSpeedButton");
    EXPECT_EQ(flat->ClassName(), "TFlatSpeedButton");
    EXPECT_EQ(f->Sair1->ClassName(), "TMenuItem");
    EXPECT_EQ(f->ClassName(), "TF_Teste");

    EXPECT_THROW(new TEdit(f, "edit1"), EComponentError);
}

TEST_F(FormTest, CreationHandlerRunsOnceAfterTheConstructorAndNamesTheForm)
{
    TF_Teste* F_Teste = nullptr;
    // Fills the variable passed in and has the creation handler run, so the log already holds its
    // entry on return.
    Application->CreateForm(F_Teste);
    ASSERT_NE(F_Teste, nullptr);
    EXPECT_EQ(F_Teste->log, QStringList({"create with components"}));
    EXPECT_EQ(F_Teste->Name(), "F_Teste");
    EXPECT_EQ(F_Teste->Owner(), Application);
    // A second call has no effect: the handler has run, and the log stays at one entry.
    F_Teste->AfterConstruction();
    EXPECT_EQ(F_Teste->log.size(), 1);

    // a second instance takes a name of its own, and both are found by name
    auto* second = Create<TF_Teste>(Application);
    EXPECT_EQ(second->Name(), "F_Teste_1");
    EXPECT_EQ(Screen->FindForm("f_teste"), F_Teste);
    // A dotted path names the form first and then a component on it. An unknown component gives
    // null instead of raising.
    EXPECT_EQ(FindGlobalComponent("F_Teste_1.B_Sair"), second->B_Sair);
    EXPECT_EQ(FindGlobalComponent("F_Teste.Nada"), nullptr);
}

TEST_F(FormTest, FailingCreationHandlerIsReportedAndTheFormStillExists)
{
    class TF_Falha : public TForm
    {
    public:
        explicit TF_Falha(TComponent* o) : TForm(o)
        {
            OnCreate = [](QObject*) { throw Exception("falhou na criação"); };
        }
    };
    // The exception from OnCreate ends in an error box and doesn't leave Create(), so the caller
    // still receives a usable pointer.
    Script.Expect(mtError, "falhou na criação.");
    auto* f = Create<TF_Falha>(Application);
    EXPECT_NE(Screen->FindForm(f->Name()), nullptr);
}

TEST_F(FormTest, FreeingTheOwnerRunsItsDestroyHandlerFirstThenFreesWhatItOwns)
{
    auto* owner = Create<TF_Teste>(Application);
    auto* child = Create<TF_Teste>(owner);
    QPointer<QObject> button = child->B_Sair;
    QPointer<QObject> menu = owner->Sair1;
    QStringList order;
    // Looks at the child's button from within the owner's handler. The logged 1 means that owned
    // objects still exist at that moment, so a destroy handler may use them.
    owner->OnDestroy = [&](QObject*) { order << QString("owner sees child: %1").arg(bool(button)); };
    child->OnDestroy = [&](QObject*) { order << "child"; };
    // The order is the owner's handler, then the child's, and the components are gone by the time
    // Free() returns.
    owner->Free();
    EXPECT_EQ(order, QStringList({"owner sees child: 1", "child"}));
    EXPECT_TRUE(button.isNull());
    EXPECT_TRUE(menu.isNull());
}

TEST_F(FormTest, EveryWayOfFreeingAFormRunsItsDestroyHandler)
{
    struct Way
    {
        const char* name;
        // Takes the form pointer by reference because FreeAndNil needs the variable itself. The
        // owner is passed for the case that frees the form through it.
        std::function<void(TF_Teste*& form, TF_Teste* owner)> free;
    };
    // Release() and closing with caFree put off the freeing. Delivering the posted events carries
    // it out before the checks.
    auto events = [] { QCoreApplication::sendPostedEvents(nullptr, 0); };
    const Way ways[] = {
        {"Free", [](TF_Teste*& f, TF_Teste*) { f->Free(); }},
        {"FreeAndNil", [](TF_Teste*& f, TF_Teste*) { FreeAndNil(f); }},
        {"Release",
         [&](TF_Teste*& f, TF_Teste*) {
             f->Release();
             events();
         }},
        {"closed with caFree",
         [&](TF_Teste*& f, TF_Teste*) {
             f->closeAction = caFree;
             f->Show();
             f->Close();
             events();
         }},
        {"closed with caFree from its modal showing",
         [&](TF_Teste*& f, TF_Teste*) {
             f->closeAction = caFree;
             Script.WhenModal("", [](TForm& form) { form.Close(); });
             f->ShowModal();
             events();
         }},
        {"its owner freed", [](TF_Teste*&, TF_Teste* owner) { owner->Free(); }},
        {"the application's forms freed, as at unloading",
         [](TF_Teste*&, TF_Teste*) { Application->DestroyComponents(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A QPointer, because two of the ways destroy the owner as well. The Free() at the end of
        // the loop is skipped for them.
        QPointer<TF_Teste> owner = Create<TF_Teste>(Application);
        TF_Teste* f = Create<TF_Teste>(owner);
        // Kept apart from f, which FreeAndNil clears and the other ways leave pointing at a
        // destroyed form.
        QPointer<TF_Teste> watch = f;
        bool destroyed = false;
        // Replaces the handler set by the constructor and writes to a local instead of the form's
        // log, which no longer exists after the freeing.
        f->OnDestroy = [&](QObject*) { destroyed = true; };
        way.free(f, owner);
        EXPECT_TRUE(destroyed);
        EXPECT_TRUE(watch.isNull());
        if (owner) owner->Free();
    }

    // delete cannot run the handler, the derived form being gone by then: it is refused aloud
    auto* deleted = Create<TF_Teste>(Application);
    EXPECT_NONFATAL_FAILURE(delete deleted, "destroyed without Free()");
}

TEST_F(FormTest, ButtonWithModalResultEndsTheModalLoop)
{
    auto* f = Create<TF_Teste>(Application);
    // Registered before ShowModal(), which blocks. The driver runs inside the modal loop and its
    // click on B_Ok makes the call return.
    Script.WhenModal("F_Teste", [](TForm& form) {
        auto* ok = Find<TButton>(&form, "B_Ok");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(Screen->ModalForm(), &form);
        vcl::testing::Click(ok);
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_FALSE(f->isVisible());
    // Show comes before activate, and a modal result also goes through the close handler. There is
    // no "destroy" entry: with caHide the form survives and is still the caller's to free.
    EXPECT_EQ(f->log, QStringList({"create with components", "show", "activate", "close"}));
    EXPECT_EQ(Screen->ModalForm(), nullptr);
}

TEST_F(FormTest, AltF4ClosesAFormWithoutAFrame)
{
    auto* f = Create<TF_Teste>(Application);
    // Without a frame the window has no close button of its own, so the key must be handled by the
    // form.
    f->BorderStyle = bsNone;
    Script.WhenModal("F_Teste", [](TForm& form) {
        // Sent to the widget with the focus, as a keyboard would, and to the form itself if
        // nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_F4,
                        Qt::AltModifier);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FormTest, CloseActionDecidesWhetherAModalFormGoes)
{
    struct Case
    {
        TCloseAction action;
        bool staysOpen;
        bool freed;
    };
    for (Case c : {Case{caHide, false, false}, Case{caNone, true, false}, Case{caFree, false, true}}) {
        SCOPED_TRACE(int(c.action));
        // The caFree case destroys the form, so it is held by a QPointer that can be tested
        // afterwards.
        QPointer<TF_Teste> f = Create<TF_Teste>(Application);
        f->closeAction = c.action;
        bool openAfterClose = false;
        Script.WhenModal("", [&](TForm& form) {
            // The button's handler calls Close(), so the closing runs with the action of the case.
            f->B_Sair->Click();
            QCoreApplication::processEvents();
            // the close protocol gives the result back when the form stays
            openAfterClose = form.ModalResult() == mrNone;
            // With caNone the form refuses to go. Ending the loop with mrIgnore lets ShowModal()
            // return, and that value, unlike the mrCancel of an ordinary Close(), shows that the
            // form had stayed open.
            if (openAfterClose) form.EndModal(mrIgnore);
        });
        TModalResult r = f->ShowModal();
        EXPECT_EQ(openAfterClose, c.staysOpen);
        EXPECT_EQ(r, c.staysOpen ? mrIgnore : mrCancel);
        // With caFree the form outlives ShowModal() until the posted events are delivered, so f is
        // tested after this call.
        QCoreApplication::sendPostedEvents(nullptr, 0);
        EXPECT_EQ(f.isNull(), c.freed);
        if (f) f->Free();
    }
}

TEST_F(FormTest, CloseQueryAndFailingCloseHandlerKeepTheModalFormOpen)
{
    auto* f = Create<TF_Teste>(Application);
    bool canClose = false;
    int attempts = 0;
    // Counts the attempts to close, for the OnClose handler below as well, and lets them through
    // once canClose is set.
    f->OnCloseQuery = [&](QObject*, bool& can) {
        ++attempts;
        can = canClose;
    };
    f->OnClose = [&](QObject*, TCloseAction&) {
        // The first attempt is stopped by the close query, the second is let through and raises
        // here, and the third, from SetModalResult(mrYes), closes the form. That makes the three
        // attempts counted at the end.
        if (attempts == 2) throw Exception("não pode fechar");
    };
    Script.Expect(mtError, "não pode fechar.");
    Script.WhenModal("F_Teste", [&](TForm& form) {
        f->Close(); // refused by the close query
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.Modal());
        canClose = true;
        f->Close(); // the close handler raises: reported, still open
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.Modal());
        EXPECT_EQ(form.ModalResult(), mrNone);
        f->SetModalResult(mrYes);
    });
    EXPECT_EQ(f->ShowModal(), mrYes);
    EXPECT_EQ(attempts, 3);
}

TEST_F(FormTest, ShowingAVisibleFormModallyRaises)
{
    auto* f = Create<TF_Teste>(Application);
    f->Show();
    // The form is already shown modelessly. The exception goes straight to the caller, as
    // ShowModal() is called from code and not from an event.
    EXPECT_THROW(f->ShowModal(), EInvalidOperation);
}

TEST_F(FormTest, ModelessFormClosesByItsCloseAction)
{
    QPointer<TF_Teste> f = Create<TF_Teste>(Application);
    vcl::testing::ShowAndActivate(f);
    EXPECT_EQ(Screen->ActiveForm(), f);
    f->B_Sair->Click();
    // A modeless form closed with caHide is merely hidden, so it can be shown again below with
    // another action.
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f.isNull());
    f->closeAction = caFree;
    f->Show();
    f->Close();
    EXPECT_FALSE(f.isNull()); // released once the event in progress is over
    QCoreApplication::sendPostedEvents(nullptr, 0);
    EXPECT_TRUE(f.isNull());
}

TEST_F(FormTest, HiddenHolderFormRunsItsShowHandlerAndStaysHidden)
{
    auto* holder = Create<TF_Teste>(Application);
    holder->Show();
    // Showing and hiding at once is enough to run OnShow, where a holder form may do its set-up,
    // without leaving it visible or active.
    holder->Hide();
    EXPECT_TRUE(holder->log.contains("show"));
    EXPECT_FALSE(holder->isVisible());
    EXPECT_NE(Screen->ActiveForm(), holder);
    // what it holds is reachable by name, as the trip screens reach their holders
    EXPECT_EQ(FindGlobalComponent(holder->Name() + ".Edit1"), holder->Edit1);
}

TEST_F(FormTest, WaitCursorComesBackOnEveryPath)
{
    try {
        // The object sets the hourglass and its destructor puts the cursor back, so the throw
        // below can't leave the wait cursor behind.
        TWaitCursor wait;
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw Exception("x");
    } catch (const Exception&) {
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Screen->SetCursor(crHourGlass);
    // Qt stacks override cursors, and each needs its own restore. Two busy cursors in a row
    // followed by a single crDefault must still leave no override, so changes may not pile up.
    Screen->SetCursor(crSQLWait);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

#include "test_forms.moc"

TEST_F(FormTest, AFormOpensCentredOnTheSizeItOpensWith)
{
    // contents that would like more room than the form gives them, and contents that need more
    struct Wide : QWidget
    {
        using QWidget::QWidget;
        // A preferred size larger than the form. It is a wish, so by itself it must not enlarge
        // the 300 pixel form.
        QSize sizeHint() const override { return {700, 500}; }
    };
    for (bool needsMore : {false, true}) {
        SCOPED_TRACE(needsMore);
        auto* f = Create<TForm>(Application);
        f->Position = poScreenCenter;
        f->resize(300, 200);
        auto* l = new QVBoxLayout(f);
        auto* contents = new Wide(f);
        // A minimum size is binding. The form has to grow to 500 pixels plus the layout's left and
        // right margins.
        if (needsMore) contents->setMinimumSize(500, 400);
        l->addWidget(contents);
        // The centre must be worked out from the final size. If it were taken for a width of 300
        // and the form then grew to 500, it would sit 100 pixels too far to the right.
        f->Show();
        const QRect area = f->screen()->availableGeometry();
        EXPECT_EQ(f->width(), needsMore ? 500 + 2 * l->contentsMargins().left() : 300);
        // One pixel of tolerance, because QRect::center() rounds to whole pixels.
        EXPECT_LE(std::abs(f->geometry().center().x() - area.center().x()), 1);
        EXPECT_LE(std::abs(f->geometry().center().y() - area.center().y()), 1);
        f->Free();
    }
}
