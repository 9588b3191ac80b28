// The accelerators of a window as Qt gives them: Alt with a caption's letter acts on the one visible
// control that shows it; two that show it at once make the key do nothing but move the focus. The
// check the screens' tests run over every window is held to what the keys really do here.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/vcl/Accelerators.h"
#include "tests/support/vcl/VclTesting.h"

#include <QTest>
#include <QVBoxLayout>

using namespace vcl;
using namespace Qt::StringLiterals;
using vcl::testing::AcceleratorFaults;
using vcl::testing::RepeatedAccelerators;

namespace {

class AcceleratorTest : public vcl::testing::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        f = Create<TForm>(Application);
        new QVBoxLayout(f);
    }
    template <class T> T* add(T* control, QWidget* parent = nullptr)
    {
        if (!parent) f->layout()->addWidget(control);
        return control;
    }
    template <class B> B* button(const char* name, const QString& caption, QWidget* parent = nullptr)
    {
        auto* b = add(new B(parent ? parent : f, QString::fromLatin1(name), caption), parent);
        b->OnClick = [this, name](QObject*) { clicked << QString::fromLatin1(name); };
        return b;
    }
    void press(Qt::Key k)
    {
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::keyClick(f->windowHandle(), k, Qt::AltModifier);
    }
    TForm* f = nullptr;
    QStringList clicked;
};

} // namespace

TEST_F(AcceleratorTest, ALetterShownTwiceDoesNothingAndIsNamedWithBothControls)
{
    button<TSpeedButton>("B_Cancela", u"&Cancelar"_s);
    button<TSpeedButton>("B_Conclui", u"&Concluir"_s);
    press(Qt::Key_C);
    EXPECT_EQ(clicked, QStringList());
    EXPECT_EQ(RepeatedAccelerators(f),
              QStringList{u"Alt+C: B_Cancela \"&Cancelar\", B_Conclui \"&Concluir\""_s});
    const QStringList faults = AcceleratorFaults(f);
    EXPECT_TRUE(faults.contains(u"B_Cancela \"&Cancelar\": Alt+C is claimed by another control too"_s))
        << faults.join(u"; "_s).toStdString();
}

TEST_F(AcceleratorTest, EachLetterShownOnceActsOnItsControl)
{
    button<TSpeedButton>("B_Cancela", u"C&ancelar"_s);
    button<TButton>("B_Conclui", u"&Concluir"_s);
    auto* edit = add(new TEdit(f, u"E_Nome"_s));
    auto* label = add(new TLabel(f, u"L_Nome"_s, u"&Nome"_s));
    label->SetFocusControl(edit);
    add(new TLabel(f, u"L_Solto"_s, u"&Cancelar"_s)); // focuses nothing: its letter is not shown
    EXPECT_EQ(RepeatedAccelerators(f), QStringList());
    EXPECT_EQ(AcceleratorFaults(f), QStringList());
    EXPECT_EQ(clicked, QStringList());
    press(Qt::Key_A);
    press(Qt::Key_C);
    EXPECT_EQ(clicked, (QStringList{u"B_Cancela"_s, u"B_Conclui"_s}));
    press(Qt::Key_N);
    EXPECT_EQ(f->focusWidget(), edit);
}

TEST_F(AcceleratorTest, PagesNeverShownTogetherMayShareALetterButNotWithWhatIsAlwaysShown)
{
    auto* pc = add(new TPageControl(f, u"PageControl1"_s));
    auto* p1 = new TTabSheet(pc, u"TabSheet1"_s, u"Um"_s);
    auto* p2 = new TTabSheet(pc, u"TabSheet2"_s, u"Dois"_s);
    button<TButton>("B_Um", u"&Modifica"_s, p1);
    button<TButton>("B_Dois", u"&Mostra"_s, p2);
    EXPECT_EQ(AcceleratorFaults(f), QStringList());
    press(Qt::Key_M);
    pc->SetActivePage(p2);
    press(Qt::Key_M);
    EXPECT_EQ(clicked, (QStringList{u"B_Um"_s, u"B_Dois"_s}));

    clicked.clear();
    f->hide();
    button<TButton>("B_Sempre", u"&Move"_s);
    const QStringList faults = AcceleratorFaults(f);
    EXPECT_TRUE(faults.contains(u"Alt+M: B_Dois \"&Mostra\", B_Sempre \"&Move\""_s))
        << faults.join(u"; "_s).toStdString();
    EXPECT_TRUE(faults.contains(u"Alt+M: B_Um \"&Modifica\", B_Sempre \"&Move\""_s))
        << faults.join(u"; "_s).toStdString();
    press(Qt::Key_M);
    EXPECT_EQ(clicked, QStringList());
}

TEST_F(AcceleratorTest, AHiddenControlTakesNoLetterADisabledOneTakesItBackWhenEnabled)
{
    button<TButton>("B_Oculto", u"&Exclui"_s)->setVisible(false);
    auto* desligado = button<TButton>("B_Desligado", u"&Grava"_s);
    desligado->setEnabled(false);
    button<TButton>("B_Exclui", u"&Exclui"_s);
    button<TButton>("B_Gera", u"&Gera"_s);
    press(Qt::Key_E);
    press(Qt::Key_G);
    EXPECT_EQ(clicked, (QStringList{u"B_Exclui"_s, u"B_Gera"_s}));
    EXPECT_EQ(RepeatedAccelerators(f), QStringList{u"Alt+G: B_Desligado \"&Grava\", B_Gera \"&Gera\""_s});
    desligado->setEnabled(true);
    press(Qt::Key_G);
    EXPECT_EQ(clicked, (QStringList{u"B_Exclui"_s, u"B_Gera"_s}));
}
