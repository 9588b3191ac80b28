// The query screen of the newer family: its toolbar, the search button that posts what is being
// typed, and the sort by a grid title, whatever the statement's shape.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "src/forms/base/C_Consult_Form5.h"
#include "tests/support/PluginScreen.h"

#include <QVBoxLayout>

using namespace vcl;

namespace {

// The smallest screen that can be sorted: a query feeds a data source, which feeds a grid in the
// client area. The three are public so that the tests can change the statement, click a title and
// read the rows back.
class TF_ConsultaTeste : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_ConsultaTeste(TComponent* owner) : TF_Consult_Form5(owner)
    {
        Q = new db::TQuery(this);
        Q->DatabaseName = QStringLiteral("Data_Base");
        DS = new db::TDataSource(this);
        DS->SetDataSet(Q);
        Grade = new TDBGrid(ClientArea, QStringLiteral("Grade"));
        Grade->SetDataSource(DS);
        auto* l = new QVBoxLayout(ClientArea);
        l->addWidget(Grade);
    }
    db::TQuery* Q;
    db::TDataSource* DS;
    TDBGrid* Grade;
};

class QueryScreen : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // The base's SetUp returns normally even when it skips or fails, so the fixture has to
        // look for itself before it uses the session.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        // The two columns sort differently on purpose: by COD the keys are 1, 2, 3, and by
        // DESCRICAO they are 2, 3, 1. The order of the keys alone therefore tells which sort took
        // place.
        session->executeScript("CREATE TABLE NIMBO_FIN.CONSULTA_TESTE (COD NUMBER(5) PRIMARY KEY, "
                               "DESCRICAO VARCHAR2(40));\n"
                               "INSERT INTO NIMBO_FIN.CONSULTA_TESTE VALUES (1, 'C');\n"
                               "INSERT INTO NIMBO_FIN.CONSULTA_TESTE VALUES (2, 'A');\n"
                               "INSERT INTO NIMBO_FIN.CONSULTA_TESTE VALUES (3, 'B');\n");
        tela = Create<TF_ConsultaTeste>(Application);
    }
    void TearDown() override
    {
        // The screen and its query go before the base takes down what they were built on. TearDown
        // also runs after a skipped SetUp, and then tela is still null.
        FreeAndNil(tela);
        PluginScreenTest::TearDown();
    }
    // Gives the first column of each row in the order the open query returns them. It walks the
    // live dataset, so the cursor is left at the end.
    QStringList ordem()
    {
        QStringList r;
        for (tela->Q->First(); !tela->Q->Eof(); tela->Q->Next())
            r << tela->Q->Fields(0).AsString();
        return r;
    }
    TF_ConsultaTeste* tela = nullptr;
};

TEST_F(QueryScreen, TheToolbarFollowsSair)
{
    QStringList nomes;
    // Qt keeps children in the order they were added, which gives the order of the buttons. The
    // cast leaves out children that are not widgets, such as a layout.
    for (QObject* c : tela->ToolBar1->children())
        if (auto* w = qobject_cast<QWidget*>(c)) nomes << w->objectName();
    EXPECT_EQ(nomes,
              (QStringList{"B_Sair", "ToolButton1", "B_Localiza", "b_detalhe", "b_imprime", "b_grafico"}));
    EXPECT_EQ(tela->B_Localiza->Caption(), QStringLiteral("&Localizar"));
    EXPECT_EQ(tela->b_grafico->Caption(), QStringLiteral("&Gráfico"));
    // The button is in the toolbar from the start but hidden, so the list of names above includes
    // it.
    EXPECT_FALSE(tela->b_grafico->Visible());
    EXPECT_EQ(tela->B_Sair->Hint(), QStringLiteral("Fechar a janela"));
}

