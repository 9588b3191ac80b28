// The browse list of the newer family over a few thousand rows, driven as a user drives it: its
// toolbar and languages, the buttons that follow the rights and the rows, the sort by a title, and
// the criteria filter (connectors, operators, clearing, cancelling, confirming), which binds every
// value and refuses what is not one of its own columns, operators and connectors.

#include "platform/db/DataSource.h"
#include "platform/dbserver/Engine.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/TableView.h"
#include "src/data/U_DataModule_Library.h"
#include "src/forms/base/C_DetailGrid5.h"
#include "src/forms/base/C_EntryGrid5.h"
#include "src/forms/base/C_FiltroGlobal2.h"
#include "src/forms/base/C_Listagens.h"
#include "tests/support/PluginScreen.h"

#include <QVBoxLayout>

using namespace vcl;
using vcl::testing::Click;

namespace {

// The count is tied to literals in the tests. NOME carries (x * 7) % 3000, and since 7 and 3000
// share no factor, every number from 0000 to 2999 appears exactly once. Another count must keep
// that property and fit in four digits, and the tests that name "Cliente 2999" or the IDs 2998 to
// 3000 would have to follow it.
constexpr int kLinhas = 3000;

class TF_TituloDetalhe5 : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_TituloDetalhe5(TComponent* owner) : TF_DetailGrid5(owner)
    {
        // The tests find this dialog by its object name when it opens modally, so the name here
        // and the one given to Script.WhenModal must stay equal.
        setObjectName(QStringLiteral("F_TituloDetalhe5"));
        SetCaption(QStringLiteral("Título"));
    }
};

// A list as the payables and advances lists are written: a data grid over MainTable, the record
// dialog behind new and alter.
class TF_ListaTeste : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_ListaTeste(TComponent* owner) : TF_EntryGrid5(owner)
    {
        setObjectName(QStringLiteral("F_ListaTeste"));
        SetCaption(QStringLiteral("Títulos"));
        DBGrid1 = new TDBGrid(ClientArea, QStringLiteral("DBGrid1"));
        DBGrid1->SetDataSource(DS_MainTable);
        auto* l = new QVBoxLayout(ClientArea);
        l->addWidget(DBGrid1);
        // Grid belongs to the base list; the derived form points it at its own grid.
        Grid = DBGrid1;
        // The statement is only stored here. A test may still replace it before abre() shows the
        // form, and several do so to start with an empty or differently written list.
        MainTable->SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE"));
        UPD_MainTable->InsertSQL << QStringLiteral(
            "INSERT INTO NIMBO_FIN.LISTA_TESTE (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, :VALOR, :DATA)");
        // OLD_ID is the key as it was read, so the row is found by its original ID. Only NOME is
        // written back; changes to VALOR or DATA would not reach the table.
        UPD_MainTable->ModifySQL << QStringLiteral(
            "UPDATE NIMBO_FIN.LISTA_TESTE SET NOME = :NOME WHERE ID = :OLD_ID");
        UPD_MainTable->DeleteSQL << QStringLiteral("DELETE FROM NIMBO_FIN.LISTA_TESTE WHERE ID = :OLD_ID");
        Detalhe = Create<TF_TituloDetalhe5>(this);
        B_Novo->OnClick = [this](QObject*) { Detalhe->NovoRegistro(*MainTable); };
        // The click property holds one handler, so this assignment takes the place of whatever was
        // there. B_AlteraClick is therefore called explicitly, before the dialog opens on the
        // current row.
        B_Altera->OnClick = [this](QObject* s) {
            B_AlteraClick(s);
            Detalhe->AlteraRegistro(*MainTable);
        };
    }
    TDBGrid* DBGrid1;
    TF_TituloDetalhe5* Detalhe;
};

// One criteria row as the user fills it in the dialog.
struct Criterio
{
    // "E" and "OU" come out as AND and OR in the statement. The first row's connector is not
    // written, because nothing stands before it to be joined.
    const char* conector;
    const char* campo;
    const char* operador;
    const char* valor1;
    // Filled only for ENTRE, the one operator used here with two bounds. A null pointer in any
    // member leaves that field of the criteria row unset.
    const char* valor2;
};

