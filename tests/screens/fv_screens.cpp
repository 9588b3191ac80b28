// Shows one screen of the shared foundation on a fresh demo database, for looking at it as a user
// does under a real X server: "dialogo" (a record dialog that opens on a date, with an amount and a
// memo; "dialogo menu" opens its context menu too), "erro" (the error form with a long message) or
// "grade" (a table view of 1.500 rows with a date-time column, a footer and an ascending sort).
// What the dialog saved is printed when it closes.

#include "platform/vcl/Application.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/forms/base/U_Erro.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QFormLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

using namespace vcl;

namespace {

// A small record dialog built in code: three data-aware controls share one data source, which
// stays without a dataset until dialogo attaches the query. The controls are children of
// ClientArea and the data source belongs to the form, so freeing the form frees them.
class TF_TituloDetalhe : public TF_DetailGrid2
{
public:
    explicit TF_TituloDetalhe(TComponent* owner) : TF_DetailGrid2(owner)
    {
        setObjectName(QStringLiteral("F_TituloDetalhe"));
        SetCaption(QStringLiteral("Título"));
        Position = poScreenCenter;
        resize(420, 260);
        DS_Titulo = new db::TDataSource(this);
        auto* l = new QFormLayout(ClientArea);
        Data = new TAdrockDBDateTimeEdit(ClientArea, QStringLiteral("AdrockDBDateTimeEdit1"));
        Valor = new TRxDBCalcEdit(ClientArea, QStringLiteral("RxDBCalcEdit1"));
        Obs = new TDBMemo(ClientArea, QStringLiteral("DBMemo1"));
        Data->SetDataField(QStringLiteral("VENCIMENTO"));
        Valor->SetDataField(QStringLiteral("VALOR"));
        Obs->SetDataField(QStringLiteral("OBS"));
        // The list is typed as TDataAware* because the three controls have different classes and
        // share only that base here.
        for (TDataAware* c : std::initializer_list<TDataAware*>{Data, Valor, Obs})
            c->SetDataSource(DS_Titulo);
        l->addRow(QStringLiteral("Vencimento"), Data);
        l->addRow(QStringLiteral("Valor"), Valor);
        l->addRow(QStringLiteral("Observação"), Obs);
        FirstTabField = Data;
        SetPopupMenu(PopupMenu1);
    }
    db::TDataSource* DS_Titulo;
    TAdrockDBDateTimeEdit* Data;
    TRxDBCalcEdit* Valor;
    TDBMemo* Obs;
};

// Lets the user enter one record through cached updates, then reads the table back. The table
// starts empty, and the query is opened on it only to supply the fields that the controls edit.
int dialogo(dbserver::Session& s, bool menu)
{
    s.executeScript("CREATE TABLE NIMBO_FIN.TELA_TITULO (ID NUMBER PRIMARY KEY, VENCIMENTO DATE,\n"
                    "  VALOR NUMBER(15,2), OBS VARCHAR2(200));\n");
    // The query keeps a pointer to this local, so the query is deleted explicitly below, before
    // the function returns and upd disappears.
    db::TUpdateSQL upd;
    // The ID is the constant 1, so the table can take just one record; a second insert would break
    // the primary key. The other parameters carry the names of the fields that supply them.
    upd.InsertSQL << QStringLiteral("INSERT INTO NIMBO_FIN.TELA_TITULO (ID, VENCIMENTO, VALOR, OBS) "
                                    "VALUES (1, :VENCIMENTO, :VALOR, :OBS)");
    db::TQuery* q = new db::TQuery();
    q->SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.TELA_TITULO"));
    q->CachedUpdates = true;
    q->UpdateObject = &upd;
    q->Open();
    auto* d = Create<TF_TituloDetalhe>(Application);
    d->DS_Titulo->SetDataSet(q);
    // Armed before NovoRegistro because that call holds this function until the dialog closes; the
    // menu then opens from the dialog's own event loop. With d as context object, the timer is
    // dropped if the dialog is destroyed first.
    if (menu) QTimer::singleShot(800, d, [d] { d->PopupMenu1->Popup(d->mapToGlobal(QPoint(120, 90))); });
    d->NovoRegistro(*q);
    // Reads through the session instead of the dataset, so it shows what reached the database and
    // not what is merely cached. A null result prints "nada".
    const dbserver::Value v =
        s.scalar("SELECT TO_CHAR(VENCIMENTO, 'DD/MM/YYYY') || ' ' || VALOR || ' ' || OBS "
                 "FROM NIMBO_FIN.TELA_TITULO",
                 {});
    std::printf("gravado: %s\n", v.isNull() ? "nada" : v.text().c_str());
    // The dialog goes first because its data source still refers to the query.
    d->Free();
    delete q;
    return 0;
}

// Hands the exception object straight to the error form without throwing it. The ORA-20001 prefix
// gives it the shape of an error raised by a stored procedure, and the thirty sentences make it
// long enough to test the form's space.
int erro()
{
    QString longa;
    for (int i = 1; i <= 30; ++i)
        longa += QStringLiteral("Linha %1 da mensagem técnica devolvida pelo servidor. ").arg(i);
    F_Erro->Translate(nullptr, db::EDatabaseError(QStringLiteral("ORA-20001: ") + longa));
    return 0;
}

int grade(dbserver::Session& s)
{
    s.executeScript("CREATE TABLE NIMBO_FIN.TELA_MOVIMENTO (ID NUMBER PRIMARY KEY, EMPRESA NUMBER,\n"
                    "  DATA DATE, HISTORICO VARCHAR2(60), VALOR NUMBER(15,2));\n");
    // Each row lies one hour before the previous one: ID 1 is 15/12/2026 23:30 and ID 1500 is
    // 14/10/2026 12:30. Dates therefore fall as the ID rises, and the ascending sort on DATA set
    // below runs against the query's ORDER BY ID, which makes its effect visible.
    for (int i = 1; i <= 1500; ++i) {
        dbserver::Binds b{{"ID", dbserver::Value(i)}};
        s.execute("INSERT INTO NIMBO_FIN.TELA_MOVIMENTO VALUES (:ID, 1, TO_DATE('16/12/2026 00:30', "
                  "'DD/MM/YYYY HH24:MI') - :ID / 24, 'Movimento ' || :ID, :ID * 10.5)",
                  b);
    }
    auto* f = Create<TForm>(Application);
    f->SetCaption(QStringLiteral("Movimentos"));
    f->Position = poScreenCenter;
    f->resize(560, 360);
    auto* q = new db::TQuery(f);
    q->SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.TELA_MOVIMENTO ORDER BY ID"));
    auto* ds = new db::TDataSource(f);
    ds->SetDataSet(q);
    auto* grid = new TcxGrid(f, QStringLiteral("cxGrid1"));
    auto* v = new TcxGridDBTableView(grid, QStringLiteral("cxGrid1DBTableView1"));
    v->SetDataSource(ds);
    v->OptionsView.Footer = true;
    q->Open();
    // In this notation "nn" stands for minutes, since "mm" is already the month. The field is
    // reached after Open.
    q->FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    TcxGridDBColumn& empresa = v->CreateColumn("colEmpresa", "EMPRESA", QStringLiteral("Empresa"), 80);
    TcxGridDBColumn& data = v->CreateColumn("colData", "DATA", QStringLiteral("Data"), 100);
    v->CreateColumn("colHistorico", "HISTORICO", QStringLiteral("Histórico"), 260);
    TcxGridDBColumn& valor = v->CreateColumn("colValor", "VALOR", QStringLiteral("Valor"), 120);
    valor.DisplayFormat = QStringLiteral(",0.00");
    // The footer should show a count of 1500 and a sum of 10.5 × (1 + … + 1500) = 11,820,375.00,
    // which gives a quick check of the summaries.
    v->AddFooterSummary(empresa, skCount, QStringLiteral("Total:,0"));
    v->AddFooterSummary(valor, skSum, QStringLiteral(",0.00"));
    v->LayoutChanged();
    // Applied after the columns and the footer have been laid out, on the column reference kept
    // from CreateColumn.
    v->SetSortOrder(data, soAscending);
    auto* l = new QVBoxLayout(f);
    l->addWidget(grid);
    // Puts the dataset's cursor on its fourth record, so the grid does not open on the first one.
    q->First();
    q->MoveBy(3);
    // the window's close hides the form: the program ends with it
    f->OnHide = [](QObject*) { QApplication::quit(); };
    f->Show();
    v->SetFocus();
    QApplication::exec();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "fv_screens", "uma tela da base comum sobre um banco de demonstração novo",
                      {{"dialogo", "um diálogo de registro (\"dialogo menu\": com o menu de contexto)"},
                       {"erro", "o formulário de erro com uma mensagem longa"},
                       {"grade", "uma grade de 1.500 linhas"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("dialogo");
    auto session = testsupport::openErpSession();
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };
    // Text other than "erro" and "grade" that gets this far opens the dialog. There, the mere
    // presence of a second argument turns the menu on; its wording is not compared.
    int rc = mode == QLatin1String("erro")    ? erro()
             : mode == QLatin1String("grade") ? grade(*session)
                                              : dialogo(*session, argc > 2);
    Application->OnException = nullptr;
    FreeAndNil(F_Erro);
    return rc;
}
