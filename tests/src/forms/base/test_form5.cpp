// The root and the closable screen of the newer family, driven as a user drives them: their window
// look, closing by the toolbar and by Esc, Enter through edits, a memo and a data grid, and the
// buttons that a screen adds to the toolbar.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Form5.h"
#include "tests/support/vcl/VclTesting.h"

#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace vcl;
using vcl::testing::Click;
using vcl::testing::Press;
using vcl::testing::ShowAndActivate;
using vcl::testing::Type;

namespace {

// A screen built on the base as screens are: its controls in the client area, a divider and a
// print button after "&Sair".
class TF_Teste5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Teste5(TComponent* owner) : TF_Single_Form5(owner)
    {
        // Added to the toolbar in the order they must appear, after the B_Sair that the base class
        // has already placed there.
        ToolButton1 = new TToolButton(ToolBar1, QStringLiteral("ToolButton1"), tbsDivider);
        B_Imprime = new TSpeedButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"));
        // Created and laid out in the order in which Enter is expected to move: Edit1, Edit2,
        // Memo1.
        Edit1 = new TEdit(ClientArea, QStringLiteral("Edit1"));
        Edit2 = new TEdit(ClientArea, QStringLiteral("Edit2"));
        Memo1 = new TMemo(ClientArea, QStringLiteral("Memo1"));
        DBGrid1 = new TDBGrid(ClientArea, QStringLiteral("DBGrid1"));
        auto* l = new QVBoxLayout(ClientArea);
        for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Memo1, DBGrid1})
            l->addWidget(w);
    }
    TToolButton* ToolButton1;
    TSpeedButton* B_Imprime;
    TEdit* Edit1;
    TEdit* Edit2;
    TMemo* Memo1;
    TDBGrid* DBGrid1;
};

// Gives each test a new TF_Teste5 that is created but not yet visible, so a test can attach data
// or post messages first and then call show().
class Form5Test : public vcl::testing::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        form = Create<TF_Teste5>(Application);
    }
    void show() { ShowAndActivate(form); }

    // A test that frees the form itself sets this back to null, so no dangling pointer stays in
    // the fixture.
    TF_Teste5* form = nullptr;
};

} // namespace

TEST_F(Form5Test, TheRootHasASingleBorderAndTheScreenIsSizeable)
{
    struct Case
    {
        const char* name;
        // A factory, so that each form is created in its own turn of the loop and both classes can
        // share one table.
        std::function<TForm*()> make;
        bool sizeable;
        bool minimise;
        bool keyPreview;
    };
    const Case cases[] = {
        {"root", [] { return Create<TF_Global_Form5>(Application); }, false, false, false},
        {"screen", [] { return Create<TF_Single_Form5>(Application); }, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm* f = c.make();
        ShowAndActivate(f);
        EXPECT_EQ(f->Caption(), QStringLiteral("<Inserir um Título>"));
        EXPECT_EQ(f->BorderStyle, c.sizeable ? bsSizeable : bsSingle);
        // A window of fixed size has equal minimum and maximum sizes; a sizeable one must not.
        EXPECT_EQ(f->minimumSize() != f->maximumSize(), c.sizeable);
        EXPECT_EQ(bool(f->windowFlags() & Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(f->KeyPreview, c.keyPreview);
        f->Free();
    }
}

TEST_F(Form5Test, SairClosesTheScreen)
{
    show();
    EXPECT_EQ(form->B_Sair->Caption(), QStringLiteral("&Sair"));
    EXPECT_EQ(form->B_Sair->Hint(), QStringLiteral("Fechar a tela"));
    Click(form->B_Sair);
    // The form is still read after closing, so closing has to hide it and not destroy it on the
    // spot.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form5Test, EscClosesThroughTheMenuItem)
{
    show();
    form->Edit1->SetFocus();
    // With the item disabled Esc must do nothing, which shows that the key acts through Sair1 and
    // not by closing the form directly. The focus is in an edit, so the form has to see the key
    // before or besides the focused control.
    form->Sair1->SetEnabled(false);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()); // no menu item, no closing

    form->Sair1->SetEnabled(true);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form5Test, ScreenButtonsFollowSair)
{
    show();
    // Positions are compared only after show(), once the toolbar has been laid out.
    EXPECT_LT(form->B_Sair->x(), form->ToolButton1->x());
    EXPECT_LT(form->ToolButton1->x(), form->B_Imprime->x());
}

TEST_F(Form5Test, EnterMovesToTheNextEditAndAMemoKeepsIt)
{
    show();
    form->Edit1->SetFocus();
    Type(QStringLiteral("a"));
    Press(Qt::Key_Return);
    EXPECT_EQ(form->ActiveControl(), form->Edit2);
    Press(Qt::Key_Return);
    EXPECT_EQ(form->ActiveControl(), form->Memo1);

    // Typed without setting the focus: it relies on the second Enter above having moved it to the
    // memo.
    Type(QStringLiteral("um"));
    Press(Qt::Key_Return);
    Type(QStringLiteral("dois"));
    EXPECT_EQ(form->ActiveControl(), form->Memo1);
    EXPECT_EQ(form->Memo1->Text(), QStringLiteral("um\ndois"));
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("a")); // the edit's Enter typed nothing
}

TEST_F(Form5Test, EnterInADataGridMovesThroughTheColumnsAndWraps)
{
    dbserver::SessionOptions o;
    // The database lives in memory and vanishes with the session, so nothing is left for other
    // tests.
    o.path = ":memory:";
    auto session = dbserver::Session::open(o);
    session->executeScript("CREATE TABLE NIMBO_FIN.BANCO (CODIGO_BANCO NUMBER(3), NOME VARCHAR2(40), "
                           "SIGLA VARCHAR2(5));\n"
                           "INSERT INTO NIMBO_FIN.BANCO VALUES (1, 'BANCO UM', 'BU');\n");
    db::TDatabase database(QStringLiteral("Data_Base"));
    // Only a raw pointer is handed over; the unique_ptr keeps ownership. Being declared later,
    // database is destroyed before session.
    database.SetHandle(session.get());
    // The query and the data source are owned by the form and go when it is freed.
    auto* q = new db::TQuery(form);
    q->SetSQLText(QStringLiteral("SELECT CODIGO_BANCO, NOME, SIGLA FROM NIMBO_FIN.BANCO"));
    auto* ds = new db::TDataSource(form);
    ds->SetDataSet(q);
    form->DBGrid1->SetDataSource(ds);
    q->Open();
    show();
    form->DBGrid1->SetFocus();
    form->DBGrid1->SetSelectedIndex(0);
    // Three columns, starting from index 0: Enter moves to 1, then 2, then wraps to 0 without the
    // focus leaving the grid.
    for (int expected : {1, 2, 0}) {
        Press(Qt::Key_Return);
        EXPECT_EQ(form->DBGrid1->SelectedIndex(), expected);
    }
    EXPECT_EQ(form->ActiveControl(), form->DBGrid1);
    // Locals die at the end of this body, before the fixture is torn down, so the form and its
    // open query cannot be left for later.
    form->Free(); // before the session it reads goes
    form = nullptr;
}

TEST_F(Form5Test, CreationLetsPendingMessagesRun)
{
    bool ran = false;
    // A queued call only posts an event to the form; it does not run here but when events are next
    // processed.
    QMetaObject::invokeMethod(
        form, [&] { ran = true; }, Qt::QueuedConnection);
    // Nothing else between the post and the check handles events, so ran can become true only if
    // creating a screen does.
    Create<TF_Single_Form5>(Application);
    EXPECT_TRUE(ran);
}

#include "test_form5.moc"