// Each test gets a fresh list over the same 3000 rows. The form exists after SetUp but is not
// shown, so a test first prepares statement, rights or rows and then calls abre(). Filters go
// through filtra(), which works the real dialog, and results are read back with linhas(),
// primeiros() and mantidos().
class BrowseList : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // asked for here before the session is used. In that case lista stays null, the test body
        // does not run, and TearDown still does.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        session->executeScript(
            "CREATE TABLE NIMBO_FIN.LISTA_TESTE (ID NUMBER PRIMARY KEY, NOME VARCHAR2(120), "
            "VALOR NUMBER(15,2), DATA DATE);\n"
            "CREATE TABLE NIMBO_FIN.SEGREDO (SENHA VARCHAR2(20));\n"
            "INSERT INTO NIMBO_FIN.SEGREDO VALUES ('s3nh4');\n");
        // names "Cliente 0001" .. in a scrambled order, values and dates spread over January 2024
        // written in the engine's own dialect, the file's (dates as day numbers) or PostgreSQL's
        const std::string n = std::to_string(kLinhas);
        // One statement fills the table on either engine; the branch with generate_series and
        // intervals is PostgreSQL's. In the other, the quoted name is a single identifier with a
        // dot inside, not schema and table. Both give the same data: day 45292 is 1 January 2024,
        // so x = 1 becomes "Cliente 0007", 1.5 and 2 January, while x = 31 falls back on 1
        // January.
        session->engine().exec(
            session->engine().locksRows()
                ? "INSERT INTO nimbo_fin.lista_teste SELECT x, 'Cliente ' || right('0000' || ((x * 7) % " +
                      n +
                      "), 4), x * 1.5, timestamp '1899-12-30' + (45292 + x % 31) * interval '1 day' FROM "
                      "generate_series(1, " +
                      n + ") x"
                : "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + n +
                      ") INSERT INTO \"NIMBO_FIN.LISTA_TESTE\" SELECT x, 'Cliente ' || substr('0000' || ((x "
                      "* 7) % " +
                      n + "), -4), x * 1.5, 45292 + (x % 31) FROM n");
        lista = Create<TF_ListaTeste>(Application);
    }
    void TearDown() override
    {
        // The print registration and the active language outlive the form, so both are put back
        // for the tests that follow. The library module is checked first because a skipped SetUp
        // may have left none.
        RegistraImpressaoListagens({});
        if (DataModule_Library) DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(1);
        // The list goes before the base TearDown, while what the base fixture set up is still
        // there.
        FreeAndNil(lista);
        PluginScreenTest::TearDown();
    }

    // An argument of 1 denies the right and 0 leaves it. The helper adds a row and does not update
    // one, so a test that changes the rights several times must delete the earlier row first.
    void nega(int insert, int update, int del)
    {
        session->execute(
            "INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_INSERT, NO_UPDATE, "
            "NO_DELETE) VALUES ('NIMBO', 0, " +
            std::to_string(insert) + ", " + std::to_string(update) + ", " + std::to_string(del) + ")");
    }
    void abre() { vcl::testing::ShowAndActivate(lista); }
    int linhas() { return lista->MainTable->RecordCount(); }
    QStringList primeiros(const char* campo, int n)
    {
        // Reading moves the list's cursor: it starts at the first row and stops n rows further on,
        // or at the end if there are fewer. A test that depends on the current row must position
        // it again afterwards.
        QStringList r;
        db::TQuery& q = *lista->MainTable;
        for (q.First(); !q.Eof() && r.size() < n; q.Next())
            r << q.FieldByName(QString::fromLatin1(campo)).AsString();
        return r;
    }
    // The filter run by the user: the dialog shows the kept criteria (checked by `antes`), the user
    // replaces them with `novos` and presses OK (or Cancel).
    void filtra(const std::vector<Criterio>& novos, bool confirma = true,
                std::function<void(TF_FiltroGlobal2&)> antes = {})
    {
        // The script is registered before the click, since the dialog is modal and its handler
        // runs while the click on B_Filtro is still in progress. For the same reason the captures
        // by reference, `antes` among them, are still alive when the handler uses them.
        Script.WhenModal(QStringLiteral("F_FiltroGlobal2"), [&, novos, confirma](TForm& f) {
            auto& d = static_cast<TF_FiltroGlobal2&>(f);
            // The callback runs before any row is deleted, so it sees the criteria exactly as the
            // dialog loaded them from the list. It may also hook events that fire later, when OK
            // is pressed.
            if (antes) antes(d);
            while (!d.Q_Criterio->IsEmpty())
                d.DBNavigator1->BtnClick(nbDelete);
            for (const Criterio& c : novos) {
                // The order of the rows matters, since each connector joins its row to those
                // before it. Moving to the last row before each append keeps them in the order of
                // `novos`.
                d.DBNavigator1->BtnClick(nbLast);
                d.Q_Criterio->Append();
                auto set = [&](const char* campo, const char* v) {
                    if (v)
                        d.Q_Criterio->FieldByName(QString::fromLatin1(campo))
                            .SetAsString(QString::fromUtf8(v));
                };
                set("CONECTOR", c.conector);
                set("CAMPO", c.campo);
                set("OPERADOR", c.operador);
                set("VALOR1", c.valor1);
                set("VALOR2", c.valor2);
                d.Q_Criterio->Post();
            }
            Click(confirma ? d.B_OK : d.B_Cancela);
        });
        Click(lista->B_Filtro);
        Script.Verify();
    }
    // Reads the list's own kept criteria, not the dialog's working rows. VALOR2 is left out of the
    // text, so ENTRE 2998 to 3000 shows as "OU|ID|ENTRE|2998", and an unset value leaves nothing
    // after the last bar.
    QStringList mantidos()
    {
        QStringList r;
        db::TQuery& q = *lista->Q_Criterio_Filtro2;
        for (q.First(); !q.Eof(); q.Next())
            r << QStringList{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                             q.Fields(3).AsString()}
                     .join(QLatin1Char('|'));
        return r;
    }

    TF_ListaTeste* lista = nullptr;
};

