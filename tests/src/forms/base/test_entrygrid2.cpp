// The browse list of the older family over a table of three thousand rows, driven as a user drives
// it: show with the session's rights, sort by the titles, filter through the dialog and without it,
// refresh one row, print; and what a user may type into the filter's criterion, the usual SQL
// injections included.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Consult_Form.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/forms/base/C_EntryGrid2.h"
#include "src/forms/base/C_Filter.h"
#include "src/forms/base/C_FiltroGlobal.h"
#include "src/forms/base/C_Listagens.h"
#include "tests/support/PluginScreen.h"

#include "platform/dbserver/Engine.h"

#include <QVBoxLayout>

using namespace vcl;
using vcl::testing::Click;

namespace {

// The expected statements of the tests below are built from this text, so it must stay free of the
// order marker and of quotes. LIMITE is there to prove that a bound parameter survives each
// rewriting of the statement; at 3000 it lets every row through.
const char* const BaseSQL =
    "SELECT CODIGO, NOME, VALOR, VENCIMENTO FROM NIMBO_FIN.LISTA_TESTE WHERE CODIGO <= :LIMITE";

// An empty record dialog: it adds only the object name, which the modal scripts look for, and a
// caption. What the tests see of rights and saving therefore comes from TF_DetailGrid2.
class TF_ListaDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_ListaDetalhe(TComponent* owner) : TF_DetailGrid2(owner)
    {
        setObjectName(QStringLiteral("F_ListaDetalhe"));
        SetCaption(QStringLiteral("Título"));
    }
};

// A list as the receivable screens write one: its query with cached updates, a grid on it, its
// record dialog, and the toolbar's new and alter bound to the dialog.
class TF_ListaTeste : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_ListaTeste(TComponent* owner) : TF_EntryGrid2(owner)
    {
        setObjectName(QStringLiteral("F_ListaTeste"));
        SetCaption(QStringLiteral("Títulos de Teste"));
        // OLD_CODIGO is the key as it was before the edit. Only NOME is written, so a change of
        // another column in the cache would not reach the table through this statement.
        upd.ModifySQL << QStringLiteral(
            "UPDATE NIMBO_FIN.LISTA_TESTE SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO");
        Q = new db::TQuery(this);
        Q->setObjectName(QStringLiteral("Q_Lista"));
        Q->SetSQLText(QString::fromLatin1(BaseSQL));
        Q->ParamByName(QStringLiteral("LIMITE")).SetAsInteger(3000);
        // With cached updates a posted edit stays in memory until ApplyUpdates, which then writes
        // it through upd. The tests on the view-only dialog and on AtualizaValueFields depend on
        // this delay.
        Q->CachedUpdates = true;
        Q->UpdateObject = &upd;
        // Counts real openings of the query. Comparing the counter before and after an action is
        // how the tests tell a reopened list from one left alone, which the rows by themselves
        // would not show.
        Q->AfterOpen = [this](db::TDataSet&) { ++aberturas; };
        // Ties the base class to this query: it is what show opens, what the filter rewrites and
        // what the title clicks sort, until SetMaintableFiltro names another.
        MainTable = Q;
        DS = new db::TDataSource(this);
        DS->SetDataSet(Q);
        Grade = new TDBGrid(ClientArea, QStringLiteral("Grade"));
        Grade->SetDataSource(DS);
        // The order of these calls fixes the indexes used by the tests: Columns(0) is CODIGO,
        // Columns(1) NOME and Columns(2) VALOR. VENCIMENTO has no column here but remains a field
        // that can be filtered and ordered by.
        Grade->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"));
        Grade->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
        Grade->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
        Grade->OnTitleClick = [this](TColumn& c) { OnCliqueTitulo(c); };
        // Gives Enter somewhere to go: it is the control after the grid, and the keyboard test
        // expects the focus to land on it.
        Edit1 = new TEdit(ClientArea, QStringLiteral("Edit1"));
        auto* l = new QVBoxLayout(ClientArea);
        l->addWidget(Grade);
        l->addWidget(Edit1);
        Grid = Grade;
        Detalhe = Create<TF_ListaDetalhe>(this);
        B_Novo->OnClick = [this](QObject*) { Detalhe->NovoRegistro(*Q); };
        // Assigning OnClick replaces the handler, so the base class's B_AlteraClick has to be
        // called by hand, and it runs before the dialog opens on the current row.
        B_Altera->OnClick = [this](QObject* s) {
            TF_EntryGrid2::B_AlteraClick(s);
            Detalhe->AlteraRegistro(*Q);
        };
    }
    db::TUpdateSQL upd;
    db::TQuery* Q;
    db::TDataSource* DS;
    TDBGrid* Grade;
    TEdit* Edit1;
    TF_ListaDetalhe* Detalhe;
    int aberturas = 0;
};

// Builds a fresh table and a fresh list for each test. The row counts expected below are worked
// out from the data inserted here, so a change to one row or formula shifts many of them.
class BrowseList : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A return here leaves only SetUp; the base has already marked the test as skipped or
        // failed, so its body will not run. GoogleTest still calls TearDown, which then meets a
        // null lista.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        // SENHA_TESTE is a second table that the list never reads. It exists so that a criterion
        // naming it would have real content to bring out, rather than being refused merely because
        // the table is missing.
        session->executeScript(
            "CREATE TABLE NIMBO_FIN.LISTA_TESTE (CODIGO NUMBER(6) PRIMARY KEY, NOME VARCHAR2(60),\n"
            "  VALOR NUMBER(15,2), VENCIMENTO DATE);\n"
            "CREATE TABLE NIMBO.SENHA_TESTE (USUARIO VARCHAR2(30), SENHA VARCHAR2(30));\n"
            "INSERT INTO NIMBO.SENHA_TESTE VALUES ('NIMBO', 'segredo');\n");
        // 3.000 rows: CLIENTE 0001 ..., VALOR 1,25 per code, due dates over a year from 10/12/2025.
        // written in the engine's own dialect, the file's (dates as day numbers) or PostgreSQL's
        session->engine().exec(
            session->engine().locksRows()
                ? "INSERT INTO nimbo_fin.lista_teste SELECT x, 'CLIENTE ' || right('000' || x, 4), x * 1.25, "
                  "timestamp '1899-12-30' + (46000 + x % 365) * interval '1 day' FROM generate_series(1, "
                  "3000) x"
                : "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
                  "INSERT INTO \"NIMBO_FIN.LISTA_TESTE\" SELECT x, 'CLIENTE ' || substr('000' || x, -4), "
                  "x * 1.25, 46000 + x % 365 FROM n");
        // Two rows leave the pattern. Row 7 carries an apostrophe to try the quoting, and row 8
        // has no name to try NULL. Counts by name must allow for both: 'CLIENTE 000%' finds 7
        // rows, not 9.
        session->execute("UPDATE NIMBO_FIN.LISTA_TESTE SET NOME = 'D''AVILA' WHERE CODIGO = 7");
        session->execute("UPDATE NIMBO_FIN.LISTA_TESTE SET NOME = NULL WHERE CODIGO = 8");
        lista = Create<TF_ListaTeste>(Application);
        // Taken before a test can register its own listing, since the registration is shared by
        // the whole program and would otherwise leak into the tests that follow.
        listagensDaCarga = ImpressaoListagens();
    }
    void TearDown() override
    {
        // The list goes before the base is torn down, the reverse of the order in which SetUp made
        // them.
        FreeAndNil(lista);
        RegistraImpressaoListagens(listagensDaCarga);
        PluginScreenTest::TearDown();
    }
    // Showing is what opens the query and applies the session's rights, so permissions have to be
    // in the table before this call.
    void mostra() { vcl::testing::ShowAndActivate(lista); }
    // A 1 denies the right and a 0 leaves it. The call inserts a row without replacing an earlier
    // one, so a test that changes the rights midway must delete the old row first.
    void nega(int insert, int update, int del)
    {
        dbserver::Binds b{
            {"I", dbserver::Value(insert)}, {"U", dbserver::Value(update)}, {"D", dbserver::Value(del)}};
        session->execute(
            "INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_INSERT, NO_UPDATE, "
            "NO_DELETE) VALUES ('NIMBO', 0, :I, :U, :D)",
            b);
    }
    // The first codes of the list, in its order.
    QStringList primeiros(int n = 3)
    {
        // Moves the cursor: it starts at the first row and stops on the one after the last code
        // read, or at the end. A test that wants the current row's values must read them before
        // calling this.
        QStringList r;
        int k = 0;
        for (lista->Q->First(); !lista->Q->Eof() && k < n; lista->Q->Next(), ++k)
            r << lista->Q->FieldByName(QStringLiteral("CODIGO")).AsString();
        return r;
    }
    int linhas() { return lista->Q->RecordCount(); }
    // Runs the filter dialog as the user does: the criterion typed, the order chosen, OK.
    void filtra(const QString& criterio, const QStringList& ordem = {}, bool desc = false)
    {
        // The script has to be registered before the button is pressed, because B_FiltroClick
        // returns only when the modal dialog has closed; the lambda runs inside that call.
        Script.WhenModal(QStringLiteral("F_FiltroGlobal"), [=](TForm& f) {
            auto& d = static_cast<TF_FiltroGlobal&>(f);
            // Replaces whatever criterion the dialog opened with, so successive calls do not add
            // up. The order is different: the columns given here are added to those the dialog
            // already shows as chosen.
            d.MemoWhere->SetText(criterio);
            // Set before any column is added, since the direction is kept with each column, as in
            // "VENCIMENTO desc". One call therefore gives all its columns the same direction.
            d.ckDesc->SetChecked(desc);
            for (const QString& campo : ordem) {
                // The position is looked up by name each time because adding a column takes it out
                // of this list and shifts those after it.
                d.ListFieldOrder->SetItemIndex(d.ListFieldOrder->Items().indexOf(campo));
                Click(d.B_adiciona);
            }
            Click(d.B_OK);
        });
        lista->B_FiltroClick(lista->B_Filtro);
    }

    TF_ListaTeste* lista = nullptr;
    // What the plug-in registered when it loaded, given back after each test.
    TImpressaoListagens listagensDaCarga;
};

