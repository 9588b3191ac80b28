// Every way an action starts goes through the one guard: a shortcut whose handler clicks a button,
// a menu item, a key the form handles, Click() called by code from the running event loop. An
// abort ends the action silently, an error reaches the application's handler (where the error
// form sits), and the program goes on; called from code outside any event loop, or inside a
// guarded handler, Click() hands the exception to its caller as the classic controls do.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/Menus.h"
#include "tests/support/vcl/VclTesting.h"

#include <QEventLoop>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vcl;

namespace {

class TF_Acoes : public TForm
{
public:
    explicit TF_Acoes(TComponent* owner) : TForm(owner)
    {
        B_Transfere = new TSpeedButton(this, "B_Transfere", ">");
        PopupMenu1 = new TPopupMenu(this, "PopupMenu1");
        M_Transfere = new TMenuItem(PopupMenu1, "M_Transfere", "Transfere");
    }
    TSpeedButton* B_Transfere;
    TPopupMenu* PopupMenu1;
    TMenuItem* M_Transfere;
};

class ActionTest : public vcl::testing::ScreenTest
{
};

// Runs `start` from the running event loop, as the program's events run.
void fromTheEventLoop(const std::function<void()>& start)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        start();
        loop.quit();
    });
    loop.exec();
}

TEST_F(ActionTest, EveryWayAnActionStartsDropsTheAbortAndReportsTheError)
{
    auto* f = Create<TF_Acoes>(Application);
    vcl::testing::ShowAndActivate(f);
    QString failure; // what the click raises: empty for the silent abort
    int reported = 0;
    QString seen;
    Application->OnException = [&](QObject*, const std::exception& e) {
        ++reported;
        seen = ExceptionMessage(e);
    };
    int clicks = 0;
    auto fails = [&](QObject*) {
        ++clicks;
        if (failure.isEmpty()) Abort();
        throw Exception(failure);
    };
    f->B_Transfere->OnClick = fails;
    f->M_Transfere->OnClick = fails;
    // a shortcut of the screen's own that clicks the button, and a key the form handles
    auto* atalho = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right), f);
    QObject::connect(atalho, &QShortcut::activated, f, [f] { f->B_Transfere->Click(); });
    f->KeyPreview = true;
    f->OnKeyDown = [f](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F5) f->M_Transfere->Click();
    };

    struct Way
    {
        const char* name;
        std::function<void()> start;
    };
    const Way ways[] = {
        {"a shortcut that clicks the button",
         [f] { QTest::keyClick(f, Qt::Key_Right, Qt::ControlModifier); }},
        {"Click() called by code", [f] { f->B_Transfere->Click(); }},
        {"a menu item's Click() called by code", [f] { f->M_Transfere->Click(); }},
        {"a menu item triggered", [f] { f->M_Transfere->trigger(); }},
        {"a key the form handles", [f] { QTest::keyClick(f, Qt::Key_F5); }},
        {"the button clicked", [f] { vcl::testing::Click(f->B_Transfere); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        for (const QString& fault : {QString(), QStringLiteral("Selecione o item de destino!")}) {
            failure = fault;
            clicks = reported = 0;
            seen.clear();
            fromTheEventLoop(w.start);
            EXPECT_EQ(clicks, 1);
            EXPECT_EQ(reported, fault.isEmpty() ? 0 : 1);
            EXPECT_EQ(seen, fault);
        }
    }

    // code outside any event loop, and a guarded handler that clicks, hear of it themselves
    failure = QStringLiteral("recusado");
    EXPECT_THROW(f->B_Transfere->Click(), Exception);
    failure.clear();
    EXPECT_THROW(f->M_Transfere->Click(), EAbort);
    bool stopped = true;
    reported = 0;
    fromTheEventLoop([&] {
        Guard(f, [&] {
            f->B_Transfere->Click();
            stopped = false;
        });
    });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(reported, 0);

    // a guarded handler that runs a dialog's event loop: what starts inside that loop is the
    // loop's, not the handler's
    failure = QStringLiteral("dentro do diálogo");
    clicks = reported = 0;
    seen.clear();
    bool continued = false;
    fromTheEventLoop([&] {
        Guard(f, [&] {
            QEventLoop dialog;
            QTimer::singleShot(0, &dialog, [&] {
                f->B_Transfere->Click();
                dialog.quit();
            });
            dialog.exec();
            continued = true;
        });
    });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(seen, failure);
    EXPECT_TRUE(continued);
    f->Free();
}

} // namespace
