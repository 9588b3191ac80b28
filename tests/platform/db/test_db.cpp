// The data-access components over a real session: database, queries, fields, states and events,
// cached updates, stored procedures, data sources and the grid model.

#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DataSource.h"
#include "platform/db/Format.h"
#include "tests/support/main/TestMain.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace db;

namespace {

// Each test runs on its own instance of this fixture, so it starts from a new in-memory database
// holding three banks and two titles. The counts and values the tests expect come from those rows,
// and a row added or altered here shifts them.
class DbTest : public ::testing::Test
{
protected:
    // The tables must exist before a query opens, and the session must be handed to the database
    // component before a query looks it up by name. Both are done here, in that order.
    void SetUp() override
    {
        dbserver::SessionOptions o;
        o.path = ":memory:";
        session = dbserver::Session::open(o);
        // Tests lean on details of these rows: no bank has a LOGO, title 1 is worth 1234.5 with an
        // OBS, and title 2 is worth 99.99 with OBS NULL. Key 3 is the highest bank code, which the
        // failing blob update relies on.
        session->executeScript(R"(
CREATE TABLE NIMBO_FIN.BANCO (CODIGO_BANCO NUMBER(3) PRIMARY KEY, NOME VARCHAR2(40) NOT NULL, LOGO BLOB);
CREATE TABLE NIMBO_FIN.TITULO (ID NUMBER PRIMARY KEY, CODIGO_BANCO NUMBER(3), VALOR NUMBER(15,2), VENCIMENTO DATE, OBS VARCHAR2(40));
INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'BANCO UM');
INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (2, 'BANCO DOIS');
INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (3, 'CAIXA');
INSERT INTO NIMBO_FIN.TITULO VALUES (1, 1, 1234.5, TO_DATE('10/12/2026','DD/MM/YYYY'), 'primeiro');
INSERT INTO NIMBO_FIN.TITULO VALUES (2, 3, 99.99, TO_DATE('20/12/2026','DD/MM/YYYY'), NULL);
)");
        database = std::make_unique<TDatabase>(QStringLiteral("Data_Base"));
        // The component gets a bare pointer; ownership of the session stays with the fixture.
        database->SetHandle(session.get());
    }

    // The query comes back closed, so a test can set parameters, handlers or cached updates before
    // opening it. Its database name is written in another case than the registered one, so a query
    // made here also depends on the name lookup ignoring case.
    std::unique_ptr<TQuery> query(const QString& sql)
    {
        auto q = std::make_unique<TQuery>();
        q->setObjectName(QStringLiteral("Q_Teste"));
        q->DatabaseName = QStringLiteral("data_base");
        q->SetSQLText(sql);
        return q;
    }

    // Reads one value through a separate query on the same session. It therefore shows what the
    // database holds, including writes not yet committed, and not the rows cached in the query
    // under test. Numbers come back as text, so a count of three is compared with "3".
    QString scalar(const QString& sql)
    {
        auto q = query(sql);
        q->Open();
        return q->Fields(0).AsString();
    }

    // Members are destroyed in reverse order of declaration, so the database component goes first,
    // while the session it points at still exists. Swapping these two would leave it with a
    // dangling pointer during its destruction.
    std::unique_ptr<dbserver::Session> session;
    std::unique_ptr<TDatabase> database;
};

TEST_F(DbTest, DatabaseAdoptsAndReleasesTheHostSessionWithoutItsConnectHandler)
{
    int connects = 0;
    TDatabase other(QStringLiteral("OUTRA"));
    // The handler is in place before the session is adopted, so a call of it would be counted. The
    // counter stays at 0 here and reaches 1 only when the second component opens a connection of
    // its own.
    other.AfterConnect = [&](TDatabase&) { ++connects; };
    other.SetHandle(session.get());
    EXPECT_TRUE(other.Connected());
    EXPECT_EQ(connects, 0);
    other.SetHandle(nullptr);
    EXPECT_FALSE(other.Connected());
    // The same session can be adopted again after its release, and the fixture's component refers
    // to it all the while: giving up a handle does not end the session.
    other.SetHandle(session.get());
    EXPECT_EQ(&other.session(), session.get());
    EXPECT_EQ(TDatabase::find(QStringLiteral("DATA_BASE")), database.get());
    EXPECT_THROW(TDatabase::byName(QStringLiteral("nenhuma")), EDatabaseError);

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("own.db"));
    {
        // The returned session is a temporary, gone at the end of its statement, so it no longer
        // holds the file when the component below opens the same path.
        dbserver::SessionOptions o;
        o.path = file.toStdString();
        dbserver::Session::open(o);
    }
    TDatabase own(QStringLiteral("PROPRIA"));
    // Connection parameters are lines of the form NAME=value. The lookup further down ignores the
    // case of the name and returns what follows the equals sign.
    own.Params << QStringLiteral("DATABASE NAME=") + file << QStringLiteral("USER NAME=nimbo");
    own.AfterConnect = [&](TDatabase&) { ++connects; };
    own.Open();
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(own.param(QStringLiteral("user name")), QStringLiteral("nimbo"));
}

TEST_F(DbTest, TransactionsThroughTheDatabase)
{
    database->StartTransaction();
    EXPECT_TRUE(database->InTransaction());
    // The delete reaches the database at once, within the transaction, and reports both titles as
    // affected. The final count runs on the same session and would see the deletion, so it can be
    // 2 only because the rollback undid it.
    auto q = query(QStringLiteral("DELETE FROM NIMBO_FIN.TITULO"));
    q->ExecSQL();
    EXPECT_EQ(q->RowsAffected(), 2);
    database->Rollback();
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NIMBO_FIN.TITULO")), QStringLiteral("2"));
}

TEST_F(DbTest, ParametersComeFromTheText)
{
    // Colons inside string literals and comments start no parameter, which rules out ':naoparam',
    // HH24:MI and a::b. Names differing only in case are one parameter under its first spelling,
    // and a number can be a name, so the list is "codigo" and "2".
    auto q = query(QStringLiteral(
        "SELECT NOME, ':naoparam', TO_CHAR(SYSDATE, 'HH24:MI') H /* a::b */ FROM NIMBO_FIN.BANCO\n"
        "WHERE CODIGO_BANCO = :codigo OR CODIGO_BANCO = :CODIGO OR NOME = :2"));
    ASSERT_EQ(q->Params.Count(), 2);
    EXPECT_EQ(q->Params[0].Name(), QStringLiteral("codigo"));
    EXPECT_EQ(q->Params[1].Name(), QStringLiteral("2"));
    // With 2 bound to codigo, both key conditions select BANCO DOIS. The other parameter is NULL,
    // and a comparison with NULL matches no row, so it adds nothing to the result.
    q->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(2);
    q->Params[1].SetAsString(QString()); // a typed NULL
    EXPECT_TRUE(q->Params[1].IsNull());
    EXPECT_EQ(q->Params[1].DataType(), ftString);
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("nome")).AsString(), QStringLiteral("BANCO DOIS"));
    EXPECT_EQ(q->Fields(1).AsString(), QStringLiteral(":naoparam"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("H")).AsString().size(), 5);

    // values survive a change of the text for the names that come back
    q->SetSQLText(
        QStringLiteral("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :Codigo AND :novo IS NULL"));
    // Changing the text closes an open query. The value 2 is carried over to :Codigo despite the
    // different case, while :novo starts as NULL, which makes its condition true and lets the row
    // through.
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->ParamByName(QStringLiteral("codigo")).AsInteger(), 2);
    EXPECT_TRUE(q->ParamByName(QStringLiteral("NOVO")).IsNull());
    EXPECT_THROW(q->ParamByName(QStringLiteral("antigo")), EDatabaseError);
    q->Open();
    EXPECT_EQ(q->Fields(0).AsString(), QStringLiteral("BANCO DOIS"));
}

