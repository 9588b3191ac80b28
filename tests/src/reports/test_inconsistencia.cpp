// The printed list of accounting inconsistencies, and its button on the list.

#include "src/forms/base/C_Listagens.h"
#include "src/forms/base/U_Erro.h"
#include "src/reports/RelatorioInconsistencia.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/report/Golden.h"

using namespace vcl;

namespace {

class Inconsistencia : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        registra(1, "05/12/2026", 77, "NF", "123", "Conta contábil não informada");
        registra(1, "05/12/2026", 78, "CT", "9",
                 "Centro de custo inativo para a conta de despesa do frete refrigerado: a contabilização "
                 "do documento não pode ser concluída enquanto o centro de custo não for reativado ou "
                 "substituído no cadastro do evento contábil.");
        registra(2, "06/12/2026", 1034, "DUP", "4455/1", "Histórico padrão inexistente");
        session->execute("BEGIN NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    }
    void registra(int empresa, const char* data, int chave, const char* especie, const char* documento,
                  const char* descricao)
    {
        dbserver::Binds b;
        b.set("E", dbserver::Value(double(empresa)));
        b.set("D", dbserver::Value(std::string(data)));
        b.set("C", dbserver::Value(double(chave)));
        b.set("S", dbserver::Value(std::string(especie)));
        b.set("O", dbserver::Value(std::string(documento)));
        b.set("X", dbserver::Value(std::string(descricao)));
        session->execute("BEGIN NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(:E, "
                         "TO_DATE(:D, 'DD/MM/YYYY'), :C, :S, :O, :X); END;",
                         b);
    }
    void TearDown() override
    {
        RegistraImpressaoInconsistencias({});
        PluginScreenTest::TearDown();
    }
};

TEST_F(Inconsistencia, ThePrintedListShowsTheCompanyThePeriodAndEveryWholeDescription)
{
    Application->CreateForm(F_ProcessarContabilizacaoInconsistencia);
    TF_ProcessarContabilizacaoInconsistencia& f = *F_ProcessarContabilizacaoInconsistencia;
    TRelatorioInconsistencia r(*f.DS_Inconsistencia);
    r.sEmpresaContabil = QStringLiteral("FRIGORÍFICO EXEMPLO S/A");
    r.sPeriodoContabil = QStringLiteral("15/12/2026 a 15/12/2026");
    r.Relatorio.PrintDateTime = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    const rpt::Document d = r.Relatorio.Layout();
    EXPECT_EQ(r.pplbEmpresa->Caption, r.sEmpresaContabil);
    reporttest::expectGoldenFile(d.dumpText(), qEnvironmentVariable("FV_REPORTS_GOLDEN_DIR") +
                                                   QStringLiteral("/inconsistencias.txt"));
    FreeAndNil(F_ProcessarContabilizacaoInconsistencia);
}

TEST_F(Inconsistencia, TheButtonPrintsTheListsRowsWithItsHeader)
{
    db::TDataSource* dados = nullptr;
    QString empresa, periodo;
    int linhas = 0;
    RegistraImpressaoInconsistencias([&](db::TDataSource& ds, const QString& e, const QString& p) {
        dados = &ds;
        empresa = e;
        periodo = p;
        linhas = ds.DataSet()->RecordCount();
    });
    Application->CreateForm(F_ProcessarContabilizacaoInconsistencia);
    TF_ProcessarContabilizacaoInconsistencia& f = *F_ProcessarContabilizacaoInconsistencia;
    EXPECT_TRUE(f.B_Imprime->Enabled());
    f.B_Imprime->Click();
    EXPECT_EQ(dados, f.DS_Inconsistencia);
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(empresa, f.sEmpresaContabil);
    EXPECT_FALSE(empresa.isEmpty());
    EXPECT_EQ(periodo, QStringLiteral("15/12/2026 a 15/12/2026"));
    FreeAndNil(F_ProcessarContabilizacaoInconsistencia);
}

} // namespace
