// Shows one of the shared search dialogs on a fresh demo database, for looking at it as a user does
// under a real X server: "global" (the word search over payable titles with amounts and dates),
// "global2" (the field search over the same titles), "global5" (the newer field search over the
// suppliers) or "report" (the multi-select search over the suppliers, inactive ones in red). What
// the dialog returned is printed when it closes.

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/forms/search/C_PesquisaGlobal5Report.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"

#include <QApplication>

#include <cstdio>

using namespace vcl;

namespace {

// Builds a table of 240 made-up titles, points the application's database at that session and runs
// one dialog to its end. main picks the dialog by its first argument, hands it SQL and column
// positions, and prints the value it returns. The two title searches share this query, whose
// select list puts Código sixth. It ends inside its WHERE clause, so a caller can append a further
// AND. The forms are reached through global pointers, so they are created before use and freed
// before the database and session go out of scope.
const char* const kTitulos =
    "SELECT t.numero \"Título\", f.razao_social \"Fornecedor\", t.emissao \"Emissão\",\n"
    "       t.vencimento \"Vencimento\", t.valor \"Valor\", t.id \"Código\"\n"
    "  FROM NIMBO_FIN.TELA_TITULO t, NIMBO_MAT.FORNECEDOR f\n"
    " WHERE f.codigo_fornecedor = t.fornecedor";

void titulos(dbserver::Session& s)
{
    s.executeScript("CREATE TABLE NIMBO_FIN.TELA_TITULO (ID NUMBER PRIMARY KEY, NUMERO VARCHAR2(20),\n"
                    "  FORNECEDOR NUMBER, EMISSAO DATE, VENCIMENTO DATE, VALOR NUMBER(15,2));\n");
    for (int i = 1; i <= 240; ++i) {
        // Values are spread by remainders, so every run gives the same rows. For i = 1 the number
        // is NF 4101/2, the supplier 102 and the value 137.5 + 79.19 * 3 = 375.07. Suppliers stay
        // within 101 to 111; a code absent from FORNECEDOR would drop its titles from the join in
        // kTitulos.
        dbserver::Binds b{
            {"ID", dbserver::Value(i)},
            {"N", dbserver::Value(QStringLiteral("NF %1/%2").arg(4100 + i).arg(1 + i % 3).toStdString())},
            {"F", dbserver::Value(101 + i % 11)},
            {"V", dbserver::Value(137.5 + (i * 7919 % 250000) / 100.0 * 3)}};
        // :ID serves as the key and as the offset of both dates: row 60 is issued on 01/10/2026,
        // as MOD(60, 60) is 0, and falls due 60 days after 01/11/2026, on 31/12/2026.
        s.execute(
            "INSERT INTO NIMBO_FIN.TELA_TITULO VALUES (:ID, :N, :F, TO_DATE('01/10/2026', 'DD/MM/YYYY') + "
            "MOD(:ID, 60), TO_DATE('01/11/2026', 'DD/MM/YYYY') + MOD(:ID, 75), :V)",
            b);
    }
}

void mostra(const QVariant& v)
{
    // The temporary UTF-8 bytes live until the end of the full expression, so the pointer stays
    // valid while printf runs.
    std::printf("escolhido: %s\n", v.isNull() ? "nada" : v.toString().toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "pesquisa_screens",
                      "um diálogo de pesquisa comum sobre um banco de demonstração novo",
                      {{"global", "a pesquisa por palavras"},
                       {"global2", "a pesquisa por campo"},
                       {"global5", "a pesquisa por campo nova"},
                       {"report", "a pesquisa de múltipla escolha"}});
    QApplication app(argc, argv);
    // Read after QApplication is built, which takes Qt's own options out of argv, so that argv[1]
    // is the mode.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("global");
    auto session = testsupport::openErpSession();
    titulos(*session);
    db::TDatabase database(QStringLiteral("Data_Base"));
    database.SetHandle(session.get());
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->CreateForm(F_PesquisaGlobal5Report);
    Application->CreateForm(F_Erro);
    // The handler dereferences F_Erro, so it is set only once that form exists.
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };
    if (mode == QLatin1String("global")) {
        // The column is upper-cased but the bound pattern is not, so :wordsearch has to arrive in
        // capitals to match.
        F_PesquisaGlobal->Query->SetSQLText(
            QString::fromUtf8(kTitulos) + QStringLiteral("\n   AND upper(f.razao_social) like :wordsearch"));
        F_PesquisaGlobal->ResultField = 6;
        F_PesquisaGlobal->WordSearch = true;
        mostra(F_PesquisaGlobal->Open());
    } else if (mode == QLatin1String("global2")) {
        mostra(F_PesquisaGlobal2->Open(QString::fromUtf8(kTitulos), 6, 2, 1, pgWordSearch));
    } else if (mode == QLatin1String("global5")) {
        mostra(F_PesquisaGlobal5->Open(
            QStringLiteral(
                "SELECT codigo_fornecedor \"Código\", razao_social \"Razão Social\", nome_fantasia "
                "\"Nome Fantasia\", cidade \"Cidade\", uf \"UF\" FROM NIMBO_MAT.FORNECEDOR"),
            1, 2, 3, pgWordSearch, QStringLiteral("Razão Social")));
    } else {
        // A reference, so the settings below go straight into the form and must all be made before
        // Open. Any mode other than the three above ends up here.
        TParametrosPesquisa& p = F_PesquisaGlobal5Report->parametrosPesquisa;
        p.Sql = QStringLiteral(
            "SELECT 0 SEL, codigo_fornecedor \"Código\", razao_social \"Razão Social\", cidade "
            "\"Cidade\", uf \"UF\",\n"
            "       DECODE(situacao, 'A', 1, 0) ATIVO FROM NIMBO_MAT.FORNECEDOR");
        // With SEL counted as column 0, Código is 1 and Razão Social is 2.
        p.ResultField = 1;
        p.DefaultField = 2;
        p.DefaultOperator = 3;
        p.utilizaMultiplasSelecao = true;
        auto lista = F_PesquisaGlobal5Report->Open();
        std::printf("escolhidos: %s\n",
                    lista ? lista->join(QStringLiteral(", ")).toUtf8().constData() : "nada");
    }
    // Cleared before F_Erro is freed, so no later exception can reach a form that is gone.
    Application->OnException = nullptr;
    FreeAndNil(F_PesquisaGlobal);
    FreeAndNil(F_PesquisaGlobal2);
    FreeAndNil(F_PesquisaGlobal5);
    FreeAndNil(F_PesquisaGlobal5Report);
    FreeAndNil(F_Erro);
    return 0;
}