TEST_F(DbTest, NavigationBookmarksLocateAndControls)
{
    auto q = query(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO ORDER BY CODIGO_BANCO"));
    // Two ways of hearing about a move are counted apart: the component's own event handler and
    // the Qt signal.
    int scrolls = 0, signals_ = 0;
    q->AfterScroll = [&](TDataSet&) { ++scrolls; };
    QObject::connect(q.get(), &TDataSet::scrolled, [&]() { ++signals_; });
    q->Open();
    EXPECT_FALSE(q->IsEmpty());
    QStringList names;
    for (q->First(); !q->Eof(); q->Next())
        names << q->FieldByName(QStringLiteral("NOME")).AsString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("BANCO UM"), QStringLiteral("BANCO DOIS"),
                                  QStringLiteral("CAIXA")}));
    EXPECT_EQ(q->RecordCount(), 3);
    q->First();
    q->Next();
    // The bookmark is taken on the second record and the cursor then sent to the third, so a
    // return to code 2 can only come from the bookmark.
    TBookmark b = q->GetBookmark();
    q->Last();
    EXPECT_EQ(q->RecNo(), 3);
    q->GotoBookmark(b);
    EXPECT_EQ(q->Fields(0).AsInteger(), 2);
    // A successful Locate moves the cursor and a failed one leaves it in place. The partial key
    // "BANCO D" lands on code 2; the search for NADA and the Lookup of bank 1 that follow must
    // both leave it there, as the last check on the field shows.
    EXPECT_TRUE(q->Locate(QStringLiteral("NOME"), QStringLiteral("caixa"), loCaseInsensitive));
    EXPECT_EQ(q->Fields(0).AsInteger(), 3);
    EXPECT_TRUE(q->Locate(QStringLiteral("NOME"), QStringLiteral("BANCO D"), loPartialKey));
    EXPECT_FALSE(q->Locate(QStringLiteral("NOME"), QStringLiteral("NADA")));
    EXPECT_EQ(q->Lookup(QStringLiteral("CODIGO_BANCO"), {1}, QStringLiteral("NOME")).toString(),
              QStringLiteral("BANCO UM"));
    EXPECT_EQ(q->Fields(0).AsInteger(), 2); // Lookup does not move

    // While controls are disabled the moves send no signal, and enabling them again sends at least
    // one so that listeners catch up. The checks are lower bounds, so they do not fix how many
    // notifications a move produces.
    int before = signals_;
    q->DisableControls();
    q->First();
    q->Next();
    EXPECT_EQ(signals_, before);
    q->EnableControls();
    EXPECT_GT(signals_, before);
    EXPECT_GT(scrolls, 5);

    // An empty result is at its end as soon as it opens, so a loop on Eof runs no turn. Deleting
    // needs a current record and throws without one.
    auto empty = query(QStringLiteral("SELECT * FROM NIMBO_FIN.BANCO WHERE 1 = 0"));
    empty->Open();
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_THROW(empty->Delete(), EDatabaseError);
}

