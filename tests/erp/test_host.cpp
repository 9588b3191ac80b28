// The host program run as a user runs it, to its end: the trip-closing screen opened on a demo
// database and closed at once, modal and modeless; help and version in a terminal without a
// display, and wrong options refused there; the demo database's program and its options; and the
// plug-in the host loads exporting its entry points only.

#include "erp/demo/DemoDatabase.h"
#include "tests/support/dbserver/PgTestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

struct Outcome
{
    int status = -1;
    bool crashed = true;
    QString out;
    QString err;
};

Outcome run(const QStringList& arguments, const QProcessEnvironment& env,
            const QString& program = qEnvironmentVariable("FV_HOST_PATH"), const QString& folder = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(program, arguments);
    Outcome r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not end within a minute");
        return r;
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.status = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err += QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(Host, RunsToItsEndWhenTheUserClosesTheScreen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("demo.db"));
    erp::demo::buildDemoDatabase(db.toStdString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt's own options reach the GUI past the program's reading
    for (const QStringList& mode : {QStringList{}, QStringList{QStringLiteral("--modeless")},
                                    QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                                QStringLiteral("-reverse")}}) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        const Outcome r = run(QStringList{db, QStringLiteral("--close")} + mode, env);
        EXPECT_FALSE(r.crashed) << r.err.toStdString();
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
    }
}

// On a shared server the host runs to its end as on a file, and the password of the connection
// string reaches neither its output nor the session rows that the plug-in reads.
TEST(Host, RunsOnASharedServerAndKeepsItsPasswordOut)
{
    dbtest::PgTestDatabase db;
    if (!db.available()) GTEST_SKIP() << "no PostgreSQL test server (FV_TEST_POSTGRESQL)";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString url = QString::fromStdString(db.url);
    // an empty database is refused
    EXPECT_NE(run({QStringLiteral("--database"), url, QStringLiteral("--close")}, env).status, 0);

    erp::demo::buildDemoDatabase(db.url);
    // every statement the host sends, with its values, goes to the test server's log
    auto admin = dbtest::PgTestDatabase::engine(db.url);
    admin->exec("ALTER DATABASE " + db.name + " SET log_statement = 'all'");
    const QString secret = QStringLiteral("segredo-do-servidor");
    const QString withPassword = url + QStringLiteral("&password=") + secret;
    const Outcome r = run({QStringLiteral("--database"), withPassword, QStringLiteral("--close")}, env);
    EXPECT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE((r.out + r.err).contains(secret));
    QFile log(QString::fromLocal8Bit(qgetenv("PGHOST")) + QStringLiteral("/server.log"));
    if (log.open(QIODevice::ReadOnly)) {
        const QString logged = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(logged.contains(QString::fromStdString(db.url))) << "the session row is not in the log";
        EXPECT_FALSE(logged.contains(secret));
    } else {
        ADD_FAILURE() << "no server log at " << log.fileName().toStdString();
    }

    // a refused connection names the server without the password
    const Outcome refused = run(
        {QStringLiteral("--database"),
         QStringLiteral("postgresql://fv:") + secret + QStringLiteral("@/fv_nao_existe?host=/nonexistent"),
         QStringLiteral("--close")},
        env);
    EXPECT_NE(refused.status, 0);
    EXPECT_FALSE((refused.out + refused.err).contains(secret)) << refused.err.toStdString();
}

TEST(Host, HelpAndVersionNeedNoDisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    Outcome help = run({QStringLiteral("--help")}, env);
    EXPECT_FALSE(help.crashed);
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--company"))) << help.out.toStdString();
    Outcome version = run({QStringLiteral("--version")}, env);
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_EQ(version.out.trimmed(), QStringLiteral("fv_host " FV_VERSION));
    // a wrong option or a second database is refused at once, before the GUI would need a display
    struct Caso
    {
        QStringList args;
        const char* says;
    };
    for (const Caso& c : {Caso{{QStringLiteral("--nada")}, "nada"},
                          Caso{{QStringLiteral("-x"), QStringLiteral("demo.db")}, "x"},
                          Caso{{QStringLiteral("a.db"), QStringLiteral("b.db")}, "one database only"},
                          Caso{{QStringLiteral("--database"), QStringLiteral("a.db"), QStringLiteral("b.db")},
                               "one database only"}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome wrong = run(c.args, env);
        EXPECT_FALSE(wrong.crashed);
        EXPECT_EQ(wrong.status, 2) << wrong.err.toStdString();
        EXPECT_TRUE(wrong.err.contains(QString::fromLatin1(c.says))) << wrong.err.toStdString();
    }
    // Qt's own options are the GUI's, and leave the help as it is
    Outcome qt =
        run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--help")}, env);
    EXPECT_EQ(qt.status, 0) << qt.err.toStdString();
    EXPECT_TRUE(qt.out.contains(QStringLiteral("--company")));
}

// The demo database's program answers its help and refuses what it does not know, creating nothing.
TEST(DemoDb, AnswersHelpAndRefusesUnknownOptionsCreatingNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = qEnvironmentVariable("FV_DEMO_DB_PATH");
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const auto nada = [&] { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); };
    for (const char* h : {"--help", "-h"}) {
        const Outcome help = run({QString::fromLatin1(h)}, env, program, dir.path());
        EXPECT_FALSE(help.crashed);
        EXPECT_EQ(help.status, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("uso:"))) << help.out.toStdString();
    }
    struct Caso
    {
        QStringList args;
        const char* says;
    };
    for (const Caso& c : {Caso{{QStringLiteral("--nada")}, "opção desconhecida: --nada"},
                          Caso{{QStringLiteral("-x"), QStringLiteral("demo.db")}, "opção desconhecida: -x"},
                          Caso{{}, "uso:"}, Caso{{QStringLiteral("a.db"), QStringLiteral("b.db")}, "uso:"}}) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome wrong = run(c.args, env, program, dir.path());
        EXPECT_FALSE(wrong.crashed);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_TRUE(wrong.err.contains(QString::fromUtf8(c.says))) << wrong.err.toStdString();
    }
    EXPECT_TRUE(nada().isEmpty()) << nada().join(' ').toStdString();
    // after "--" a name is a name, even one that starts with a dash
    const Outcome made = run({QStringLiteral("--"), QStringLiteral("-demo.db")}, env, program, dir.path());
    EXPECT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_TRUE(nada().contains(QStringLiteral("-demo.db"))) << nada().join(' ').toStdString();
}

TEST(Plugin, ExportsItsEntryPointsOnly)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    qEnvironmentVariable("FV_PLUGIN_PATH")});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0);
    QSet<QString> exported;
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n')) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        // the linker's own markers of the image's end are no symbols of the plug-in
        if (f.size() == 3 && !QStringList{"_edata", "_end", "__bss_start"}.contains(f[2])) exported << f[2];
    }
    EXPECT_EQ(exported, (QSet<QString>{"DBSync", "Ex_F_FechamentoViagem", "LibExit", "LibLastError"}));

    // loaded and unloaded without LibExit: its shared objects go with it
    const QByteArray plugin = qgetenv("FV_PLUGIN_PATH");
    ASSERT_FALSE(plugin.isEmpty()) << "FV_PLUGIN_PATH is not set";
    void* lib = dlopen(plugin.constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    EXPECT_TRUE(dlsym(lib, "DBSync"));
    dlclose(lib);
}

} // namespace
