// The database helper routines and the statement-text routines, over the ERP's schema.

#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/FuncoesSQL.h"
#include "src/data/Implantacao.h"
#include "src/data/U_DataModule_Library.h"

#include "platform/vcl/Dialogs.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"

#include <QBuffer>
#include <QCoreApplication>

#include <QBuffer>

using namespace db;

namespace {

// Prepares a database session with the rows, the sequence and the two package functions that the
// routines under test look up. The expected values in the tests below come from this data.
class Rotinas : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so without this
        // check the code below would go on to use a session that may not be there.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        // Two details here are edge cases: entity 8 has a null ATIVA, and the slip approval row
        // exists with HOMOLOGADO 0.
        session->executeScript(R"(
INSERT INTO NIMBO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (7, 'CLIENTE ATIVO', 1);
INSERT INTO NIMBO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (8, 'CLIENTE SEM SITUAÇÃO', NULL);
INSERT INTO NIMBO_FIN.HOMOLOGACAO_BOLETO (VERSAO_PATCH, HOMOLOGADO, CHAVE_BOLETO, ID_ESPECIE_COBRANCA,
  SEQUENCIAL_CONTA_CORRENTE) VALUES ('1.0', 0, 'x', 3, 10);
CREATE SEQUENCE NIMBO_FIN.SQ_TESTE START WITH 100;
)");
        // Joins number, separator and instalment, leaving the company and the format unused. The
        // instalment goes through a 64-bit integer so that 2 is written "2" without decimals:
        // "123", "/" and 2 give "123/2".
        session->routines().addFunction(
            "NIMBO_FIN.PKG_TITULO_RECEBER.FORMATANUMEROTITULORECEBER",
            {{"P_CODIGO_EMPRESA"}, {"P_NUMERO_TITULO"}, {"P_PARCELA"}, {"P_SEPARADOR"}, {"P_FORMATO"}},
            [](dbserver::Session&, dbserver::Args& a) {
                return dbserver::Value(a[1].text() + a[3].text() +
                                       std::to_string(std::int64_t(a[2].toDouble())));
            });
        // Answers 1 when its fifth argument holds a date and 0 otherwise, so the caller's result
        // shows whether the due date arrived as a date.
        session->routines().addFunction(
            "NIMBO_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR",
            {{"A"},
             {"B"},
             {"C"},
             {"D"},
             {"E", dbserver::ParamMode::In, std::nullopt, dbserver::ArgType::Date}},
            [](dbserver::Session&, dbserver::Args& a) {
                return a[4].isDate() ? dbserver::Value(1) : dbserver::Value(0);
            });
    }
};