TEST_F(BrowseList, TheToolbarAndTheMenuKeepTheirTextsAndKeys)
{
    QStringList nomes;
    // Children come in the order in which they were created, so the order is checked along with
    // the names. The cast skips children that are not widgets, such as a layout.
    for (QObject* c : lista->ToolBar1->children())
        if (auto* w = qobject_cast<QWidget*>(c)) nomes << w->objectName();
    EXPECT_EQ(nomes, (QStringList{"B_Novo", "B_Altera", "B_Exclui", "ToolButton5", "B_Filtro", "B_Print",
                                  "ToolButton6", "B_Sair"}));
    struct Botao
    {
        TSpeedButton* b;
        const char* caption;
        const char* hint;
    };
    for (const Botao& b : {Botao{lista->B_Novo, "&Novo", "Cria um novo registro"},
                           Botao{lista->B_Altera, "&Altera", "Altera o registro corrente"},
                           Botao{lista->B_Exclui, "&Exclui", "Exclui o registro corrente"},
                           Botao{lista->B_Filtro, "&Filtro", "Filtra os dados"},
                           Botao{lista->B_Print, "&Imprime", "Imprime relatório de conferência"},
                           Botao{lista->B_Sair, "&Sair", "Fechar a tela"}}) {
        EXPECT_EQ(b.b->Caption(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.b->Hint(), QString::fromUtf8(b.hint));
    }
    // Printing starts switched off; a list that can print has to enable the button itself, as the
    // printing test does.
    EXPECT_FALSE(lista->B_Print->Enabled());
    QStringList menu;
    // Each item becomes "name caption key". A separator has the caption "-" and no key, which
    // leaves the trailing space in "N1 - ".
    for (TMenuItem* i : lista->PopupMenu1->ItemList())
        menu << i->Name() + QLatin1Char(' ') + i->Caption() + QLatin1Char(' ') +
                    ShortCutToText(i->ShortCut());
    EXPECT_EQ(menu, (QStringList{"Novo1 &Novo Ins", "Altera1 &Altera Alt+Enter", "Exclui1 &Exclui Ctrl+Del",
                                 "N1 - ", "Filtro1 &Filtro Ctrl+F", "Imprime1 &Imprime Ctrl+P", "N2 - ",
                                 "Sair1 &Sair Alt+F4", "N3 - ", "Permisses1 Permissões "}));
}

TEST_F(BrowseList, ShowOpensTheListUnderTheSessionsRights)
{
    struct Caso
    {
        int insert, update, del;
    };
    // Each right is denied alone, then all three together, so that a right wired to the wrong
    // button shows up. The first case denies nothing and gives the normal state.
    for (const Caso& c : {Caso{0, 0, 0}, Caso{1, 0, 0}, Caso{0, 1, 0}, Caso{0, 0, 1}, Caso{1, 1, 1}}) {
        // Leaves one permission row for each pass, otherwise the denials of earlier cases would
        // still be in the table.
        session->execute("DELETE FROM NIMBO.PERMISSAO_PROGRAMA");
        nega(c.insert, c.update, c.del);
        // Closed on purpose: Active() after mostra then proves that showing opened the query, and
        // not that it was still open from the previous case.
        lista->Q->Close();
        mostra();
        EXPECT_TRUE(lista->Q->Active());
        EXPECT_EQ(lista->B_Novo->Enabled(), !c.insert);
        EXPECT_EQ(lista->Novo1->Enabled(), !c.insert);
        // A denied update does not disable the button. It turns into "&Visualiza", because the
        // record may still be opened for reading, whereas new and delete are simply disabled.
        EXPECT_EQ(lista->B_Altera->Caption(),
                  c.update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
        EXPECT_TRUE(lista->B_Altera->Enabled());
        EXPECT_TRUE(lista->Altera1->Enabled());
        EXPECT_EQ(lista->B_Exclui->Enabled(), !c.del);
        EXPECT_EQ(lista->Exclui1->Enabled(), !c.del);
        // Without hiding, the next mostra would find the form already on screen and would not go
        // through a new show with the new rights.
        lista->Hide();
    }
    // After five shows the base statement is still the original text: opening the list neither
    // wraps it nor adds to it.
    EXPECT_EQ(lista->GetSQLPrincipal(), QString::fromLatin1(BaseSQL));
    EXPECT_EQ(linhas(), 3000);
}

TEST_F(BrowseList, DeniedUpdateOpensTheRecordViewOnlyAndDeniedInsertTakesNewAway)
{
    nega(1, 1, 0);
    mostra();
    // Ins is Novo1's key: a disabled item does not fire.
    lista->Grade->setFocus();
    // Pressed before the dialog's script is registered, so that script cannot be what answers a
    // dialog opened by this key.
    vcl::testing::Press(Qt::Key_Insert);
    Script.WhenModal(QStringLiteral("F_ListaDetalhe"), [&](TForm& f) {
        EXPECT_FALSE(lista->Detalhe->B_Grava->isEnabled());
        EXPECT_FALSE(lista->Detalhe->Grava1->isEnabled());
        EXPECT_TRUE(lista->Detalhe->B_Sair->isEnabled());
        // The change is made from code, past the disabled save button, to check that closing a
        // view-only dialog drops it: the query is back in browse state and row 1 is still 'CLIENTE
        // 0001' in the database.
        lista->Q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("MUDOU"));
        f.Close();
    });
    Click(lista->B_Altera);
    EXPECT_EQ(lista->Q->State(), db::dsBrowse);
    EXPECT_EQ(QString::fromStdString(
                  session->scalar("SELECT NOME FROM NIMBO_FIN.LISTA_TESTE WHERE CODIGO = 1").text()),
              QStringLiteral("CLIENTE 0001"));
}

TEST_F(BrowseList, TitleClicksSortBothWaysAndAnotherTitleAscending)
{
    mostra();
    const QString base = QString::fromLatin1(BaseSQL);
    // The first click wraps the statement as a sub-select and adds the marker, the order and a
    // closing comment with the direction. The next clicks find that tail and replace it, so the
    // wrapping happens once.
    lista->OnCliqueTitulo(lista->Grade->Columns(1));
    EXPECT_EQ(lista->Q->SQLText(), "SELECT * FROM (" + base +
                                       ") X\n/* Clausula ORDER BY */\nORDER BY \"NOME\" ASC /* ORDER ASC */");
    EXPECT_EQ(primeiros(), (QStringList{"1", "2", "3"}));
    // The remembered order holds the column alone, in quotes and without a direction; the filter
    // dialog later shows it as the chosen column.
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"NOME\""));

    // The same column with ASC in place turns to DESC.
    lista->OnCliqueTitulo(lista->Grade->Columns(1));
    EXPECT_EQ(lista->Q->SQLText(),
              "SELECT * FROM (" + base +
                  ") X\n/* Clausula ORDER BY */\nORDER BY \"NOME\" DESC /* ORDER DESC */");
    // Descending gives NULL (8), then D'AVILA (7), since D comes after C, then 'CLIENTE 3000'.
    EXPECT_EQ(primeiros(),
              (QStringList{"8", "7", "3000"})); // the NULL name first, as descending orders put it
    EXPECT_EQ(linhas(), 3000);

    // A third click returns to ascending, so the direction alternates and there is no unsorted
    // state.
    lista->OnCliqueTitulo(lista->Grade->Columns(1));
    EXPECT_EQ(primeiros(), (QStringList{"1", "2", "3"}));

    // Another column starts ascending whatever the direction of the last one; after the click
    // above it was ASC, and the clicks on CODIGO in the filter test replace a descending order.
    lista->OnCliqueTitulo(lista->Grade->Columns(2));
    EXPECT_EQ(lista->Q->SQLText(),
              "SELECT * FROM (" + base +
                  ") X\n/* Clausula ORDER BY */\nORDER BY \"VALOR\" ASC /* ORDER ASC */");
    EXPECT_EQ(primeiros(), (QStringList{"1", "2", "3"}));
    lista->OnCliqueTitulo(lista->Grade->Columns(2));
    EXPECT_EQ(primeiros(), (QStringList{"3000", "2999", "2998"}));

    // The routine that other screens bind sorts ascending every time.
    OrdenaPorColuna(lista->Grade, lista->Grade->Columns(2));
    // The second call gives the same statement as the first, with no direction comment at its end.
    // That is the difference from OnCliqueTitulo, which would have turned to DESC here.
    OrdenaPorColuna(lista->Grade, lista->Grade->Columns(2));
    EXPECT_EQ(lista->Q->SQLText(),
              "SELECT * FROM (" + base + ") X\n/* Clausula ORDER BY */\nORDER BY \"VALOR\"");
    EXPECT_EQ(primeiros(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"VALOR\""));
}