TEST_F(BrowseList, ToolbarMenuAndKeptCriteriaAsBuilt)
{
    QStringList nomes;
    // The toolbar's children can include objects that are no widgets, such as a layout, so only
    // widgets are named. The comparison covers the order of the buttons and separators as well as
    // their presence.
    for (QObject* c : lista->ToolBar1->children())
        if (auto* w = qobject_cast<QWidget*>(c)) nomes << w->objectName();
    EXPECT_EQ(nomes, (QStringList{"Template_Separator1", "B_Novo", "B_Altera", "B_Exclui",
                                  "Template_Separator2", "B_Localiza", "B_Pesquisa_Principal", "B_Filtro",
                                  "B_Print", "Template_Separator3", "B_Sair"}));
    EXPECT_FALSE(lista->B_Pesquisa_Principal->Visible());
    EXPECT_EQ(lista->B_Print->Hint(), QStringLiteral("Imprime relatório de conferência"));
    EXPECT_FALSE(lista->KeyPreview);
    const std::pair<TMenuItem*, const char*> teclas[] = {
        {lista->Novo1, "Ins"},      {lista->Altera1, "Alt+Enter"}, {lista->Exclui1, "Ctrl+Del"},
        {lista->Filtro1, "Ctrl+F"}, {lista->Imprime1, "Ctrl+P"},   {lista->Sair1, "Alt+F4"},
    };
    for (const auto& [item, tecla] : teclas)
        EXPECT_EQ(item->ShortCut(), TextToShortCut(QString::fromLatin1(tecla))) << tecla;

    abre();
    db::TQuery& c = *lista->Q_Criterio_Filtro2;
    EXPECT_TRUE(c.Active());
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(c.FieldNames(), (QStringList{"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"}));
    // rows live in the cache only: applying them writes nothing
    c.Append();
    c.Fields(0).SetAsString(QStringLiteral("E"));
    c.Post();
    EXPECT_NO_THROW(c.ApplyUpdates());
}

TEST_F(BrowseList, TextsFollowTheLanguage)
{
    QString titulo;
    RegistraImpressaoListagens({[](TDBGrid&, const QString&) {},
                                [&](const TGradesDaListagem& g, const QString& t) {
                                    EXPECT_EQ(g.Grid, lista->DBGrid1);
                                    titulo = t;
                                }});
    struct Idioma
    {
        int numero;
        QStringList botoes; // Novo, Altera, Exclui, Localiza, Filtro, Print, Sair
        const char* titulo;
    };
    const Idioma idiomas[] = {
        {1, {"&Novo", "&Altera", "&Exclui", "&Localiza", "&Filtro", "&Imprime", "&Sair"}, "Listagem Títulos"},
        {2, {"&Nuevo", "&Edita", "&Borra", "En&contra", "&Filtro", "&Imprime", "&Salir"}, "ListadoTítulos"},
        {3, {"&New", "&Edit", "&Delete", "&Find", "&Filter", "&Print", "E&xit"}, "ReportTítulos"},
    };
    abre();
    for (const Idioma& i : idiomas) {
        // The form is already open when the language changes, so this also covers texts being
        // replaced on a live window. The three expected titles differ, so a print that did not
        // happen would leave the previous title and fail the comparison.
        DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(i.numero);
        const QStringList lidos{lista->B_Novo->Caption(),   lista->B_Altera->Caption(),
                                lista->B_Exclui->Caption(), lista->B_Localiza->Caption(),
                                lista->B_Filtro->Caption(), lista->B_Print->Caption(),
                                lista->B_Sair->Caption()};
        EXPECT_EQ(lidos, i.botoes) << i.numero;
        EXPECT_EQ(lista->Novo1->Caption(), i.botoes[0]);
        EXPECT_EQ(lista->Sair1->Caption(), i.botoes[6]);
        EXPECT_EQ(lista->B_Pesquisa_Principal->Caption(), QStringLiteral("&Pesquisa"));
        Click(lista->B_Print);
        EXPECT_EQ(titulo, QString::fromUtf8(i.titulo));
    }
}

