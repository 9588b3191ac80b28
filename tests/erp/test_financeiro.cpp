// The finance routines as the receivable screens call them: a title's number for an instalment
// by the company's separator and picture, and who may give a collection instruction.

#include "ErpTestSupport.h"

#include <gtest/gtest.h>

using namespace erptest;

namespace {

// Calls two finance routines through plain SQL and compares the text they return. Both tests load
// these rows first, and each expected value follows from what a company or an instruction has
// here. Missing rows count as data too: company 3 has no PARAMETROS row and instruction 1 has no
// user row.
const char* kRows = R"(
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Um');
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Transportes Dois');
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Graxaria Três');
INSERT INTO NIMBO_FIN.PARAMETROS (CODIGO_EMPRESA, SEPARADOR_SUFIXO_PARCELA, FORMATO_SUFIXO_PARCELA) VALUES (1, '-', NULL);
INSERT INTO NIMBO_FIN.PARAMETROS (CODIGO_EMPRESA, SEPARADOR_SUFIXO_PARCELA, FORMATO_SUFIXO_PARCELA) VALUES (2, '/', '000');
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO) VALUES (1, 'PROTESTAR');
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO) VALUES (2, 'CONCEDER DESCONTO');
INSERT INTO NIMBO_FIN.INSTRUCAO_COBRANCA_USUARIO (CODIGO_INSTRUCAO_COBRANCA, USUARIO) VALUES (2, 'GERENTE');
)";

TEST(PkgTituloReceber, NumbersAnInstalmentByTheCompanysSeparatorAndPicture)
{
    auto s = openErp();
    s->executeScript(kRows);
    struct Caso
    {
        Value empresa;
        const char* prefixo;
        int parcela;
        const char* separador;
        const char* formato;
        const char* numero;
    };
    // Company 2's picture 000 pads 2 to 002, while 1234 is wider than the picture and comes out
    // whole. A separator and picture given in the call win over company 1's own '-', giving
    // 500.02.
    const Caso casos[] = {
        {Value(1), "500", 2, "", "", "500-2"},
        {Value(2), "500", 2, "", "", "500/002"},
        {Value(2), "500", 1234, "", "", "500/1234"},
        {Value(3), "500", 2, "", "", "500-2"}, // a company without settings
        {Value(1), "500", 2, ".", "00", "500.02"},
        {Value(1), "", 7, "", "", "7"},
        {Value(), "A1", 3, "", "", "A1-3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        Binds b{{"E", c.empresa},
                {"P", Value(c.prefixo)},
                {"N", Value(c.parcela)},
                {"S", Value(c.separador)},
                {"F", Value(c.formato)}};
        EXPECT_EQ(text(s->scalar(
                      "SELECT nimbo_fin.pkg_titulo_receber.formatanumerotituloreceber(:E, :P, :N, :S, :F) "
                      "FROM DUAL",
                      b)),
                  c.numero);
    }
}

TEST(PkgInstrucaoCobranca, AnInstructionWithoutUsersIsEveryones)
{
    TempDbFile f("instrucao");
    auto nimbo = openErp(f.path);
    nimbo->executeScript(kRows);
    // Opens the file that the first session has already set up and filled, so it must come after
    // executeScript.
    auto gerente = openErp(f.path, "GERENTE", false);
    const char* sql = "SELECT nimbo_fin.pkg_instrucao_cobranca.permissao_usuario(:C) FROM DUAL";
    for (int codigo : {1, 2}) {
        SCOPED_TRACE(codigo);
        Binds b{{"C", Value(codigo)}};
        // Instruction 1 lists nobody, so both users get 1. Instruction 2 lists GERENTE alone, so
        // NIMBO gets 0 although its session loaded the rows.
        EXPECT_EQ(text(nimbo->scalar(sql, b)), codigo == 1 ? "1" : "0");
        EXPECT_EQ(text(gerente->scalar(sql, b)), "1");
    }
}

} // namespace
