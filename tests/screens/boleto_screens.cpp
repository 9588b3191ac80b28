// A slip's preview, to be looked at: a title of bank 341 (or the bank given as the first argument)
// with every box filled, shown as a user who asked for its preview sees it; with "pdf" as the second
// argument the slip is written as its PDF file instead, whose path is printed.

#include "platform/vcl/Application.h"
#include "src/reports/Registro.h"
#include "tests/screens/Rotas.h"
#include "tests/support/slipengine/boleto/ApoioBoleto.h"

#include <QApplication>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    telas::RotaPedida(argc, argv, "boleto_screens",
                      "a visualização de um boleto com todas as caixas preenchidas",
                      {{"341", "o banco do boleto (\"pdf\" em seguida: grava o PDF)"},
                       {"001", "Banco do Brasil"},
                       {"104", "Caixa"},
                       {"237", "Bradesco"},
                       {"756", "Sicoob"}});
    QApplication app(argc, argv);
    RegistraRelatorios();
    const std::string banco = argc > 1 ? argv[1] : "341";
    const slip::TslTitulo t = apoio::tituloCompleto(banco);
    if (argc > 2 && std::string_view(argv[2]) == "pdf") {
        std::vector<std::string> instrucoes;
        std::printf("%s\n", t.GerarPDF("X", "A", instrucoes).c_str());
        return 0;
    }
    t.Visualizar();
    return 0;
}