TEST_F(BrowseList, ButtonsFollowTheRowsAndThePrintRegistration)
{
    RegistraImpressaoListagens({}); // the plug-in registered its listings at load
    lista->MainTable->SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE WHERE ID < 0"));
    abre();
    // The six flags are the buttons for alter, delete and print, followed by their menu items in
    // the same order. Print is therefore at positions 2 and 5, the two that stay false until a
    // listing is registered.
    auto estados = [&] {
        return QList<bool>{lista->B_Altera->Enabled(), lista->B_Exclui->Enabled(),
                           lista->B_Print->Enabled(),  lista->Altera1->Enabled(),
                           lista->Exclui1->Enabled(),  lista->Imprime1->Enabled()};
    };
    EXPECT_EQ(estados(), QList<bool>(6, false));
    EXPECT_TRUE(lista->B_Novo->Enabled());

    // the first posted row enables them; printing waits for a listing to print with
    db::TQuery& q = *lista->MainTable;
    // The new row does not meet "ID < 0", but the query is not reopened, so it remains in the open
    // result and counts as a row for the buttons.
    q.Append();
    q.FieldByName(QStringLiteral("ID")).SetAsInteger(90001);
    q.Post();
    EXPECT_EQ(estados(), (QList<bool>{true, true, false, true, true, false}));
    RegistraImpressaoListagens(
        {[](TDBGrid&, const QString&) {}, [](const TGradesDaListagem&, const QString&) {}});
    // The registration changes while the list is open and no row has moved, so the button states
    // are worked out again by hand.
    lista->Ativa_Desativa_Botoes();
    EXPECT_EQ(estados(), QList<bool>(6, true));
    q.Delete();
    EXPECT_EQ(estados(), QList<bool>(6, false));
}

TEST_F(BrowseList, RightsShapeTheList)
{
    struct Caso
    {
        // The first three numbers are denials (1 denies), `vazia` asks for a list without rows,
        // and the last three are the expected button states. The second and third cases deny the
        // same right and differ only in the rows: with none, altering is off too, while new stays
        // on.
        int insert, update, del;
        bool vazia;
        bool novo, altera, exclui;
    };
    const Caso casos[] = {
        {1, 0, 0, false, false, true, true},
        {0, 0, 1, false, true, true, false},
        {0, 0, 1, true, true, false, false},
        // updating denied keeps "&Altera": the record dialog opens view-only
        {0, 1, 0, false, true, true, true},
    };
    abre();
    for (const Caso& c : casos) {
        session->execute("DELETE FROM NIMBO.PERMISSAO_PROGRAMA WHERE USUARIO = 'NIMBO'");
        nega(c.insert, c.update, c.del);
        lista->MainTable->Close();
        lista->MainTable->SetSQLText(c.vazia
                                         ? QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE WHERE ID < 0")
                                         : QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE"));
        // The window has been showing since abre(), so its show handler is called directly to take
        // up the new rights and the new statement.
        lista->FormShow(lista);
        EXPECT_EQ(lista->B_Novo->Enabled(), c.novo) << c.insert << c.update << c.del << c.vazia;
        EXPECT_EQ(lista->Novo1->Enabled(), c.novo);
        EXPECT_EQ(lista->B_Altera->Enabled(), c.altera);
        EXPECT_EQ(lista->B_Exclui->Enabled(), c.exclui);
        EXPECT_EQ(lista->Exclui1->Enabled(), c.exclui);
        EXPECT_EQ(lista->B_Altera->Caption(), QStringLiteral("&Altera"));
    }

    // This part relies on the last case of the table: updating is denied and the list has rows, so
    // "&Altera" is enabled and its dialog opens with saving off and leaving on. A case added after
    // it would change what is tested here.
    Script.WhenModal(QStringLiteral("F_TituloDetalhe5"), [&](TForm& f) {
        EXPECT_FALSE(lista->Detalhe->B_Grava->isEnabled());
        EXPECT_FALSE(lista->Detalhe->Grava1->isEnabled());
        EXPECT_TRUE(lista->Detalhe->B_Sair->isEnabled());
        static_cast<TF_DetailGrid5&>(f).Close();
    });
    Click(lista->B_Altera);
    Script.Verify();
}

TEST_F(BrowseList, SortingByATitleTwiceKeepsOneOrder)
{
    abre();
    EXPECT_EQ(linhas(), kLinhas);
    const QString esperado = QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE\n/* Clausula WHERE */\n"
                                            "/* Clausula ORDER BY */\nORDER BY \"NOME\"");
    // The second click starts from a statement that already has both markers and an ORDER BY.
    // Comparing with the same text both times shows that the order is replaced, not added again
    // and not reversed.
    for (int clique = 0; clique < 2; ++clique) {
        // a grid without columns of its own builds them anew at each open
        lista->CliqueTitulo(*lista->DBGrid1->ColumnByField(QStringLiteral("NOME")));
        EXPECT_EQ(lista->MainTable->SQLText(), esperado) << clique;
        EXPECT_EQ(primeiros("NOME", 2), (QStringList{"Cliente 0000", "Cliente 0001"})) << clique;
    }
    EXPECT_TRUE(lista->B_Altera->Enabled());

    // the grid-library view: by its focused column, in the direction the view shows
    auto* cxGrid = new TcxGrid(lista->ClientArea, QStringLiteral("cxGrid1"));
    auto* view = new TcxGridDBTableView(cxGrid, QStringLiteral("cxGrid1DBTableView1"));
    view->SetDataSource(lista->DS_MainTable);
    TcxGridDBColumn& coluna = view->CreateColumn(QStringLiteral("cxColNome"), QStringLiteral("NOME"));
    view->CreateColumn(QStringLiteral("cxColId"), QStringLiteral("ID"));
    // The focused column is NOME while the column passed below is Column(1), the ID. The two
    // differ on purpose: ordering by NOME can then only come from the focus.
    view->SetSelectedIndex(0);
    view->SetSortOrder(coluna, soDescending);
    lista->CliqueTituloCxGrid(*view, view->Column(1));
    EXPECT_TRUE(lista->MainTable->SQLText().endsWith(
        QStringLiteral("/* Clausula ORDER BY */\nORDER BY \"NOME\" DESC")));
    // "Cliente 2999" is ID 857: 857 * 7 = 5999, and 5999 % 3000 = 2999.
    EXPECT_EQ(primeiros("NOME", 1), QStringList{"Cliente 2999"});
}

