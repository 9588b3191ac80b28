// Loading the plug-in registers the contracts with the process's registries, once.
#include "src/host/Library.h"
#include "src/webservices/Contratos.h"
#include "tests/support/main/TestMain.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(CargaDaBiblioteca, LoadingRegistersEveryContractOnce)
{
    library::load();
    EXPECT_EQ(soap::InvRegistry().Count(), 14u);
    // Taken after the first load as the baseline for the second one below, so no figure for the
    // types has to be kept in the test.
    const std::size_t tipos = soap::RemClassRegistry().Count();
    bool escalar = true;
    EXPECT_EQ(soap::RemClassRegistry().URIToClass(
                  ws::expandeNamespace("{DC}Dominio.ObjetosDeValor.Embarcador.Frota"), "Veiculo", escalar),
              ws::Tipo("WSCargas", "Veiculo4"));
    library::release();
    // Interfaces must come back as 14, not 28, and the types must match the baseline.
    library::load();
    EXPECT_EQ(soap::InvRegistry().Count(), 14u);
    EXPECT_EQ(soap::RemClassRegistry().Count(), tipos);
    library::release();
}

int main(int argc, char** argv)
{
    // Qt keeps using argc and argv for the application's lifetime, so both must outlive app.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runAllTests();
}