TEST_F(Rotinas, SessionCompanyUserAndServerTime)
{
    EXPECT_EQ(EmpresaAtual().toInt(), 1);
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("NIMBO"));
    EXPECT_GT(CodigoUsuarioBanco(), 0);
    EXPECT_EQ(DataHoraServidor(), QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    // Zero and negative codes mean all companies and give a fixed label, while a positive code
    // with no row, such as 999, gives an empty text.
    EXPECT_EQ(BuscaRazaoSocial(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(BuscaRazaoSocial(-3), QStringLiteral("<Todas>"));
    EXPECT_EQ(BuscaRazaoSocial(1), QStringLiteral("FRIGORÍFICO SERRA AZUL S.A."));
    EXPECT_EQ(BuscaRazaoSocial(999), QString());
    EXPECT_EQ(RamoAtividadeEmpresa(1), QStringLiteral("FRIG"));
    EXPECT_EQ(RamoAtividadeEmpresa(999), QString());
    auto logo = LogotipoEmpresa();
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->isNull());
    // `LogotipoEmpresa` takes no argument and follows the session's company, so changing the
    // company there is enough to change its answer.
    session->execute("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(2); END;");
    EXPECT_FALSE(LogotipoEmpresa()); // company 2 has no logo
}

// On connecting (its handler run as the connection runs it), the data module sets the session's
// parameters and its company (the connection's DEFAULT COMPANY, else 1); a company chosen later is
// set the same way.
TEST_F(Rotinas, TheConnectionTakesItsDefaultCompanyAndAChosenOne)
{
    db::TDatabase& d = DataModule_Library->Database1;
    d.Params = QStringList{QStringLiteral("DEFAULT COMPANY=2")};
    // The connection is already open, so the handler is called by hand to repeat what happens on
    // connecting.
    d.AfterConnect(d);
    EXPECT_EQ(EmpresaAtual().toInt(), 2);
    // With the parameter gone the company returns to 1, which also shows that the 2 set before
    // does not linger.
    d.Params = QStringList{};
    d.AfterConnect(d);
    EXPECT_EQ(EmpresaAtual().toInt(), 1);
    DataModule_Library->SetEmpresa(3);
    EXPECT_EQ(EmpresaAtual().toInt(), 3);
    // The expected name is read straight from the table, so the check does not depend on a
    // literal.
    EXPECT_EQ(
        BuscaRazaoSocial(EmpresaAtual().toDouble()),
        QString::fromStdString(
            session->scalar("SELECT RAZAO_SOCIAL FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3").text()));
}

TEST_F(Rotinas, FieldAndRowByKeyWithNamesChecked)
{
    // The arguments are table, selected fields, key column, extra criterion and key value; an
    // empty criterion leaves the key test alone.
    EXPECT_EQ(BuscaCampo(QStringLiteral("NIMBO_FIS.EMPRESA"), QStringLiteral("RAMO_ATIVIDADE"),
                         QStringLiteral("CODIGO_EMPRESA"), QString(), 3)
                  .toString(),
              QStringLiteral("TRAN"));
    // A key with no row gives a null value, not an exception.
    EXPECT_TRUE(BuscaCampo(QStringLiteral("NIMBO_FIS.EMPRESA"), QStringLiteral("RAMO_ATIVIDADE"),
                           QStringLiteral("CODIGO_EMPRESA"), QString(), 999)
                    .isNull());
    // The table may carry an alias that the other arguments use, and the fourth argument adds its
    // condition to the key test.
    EXPECT_TRUE(BuscaCampo(QStringLiteral("NIMBO_FIS.EMPRESA E"), QStringLiteral("E.FAX"),
                           QStringLiteral("E.CODIGO_EMPRESA"), QStringLiteral("E.UF = 'XX'"), 1)
                    .isNull());
    // what the program selects is taken as it is written: expressions, *, functions, DUAL
    for (const auto& [tabela, campos, chave, valor, esperado] :
         {std::tuple{"NIMBO_FIS.EMPRESA", "'('||trim(Codigo_Empresa)||') '||trim(Ramo_Atividade)",
                     "CODIGO_EMPRESA", "3", "(3) TRAN"},
          std::tuple{"NIMBO_FIS.EMPRESA", "*", "CODIGO_EMPRESA", "3", "3"},
          std::tuple{"NIMBO_FIS.EMPRESA E", "NVL(E.FAX, '-')", "E.CODIGO_EMPRESA", "3", "-"},
          std::tuple{"NIMBO_FIS.EMPRESA", "MAX(RAMO_ATIVIDADE)", "CODIGO_EMPRESA", "3", "TRAN"},
          std::tuple{"DUAL", "'X'||DUMMY", "DUMMY", "X", "XX"}})
        EXPECT_EQ(BuscaCampo(QString::fromLatin1(tabela), QString::fromLatin1(campos),
                             QString::fromLatin1(chave), QString(), QString::fromLatin1(valor))
                      .toString(),
                  QString::fromLatin1(esperado))
            << campos;
    // a value travels bound, whatever it holds
    EXPECT_TRUE(BuscaCampo(QStringLiteral("DUAL"), QStringLiteral("DUMMY"), QStringLiteral("DUMMY"),
                           QString(), QStringLiteral("Y' OR '1'='1"))
                    .isNull());
    // the table and the key column are still names
    for (const auto& [tabela, campos, chave] :
         {std::tuple{"NIMBO_FIS.EMPRESA; DROP TABLE X", "UF", "CODIGO_EMPRESA"},
          std::tuple{"NIMBO_FIS.EMPRESA WHERE 1=1 --", "UF", "CODIGO_EMPRESA"},
          std::tuple{"(SELECT * FROM NIMBO_FIS.EMPRESA)", "UF", "CODIGO_EMPRESA"},
          std::tuple{"NIMBO_FIS.EMPRESA", "UF", "CODIGO_EMPRESA = 1 OR 1"},
          std::tuple{"NIMBO_FIS.EMPRESA", "UF", "NVL(CODIGO_EMPRESA, 0)"}})
        EXPECT_THROW(BuscaCampo(QString::fromLatin1(tabela), QString::fromLatin1(campos),
                                QString::fromLatin1(chave), QString(), 1),
                     EDatabaseError)
            << tabela << " " << campos << " " << chave;

    // The row comes back as a list of parameters, one for each selected column and in the order
    // selected, each with the column's name and value.
    auto reg = BuscaRegistro(QStringLiteral("NIMBO_FIS.EMPRESA"), QStringLiteral("CODIGO_EMPRESA, UF, FAX"),
                             QStringLiteral("CODIGO_EMPRESA"), QString(), 2);
    ASSERT_TRUE(reg);
    ASSERT_EQ(reg->Count(), 3);
    EXPECT_EQ((*reg)[1].Name(), QStringLiteral("UF"));
    EXPECT_EQ((*reg)[1].ParamType(), ptInputOutput);
    EXPECT_EQ((*reg)[0].AsString(), QStringLiteral("2"));
    // With no matching row the result itself is empty, so callers must test it before reading a
    // column.
    EXPECT_FALSE(BuscaRegistro(QStringLiteral("NIMBO_FIS.EMPRESA"), QStringLiteral("UF"),
                               QStringLiteral("CODIGO_EMPRESA"), QString(), 77));

    // The setting's name is checked as well: an unknown one and one carrying SQL text both raise
    // EDatabaseError.
    EXPECT_THROW(BuscaConfiguracao(QStringLiteral("NAO_EXISTE")), EDatabaseError);
    EXPECT_THROW(BuscaConfiguracao(QStringLiteral("1 FROM DUAL --")), EDatabaseError);
}

TEST_F(Rotinas, SequencesAndServerQuestions)
{
    // Blanks around the name are trimmed. The sequence starts at 100, and the next call gives 101
    // because each call consumes a number.
    EXPECT_EQ(ProximaSequencia(QStringLiteral("  NIMBO_FIN.SQ_TESTE ")), 100);
    EXPECT_EQ(ProximaSequencia(QStringLiteral("NIMBO_FIN.SQ_TESTE")), 101);
    try {
        ProximaSequencia(QStringLiteral(" SQ_X "));
        // Reached only if no exception came; FAIL then ends the test. The message checked below
        // quotes the name already trimmed.
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sequence SQ_X não existe!"));
    }
    EXPECT_THROW(ProximaSequencia(QStringLiteral("DUAL.NEXTVAL FROM DUAL --")), EDatabaseError);
    // The answer is 1 for an active entity and 0 both for a null ATIVA and for an entity that does
    // not exist, so a caller cannot tell these last two apart.
    EXPECT_EQ(EntidadeAtiva(7), 1);
    EXPECT_EQ(EntidadeAtiva(8), 0);
    EXPECT_EQ(EntidadeAtiva(9), 0);
    EXPECT_EQ(FormataNumeroTitulo(1, QStringLiteral("123"), 2, QStringLiteral("/"), QStringLiteral("x")),
              QStringLiteral("123/2"));
    EXPECT_EQ(LiberacaoVencimento(1, 5, QStringLiteral("9"), QStringLiteral("NIMBO"),
                                  QDateTime(QDate(2026, 12, 20), QTime(0, 0))),
              1);
}

// Message boxes as the user would see them, each answered with its default button.
class Caixas : public vcl::DialogService
{
public:
    // The object installs itself for its lifetime and puts the earlier service back when
    // destroyed, so it belongs in a local scope inside the fixture's own set-up and tear-down.
    Caixas() { anterior = vcl::SetDialogService(this); }
    ~Caixas() override { vcl::SetDialogService(anterior); }
    vcl::TModalResult MessageBox(const vcl::MessageBoxRequest& r) override
    {
        // The request is kept before answering, so a test can check the caption, type, buttons and
        // text after the routine has returned.
        vistas << r;
        return vcl::mrOk;
    }
    // The other dialogs answer false at once, so a routine that opened one would not wait for a
    // user.
    bool InputQuery(vcl::InputRequest&) override { return false; }
    bool ChooseFile(vcl::FileRequest&) override { return false; }
    bool ChooseFolder(vcl::FolderRequest&) override { return false; }
    bool ChoosePrinter(vcl::PrinterRequest&) override { return false; }
    QList<vcl::MessageBoxRequest> vistas;
    vcl::DialogService* anterior;
};

TEST_F(Rotinas, SlipApprovalWarnsOnlyWhenAsked)
{
    Caixas caixas;
    // Account 10 with collection type 3 matches the row from SetUp. The second argument asks for a
    // warning, but a row was found, so none is shown.
    EXPECT_TRUE(ExisteHomologacaoBoleto(QStringLiteral("1234-5"), true, 10, 3)); // approved 0 still exists
    // Type 4 has no row. With the warning switched off the routine just returns false, and the
    // list of boxes stays empty.
    EXPECT_FALSE(ExisteHomologacaoBoleto(QStringLiteral("1234-5"), false, 10, 4));
    EXPECT_TRUE(caixas.vistas.isEmpty());
    EXPECT_FALSE(ExisteHomologacaoBoleto(QStringLiteral("1234-5"), true, 10, 4));
    ASSERT_EQ(caixas.vistas.size(), 1);
    // The reference points into the list, so it holds as long as no further box is recorded.
    const vcl::MessageBoxRequest& aviso = caixas.vistas[0];
    EXPECT_EQ(aviso.Caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(aviso.Type, vcl::mtWarning);
    EXPECT_TRUE(aviso.Buttons == vcl::TMsgDlgButtons{vcl::mbOK});
    // The collection type is padded with zeros to five digits, so 4 appears as 00004.
    EXPECT_EQ(
        aviso.Text,
        QStringLiteral(
            "ATENÇÃO: Não está homologada a impressão de boleto para a conta 1234-5, espécie de cobrança "
            "00004  e não será possível a emissão do boleto, por favor, contacte o administrador do "
            "sistema!"));
}

TEST_F(Rotinas, SessionParametersAreReadOnceAndDeleted)
{
    // The rows are inserted out of order on purpose for the check: N_VALUE, here 2, sets the
    // position in the result, so LANGUAGE with 1 comes out first.
    session->execute(
        "INSERT INTO nimbo.nimbo_session (name, c_value, n_value) VALUES ('*BDE*SERVER NAME', 'ORCL', 2)");
    session->execute(
        "INSERT INTO nimbo.nimbo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)");
    // Every occurrence of the prefix is removed, not just the leading one, so the name becomes AB.
    // The value keeps its own equals signs.
    session->execute(
        "INSERT INTO nimbo.nimbo_session (name, c_value, n_value) VALUES ('*BDE*A*BDE*B', 'x=y=z', 3)");
    // The prefix is matched in capitals, so this row is neither read nor deleted.
    session->execute(
        "INSERT INTO nimbo.nimbo_session (name, c_value, n_value) VALUES ('*bde*MINUSCULO', '1', 4)");
    EXPECT_EQ(LeParametrosSessao(), QStringLiteral("LANGUAGE=3\r\nSERVER NAME=ORCL\r\nAB=x=y=z"));
    // The first reading deleted the rows it returned, so the second finds nothing. The one row
    // counted next is the lower-case one.
    EXPECT_EQ(LeParametrosSessao(), QString());
    EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM nimbo.nimbo_session"), dbserver::Value(1));
}

TEST_F(Rotinas, RegistroAlteradoTellsRealChanges)
{
    std::unique_ptr<TQuery> q;
    AbreConsulta(
        q,
        QStringLiteral(
            "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"));
    // With cached updates a Post goes to the local cache and not to the server, so CancelUpdates
    // can undo it.
    q->CachedUpdates = true;
    // A null dataset is accepted and counts as unchanged, and so does one that is open but not
    // being edited.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(q.get()));
    q->Edit();
    // The text uses a decimal comma. Field values are compared as numbers, so "1,0" equals the
    // stored 1 although the text differs.
    q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsString(QStringLiteral("1,0"));
    EXPECT_FALSE(RegistroAlterado(q.get())); // the same number typed again
    q->FieldByName(QStringLiteral("RAZAO_SOCIAL")).SetAsString(QStringLiteral("OUTRA"));
    EXPECT_TRUE(RegistroAlterado(q.get()));
    // Cancelling and editing again clears the name change, so the next positive answer can come
    // only from the picture.
    q->Cancel();
    q->Edit();
    QBuffer img;
    img.setData(QByteArray("GIF89a"));
    img.open(QIODevice::ReadOnly);
    q->FieldByName(QStringLiteral("LOGOTIPO")).LoadFromStream(img);
    EXPECT_TRUE(RegistroAlterado(q.get()));
    q->Cancel();
    EXPECT_FALSE(RegistroAlterado(q.get())); // a cancelled picture is no change
    q->Edit();
    q->FieldByName(QStringLiteral("LOGOTIPO")).SetAsString(QStringLiteral("GIF87a"));
    q->Post();
    EXPECT_FALSE(RegistroAlterado(q.get())); // posted: what is pending is in the cache
    // Drops the change held in the cache, so the insertion at the end of the test does not start
    // with one pending.
    q->CancelUpdates();

    std::unique_ptr<TQuery> todas;
    // The ordering fixes which row is current, and leaving out the key criterion gives Next a row
    // to move to.
    AbreConsulta(todas, QStringLiteral("SELECT CODIGO_EMPRESA, LOGOTIPO FROM NIMBO_FIS.EMPRESA ORDER BY 1"));
    todas->CachedUpdates = true;
    todas->Edit();
    todas->FieldByName(QStringLiteral("LOGOTIPO")).SetAsString(QStringLiteral("GIF87a"));
    // Moving on posts the edited row implicitly, so the dataset is no longer in edit state and its
    // new current row is untouched.
    todas->Next();
    EXPECT_FALSE(RegistroAlterado(todas.get())); // the row left behind was posted to the cache
    todas->CancelUpdates();

    // A new row with nothing typed counts as unchanged; the first value given to a field makes it
    // altered.
    q->Insert();
    EXPECT_FALSE(RegistroAlterado(q.get()));
    q->FieldByName(QStringLiteral("RAZAO_SOCIAL")).SetAsString(QStringLiteral("NOVA"));
    EXPECT_TRUE(RegistroAlterado(q.get()));
}

TEST_F(Rotinas, ReabreConsultaReadsAgainWithEachParameterAsItsType)
{
    // The new query is not opened here; `ReabreConsulta` sets its parameters and then opens it.
    std::unique_ptr<TQuery> q =
        NovaConsulta({QStringLiteral("SELECT NOME FROM NIMBO_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID")});
    // The key is passed as a floating-point 7.0 and still finds the integer key 7.
    ReabreConsulta(*q, {{QStringLiteral("ID"), 7.0}});
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("CLIENTE ATIVO"));
    // an open query is read again under the new key
    ReabreConsulta(*q, {{QStringLiteral("ID"), 8}});
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("CLIENTE SEM SITUAÇÃO"));
    // a name the statement does not have is refused, and the query is left closed
    EXPECT_THROW(ReabreConsulta(*q, {{QStringLiteral("CHAVE"), 7}}), EDatabaseError);
    // The query was open on entity 8 before the refused call, so a caller that catches the
    // exception must not go on reading it.
    EXPECT_FALSE(q->Active());

    // A case holds the parameter to pass, the field type it should be given and the value it
    // should then hold.
    struct Caso
    {
        ParametroConsulta parametro;
        TFieldType tipo;
        QVariant valor;
    };
    const QDateTime hora(QDate(2026, 12, 15), QTime(9, 30));
    // The C++ type of the value decides the field type. The last case wraps its text in a QVariant
    // and must be typed by what the variant contains.
    const Caso casos[] = {
        {{QStringLiteral("P"), 1.5}, ftFloat, 1.5},
        {{QStringLiteral("P"), 42}, ftInteger, qint64(42)},
        {{QStringLiteral("P"), QStringLiteral("abc")}, ftString, QStringLiteral("abc")},
        // a date is held as the date-time of its midnight
        {{QStringLiteral("P"), QDate(2026, 12, 15)}, ftDate, QDateTime(QDate(2026, 12, 15), QTime())},
        {{QStringLiteral("P"), hora}, ftDateTime, hora},
        {{QStringLiteral("P"), QVariant(QStringLiteral("x"))}, ftString, QStringLiteral("x")},
    };
    // One query serves all the cases, so each call must also replace the type left by the case
    // before it.
    std::unique_ptr<TQuery> dual = NovaConsulta({QStringLiteral("SELECT :P P FROM DUAL")});
    for (const Caso& c : casos) {
        ReabreConsulta(*dual, {c.parametro});
        EXPECT_TRUE(dual->Active());
        EXPECT_EQ(dual->ParamByName(QStringLiteral("P")).DataType(), c.tipo)
            << c.valor.toString().toStdString();
        EXPECT_EQ(dual->ParamByName(QStringLiteral("P")).Value(), c.valor)
            << c.valor.toString().toStdString();
    }
    // several parameters, in their order
    std::unique_ptr<TQuery> dois = NovaConsulta({QStringLiteral("SELECT :A || '-' || :B AB FROM DUAL")});
    ReabreConsulta(*dois, {{QStringLiteral("A"), QStringLiteral("x")}, {QStringLiteral("B"), 2}});
    EXPECT_EQ(dois->FieldByName(QStringLiteral("AB")).AsString(), QStringLiteral("x-2"));
}