TEST_F(BrowseList, TitleSortingFindsTheStatementsOwnMarkerOnly)
{
    struct Caso
    {
        const char* sql;
        const char* primeiro; // descending by name
        int linhas;
    };
    // Markers and an order text inside literals, a sub-select and a line comment at the end: the
    // statement is wrapped once, and the next clicks toggle the direction without touching it.
    const Caso casos[] = {
        {"SELECT CODIGO, NOME, VALOR, VENCIMENTO FROM NIMBO_FIN.LISTA_TESTE WHERE CODIGO <= :LIMITE\n"
         "AND NOME <> '/* Clausula ORDER BY */ ORDER BY \"NOME\" ASC /* ORDER ASC */'",
         "7", 2999},
        {"SELECT * FROM (SELECT CODIGO, NOME, VALOR, VENCIMENTO FROM NIMBO_FIN.LISTA_TESTE\n"
         "/* Clausula ORDER BY */ ORDER BY CODIGO DESC) WHERE CODIGO <= :LIMITE",
         "8", 3000},
        {"SELECT CODIGO, NOME, VALOR, VENCIMENTO FROM NIMBO_FIN.LISTA_TESTE WHERE CODIGO <= :LIMITE -- lista",
         "8", 3000},
    };
    for (const Caso& caso : casos) {
        const char* c = caso.sql;
        const QString sql = QString::fromUtf8(c);
        // LIMITE is not set again after the text changes, yet each case filters by it, so the
        // expected counts also require the parameter to keep its 3000.
        lista->Q->SetSQLText(sql);
        lista->Q->Open();
        // A statement ending in a line comment needs a line break before the closing parenthesis,
        // or ") X" would become part of the comment. The others are closed on the same line.
        const QString envolvido = "SELECT * FROM (" + sql + (sql.endsWith("lista") ? "\n" : "") + ") X";
        lista->OnCliqueTitulo(lista->Grade->Columns(1));
        EXPECT_EQ(lista->Q->SQLText(),
                  envolvido + "\n/* Clausula ORDER BY */\nORDER BY \"NOME\" ASC /* ORDER ASC */")
            << c;
        lista->OnCliqueTitulo(lista->Grade->Columns(1));
        EXPECT_EQ(lista->Q->SQLText(),
                  envolvido + "\n/* Clausula ORDER BY */\nORDER BY \"NOME\" DESC /* ORDER DESC */")
            << c;
        // Checked on the rows as well as on the text: an order placed in the sub-select or inside
        // the literal could look right and still not sort the list.
        EXPECT_EQ(primeiros(1), QStringList{caso.primeiro}) << c;
        EXPECT_EQ(linhas(), caso.linhas) << c;
    }
}

TEST_F(BrowseList, AGridOfTheDatasetsOwnColumnsSortsToo)
{
    // Its columns are made anew when the query reopens: the clicked one is not read afterwards.
    auto* grade = new TDBGrid(lista->ClientArea, QStringLiteral("Grade2"));
    grade->SetDataSource(lista->DS);
    mostra();
    lista->OnCliqueTitulo(grade->Columns(1));
    // The column is fetched from the grid again, because the reference used by the first click
    // died when the query reopened.
    lista->OnCliqueTitulo(grade->Columns(1));
    EXPECT_TRUE(lista->Q->SQLText().endsWith(QStringLiteral("ORDER BY \"NOME\" DESC /* ORDER DESC */")));
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"NOME\""));
}

