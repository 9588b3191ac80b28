// A slip's preview, to be looked at: a title of bank 341 (or the bank given as the first argument)
// with every box filled, shown as a user who asked for its preview sees it.

#include "platform/vcl/Application.h"
#include "src/reports/Registro.h"
#include "tests/src/slipengine/boleto/ApoioBoleto.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegistraRelatorios();
    const std::string banco = argc > 1 ? argv[1] : "341";
    const slip::TslTitulo t = apoio::tituloCompleto(banco);
    t.Visualizar();
    return 0;
}