TEST_F(Rotinas, KeyListsByValueType)
{
    // The key groups the rows of one list, so any left under 5 are removed before writing.
    LimpaClausulaIn(5);
    // The type of the value chooses the column: numbers go to NUMERO, dates to DATA and texts to
    // CARACTER, with the other two left empty.
    GravaClausulaIn(5, 42);
    GravaClausulaIn(5, 1.5);
    GravaClausulaIn(5, QDate(2026, 12, 15));
    GravaClausulaIn(5, QStringLiteral("abc"));
    GravaClausulaIn(5, QVariant::fromValue<uchar>(7)); // a byte is a number
    // Booleans, nulls, single characters and the integer types listed here are refused instead of
    // being converted, so callers must first turn such a key into an accepted type.
    for (const QVariant& v : {QVariant(true), QVariant(), QVariant::fromValue('a'), QVariant(QChar(u'b')),
                              QVariant(qint64(1)), QVariant::fromValue<ushort>(1), QVariant(uint(1))})
        EXPECT_THROW(GravaClausulaIn(5, v), EDatabaseError) << v.typeName();
    // Nulls sort last, so the three numbers come first. Of the two rows without a number, the text
    // precedes the date because the date row has no CARACTER.
    auto c = session->query(
        "SELECT NUMERO, DATA, CARACTER FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 5 ORDER BY NUMERO, CARACTER");
    std::vector<std::string> got;
    while (c->next())
        got.push_back(c->asText(0) + "|" + c->asText(1) + "|" + c->asText(2));
    // As text, numbers have a decimal comma and dates are day/month/year.
    EXPECT_EQ(got, (std::vector<std::string>{"1,5||", "7||", "42||", "||abc", "|15/12/2026|"}));
    LimpaClausulaIn(5);
    EXPECT_EQ(session->scalar("SELECT COUNT(*) FROM NIMBO.CLAUSULA_IN"), dbserver::Value(0));
}