TEST_F(BrowseList, FilterWithCriterionAndOrderThenTitleClicksKeepTheFilter)
{
    mostra();
    // VALOR >= 100 means code 80 and up (80 * 1.25 = 100), and 'CLIENTE 0%' stops at 999, which
    // leaves 999 - 80 + 1 = 920 rows.
    filtra(QStringLiteral("VALOR >= 100 AND NOME LIKE 'CLIENTE 0%'"), {QStringLiteral("VENCIMENTO")}, true);
    const QString base = QString::fromLatin1(BaseSQL);
    // The values leave the text and become FILTRO_1 and FILTRO_2, numbered in the order in which
    // they appear. The column names come back quoted, and the base's own LIMITE stays beside them.
    EXPECT_EQ(lista->Q->SQLText(), "SELECT * FROM ( " + base +
                                       ") X\n where (\"VALOR\" >= :FILTRO_1 AND \"NOME\" LIKE :FILTRO_2)\n"
                                       "/* Clausula ORDER BY */\n order by \"VENCIMENTO\" desc");
    EXPECT_EQ(lista->Q->ParamByName(QStringLiteral("FILTRO_2")).AsString(), QStringLiteral("CLIENTE 0%"));
    EXPECT_EQ(lista->Q->ParamByName(QStringLiteral("LIMITE")).AsInteger(), 3000);
    EXPECT_EQ(linhas(), 920); // 80 .. 999
    // Read before primeiros moves the cursor. The latest due date belongs to remainder 364, as in
    // codes 364 and 729, and is 09/12/2025 plus 364 days.
    EXPECT_EQ(lista->Q->FieldByName(QStringLiteral("VENCIMENTO")).AsDateTime().date(),
              QDate(2025, 12, 9).addDays(364));
    EXPECT_EQ(lista->GetCriterioFiltro(), QStringLiteral("VALOR >= 100 AND NOME LIKE 'CLIENTE 0%'"));
    // In the remembered order the quotes enclose column and direction together, "VENCIMENTO desc",
    // while the statement quotes the column only. Code that sets this field must use the first
    // form.
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"VENCIMENTO desc\""));

    // A title click replaces only the order: twice, and the statement and its filter stay.
    for (const char* direcao : {"ASC /* ORDER ASC */", "DESC /* ORDER DESC */"}) {
        // The filter has already left the marker, so the click does not wrap again: the text keeps
        // the filter's own spacing, "( " and " )", and only what follows the marker changes.
        lista->OnCliqueTitulo(lista->Grade->Columns(0));
        EXPECT_EQ(lista->Q->SQLText(),
                  "SELECT * FROM ( " + base +
                      ") X\n where (\"VALOR\" >= :FILTRO_1 AND \"NOME\" LIKE :FILTRO_2)\n"
                      "/* Clausula ORDER BY */\nORDER BY \"CODIGO\" " +
                      QString::fromLatin1(direcao));
        EXPECT_EQ(linhas(), 920);
    }
    EXPECT_EQ(primeiros(1), QStringList{"999"});

    // The dialog opens again on what was chosen, and Restaurar gives the criterion back.
    Script.WhenModal(QStringLiteral("F_FiltroGlobal"), [&](TForm& f) {
        auto& d = static_cast<TF_FiltroGlobal&>(f);
        EXPECT_EQ(d.MemoWhere->Text(), QStringLiteral("VALOR >= 100 AND NOME LIKE 'CLIENTE 0%'"));
        // A chosen column moves from the available list to the selected one, so CODIGO is missing
        // from ListFieldOrder. ListFieldWhere keeps all four, as a column may be compared more
        // than once.
        EXPECT_EQ(d.ListFieldOrderSelect->Items(), QStringList{"CODIGO"});
        EXPECT_EQ(d.ListFieldOrder->Items(), (QStringList{"NOME", "VALOR", "VENCIMENTO"}));
        EXPECT_EQ(d.ListFieldWhere->Items(), (QStringList{"CODIGO", "NOME", "VALOR", "VENCIMENTO"}));
        // SpeedButton1 empties the criterion and SpeedButton2 brings back the one the dialog
        // opened with.
        Click(d.SpeedButton1);
        EXPECT_EQ(d.MemoWhere->Text(), QString());
        Click(d.SpeedButton2);
        EXPECT_EQ(d.MemoWhere->Text(), QStringLiteral("VALOR >= 100 AND NOME LIKE 'CLIENTE 0%'"));
        d.ListFieldOrderSelect->SetItemIndex(0);
        // Removing puts CODIGO back in its original place at the head of the list, not at the end.
        Click(d.B_Remove);
        EXPECT_EQ(d.ListFieldOrder->Items(), (QStringList{"CODIGO", "NOME", "VALOR", "VENCIMENTO"}));
        Click(d.B_Cancela);
    });
    const int aberturas = lista->aberturas;
    lista->B_FiltroClick(lista->B_Filtro);
    EXPECT_EQ(lista->aberturas, aberturas); // cancelled: nothing changes
    EXPECT_EQ(primeiros(1), QStringList{"999"});
}

TEST_F(BrowseList, TheSameStatementDoesNotReopenButOtherValuesDo)
{
    mostra();
    filtra(QStringLiteral("NOME LIKE 'CLIENTE 1%'"));
    // Codes 1000 to 1999.
    EXPECT_EQ(linhas(), 1000);
    const int aberturas = lista->aberturas;
    // Keywords and names in another letter case give the same statement with the same values.
    filtra(QStringLiteral("nome like 'CLIENTE 1%'"));
    // Both spellings come out as the same statement with the same bound value, so the query is
    // left open and the user keeps the current row.
    EXPECT_EQ(lista->aberturas, aberturas);
    // Here the text is again identical, and only FILTRO_1 differs. Comparing statements alone
    // would miss the change and leave the old rows on screen.
    filtra(QStringLiteral("NOME LIKE 'CLIENTE 2%'"));
    EXPECT_EQ(lista->aberturas, aberturas + 1);
    EXPECT_EQ(primeiros(1), QStringList{"2000"});
    // An empty criterion: every row of the base statement, wrapped.
    filtra(QString());
    EXPECT_EQ(lista->Q->SQLText(), "SELECT * FROM ( " + QString::fromLatin1(BaseSQL) + ") X");
    EXPECT_EQ(linhas(), 3000);
}

