// The reports of the shared foundation on a fresh demo database, to be looked at: "paginas DIR"
// writes a listing from a table view (listagem.pdf), a listing that turns to landscape
// (listagem_paisagem.pdf) and the printed list of accounting inconsistencies
// (inconsistencias.pdf) into DIR; "exportar" shows the export dialog over the listing's rows.

#include "platform/report/Render.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/U_Erro.h"
#include "src/reports/C_Print_Form5.h"
#include "src/reports/RelatorioInconsistencia.h"
#include "src/reports/U_Listagem5.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace vcl;

namespace {

// Builds the table and 130 rows computed from the ID alone, so each run gives the same listing. ID
// 1 becomes 'NF 4501/2' for "Açougue Coração de Boi ME", "Pago", due 01/01/2027 (01/12/2026 plus
// 30 plus 1), with 137.35 + 18.9 = 156.25. The table must not exist yet, so this runs once per
// session.
void titulos(dbserver::Session& s)
{
    s.executeScript("CREATE TABLE NIMBO_FIN.TELA_TITULO (ID NUMBER PRIMARY KEY, NUMERO VARCHAR2(20),\n"
                    "  CNPJ VARCHAR2(14), CLIENTE VARCHAR2(60), EMISSAO DATE, VENCIMENTO DATE,\n"
                    "  VALOR NUMBER(15,2), SITUACAO VARCHAR2(20), OBSERVACAO VARCHAR2(200));\n");
    static const char* clientes[] = {"Frigorífico São João Ltda",         "Açougue Coração de Boi ME",
                                     "Distribuidora de Carnes Ébano S/A", "Casa de Carnes Três Irmãos",
                                     "Supermercado Pão e Companhia",      "Indústria de Rações Avícola Sul"};
    static const char* situacoes[] = {"Aberto", "Pago", "Vencido"};
    for (int i = 1; i <= 130; ++i) {
        // The moduli must match the array lengths. Because 3 divides 6, a customer keeps one
        // situation on all its titles: indexes 1 and 4 are "Pago" throughout.
        dbserver::Binds b{{"ID", dbserver::Value(i)},
                          {"CLI", dbserver::Value(std::string(clientes[i % 6]))},
                          {"SIT", dbserver::Value(std::string(situacoes[i % 3]))}};
        // The INSERT names no columns, so its values follow the order of the CREATE TABLE. The
        // leading '0' brings the 13-digit sum to the 14 characters of CNPJ; for ID 1 it is
        // 01234567000197.
        s.execute("INSERT INTO NIMBO_FIN.TELA_TITULO VALUES (:ID, 'NF ' || (4500 + :ID) || '/' || (MOD(:ID, "
                  "3) + 1),\n"
                  "  '0' || TO_CHAR(1234567000100 + :ID * 97), :CLI, TO_DATE('01/12/2026','DD/MM/YYYY') + "
                  "MOD(:ID, 15),\n"
                  "  TO_DATE('01/12/2026','DD/MM/YYYY') + 30 + MOD(:ID, 40), :ID * 137.35 + 18.9, :SIT,\n"
                  "  'Carga de ' || (MOD(:ID, 9) + 12) || ' t resfriada')",
                  b);
    }
}

// A table view over the titles with no window shown, as input for the listing. Members are
// destroyed in reverse order, so the view goes before its grid, the grid before its holder, and
// the query outlives them all; keep the declarations in this order.
struct Grade
{
    db::TQuery q;
    db::TDataSource ds;
    QWidget holder;
    TcxGrid grid{&holder, QStringLiteral("cxGrid1")};
    TcxGridDBTableView tv{&grid, QStringLiteral("cxGrid1DBTableView1")};
    explicit Grade(bool largas)
    {
        // Must be the name that main gives its TDatabase, which carries the session handle.
        q.DatabaseName = QStringLiteral("Data_Base");
        q.SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.TELA_TITULO ORDER BY VENCIMENTO, ID"));
        q.Open();
        // The display format belongs to a field of the opened query, so this follows Open.
        q.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
        ds.SetDataSet(&q);
        tv.SetDataSource(&ds);
        tv.CreateColumn("colNumero", "NUMERO", QStringLiteral("Número"), 90);
        tv.CreateColumn("colCliente", "CLIENTE", QStringLiteral("Cliente"), 230);
        tv.CreateColumn("colVencimento", "VENCIMENTO", QStringLiteral("Vencimento"), 80);
        tv.CreateColumn("colValor", "VALOR", QStringLiteral("Valor"), 90);
        tv.CreateColumn("colSituacao", "SITUACAO", QStringLiteral("Situação"), 60);
        // The five columns above add up to a width of 550. These three bring it to 1240, or 740
        // without the 500-wide observation, and this is the set used for the landscape file.
        if (largas) {
            tv.CreateColumn("colCnpj", "CNPJ", QStringLiteral("CNPJ"), 110);
            tv.CreateColumn("colObs", "OBSERVACAO", QStringLiteral("Observação"), 500); // left out
            tv.CreateColumn("colEmissao", "EMISSAO", QStringLiteral("Emissão"), 80);
        }
        tv.LayoutChanged();
    }
};

// Sets a fixed print time before asking for the layout, so the printed stamp does not depend on
// the clock, then reports the written path on standard output.
void escreve(rpt::TppReport& r, const QString& arquivo)
{
    r.PrintDateTime = QDateTime(QDate(2026, 12, 15), QTime(10, 42, 7));
    rpt::writePdf(r.Layout(), arquivo);
    std::printf("%s\n", qPrintable(arquivo));
}

int paginas(dbserver::Session& s, const QString& pasta)
{
    QDir().mkpath(pasta);
    titulos(s);
    // Both passes read the rows that titulos inserted once. Each builds its own view and listing,
    // and the listing, declared second, is destroyed before the view it was made from.
    for (bool largas : {false, true}) {
        Grade g(largas);
        TF_Listagem5 l;
        l.CriaRelatorio(g.tv);
        // The title is set once CriaRelatorio has built the report and before escreve lays out the
        // pages.
        l.QRLabel1->Caption = QStringLiteral("Listagem Títulos a Receber");
        escreve(l, pasta +
                       (largas ? QStringLiteral("/listagem_paisagem.pdf") : QStringLiteral("/listagem.pdf")));
    }
    // The five texts of a row are bound below as E, C, S, O and X, in this order. The first two go
    // through std::stod, which throws on text that does not begin with a number. The second
    // message is far longer than the others and shows how the report copes with long text.
    const char* erros[][5] = {
        {"1", "77", "NF", "4512/1", "Conta contábil não informada para o produto 'Carne bovina resfriada'"},
        {"1", "78", "CT", "9",
         "Centro de custo inativo para a conta de despesa do frete refrigerado: a "
         "contabilização do documento não pode ser concluída enquanto o centro de custo "
         "não for reativado ou substituído no cadastro do evento contábil."},
        {"2", "1034", "DUP", "4455/1", "Histórico padrão inexistente"},
        {"1", "1201", "NF", "4530/2", "Período contábil fechado para a data de entrada"}};
    for (auto& e : erros) {
        dbserver::Binds b{{"E", dbserver::Value(std::stod(e[0]))},
                          {"C", dbserver::Value(std::stod(e[1]))},
                          {"S", dbserver::Value(std::string(e[2]))},
                          {"O", dbserver::Value(std::string(e[3]))},
                          {"X", dbserver::Value(std::string(e[4]))}};
        s.execute(
            "BEGIN NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(:E, SYSDATE, :C, :S, :O, "
            ":X); END;",
            b);
    }
    // Runs once, after the last registration and before the form is created, since the report
    // takes its rows from that form's data source.
    s.execute("BEGIN NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    Application->CreateForm(F_ProcessarContabilizacaoInconsistencia);
    TF_ProcessarContabilizacaoInconsistencia& f = *F_ProcessarContabilizacaoInconsistencia;
    // The report works on the form's data source and copies its company and period, so the PDF has
    // to be written while the form still exists.
    TRelatorioInconsistencia r(*f.DS_Inconsistencia);
    r.sEmpresaContabil = f.sEmpresaContabil;
    r.sPeriodoContabil = f.sPeriodoContabil;
    escreve(r.Relatorio, pasta + QStringLiteral("/inconsistencias.pdf"));
    FreeAndNil(F_ProcessarContabilizacaoInconsistencia);
    return 0;
}

// Uses the narrow column set. The dialog is handed pointers to two locals of this function, the
// query and the listing, and is therefore freed before they go out of scope.
int exportar(dbserver::Session& s)
{
    titulos(s);
    Grade g(false);
    TF_Listagem5 l;
    l.CriaRelatorio(g.tv);
    TF_Print_Form5* tela = Create<TF_Print_Form5>(Application);
    tela->exportar_relatorio(&g.q, &l, 0);
    tela->Free();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "fv_reports_screens",
                      "os relatórios da base comum sobre um banco de demonstração novo",
                      {{"exportar", "o diálogo de exportação sobre as linhas da listagem"},
                       {"paginas", "as listagens gravadas em PDF na pasta dada em seguida"}});
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("exportar");
    auto session = testsupport::openErpSession();
    session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");
    // Declared after the session, so it is destroyed first, while the borrowed handle is still
    // valid.
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    // The handler below dereferences F_Erro, so the form is created before the handler is set, and
    // at the end the handler is cleared before the form is freed.
    Application->CreateForm(F_Erro);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };
    // Without a second argument the PDFs go to the current directory. A mode other than "paginas"
    // that gets this far leads to the export dialog.
    const int rc = mode == QLatin1String("paginas")
                       ? paginas(*session, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("."))
                       : exportar(*session);
    Application->OnException = nullptr;
    FreeAndNil(F_Erro);
    return rc;
}