TEST_F(BrowseList, CriteriaWithConnectorsFilterAndTheListKeepsThem)
{
    abre();
    lista->CliqueTitulo(*lista->DBGrid1->ColumnByField(QStringLiteral("ID")));
    // the test before the list reopens: the criteria in parentheses, so that "1 = 0" holds after
    // the OR too and the test reads no row
    QStringList teste;
    bool testeVazio = false;
    filtra({{"E", "NOME", "INICIADO", "Cliente 00", nullptr},
            {"E", "VALOR", "MENOR IGUAL", "1.500,00", nullptr},
            {"OU", "ID", "ENTRE", "2998", "3000"}},
           true, [&](TF_FiltroGlobal2& d) {
               // The test query opens only when OK is pressed, after this callback has returned,
               // so the hook stores its findings in variables of the test itself. Its statement
               // and emptiness are taken at that moment, while the query is still open.
               d.QryTeste->AfterOpen = [&](db::TDataSet& q) {
                   teste = static_cast<db::TQuery&>(q).SQL();
                   testeVazio = q.IsEmpty();
               };
           });
    EXPECT_EQ(teste.mid(1), (QStringList{"/* Clausula WHERE */", "WHERE ", "(", "  \"NOME\" LIKE :CRITERIO_1",
                                         "AND  \"VALOR\" <= :CRITERIO_2",
                                         "OR  \"ID\" BETWEEN :CRITERIO_3 AND :CRITERIO_4", ") AND 1 = 0"}));
    EXPECT_TRUE(testeVazio);
    // The first line, the base statement, is skipped. The list's own statement has no parentheses,
    // and AND binds tighter than OR, so it reads as (NOME and VALOR) or ID, which is what the row
    // check below expects.
    EXPECT_EQ(lista->MainTable->SQL().mid(1),
              (QStringList{"/* Clausula WHERE */", "WHERE ", "  \"NOME\" LIKE :CRITERIO_1",
                           "AND  \"VALOR\" <= :CRITERIO_2", "OR  \"ID\" BETWEEN :CRITERIO_3 AND :CRITERIO_4",
                           "/* Clausula ORDER BY */", "ORDER BY \"ID\""}));
    // names "Cliente 00xx" with value <= 1500 (ID <= 1000), or ID 2998 to 3000
    QStringList ids;
    for (lista->MainTable->First(); !lista->MainTable->Eof(); lista->MainTable->Next()) {
        const int id = lista->MainTable->FieldByName(QStringLiteral("ID")).AsInteger();
        const QString n = lista->MainTable->FieldByName(QStringLiteral("NOME")).AsString();
        EXPECT_TRUE((n.startsWith(QStringLiteral("Cliente 00")) && id <= 1000) || id >= 2998) << id;
        ids << QString::number(id);
    }
    // The list is ordered by ID, so the rows that came in through the OU criterion stand at the
    // end. Their names begin with "Cliente 29", which shows that the first two criteria did not
    // let them through.
    EXPECT_EQ(ids.mid(ids.size() - 3), (QStringList{"2998", "2999", "3000"}));
    EXPECT_EQ(mantidos(), (QStringList{"E|NOME|INICIADO|Cliente 00", "E|VALOR|MENOR IGUAL|1.500,00",
                                       "OU|ID|ENTRE|2998"}));

    // the next run shows the kept rows; cancelling changes nothing
    const QString antes = lista->MainTable->SQLText();
    const int quantas = linhas();
    // Before Cancel is pressed the handler has already deleted the three rows and posted a new
    // one. The kept criteria must survive that, so the dialog has to work on its own copy.
    filtra({{"E", "NOME", "IGUAL", "x", nullptr}}, false, [](TF_FiltroGlobal2& d) {
        EXPECT_EQ(d.Q_Criterio->RecordCount(), 3);
        EXPECT_EQ(d.DBComboBox1->Items().size(), 4);
        // the grid shows the kept rows; the user's click on the second brings its controls there
        EXPECT_EQ(d.DBCtrlGrid1->ShownRowCount(), 3);
        EXPECT_EQ(d.DBEdit1->Text(), QStringLiteral("Cliente 00"));
        // Rows count from 0, so this is the VALOR row. The controls follow the current row,
        // whereas TextAt below reads the third row without moving there.
        d.DBCtrlGrid1->ClickRow(1);
        EXPECT_EQ(d.DBComboBox1->Text(), QStringLiteral("VALOR"));
        EXPECT_EQ(d.DBEdit1->Text(), QStringLiteral("1.500,00"));
        EXPECT_EQ(d.DBCtrlGrid1->TextAt(2, d.DBComboBox3), QStringLiteral("OU"));
    });
    EXPECT_EQ(lista->MainTable->SQLText(), antes);
    EXPECT_EQ(linhas(), quantas);
    EXPECT_EQ(mantidos().size(), 3);

    // confirming replaces them
    filtra({{"E", "DATA", "IGUAL", "05/01/2024", nullptr}});
    EXPECT_EQ(mantidos(), QStringList{"E|DATA|IGUAL|05/01/2024"});
    // 5 January is x % 31 = 4, that is IDs 4, 35, 66 and so on up to 2980. As 3000 = 96 * 31 + 24,
    // remainders 1 to 24 occur once more than 96 times, which gives 97.
    EXPECT_EQ(linhas(), kLinhas / 31 + 1);

    // clearing every row removes the condition and keeps the order
    filtra({});
    EXPECT_EQ(
        lista->MainTable->SQLText(),
        QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE\n/* Clausula ORDER BY */\nORDER BY \"ID\""));
    EXPECT_EQ(linhas(), kLinhas);
    EXPECT_TRUE(mantidos().isEmpty());
    EXPECT_EQ(lista->FiltroAberto(), nullptr);
}

