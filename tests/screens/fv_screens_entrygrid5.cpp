// Shows the newer browse list on a fresh demo database, for looking at it as a user does under a
// real X server: "lista" (3.000 payable-like rows sorted by the supplier's title) or "filtro" (the
// same list with its criteria dialog open on three kept criteria, the second row current).

#include "platform/dbserver/Engine.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Guard.h"
#include "src/forms/base/C_EntryGrid5.h"
#include "src/forms/base/C_FiltroGlobal2.h"
#include "src/forms/base/U_Erro.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

using namespace vcl;

namespace {

// A browse list that supplies only its grid, columns and SQL. The query, its data source and the
// title-click handling come from TF_EntryGrid5, which learns of the grid through the Grid member.
class TF_TitulosTela : public TF_EntryGrid5
{
public:
    explicit TF_TitulosTela(TComponent* owner) : TF_EntryGrid5(owner)
    {
        setObjectName(QStringLiteral("F_TitulosTela"));
        SetCaption(QStringLiteral("Títulos a Pagar"));
        resize(860, 540);
        DBGrid1 = new TDBGrid(ClientArea, QStringLiteral("DBGrid1"));
        DBGrid1->SetDataSource(DS_MainTable);
        DBGrid1->AddColumn(QStringLiteral("ID"), QStringLiteral("Código"), 70);
        DBGrid1->AddColumn(QStringLiteral("NOME"), QStringLiteral("Fornecedor"), 300);
        DBGrid1->AddColumn(QStringLiteral("DATA"), QStringLiteral("Vencimento"), 100);
        DBGrid1->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 120);
        DBGrid1->OnTitleClick = [this](TColumn& c) { CliqueTitulo(c); };
        auto* l = new QVBoxLayout(ClientArea);
        l->setContentsMargins(6, 6, 6, 6);
        l->addWidget(DBGrid1);
        Grid = DBGrid1;
        MainTable->SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.TELA_TITULO_PAGAR"));
        // This handler calls the base's MainTableAfterOpen itself, so that the base's work on
        // opening still happens. The formats are set here and not once in the constructor, so they
        // are applied on each opening of the query.
        MainTable->AfterOpen = [this](db::TDataSet& d) {
            MainTableAfterOpen(d);
            d.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
            d.FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        };
    }
    TDBGrid* DBGrid1;
};

// Appends and posts one criterion row. Values are passed as text in the Brazilian style, so
// "1.500,00" is one thousand five hundred. Without v2 the VALOR2 field is left untouched; only the
// "ENTRE" criterion below needs both ends.
void criterio(db::TQuery& q, const char* conector, const char* campo, const char* operador, const char* v1,
              const char* v2 = nullptr)
{
    q.Append();
    q.FieldByName(QStringLiteral("CONECTOR")).SetAsString(QString::fromUtf8(conector));
    q.FieldByName(QStringLiteral("CAMPO")).SetAsString(QString::fromUtf8(campo));
    q.FieldByName(QStringLiteral("OPERADOR")).SetAsString(QString::fromUtf8(operador));
    q.FieldByName(QStringLiteral("VALOR1")).SetAsString(QString::fromUtf8(v1));
    if (v2) q.FieldByName(QStringLiteral("VALOR2")).SetAsString(QString::fromUtf8(v2));
    q.Post();
}

} // namespace

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "fv_screens_entrygrid5",
                      "a lista de navegação nova sobre um banco de demonstração novo",
                      {{"lista", "3.000 linhas ordenadas pelo título do fornecedor"},
                       {"filtro", "a lista com o diálogo de critérios aberto"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("lista");
    auto session = testsupport::openErpSession();
    session->execute("CREATE TABLE NIMBO_FIN.TELA_TITULO_PAGAR (ID NUMBER PRIMARY KEY, NOME VARCHAR2(60), "
                     "VALOR NUMBER(15,2), DATA DATE)");
    // Goes to the engine directly, in SQLite's dialect, where the quoted
    // "NIMBO_FIN.TELA_TITULO_PAGAR" is a single table name with a dot in it. Dates are written as
    // plain numbers, from 46357 to 46416. Row 1 is 'Transportes Boa Viagem S/A 1' with 7919 × 0.37
    // = 2930.03. The five names and 97 suffixes give 485 different suppliers, so each appears six
    // or seven times and the sort by name has ties.
    session->engine().exec(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) INSERT INTO "
        "\"NIMBO_FIN.TELA_TITULO_PAGAR\" SELECT x, CASE x % 5 WHEN 0 THEN 'Frigorífico Serra Azul Ltda' "
        "WHEN 1 THEN 'Transportes Boa Viagem S/A' WHEN 2 THEN 'Posto Rodovia Sul' WHEN 3 THEN "
        "'Auto Peças Caminhoneiro' ELSE 'Oficina São Cristóvão' END || ' ' || (x % 97), "
        "((x * 7919) % 100003) * 0.37, 46357 + (x % 60) FROM n");
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };

    auto* lista = Create<TF_TitulosTela>(Application);
    lista->Show();
    // Takes the same path as a user's click on the title. The pointer is dereferenced unchecked,
    // so the NOME column must stay in the grid.
    lista->CliqueTitulo(*lista->DBGrid1->ColumnByField(QStringLiteral("NOME")));
    lista->DBGrid1->SetFocus();
    if (mode == QLatin1String("filtro")) {
        // The criteria go into the list's own query before the filter button is clicked, so that
        // the dialog finds them when it opens.
        db::TQuery& k = *lista->Q_Criterio_Filtro2;
        criterio(k, "E", "NOME", "CONTENDO", "Posto");
        criterio(k, "E", "VALOR", "MAIOR IGUAL", "1.500,00");
        criterio(k, "OU", "DATA", "ENTRE", "01/12/2026", "31/12/2026");
        // Nothing fires until QApplication::exec runs. At 400 ms the inner timer is armed first
        // and the button clicked second, because the click does not return while the dialog is
        // open; the inner callback then runs inside the dialog's event loop, at about 700 ms.
        // Swapping the two would delay it until the dialog had closed.
        QTimer::singleShot(400, lista, [lista] {
            QTimer::singleShot(300, lista, [lista] {
                Guard(lista, [lista] {
                    // Null when no dialog is open by then, in which case the selection is skipped.
                    if (TF_FiltroGlobal2* d = lista->FiltroAberto()) {
                        d->Q_Criterio->First();
                        d->Q_Criterio->Next();
                        d->DBEdit1->SetFocus();
                    }
                });
            });
            Guard(lista, [lista] { lista->B_Filtro->Click(); });
        });
    }
    QObject::connect(lista, &QObject::destroyed, &app, &QApplication::quit);
    // Takes the place of the form's close handler, so it calls FormClose itself before ending the
    // event loop.
    lista->OnClose = [lista](QObject* s, TCloseAction& a) {
        lista->FormClose(s, a);
        QApplication::quit();
    };
    QApplication::exec();
    // Cleared before the list is freed, so nothing raised from here on can reach F_Erro through
    // the handler.
    Application->OnException = nullptr;
    FreeAndNil(lista);
    FreeAndNil(F_Erro);
    return 0;
}