TEST(TextoSQL, MarkedBlocksSwitchOffAndOnExactly)
{
    TQuery q;
    // The statement has two block names that share a beginning, CRITERIO-U and CRITERIO-U2, and
    // one name, CRITERIO-A, used for two blocks.
    const QString original = QStringLiteral(
        "SELECT * FROM T WHERE 1=1 /*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/\n"
        "/*CRITERIO-U2(I)*/ AND T.X = :X /*CRITERIO-U2(F)*/ /*CRITERIO-A(I)*/ AND A = :A1 /*CRITERIO-A(F)*/\n"
        "/*CRITERIO-A(I)*/ AND B = :A2 /*CRITERIO-A(F)*/");
    q.SetSQLText(original);
    // Switching off removes the inner comment ends, so one comment spans the whole block. The
    // colon is doubled, which keeps :USUARIO from being taken as a parameter.
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-U")}, false);
    EXPECT_TRUE(q.SQLText().startsWith(QStringLiteral(
        "SELECT * FROM T WHERE 1=1 /*CRITERIO-U(R) AND T.USUARIO_CRIACAO = ::USUARIO CRITERIO-U(R)*/\n")));
    EXPECT_FALSE(q.Params.FindParam(QStringLiteral("USUARIO")));
    // The name is matched whole: switching off CRITERIO-U leaves the CRITERIO-U2 block and its
    // parameter in place.
    EXPECT_TRUE(q.Params.FindParam(QStringLiteral("X")));
    // All blocks with the name are switched off, so both A1 and A2 disappear from the parameters.
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-A")}, false);
    EXPECT_FALSE(q.Params.FindParam(QStringLiteral("A1")));
    EXPECT_FALSE(q.Params.FindParam(QStringLiteral("A2")));
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-A")}, false); // already off: unchanged
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-Z")}, true);  // not in the statement
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-U"), QStringLiteral("CRITERIO-A")}, true);
    // Switching on undoes both the markers and the doubled colons, so the text matches the
    // original character for character.
    EXPECT_EQ(q.SQLText(), original);

    q.SetSQLText(QStringLiteral("A CRITERIO-B(R)*/ B /*CRITERIO-B(R) C")); // end before start: left alone
    AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-B")}, true);
    EXPECT_EQ(q.SQLText(), QStringLiteral("A CRITERIO-B(R)*/ B /*CRITERIO-B(R) C"));

    // The marker is looked for inside each line: the one split between the second and third lines
    // is not joined up and stays as it is.
    q.SetSQL({QStringLiteral("WHERE /*FILTRO*/"), QStringLiteral("AND /*FIL"), QStringLiteral("TRO*/")});
    SubstituiNoSQL(q, QStringLiteral("/*FILTRO*/"), QStringLiteral("X = 1"));
    EXPECT_EQ(q.SQL(), (QStringList{QStringLiteral("WHERE X = 1"), QStringLiteral("AND /*FIL"),
                                    QStringLiteral("TRO*/")}));
}