TEST_F(BrowseList, AplicaFiltroAddsTheExtraConditionWithoutTheDialog)
{
    mostra();
    filtra(QStringLiteral("CODIGO < 100"), {QStringLiteral("NOME")});
    // The criterion and order of the last filter are used again, and the extra condition is joined
    // with AND in its own parentheses, so an OR inside either part cannot change the other. Unlike
    // the criterion, it enters the statement as written, without bound values.
    lista->AplicaFiltro(QStringLiteral("MOD(CODIGO, 10) = 0"));
    EXPECT_EQ(lista->Q->SQLText(), "SELECT * FROM ( " + QString::fromLatin1(BaseSQL) +
                                       ") X\n where (\"CODIGO\" < :FILTRO_1) AND (MOD(CODIGO, 10) = 0)\n"
                                       "/* Clausula ORDER BY */\n order by NOME");
    // Codes 10, 20 and so on to 90.
    EXPECT_EQ(linhas(), 9);
    EXPECT_EQ(lista->ULTIMA_CONDICAO_EXTRA, QStringLiteral("MOD(CODIGO, 10) = 0"));
    // The button filters with it too.
    filtra(QStringLiteral("CODIGO < 50"), {});
    // The extra condition was remembered: 10, 20, 30 and 40 pass, where CODIGO < 50 alone would
    // give 49 rows.
    EXPECT_EQ(linhas(), 4);

    // A condition the database refuses: the filter's message, the action aborted, the list as it was.
    Script.ExpectContaining(
        mtError, QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"));
    const QString antes = lista->Q->SQLText();
    // The failure is found only when the database opens the new statement, so the old text has to
    // be put back and opened again. The extra condition is also remembered only on success,
    // otherwise each later filter would fail with it.
    EXPECT_THROW(lista->AplicaFiltro(QStringLiteral("COLUNA_QUE_NAO_EXISTE = 1")), EAbort);
    EXPECT_EQ(lista->Q->SQLText(), antes);
    EXPECT_TRUE(lista->Q->Active());
    EXPECT_EQ(lista->ULTIMA_CONDICAO_EXTRA, QStringLiteral("MOD(CODIGO, 10) = 0"));
}

TEST_F(BrowseList, AnOrderOfSeveralColumnsQuotesTheDescendingOnes)
{
    mostra();
    // Setting the remembered fields stands for an earlier use of the dialog, as AplicaFiltro reads
    // them. The list is separated by commas, and an entry containing a space needs quotes around
    // it.
    lista->ULTIMO_ORDER_BY_Filtro = QStringLiteral("NOME,\"VENCIMENTO desc\"");
    lista->ULTIMO_CRITERIO_Filtro = QStringLiteral("CODIGO < 20");
    lista->AplicaFiltro(QString());
    EXPECT_TRUE(lista->Q->SQLText().endsWith(
        QStringLiteral("\n/* Clausula ORDER BY */\n order by NOME,\"VENCIMENTO\" desc")));
    // NOME alone decides the order, as no two names are equal; the descending VENCIMENTO would
    // only break ties.
    EXPECT_EQ(primeiros(), (QStringList{"1", "2", "3"}));
    // an order column the list does not have is refused like a criterion
    lista->ULTIMO_ORDER_BY_Filtro = QStringLiteral("\"NOME; DROP\"");
    Script.Expect(mtError,
                  QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"
                                 "Não foi entendido na classificação: \"NOME; DROP\" não é um campo desta "
                                 "lista."));
    EXPECT_THROW(lista->AplicaFiltro(QString()), EAbort);
}

TEST_F(BrowseList, SetMaintableFiltroFiltersAndSortsAnotherQuery)
{
    auto* outra = new db::TQuery(lista);
    outra->SetSQLText(QStringLiteral("SELECT CODIGO, NOME FROM NIMBO_FIN.LISTA_TESTE"));
    auto* ds = new db::TDataSource(lista);
    ds->SetDataSet(outra);
    auto* grade = new TDBGrid(lista->ClientArea, QStringLiteral("Grade2"));
    grade->SetDataSource(ds);
    grade->AddColumn(QStringLiteral("CODIGO"));
    outra->Open();
    // From here on filter and titles work on outra, while MainTable is still the query that the
    // form shows in Grade. It comes before mostra, with outra already open.
    lista->SetMaintableFiltro(outra);
    mostra();
    EXPECT_EQ(lista->GetSQLPrincipal(), QStringLiteral("SELECT CODIGO, NOME FROM NIMBO_FIN.LISTA_TESTE"));
    filtra(QStringLiteral("CODIGO <= 10"));
    EXPECT_EQ(outra->RecordCount(), 10);
    // The list's own query keeps its statement: the filter went to outra alone.
    EXPECT_EQ(lista->Q->SQLText(), QString::fromLatin1(BaseSQL));
    lista->OnCliqueTitulo(lista->Grade->Columns(1));
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, QString()); // the list's own query is not the filtered one
    lista->OnCliqueTitulo(grade->Columns(0));
    // Sorting outra wraps nothing away: the ten rows of its filter are still there after the
    // click.
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"CODIGO\""));
    EXPECT_EQ(outra->RecordCount(), 10);
}

TEST_F(BrowseList, AClosedListIsStillFilteredByItsColumns)
{
    mostra();
    lista->Q->Close();
    // With the query closed the dialog must still know the columns and their types to bind the
    // value. Applying the filter opens the query again, as the count shows.
    filtra(QStringLiteral("CODIGO = 5"));
    EXPECT_EQ(linhas(), 1);
}

// A criterion as typed in the dialog and the number of rows it must find among the 3000.
struct Criterio
{
    const char* texto;
    int linhas;
};

TEST_F(BrowseList, TheCriterionTakesColumnsOperatorsAndValuesOfEachKind)
{
    mostra();
    // Some counts: LIKE '299%' finds 299 and 2990 to 2999, 11 rows. '1.250,00' is read with the
    // Brazilian separators and is code 1000. A due date repeats every 365 codes, so 10/12/2025
    // belongs to 1, 366 and on to 2921, 9 rows. NOT LIKE finds only D'AVILA, because NULL matches
    // neither way. ROUND(VALOR) = 4 finds code 3, whose value is 3.75.
    const Criterio casos[] = {
        {"CODIGO BETWEEN 10 AND 19", 10},
        {"CODIGO NOT BETWEEN 10 AND 2999", 10},
        {"CODIGO IN (1, 2, 3000, 4000)", 3},
        {"NOT (CODIGO > 5) OR CODIGO = 3000", 6},
        {"codigo < 3 or codigo > 2998", 4},
        {"NOME IS NULL", 1},
        {"NOME IS NOT NULL AND CODIGO <= 10", 9},
        {"\"NOME\" = 'D''AVILA'", 1},
        {"NOME NOT LIKE 'CLIENTE%'", 1},
        {"CODIGO LIKE '299%'", 11},
        {"NOME IN ('CLIENTE 0001', 'D''AVILA')", 2},
        {"VALOR = 12.50", 1},
        {"VALOR = '1.250,00'", 1},
        {"VALOR > -1 AND VALOR <= 2.5", 2},
        {"VALOR <> 1.25 AND CODIGO != 3 AND CODIGO < 5", 2},
        {"VENCIMENTO = '10/12/2025'", 9},
        {"VENCIMENTO = TO_DATE('10/12/2025', 'DD-MM-YYYY')", 9},
        {"VENCIMENTO BETWEEN '01/01/2026' AND '02/01/2026'", 18},
        {"VALOR > CODIGO AND CODIGO < 10", 9},
        {"((CODIGO = 1) OR (CODIGO = 2)) AND NOT NOME IS NULL", 2},
        // the everyday functions and arithmetic, their values bound by what they are compared with
        {"UPPER(NOME) LIKE 'CLIENTE 000%'", 7},
        {"lower(NOME) like 'cliente 000%'", 7},
        {"NVL(NOME, 'SEM NOME') = 'SEM NOME'", 1},
        {"NVL(VALOR,0) > 3740", 8},
        {"SUBSTR(NOME,1,9) = 'CLIENTE 1'", 1000},
        {"TRUNC(VENCIMENTO) = '10/12/2025'", 9},
        {"VALOR * 2 > 7480", 8},
        {"VALOR / 1.25 <= 3", 3},
        {"CODIGO + 1 = 3000", 1},
        {"VENCIMENTO + 1 = '11/12/2025'", 9},
        {"-CODIGO < -2995", 5},
        {"ROUND(VALOR) = 4", 1},
        {"ABS(CODIGO - 10) <= 1", 3},
        {"LENGTH(NOME) = 7", 1},
        {"TRIM(' D''AVILA ') = NOME", 1},
        {"100 < CODIGO AND CODIGO < 103", 2},
        {"UPPER(NOME) = 'X'", 0},
    };
    for (const Criterio& c : casos) {
        filtra(QString::fromUtf8(c.texto));
        EXPECT_EQ(linhas(), c.linhas) << c.texto;
        // The base statement has no apostrophe, so one found here could only come from a value
        // copied into the text.
        EXPECT_FALSE(lista->Q->SQLText().contains(QLatin1Char('\''))) << c.texto; // every value is bound
    }
}