TEST_F(BrowseList, OperatorsReadTheirValuesByTheColumnsKind)
{
    // the list's own parameter in its base statement keeps its value through every filter
    abre();
    struct Caso
    {
        Criterio c;
        int linhas;
    };
    // With IDs 1 to 100 the counts can be worked out by hand. MAIOR is strict: 148,5 is the value
    // of ID 99, so only ID 100 with 150 is left. The date range takes IDs 31, 62 and 93 for 1
    // January and 1, 32, 63 and 94 for 2 January, seven in all.
    const Caso casos[] = {
        {{"E", "NOME", "CONTENDO", "ente 000", nullptr}, 1}, // ID 1 scrambles to 0007
        {{"E", "NOME", "FINALIZADO", "0070", nullptr}, 1},
        {{"E", "VALOR", "MAIOR", "148,5", nullptr}, 1}, // 1,5 * 100
        {{"E", "VALOR", "IGUAL", "15", nullptr}, 1},
        {{"E", "ID", "DENTRO", "1, 2,3", nullptr}, 3},
        {{"E", "ID", "DIFERENTE", "1", nullptr}, 99},
        {{"E", "DATA", "ENTRE", "01/01/2024", "02/01/2024"}, 7}, // x % 31 in {0, 1}
        {{"E", "NOME", "NULO", nullptr, nullptr}, 0},
    };
    for (const Caso& c : casos) {
        // The list's own WHERE sits inside a subselect and the marker after it, so the criteria
        // form a WHERE of their own outside. Setting the text again each round also drops the
        // condition left by the previous case.
        lista->MainTable->SetSQLText(
            QStringLiteral("SELECT * FROM (SELECT * FROM NIMBO_FIN.LISTA_TESTE WHERE ID <= "
                           ":ATE) X\n/* Clausula WHERE */"));
        // The parameter exists only once the statement naming it is set, so the value is given
        // after the text and before opening.
        lista->MainTable->ParamByName(QStringLiteral("ATE")).SetAsInteger(100);
        lista->MainTable->Open();
        filtra({c.c});
        EXPECT_EQ(linhas(), c.linhas) << c.c.campo << ' ' << c.c.operador;
        EXPECT_EQ(lista->MainTable->ParamByName(QStringLiteral("ATE")).AsInteger(), 100);
    }
}