TEST(TextoSQL, SmallTextRoutines)
{
    // The search goes from left to right without overlap: the first two letters become "b" and the
    // last "a" stays, giving "ba".
    EXPECT_EQ(SubstituiTexto(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")),
              QStringLiteral("ba"));
    // An empty search text matches nothing, so the input comes back unchanged.
    EXPECT_EQ(SubstituiTexto(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    // The replacement contains the text sought, so inserted text must not be searched again or the
    // routine would not end.
    EXPECT_EQ(SubstituiTexto(QStringLiteral("aXa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaXaa"));
    // Each line is trimmed and the lines are joined with one blank. An empty line still adds its
    // own blank, hence the two between "a" and "b" in the next check.
    EXPECT_EQ(JuntaLinhas(QStringLiteral(" a \r\n b")), QStringLiteral("a b"));
    EXPECT_EQ(JuntaLinhas(QStringLiteral("a\n\nb")), QStringLiteral("a  b"));
    EXPECT_EQ(JuntaLinhas(QStringLiteral("a \r b\rc")), QStringLiteral("a b c")); // a lone CR ends a line too
    EXPECT_EQ(JuntaLinhas(QStringLiteral("a\r\rb")), QStringLiteral("a  b"));
    EXPECT_EQ(RemoveCaracteres(QStringLiteral("<12:34>?!Çç5")), QStringLiteral("12345"));
    // Each forbidden character becomes one hyphen, so the length stays the same, including the
    // hyphen at the end.
    EXPECT_EQ(NomeArquivoValido(QStringLiteral("12/3\\4:5*6?7\"8<9>0|")),
              QStringLiteral("12-3-4-5-6-7-8-9-0-"));
    EXPECT_EQ(EscolheValor(true, 1, 2).toInt(), 1);
    // The condition is a variant: 0 counts as false, and a text that is no truth value, such as
    // "talvez" below, raises an exception.
    EXPECT_EQ(EscolheValor(0, 1, 2).toInt(), 2);
    EXPECT_THROW(EscolheValor(QStringLiteral("talvez"), 1, 2), EDatabaseError);
    // Each character of the second argument is a separator. Two in a row give an empty item, but
    // the line end at the close of the text adds none.
    EXPECT_EQ(SeparaTexto(QStringLiteral("a;b,,c\r\n"), QStringLiteral(";,")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));
    EXPECT_TRUE(SeparaTexto(QString(), QStringLiteral(";")).isEmpty());
}

TEST(TextoSQL, ScramblerRoundTripsEveryCharacter)
{
    // The key set here is shared by the whole process, so each scrambler test sets its own before
    // coding.
    implantacao::definir(QStringLiteral("AbCdEfGhIjKlMnOpQrStUvWxYz0123456789+-*/=!@#$%&"), QString());
    // every character that has a Windows-1252 code: codes 1 to 255, 0x80 to 0x9F by the table
    QString all;
    // The code points 0x80 to 0x9F are control characters in Unicode, while Windows-1252 uses most
    // of those codes for printable signs, which are appended separately below.
    for (int c = 1; c <= 255; ++c)
        if (c < 0x80 || c > 0x9F) all += QChar(c);
    all += QString::fromUtf8("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
    // The total is 127 codes below 0x80, 96 from 0xA0 up and the 32 in between. Code 0 is left
    // out.
    ASSERT_EQ(all.size(), 255);
    // Forty times code 255 is the limit of the arithmetic: 255 is 0 modulo 255, so the decoder has
    // to give back 255 and not 0.
    for (const QString& chave : {QString(), QStringLiteral("conta"), QStringLiteral("ÿÿ")})
        for (const QString& t : {QString(), QStringLiteral("Boleto 341"), all, QString(40, QChar(255))})
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(
                    CodificaTexto(QStringLiteral("D"), CodificaTexto(QStringLiteral("E"), t, chave), chave),
                    t);
    QString a = CodificaTexto(QStringLiteral("E"), QStringLiteral("segredo"), QString());
    // Seven letters and the leading seed make eight pairs of hexadecimal digits, that is 16
    // characters.
    EXPECT_EQ(a.size(), 16);
    EXPECT_EQ(a, a.toUpper());
    // The action letter must be a capital; a small "e" gives an empty text and no exception.
    EXPECT_EQ(CodificaTexto(QStringLiteral("e"), QStringLiteral("x"), QString()), QString());
    // Blanks, signs, "0x", odd lengths and letters beyond F are refused, although a lenient number
    // parser would accept some of them.
    for (const char* t : {"0G1", "00 1", "00+1", "00-1", "+1", "0x"})
        EXPECT_THROW(CodificaTexto(QStringLiteral("D"), QString::fromLatin1(t), QString()), EDatabaseError)
            << t;
    // Setting a key that is too short raises nothing by itself; the exception comes when the key
    // is first used.
    implantacao::definir(QStringLiteral("curta"), QString());
    EXPECT_THROW(CodificaTexto(QStringLiteral("E"), QStringLiteral("x"), QString()), EDatabaseError);
}

TEST(TextoSQL, TheScramblerTakesTheWindows1252CodesOfTheText)
{
    // key of 47 'k' (0x6B), empty key argument: a pair is ((previous + code) mod 255) xor 0x6B
    implantacao::definir(QString(47, QLatin1Char('k')), QString());
    const QString D = QStringLiteral("D"), E = QStringLiteral("E");
    // seed 0x10; en dash is 0x96: 0xA6 xor 0x6B = 0xCD; euro sign is 0x80: 0x90 xor 0x6B = 0xFB;
    // 'A' is 0x41: 0x51 xor 0x6B = 0x3A
    EXPECT_EQ(CodificaTexto(D, QStringLiteral("10CD"), QString()), QString::fromUtf8("–"));
    EXPECT_EQ(CodificaTexto(D, QStringLiteral("10FB"), QString()), QString::fromUtf8("€"));
    EXPECT_EQ(CodificaTexto(D, QStringLiteral("103A"), QString()), QStringLiteral("A"));
    // a second en dash: (0xCD + 0x96) mod 255 = 0x64, xor 0x6B = 0x0F
    EXPECT_EQ(CodificaTexto(D, QStringLiteral("10CD0F"), QString()), QString::fromUtf8("––"));
    // The position in this text plus 0x80 is the Windows-1252 code, so the en dash at position 22
    // has code 0x96.
    const QString tabela = QString::fromUtf8("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
    for (const char* t : {"Agência 0341–7", "€ 10,00", "“Banco” — Š", "Œuvre ‰ ™"}) {
        const QString texto = QString::fromUtf8(t);
        const QString c = CodificaTexto(E, texto, QString());
        // One pair for the seed and one for each character: the 7 characters of "€ 10,00" give 16
        // digits. The loop below relies on this length, so a mismatch ends the test.
        ASSERT_EQ(c.size(), 2 * (texto.size() + 1)) << t;
        // each pair by the rule from the code of the character in Windows-1252
        int anterior = c.left(2).toInt(nullptr, 16);
        for (qsizetype i = 0; i < texto.size(); ++i) {
            int codigo = int(texto[i].unicode());
            // Up to 0xFF the Unicode value is already the code; anything above is looked up by its
            // position in the table.
            if (codigo > 0xFF) codigo = 0x80 + int(tabela.indexOf(texto[i]));
            const int par = ((anterior + codigo) % 255) ^ 0x6B;
            EXPECT_EQ(c.mid(2 + 2 * i, 2).toInt(nullptr, 16), par) << t << " " << i;
            // The chain continues from the coded pair, not from the plain character, so one wrong
            // pair would also upset the next.
            anterior = par;
        }
        EXPECT_EQ(CodificaTexto(D, c, QString()), texto) << t;
    }
    // a character with no Windows-1252 code is refused and the message says so
    for (const char* t : {"中", "Ā", "\u0080", "\u009F", "😀"}) {
        try {
            // The "a" in front shows that the message names the character at fault and not simply
            // the first. The emoji takes two UTF-16 units, and both must appear in the message.
            CodificaTexto(E, QStringLiteral("a") + QString::fromUtf8(t), QString());
            // This failure does not end the test, so the remaining characters are still tried.
            ADD_FAILURE() << t;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("O caractere '%1' não pode ser codificado (não tem código em "
                                     "Windows-1252).")
                          .arg(QString::fromUtf8(t)));
        }
    }
}

TEST(TextoSQL, ComputerName)
{
    // None of these values is accepted as a computer name. The routine then falls back on the host
    // name up to its first dot, cut to 15 characters and put in capitals.
    for (const char* v : {"", "Console", "MS Sans Serif", "abc", "ab?cdef"}) {
        qputenv("ClientName", v);
        EXPECT_EQ(NomeComputadorCliente(),
                  QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0).left(15).toUpper())
            << v;
    }
    // An acceptable value is used in place of the host name and is also put in capitals.
    qputenv("ClientName", "pc01lab");
    EXPECT_EQ(NomeComputadorCliente(), QStringLiteral("PC01LAB"));
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // follow.
    qunsetenv("ClientName");
}

} // namespace