TEST_F(DbTest, StatesAndEventsInTheirOrder)
{
    auto q = query(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO ORDER BY 1"));
    QStringList log;
    // Builds a handler that adds its own name to the log. The name is captured as a pointer, which
    // is sound here because string literals live as long as the program; the log is captured by
    // reference.
    auto rec = [&](const char* n) { return [&log, n](TDataSet&) { log << QString::fromLatin1(n); }; };
    q->BeforeInsert = rec("BeforeInsert");
    // This handler runs between BeforeInsert and AfterInsert, with the new record already current
    // and writable. That makes it the place for defaults: NOVO is in the field as soon as Append
    // returns.
    q->OnNewRecord = [&](TDataSet& d) {
        log << QStringLiteral("OnNewRecord");
        d.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("NOVO"));
    };
    q->AfterInsert = rec("AfterInsert");
    q->BeforeEdit = rec("BeforeEdit");
    q->AfterEdit = rec("AfterEdit");
    q->BeforePost = rec("BeforePost");
    q->AfterPost = rec("AfterPost");
    q->BeforeCancel = rec("BeforeCancel");
    q->AfterCancel = rec("AfterCancel");
    q->BeforeDelete = rec("BeforeDelete");
    q->AfterDelete = rec("AfterDelete");
    // This query has no update object, so posting and deleting work only because the changes are
    // cached.
    q->CachedUpdates = true;
    q->Open();
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_THROW(q->Fields(1).SetAsString(QStringLiteral("x")), EDatabaseError); // not editing
    // One record goes through the full cycle: appended and posted it makes four rows, the edit is
    // cancelled without effect, and the delete brings the count back to three. The log must match
    // exactly, so an extra event fails the test as much as a missing one.
    q->Append();
    EXPECT_EQ(q->State(), dsInsert);
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("NOVO"));
    q->FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsInteger(9);
    q->Post();
    q->Edit();
    q->Cancel();
    q->Delete();
    EXPECT_EQ(log, (QStringList{QStringLiteral("BeforeInsert"), QStringLiteral("OnNewRecord"),
                                QStringLiteral("AfterInsert"), QStringLiteral("BeforePost"),
                                QStringLiteral("AfterPost"), QStringLiteral("BeforeEdit"),
                                QStringLiteral("AfterEdit"), QStringLiteral("BeforeCancel"),
                                QStringLiteral("AfterCancel"), QStringLiteral("BeforeDelete"),
                                QStringLiteral("AfterDelete")}));
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST_F(DbTest, FieldsReadWriteValidateAndDisplay)
{
    auto q = query(QStringLiteral(
        "SELECT ID, VALOR, VENCIMENTO, OBS, CODIGO_BANCO * 10 DEZ FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->CachedUpdates = true;
    q->Open();
    // The field references stay in use through the edits, posts and cancels below.
    TField& valor = q->FieldByName(QStringLiteral("VALOR"));
    TField& venc = q->FieldByName(QStringLiteral("VENCIMENTO"));
    EXPECT_EQ(valor.DataType(), ftFloat);
    EXPECT_EQ(venc.DataType(), ftDateTime);
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 1234.5);
    // AsString gives the plain value with a decimal comma and no padding. A display format changes
    // DisplayText alone, where 1234.5 becomes "1.234,50".
    EXPECT_EQ(valor.AsString(), QStringLiteral("1234,5"));
    valor.SetDisplayFormat(QStringLiteral(",0.00"));
    EXPECT_EQ(valor.DisplayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(venc.AsString(), QStringLiteral("10/12/2026"));
    EXPECT_EQ(venc.AsDateTime().date(), QDate(2026, 12, 10));
    venc.SetDisplayFormat(QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(venc.DisplayText(), QStringLiteral("10/12/26"));

    q->Edit();
    int changes = 0;
    // The validator sees the new value through the field itself, before it is accepted. For -1 it
    // throws, the setter passes the error on and 1234.5 is back in the field. OnChange does not
    // run for a refused value, which is why the count is 1 after "10,25".
    valor.OnValidate = [](TField& f) {
        if (f.AsFloat() < 0) throw EDatabaseError(QStringLiteral("Valor negativo"));
    };
    valor.OnChange = [&](TField&) { ++changes; };
    EXPECT_THROW(valor.SetAsFloat(-1), EDatabaseError);
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 1234.5); // refused value not kept
    valor.SetAsString(QStringLiteral("10,25"));
    EXPECT_EQ(changes, 1);
    venc.SetAsString(QStringLiteral("01/02/2027"));
    q->FieldByName(QStringLiteral("DEZ")).SetAsInteger(77); // a computed column is writable in the cache
    q->Post();
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 10.25);
    // After a cached post the field reads the new value, while OldValue still gives the one read
    // from the database. The :OLD_ parameters of an update statement depend on that difference.
    EXPECT_DOUBLE_EQ(valor.OldValue().toDouble(), 1234.5);
    EXPECT_EQ(q->FieldByName(QStringLiteral("DEZ")).AsInteger(), 77);

    q->Edit();
    q->FieldByName(QStringLiteral("OBS")).SetReadOnly(true);
    EXPECT_THROW(q->FieldByName(QStringLiteral("OBS")).SetAsString(QStringLiteral("x")), EDatabaseError);
    q->FieldByName(QStringLiteral("OBS")).SetReadOnly(false);
    // A required field may be cleared while editing, since the rule is checked at Post. The failed
    // Post leaves the dataset in edit state, so the user can correct the value or cancel.
    q->FieldByName(QStringLiteral("OBS")).SetRequired(true);
    q->FieldByName(QStringLiteral("OBS")).Clear();
    EXPECT_THROW(q->Post(), EDatabaseError);
    EXPECT_EQ(q->State(), dsEdit);
    EXPECT_THROW(valor.SetAsString(QStringLiteral("dez reais")), EDatabaseError);
    q->Cancel();
    EXPECT_THROW(q->FieldByName(QStringLiteral("NAO_EXISTE")), EDatabaseError);
}

TEST_F(DbTest, BlobsLoadAndSaveThroughFiles)
{
    QTemporaryDir dir;
    QString in = dir.filePath(QStringLiteral("logo.bin")), out = dir.filePath(QStringLiteral("copia.bin"));
    // The length is given explicitly because the data contains a zero byte, at which a plain C
    // string would end.
    QByteArray bytes("\x89PNG\r\n\x1a\n\0\x01\xff", 11);
    {
        // The inner block closes the file, and so writes out its buffer, before the field loads
        // from it.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto q =
        query(QStringLiteral("SELECT CODIGO_BANCO, NOME, LOGO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1"));
    auto upd = std::make_unique<TUpdateSQL>();
    // Parameters are filled from the fields by name: :LOGO takes the current content, and the OLD_
    // prefix asks for the value as read. Updates are not cached here, so Post runs this statement
    // at once.
    upd->ModifySQL << QStringLiteral(
        "UPDATE NIMBO_FIN.BANCO SET LOGO = :LOGO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    q->UpdateObject = upd.get();
    q->Open();
    q->Edit();
    TField& logo = q->FieldByName(QStringLiteral("LOGO"));
    EXPECT_FALSE(logo.Modified());
    logo.LoadFromFile(in);
    EXPECT_TRUE(logo.Modified());
    q->Post();
    // Reopening reads the row from the database again, so the saved file proves what was stored
    // and not what the field still had in memory.
    q->Close();
    q->Open();
    q->FieldByName(QStringLiteral("LOGO")).SaveToFile(out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_THROW(logo.LoadFromFile(dir.filePath(QStringLiteral("nao_existe"))), EDatabaseError);
}

TEST_F(DbTest, ABlobParameterIsWrittenAndKeptHoweverTheStatementEnds)
{
    // Reads the stored column with a new query on each call, independent of the parameter that
    // wrote it.
    auto logo = [this] {
        auto r = query(QStringLiteral("SELECT LOGO FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1"));
        r->Open();
        return r->FieldByName(QStringLiteral("LOGO")).AsBytes();
    };
    auto q = query(QStringLiteral("UPDATE NIMBO_FIN.BANCO SET LOGO = :LOGO WHERE CODIGO_BANCO = 1"));
    // One value is large and the other is two bytes beginning with a zero byte, given with its
    // length so that it is not taken as empty.
    const QByteArray um(100000, 'a'), dois("\0b", 2);
    q->ParamByName(QStringLiteral("LOGO")).SetAsBlob(um);
    q->ExecSQL();
    q->ExecSQL(); // the same statement again, from the value the parameter got back
    EXPECT_EQ(logo(), um);
    q->ParamByName(QStringLiteral("LOGO")).SetAsBlob(dois);
    q->ExecSQL();
    EXPECT_EQ(logo(), dois);
    // a key that another row holds: the statement fails as it runs, after its values were bound
    auto falha =
        query(QStringLiteral("UPDATE NIMBO_FIN.BANCO SET LOGO = :LOGO, CODIGO_BANCO = "
                             "(SELECT MAX(CODIGO_BANCO) FROM NIMBO_FIN.BANCO) WHERE CODIGO_BANCO = 1"));
    falha->ParamByName(QStringLiteral("LOGO")).SetAsBlob(um);
    EXPECT_THROW(falha->ExecSQL(), EDatabaseError);
    EXPECT_EQ(falha->ParamByName(QStringLiteral("LOGO")).raw().blob().bytes.size(), std::size_t(um.size()));
}

TEST_F(DbTest, CachedUpdatesAppliedThroughTheUpdateObject)
{
    auto q = query(
        QStringLiteral("SELECT CODIGO_BANCO, NOME, 'x' || NOME CALCULADO FROM NIMBO_FIN.BANCO ORDER BY 1"));
    TUpdateSQL upd;
    upd.InsertSQL << QStringLiteral(
        "INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:CODIGO_BANCO, :NOME)");
    // The lines of the list form one statement. The key appears twice on purpose: :CODIGO_BANCO
    // writes the new code and :OLD_CODIGO_BANCO finds the row by the code as read. With the new
    // code in the condition, changing bank 1 to 10 would look for a bank 10 that does not exist.
    upd.ModifySQL << QStringLiteral("UPDATE NIMBO_FIN.BANCO SET NOME = :NOME,")
                  << QStringLiteral("CODIGO_BANCO = :CODIGO_BANCO")
                  << QStringLiteral("WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    upd.DeleteSQL << QStringLiteral("DELETE FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    q->CachedUpdates = true;
    q->UpdateObject = &upd;
    q->Open();
    EXPECT_FALSE(q->UpdatesPending());
    q->Edit();
    q->FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsInteger(10);
    // None of the three statements names this column, so its edited value stays in the cache and
    // is not written.
    q->FieldByName(QStringLiteral("CALCULADO")).SetAsString(QStringLiteral("só no cache"));
    q->Post();
    q->Next();
    q->Edit(); // posted without change: still written
    q->Post();
    q->Next();
    // By now bank 1 has become 10, bank 2 has been posted unchanged and bank 3 is deleted; bank 20
    // is added next. The database must show none of it until the updates are applied.
    q->Delete();
    q->Append();
    q->FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsInteger(20);
    q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("VINTE"));
    q->Post();
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO IN (10, 20)")),
              QStringLiteral("0"));
    // ApplyUpdates runs the statements but leaves the changes marked as pending; CommitUpdates
    // clears the marks. Calling it last, after the database commit, means a failure before that
    // point leaves the cache with all it needs to try again.
    database->StartTransaction();
    q->ApplyUpdates();
    database->Commit();
    q->CommitUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO IN (2, 10, 20)")),
        QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO IN (1, 3)")),
              QStringLiteral("0"));

    // a statement that is only a comment does nothing; the object can be swapped at run time
    TUpdateSQL quiet;
    quiet.ModifySQL << QStringLiteral("/* nothing to write */");
    q->UpdateObject = &quiet;
    q->First();
    q->Edit();
    q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("LOCAL"));
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE NOME = 'LOCAL'")),
              QStringLiteral("0"));
}