TEST_F(BrowseList, InjectionsAreRefusedOrSearchedForLiterally)
{
    mostra();
    const QString erro =
        QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r");
    struct Injecao
    {
        const char* criterio;
        const char* mensagem; // the refusal, or null when the text is searched for as it is
    };
    // A refusal names the first piece that does not fit. 'D'AVILA' closes after D, which leaves
    // AVILA over. A comparison must involve a column, so 1 = 1 is refused while CODIGO + 1 = 3000
    // is accepted. The last three are well-formed strings that merely look like SQL; they are
    // bound and match no name.
    const Injecao casos[] = {
        {"NOME = 'D'AVILA'", "Não foi entendido no critério: \"AVILA\"."},
        {"NOME = 'D''AVILA", "O texto 'D''AVILA não tem a aspa final."},
        {"NOME = '' OR '1'='1'", "Não foi entendido no critério: \"'1'\"."},
        {"CODIGO IN (SELECT CODIGO FROM NIMBO.SENHA_TESTE)", "Não foi entendido no critério: \"SELECT\"."},
        {"CODIGO = (SELECT 1 FROM DUAL)", "Não foi entendido no critério: \"(\"."},
        {"CODIGO = 1 -- AND CODIGO = 2", "Não foi entendido no critério: \"--\"."},
        {"CODIGO = 1 /* comentário */", "Não foi entendido no critério: \"/*\"."},
        {"CODIGO = 1; DELETE FROM NIMBO_FIN.LISTA_TESTE", "Não foi entendido no critério: \";\"."},
        {"CODIGO = 1 UNION SELECT USUARIO, SENHA, 1, SYSDATE FROM NIMBO.SENHA_TESTE",
         "Não foi entendido no critério: \"UNION\"."},
        {"CODIGO = 1) UNION SELECT * FROM (SELECT 1 FROM DUAL", "Não foi entendido no critério: \")\"."},
        {"SENHA = 'segredo'", "Não foi entendido no critério: \"SENHA\" não é um campo desta lista."},
        {"DBMS_PIPE(NOME) = 'X'",
         "Não foi entendido no critério: a função DBMS_PIPE não é das que o filtro aceita."},
        {"UPPER(SENHA) = 'SEGREDO'", "Não foi entendido no critério: \"SENHA\" não é um campo desta lista."},
        {"SUBSTR(NOME) = 'X'", "A função SUBSTR pede de 2 a 3 argumentos: SUBSTR(NOME)."},
        {"NVL(NOME, (SELECT SENHA FROM NIMBO.SENHA_TESTE)) = 'segredo'",
         "Não foi entendido no critério: \"(\"."},
        {"NOME * 2 > 1", "NOME não é número nem data: não entra na conta NOME * 2."},
        {"VENCIMENTO * 2 > 1", "A data VENCIMENTO só soma ou subtrai dias: VENCIMENTO * 2."},
        {"1 + 1 = 2", "Não foi entendido no critério: \"1\"."},
        {"UPPER('X') = 'X'", "Não foi entendido no critério: \"UPPER\"."},
        {"VALOR > 'abc'", "O valor 'abc' não é um número válido para o campo VALOR."},
        {"VALOR = 1 OR 1 = 1", "Não foi entendido no critério: \"1\"."},
        {"VENCIMENTO = 5", "O valor 5 não é uma data válida para o campo VENCIMENTO (use DD/MM/AAAA)."},
        {"VENCIMENTO = '31/02/2024'",
         "O valor '31/02/2024' não é uma data válida para o campo VENCIMENTO (use DD/MM/AAAA)."},
        {"NOME LIKE 'A%' ESCAPE '\\'", "Não foi entendido no critério: \"ESCAPE\"."},
        {"NOME = 'A' || 'B'", "Não foi entendido no critério: \"||\"."},
        {"CODIGO = 1 AND", "O critério termina antes do esperado."},
        {"NOME = ''' OR ''1''=''1'", nullptr},
        {"NOME LIKE '%'' UNION SELECT SENHA FROM NIMBO.SENHA_TESTE --%'", nullptr},
        {"NOME = '; DROP TABLE NIMBO_FIN.LISTA_TESTE'", nullptr},
    };
    for (const Injecao& c : casos) {
        // Taken anew for each case, since a criterion that is accepted changes the statement.
        const QString antes = lista->Q->SQLText();
        if (c.mensagem) {
            // Set as the remembered criterion, which serves both ways below: AplicaFiltro reads it
            // directly, and the dialog opens with it already typed, so pressing OK is enough.
            lista->ULTIMO_CRITERIO_Filtro = QString::fromUtf8(c.criterio);
            Script.Expect(mtError, erro + QString::fromUtf8(c.mensagem));
            EXPECT_THROW(lista->AplicaFiltro(QString()), EAbort) << c.criterio;
            EXPECT_EQ(lista->Q->SQLText(), antes) << c.criterio;
            // The message is expected a second time because the same criterion is refused once by
            // AplicaFiltro and once more by the dialog.
            Script.Expect(mtError, erro + QString::fromUtf8(c.mensagem));
            // through the dialog: OK refuses and the dialog stays open until Cancela
            Script.WhenModal(QStringLiteral("F_FiltroGlobal"), [&](TForm& f) {
                auto& d = static_cast<TF_FiltroGlobal&>(f);
                Click(d.B_OK);
                EXPECT_TRUE(d.isVisible()) << c.criterio;
                Click(d.B_Cancela);
            });
            lista->B_FiltroClick(lista->B_Filtro);
            EXPECT_EQ(lista->Q->SQLText(), antes) << c.criterio;
            // Checks after each case that the scripted messages and the dialog really appeared, so
            // that one left over cannot be used up by the next case.
            Script.Verify();
        } else {
            filtra(QString::fromUtf8(c.criterio));
            EXPECT_EQ(linhas(), 0) << c.criterio;
        }
        // Holds for the accepted cases too: the words are in the value of the parameter and not in
        // the statement.
        EXPECT_FALSE(lista->Q->SQLText().contains(QStringLiteral("SENHA"))) << c.criterio;
        EXPECT_FALSE(lista->Q->SQLText().contains(QLatin1Char(';'))) << c.criterio;
    }
    // A nesting no person writes is refused before it can exhaust anything.
    for (const QString& fundo :
         {QString(500, QLatin1Char('(')) + QStringLiteral("CODIGO = 1") + QString(500, QLatin1Char(')')),
          QStringLiteral("NOT ").repeated(500) + QStringLiteral("CODIGO = 1")}) {
        lista->ULTIMO_CRITERIO_Filtro = fundo;
        Script.Expect(mtError, erro + QStringLiteral("O critério encadeia parênteses ou NOT demais."));
        EXPECT_THROW(lista->AplicaFiltro(QString()), EAbort);
    }
    // The statements with DELETE and DROP did not reach the table, which still has its rows.
    EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.LISTA_TESTE").integer(), 3000);
}

