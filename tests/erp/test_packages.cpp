// The server packages as the plug-in calls them: the statements are those of the call sites.

#include "ErpTestSupport.h"

#include <gtest/gtest.h>

using namespace erptest;

namespace {

// Runs the server packages for session company, user rights, error messages and accounting
// findings through the SQL text their callers use. Most tests open a session with openErp, load
// these rows and compare results as text. Tests about what belongs to one session or one user open
// further sessions on the same temporary file, after the first has set it up. The rows give NIMBO
// all three companies and OPERADOR only company 2, which decides the refusals and lists below.
// Errors raised by one call are often fed to the message routine as its input.
const char* kCompanies = R"(
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, RAMO_ATIVIDADE) VALUES (1, 'Frigorífico Um', '47382516000101', 'FRIG');
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, RAMO_ATIVIDADE) VALUES (2, 'Transportes Dois', '58491627000172', 'TRAN');
INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Graxaria Três');
INSERT INTO NIMBO.USUARIO (USUARIO, NOME) VALUES ('OPERADOR', 'Operador');
INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('NIMBO', 1);
INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('NIMBO', 2);
INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('NIMBO', 3);
INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('OPERADOR', 2);
)";

const char* kSetEmpresa = "BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(:empresa); END;";
const char* kEmpresaAtual = "select NIMBO.PKG_NIMBO.Get_Empresa EMPRESA from dual";

// Takes the code as a Value, so a test can pass a whole number, a floating-point one or null
// through the same block.
void setEmpresa(Session& s, Value code)
{
    Binds b{{"empresa", std::move(code)}};
    s.execute(kSetEmpresa, b);
}

// Returns the text of the DatabaseError that f raises, or "no error" if it raises none. Callers
// search the result for a message, so a call that wrongly succeeds fails the search. Exceptions of
// other types pass through.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DatabaseError& e) {
        return e.what();
    }
    return "no error";
}

TEST(PkgNimbo, TheCompanyBelongsToEachSession)
{
    // The three sessions must share one database to show that the company is kept per session,
    // hence a file.
    TempDbFile f("empresa");
    auto a = openErp(f.path);
    a->executeScript(kCompanies);
    auto b = openErp(f.path, "NIMBO", false);
    auto op = openErp(f.path, "OPERADOR", false);

    // A new session has no company; text() shows the null as "NULL".
    EXPECT_EQ(text(a->scalar(kEmpresaAtual)), "NULL");
    setEmpresa(*a, Value(1.0)); // bound as a floating-point number
    setEmpresa(*b, Value(2));
    EXPECT_EQ(text(a->scalar(kEmpresaAtual)), "1");
    EXPECT_EQ(text(b->scalar(kEmpresaAtual)), "2");
    EXPECT_EQ(text(op->scalar(kEmpresaAtual)), "NULL");

    // the logo and the activity of the session's company, as the lookup routines read them
    Binds logo{{"L", Value(Blob{{'B', 'M', 1, 2}})}};
    a->execute("UPDATE NIMBO_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1", logo);
    auto c = a->query(
        "SELECT LOGOTIPO FROM NIMBO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = NIMBO.PKG_NIMBO.GET_EMPRESA");
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0), Value(Blob{{'B', 'M', 1, 2}}));
    // Exactly one row: the filter on GET_EMPRESA has to select the session's company alone.
    EXPECT_FALSE(c->next());
    EXPECT_EQ(text(b->scalar("SELECT RAMO_ATIVIDADE FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = "
                             "NIMBO.PKG_NIMBO.GET_EMPRESA")),
              "TRAN");

    // refusals keep the company the session had
    EXPECT_NE(errorOf([&] { setEmpresa(*a, Value(99)); }).find("ORA-20001: Empresa 99 não cadastrada!"),
              std::string::npos);
    // Company 1 exists, but OPERADOR has a USUARIO_EMPRESA row for company 2 only.
    EXPECT_NE(errorOf([&] {
                  setEmpresa(*op, Value(1));
              }).find("ORA-20001: O usuário OPERADOR não tem permissão para a empresa 1!"),
              std::string::npos);
    // A code with a fraction must be refused, not rounded to 1 or 2, either of which this user may
    // use. Only the error number is checked.
    EXPECT_NE(errorOf([&] { setEmpresa(*a, Value(1.5)); }).find("ORA-20001"), std::string::npos);
    // Still 1 after the refusals of 99 and 1.5, so a failed call does not clear or replace the
    // earlier choice.
    EXPECT_EQ(text(a->scalar(kEmpresaAtual)), "1");
    setEmpresa(*op, Value(2));
    EXPECT_EQ(text(op->scalar(kEmpresaAtual)), "2");
    // Null is accepted and clears the company.
    setEmpresa(*a, Value());
    EXPECT_EQ(text(a->scalar(kEmpresaAtual)), "NULL");
}