TEST_F(DbTest, AnUpdateObjectWithoutTheStatementAChangeNeedsFailsAndKeepsTheChange)
{
    struct Caso
    {
        // Names the kind of change to make, and also labels the case in a failure message.
        const char* mudanca;
        QString mensagem;
    } casos[] = {
        {"edit", QStringLiteral("Q_Bancos: No SQL statement available to modify the record")},
        {"insert", QStringLiteral("Q_Bancos: No SQL statement available to insert the record")},
        {"delete", QStringLiteral("Q_Bancos: No SQL statement available to delete the record")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mudanca);
        auto q = query(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO ORDER BY 1"));
        // The object name is the prefix of the expected messages, so it replaces the one the
        // helper gave.
        q->setObjectName(QStringLiteral("Q_Bancos"));
        // each statement but the one the change needs; blank lines are no statement either
        TUpdateSQL upd;
        upd.InsertSQL << QStringLiteral(
            "INSERT INTO NIMBO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (:CODIGO_BANCO, :NOME)");
        upd.ModifySQL << QStringLiteral(
            "UPDATE NIMBO_FIN.BANCO SET NOME = :NOME WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
        upd.DeleteSQL << QStringLiteral("DELETE FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
        const std::string mudanca = c.mudanca;
        // SQL() gives access to the list of one kind, here overwritten with an empty line and a
        // blank one. The other two keep valid statements, so the error must come from the kind the
        // change needs and not from an update object that is empty altogether.
        upd.SQL(mudanca == "edit"     ? ukModify
                : mudanca == "insert" ? ukInsert
                                      : ukDelete) = {QString(), QStringLiteral("  ")};
        q->CachedUpdates = true;
        q->UpdateObject = &upd;
        q->Open();
        if (mudanca == "edit") {
            q->Edit();
            q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("MUDOU"));
            q->Post();
        } else if (mudanca == "insert") {
            q->Append();
            q->FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsInteger(77);
            q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("NOVO"));
            q->Post();
        } else {
            q->Delete();
        }
        try {
            q->ApplyUpdates();
            ADD_FAILURE() << "applied without a statement";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
        // the change is not dropped: it is still there to be applied, or cancelled
        EXPECT_TRUE(q->UpdatesPending());
        // Nothing may have been written: a bank renamed to MUDOU or deleted would bring this count
        // down to 2. It also means the next case starts from the same three banks.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NIMBO_FIN.BANCO WHERE NOME IN ('BANCO UM', "
                                        "'BANCO DOIS', 'CAIXA')")),
                  QStringLiteral("3"));
        q->CancelUpdates();
    }
}

// A record that another workstation deleted after it was read: writing the user's change finds no row,
// and that is a failure, never a save; the change stays in the cache, with the values typed, for the
// caller to keep on screen. A block as the modify statement counts no rows and is left alone, and a
// record still there is written even when nothing in it changed.
TEST_F(DbTest, AModifyThatFindsNoRowFailsAndKeepsTheChange)
{
    auto q = query(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO ORDER BY 1"));
    TUpdateSQL upd;
    // The statement opens with a comment, so recognising it as an UPDATE whose row count matters
    // must not depend on its first characters.
    upd.ModifySQL << QStringLiteral("/* the bank by its key */")
                  << QStringLiteral(
                         "UPDATE NIMBO_FIN.BANCO SET NOME = :NOME WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    q->CachedUpdates = true;
    q->UpdateObject = &upd;
    q->Open();
    q->Edit();
    q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("BANCO UM ALTERADO"));
    q->Post();
    // The row is removed directly on the session, without the dataset knowing. This comes before
    // the transaction starts, so the rollback further down undoes only what the apply did and does
    // not bring the bank back.
    session->execute("DELETE FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1"); // the other workstation
    database->StartTransaction();
    try {
        q->ApplyUpdates();
        ADD_FAILURE() << "a change to a deleted record reported as written";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("O registro não existe mais: foi excluído ou alterado por outro "
                                 "usuário. Os dados informados continuam na tela."));
    }
    database->Rollback();
    EXPECT_TRUE(q->UpdatesPending());
    // Editing again shows the typed name and not the one read, so the failed apply did not reset
    // the row.
    q->Edit();
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("BANCO UM ALTERADO"));
    q->Cancel();
    q->CancelUpdates();

    // the next bank is still there: written, also with its values unchanged
    q->Next();
    q->Edit();
    q->Post();
    // The row matches its key, so one row is counted even though its values are the same, and the
    // apply succeeds.
    q->ApplyUpdates();
    q->CommitUpdates();

    // a block reports no rows: its own statements decide what a missing row means
    TUpdateSQL bloco;
    bloco.ModifySQL
        << QStringLiteral("BEGIN")
        << QStringLiteral("  UPDATE NIMBO_FIN.BANCO SET NOME = :NOME WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO;")
        << QStringLiteral("END;");
    q->UpdateObject = &bloco;
    q->Edit();
    q->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("PELO BLOCO"));
    q->Post();
    // The UPDATE inside the block now matches nothing, as in the first part of the test, yet the
    // apply must not throw.
    session->execute("DELETE FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 2");
    EXPECT_NO_THROW(q->ApplyUpdates());
}