TEST_F(BrowseList, ValuesAreBoundAndWhatIsNoColumnOperatorOrConnectorIsRefused)
{
    const char* injecoes[] = {
        "D'Avila",
        "' OR '1'='1",
        "x' UNION SELECT SENHA, NULL, NULL, NULL FROM NIMBO_FIN.SEGREDO --",
        "(SELECT SENHA FROM NIMBO_FIN.SEGREDO)",
        "x'; DELETE FROM NIMBO_FIN.LISTA_TESTE; --",
        "x' /* comentário */ --",
    };
    int id = 90000;
    // The rows get IDs 90001 to 90006, with quotes doubled so that each text is stored exactly as
    // written. They are added before the list opens, so its first reading includes them.
    for (const char* i : injecoes)
        session->execute(
            "INSERT INTO NIMBO_FIN.LISTA_TESTE (ID, NOME) VALUES (" + std::to_string(++id) + ", " + "'" +
            QString::fromUtf8(i).replace(QLatin1Char('\''), QStringLiteral("''")).toStdString() + "')");
    abre();
    // each text is searched for literally: exactly its own row, nothing of the other table
    for (const char* i : injecoes) {
        for (const char* op : {"IGUAL", "CONTENDO"}) {
            filtra({{"E", "NOME", op, i, nullptr}});
            ASSERT_EQ(linhas(), 1) << i << ' ' << op;
            EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("NOME")).AsString(), QString::fromUtf8(i));
            EXPECT_FALSE(lista->MainTable->SQLText().contains(QStringLiteral("SEGREDO")));
        }
    }
    // The full count, 3000 plus the six added, shows that the DELETE contained in one of the texts
    // was only searched for and not run.
    EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM NIMBO_FIN.LISTA_TESTE", {}).toDouble(), kLinhas + 6);

    // what is no column, operator, connector or number of the list is refused, naming it
    struct Recusa
    {
        Criterio c;
        const char* mensagem;
    };
    // The cases cover the column name, the operator, a number and an item of a DENTRO list. SENHA
    // is a real column, but of another table, so it is as unknown here as an invented name.
    const Recusa recusas[] = {
        {{"E", "NOME\" FROM NIMBO_FIN.SEGREDO --", "IGUAL", "x", nullptr},
         "Campo desconhecido: NOME\" FROM NIMBO_FIN.SEGREDO --"},
        {{"E", "SENHA", "IGUAL", "x", nullptr}, "Campo desconhecido: SENHA"},
        {{"E", "NOME", "= NOME OR 1", "x", nullptr}, "Operador desconhecido: = NOME OR 1"},
        {{"E", "VALOR", "IGUAL", "1 OR 1=1", nullptr}, "Valor inválido para VALOR: 1 OR 1=1"},
        {{"E", "ID", "DENTRO", "1) UNION SELECT SENHA FROM NIMBO_FIN.SEGREDO --", nullptr},
         "Valor inválido para ID: 1) UNION SELECT SENHA FROM NIMBO_FIN.SEGREDO --"},
    };
    const QString antes = lista->MainTable->SQLText();
    const QStringList criterios = mantidos();
    for (const Recusa& r : recusas) {
        Script.Expect(mtError,
                      QStringLiteral("Erro no Critério de Seleção!\r") + QString::fromUtf8(r.mensagem));
        // The faulty row comes second, after one that is correct by itself. The unchanged
        // statement then shows that the criteria are taken all together or not at all.
        filtra({{"E", "NOME", "IGUAL", "x", nullptr}, r.c});
        EXPECT_EQ(lista->MainTable->SQLText(), antes) << r.mensagem;
        EXPECT_EQ(mantidos(), criterios);
    }
    Script.Expect(mtError, QStringLiteral("Erro no Critério de Seleção!\rConector desconhecido: OR 1=1 OR"));
    // The invalid connector is placed in the second row because only there would it be written
    // into the statement.
    filtra({{"E", "NOME", "IGUAL", "x", nullptr}, {"OR 1=1 OR", "NOME", "IGUAL", "x", nullptr}});
    EXPECT_EQ(lista->MainTable->SQLText(), antes);
}

