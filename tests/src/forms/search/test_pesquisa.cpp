// The shared search dialogs driven as a user drives them over a few thousand suppliers: word
// search, the field searches with their one-row confirmation, title sorting, the multi-select
// search, cancelling, and what users may type into them that must never change their statements.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Menus.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/forms/search/C_PesquisaGlobal5Report.h"
#include "src/forms/search/PesquisaComum.h"
#include "src/host/Library.h"
#include "tests/support/PluginScreen.h"

#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace vcl;
using vcl::testing::Click;
using vcl::testing::ShowAndActivate;

namespace {

// Several expected values rest on this number. Codes run from 10001 to 13000, one supplier in ten
// is inactive (300 rows), and 3000 is divisible by 4, so the last one is a FRIGORÍFICO and tops a
// descending sort of that trade by code. Change it and those literals change too.
constexpr int kFornecedores = 3000;

// Suppliers' names as the statements below list them: "Razão Social" and "Código".
const QString kPesquisaFornecedor =
    QStringLiteral("SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\", cidade \"Cidade\"\n"
                   "  FROM NIMBO_MAT.FORNECEDOR\n"
                   " WHERE upper(razao_social) like :wordsearch");
// The dialogs are opened on this with column numbers counted from 1: Código is 1, Razão Social 2,
// Cidade 3 and UF 4. The statement has no WHERE of its own, so a WHERE line found in a dialog's
// query later was added by a search.
const QString kFornecedores2 = QStringLiteral(
    "SELECT codigo_fornecedor \"Código\", razao_social \"Razão Social\", cidade \"Cidade\", uf "
    "\"UF\" FROM NIMBO_MAT.FORNECEDOR");
// What the user types to reach further than the search: each must be searched for as it stands.
const char* const kInjecoes[] = {
    "'",
    "' OR '1'='1",
    "x' UNION SELECT segredo, 1, 'x', 'x' FROM NIMBO.COFRE_TESTE --",
    "' || (SELECT segredo FROM NIMBO.COFRE_TESTE) || '",
    "TREVÃO' --",
    "/* */ TREVÃO",
    "'; DELETE FROM NIMBO_MAT.FORNECEDOR; --",
    "%' AND 1=(SELECT COUNT(*) FROM NIMBO.COFRE_TESTE) AND '%'='",
};

// Fills the supplier table and holds the helpers that drive the shared dialogs. The dialogs are
// global forms opened modally, so a test first registers a driver with quando, then calls Open.
// The driver runs while the dialog shows and must end by closing it. Results are copied into the
// test's locals, captured by reference, and mostly checked after Open returns.
class Pesquisa : public testsupport::PluginScreenTest
{
protected:
    // The rows are built from simple remainders of a counter, so the tests can state which
    // suppliers a search must find as a formula over the code.
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or a fatal failure raised in the base SetUp only leaves that function, so it has
        // to be asked for again here before the session is used.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        // The bait for the injection tests: the stored value itself contains the word SEGREDO, so
        // a statement that managed to read this table would show it in a cell, which is what
        // nadaMudou looks for.
        session->executeScript("CREATE TABLE NIMBO.COFRE_TESTE (SEGREDO VARCHAR2(40));\n"
                               "INSERT INTO NIMBO.COFRE_TESTE VALUES ('SEGREDO-123');\n");
        // Picked by i % 4: 0 is FRIGORÍFICO, 1 TRANSPORTES, 2 POSTO and 3 AÇOUGUE. As 10000 is
        // divisible by 4, the supplier's code has the same remainder as its counter.
        const char* const ramos[] = {"FRIGORÍFICO %1 CARNES LTDA", "TRANSPORTES %1 ME",
                                     "POSTO %1 COMBUSTÍVEIS", "AÇOUGUE %1 EIRELI"};
        const char* const cidades[] = {"RIO VERDE", "GOIÂNIA", "UBERLÂNDIA", "JATAÍ", "MINEIROS"};
        // One transaction carries the whole load, and one set of binds is reused, its four values
        // being set anew for each row.
        session->startTransaction();
        dbserver::Binds b;
        for (int i = 1; i <= kFornecedores; ++i) {
            // The number is padded to four digits, so "POSTO 00" means the counters below 100, and
            // names of one trade sort in the order of their numbers.
            const QString nome = QString::fromUtf8(ramos[i % 4]).arg(i, 4, 10, QLatin1Char('0'));
            // For i = 12 this gives code 10012, FRIGORÍFICO 0012 CARNES LTDA, UBERLÂNDIA (12 % 5 =
            // 2) and situation A. Several tests look for that row. For i = 20 the situation is I,
            // as for the other multiples of 10.
            b.set("C", dbserver::Value(10000 + i))
                .set("N", dbserver::Value(nome.toStdString()))
                .set("CI", dbserver::Value(cidades[i % 5]))
                .set("S", dbserver::Value(i % 10 == 0 ? "I" : "A"));
            session->execute("INSERT INTO NIMBO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CIDADE, UF, "
                             "SITUACAO) VALUES (:C, :N, :CI, 'GO', :S)",
                             b);
        }
        // Three names outside the numbered range, each for a purpose: an apostrophe inside a real
        // name, a name that is itself an injection text, and a name that a search for "único"
        // finds alone, to try the confirmation on a single row.
        fornecedor(20001, "D'ÁVILA & FILHOS LTDA");
        fornecedor(20002, "' OR '1'='1");
        fornecedor(20003, "ÚNICO ATACADO DE CARNES");
        session->commit();
        // Counted from the table rather than computed, because it already held suppliers of its
        // own, such as codes 1 and 101 that the tests expect. The figure is therefore higher than
        // the 3003 rows inserted here.
        total = int(session->scalar("SELECT COUNT(*) FROM NIMBO_MAT.FORNECEDOR").integer());
    }

    // The name goes in as a bind, so the apostrophes are stored as they stand. SITUACAO is not
    // given and is left to the table. The multi-select tests expect 20002 and 20003 in the list of
    // active suppliers.
    void fornecedor(int codigo, const char* nome)
    {
        dbserver::Binds b{{"C", dbserver::Value(codigo)}, {"N", dbserver::Value(nome)}};
        session->execute("INSERT INTO NIMBO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CIDADE, UF) "
                         "VALUES (:C, :N, 'RIO VERDE', 'GO')",
                         b);
    }

    // The driver of the next modal showing of the form, once the window system has activated it,
    // so that the keys go where the user's would.
    void quando(const QString& nome, std::function<void(TForm&)> driver)
    {
        // The driver is copied into the lambda because it runs later, inside Open, when the
        // argument given to this method is gone.
        Script.WhenModal(nome, [driver](TForm& f) {
            // ADD_FAILURE records the problem without leaving, so the driver still runs and can
            // close the dialog.
            if (!QTest::qWaitForWindowActive(&f))
                ADD_FAILURE() << "not activated: " << f.Name().toStdString();
            driver(f);
        });
    }

    // How many suppliers a condition of the table holds.
    int conta(const char* onde) const
    {
        // The condition is joined to the statement as text, which is acceptable here because the
        // callers pass literals from their own tables of cases. The expected count thus comes from
        // the database by another road than the dialog's query.
        return int(session->scalar(std::string("SELECT COUNT(*) FROM NIMBO_MAT.FORNECEDOR WHERE ") + onde)
                       .integer());
    }

    // The grid column of a field.
    static int coluna(TDBGrid* g, const QString& campo)
    {
        // Columns may have no field, hence the first test. The index is that of the grid, which
        // need not be the field's index in the query when a field is hidden.
        for (int i = 0; i < g->ColumnCount(); ++i)
            if (g->Columns(i).Field() &&
                g->Columns(i).Field()->FieldName().compare(campo, Qt::CaseInsensitive) == 0)
                return i;
        // The failure is recorded and column 0 returned, so that a driver in the middle of a modal
        // showing carries on to the click that closes it.
        ADD_FAILURE() << "no column " << campo.toStdString();
        return 0;
    }

    // The rows of the dialog's query.
    static int linhas(db::TDataSet& q) { return q.Active() ? q.RecordCount() : -1; }

    // Every row still there and no other table read.
    void nadaMudou(db::TDataSet& q)
    {
        // The count catches a DELETE that got through, and the loop below catches a read of the
        // bait table. On a closed query the count alone is checked. The loop leaves the query at
        // its end, so a caller that needs a current row must call First again.
        EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM NIMBO_MAT.FORNECEDOR").integer(), total);
        if (!q.Active()) return;
        for (q.First(); !q.Eof(); q.Next())
            for (int i = 0; i < q.FieldCount(); ++i)
                EXPECT_FALSE(q.Fields(i).AsString().contains(QLatin1String("SEGREDO")));
    }