// A value refused as typed names the field's caption in Portuguese, or its name when the screen gave
// it none; text set by code keeps either decimal separator.
// A modify applies only where the row still holds what this workstation read for each column the
// change writes anew: another workstation's change of that column (also from or to NULL) refuses the
// save with the layer's message, the change kept in the cache; a change of another column, or of a
// column this change leaves as read, goes through. The key's own condition stays as written.
TEST_F(DbTest, AModifyOverAnotherWorkstationsChangeOfTheSameColumnIsRefused)
{
    struct Caso
    {
        const char* outra; // the other workstation's change of title 2, read as VALOR 99.99, OBS NULL
        const char* campo; // what this one changes
        const char* valor;
        bool recusa;
    };
    // In the first case VALOR was read as 99.99, the other side stored 150 and this one writes
    // 200, so it is refused. In the last the other side stored 99.99 again, equal to what was
    // read, so 200 goes through. The OBS pair covers a change that starts from NULL.
    const Caso casos[] = {
        {"VALOR = 150", "VALOR", "200", true},    {"OBS = 'da outra'", "OBS", "desta", true},
        {"VALOR = 150", "OBS", "desta", false},   {"OBS = 'da outra'", "VALOR", "200", false},
        {"VALOR = 99.99", "VALOR", "200", false},
    };
    TUpdateSQL upd;
    // The OR is what makes this condition a useful trial. AND binds tighter than OR, so a further
    // test appended without brackets would belong to ID = -1 alone, and row 2 would still match by
    // its key whatever its other columns held.
    upd.ModifySQL << QStringLiteral("UPDATE NIMBO_FIN.TITULO SET VALOR = :VALOR, OBS = :OBS")
                  << QStringLiteral(" WHERE ID = :OLD_ID OR ID = -1");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.outra) + " / " + c.campo);
        // Puts the row back to its starting values, since an earlier case has changed it.
        session->execute("UPDATE NIMBO_FIN.TITULO SET VALOR = 99.99, OBS = NULL WHERE ID = 2");
        auto q = query(QStringLiteral("SELECT ID, VALOR, OBS FROM NIMBO_FIN.TITULO WHERE ID = 2"));
        q->CachedUpdates = true;
        q->UpdateObject = &upd;
        q->Open();
        // The other change has to come after Open, so that the cache holds the older values, and
        // before the apply, which must notice the difference.
        session->execute(std::string("UPDATE NIMBO_FIN.TITULO SET ") + c.outra + " WHERE ID = 2");
        q->Edit();
        {
            // The value is set as if typed by the user. The inner block ends that mode before the
            // record is posted.
            db::TUserInput digitado;
            q->FieldByName(QString::fromLatin1(c.campo)).SetAsString(QString::fromUtf8(c.valor));
        }
        q->Post();
        if (c.recusa) {
            try {
                q->ApplyUpdates();
                ADD_FAILURE() << "a save over another workstation's change";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("O registro não existe mais: foi excluído ou alterado por "
                                         "outro usuário. Os dados informados continuam na tela."));
            }
            EXPECT_TRUE(q->UpdatesPending());
            // The row must hold exactly what the other side stored. NULL joins as empty text,
            // giving "150/", and the untouched number is written with a decimal comma, giving
            // "99,99/da outra".
            EXPECT_EQ(scalar(QStringLiteral("SELECT VALOR || '/' || OBS FROM NIMBO_FIN.TITULO WHERE ID = 2")),
                      QString::fromLatin1(c.outra).contains(QLatin1String("VALOR"))
                          ? QStringLiteral("150/")
                          : QStringLiteral("99,99/da outra"));
        } else {
            q->ApplyUpdates();
            q->CommitUpdates();
            EXPECT_EQ(scalar(QStringLiteral("SELECT ") + QString::fromLatin1(c.campo) +
                             QStringLiteral(" FROM NIMBO_FIN.TITULO WHERE ID = 2")),
                      QString::fromUtf8(c.valor));
        }
    }
}

TEST_F(DbTest, ConversionErrorsNameTheFieldsCaption)
{
    auto q = query(QStringLiteral("SELECT ID, VALOR, VENCIMENTO FROM NIMBO_FIN.TITULO ORDER BY ID"));
    q->CachedUpdates = true;
    q->Open();
    q->Edit();
    TField& valor = q->FieldByName(QStringLiteral("VALOR"));
    TField& venc = q->FieldByName(QStringLiteral("VENCIMENTO"));
    // Returns the text of the error a call throws, or an empty string if it throws none. A missing
    // error therefore fails the comparison with the expected message.
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(
        message([&] { valor.SetText(QStringLiteral("abc")); }),
        QStringLiteral("Valor inválido para o campo \"VALOR\": \"abc\". Informe um número como 1.234,56."));
    valor.SetDisplayLabel(QStringLiteral("Valor do Título"));
    EXPECT_EQ(
        message([&] { valor.SetAsString(QStringLiteral("dez")); }),
        QStringLiteral("Valor inválido para o campo \"Valor do Título\": \"dez\". Informe um número como "
                       "1.234,56."));
    // The caption passed with the text is the one the message names, although the field has no
    // display label of its own.
    EXPECT_EQ(message([&] { venc.SetText(QStringLiteral("32/13/2026"), QStringLiteral("Vencimento")); }),
              QStringLiteral("Data inválida para o campo \"Vencimento\": \"32/13/2026\". Informe a data como "
                             "dd/mm/aaaa."));
    // The two setters read a point differently. SetText takes "120.500" as typed, with the point
    // grouping thousands, and gives 120500; SetAsString takes "1234.5" with a decimal point.
    valor.SetText(QStringLiteral("120.500"));
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 120500);
    valor.SetAsString(QStringLiteral("1234.5")); // a number written out by code
    EXPECT_DOUBLE_EQ(valor.AsFloat(), 1234.5);
    q->Cancel();
}

TEST_F(DbTest, CancelUpdatesRestoresTheRowsAsRead)
{
    // An edit, a delete and an insert are left pending together, so the cancel has to restore a
    // value, bring a row back in its place and drop a new one. The names must then appear in their
    // first order.
    auto q = query(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO ORDER BY 1"));
    q->CachedUpdates = true;
    q->Open();
    q->Edit();
    q->Fields(1).SetAsString(QStringLiteral("MUDOU"));
    q->Post();
    q->Next();
    q->Delete();
    q->Append();
    q->Fields(0).SetAsInteger(99);
    q->Fields(1).SetAsString(QStringLiteral("NOVO"));
    q->Post();
    EXPECT_EQ(q->UpdateStatus(), usInserted);
    q->CancelUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    QStringList names;
    for (q->First(); !q->Eof(); q->Next())
        names << q->Fields(1).AsString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("BANCO UM"), QStringLiteral("BANCO DOIS"),
                                  QStringLiteral("CAIXA")}));
}

// A row read again after a server routine changed it takes the stored values as read: nothing for a
// save to write or a close question to ask, in browse and in edit; other fields stay as they were.
TEST_F(DbTest, ARecordRefreshedTakesTheStoredValuesAsRead)
{
    auto q = query(QStringLiteral("SELECT ID, VALOR, OBS, VALOR * 2 DOBRO FROM NIMBO_FIN.TITULO ORDER BY 1"));
    q->CachedUpdates = true;
    q->Open();
    for (bool editando : {false, true}) {
        SCOPED_TRACE(editando);
        // The two passes store different values, so the second cannot succeed on what the first
        // left behind. Between them OBS goes to NULL and back to text.
        session->execute(editando ? "UPDATE NIMBO_FIN.TITULO SET VALOR = 10, OBS = 'outro' WHERE ID = 1"
                                  : "UPDATE NIMBO_FIN.TITULO SET VALOR = 58.3, OBS = NULL WHERE ID = 1");
        if (editando) q->Edit();
        // The second dataset supplies the fresh row, and fields are matched by name. It has no
        // DOBRO, so that field keeps 2469, twice the first VALOR of 1234.5, in both passes.
        auto lido = query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO WHERE ID = 1"));
        lido->Open();
        q->RefreshRecord(*lido);
        EXPECT_EQ(q->State(), editando ? dsEdit : dsBrowse);
        EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("VALOR")).AsFloat(), editando ? 10 : 58.3);
        EXPECT_EQ(q->FieldByName(QStringLiteral("OBS")).AsString(),
                  editando ? QStringLiteral("outro") : QString());
        EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR")).OldValue(),
                  q->FieldByName(QStringLiteral("VALOR")).Value());
        // a column of the query that the table has not keeps what was read
        EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("DOBRO")).AsFloat(), 2469);
        if (editando) q->Post();
        // Refreshing alone leaves nothing to save. In the second pass the row is pending because
        // it was posted, which counts even when no value changed.
        EXPECT_EQ(q->UpdatesPending(), editando);
    }
    q->CancelUpdates();
    // Cancelling goes back to the refreshed 10 and not to the 1234.5 of the first read, since the
    // refresh replaced the values held as read.
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("VALOR")).AsFloat(), 10);
    // a row being inserted was never read
    q->Insert();
    auto lido = query(QStringLiteral("SELECT * FROM NIMBO_FIN.TITULO WHERE ID = 1"));
    lido->Open();
    EXPECT_THROW(q->RefreshRecord(*lido), EDatabaseError);
}

