// The report-screen base: the descendant's view and print handlers run behind one guard, which
// refuses a second click while either runs and is free again after a handler fails.

#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "src/reports/C_Print_Form5.h"
#include "tests/support/vcl/VclTesting.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// An option screen as the trip report's: "&Imprime" bound to the view handler.
class TF_Opcoes : public TF_Print_Form5
{
public:
    explicit TF_Opcoes(TComponent* owner) : TF_Print_Form5(owner)
    {
        B_Visualiza->OnClick = [this](QObject* s) { B_VisualizaClick(s); };
        B_Imprime->OnClick = [this](QObject* s) { B_VisualizaClick(s); };
    }
    void B_VisualizaClick(QObject* Sender)
    {
        senders << Sender;
        if (during) during();
    }
    QList<QObject*> senders;
    std::function<void()> during;
};

class PrintForm5 : public vcl::testing::ScreenTest
{
};

TEST_F(PrintForm5, ASecondClickWhileTheReportIsProducedIsRefused)
{
    TF_Opcoes* f = Create<TF_Opcoes>(Application);
    EXPECT_EQ(f->Caption(), QStringLiteral("Relatorio"));
    EXPECT_FALSE(f->B_Exportar->isVisibleTo(f));
    EXPECT_FALSE(f->B_Envia->isVisibleTo(f));

    // a click from inside the handler (its own message loop) comes through the guard
    bool inner = true;
    f->during = [&] {
        inner = Guard(f->B_Imprime, [&] { f->B_Imprime->Click(); }) &&
                Guard(f->B_Visualiza, [&] { f->B_Visualiza->Click(); });
    };
    f->B_Visualiza->Click();
    EXPECT_FALSE(inner); // refused, silently: no message box was shown
    EXPECT_EQ(f->senders, (QList<QObject*>{f->B_Visualiza}));

    // "&Imprime" runs the view handler, guarded too
    f->during = nullptr;
    f->B_Imprime->Click();
    EXPECT_EQ(f->senders.last(), f->B_Imprime);

    // after a handler raises, the next click runs normally
    f->during = [] { throw Exception(QStringLiteral("falha no relatório")); };
    EXPECT_THROW(f->B_Visualiza->Click(), Exception);
    f->during = nullptr;
    f->B_Visualiza->Click();
    EXPECT_EQ(f->senders.size(), 4);
    f->Free();
}

TEST_F(PrintForm5, TheBasesOwnHandlersDoNothing)
{
    TF_Print_Form5* f = Create<TF_Print_Form5>(Application);
    vcl::testing::ShowAndActivate(f);
    const int forms = Screen->FormCount();
    for (TSpeedButton* b : {f->B_Visualiza, f->B_Imprime}) {
        SCOPED_TRACE(b->Name().toStdString());
        // no box (the dialog script would fail the test), no report window, no exception, the
        // screen stays open
        EXPECT_NO_THROW(b->Click());
        EXPECT_EQ(Screen->FormCount(), forms);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->ModalResult(), mrNone);
    }
    f->Free();
}

} // namespace