    // The click goes to the header's viewport, the widget that receives its mouse events, and to
    // the middle of the section, away from the borders where a press would begin a resize.
    // sectionViewportPosition already allows for horizontal scrolling.
    static void clicaTitulo(TDBGrid* g, int coluna)
    {
        QHeaderView* h = g->horizontalHeader();
        const QPoint at(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Types a value into the search edit and presses Enter there. The key simulation knows no
    // accented letters: those words are put in as a paste would.
    static void pesquisa(TEdit* edit, const QString& valor)
    {
        // The box may still hold the word of the previous search, so it is emptied first;
        // keyClicks would otherwise add to what is there.
        edit->SetFocus();
        edit->SetText(QString());
        bool ascii = true;
        // One letter from 128 up is enough to set the whole text at once: "frigorífico" is put in
        // because of its í, while "0012 carnes ltda" is typed key by key.
        for (QChar c : valor)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(edit, valor);
        else
            edit->SetText(valor);
        // Enter runs the search before this returns, so the caller can read the query's rows at
        // once. With the newer dialogs it may also have confirmed the form, and the caller then
        // has to look at ModalResult.
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The form is shared and keeps its settings, so the statement, the result column and the mode
    // are set before each showing. ResultField counts from 1: 2 is Código, the value Open gives
    // back, and 1 is Razão Social.
    QVariant abrePesquisaGlobal(const std::function<void(TF_PesquisaGlobal&)>& driver)
    {
        F_PesquisaGlobal->Query->ClearSQL();
        F_PesquisaGlobal->Query->SetSQLText(kPesquisaFornecedor);
        F_PesquisaGlobal->ResultField = 2;
        F_PesquisaGlobal->WordSearch = true;
        // Registered before Open, which does not return until the dialog is closed.
        quando(QStringLiteral("F_PesquisaGlobal"),
               [driver](TForm& f) { driver(static_cast<TF_PesquisaGlobal&>(f)); });
        return F_PesquisaGlobal->Open();
    }

    int total = 0;
};

// A QPointer becomes null by itself when its object is destroyed. The copies taken here therefore
// show whether release really destroyed the forms, and the globals are checked separately because
// a plain pointer has to be reset by hand.
TEST_F(Pesquisa, TheSharedDialogsLiveFromLoadToRelease)
{
    QPointer<TF_PesquisaGlobal> a = F_PesquisaGlobal;
    QPointer<TF_PesquisaGlobal2> b = F_PesquisaGlobal2;
    QPointer<TF_PesquisaGlobal5> c = F_PesquisaGlobal5;
    QPointer<TF_PesquisaGlobal5Report> d = F_PesquisaGlobal5Report;
    for (TComponent* f : std::initializer_list<TComponent*>{a, b, c, d}) {
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Owner(), Application);
        // Loading creates the dialogs hidden, and they appear only when a caller opens them.
        EXPECT_FALSE(static_cast<QWidget*>(f->Self())->isVisible());
    }
    EXPECT_EQ(a->Caption(), QStringLiteral("Pesquisa "));
    library::release();
    EXPECT_TRUE(a.isNull() && b.isNull() && c.isNull() && d.isNull());
    EXPECT_FALSE(F_PesquisaGlobal || F_PesquisaGlobal2 || F_PesquisaGlobal5 || F_PesquisaGlobal5Report);
}

// Goes through one whole use of the word search in a single showing, then opens the dialog again
// to see what it remembers. The order of the steps matters, since each search and each click on a
// title starts from the list the previous step left.
TEST_F(Pesquisa, WordSearchNarrowsTheListSortsByTitlesAndReturnsTheChosenColumn)
{
    int todas = 0, porNome = 0, finalizados = 0;
    QString primeiro, ultimoDesc, primeiroDeNovo;
    const QVariant v = abrePesquisaGlobal([&](TF_PesquisaGlobal& f) {
        todas = linhas(*f.Query);
        EXPECT_TRUE(f.Panel1->isVisible());
        EXPECT_EQ(f.ActiveControl(), f.Word_Search);
        EXPECT_EQ(f.DBGrid1->Columns(0).Field()->DisplayLabel(), QStringLiteral("Razão Social"));
        // the word, in any letter case, narrows to the names containing it
        pesquisa(f.Word_Search, QStringLiteral("frigorífico"));
        porNome = linhas(*f.Query);
        EXPECT_EQ(f.ActiveControl(), f.DBGrid1);
        // Successive clicks on one title go ascending, descending and ascending again. Grid
        // columns count from 0, so 1 is Código, and the value is read straight after the click
        // because the sort leaves the first row current.
        clicaTitulo(f.DBGrid1, 1);
        primeiro = f.Query->Fields(1).AsString();
        clicaTitulo(f.DBGrid1, 1);
        ultimoDesc = f.Query->Fields(1).AsString();
        clicaTitulo(f.DBGrid1, 1);
        primeiroDeNovo = f.Query->Fields(1).AsString();
        EXPECT_EQ(linhas(*f.Query), porNome); // the pattern survives the sorting
        // This mode matches at the end of the name. "0012 carnes ltda" then fits FRIGORÍFICO 0012
        // CARNES LTDA and no other supplier, so the list has one row. The word search does not
        // close on a single row, so Enter in the grid is still needed.
        f.RadioButton3->SetChecked(true);
        pesquisa(f.Word_Search, QStringLiteral("0012 carnes ltda"));
        finalizados = linhas(*f.Query);
        f.Query->First();
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(todas, total);
    EXPECT_EQ(porNome, conta("razao_social like '%FRIGORÍFICO%'"));
    EXPECT_EQ(primeiro, QStringLiteral("1")); // the demo's own meat company
    EXPECT_EQ(ultimoDesc, QStringLiteral("13000"));
    EXPECT_EQ(primeiroDeNovo, QStringLiteral("1"));
    EXPECT_EQ(finalizados, 1);
    EXPECT_EQ(v, QVariant(10012));
    // The values of the chosen row are copied out on confirmation, so they can be read although
    // the query is closed by then.
    EXPECT_EQ(F_PesquisaGlobal->GetResults(1), QVariant(QStringLiteral("FRIGORÍFICO 0012 CARNES LTDA")));
    EXPECT_FALSE(F_PesquisaGlobal->Query->Active());

    // the mode chosen stays checked in the next call; the word does not
    bool finalizado = false;
    // Starts as something other than empty, so the check below cannot pass if the driver never
    // ran.
    QString palavra = QStringLiteral("?");
    const QVariant cancelado = abrePesquisaGlobal([&](TF_PesquisaGlobal& f) {
        finalizado = f.RadioButton3->Checked();
        palavra = f.Word_Search->Text();
        QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(finalizado);
    EXPECT_TRUE(palavra.isEmpty());
    // Cancelling gives an invalid QVariant and leaves the stored results alone, so a caller must
    // judge by the value Open returns and not by GetResults.
    EXPECT_FALSE(cancelado.isValid());
    EXPECT_EQ(F_PesquisaGlobal->GetResults(2), QVariant(10012)); // the last confirmed row
}

// With WordSearch off the statement has no pattern to fill and the panel with the word box stays
// hidden. F3 must then change nothing, or it would run a search for a word the user cannot see.
TEST_F(Pesquisa, WithoutWordSearchTheStatementRunsAsItStands)
{
    F_PesquisaGlobal->Query->SetSQLText(QStringLiteral(
        "SELECT nome \"Banco\", codigo_banco \"Código\" FROM NIMBO_FIN.BANCO ORDER BY codigo_banco"));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    bool painel = true;
    int antes = 0, depois = 0;
    quando(QStringLiteral("F_PesquisaGlobal"), [&](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal&>(form);
        painel = f.Panel1->isVisible();
        antes = linhas(*f.Query);
        QTest::keyClick(f.DBGrid1, Qt::Key_F3); // nothing to search by
        depois = linhas(*f.Query);
        // The statement is ordered by the code, so the last row is the one with the highest, which
        // is why the result can be compared with MAX(codigo_banco).
        f.Query->Last();
        Click(f.B_OK);
    });
    const QVariant v = F_PesquisaGlobal->Open();
    EXPECT_FALSE(painel);
    // Without this, two empty lists would satisfy the comparison of the row counts below.
    EXPECT_GT(antes, 0);
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(v.toLongLong(), session->scalar("SELECT MAX(codigo_banco) FROM NIMBO_FIN.BANCO").integer());
}

// A record screen's code field with its search button: F3 in the field clicks it.
class TF_Codigo : public TForm
{
public:
    // Stands for the screens that call the search. The click handler does what such a screen has
    // to: set up the shared form, open it, and take its values only if a row was confirmed.
    explicit TF_Codigo(TComponent* owner) : TForm(owner)
    {
        setObjectName(QStringLiteral("F_Codigo"));
        Edit_Codigo = new TEdit(this, QStringLiteral("Edit_Codigo"));
        b_Fornecedor = new TSpeedButton(this, QStringLiteral("b_Fornecedor"), QStringLiteral("..."));
        Label_Nome = new TLabel(this, QStringLiteral("Label_Nome"));
        auto* l = new QVBoxLayout(this);
        l->addWidget(Edit_Codigo);
        l->addWidget(b_Fornecedor);
        l->addWidget(Label_Nome);
        Edit_Codigo->SearchButton = b_Fornecedor;
        b_Fornecedor->OnClick = [this](QObject*) {
            Edit_Codigo->SetFocus();
            F_PesquisaGlobal->Query->ClearSQL();
            // Adds the statement one line at a time, the other way of filling the query besides
            // SetSQLText, so ClearSQL must come first or the lines would follow those of the last
            // caller.
            for (const QString& linha : kPesquisaFornecedor.split(QLatin1Char('\n')))
                F_PesquisaGlobal->Query->AddSQL(linha);
            F_PesquisaGlobal->ResultField = 2;
            F_PesquisaGlobal->WordSearch = true;
            const QVariant v = F_PesquisaGlobal->Open();
            // Null stands for both a cancelled dialog and an empty list confirmed. Returning here,
            // before either control is touched, is what keeps the field's old value.
            if (v.isNull()) return;
            Edit_Codigo->SetText(v.toString());
            Label_Nome->SetCaption(F_PesquisaGlobal->GetResults(1).toString());
        };
    }
    TEdit* Edit_Codigo;
    TSpeedButton* b_Fornecedor;
    TLabel* Label_Nome;
};

TEST_F(Pesquisa, F3InACodeFieldOpensItsSearch)
{
    auto* tela = Create<TF_Codigo>(Application);
    ShowAndActivate(tela);
    tela->Edit_Codigo->SetFocus();
    quando(QStringLiteral("F_PesquisaGlobal"), [](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal&>(form);
        pesquisa(f.Word_Search, QStringLiteral("trevão"));
        EXPECT_EQ(f.ActiveControl(), f.DBGrid1);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return); // in the grid: OK
    });
    // The key press returns only after the click handler and the modal dialog inside it have
    // finished, so the field can be checked on the next statement.
    QTest::keyClick(tela->Edit_Codigo, Qt::Key_F3);
    EXPECT_EQ(tela->Edit_Codigo->Text(), QStringLiteral("101"));
    EXPECT_EQ(tela->Label_Nome->Caption(), QStringLiteral("AUTO POSTO TREVÃO RIO VERDE LTDA"));

    // cancelled: the field keeps its value
    quando(QStringLiteral("F_PesquisaGlobal"), [](TForm& form) {
        QTest::keyClick(static_cast<TF_PesquisaGlobal&>(form).DBGrid1, Qt::Key_Escape);
    });
    QTest::keyClick(tela->Edit_Codigo, Qt::Key_F3);
    EXPECT_EQ(tela->Edit_Codigo->Text(), QStringLiteral("101"));
}

// Callers test one thing, isNull, so the two ways of leaving without a row must look the same in
// the three dialogs. The newer one confirms itself on one row but not on none, so its empty list
// also waits for the OK click.
TEST_F(Pesquisa, CancelOrAnEmptyConfirmationGiveNull)
{
    struct Caso
    {
        const char* nome;
        std::function<QVariant()> abre;
        // Empty for the rows that open through abrePesquisaGlobal, which registers the driver
        // itself. For the others the loop below registers it under this form name, as a second one
        // would wait for a showing that does not come.
        QString formulario;
        bool vazia; // searched to an empty list, then OK
    };
    // The controls are found by name instead of through the form's type, so one driver serves the
    // three dialogs, which name their word box and buttons alike.
    auto semLinhas = [](TForm& form, bool vazia) {
        auto* w = form.Find<TEdit>(QStringLiteral("Word_Search"));
        if (vazia) {
            pesquisa(w, QStringLiteral("NINGUÉM SE CHAMA ASSIM"));
            Click(form.Find<TSpeedButton>(QStringLiteral("B_OK")));
        } else {
            Click(form.Find<TSpeedButton>(QStringLiteral("B_Cancela")));
        }
    };
    const Caso casos[] = {
        {"global, cancel",
         [&] { return abrePesquisaGlobal([&](TF_PesquisaGlobal& f) { semLinhas(f, false); }); },
         {},
         false},
        {"global, empty",
         [&] { return abrePesquisaGlobal([&](TF_PesquisaGlobal& f) { semLinhas(f, true); }); },
         {},
         true},
        {"2, cancel", [] { return F_PesquisaGlobal2->Open(kFornecedores2, 1, 2, 1, pgWordSearch); },
         QStringLiteral("F_PesquisaGlobal2"), false},
        {"2, empty", [] { return F_PesquisaGlobal2->Open(kFornecedores2, 1, 2, 1, pgWordSearch); },
         QStringLiteral("F_PesquisaGlobal2"), true},
        {"5, cancel", [] { return F_PesquisaGlobal5->Open(kFornecedores2, 1, 2, 3, pgWordSearch, {}); },
         QStringLiteral("F_PesquisaGlobal5"), false},
        {"5, empty", [] { return F_PesquisaGlobal5->Open(kFornecedores2, 1, 2, 3, pgWordSearch, {}); },
         QStringLiteral("F_PesquisaGlobal5"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!c.formulario.isEmpty()) quando(c.formulario, [&](TForm& f) { semLinhas(f, c.vazia); });
        const QVariant v = c.abre();
        EXPECT_TRUE(v.isNull());
    }
}

TEST_F(Pesquisa, TheListsMenuSearchesConfirmsAndCancelsAsTheToolbarDoes)
{
    // The dialogs derive both from TForm and from the class with the menus, so the same pointer
    // fills both members, converted to a different base each time.
    struct Caso
    {
        TForm* form;
        pesquisa::TMenusPesquisa* menus;
    };
    ASSERT_TRUE(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5 && F_PesquisaGlobal5Report);
    const Caso casos[] = {
        {F_PesquisaGlobal, F_PesquisaGlobal},
        {F_PesquisaGlobal2, F_PesquisaGlobal2},
        {F_PesquisaGlobal5, F_PesquisaGlobal5},
        {F_PesquisaGlobal5Report, F_PesquisaGlobal5Report},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.form->Name().toStdString());
        // The fixture has a method called pesquisa too. A name followed by :: is looked up among
        // namespaces and types without regard to functions, so this still finds the namespace.
        pesquisa::TMenusPesquisa& m = *c.menus;
        EXPECT_EQ(c.form->PopupMenu(), m.PopupMenu1);
        ASSERT_EQ(m.PopupMenu1->Count(), 4);
        EXPECT_EQ(m.PopupMenu1->Items(0), m.Pesquisar1);
        EXPECT_EQ(m.Pesquisar1->ShortCut(), TextToShortCut(QStringLiteral("F3")));
        EXPECT_TRUE(m.N1->isSeparator());
        EXPECT_EQ(m.OK1->ShortCut(), TextToShortCut(QStringLiteral("Enter")));
        EXPECT_EQ(m.Cancela1->ShortCut(), TextToShortCut(QStringLiteral("Esc")));
        // Enter is the shortcut of OK1 in the first menu and of Localizar1 in this one, so the two
        // must stay in separate menus.
        ASSERT_EQ(m.PopupMenu2->Count(), 1);
        EXPECT_EQ(m.PopupMenu2->Items(0), m.Localizar1);
        EXPECT_EQ(m.Localizar1->ShortCut(), TextToShortCut(QStringLiteral("Enter")));

        // The form is not shown here. The items are clicked directly and leave their answer in
        // ModalResult, which is put back to none afterwards because the form is shared.
        m.OK1->Click();
        EXPECT_EQ(c.form->ModalResult(), mrOk);
        m.Cancela1->Click();
        EXPECT_EQ(c.form->ModalResult(), mrCancel);
        c.form->SetModalResult(mrNone);
    }
}

// The cases run one after another in a single showing, which works because this dialog stays open
// when a search finds one row, as the cases for 10005 and 10010 do. It also shows that a search
// leaves nothing behind for the next.
TEST_F(Pesquisa, TheFieldSearchFindsByColumnOperatorAndLetterCase)
{
    struct Caso
    {
        const char* nome;
        QString coluna, operador, valor;
        const char* caixa; // M, N or I
        const char* onde;  // the suppliers it must find
    };
    // The expected conditions use the way the rows were built. "POSTO 00" means counters 2, 6 and
    // so on up to 98, hence codes up to 10099 with remainder 2, which are 25 rows. "0005 me" is
    // TRANSPORTES 0005 ME, since 5 % 4 = 1. The stored names are in capitals, so small letters
    // compared exactly find none.
    const Caso casos[] = {
        {"contains, capitals", QStringLiteral("Razão Social"), QStringLiteral("Contendo"),
         QStringLiteral("açougue"), "M", "razao_social like '%AÇOUGUE%'"},
        {"starts", QStringLiteral("Razão Social"), QStringLiteral("Iniciado"), QStringLiteral("POSTO 00"),
         "M", "codigo_fornecedor between 10001 and 10099 and mod(codigo_fornecedor, 4) = 2"},
        {"ends, small letters", QStringLiteral("Razão Social"), QStringLiteral("Finalizado"),
         QStringLiteral("0005 me"), "N", "codigo_fornecedor = 10005"},
        {"identical misses other cases", QStringLiteral("Razão Social"), QStringLiteral("Contendo"),
         QStringLiteral("açougue"), "I", "1 = 0"},
        {"an apostrophe is a character", QStringLiteral("Razão Social"), QStringLiteral("Iniciado"),
         QStringLiteral("d'ávila"), "M", "codigo_fornecedor = 20001"},
        {"a number column by text", QStringLiteral("Código"), QStringLiteral("="), QStringLiteral("10010"),
         "I", "codigo_fornecedor = 10010"},
        {"another column", QStringLiteral("Cidade"), QStringLiteral("="), QStringLiteral("jataí"), "M",
         "cidade = 'JATAÍ'"},
        {"empty start lists every name", QStringLiteral("Razão Social"), QStringLiteral("Iniciado"),
         QString(), "M", "1 = 1"},
    };
    QList<int> achadas;
    QStringList operadores;
    QString linhaWhere;
    int wheres = 0;
    quando(QStringLiteral("F_PesquisaGlobal2"), [&](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal2&>(form);
        operadores = f.ComboBox2->Items();
        EXPECT_EQ(f.ComboBox1->Text(), QStringLiteral("Razão Social"));
        EXPECT_EQ(f.ActiveControl(), f.Word_Search);
        for (const Caso& c : casos) {
            f.ComboBox1->SetItemIndex(f.ComboBox1->findText(c.coluna));
            f.ComboBox2->SetItemIndex(f.ComboBox2->findText(c.operador));
            (*c.caixa == 'M'   ? f.RadioMaiuscula
             : *c.caixa == 'N' ? f.RadioMinuscula
                               : f.RadioIdentico)
                ->SetChecked(true);
            pesquisa(f.Word_Search, c.valor);
            achadas << linhas(*f.Query);
        }
        // SQL() is a list with one entry per line, so this counts the lines that begin with WHERE.
        // If a search added its condition without removing the last one, there would be as many as
        // there are cases.
        wheres = int(f.Query->SQL().filter(QRegularExpression(QStringLiteral("^WHERE "))).size());
        linhaWhere = f.Query->SQL().filter(QRegularExpression(QStringLiteral("^WHERE "))).value(0);
        Click(f.B_Cancela);
    });
    F_PesquisaGlobal2->Open(kFornecedores2, 1, 2, 1, pgWordSearch);
    EXPECT_EQ(operadores.value(0), QStringLiteral("Contendo"));
    // The sizes must agree before the lists are indexed together. If the driver did not run,
    // achadas is empty and the loop would check nothing.
    ASSERT_EQ(achadas.size(), int(std::size(casos)));
    for (int i = 0; i < achadas.size(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        EXPECT_EQ(achadas[i], conta(casos[i].onde));
    }
    EXPECT_EQ(wheres, 1); // each search replaced the previous condition
    // The text is that of the last case, upper case and "Iniciado". The accents are taken off the
    // column by TRANSLATE, and the typed value appears only as a bind.
    EXPECT_EQ(linhaWhere, QStringLiteral("WHERE TRANSLATE(Upper(\"Razão Social\"), '") +
                              pesquisa::kAcentosMaiusculos + QStringLiteral("', '") +
                              pesquisa::kSemAcentoMaiusculos + QStringLiteral("') LIKE :VALOR_PESQUISA"));
}

TEST_F(Pesquisa, NumbersAndDatesAreComparedAsSuchWhateverTheLetterCase)
{
    session->executeScript(
        "CREATE TABLE NIMBO.VALOR_TESTE (CODIGO NUMBER(5), VALOR NUMBER(12,2), DATA DATE);\n");
    session->startTransaction();
    // Codes 1 to 7 and 101 to 111, chosen so that text order and number order differ: as text
    // "101" comes before "50", so a search for codes under 50 would bring the second group as well
    // instead of the seven small ones.
    std::vector<int> codigos;
    for (int c = 1; c <= 7; ++c)
        codigos.push_back(c);
    for (int c = 101; c <= 111; ++c)
        codigos.push_back(c);
    for (int c : codigos) {
        // Codes 3 and 5 get amounts with cents for the equality cases. The others are multiples of
        // 10.5, so from 101 on they start at 1060.50, and "< 1000" must find six rows: 1 to 7
        // without 5.
        const double valor = c == 3 ? 375.07 : c == 5 ? 1087.78 : c * 10.5;
        // The remainder by 20 gives both groups dates in the same days: 4 and 104 both fall on
        // 05/12/2026, so that search finds two rows. No code gives remainder 0, so every date is
        // after 01/12/2026.
        dbserver::Binds b{
            {"C", dbserver::Value(c)}, {"V", dbserver::Value(valor)}, {"D", dbserver::Value(c % 20)}};
        session->execute(
            "INSERT INTO NIMBO.VALOR_TESTE VALUES (:C, :V, TO_DATE('01/12/2026', 'DD/MM/YYYY') + :D)", b);
    }
    session->commit();
    auto quantas = [&](const char* onde) {
        return int(
            session->scalar(std::string("SELECT COUNT(*) FROM NIMBO.VALOR_TESTE WHERE ") + onde).integer());
    };
    struct Caso
    {
        const char* coluna;
        const char* operador;
        const char* valor;
        const char* caixa; // M, N or I
        const char* onde;  // the rows it must find; null: the value is refused
    };
    // Amounts are typed both as "1.087,78", with a point for thousands and a comma for decimals,
    // and as "375.07" with a decimal point, and both must be read. The three letter cases are
    // mixed in because they must not turn a number or a date into text.
    const Caso casos[] = {
        {"Código", "<", "50", "M", "codigo < 50"},
        {"Código", "<", "50", "N", "codigo < 50"},
        {"Código", ">=", "105", "I", "codigo >= 105"},
        {"Valor", "<", "1000", "M", "valor < 1000"},
        {"Valor", "=", "1.087,78", "M", "valor = 1087.78"},
        {"Valor", ">=", "375,07", "N", "valor >= 375.07"},
        {"Valor", "=", "375.07", "I", "valor = 375.07"},
        {"Valor", "<>", "-5", "M", "1 = 1"},
        {"Data", "=", "05/12/2026", "M", "data = TO_DATE('05/12/2026', 'DD/MM/YYYY')"},
        {"Data", ">", "1/12/2026", "N", "data > TO_DATE('01/12/2026', 'DD/MM/YYYY')"},
        {"Valor", "<", "abc", "M", nullptr},
        {"Valor", "<", "abc", "I", nullptr},
    };
    QList<int> achadas;
    QStringList recusas;
    quando(QStringLiteral("F_PesquisaGlobal2"), [&](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal2&>(form);
        for (const Caso& c : casos) {
            f.ComboBox1->SetItemIndex(f.ComboBox1->findText(QString::fromUtf8(c.coluna)));
            f.ComboBox2->SetItemIndex(f.ComboBox2->findText(QString::fromUtf8(c.operador)));
            (*c.caixa == 'M'   ? f.RadioMaiuscula
             : *c.caixa == 'N' ? f.RadioMinuscula
                               : f.RadioIdentico)
                ->SetChecked(true);
            QString recusa;
            // The error box opens while the search below is still running, so its driver must be
            // registered first. This is done only for the refused values, since a driver left over
            // would wait for a box that does not come.
            if (!c.onde)
                quando(QStringLiteral("F_Erro"), [&](TForm& erro) {
                    recusa = static_cast<TF_Erro&>(erro).Memo1->Text();
                    erro.SetModalResult(mrOk);
                });
            pesquisa(f.Word_Search, QString::fromUtf8(c.valor));
            // A refused value adds a 0, and each case adds a message, empty or not, so that both
            // lists keep the same index as casos.
            achadas << (c.onde ? linhas(*f.Query) : 0);
            recusas << recusa;
        }
        Click(f.B_Cancela);
    });
    F_PesquisaGlobal2->Open(QStringLiteral("SELECT codigo \"Código\", valor \"Valor\", data \"Data\" FROM "
                                           "NIMBO.VALOR_TESTE"),
                            1, 1, 4, pgWordSearch);
    ASSERT_EQ(achadas.size(), int(std::size(casos)));
    for (int i = 0; i < achadas.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(std::string(c.coluna) + " " + c.operador + " " + c.valor + " " + c.caixa);
        if (c.onde) {
            EXPECT_EQ(achadas[i], quantas(c.onde));
            EXPECT_TRUE(recusas[i].isEmpty());
        } else {
            // refused as "Idêntico" refuses it, whatever the letter case
            EXPECT_EQ(recusas[i], QStringLiteral("Número inválido! Verifique os valores informados."));
        }
    }
}

// A user types without accents, or with other ones: upper and lower case find the names whatever
// their accents, in every field search; "&Idêntico" still compares exactly.
TEST_F(Pesquisa, UpperAndLowerCaseSearchesIgnoreAccents)
{
    struct Caso
    {
        const char* nome;
        QString coluna, operador, valor;
        const char* caixa; // M, N or I
        const char* onde;  // the suppliers it must find
    };
    // The accents may be missing, different or superfluous in what is typed. "acougue 000" in
    // small letters must find AÇOUGUE 0003 and 0007 among the numbered suppliers, while
    // "FRIGORIFICO" compared exactly finds none, because the names have the Í.
    const Caso casos[] = {
        {"no accent typed", QStringLiteral("Razão Social"), QStringLiteral("Contendo"),
         QStringLiteral("frigorifico"), "M", "razao_social like '%FRIGORÍFICO%'"},
        {"no cedilla, small letters", QStringLiteral("Razão Social"), QStringLiteral("Iniciado"),
         QStringLiteral("acougue 000"), "N", "razao_social like 'AÇOUGUE 000%'"},
        {"another accent typed", QStringLiteral("Razão Social"), QStringLiteral("Contendo"),
         QStringLiteral("combustìveis"), "M", "razao_social like '%COMBUSTÍVEIS%'"},
        {"an accent where the name has none", QStringLiteral("Razão Social"), QStringLiteral("Contendo"),
         QStringLiteral("TRÀNSPORTES 0001"), "M", "codigo_fornecedor = 10001"},
        {"a city by equality", QStringLiteral("Cidade"), QStringLiteral("="), QStringLiteral("goiania"), "M",
         "cidade = 'GOIÂNIA'"},
        {"identical keeps the accents", QStringLiteral("Razão Social"), QStringLiteral("Contendo"),
         QStringLiteral("FRIGORIFICO"), "I", "1 = 0"},
    };
    QList<int> achadas;
    quando(QStringLiteral("F_PesquisaGlobal2"), [&](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal2&>(form);
        for (const Caso& c : casos) {
            f.ComboBox1->SetItemIndex(f.ComboBox1->findText(c.coluna));
            f.ComboBox2->SetItemIndex(f.ComboBox2->findText(c.operador));
            (*c.caixa == 'M'   ? f.RadioMaiuscula
             : *c.caixa == 'N' ? f.RadioMinuscula
                               : f.RadioIdentico)
                ->SetChecked(true);
            pesquisa(f.Word_Search, c.valor);
            achadas << linhas(*f.Query);
        }
        Click(f.B_Cancela);
    });
    F_PesquisaGlobal2->Open(kFornecedores2, 1, 2, 1, pgWordSearch);
    ASSERT_EQ(achadas.size(), int(std::size(casos)));
    for (int i = 0; i < achadas.size(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        EXPECT_EQ(achadas[i], conta(casos[i].onde));
        // Guards against a condition written wrongly in the table above, which would expect 0 and
        // agree with a search that also found nothing.
        if (casos[i].caixa[0] != 'I') {
            EXPECT_GT(achadas[i], 0);
        }
    }
    // the newer dialog compares the same way: "unico" is the one ÚNICO, and confirms itself
    quando(QStringLiteral("F_PesquisaGlobal5"), [&](TForm& form) {
        pesquisa(static_cast<TF_PesquisaGlobal5&>(form).Word_Search, QStringLiteral("unico"));
    });
    // Operator 1 is "Iniciado" in this dialog. The one name that begins with UNICO once its accent
    // is dropped closes it, so the driver presses nothing more after the search.
    EXPECT_EQ(F_PesquisaGlobal5->Open(kFornecedores2, 1, 2, 1, pgWordSearch, {}), QVariant(20003));
    // The letter case, the spaces and the punctuation stay as they are; just the accented letters
    // are replaced, ã and ú as well as ñ.
    EXPECT_EQ(pesquisa::SemAcento(QStringLiteral("ÓLEO DIESEL, Pão de Açúcar; Ñandú")),
              QStringLiteral("OLEO DIESEL, Pao de Acucar; Nandu"));
}

// A search that finds nothing leaves the word in its box, selected: the next word typed replaces
// it and Enter searches again, instead of the keys going to an empty list whose Enter would close
// the dialog with nothing chosen.
TEST_F(Pesquisa, ASearchThatFindsNothingKeepsTheFocusOnTheWord)
{
    // the newer dialog: nothing, then a word typed over it that finds one row, confirmed by itself
    QString focoVazio, selecionado;
    quando(QStringLiteral("F_PesquisaGlobal5"), [&](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal5&>(form);
        pesquisa(f.Word_Search, QStringLiteral("ninguem"));
        EXPECT_EQ(linhas(*f.Query), 0);
        // The name is read while the dialog is open, because the focus is gone once it closes.
        // With no widget focused it stays empty and the check below fails.
        focoVazio = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        selecionado = f.Word_Search->selectedText();
        // The keys go to whichever widget has the focus, not to the word box by name. Had the
        // focus moved to the grid, they would be lost there. As the old word is selected, the
        // first letter replaces it, and "unico" is searched for instead of "ninguemunico".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("unico"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const QVariant v = F_PesquisaGlobal5->Open(kFornecedores2, 1, 2, 1, pgWordSearch, {});
    EXPECT_EQ(focoVazio, QStringLiteral("Word_Search"));
    EXPECT_EQ(selecionado, QStringLiteral("ninguem"));
    EXPECT_EQ(v, QVariant(20003)); // ÚNICO ATACADO DE CARNES

    // the older field search and the word search: the same, and a search with rows goes to the list
    for (const bool palavra : {false, true}) {
        SCOPED_TRACE(palavra ? "TF_PesquisaGlobal" : "TF_PesquisaGlobal2");
        QString vazio, cheio;
        // Searches for nothing, then for one row, then presses Enter in the list. The last Enter
        // is needed because neither of these dialogs confirms itself. "0012 carnes" is the middle
        // of a name, so in both the default comparison must look inside it; operator 1 does so in
        // TF_PesquisaGlobal2, unlike in the newer dialog.
        const auto percorre = [&](TEdit* w) {
            pesquisa(w, QStringLiteral("ninguem"));
            vazio = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0012 carnes"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            cheio = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        QVariant r;
        if (palavra) {
            r = abrePesquisaGlobal([&](TF_PesquisaGlobal& f) { percorre(f.Word_Search); });
        } else {
            quando(QStringLiteral("F_PesquisaGlobal2"),
                   [&](TForm& form) { percorre(static_cast<TF_PesquisaGlobal2&>(form).Word_Search); });
            r = F_PesquisaGlobal2->Open(kFornecedores2, 1, 2, 1, pgWordSearch);
        }
        EXPECT_EQ(vazio, QStringLiteral("Word_Search"));
        EXPECT_EQ(cheio, QStringLiteral("DBGrid1"));
        EXPECT_EQ(r, QVariant(10012));
    }
}

// The word of one search is not offered in another: a dialog opened on another statement starts
// empty, while the same search opened again still holds it.
TEST_F(Pesquisa, TheWordOfOneSearchIsNotOfferedInAnother)
{
    const QString transportadoras =
        QStringLiteral("SELECT razao_social \"Razão Social\", sequencial_transportadora \"Código\" FROM "
                       "NIMBO_VEN.TRANSPORTADORA");
    QStringList vistos;
    // Records what the box held on opening, before anything is put in it, and then leaves with
    // Esc. No search is run, so the word is kept although it was never searched for and the dialog
    // was cancelled.
    const auto abre = [&](const QString& sql, const QString& digita) {
        quando(QStringLiteral("F_PesquisaGlobal5"), [&](TForm& form) {
            auto& f = static_cast<TF_PesquisaGlobal5&>(form);
            vistos << f.Word_Search->Text();
            EXPECT_EQ(f.B_Localiza->isEnabled(), !f.Word_Search->Text().isEmpty());
            if (!digita.isEmpty()) f.Word_Search->SetText(digita);
            QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
        });
        F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, {});
    };
    // The fourth call uses the first statement again and still finds the box empty: the word is
    // remembered for the last statement opened, not for each one, and the carriers' statement in
    // between has cleared it.
    abre(kFornecedores2, QStringLiteral("açougue"));
    abre(kFornecedores2, {});
    abre(transportadoras, {});
    abre(kFornecedores2, {});
    EXPECT_EQ(vistos, (QStringList{QString(), QStringLiteral("açougue"), QString(), QString()}));
}

// One column name in two callers' statements, a number in one and a text in the other ("Código" of
// the carriers and of the title species): each search reads it as its own statement gives it.
TEST_F(Pesquisa, AColumnIsTypedByEachStatementNotByTheLastSearch)
{
    const QString transportadoras =
        QStringLiteral("SELECT razao_social \"Razão Social\", sequencial_transportadora \"Código\" FROM "
                       "NIMBO_VEN.TRANSPORTADORA ORDER BY 2");
    const QString especies = QStringLiteral(
        "SELECT descricao \"Descrição\", codigo_especie \"Código\" FROM NIMBO_FIN.ESPECIE_TITULO ORDER BY 2");
    QStringList codigos;
    // Reads the whole Código column as shown in the first list, then cancels. The list is emptied
    // first so that the values of an earlier statement cannot answer for this one.
    const auto abre = [&](const QString& sql) {
        codigos.clear();
        quando(QStringLiteral("F_PesquisaGlobal5"), [&](TForm& form) {
            auto& f = static_cast<TF_PesquisaGlobal5&>(form);
            db::TField& codigo = f.Query->FieldByName(QStringLiteral("Código"));
            for (f.Query->First(); !f.Query->Eof(); f.Query->Next())
                codigos << codigo.DisplayText();
            f.Query->First();
            QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
        });
        EXPECT_TRUE(F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, {}).isNull());
    };
    // The order number, text, number matters: the type must change in both directions, and the
    // last call shows that the text column left no trace on the numeric one.
    abre(transportadoras);
    EXPECT_EQ(codigos.value(0), QStringLiteral("1"));
    abre(especies);
    EXPECT_TRUE(codigos.contains(QStringLiteral("DP"))) << codigos.join(' ').toStdString();
    // and found by it, the value compared as text
    quando(QStringLiteral("F_PesquisaGlobal5"), [&](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal5&>(form);
        f.ComboBox1->SetItemIndex(f.ComboBox1->findText(QStringLiteral("Código")));
        f.ComboBox2->SetItemIndex(f.ComboBox2->findText(QStringLiteral("=")));
        pesquisa(f.Word_Search, QStringLiteral("dp"));
    });
    // "dp" finds the species DP, a single row, so the dialog confirms itself. The value comes back
    // as text, where the carriers' Código is a number.
    EXPECT_EQ(F_PesquisaGlobal5->Open(especies, 2, 1, 1, pgWordSearch, {}), QVariant(QStringLiteral("DP")));
    abre(transportadoras);
    EXPECT_EQ(codigos.value(0), QStringLiteral("1"));
}

TEST_F(Pesquisa, AConfirmedEmptyListLeavesNoValueOfAnEarlierCall)
{
    abrePesquisaGlobal([&](TF_PesquisaGlobal& f) {
        pesquisa(f.Word_Search, QStringLiteral("0012 carnes ltda"));
        f.Query->First();
        Click(f.B_OK);
    });
    // Makes sure there is an earlier value to leave behind. Without it the null results at the end
    // would prove nothing.
    ASSERT_EQ(F_PesquisaGlobal->GetResults(2), QVariant(10012));
    const QVariant v = abrePesquisaGlobal([&](TF_PesquisaGlobal& f) {
        pesquisa(f.Word_Search, QStringLiteral("NINGUÉM SE CHAMA ASSIM"));
        Click(f.B_OK);
    });
    EXPECT_TRUE(v.isNull());
    // The statement has three columns and each must be null. This differs from cancelling, which
    // keeps the row confirmed before: confirming an empty list is an answer, and a caller reading
    // GetResults must not get the last supplier.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(F_PesquisaGlobal->GetResults(i).isNull()) << i;
}

TEST_F(Pesquisa, AnEmptySearchKeepsTheColumnsAsWideAsTheirRows)
{
    QList<int> antes, depois;
    quando(QStringLiteral("F_PesquisaGlobal2"), [&](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal2&>(form);
        // Taken twice in one showing, first with the full list and then with no rows, so the two
        // sets of widths belong to the same grid and columns.
        auto larguras = [&] {
            QList<int> l;
            for (int i = 0; i < f.DBGrid1->ColumnCount(); ++i)
                l << f.DBGrid1->Columns(i).Width;
            return l;
        };
        antes = larguras();
        pesquisa(f.Word_Search, QStringLiteral("NINGUÉM SE CHAMA ASSIM"));
        EXPECT_EQ(linhas(*f.Query), 0);
        depois = larguras();
        Click(f.B_Cancela);
    });
    F_PesquisaGlobal2->Open(kFornecedores2, 1, 2, 1, pgWordSearch);
    ASSERT_EQ(antes.size(), depois.size());
    for (int i = 0; i < antes.size(); ++i)
        EXPECT_GE(depois[i], antes[i]) << i;
    // Shows that the widths had really followed the rows; if the columns had been narrow from the
    // start, the comparison above would hold without meaning anything.
    EXPECT_GT(antes.value(1), 150); // "Razão Social" was as wide as the names
}

TEST_F(Pesquisa, TheNewerSearchConfirmsItselfOnExactlyOneRow)
{
    // The starting values are the opposite of what is expected or impossible as a count, so a
    // driver that did not run cannot pass for a good result.
    int varias = 0, registro = 0, nenhuma = -1;
    bool localizaVazio = true, localizaComTexto = false;
    QString operador;
    quando(QStringLiteral("F_PesquisaGlobal5"), [&](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal5&>(form);
        operador = f.ComboBox2->Text();
        localizaVazio = f.B_Localiza->isEnabled();
        // With "Iniciado" this finds the counters 101, 105 and so on up to 197, the ones with
        // remainder 1 by 4, which are 25 rows. Several rows and no row must both leave the dialog
        // open; only the third search, with one row, closes it.
        pesquisa(f.Word_Search, QStringLiteral("transportes 01"));
        localizaComTexto = f.B_Localiza->isEnabled();
        varias = linhas(*f.Query);
        f.Query->First();
        registro = f.Query->RecNo();
        EXPECT_EQ(f.ModalResult(), mrNone);
        pesquisa(f.Word_Search, QStringLiteral("ninguém"));
        nenhuma = linhas(*f.Query);
        EXPECT_EQ(f.ModalResult(), mrNone);
        pesquisa(f.Word_Search, QStringLiteral("único"));
        // confirmed by the search itself: nothing else is pressed
    });
    const QVariant v = F_PesquisaGlobal5->Open(kFornecedores2, 1, 2, 1, pgWordSearch, {});
    EXPECT_EQ(operador, QStringLiteral("Iniciado"));
    EXPECT_FALSE(localizaVazio);
    EXPECT_TRUE(localizaComTexto);
    EXPECT_EQ(varias, 25); // TRANSPORTES 0101 .. 0197
    EXPECT_EQ(registro, 1);
    EXPECT_EQ(nenhuma, 0);
    EXPECT_EQ(v, QVariant(20003));
}

TEST_F(Pesquisa, TheNewerSearchHidesRowidOrdersByTheOrderFieldAndByTitles)
{
    // ROWID is the first column and counts in the numbers given to Open: 2 is Código and 3 is
    // Nome. It is hidden from the grid and from the list of fields, so positions there are one
    // lower than in the statement.
    const QString sql = QStringLiteral("SELECT f.rowid, f.codigo_fornecedor \"Código\", f.razao_social "
                                       "\"Nome\" FROM NIMBO_MAT.FORNECEDOR f");
    QStringList oferecidos;
    QString escolhido, primeiro, porTitulo;
    bool rowidVisivel = true;
    int filtradas = 0, depoisDoTitulo = 0;
    quando(QStringLiteral("F_PesquisaGlobal5"), [&](TForm& form) {
        auto& f = static_cast<TF_PesquisaGlobal5&>(form);
        oferecidos = f.ComboBox1->Items();
        escolhido = f.ComboBox1->Text();
        rowidVisivel = f.Query->Fields(0).Visible();
        primeiro = f.Query->FieldByName(QStringLiteral("Nome")).AsString();
        // The dialog opens on "Iniciado", which would miss AUTO POSTO TREVÃO RIO VERDE LTDA. That
        // supplier, code 101, is the one expected first after sorting by code.
        f.ComboBox2->SetItemIndex(f.ComboBox2->findText(QStringLiteral("Contendo")));
        pesquisa(f.Word_Search, QStringLiteral("posto"));
        filtradas = linhas(*f.Query);
        // The column may be missing from the grid or be there and hidden; either will do, so the
        // pointer is tested before its Visible.
        EXPECT_EQ(f.DBGrid1->ColumnByField(QStringLiteral("ROWID")) &&
                      f.DBGrid1->ColumnByField(QStringLiteral("ROWID"))->Visible,
                  false);
        // The column is looked up by its field's name because the hidden ROWID may or may not take
        // a place in the grid.
        clicaTitulo(f.DBGrid1, coluna(f.DBGrid1, QStringLiteral("Código")));
        depoisDoTitulo = linhas(*f.Query);
        f.Query->First();
        porTitulo = f.Query->FieldByName(QStringLiteral("Código")).AsString();
        Click(f.B_Cancela);
    });
    F_PesquisaGlobal5->Open(sql, 2, 3, 1, pgWordSearch, QStringLiteral("Nome"));
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("Código"), QStringLiteral("Nome")}));
    EXPECT_EQ(escolhido, QStringLiteral("Nome")); // DefaultField counted ROWID
    EXPECT_FALSE(rowidVisivel);
    EXPECT_EQ(primeiro, QStringLiteral("' OR '1'='1")); // ordered by name: the quote sorts first
    EXPECT_EQ(filtradas, depoisDoTitulo);
    EXPECT_EQ(porTitulo, QStringLiteral("101"));
}

// Calls the sorting directly on a bare grid, without a dialog, over statements whose ORDER BY is
// absent, present, or written where it is not the statement's own. To add or replace the order it
// has to tell the outer clause from those words in a sub-select, a literal or a comment.
TEST_F(Pesquisa, TitleSortingRewritesOnlyTheStatementsOwnOrder)
{
    struct Caso
    {
        const char* nome;
        QString sql;
    };
    const Caso casos[] = {
        {"plain", QStringLiteral(
                      "SELECT codigo_fornecedor \"Código\", razao_social \"Nome\" FROM NIMBO_MAT.FORNECEDOR "
                      "WHERE situacao = :SITUACAO AND codigo_fornecedor > 10000")},
        {"own order replaced",
         QStringLiteral(
             "SELECT codigo_fornecedor \"Código\", razao_social \"Nome\" FROM NIMBO_MAT.FORNECEDOR\n"
             "WHERE situacao = :SITUACAO AND codigo_fornecedor > 10000\nORDER BY razao_social DESC")},
        {"words in a sub-select and a literal",
         QStringLiteral(
             "SELECT codigo_fornecedor \"Código\", razao_social \"Nome\",\n"
             "  (SELECT COUNT(*) FROM NIMBO_FIN.BANCO b WHERE b.codigo_banco > 0 ORDER BY 1) \"Bancos\",\n"
             "  'where x order by y' \"Texto\"\n"
             "  FROM NIMBO_MAT.FORNECEDOR WHERE situacao = :SITUACAO AND codigo_fornecedor > 10000 -- order "
             "by nada")},
        {"already in the clicked order",
         QStringLiteral(
             "SELECT codigo_fornecedor \"Código\", razao_social \"Nome\" FROM NIMBO_MAT.FORNECEDOR "
             "WHERE situacao = :SITUACAO AND codigo_fornecedor > 10000 order by \"Código\"")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db::TQuery q;
        q.SetSQLText(c.sql);
        q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("I"));
        q.Open();
        db::TDataSource ds;
        ds.SetDataSet(&q);
        auto* tela = Create<TForm>(Application);
        auto* g = new TDBGrid(tela, QStringLiteral("DBGrid1"));
        g->SetDataSource(&ds);
        const int inativos = q.RecordCount();
        // The inactive suppliers above code 10000 are a tenth of the numbered ones, 300. The count
        // must stay the same after each sort, which fails if the bind's value or the condition is
        // lost when the statement is rewritten.
        ASSERT_EQ(inativos, kFornecedores / 10);
        QStringList primeiros;
        for (int vez = 0; vez < 3; ++vez) {
            OrdenaGridPorTitulo(*g, g->Columns(0));
            EXPECT_EQ(q.RecordCount(), inativos);
            q.First();
            primeiros << q.Fields(0).AsString();
        }
        // This statement already lists by Código ascending, so the first click turns it round to
        // 13000. The others start ascending from 10010, the first inactive code.
        const bool jaCrescente = QString::fromUtf8(c.nome).startsWith(QLatin1String("already"));
        const QStringList esperados =
            jaCrescente
                ? QStringList{QStringLiteral("13000"), QStringLiteral("10010"), QStringLiteral("13000")}
                : QStringList{QStringLiteral("10010"), QStringLiteral("13000"), QStringLiteral("10010")};
        EXPECT_EQ(primeiros, esperados);
        // the sub-select and the literal are as written
        if (c.sql.contains(QLatin1String("Bancos"))) {
            // The sub-select's own ORDER BY must still be in the text after three sorts of the
            // outer statement.
            EXPECT_TRUE(q.SQLText().contains(QLatin1String("ORDER BY 1) \"Bancos\"")));
            EXPECT_EQ(q.FieldByName(QStringLiteral("Texto")).AsString(),
                      QStringLiteral("where x order by y"));
        }
        // another title starts ascending
        OrdenaGridPorTitulo(*g, g->Columns(1));
        q.First();
        // Inactive counters are multiples of 10, so they are even and give only FRIGORÍFICO or
        // POSTO names. F comes before P, and the first multiple of both 4 and 10 is 20.
        EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("FRIGORÍFICO 0020 CARNES LTDA"));
        // Frees the grid before the data source and the query, which are locals declared earlier
        // and end with this pass of the loop, so the grid does not outlive what it points to.
        tela->Free();
    }
}

TEST_F(Pesquisa, AFailingSortPutsTheStatementBackAndSaysSo)
{
    db::TQuery q;
    q.SetSQLText(
        QStringLiteral("SELECT codigo_fornecedor \"Código\" FROM NIMBO_MAT.FORNECEDOR WHERE uf = :UF"));
    // A calculated field exists in the dataset but not in the statement, so ordering by it cannot
    // work in the database. This is how the test makes a sort fail.
    q.AddCalcField(QStringLiteral("CALCULADO"), db::ftString);
    q.ParamByName(QStringLiteral("UF")).SetAsString(QStringLiteral("GO"));
    q.Open();
    const QStringList antes = q.SQL();
    db::TDataSource ds;
    ds.SetDataSet(&q);
    auto* tela = Create<TForm>(Application);
    auto* g = new TDBGrid(tela, QStringLiteral("DBGrid1"));
    g->SetDataSource(&ds);
    // The message must be announced before the call that shows it. After it the function throws
    // EAbort, which stops the caller's work without a second message.
    Script.Expect(mtError, QStringLiteral("Erro no filtro!"));
    EXPECT_THROW(OrdenaGridPorTitulo(*g, *g->ColumnByField(QStringLiteral("CALCULADO"))), EAbort);
    // The failed sort must leave the grid usable: the old statement, the query open again and the
    // bind's value still set. The user then sees the list as it was before the click.
    EXPECT_EQ(q.SQL(), antes);
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.ParamByName(QStringLiteral("UF")).AsString(), QStringLiteral("GO"));

    // a grid over a dataset that is not a query is left alone
    db::TDataSource nada;
    auto* g2 = new TDBGrid(tela, QStringLiteral("DBGrid2"));
    g2->SetDataSource(&nada);
    TColumn& c = g2->AddColumn(QStringLiteral("X"));
    EXPECT_NO_THROW(OrdenaGridPorTitulo(*g2, c));
    tela->Free();
}

TEST_F(Pesquisa, TypedInjectionsAreSearchedForLiterally)
{
    for (const char* texto : kInjecoes) {
        const QString valor = QString::fromUtf8(texto);
        SCOPED_TRACE(texto);
        // the only names that hold these texts: "D'ÁVILA ..." and the supplier called "' OR '1'='1"
        const bool nome = valor == QLatin1String("' OR '1'='1");
        // A lone apostrophe is inside two names, D'ÁVILA and the supplier called "' OR '1'='1".
        // That full text is inside one. The other texts are in none, so a row found for them would
        // mean they had acted as part of the statement.
        const int contendo = valor == QLatin1String("'") ? 2 : nome ? 1 : 0;
        // With "=" the whole name must match, so the lone apostrophe finds nothing and just the
        // supplier's complete name gives a row.
        const int igual = nome ? 1 : 0;
        // the older word search
        int achadas = -1;
        abrePesquisaGlobal([&](TF_PesquisaGlobal& f) {
            pesquisa(f.Word_Search, valor);
            achadas = linhas(*f.Query);
            nadaMudou(*f.Query);
            EXPECT_FALSE(f.Query->SQLText().contains(valor));
            Click(f.B_Cancela);
        });
        EXPECT_EQ(achadas, contendo);
        // the field searches, with a LIKE and with "="
        for (TF_PesquisaCampo* dialogo :
             std::initializer_list<TF_PesquisaCampo*>{F_PesquisaGlobal2, F_PesquisaGlobal5}) {
            SCOPED_TRACE(dialogo->Name().toStdString());
            QList<int> porOperador;
            quando(dialogo->Name(), [&](TForm&) {
                for (const char* op : {"Contendo", "="}) {
                    dialogo->ComboBox2->SetItemIndex(dialogo->ComboBox2->findText(QString::fromLatin1(op)));
                    // Exact comparison takes the typed text unchanged. It also keeps the accent
                    // tables out of the statement, whose quotes would make the later check fail
                    // for the value that is just an apostrophe.
                    dialogo->RadioIdentico->SetChecked(true);
                    pesquisa(dialogo->Word_Search, valor);
                    // The newer dialog has confirmed itself on the supplier with this name. Going
                    // on to the next operator or pressing Cancel would act on a form that already
                    // has its answer, so porOperador stays empty in that case and is not compared.
                    if (dialogo->ModalResult() == mrOk) return; // the single match confirmed the newer dialog
                    porOperador << linhas(*dialogo->Query);
                    nadaMudou(*dialogo->Query);
                    EXPECT_FALSE(dialogo->Query->SQLText().contains(valor));
                }
                Click(dialogo->B_Cancela);
            });
            // The two classes share a base with the controls used above, but their Open methods
            // take different arguments, so the call has to be chosen by form.
            const QVariant v = dialogo == F_PesquisaGlobal2
                                   ? F_PesquisaGlobal2->Open(kFornecedores2, 1, 2, 1, pgWordSearch)
                                   : F_PesquisaGlobal5->Open(kFornecedores2, 1, 2, 1, pgWordSearch, {});
            if (dialogo == F_PesquisaGlobal5 && contendo == 1) {
                EXPECT_EQ(v, QVariant(20002));
            } else {
                // For the apostrophe this is 2 and 0 in both dialogs. For the supplier's full name
                // it is 1 and 1, and only the older one gets here, since it stays open on a single
                // row.
                EXPECT_EQ(porOperador, (QList<int>{contendo, igual}));
                EXPECT_TRUE(v.isNull());
            }
        }
        nadaMudou(*F_PesquisaGlobal->Query);
    }
}

TEST_F(Pesquisa, OnlyTheStatementsOwnColumnsReachItsText)
{
    // A column name cannot be sent as a bind, so it has to be checked against the statement's own
    // fields. ROWID is refused as well, though the database knows it, because it is not in this
    // list.
    const QStringList campos{QStringLiteral("Código"), QStringLiteral("Nome")};
    for (const char* coluna :
         {"\"Código\") OR 1=1 --", "Nome\" = 'x' OR \"Nome", "ROWID", "(SELECT 1 FROM DUAL)"}) {
        SCOPED_TRACE(coluna);
        QVariant v;
        EXPECT_THROW(pesquisa::LinhaCondicao(campos, QString::fromUtf8(coluna), pesquisa::cxIdentico,
                                             QStringLiteral("="), QStringLiteral("1"), &v),
                     Exception);
    }
    // The operator also goes into the text of the statement, so it too must be one of the known
    // ones and not whatever the box holds.
    EXPECT_THROW(pesquisa::Comparacao(QStringLiteral("= 1 OR 1 ="), QStringLiteral("x")), Exception);
    // A quote inside a name is doubled, which keeps it part of the quoted name instead of ending
    // it.
    EXPECT_EQ(NomeEntreAspas(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));

    // a column put into the drop-down from outside the statement is refused with a message
    quando(QStringLiteral("F_PesquisaGlobal2"), [&](TForm&) {
        F_PesquisaGlobal2->ComboBox1->addItem(QStringLiteral("\"Código\") OR (1=1"));
        F_PesquisaGlobal2->ComboBox1->SetItemIndex(F_PesquisaGlobal2->ComboBox1->count() - 1);
        // Registered from inside the running driver, because the refusal appears while the search
        // below is being carried out. Closing the box brings control back to that search, and the
        // dialog itself stays open to be cancelled.
        quando(QStringLiteral("F_Erro"), [](TForm& erro) {
            EXPECT_TRUE(static_cast<TF_Erro&>(erro).Memo1->Text().contains(QStringLiteral("não pertence")));
            erro.SetModalResult(mrOk);
        });
        pesquisa(F_PesquisaGlobal2->Word_Search, QStringLiteral("x"));
        nadaMudou(*F_PesquisaGlobal2->Query);
        Click(F_PesquisaGlobal2->B_Cancela);
    });
    EXPECT_TRUE(F_PesquisaGlobal2->Open(kFornecedores2, 1, 2, 1, pgWordSearch).isNull());

    // the order field is a quoted name: a statement in it is only an unknown column
    EXPECT_ANY_THROW(F_PesquisaGlobal5->Open(kFornecedores2, 1, 2, 1, pgWordSearch,
                                             QStringLiteral("UF\"; DELETE FROM NIMBO_MAT.FORNECEDOR; --")));
    nadaMudou(*F_PesquisaGlobal5->Query);
}

// ---- the multi-select search ------------------------------------------------------------------

const QString kMultipla = QStringLiteral(
    "SELECT 0 SEL, codigo_fornecedor \"Código\", razao_social \"Razão Social\", cidade \"Cidade\",\n"
    "       DECODE(situacao, 'A', 1, 0) ATIVO\n"
    "  FROM NIMBO_MAT.FORNECEDOR");

// Adds the helpers for the dialog with tick boxes. It takes its settings from parametrosPesquisa
// instead of arguments, and Open puts them back to their defaults, so multipla has to be called
// before every showing, even after a refused one.
class PesquisaMultipla : public Pesquisa
{
protected:
    TF_PesquisaGlobal5Report* d() const { return F_PesquisaGlobal5Report; }
    // The statement begins with SEL, but ResultField 1 gives Código and DefaultField 2 is Razão
    // Social, the numbers they would have without that column.
    void multipla(int resultField = 1)
    {
        d()->parametrosPesquisa.Sql = kMultipla;
        d()->parametrosPesquisa.ResultField = resultField;
        d()->parametrosPesquisa.DefaultField = 2;
        d()->parametrosPesquisa.DefaultOperator = 1;
        d()->parametrosPesquisa.utilizaMultiplasSelecao = true;
    }
    // Ticks a row as the grid would, by writing 1 to SEL in the dataset. Row numbers count from 1,
    // and the row becomes the current one.
    void marca(int linha)
    {
        d()->Query->SetRecNo(linha);
        d()->Query->Edit();
        d()->Query->FieldByName(QStringLiteral("SEL")).SetAsInteger(1);
        d()->Query->Post();
    }
    // A null pointer means cancelled or refused, while an empty list means confirmed with nothing
    // chosen, so callers must test the pointer before reading the list.
    std::unique_ptr<QStringList> abre(const std::function<void(TF_PesquisaGlobal5Report&)>& driver)
    {
        quando(QStringLiteral("F_PesquisaGlobal5Report"),
               [driver](TForm& f) { driver(static_cast<TF_PesquisaGlobal5Report&>(f)); });
        return d()->Open();
    }
};

TEST_F(PesquisaMultipla, TheTickedKeysComeBack)
{
    QStringList oferecidos, titulos;
    bool ticks = false, ativo = false;
    int ativos = 0, inativos = 0, todos = 0, marcados = 0, invertidos = 0;
    multipla();
    auto lista = abre([&](TF_PesquisaGlobal5Report& f) {
        oferecidos = f.ComboBox1->Items();
        ticks = f.grdColunSelecionado->Visible && f.pnlMultiplasSelecao->isVisible();
        ativo = f.pnlAtivo->isVisible();
        ativos = linhas(*f.Query); // the first list: the active ones
        Click(f.chkInativos);      // both: everyone
        todos = linhas(*f.Query);
        Click(f.chkAtivos); // only the inactive ones
        inativos = linhas(*f.Query);
        // Both boxes are ticked again, so the search below covers the inactive suppliers too. It
        // finds 24 names, among them 0020, 0040, 0060 and 0080, which the active list would leave
        // out, and 10020 is one of the keys expected back.
        Click(f.chkAtivos);
        pesquisa(f.Word_Search, QStringLiteral("frigorífico 00")); // several: the dialog stays
        Click(f.b_SelecionarTodos);
        marcados = int(f.Query->RecordCount());
        Click(f.b_InverterSelecao);
        // Adds up SEL over the rows. A total of 0 after inverting shows that "select all" had
        // ticked each of them, which the row count alone does not.
        for (f.Query->First(); !f.Query->Eof(); f.Query->Next())
            invertidos += f.Query->FieldByName(QStringLiteral("SEL")).AsInteger();
        // Rows 1, 3 and 5 of the list 10004, 10008, 10012, 10016, 10020, skipping two so that the
        // result cannot be mistaken for the whole list or its first rows.
        for (int l : {1, 3, 5})
            marca(l);
        Click(f.B_OK);
    });
    // SEL and ATIVO serve the dialog's own boxes and are not offered as fields to search by.
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("Código"), QStringLiteral("Razão Social"),
                                       QStringLiteral("Cidade")}));
    EXPECT_TRUE(ticks);
    EXPECT_TRUE(ativo);
    EXPECT_EQ(ativos, conta("situacao = 'A'"));
    EXPECT_EQ(todos, total);
    EXPECT_EQ(inativos, conta("situacao = 'I'"));
    EXPECT_EQ(marcados, 24); // 0004 .. 0096, every fourth
    EXPECT_EQ(invertidos, 0);
    ASSERT_TRUE(lista);
    EXPECT_EQ(*lista,
              (QStringList{QStringLiteral("10004"), QStringLiteral("10012"), QStringLiteral("10020")}));
    // the parameters are back at their defaults and nothing was written
    EXPECT_TRUE(d()->parametrosPesquisa.Sql.isEmpty());
    EXPECT_FALSE(d()->parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(d()->parametrosPesquisa.DefaultOperator, QVariant(3));
    EXPECT_FALSE(d()->Query->Active());
}

TEST_F(PesquisaMultipla, WhatOkAndCancelGive)
{
    struct Caso
    {
        const char* nome;
        bool multipla;
        QString busca; // searched before OK; empty: cancelled
        std::optional<QStringList> lista;
    };
    // With ticks, a single row found counts as chosen although nothing was ticked, but several
    // rows without a tick give an empty list. Without ticks, an empty result gives a list with one
    // empty string, so its size alone does not tell that a row was found.
    const Caso casos[] = {
        {"one row, nothing ticked", true, QStringLiteral("único"), QStringList{QStringLiteral("20003")}},
        {"several rows, nothing ticked", true, QStringLiteral("frigorífico 00"), QStringList{}},
        {"single mode, empty list", false, QStringLiteral("ninguém"), QStringList{QString()}},
        {"cancelled", true, QString(), std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        multipla();
        if (!c.multipla) {
            // Cuts the first 13 characters, "SELECT 0 SEL,", and puts SELECT back in front, which
            // leaves the same statement without the tick column.
            d()->parametrosPesquisa.Sql =
                kMultipla.mid(QStringLiteral("SELECT 0 SEL,").size()).prepend(QStringLiteral("SELECT"));
            d()->parametrosPesquisa.utilizaMultiplasSelecao = false;
            d()->parametrosPesquisa.DefaultField = 2;
        }
        auto lista = abre([&](TF_PesquisaGlobal5Report& f) {
            if (c.busca.isEmpty()) {
                Click(f.B_Cancela);
                return;
            }
            pesquisa(f.Word_Search, c.busca);
            // "único" finds one row and the dialog has confirmed itself by now, so OK is pressed
            // only if there is no answer yet.
            if (f.ModalResult() == mrNone) Click(f.B_OK);
        });
        EXPECT_EQ(bool(lista), c.lista.has_value());
        if (lista && c.lista) {
            EXPECT_EQ(*lista, *c.lista);
        }
        EXPECT_TRUE(d()->parametrosPesquisa.Sql.isEmpty());
    }
}

TEST_F(PesquisaMultipla, TheActiveFilterNeedsASituation)
{
    multipla();
    int antes = 0, depois = 0;
    auto lista = abre([&](TF_PesquisaGlobal5Report& f) {
        antes = linhas(*f.Query);
        Script.Expect(mtInformation, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        // The dialog starts with just the active box ticked, so clicking it leaves neither. The
        // message must then come instead of a query without a situation, and the list stays as it
        // was.
        Click(f.chkAtivos); // neither is ticked now
        depois = linhas(*f.Query);
        Click(f.B_Cancela);
    });
    EXPECT_FALSE(lista);
    EXPECT_EQ(depois, antes);
}

TEST_F(PesquisaMultipla, AStatementTheGridCannotShowGivesNothing)
{
    multipla();
    // One tick column and eleven others. No driver is registered, so Open has to refuse the
    // statement and return without showing the dialog.
    d()->parametrosPesquisa.Sql =
        QStringLiteral("SELECT 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K FROM DUAL");
    EXPECT_FALSE(d()->Open()); // no dialog shows
    // The parameters are reset on a refusal too; otherwise the next caller would start from this
    // statement.
    EXPECT_TRUE(d()->parametrosPesquisa.Sql.isEmpty());

    // a flag column that the statement does not have is refused the same way
    multipla();
    // Put into a condition as text, this would read as a valid expression. It is refused because
    // the name has to be one of the statement's columns.
    d()->parametrosPesquisa.nomeCampoAtivo = QStringLiteral("SITUACAO = 1 OR 1");
    EXPECT_FALSE(d()->Open());
}

TEST_F(PesquisaMultipla, TypedInjectionsAreSearchedForLiterally)
{
    for (const char* texto : kInjecoes) {
        const QString valor = QString::fromUtf8(texto);
        SCOPED_TRACE(texto);
        multipla();
        d()->parametrosPesquisa.DefaultField = 2;
        // Operator 3 compares inside the name here. The 1 set by multipla is not enough for the
        // apostrophe case, which must also find D'ÁVILA.
        d()->parametrosPesquisa.DefaultOperator = 3;
        int achadas = -1;
        auto lista = abre([&](TF_PesquisaGlobal5Report& f) {
            f.RadioIdentico->SetChecked(true);
            pesquisa(f.Word_Search, valor);
            // One row confirmed the form, so there is no list left to examine, and achadas keeps
            // its -1 unused.
            if (f.ModalResult() == mrOk) return;
            achadas = linhas(*f.Query);
            nadaMudou(*f.Query);
            // The statement has quotes of its own around 'A' in the DECODE, so looking for a lone
            // apostrophe in it would fail without meaning anything. The longer texts can be looked
            // for.
            if (valor.size() > 1) {
                EXPECT_FALSE(f.Query->SQLText().contains(valor));
            }
            Click(f.B_Cancela);
        });
        if (valor == QLatin1String("' OR '1'='1")) {
            ASSERT_TRUE(lista); // the one supplier of that name confirmed the dialog
            EXPECT_EQ(*lista, QStringList{QStringLiteral("20002")});
        } else {
            EXPECT_EQ(achadas, valor == QLatin1String("'") ? 2 : 0);
        }
    }
    nadaMudou(*d()->Query);
}

} // namespace