// A change of the user's is a value written under TUserInput that differs from what the field held
// before the user first wrote it: values the code sets, the handlers a user's write runs, and a
// value changed back prove nothing; a row posted with a user's change stays one until applied.
TEST_F(DbTest, TheUsersChangesAreToldFromTheCodes)
{
    auto q = query(QStringLiteral("SELECT ID, VALOR, OBS FROM NIMBO_FIN.TITULO ORDER BY 1"));
    q->CachedUpdates = true;
    q->Open();
    TField& valor = q->FieldByName(QStringLiteral("VALOR"));
    TField& obs = q->FieldByName(QStringLiteral("OBS"));
    // The handler writes OBS during the user's own write to VALOR. That write must still count as
    // the code's, or a recalculated field would look as if it had been typed.
    valor.OnChange = [&](TField&) { obs.SetAsString(QStringLiteral("recalculado")); };
    q->Edit();
    obs.SetAsString(QStringLiteral("marca do código"));
    EXPECT_TRUE(q->Modified());
    EXPECT_FALSE(q->UserModified());
    {
        // The mode lasts for the life of this object, so each block marks one write as the user's.
        TUserInput usuario;
        valor.SetAsFloat(10);
    }
    EXPECT_TRUE(q->UserModified());
    {
        TUserInput usuario;
        // The typed text equals the 1234.5 first read, so the user's change cancels out. The
        // record still posts as changed because of OBS, which is why updates are pending but none
        // of them is the user's.
        valor.SetText(QStringLiteral("1.234,50"));
    }
    // back to what it held; the handler's OBS is the code's
    EXPECT_EQ(obs.AsString(), QStringLiteral("recalculado"));
    EXPECT_FALSE(q->UserModified());
    q->Post();
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_FALSE(q->UserUpdatesPending());
    q->Next();
    q->Edit();
    {
        TUserInput usuario;
        obs.SetAsString(QStringLiteral("digitada"));
    }
    q->Post();
    // Once posted, the record is no longer being edited, so UserModified turns false and
    // UserUpdatesPending carries the fact instead.
    EXPECT_FALSE(q->UserModified());
    EXPECT_TRUE(q->UserUpdatesPending());
    q->CancelUpdates();
    EXPECT_FALSE(q->UserUpdatesPending());
    // a new row: its defaults are the code's
    q->OnNewRecord = [](TDataSet& d) { d.FieldByName(QStringLiteral("ID")).SetAsInteger(3); };
    q->Append();
    EXPECT_FALSE(q->UserModified());
    {
        TUserInput usuario;
        q->FieldByName(QStringLiteral("ID")).SetAsInteger(4);
    }
    EXPECT_TRUE(q->UserModified());
    q->Cancel();
    q->First();
    // A deletion counts as the user's even though no TUserInput is active.
    q->Delete();
    EXPECT_TRUE(q->UserUpdatesPending());
}

TEST_F(DbTest, InMemoryDatasetAndLocalAcceptance)
{
    // A condition that is never true gives the columns without rows, so the dataset can serve as a
    // table in memory filled by the program.
    auto q = query(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO WHERE 1 = 0"));
    q->CachedUpdates = true;
    q->Open();
    for (int i = 1; i <= 3; ++i) {
        q->Append();
        q->Fields(0).SetAsInteger(i);
        q->Fields(1).SetAsString(QStringLiteral("L%1").arg(i));
        q->Post();
    }
    q->CommitUpdates(); // accepted locally, never written
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_TRUE(q->Locate(QStringLiteral("CODIGO_BANCO"), 2));
    EXPECT_EQ(q->Fields(1).AsString(), QStringLiteral("L2"));
    // The table still holds its three seeded banks, so the three appended rows were not added to
    // it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NIMBO_FIN.BANCO")), QStringLiteral("3"));
}

TEST_F(DbTest, PostWithoutCacheWritesAtOnceOrRefuses)
{
    auto q = query(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1"));
    q->Open();
    q->Edit();
    q->Fields(1).SetAsString(QStringLiteral("X"));
    EXPECT_THROW(q->Post(), EDatabaseError); // no update object: read-only
    EXPECT_EQ(q->State(), dsEdit);
    q->Cancel();
    TUpdateSQL upd;
    upd.ModifySQL << QStringLiteral(
        "UPDATE NIMBO_FIN.BANCO SET NOME = :NOME WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO");
    // The update object can be attached while the query is open; the next Post uses it and writes
    // without an ApplyUpdates.
    q->UpdateObject = &upd;
    q->Edit();
    q->Fields(1).SetAsString(QStringLiteral("DIRETO"));
    q->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM NIMBO_FIN.BANCO WHERE CODIGO_BANCO = 1")),
              QStringLiteral("DIRETO"));
}

TEST_F(DbTest, CalculatedFields)
{
    auto q = query(QStringLiteral("SELECT ID, VALOR FROM NIMBO_FIN.TITULO ORDER BY ID"));
    // The calculated field is added before the query opens, beside the columns that come from the
    // SQL.
    q->AddCalcField(QStringLiteral("DOBRO"), ftFloat);
    // The handler fills the field from the record it is given. It writes in browse state, where an
    // ordinary field refuses a value. The results follow the rows: 1234.5 gives 2469 and 99.99
    // gives 199.98.
    q->OnCalcFields = [](TDataSet& d) {
        d.FieldByName(QStringLiteral("DOBRO"))
            .SetAsFloat(d.FieldByName(QStringLiteral("VALOR")).AsFloat() * 2);
    };
    q->Open();
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("DOBRO")).AsFloat(), 2469.0);
    q->Next();
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("DOBRO")).AsFloat(), 199.98);
}