TEST(PkgNimbo, CompaniesOfferedAreThoseTheUserMayUse)
{
    TempDbFile f("permissao_empresa");
    auto nimbo = openErp(f.path);
    nimbo->executeScript(kCompanies);
    auto op = openErp(f.path, "OPERADOR", false);
    // The picture '09' keeps a leading blank for the sign, which is why the expected text has "(
    // 01)" and not "(01)".
    const char* offered =
        "select codigo_empresa, '('||to_char(codigo_empresa,'09')||') '||razao_social "
        "from nimbo_fis.empresa where NIMBO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1 order by 1";
    // Joins the last column of each row with '|'. Taking the last one lets it serve both the query
    // that returns code and name and the one that returns the code alone.
    auto list = [](Session& s, const char* sql) {
        std::string out;
        auto c = s.query(sql);
        while (c->next())
            out += (out.empty() ? "" : "|") + c->asText(c->columnCount() - 1);
        return out;
    };
    EXPECT_EQ(list(*nimbo, offered), "( 01) Frigorífico Um|( 02) Transportes Dois|( 03) Graxaria Três");
    EXPECT_EQ(list(*op, offered), "( 02) Transportes Dois");
    // The same permission read through a subquery instead of the function; the two ways have to
    // agree.
    const char* allowed = "select codigo_empresa from nimbo_fis.empresa where codigo_empresa in "
                          "(select codigo_empresa from nimbo.empresas_permitidas) order by 1";
    EXPECT_EQ(list(*op, allowed), "2");
    // Null and an unknown company both answer 0, not null or an error, so the comparison with 1
    // simply leaves them out.
    EXPECT_EQ(text(op->scalar("SELECT NIMBO.PERMISSAO_EMPRESA(NULL) FROM DUAL")), "0");
    EXPECT_EQ(text(op->scalar("SELECT NIMBO.PERMISSAO_EMPRESA(77) FROM DUAL")), "0");
}

// One row of the rights table test: what is stored for OPERADOR, which program the session
// declares, and the three flags expected. In expected, 1 means denied.
struct RightsCase
{
    const char* name;
    const char* rows;     // PERMISSAO_PROGRAMA rows for OPERADOR
    Value program;        // what the host set with SET_PROGRAMA (NULL: nothing)
    const char* expected; // NO_INSERT/NO_UPDATE/NO_DELETE
};

// Adds nothing to the fixture; it only gives the suite a name and its parameter type.
class Rights : public ::testing::TestWithParam<RightsCase>
{
};

// Names each case in the test's output. GoogleTest requires such names to be unique and made of
// letters, digits and underscores, so RightsCase::name must keep to that.
std::string rightsCaseName(const ::testing::TestParamInfo<RightsCase>& info)
{
    return info.param.name;
}

TEST_P(Rights, AsTheEditDialogsReadThem)
{
    const RightsCase& c = GetParam();
    TempDbFile f("rights");
    // The first session sets up the file and stores the rights; the user's session then opens the
    // same file and only reads them.
    auto admin = openErp(f.path);
    admin->executeScript(kCompanies);
    if (*c.rows) admin->executeScript(c.rows);
    auto s = openErp(f.path, "OPERADOR", false);
    // With a null program SET_PROGRAMA is not called at all, which tests a session that never
    // declared one.
    if (!c.program.isNull()) {
        Binds b{{"P", c.program}};
        s->execute("BEGIN NIMBO.PKG_NIMBO.SET_PROGRAMA(:P); END;", b);
    }
    auto cur = s->query(
        "SELECT NVL(nimbo.pkg_nimbo.get_NO_INSERT,0) NO_INSERT, NVL(nimbo.pkg_nimbo.get_NO_UPDATE,0) "
        "NO_UPDATE, NVL(nimbo.pkg_nimbo.get_NO_DELETE,0) NO_DELETE from DUAL");
    ASSERT_TRUE(cur->next());
    EXPECT_EQ(text(cur->value(0)) + "/" + text(cur->value(1)) + "/" + text(cur->value(2)), c.expected);
    // the administrator on the same file is denied nothing
    EXPECT_EQ(text(admin->scalar("SELECT nimbo.pkg_nimbo.get_NO_UPDATE FROM DUAL")), "0");
}