TEST_F(BrowseList, TheOperatorButtonsAppendComparisonsWithCheckedValues)
{
    mostra();
    struct Botao
    {
        const char* botao;
        const char* campo; // selected in ListFieldWhere; empty: none
        QStringList respostas;
        const char* acrescenta;
        int linhas; // after OK with what was appended; -1: not run
    };
    // Typed values are rewritten for the criterion: D'AVILA gets its apostrophe doubled,
    // "1.234,56" becomes 1234.56 and "8/12/2026" gains its zero. VALOR > 1234.56 starts at code
    // 988 (1235.00), so 3000 - 987 = 2013 rows. The search buttons trim the answer, and " CLIENTE
    // 000 " finds 7 rows as 7 and 8 have other names.
    const Botao casos[] = {
        {"B_Igual", "NOME", {"D'AVILA"}, " \"NOME\" = 'D''AVILA'", 1},
        {"B_Igual", "NOME", {"' OR '1'='1"}, " \"NOME\" = ''' OR ''1''=''1'", 0},
        {"B_Diferente", "CODIGO", {"1"}, " \"CODIGO\" <> 1", 2999},
        {"B_Maior", "VALOR", {"1.234,56"}, " \"VALOR\" > 1234.56", 2013},
        {"B_MenorIgual", "VALOR", {"2,5"}, " \"VALOR\" <= 2.5", 2},
        {"B_MaiorIgual",
         "VENCIMENTO",
         {"8/12/2026"},
         " \"VENCIMENTO\" >= TO_DATE('08/12/2026', 'DD-MM-YYYY')",
         8},
        {"B_IniciadoPor", "NOME", {" CLIENTE 000 "}, " \"NOME\" like 'CLIENTE 000%'", 7},
        {"B_Contendo", "NOME", {"'AV"}, " \"NOME\" like '%''AV%'", 1},
        {"B_FinalizadoPor", "NOME", {"999"}, " \"NOME\" like '%999'", 3},
        {"B_Periodo", "CODIGO", {"10", "20"}, " \"CODIGO\" BETWEEN 10 AND 20", 11},
        {"B_Igual", "NOME", {""}, "", -1},
    };
    for (const Botao& c : casos) {
        Script.WhenModal(QStringLiteral("F_FiltroGlobal"), [&](TForm& f) {
            auto& d = static_cast<TF_FiltroGlobal&>(f);
            d.ListFieldWhere->SetItemIndex(d.ListFieldWhere->Items().indexOf(QString::fromUtf8(c.campo)));
            // One question for each answer: B_Periodo asks twice, for the start and the end of the
            // range. The prompt is the column's name.
            for (const QString& r : c.respostas)
                Script.ExpectInput(QString::fromUtf8(c.campo)).Answer(r);
            Click(d.Find<TSpeedButton>(QString::fromLatin1(c.botao)));
            // The memo must hold exactly what the button appended, which is why the remembered
            // criterion is cleared before the dialog opens. An empty answer appends nothing.
            EXPECT_EQ(d.MemoWhere->Text(), QString::fromUtf8(c.acrescenta)) << c.botao;
            if (c.linhas >= 0)
                Click(d.B_OK);
            else
                Click(d.B_Cancela);
        });
        lista->ULTIMO_CRITERIO_Filtro.clear();
        lista->B_FiltroClick(lista->B_Filtro);
        // With -1 the dialog was cancelled, and the list still shows the rows of the case before,
        // so there is nothing to count.
        if (c.linhas >= 0) {
            EXPECT_EQ(linhas(), c.linhas) << c.botao;
        }
    }
}

TEST_F(BrowseList, TheOperatorButtonsRefuseWhatIsNoValue)
{
    mostra();
    Script.WhenModal(QStringLiteral("F_FiltroGlobal"), [&](TForm& f) {
        auto& d = static_cast<TF_FiltroGlobal&>(f);
        // no column: the value is asked first, then refused
        Script.ExpectInput(QStringLiteral("Valor igual a")).Answer(QStringLiteral("1"));
        Script.Expect(mtError, QStringLiteral("Selecione um campo disponível!"));
        Click(d.B_Igual);
        // B_Periodo refuses at once, without asking for a value; B_Igual asked first.
        Script.Expect(mtError, QStringLiteral("Selecione um campo disponível!"));
        Click(d.B_Periodo);
        // Called directly, the same lack of a column raises an exception instead of only showing a
        // message.
        EXPECT_THROW(d.ExpressaoLike(1), Exception);
        d.ListFieldWhere->SetItemIndex(d.ListFieldWhere->Items().indexOf(QStringLiteral("VENCIMENTO")));
        // 31 February has the right form but is no date, so the calendar is checked and not just
        // the pattern.
        Script.ExpectInput(QStringLiteral("VENCIMENTO")).Answer(QStringLiteral("31/02/2024"));
        Script.Expect(mtError, QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"));
        Click(d.B_Igual);
        d.ListFieldWhere->SetItemIndex(d.ListFieldWhere->Items().indexOf(QStringLiteral("VALOR")));
        Script.ExpectInput(QStringLiteral("VALOR")).Answer(QStringLiteral("1 OR 1=1"));
        Script.Expect(mtError, QStringLiteral("Número Inválido!\n\rEstilo válido : 1.234,56"));
        Click(d.B_Maior);
        // None of the refused values left a trace in the criterion.
        EXPECT_EQ(d.MemoWhere->Text(), QString());
        Click(d.B_AbreParenteses);
        Click(d.B_FechaParenteses);
        Click(d.B_E);
        Click(d.B_OU);
        // Each button adds its piece with a space on both sides, hence the double spaces where two
        // pieces meet.
        EXPECT_EQ(d.MemoWhere->Text(), QStringLiteral(" (  )  AND  OR "));
        Click(d.B_Cancela);
    });
    lista->B_FiltroClick(lista->B_Filtro);
}

TEST_F(BrowseList, AtualizaValueFieldsReadsTheCurrentRowAgain)
{
    mostra();
    lista->Q->Locate(QStringLiteral("CODIGO"), 5);
    // Changed behind the list's back: the open query still holds the old name and value until the
    // row is read again.
    session->execute("UPDATE NIMBO_FIN.LISTA_TESTE SET NOME = 'RENOMEADO', VALOR = 99 WHERE CODIGO = 5");
    const int aberturas = lista->aberturas;
    // CODIGO names the key by which the current row is looked up. The fresh values are put into
    // the row without leaving an update in the cache, without reopening the query and with the
    // cursor still on row 5.
    lista->AtualizaValueFields(QStringLiteral("CODIGO"));
    EXPECT_EQ(lista->Q->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("RENOMEADO"));
    EXPECT_EQ(lista->Q->FieldByName(QStringLiteral("VALOR")).AsFloat(), 99.0);
    EXPECT_EQ(lista->Q->State(), db::dsBrowse);
    EXPECT_FALSE(lista->Q->UpdatesPending());
    EXPECT_EQ(lista->aberturas, aberturas);
    // The update statements of the list must come out as they went in; otherwise the next real
    // edit would be written with the wrong SQL.
    EXPECT_EQ(lista->upd.ModifySQL,
              QStringList{"UPDATE NIMBO_FIN.LISTA_TESTE SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO"});
    EXPECT_EQ(lista->Q->RecNo(), 5);

    // A row gone from the database: nothing changes.
    session->execute("DELETE FROM NIMBO_FIN.LISTA_TESTE WHERE CODIGO = 5");
    lista->AtualizaValueFields(QStringLiteral("CODIGO"));
    EXPECT_EQ(lista->Q->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("RENOMEADO"));

    // Another row's change still in the cache stays there.
    lista->Q->Locate(QStringLiteral("CODIGO"), 6);
    // Leaves a posted but unapplied change on row 6, so the refresh of row 9 has something in the
    // cache that it could destroy.
    lista->Q->Edit();
    lista->Q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("PENDENTE"));
    lista->Q->Post();
    lista->Q->Locate(QStringLiteral("CODIGO"), 9);
    session->execute("UPDATE NIMBO_FIN.LISTA_TESTE SET NOME = 'NOVE' WHERE CODIGO = 9");
    lista->AtualizaValueFields(QStringLiteral("CODIGO"));
    EXPECT_EQ(lista->Q->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("NOVE"));
    EXPECT_TRUE(lista->Q->UpdatesPending());
    // The proof that the pending change was kept whole: row 6 is written now, after the refresh of
    // row 9.
    lista->Q->ApplyUpdates();
    EXPECT_EQ(QString::fromStdString(
                  session->scalar("SELECT NOME FROM NIMBO_FIN.LISTA_TESTE WHERE CODIGO = 6").text()),
              QStringLiteral("PENDENTE"));
}