// A computed column has no declared type: it takes the type of the first value it gives, whether
// that comes in the first row, a later row or a later opening, and keeps a display format set while
// it was still untyped.
TEST_F(DbTest, ComputedColumnsAreTypedByTheirFirstValue)
{
    // DECODE gives NULL for the row whose ID equals :SEM and a value otherwise, while :DE sets the
    // first ID returned. Together they choose where the first value appears: with 99 there are no
    // rows, and with 1 and 1 the first row is NULL and the second gives 199.98 and T2.
    auto q = query(QStringLiteral(R"(SELECT ID, DECODE(ID, :SEM, NULL, VALOR * 2) DOBRO,
       DECODE(ID, :SEM, NULL, 'T' || ID) ROTULO
  FROM NIMBO_FIN.TITULO WHERE ID >= :DE ORDER BY ID)"));
    q->ParamByName(QStringLiteral("SEM")).SetAsFloat(1);
    q->ParamByName(QStringLiteral("DE")).SetAsFloat(99);
    q->Open();
    ASSERT_TRUE(q->IsEmpty());
    // The reference is used again after the query is closed and reopened, so the field object has
    // to survive that. The display format set on it now must survive too.
    TField& dobro = q->FieldByName(QStringLiteral("DOBRO"));
    EXPECT_TRUE(dobro.ProvisionalType());
    dobro.SetDisplayFormat(QStringLiteral(",0.00"));
    q->Close();

    q->ParamByName(QStringLiteral("DE")).SetAsFloat(1);
    q->Open();
    // the first row gives NULL: the column stays untyped until the second row's value
    EXPECT_TRUE(q->FieldByName(QStringLiteral("DOBRO")).IsNull());
    q->Next();
    EXPECT_EQ(dobro.DataType(), ftFloat);
    EXPECT_FALSE(dobro.ProvisionalType());
    EXPECT_EQ(dobro.DisplayText(), QStringLiteral("199,98"));
    EXPECT_EQ(dobro.DisplayFormat(), QStringLiteral(",0.00"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("ROTULO")).DataType(), ftString);
    EXPECT_EQ(q->FieldByName(QStringLiteral("ROTULO")).AsString(), QStringLiteral("T2"));

    // once typed, an empty opening leaves the type as it is
    q->Close();
    q->ParamByName(QStringLiteral("DE")).SetAsFloat(99);
    q->Open();
    EXPECT_EQ(dobro.DataType(), ftFloat);
}

TEST_F(DbTest, StoredProcedureWithInAndOutParameters)
{
    // The procedure is a C++ function registered under a qualified name. Its arguments arrive in
    // declared order, so a[0] is P_VALOR and a[1] the output P_DOBRO; the returned empty value
    // carries no result.
    session->routines().addProcedure("NIMBO_FIN.PKG_TESTE.CALCULA",
                                     {{"P_VALOR"}, {"P_DOBRO", dbserver::ParamMode::Out}},
                                     [](dbserver::Session&, dbserver::Args& a) {
                                         a[1] = dbserver::Value(a[0].toDouble() * 2);
                                         return dbserver::Value();
                                     });
    TStoredProc sp;
    sp.StoredProcName = QStringLiteral("NIMBO_FIN.PKG_TESTE.CALCULA");
    // Parameters are created by hand with the names the procedure declares. After the call the
    // output is read back by name, in any case: 21 goes in and 42 comes out.
    sp.Params.CreateParam(ftFloat, QStringLiteral("P_VALOR"), ptInput).SetAsFloat(21);
    sp.Params.CreateParam(ftFloat, QStringLiteral("P_DOBRO"), ptOutput);
    sp.ExecProc();
    EXPECT_DOUBLE_EQ(sp.ParamByName(QStringLiteral("p_dobro")).AsFloat(), 42);
    // Procedure and parameter names become part of the call, so text that is not a plain name is
    // expected to end in an error. The count of three banks afterwards shows that the DELETE
    // inside the parameter name did not run.
    sp.StoredProcName = QStringLiteral("X; DROP TABLE Y");
    EXPECT_THROW(sp.ExecProc(), EDatabaseError);
    sp.StoredProcName = QStringLiteral("NIMBO_FIN.PKG_TESTE.CALCULA");
    sp.Params.CreateParam(ftFloat, QStringLiteral("P_VALOR => 1); DELETE FROM NIMBO_FIN.BANCO; X(A"),
                          ptInput);
    EXPECT_THROW(sp.ExecProc(), EDatabaseError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NIMBO_FIN.BANCO")), QStringLiteral("3"));

    auto q = query(QStringLiteral("BEGIN :R := NIMBO_FIN.PKG_TESTE_NADA; END;"));
    EXPECT_THROW(q->ExecSQL(), EDatabaseError);
    // The parameter is found in the text and was not declared as an output, yet the value the
    // block selects into it is there after the call.
    auto ok = query(QStringLiteral("BEGIN SELECT COUNT(*) INTO :N FROM NIMBO_FIN.BANCO; END;"));
    ok->ExecSQL();
    EXPECT_EQ(ok->ParamByName(QStringLiteral("N")).AsInteger(), 3);
}

TEST_F(DbTest, DataSourceAutoEditAndNotifications)
{
    auto q = query(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO ORDER BY 1"));
    q->CachedUpdates = true;
    TDataSource ds;
    int states = 0, changes = 0;
    // The handlers are set before the dataset is attached, so they hear its changes from the
    // opening on. An attached but closed dataset reports as inactive.
    ds.OnStateChange = [&](TDataSource&) { ++states; };
    ds.OnDataChange = [&](TDataSource&, TField*) { ++changes; };
    ds.SetDataSet(q.get());
    EXPECT_EQ(ds.State(), dsInactive);
    q->Open();
    EXPECT_EQ(ds.State(), dsBrowse);
    // Edit on the data source puts the dataset into edit state only while AutoEdit is on. Off, the
    // same call does nothing and raises no error, so the dataset stays in browse.
    ds.Edit();
    EXPECT_EQ(q->State(), dsEdit);
    q->Cancel();
    ds.AutoEdit = false;
    ds.Edit();
    EXPECT_EQ(q->State(), dsBrowse);
    q->Next();
    EXPECT_GT(states, 2);
    EXPECT_GT(changes, 1);
}

TEST_F(DbTest, GridModelFetchesLazilyAndFollowsEdits)
{
    session->execute("CREATE TABLE NIMBO_FIN.MUITOS (ID NUMBER, TEXTO VARCHAR2(20))");
    // One transaction around the inserts avoids a commit for each of the thousand rows.
    session->startTransaction();
    for (int i = 1; i <= 1000; ++i) {
        dbserver::Binds b{{"I", dbserver::Value(i)}};
        session->execute("INSERT INTO NIMBO_FIN.MUITOS VALUES (:I, 'linha ' || :I)", b);
    }
    session->commit();
    auto q = query(QStringLiteral("SELECT ID, TEXTO FROM NIMBO_FIN.MUITOS ORDER BY ID"));
    q->CachedUpdates = true;
    q->Open();
    DataSetModel model(q.get());
    model.FetchBlock = 50;
    // The tester checks Qt's model rules whenever the model signals a change, so it also watches
    // the fetches and edits below. In fatal mode a broken rule ends the program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int first = model.rowCount(); // the tester itself may have asked for a block
    EXPECT_LE(first, 101);
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    // One call adds exactly one block. Rows count from 0 and IDs from 1, so the last row of the
    // block, first + 49, shows ID first + 50: starting from 50 rows, row 99 reads "linha 100".
    EXPECT_EQ(model.rowCount(), first + 50);
    EXPECT_EQ(model.data(model.index(first + 49, 1)).toString(), QStringLiteral("linha %1").arg(first + 50));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    // Fetching for the grid has not moved the dataset's cursor, so the edit falls on the first
    // record. The model shows the new text before it is posted.
    q->Edit();
    q->FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("editada"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("editada"));
    q->Post();
    // A record being inserted takes a row in the grid without counting as fetched, hence the one
    // extra. Cancelling removes it again.
    q->Insert();
    EXPECT_EQ(model.rowCount(), q->fetchedCount() + 1);
    q->Cancel();
    EXPECT_EQ(model.rowCount(), q->fetchedCount());
    // Moving to the last record has to read all the rest, and the model must follow to the full
    // thousand.
    q->Last();
    EXPECT_EQ(model.rowCount(), 1000);
}

// A read that fails under the grid (a lost connection) must not cross Qt's call of fetchMore: the
// rows read so far stay, no more are asked for, and the failure is reported once, after the call.
TEST_F(DbTest, GridModelStopsAndReportsAFailedRead)
{
    session->execute("CREATE TABLE NIMBO_FIN.LIDOS (ID NUMBER)");
    session->startTransaction();
    for (int i = 1; i <= 300; ++i) {
        dbserver::Binds b{{"I", dbserver::Value(i)}};
        session->execute("INSERT INTO NIMBO_FIN.LIDOS VALUES (:I)", b);
    }
    session->commit();
    // The function returns its argument up to 130 and then throws, so the query opens normally and
    // fails while later rows are being read. Since 130 is no multiple of the block of 100, the
    // rows read before the failure within a block must be kept too.
    session->routines().addFunction(
        "NIMBO_FIN.PKG_TESTE.LINHA", {{"P_ID"}}, [](dbserver::Session&, dbserver::Args& a) {
            if (a[0].toDouble() > 130)
                throw dbserver::DatabaseError(3113, "ORA-03113: end-of-file on communication channel");
            return a[0];
        });
    auto q = query(QStringLiteral("SELECT ID, NIMBO_FIN.PKG_TESTE.LINHA(ID) LINHA FROM NIMBO_FIN.LIDOS"));
    q->Open();
    DataSetModel model(q.get());
    model.FetchBlock = 100;
    QStringList reported;
    int codes = 0;
    QObject::connect(&model, &DataSetModel::fetchError, [&](const QString& message, int code) {
        reported << message;
        codes = code;
    });
    // The failure must make canFetchMore turn false; otherwise this loop, like a view asking for
    // rows, would never end.
    while (model.canFetchMore({}))
        EXPECT_NO_THROW(model.fetchMore({}));
    EXPECT_TRUE(model.fetchFailed());
    EXPECT_EQ(model.rowCount(), 130);
    EXPECT_EQ(model.data(model.index(129, 1)).toString(), QStringLiteral("130"));
    // A further call after the failure must neither throw nor add a second report.
    model.fetchMore({});
    EXPECT_TRUE(reported.isEmpty()); // not inside the view's call
    // The report waits in the event queue, so it arrives when events are processed and not before.
    // Exactly one is expected, with the database's error code beside the message.
    QCoreApplication::processEvents();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("ORA-03113"))) << reported[0].toStdString();
    EXPECT_EQ(codes, 3113);
    // opened again, the dataset reads anew
    q->Close();
    q->SetSQLText(QStringLiteral("SELECT ID FROM NIMBO_FIN.LIDOS"));
    q->Open();
    EXPECT_FALSE(model.fetchFailed());
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 300);
}