// Program number 0 stands for every program: its row applies where the session's program has no
// row of its own, or where no program was set.
const char* kEveryProgram =
    "INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_INSERT, NO_UPDATE, "
    "NO_DELETE) VALUES ('OPERADOR', 0, 1, 1, 1);";
// The row for 8241 names only NO_DELETE. It is there to show whether the two rows are merged or
// one replaces the other.
const char* kEveryProgramAndTrips =
    "INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES "
    "('OPERADOR', 0, 1, 1, 1);\n"
    "INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_DELETE) VALUES ('OPERADOR', 8241, "
    "1);";

// With both rows stored, 8241 gives 0/0/1: its own row replaces the general one whole, so
// inserting and updating are allowed although row 0 denies them. 8242 has no row and falls back to
// 1/1/1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rights,
    ::testing::Values(RightsCase{"no_row_denies_nothing", "", Value(8241), "0/0/0"},
                      RightsCase{"row_for_every_program", kEveryProgram, Value(), "1/1/1"},
                      RightsCase{"every_program_row_covers_a_program", kEveryProgram, Value(4043), "1/1/1"},
                      RightsCase{"the_programs_own_row_wins", kEveryProgramAndTrips, Value(8241), "0/0/1"},
                      RightsCase{"another_program_falls_back", kEveryProgramAndTrips, Value(8242), "1/1/1"}),
    rightsCaseName);

TEST(PkgNimbo, ProgramArgumentAndSessionProgram)
{
    auto s = openErp();
    s->executeScript(kCompanies);
    s->executeScript("INSERT INTO NIMBO.PERMISSAO_PROGRAMA (USUARIO, NUMERO_PROGRAMA, NO_UPDATE) VALUES "
                     "('NIMBO', 4043, 1);");
    // Two results joined into one text: asked about 4043 the function answers 1, and without an
    // argument, before any program is set, it answers 0.
    EXPECT_EQ(text(s->scalar(
                  "SELECT nimbo.pkg_nimbo.get_NO_UPDATE(4043) || nimbo.pkg_nimbo.get_NO_UPDATE FROM DUAL")),
              "10");
    s->execute("BEGIN NIMBO.PKG_NIMBO.SET_PROGRAMA(4043); END;");
    // Now the call without an argument uses the session's program: "4043" followed by 1.
    EXPECT_EQ(
        text(s->scalar("SELECT nimbo.pkg_nimbo.get_programa || nimbo.pkg_nimbo.get_NO_UPDATE FROM DUAL")),
        "40431");
}

TEST(PkgNimbo, SetNlsParametersRestoresTheBrazilianConventions)
{
    auto s = openErp();
    // Sets every convention to something else first, so that the expected text can only come from
    // the procedure called below.
    s->nls().decimalSeparator = '.';
    s->nls().groupSeparator = ',';
    s->nls().dateFormat = "YYYY-MM-DD";
    s->nls().dateLanguage = "ENGLISH";
    s->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; END;");
    // Both halves depend on the session: G and D take its separators, and TO_DATE without a
    // picture reads the text by its date format. 15/12/2026 does not fit the YYYY-MM-DD set above.
    EXPECT_EQ(
        text(s->scalar(
            "SELECT TO_CHAR(1234.5, 'FM99G999D00') || ' ' || TO_CHAR(TO_DATE(:d), 'DD/MM/YYYY') FROM DUAL",
            Binds{{"d", Value("15/12/2026")}})),
        "1.234,50 15/12/2026");
    EXPECT_EQ(s->nls().dateLanguage, "PORTUGUESE");
}

// ---- nimbo.pkg_erro.mensagem_erro ------------------------------------------------------------------

std::string translate(Session& s, const Value& raw)
{
    Binds b;
    // The call site uses a numbered placeholder, so the bind's name is the digit itself.
    b.set("1", raw);
    return text(s.scalar("select nimbo.pkg_erro.mensagem_erro(:1) mensagem from dual", b));
}

struct MessageCase
{
    const char* raw;
    const char* shown;
};