TEST_F(BrowseList, PrintingGoesToTheRegisteredListingOnly)
{
    mostra();
    EXPECT_FALSE(lista->Imprime1->Enabled());
    RegistraImpressaoListagens({});
    // The handler is called directly, as the button is still disabled and a click would not reach
    // it.
    lista->B_PrintClick(lista->B_Print); // nothing registered: nothing happens
    QString titulo;
    TDBGrid* grade = nullptr;
    // The first of the two callbacks receives the grid and the title; the second stays empty
    // because this button does not need it.
    RegistraImpressaoListagens({[&](TDBGrid& g, const QString& t) {
                                    grade = &g;
                                    titulo = t;
                                },
                                {}});
    lista->B_Print->SetEnabled(true);
    lista->B_PrintClick(lista->B_Print);
    // The grid handed over is the one assigned to Grid, and the title is "Listagem " followed by
    // the form's caption.
    EXPECT_EQ(grade, lista->Grade);
    EXPECT_EQ(titulo, QStringLiteral("Listagem Títulos de Teste"));
}

TEST_F(BrowseList, EnterAlwaysMovesToTheNextControl)
{
    mostra();
    lista->SetActiveControl(lista->Grade);
    lista->Grade->SetSelectedIndex(0);
    vcl::testing::Press(Qt::Key_Return);
    EXPECT_EQ(lista->ActiveControl(), lista->Edit1);
    // The selected column did not move either: the form took the key before the grid could use it
    // to go to the next cell.
    EXPECT_EQ(lista->Grade->SelectedIndex(), 0);

    // Ctrl+F opens the filter; Ctrl+P does nothing while printing is off.
    Script.WhenModal(QStringLiteral("F_FiltroGlobal"), [&](TForm& f) { f.Close(); });
    vcl::testing::Press(Qt::Key_F, Qt::ControlModifier);
    // Confirms that Ctrl+F really opened the dialog, since the script would otherwise wait unused
    // without failing the checks here.
    Script.Verify();
    bool impresso = false;
    RegistraImpressaoListagens({[&](TDBGrid&, const QString&) { impresso = true; }, {}});
    mostra();
    lista->SetActiveControl(lista->Grade);
    vcl::testing::Press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(impresso);
}

// ---- the other bases of the family ----

class OlderFamily : public testsupport::PluginScreenTest
{
};

// Puts a memo and an edit on a form of class F, types "a" and presses Enter in the memo. The
// caller reads from the active control and the memo's text how that base treats Enter, and must
// free the form returned.
template <class F> F* comMemo(TMemo*& memo, TEdit*& edit)
{
    F* f = Create<F>(Application);
    memo = new TMemo(f->ClientArea, QStringLiteral("Memo1"));
    edit = new TEdit(f->ClientArea, QStringLiteral("Edit1"));
    auto* l = new QVBoxLayout(f->ClientArea);
    l->addWidget(memo);
    l->addWidget(edit);
    vcl::testing::ShowAndActivate(f);
    f->SetActiveControl(memo);
    vcl::testing::Type(QStringLiteral("a"));
    vcl::testing::Press(Qt::Key_Return);
    return f;
}

TEST_F(OlderFamily, EnterLeavesTheMemoOfASingleScreenAndStaysInAFiltersMemo)
{
    TMemo* memo = nullptr;
    TEdit* edit = nullptr;
    auto* tela = comMemo<TF_Single_Form>(memo, edit);
    // The single screen turns Enter into a move to the next control, so no line break reaches the
    // memo.
    EXPECT_EQ(tela->ActiveControl(), edit);
    EXPECT_EQ(memo->Text(), QStringLiteral("a"));
    tela->Free();

    auto* filtro = comMemo<TFilter>(memo, edit);
    // The filter leaves the key to the memo, which keeps the focus and gets its line break.
    EXPECT_EQ(filtro->ActiveControl(), memo);
    EXPECT_EQ(memo->Text(), QStringLiteral("a\n"));
    filtro->Free();
}

TEST_F(OlderFamily, TheBasesKeepTheirComponentsAndTexts)
{
    auto* consulta = Create<TF_Consult_Form>(Application);
    EXPECT_EQ(consulta->Caption(), QStringLiteral("<Inserir um Título>"));
    QStringList nomes;
    for (QObject* c : consulta->ToolBar1->children())
        if (auto* w = qobject_cast<QWidget*>(c)) nomes << w->objectName();
    // The names keep their mixed letter case, b_legenda beside B_Sair, because the search by name
    // depends on it.
    EXPECT_EQ(nomes,
              (QStringList{"B_Sair", "ToolButton1", "b_legenda", "b_grafico", "b_detalhe", "b_imprime"}));
    EXPECT_EQ(consulta->B_Sair->Hint(), QStringLiteral("Cerra la pantalla"));
    EXPECT_EQ(consulta->Sair1->Caption(), QStringLiteral("&Salir"));
    EXPECT_EQ(consulta->Sair1->ShortCut(), TextToShortCut(QStringLiteral("Esc")));
    // These two are hidden at first; a screen that has a legend or a chart must show them itself.
    EXPECT_FALSE(consulta->b_legenda->Visible());
    EXPECT_FALSE(consulta->b_grafico->Visible());
    EXPECT_EQ(consulta->b_detalhe->Hint(), QStringLiteral("Exibe detalhes"));
    EXPECT_EQ(consulta->b_imprime->Hint(), QStringLiteral("Imprime os dados"));
    vcl::testing::ShowAndActivate(consulta);
    Click(consulta->B_Sair);
    EXPECT_FALSE(consulta->isVisible());
    consulta->Free();

    auto* filtro = Create<TFilter>(Application);
    EXPECT_EQ(filtro->Name(), QStringLiteral("Filter"));
    EXPECT_EQ(filtro->Caption(), QStringLiteral("Filter"));
    Script.WhenModal(QStringLiteral("Filter"), [&](TForm&) { Click(filtro->B_OK); });
    // The result is mrCancel although OK was pressed: this base closes the dialog without a result
    // of its own, so a caller cannot tell OK from cancel by what ShowModal returns.
    EXPECT_EQ(filtro->ShowModal(), mrCancel);
    filtro->Free();
}

// A dialog whose OK handler aborts still closes, as its callers rely on.
class TF_FiltroQueFalha : public TFilter
{
public:
    using TFilter::TFilter;
    // Abort raises EAbort, the silent exception, so the handler ends early without a message to
    // script.
    void B_OKClick(QObject*) override { Abort(); }
};

TEST_F(OlderFamily, AParameterDialogClosesEvenWhenItsOkAborts)
{
    auto* f = Create<TF_FiltroQueFalha>(Application);
    // The form still answers to "Filter", since the derived class keeps the name given by its
    // base. The test ends only if the dialog closes, because ShowModal would otherwise not return.
    Script.WhenModal(QStringLiteral("Filter"), [&](TForm&) { Click(f->B_OK); });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    f->Free();
}

} // namespace

#include "test_entrygrid2.moc"