struct FloatCase
{
    // A format picture, whose sections for positive, negative and zero values are separated by
    // semicolons.
    const char* picture;
    double value;
    const char* expected;
};

TEST(Format, FloatPictures)
{
    // A comma in the picture turns on grouping wherever it stands, and the output uses a point for
    // thousands and a comma for decimals. The double nearest 2.675 lies just below it, yet "2,68"
    // is expected, so rounding cannot follow the exact binary value. A result that rounds to zero
    // loses its minus sign, and 999.995 carries over into a new group.
    const FloatCase cases[] = {
        {",0.00", 1234.5, "1.234,50"},
        {"##,###,##0.00", 1234567.891, "1.234.567,89"},
        {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
        {",0.0000", 1.5, "1,5000"},
        {"#,##0.00", 0, "0,00"},
        {",0.00", 2.675, "2,68"},
        {"0000", 42, "0042"},
        {"#,##0.00", -0.004, "0,00"},
        {"0.##", 3.1, "3,1"},
        {"\"R$ \",0.00", 10, "R$ 10,00"},
        {",0.00", 999.995, "1.000,00"},
        {"#,0.00;(#,0.00);zero", 0, "zero"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.picture), c.value), QString::fromUtf8(c.expected))
            << c.picture << " " << c.value;
    // The sum is not exactly 0.3 in binary; the text must not show the stray digits.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), QStringLiteral("0,3"));
    // a mask that keeps no literals places the value's characters at its positions; "!" fills them
    // from the right (what is short leaves leading blanks, what is long loses its leading characters),
    // else from the left (trailing blanks, the excess dropped): never a character past the mask
    const struct
    {
        // After the mask comes a flag, 0 when the value has no literals and 1 when it includes
        // them, then the blank character. For example, nine digits in an eleven-digit mask filled
        // from the right give "  3.456.789-09", while "7800" filled from the left gives "7800 -
        // ". Of fifteen digits for fourteen places, the leading one is dropped.
        const char *mask, *value, *expected;
    } masks[] = {
        {"99.999.999/9999-99;0;_", "12345678000199", "12.345.678/0001-99"},
        {"!99/99/9999;1;_", "10/12/2026", "10/12/2026"},
        {"!00\\.000\\.000\\/0000\\-00;0; ", "88563240000145", "88.563.240/0001-45"},
        {"!00\\.000\\.000\\/0000\\-00;0; ", "088563240000145", "88.563.240/0001-45"},
        {"!000\\.000\\.000\\-00;0; ", "12345678909", "123.456.789-09"},
        {"!000\\.000\\.000\\-00;0; ", "345678909", "  3.456.789-09"},
        {"00000-000;0; ", "78005370", "78005-370"},
        {"00000-000;0; ", "780053701", "78005-370"},
        {"00000-000;0; ", "7800", "7800 -   "},
    };
    for (const auto& m : masks)
        EXPECT_EQ(FormatMaskText(QString::fromLatin1(m.mask), QString::fromLatin1(m.value)),
                  QString::fromLatin1(m.expected))
            << m.mask << " " << m.value;
    QDateTime dt(QDate(2026, 12, 15), QTime(10, 30, 5));
    // Minutes are written nn, because mm stands for the month.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dt),
              QStringLiteral("15/12/2026 10:30:05"));
    // A moment survives the trip to a number of days and back to the second, although the time of
    // day is held as a fraction. Day 0 is 30 December 1899.
    EXPECT_EQ(dateTimeFromDays(daysFromDateTime(dt)), dt);
    EXPECT_EQ(dateTimeFromDays(0).date(), QDate(1899, 12, 30));
}

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before the tests run: the report of a failed read is
    // delivered through its event queue. It keeps a reference to argc, which lives as long as main
    // does.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result becomes the exit status, which is how a build or script learns that a test
    // failed.
    return testsupport::runAllTests();
}
