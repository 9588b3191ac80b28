// Shows a browse list of the older family on a fresh demo database, for looking at it as a user
// does under a real X server: "lista" (2.000 receivable-like titles), "ordenada" (the same list
// after two clicks on the "Valor" title, descending), "filtro" (its filter dialog on the criterion
// page, with a criterion and an order chosen), "ordem" (the dialog's order page) or "injecao" (the
// dialog on a criterion that it refuses when OK is pressed).

#include "platform/db/DataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Guard.h"
#include "src/forms/base/C_EntryGrid2.h"
#include "src/forms/base/C_FiltroGlobal.h"
#include "src/forms/base/U_Erro.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include "platform/dbserver/Engine.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

using namespace vcl;

namespace {

// A browse list on the older base, TF_EntryGrid2. Here the subclass creates the query and data
// source itself and hands the query and grid to the base through MainTable and Grid.
class TF_TitulosTela : public TF_EntryGrid2
{
public:
    explicit TF_TitulosTela(TComponent* owner) : TF_EntryGrid2(owner)
    {
        setObjectName(QStringLiteral("F_TitulosTela"));
        SetCaption(QStringLiteral("Títulos a Receber"));
        resize(820, 520);
        Q = new db::TQuery(this);
        Q->SetSQLText(QStringLiteral(
            "SELECT NUMERO, CLIENTE, EMISSAO, VENCIMENTO, VALOR, SITUACAO\n"
            "  FROM NIMBO_FIN.TELA_TITULO_LISTA\n WHERE EMPRESA = :EMPRESA\n ORDER BY VENCIMENTO, NUMERO"));
        // Matches the constant 1 that criaTitulos writes in EMPRESA, so all 2,000 rows qualify.
        // With another value the list would be empty.
        Q->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(1);
        MainTable = Q;
        // Runs on each opening, so the formats are set again whenever the query is reopened.
        Q->AfterOpen = [](db::TDataSet& d) {
            d.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
            d.FieldByName(QStringLiteral("EMISSAO")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
            d.FieldByName(QStringLiteral("VENCIMENTO")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        };
        DS = new db::TDataSource(this);
        DS->SetDataSet(Q);
        Grade = new TDBGrid(ClientArea, QStringLiteral("Grade"));
        Grade->SetDataSource(DS);
        // Replaces the whole option set, so an option not named here is off. dgRowSelect
        // highlights the full row, and dgAlwaysShowSelection keeps the highlight when the grid
        // loses focus.
        Grade->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect |
                          dgAlwaysShowSelection);
        Grade->AddColumn(QStringLiteral("NUMERO"), QStringLiteral("Número"), 90);
        Grade->AddColumn(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 300);
        Grade->AddColumn(QStringLiteral("EMISSAO"), QStringLiteral("Emissão"), 90);
        Grade->AddColumn(QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento"), 90);
        TColumn& valor = Grade->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 110);
        valor.Alignment = taRightJustify;
        // Marks the alignment as chosen explicitly, so the column does not fall back to its
        // field's default.
        valor.AlignmentSet = true;
        Grade->AddColumn(QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 90);
        // Alignment was assigned directly to the column, so the layout is refreshed after the last
        // change.
        Grade->LayoutChanged();
        Grade->OnTitleClick = [this](TColumn& c) { OnCliqueTitulo(c); };
        auto* l = new QVBoxLayout(ClientArea);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(Grade);
        Grid = Grade;
    }
    db::TQuery* Q;
    db::TDataSource* DS;
    TDBGrid* Grade;
};

// Creates the table through the session and fills it through the engine in SQLite's dialect. Eight
// names (x % 8) and four suffixes (x / 8, an integer division, % 4) give 32 customers. For x = 1
// the row is '004001/2', 'Mercado Boa Vista Ltda.', issued on 46001 and due on 46031, "Aberto",
// with 85.4 + 2919 × 1.37 = 4084.43. The due date is always 30 days after issue, every seventh
// title is "Liquidado", and x inside NUMERO keeps the primary key unique.
void criaTitulos(dbserver::Session& s)
{
    s.executeScript(
        "CREATE TABLE NIMBO_FIN.TELA_TITULO_LISTA (NUMERO VARCHAR2(12) PRIMARY KEY, EMPRESA NUMBER,\n"
        "  CLIENTE VARCHAR2(60), EMISSAO DATE, VENCIMENTO DATE, VALOR NUMBER(15,2),\n"
        "  SITUACAO VARCHAR2(10));\n");
    // 2.000 titles of invented customers over a year, amounts from 85,40 to a few thousand reais.
    s.engine().exec(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000),\n"
        " p(i, nome) AS (VALUES (0, 'Açougue São Jorge'), (1, 'Mercado Boa Vista'), (2, 'Casa de Carnes Três "
        "Irmãos'), (3, 'Supermercado Ipê'), (4, 'Frigorífico Vale Verde'), (5, 'Empório da Praça'), (6, "
        "'Churrascaria Gaúcha'), (7, 'Mercearia Conceição')),\n"
        " f(j, sufixo) AS (VALUES (0, ' Ltda.'), (1, ' ME'), (2, ' EIRELI'), (3, ' S.A.'))\n"
        "INSERT INTO \"NIMBO_FIN.TELA_TITULO_LISTA\"\n"
        "SELECT printf('%06d/%d', 4000 + x, 1 + x % 3), 1, p.nome || f.sufixo, 46000 + x % 360,\n"
        "       46030 + x % 360, round(85.4 + (x * 7919 % 5000) * 1.37, 2),\n"
        "       CASE WHEN x % 7 = 0 THEN 'Liquidado' ELSE 'Aberto' END\n"
        "  FROM n JOIN p ON p.i = x % 8 JOIN f ON f.j = (x / 8) % 4");
}

} // namespace

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "fv_screens_older",
                      "uma lista de navegação da família antiga sobre um banco de demonstração novo",
                      {{"lista", "2.000 títulos"},
                       {"ordenada", "a lista ordenada por \"Valor\", decrescente"},
                       {"filtro", "o diálogo de filtro na página de critérios"},
                       {"ordem", "a página de ordem do diálogo"},
                       {"injecao", "o diálogo num critério que ele recusa"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("lista");
    auto session = testsupport::openErpSession();
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };
    // The table has to exist before the list is shown and its query reads it.
    criaTitulos(*session);

    auto* lista = Create<TF_TitulosTela>(Application);
    // the window's close hides the list: the program ends with it
    lista->OnHide = [](QObject*) { QApplication::quit(); };
    lista->Show();
    lista->Grade->SetFocus();
    if (mode == QLatin1String("ordenada")) {
        // Columns counts from zero, so 4 is VALOR, the fifth column added in the constructor.
        // Inserting a column before it would sort by something else. The first call sorts
        // ascending and the second turns the order round.
        lista->OnCliqueTitulo(lista->Grade->Columns(4));
        lista->OnCliqueTitulo(lista->Grade->Columns(4));
    }
    if (mode == QLatin1String("filtro") || mode == QLatin1String("ordem") ||
        mode == QLatin1String("injecao")) {
        // Set before the button is clicked, so the dialog opens on this text as the last criterion
        // used. In the "injecao" text, '1'='1' is true for every row, so the OR would cancel the
        // restriction on CLIENTE if the condition were run.
        lista->ULTIMO_CRITERIO_Filtro =
            mode == QLatin1String("injecao")
                ? QStringLiteral("CLIENTE = '' OR '1'='1'")
                : QStringLiteral(
                      "VALOR >= 1000 AND CLIENTE LIKE 'Açougue%'\nAND VENCIMENTO >= TO_DATE('01/03/2026', "
                      "'DD-MM-YYYY')");
        // Two order items separated by a comma; the inner quotes keep "VENCIMENTO desc", which
        // contains a space, together as one item.
        lista->ULTIMO_ORDER_BY_Filtro = QStringLiteral("\"VENCIMENTO desc\",CLIENTE");
        // The inner timer is started before the click because the click does not return until the
        // dialog closes. It fires about 600 ms after the loop starts, while the dialog is open,
        // and finds it by its object name.
        QTimer::singleShot(300, lista, [lista, mode] {
            QTimer::singleShot(300, lista, [mode] {
                auto* d = qobject_cast<TF_FiltroGlobal*>(Screen->FindForm(QStringLiteral("F_FiltroGlobal")));
                // The cast also yields null when FindForm finds nothing, so a dialog that did not
                // open is simply left alone.
                if (!d) return;
                if (mode == QLatin1String("ordem")) d->PageControl1->SetActivePage(d->TabSheet2);
                // Runs in all three dialog modes, including "ordem", where the field list is on
                // the page not shown. If VALOR were missing, indexOf would give -1, which means no
                // selection.
                d->ListFieldWhere->SetItemIndex(d->ListFieldWhere->Items().indexOf(QStringLiteral("VALOR")));
            });
            Guard(lista, [lista] { lista->B_Filtro->Click(); });
        });
    }
    QApplication::exec();
    // Hiding the window only ended the event loop, so the list still exists and is freed here,
    // while the handler and F_Erro are still in place.
    lista->Free();
    Application->OnException = nullptr;
    FreeAndNil(F_Erro);
    return 0;
}