TEST(PkgErro, GivesTheUserText)
{
    auto s = openErp();
    // A text in the user error range loses its code, whatever stands before the code, and the
    // ORA-06512 lines after it. A code with nothing behind it is returned as it came, so the user
    // never sees a blank message. Known server errors get a Portuguese sentence, with the column
    // when the error names one. Errors without a translation, texts without a code and the
    // four-digit ORA-2001 pass unchanged.
    const MessageCase cases[] = {
        {"ORA-20001: Viagem já fechada!", "Viagem já fechada!"},
        {"ORA-20010: Título 12 já baixado\nORA-06512: at \"NIMBO_FIN.PKG_TITULO_RECEBER\", line "
         "10\nORA-06512: at line 1",
         "Título 12 já baixado"},
        {"General SQL error.\nORA-20999: Texto depois do prefixo do cliente",
         "Texto depois do prefixo do cliente"},
        {"ORA-20001: ", "ORA-20001: "},
        {"ORA-01400: cannot insert NULL into (NIMBO_FIS.EMPRESA.RAZAO_SOCIAL)",
         "Campo obrigatório não informado! (NIMBO_FIS.EMPRESA.RAZAO_SOCIAL)"},
        {"ORA-01400: cannot insert NULL", "Campo obrigatório não informado!"},
        {"ORA-02292: integrity constraint violated - child record found",
         "Este registro não pode ser excluído, pois existem outros registros vinculados a ele!"},
        {"ORA-00942: table or view does not exist (NIMBO_FIN.NADA)",
         "ORA-00942: table or view does not exist (NIMBO_FIN.NADA)"},
        {"Tipo de dado inválido!", "Tipo de dado inválido!"},
        {"ORA-2001: sem os cinco dígitos", "ORA-2001: sem os cinco dígitos"},
        {"CTB_ONLINE", "CTB_ONLINE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translate(*s, Value(c.raw)), c.shown) << c.raw;
    // A null message gives null back, not a blank or an invented text.
    EXPECT_EQ(translate(*s, Value()), "NULL");
}

TEST(PkgErro, TranslatesTheSessionsOwnConstraintErrors)
{
    auto s = openErp();
    s->executeScript(kCompanies);
    // Runs a statement that is meant to fail and keeps its error, so the translation is tested on
    // the session's real wording.
    auto raised = [&](const char* sql) { return errorOf([&] { s->execute(sql); }); };
    const std::string duplicate =
        raised("INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'X')");
    EXPECT_EQ(translate(*s, Value(duplicate)),
              "Registro duplicado! Já existe um registro com esta mesma identificação.")
        << duplicate;
    // a row for one constraint, named as the server reports it, wins over the general one
    const std::string sameCnpj = raised("INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) "
                                        "VALUES (9, 'X', '47382516000101')");
    s->execute("INSERT INTO NIMBO.MENSAGEM_ERRO (CODIGO_ERRO, NOME_RESTRICAO, MENSAGEM) "
               "VALUES (1, 'nimbo_fis.uk_empresa_cgc', 'CNPJ já cadastrado para outra empresa!')");
    EXPECT_EQ(translate(*s, Value(sameCnpj)), "CNPJ já cadastrado para outra empresa!") << sameCnpj;
    // The new row is tied to one constraint, so a repeated primary key, though it has the same
    // error number, keeps the general sentence.
    EXPECT_EQ(translate(*s, Value(duplicate)),
              "Registro duplicado! Já existe um registro com esta mesma identificação.");
    const std::string check = raised(
        "INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, TIPO_PESSOA) VALUES (8, 'X', 'Q')");
    EXPECT_EQ(translate(*s, Value(check)), "Valor não permitido! Verifique os dados informados.") << check;
    // Company 9 does not exist, because the insert that tried to create it above failed on its
    // CGC; the foreign key therefore has no parent.
    const std::string parent =
        raised("INSERT INTO NIMBO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('NIMBO', 9)");
    EXPECT_EQ(translate(*s, Value(parent)),
              "Registro relacionado não encontrado! Verifique os códigos informados.")
        << parent;
}

TEST(PkgErro, SpeaksPortugueseForWhatAUsersTypingCauses)
{
    auto s = openErp();
    s->executeScript(kCompanies);
    auto raised = [&](const std::string& sql) { return errorOf([&] { s->execute(sql); }); };
    struct Caso
    {
        const char* nome;
        std::string erro;
        const char* mostrado;
    };
    // The statements run while the array is built, in the order listed. Each one fails, so the
    // rows from kCompanies stay as they were for the next. 61 characters go into a column of 60,
    // and the maximum in the message comes from the error. Company 1 cannot be deleted while
    // USUARIO_EMPRESA refers to it.
    const Caso casos[] = {
        {"too long, the field named",
         raised("UPDATE NIMBO_FIS.EMPRESA SET RAZAO_SOCIAL = '" + std::string(61, 'X') +
                "' WHERE CODIGO_EMPRESA = 1"),
         "Texto maior do que o campo RAZAO_SOCIAL permite! Informe no máximo 60 caracteres."},
        {"too long, as the server words it",
         "ORA-12899: value too large for column \"NIMBO_FRO\".\"LANCAMENTO_DESPESA\".\"OBSERVACAO\" (actual: "
         "250, maximum: 200)",
         "Texto maior do que o campo OBSERVACAO permite! Informe no máximo 200 caracteres."},
        {"too large", raised("UPDATE NIMBO_FIS.EMPRESA SET CODIGO_EMPRESA = 123456 WHERE CODIGO_EMPRESA = 3"),
         "Valor maior do que o campo permite! Verifique os valores informados."},
        {"required", raised("UPDATE NIMBO_FIS.EMPRESA SET RAZAO_SOCIAL = NULL WHERE CODIGO_EMPRESA = 1"),
         nullptr},
        {"duplicate", raised("INSERT INTO NIMBO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'X')"),
         "Registro duplicado! Já existe um registro com esta mesma identificação."},
        {"referenced", raised("DELETE FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"),
         "Este registro não pode ser excluído, pois existem outros registros vinculados a ele!"},
        {"not found",
         raised("DECLARE X NUMBER; BEGIN SELECT CODIGO_EMPRESA INTO X FROM NIMBO_FIS.EMPRESA WHERE "
                "CODIGO_EMPRESA = 99; END;"),
         "Nenhum registro encontrado!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_FALSE(c.erro.empty());
        const std::string mostrado = translate(*s, Value(c.erro));
        // Whatever the sentence, no server code may reach the user in these cases.
        EXPECT_EQ(mostrado.find("ORA-"), std::string::npos) << c.erro << " -> " << mostrado;
        if (c.mostrado) {
            EXPECT_EQ(mostrado, c.mostrado) << c.erro;
        } else {
            // rfind from position 0 tests the beginning of the text only. This case checks the
            // sentence and the column's name separately, leaving open how the column is written.
            EXPECT_EQ(mostrado.rfind("Campo obrigatório não informado!", 0), 0u) << mostrado;
            EXPECT_NE(mostrado.find("RAZAO_SOCIAL"), std::string::npos) << mostrado;
        }
    }
    // texts the ERP registers for an error still come first
    s->execute("INSERT INTO NIMBO.MENSAGEM_ERRO (CODIGO_ERRO, MENSAGEM) VALUES (12899, 'Texto longo demais "
               "em %1.')");
    // Index 1 is the case written in the server's own wording, so this line depends on the order
    // of casos. The registered text replaces the built-in one and %1 receives the column,
    // OBSERVACAO.
    EXPECT_EQ(translate(*s, Value(casos[1].erro)), "Texto longo demais em OBSERVACAO.");
}

TEST(PkgErro, AnswersTheRawTextWithoutItsTable)
{
    // The last argument opens the session without the ERP's tables, so MENSAGEM_ERRO cannot be
    // read.
    auto s = openErp(":memory:", "NIMBO", false);
    EXPECT_EQ(translate(*s, Value("ORA-00001: unique constraint (X) violated")),
              "ORA-00001: unique constraint (X) violated");
    // Taking the code off a user error needs no table, so it works even here.
    EXPECT_EQ(translate(*s, Value("ORA-20001: Sem tabela")), "Sem tabela");
}

// ---- NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL -------------------------------------------------------------

const char* kGrava = "BEGIN  NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;";
// Two steps in one block: the procedure drops the findings still held, and the DELETE removes
// those already written to the table.
const char* kZera = "BEGIN  NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                    "NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;";
const char* kLista = "select i.*, substr(i.descricao_erro, 1, 250) descricao\n"
                     "  from nimbo_fis.inconsistencia_contabilizacao i\n order by i.data, i.especie";

// A posting routine of the kind that later packages bring: it writes, checks and fails.
void addPostingRoutine(Session& s)
{
    // Registered in the routines of the session passed in, which is the session that calls it
    // below.
    s.routines().addProcedure("NIMBO_FIS.PKG_TESTE.CONTABILIZA", {}, [](Session& session, Args&) -> Value {
        // A write with no other use than to show, by its absence afterwards, that the failed
        // posting was undone.
        session.execute("INSERT INTO NIMBO.USUARIO (USUARIO, NOME) VALUES ('LANCADO', 'lançamento')");
        erp::packages::recordAccountingInconsistency(session,
                                                     {Value(1), Value::date(daysFromCivil(2026, 12, 1)),
                                                      Value(501), "NF", "000123", "Conta contábil inativa"});
        // Has no date and a description of 300 characters, for the default date and for the list's
        // cut at 250.
        erp::packages::recordAccountingInconsistency(
            session, {Value(1), Value(), Value(502), "CTRC", "88", std::string(300, 'x')});
        erp::packages::raiseAccountingCheckFailure();
    });
}

TEST(PkgInconsistencia, RecordsListsAndClearsTheFindingsOfAFailedPosting)
{
    TempDbFile f("inconsistencia");
    auto s = openErp(f.path);
    auto other = openErp(f.path, "NIMBO", false);
    addPostingRoutine(*s);

    // The routine raises before the block reaches COMMIT.
    const std::string message =
        errorOf([&] { s->execute("BEGIN NIMBO_FIS.PKG_TESTE.CONTABILIZA; COMMIT; END;"); });
    EXPECT_NE(message.find("CTB_ONLINE"), std::string::npos) << message;
    EXPECT_EQ(text(s->scalar("SELECT COUNT(*) FROM NIMBO.USUARIO WHERE USUARIO = 'LANCADO'")), "0"); // undone
    // The findings outlive the undone posting but are not in the table yet; grava_inconsistencia
    // is the step that writes them. A caller therefore has to run it after the failure, or the
    // list stays empty.
    EXPECT_EQ(text(s->scalar("SELECT COUNT(*) FROM NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO")), "0");

    s->execute(kGrava);
    auto c = s->query(kLista);
    std::vector<std::string> rows;
    std::vector<double> dates;
    while (c->next()) {
        // Cuts the description to 30 bytes: the first one is shorter and stays whole, the second
        // becomes 30 x's.
        rows.push_back(text(c->value("ESPECIE")) + " " + text(c->value("CHAVE")) + " " +
                       text(c->value("DOCUMENTO")) + " " +
                       c->asText(c->columnIndex("DESCRICAO")).substr(0, 30));
        dates.push_back(c->value("DATA").days());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"NF 501 000123 Conta contábil inativa",
                                              "CTRC 502 88 " + std::string(30, 'x')}));
    // the list shows the first 250 characters; a finding without a date takes the server's
    EXPECT_EQ(text(s->scalar(
                  "SELECT MAX(LENGTH(DESCRICAO_ERRO)) || '/' || MAX(LENGTH(SUBSTR(DESCRICAO_ERRO, 1, 250))) "
                  "FROM NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO")),
              "300/250");
    // The list is ordered by date: 1 December comes first, then the finding that took the fixed
    // clock's date.
    EXPECT_EQ(dates, (std::vector<double>{daysFromCivil(2026, 12, 1), fixedNow()}));
    // A second session on the same file does not see the findings that the first one wrote.
    EXPECT_EQ(text(other->scalar("SELECT COUNT(*) FROM NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO")), "0");

    s->execute(kZera);
    EXPECT_EQ(text(s->scalar("SELECT COUNT(*) FROM NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO")), "0");
    s->execute(kGrava); // written once only
    EXPECT_EQ(text(s->scalar("SELECT COUNT(*) FROM NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO")), "0");
}

TEST(PkgInconsistencia, ZeraForgetsFindingsNotYetWritten)
{
    auto s = openErp();
    // Named arguments, out of order and with some left out, have to reach the right parameters.
    s->execute("BEGIN NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(p_codigo_empresa => 1, "
               "p_descricao_erro => 'Centro de custo obrigatório', p_chave => 7); END;");
    // Called before grava_inconsistencia, so the finding is still only held, and the later write
    // must find nothing.
    s->execute(kZera);
    s->execute(kGrava);
    EXPECT_EQ(text(s->scalar("SELECT COUNT(*) FROM NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO")), "0");
    // The same routine with arguments by position and the date as text, read as day, month, year:
    // 1 December.
    s->execute("BEGIN NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(1, '01/12/2026', 8, "
               "'NF', '1', 'Sem conta'); END;");
    s->execute(kGrava);
    auto c = s->query("SELECT DATA, DESCRICAO_ERRO FROM NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO");
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0), Value::date(daysFromCivil(2026, 12, 1)));
    EXPECT_EQ(text(c->value(1)), "Sem conta");
    // Only the second finding is there; the one dropped by kZera has not come back with it.
    EXPECT_FALSE(c->next());
}

} // namespace