TEST_F(BrowseList, ADateThatIsNoDateAbortsAndTheDialogIsReleased)
{
    abre();
    // A confirmed filter comes first, so that each refusal has a statement, a kept criterion and a
    // row count other than the defaults to be compared with.
    filtra({{"E", "ID", "MENOR", "10", nullptr}});
    const QString antes = lista->MainTable->SQLText();
    // The first text has the right shape but names a day February does not have, the second is a
    // valid date with more text behind it, and the third is a real date in another order.
    for (const char* data : {"31/02/2024", "01/01/2024' OR '1'='1", "2024-01-01"}) {
        Script.Expect(mtError, QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"));
        filtra({{"E", "DATA", "IGUAL", data, nullptr}});
        EXPECT_EQ(lista->MainTable->SQLText(), antes) << data;
        EXPECT_EQ(mantidos(), QStringList{"E|ID|MENOR|10"});
        EXPECT_EQ(lista->FiltroAberto(), nullptr);
        // The earlier filter, ID below 10, is still in force: IDs 1 to 9.
        EXPECT_EQ(linhas(), 9);
    }
}

TEST_F(BrowseList, AStatementTheDatabaseRefusesChangesNothing)
{
    // a list whose statement has its own WHERE before no marker: the criteria cannot join it
    lista->MainTable->SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE WHERE ID < 50"));
    abre();
    Script.Expect(mtError, QStringLiteral("Erro no Critério de Seleção!"));
    // The criteria block begins with its own WHERE, so here the statement would have two and the
    // database rejects it. The list must then show its former 49 rows, IDs 1 to 49, and keep no
    // criterion.
    filtra({{"E", "ID", "MAIOR", "10", nullptr}});
    EXPECT_EQ(lista->MainTable->SQLText(),
              QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE WHERE ID < 50"));
    EXPECT_EQ(linhas(), 49);
    EXPECT_TRUE(mantidos().isEmpty());
}

TEST_F(BrowseList, CopyingRowsEmptiesTheTargetFirst)
{
    db::TQuery origem, destino;
    for (db::TQuery* q : {&origem, &destino}) {
        q->SetSQLText(SQLCriteriosVazios());
        // Set before opening, so that the rows posted below stay in the cache and no table is
        // written.
        q->CachedUpdates = true;
    }
    db::TUpdateSQL upd;
    PreparaAtualizacaoCriterios(upd);
    origem.UpdateObject = destino.UpdateObject = &upd;
    origem.Open();
    destino.Open();
    destino.Append();
    // This old row is what the copy has to remove; if it were left, it would be the first entry of
    // the result.
    destino.Fields(1).SetAsString(QStringLiteral("VELHO"));
    destino.Post();
    for (const char* campo : {"NOME", "DATA"}) {
        origem.Append();
        origem.Fields(0).SetAsString(QStringLiteral("OU"));
        origem.Fields(1).SetAsString(QString::fromLatin1(campo));
        // Fields 0, 1 and 4 are the connector, the column and the second value. Checking the first
        // and last fields shows that a row is copied over its whole width, while 2 and 3 stay
        // unset.
        origem.Fields(4).SetAsString(QStringLiteral("fim"));
        origem.Post();
    }
    CopiaRegistros(destino, origem);
    QStringList r;
    for (destino.First(); !destino.Eof(); destino.Next())
        r << destino.Fields(0).AsString() + destino.Fields(1).AsString() + destino.Fields(4).AsString();
    EXPECT_EQ(r, (QStringList{"OUNOMEfim", "OUDATAfim"}));
}

TEST_F(BrowseList, ARecordDialogSortsItsDetailGrid)
{
    auto* d = Create<TF_TituloDetalhe5>(lista);
    db::TQuery q;
    q.SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE WHERE ID <= 3"));
    db::TDataSource ds;
    ds.SetDataSet(&q);
    auto* grade = new TDBGrid(d->ClientArea, QStringLiteral("DBGrid_Itens"));
    grade->SetDataSource(&ds);
    q.Open();
    for (int clique = 0; clique < 2; ++clique) {
        d->CliqueTitulo(*grade->ColumnByField(QStringLiteral("NOME")));
        // The dialog's query already has a WHERE. Sorting adds an empty marker without a
        // condition, so the statement stays valid, and a second click leaves it the same.
        EXPECT_EQ(q.SQLText(),
                  QStringLiteral("SELECT * FROM NIMBO_FIN.LISTA_TESTE WHERE ID <= 3\n/* Clausula WHERE */\n"
                                 "/* Clausula ORDER BY */\nORDER BY \"NOME\""));
    }
    QStringList nomes;
    for (q.First(); !q.Eof(); q.Next())
        nomes << q.FieldByName(QStringLiteral("NOME")).AsString();
    EXPECT_EQ(nomes, (QStringList{"Cliente 0007", "Cliente 0014", "Cliente 0021"}));
    // The dialog is freed here, and its grid with it, while the data source and the query are
    // still alive. Both are locals that go at the end of the test, and the grid points to them.
    d->Free();
}

} // namespace

#include "test_entrygrid5.moc"