TEST_F(QueryScreen, TheSearchButtonPostsTheEditInProgress)
{
    auto* edit = new TEdit(tela->ClientArea, QStringLiteral("Edit1"));
    tela->ClientArea->layout()->addWidget(edit);
    vcl::testing::ShowAndActivate(tela);
    // The box must hold the focus before the click. The handler is called directly, so no mouse
    // click moves the focus and the cleared ActiveControl afterwards is the handler's own doing.
    tela->SetActiveControl(edit);
    tela->B_LocalizaClick(tela->B_Localiza);
    EXPECT_EQ(tela->ActiveControl(), nullptr);
}

// Both texts are compared whole, line breaks included, so depois fixes where each marker goes as
// well as the clause.
struct Ordenacao
{
    const char* sql;
    const char* depois; // the statement after one click on the second column
};

TEST_F(QueryScreen, SortingRewritesOnlyFromTheOrderMarker)
{
    // When the order marker is missing, both markers are added at the end. When it is already
    // there, as in the third case, no WHERE marker is added: the marker moves to a line of its own
    // and the text after it is replaced. The sort uses the column's alias in quotes, since the
    // name has accents and mixed case.
    const Ordenacao casos[] = {
        // neither marker: both are added
        {"SELECT COD, DESCRICAO \"Descrição\" FROM NIMBO_FIN.CONSULTA_TESTE",
         "SELECT COD, DESCRICAO \"Descrição\" FROM NIMBO_FIN.CONSULTA_TESTE\n/* Clausula WHERE */\n"
         "/* Clausula ORDER BY */\nORDER BY \"Descrição\""},
        // the statement's own ORDER BY is replaced, not doubled; the one in the sub-select stays
        {"SELECT COD, DESCRICAO \"Descrição\" FROM (SELECT * FROM NIMBO_FIN.CONSULTA_TESTE ORDER BY COD)\n"
         "ORDER BY COD",
         "SELECT COD, DESCRICAO \"Descrição\" FROM (SELECT * FROM NIMBO_FIN.CONSULTA_TESTE ORDER BY COD)\n"
         "/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"Descrição\""},
        // the marker on the first line: what stands before it stays
        {"SELECT COD, DESCRICAO \"Descrição\" FROM NIMBO_FIN.CONSULTA_TESTE /* Clausula ORDER BY */ ORDER BY "
         "COD",
         "SELECT COD, DESCRICAO \"Descrição\" FROM NIMBO_FIN.CONSULTA_TESTE\n/* Clausula ORDER BY */\n"
         "ORDER BY \"Descrição\""},
        // a marker inside a literal is text
        {"SELECT COD, DESCRICAO \"Descrição\" FROM NIMBO_FIN.CONSULTA_TESTE\n"
         "WHERE DESCRICAO <> '/* Clausula ORDER BY */'",
         "SELECT COD, DESCRICAO \"Descrição\" FROM NIMBO_FIN.CONSULTA_TESTE\n"
         "WHERE DESCRICAO <> '/* Clausula ORDER BY */'\n/* Clausula WHERE */\n"
         "/* Clausula ORDER BY */\nORDER BY \"Descrição\""},
    };
    // The same query and grid serve all the cases. SetSQLText replaces the text left by the
    // previous sort, and Open brings back the columns that the title click needs.
    for (const Ordenacao& c : casos) {
        tela->Q->SetSQLText(QString::fromUtf8(c.sql));
        tela->Q->Open();
        tela->CliqueTitulo(tela->Grade->Columns(1));
        EXPECT_EQ(tela->Q->SQLText(), QString::fromUtf8(c.depois)) << c.sql;
        EXPECT_EQ(ordem(), (QStringList{"2", "3", "1"})) << c.sql;
        // a second click gives the same statement
        tela->CliqueTitulo(tela->Grade->Columns(1));
        EXPECT_EQ(tela->Q->SQLText(), QString::fromUtf8(c.depois)) << c.sql;
        // Sorting by the other column works on a statement that already carries both markers, and
        // the keys must return to 1, 2, 3.
        tela->CliqueTitulo(tela->Grade->Columns(0));
        EXPECT_EQ(ordem(), (QStringList{"1", "2", "3"})) << c.sql;
    }
}

} // namespace

#include "test_consult5.moc"
