// The host program: opens the ERP database (the demo database, built when missing, by default),
// writes the session rows the plug-in reads, loads the plug-in and opens the trip-closing screen.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "erp/schema/Schema.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <dlfcn.h>
#include <malloc.h>

namespace {

using DBSyncFn = int (*)(void*, void*, void*);
using OpenFn = int (*)(void*, int);
using ExitFn = int (*)();
using ErrorFn = const char* (*)();

int fail(const QString& message)
{
    std::fprintf(stderr, "fv_host: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// The program's options; the plug-in's default path is beside the program.
void describe(QCommandLineParser& cli, const QString& here)
{
    cli.setApplicationDescription(QStringLiteral("Opens the trip-closing screen of the ERP on a database."));
    cli.addHelpOption();
    cli.addVersionOption();
    cli.addPositionalArgument(QStringLiteral("database"),
                              QStringLiteral("The database file (default: the demo database)."));
    cli.addOptions({
        {{QStringLiteral("d"), QStringLiteral("database")},
         QStringLiteral("The database: a file, or a shared PostgreSQL server's connection string "
                        "(postgresql://user@host:port/database; what it leaves out is taken from PGHOST, "
                        "PGPORT, PGUSER, PGPASSWORD and PGDATABASE)."),
         QStringLiteral("file or connection string")},
        {QStringLiteral("master"),
         QStringLiteral("The master database, which statements reach through the database link @MASTER: a "
                        "file beside a database file, a connection string beside a shared server's database "
                        "(none by default)."),
         QStringLiteral("file or connection string")},
        {{QStringLiteral("l"), QStringLiteral("language")},
         QStringLiteral("User-interface language: 1 Portuguese, 2 Spanish, 3 English."),
         QStringLiteral("n"),
         QStringLiteral("1")},
        {{QStringLiteral("u"), QStringLiteral("user")},
         QStringLiteral("Database user."),
         QStringLiteral("name"),
         QStringLiteral("NIMBO")},
        {{QStringLiteral("c"), QStringLiteral("company")},
         QStringLiteral("Company code."),
         QStringLiteral("code"),
         QStringLiteral("1")},
        {QStringLiteral("plugin"), QStringLiteral("The plug-in library."), QStringLiteral("path"),
         QDir(here).filePath(QStringLiteral("libFechamentoViagem.so"))},
        {QStringLiteral("lock-wait"),
         QStringLiteral(
             "Seconds a save waits for another program's save on the same database file (0 to 3600)."),
         QStringLiteral("seconds"), QStringLiteral("60")},
        {QStringLiteral("modeless"), QStringLiteral("Open the screen without the modal flag.")},
        {QStringLiteral("close"),
         QStringLiteral("Close the screen as soon as it is shown, as a user would (checks start and exit).")},
    });
}

// The arguments without the options that Qt's GUI takes for itself (-platform offscreen, -style
// fusion, -reverse, ...), which the GUI removes before the program's own reading.
QStringList withoutQtOptions(const QStringList& arguments)
{
    static const QStringList valued{QStringLiteral("platform"),
                                    QStringLiteral("platformpluginpath"),
                                    QStringLiteral("platformtheme"),
                                    QStringLiteral("plugin"),
                                    QStringLiteral("qwindowgeometry"),
                                    QStringLiteral("qwindowicon"),
                                    QStringLiteral("qwindowtitle"),
                                    QStringLiteral("session"),
                                    QStringLiteral("display"),
                                    QStringLiteral("geometry"),
                                    QStringLiteral("name"),
                                    QStringLiteral("title"),
                                    QStringLiteral("style"),
                                    QStringLiteral("stylesheet"),
                                    QStringLiteral("qdevicepixelratio")};
    static const QStringList flags{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                   QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                   QStringLiteral("sync"),    QStringLiteral("testability")};
    QStringList kept{arguments.value(0)};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) {
            kept << arguments.mid(i);
            break;
        }
        if (!a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            kept << a;
            continue;
        }
        const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        const QString bare = eq < 0 ? name : name.left(eq);
        if (flags.contains(bare) && eq < 0) continue;
        if (valued.contains(bare)) {
            if (eq < 0) ++i; // its value follows
            continue;
        }
        kept << a;
    }
    return kept;
}

// Closes every window the screen shows, from the event loop, as a user clicking their close box.
void closeWindowsOnceShown(QApplication& app)
{
    auto* timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
    });
    timer->start(20);
}

// The host has no window of its own: a screen shown modeless runs until the user has closed (the
// screen's forms hide when closed) the last of its windows.
class QuitWithLastWindow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            QTimer::singleShot(0, this, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible()) return;
                QCoreApplication::quit();
            });
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // The program's allocator keeps what it frees instead of handing large blocks back to the
    // system at once: the PDF writer grows a buffer of some hundred kilobytes for every page and
    // frees it again, which by default is a fresh mapping the kernel zero-fills each time (about
    // half of the time a report takes to be written as PDF).
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("fv_host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FV_VERSION));
    {
        // Help and version are answered before the GUI starts, so that they work without a display.
        QCoreApplication terminal(argc, argv);
        QCommandLineParser cli;
        describe(cli, QCoreApplication::applicationDirPath());
        const bool read = cli.parse(withoutQtOptions(QCoreApplication::arguments()));
        if (cli.isSet(QStringLiteral("help")) || cli.isSet(QStringLiteral("help-all"))) {
            std::fputs(cli.helpText().toLocal8Bit().constData(), stdout);
            return 0;
        }
        if (cli.isSet(QStringLiteral("version"))) {
            std::printf("fv_host %s\n", FV_VERSION);
            return 0;
        }
        // a mistyped option or a second database is refused before anything is opened or shown
        QStringList databases = cli.positionalArguments();
        if (cli.isSet(QStringLiteral("database"))) databases << cli.value(QStringLiteral("database"));
        const QString problem =
            !read ? cli.errorText()
            : databases.size() > 1
                ? QStringLiteral("one database only, not %1").arg(databases.join(QStringLiteral(", ")))
                : QString();
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "fv_host: %s\nfv_host --help lists the options.\n",
                         problem.toLocal8Bit().constData());
            return 2;
        }
    }

    QApplication app(argc, argv);
    // Qt took the environment's locale for the C library; files, SQL and numbers keep the point
    std::setlocale(LC_NUMERIC, "C");
    const QString here = QCoreApplication::applicationDirPath();
    QCommandLineParser cli;
    describe(cli, here);
    cli.process(app);

    QString path = cli.isSet(QStringLiteral("database")) ? cli.value(QStringLiteral("database"))
                                                         : cli.positionalArguments().value(0);
    // a shared server's database is the installation's: it is built apart (fv_demo_db), not here
    const bool server = dbserver::isConnectionString(path.toStdString());
    if (!server && path.isEmpty()) {
        path = QDir(here).filePath(QStringLiteral("demo.db"));
        {
            // built when missing, and anew when its schema is not this program's
            try {
                erp::demo::buildDemoDatabase(path.toStdString());
            } catch (const std::exception& e) {
                return fail(QStringLiteral("could not build the demo database %1: %2")
                                .arg(path, QString::fromUtf8(e.what())));
            }
        }
    } else if (!server && !QFileInfo::exists(path)) {
        return fail(QStringLiteral("no database file %1").arg(path));
    }
    // what may be shown, logged and stored of where the database is: never a password
    const QString shown = QString::fromStdString(dbserver::withoutPassword(path.toStdString()));

    std::unique_ptr<dbserver::Session> session;
    try {
        dbserver::SessionOptions o;
        o.path = path.toStdString();
        o.masterPath = cli.value(QStringLiteral("master")).toStdString();
        o.user = cli.value(QStringLiteral("user")).toStdString();
        o.createUser = false;
        bool whole = false;
        o.lockWaitSeconds = cli.value(QStringLiteral("lock-wait")).toInt(&whole);
        if (!whole || o.lockWaitSeconds < 0 || o.lockWaitSeconds > 3600)
            return fail(QStringLiteral("--lock-wait takes whole seconds from 0 to 3600, not %1")
                            .arg(cli.value(QStringLiteral("lock-wait"))));
        session = dbserver::Session::open(o);
        if (server && erp::schema::schemaVersion(*session) == 0)
            return fail(
                QStringLiteral("the database %1 holds no ERP tables (fv_demo_db builds the demo there)")
                    .arg(shown));
        erp::packages::registerPackages(*session);
        // what the database lacks of this program's schema, or its refusal naming the step
        erp::schema::loadSchema(*session);
        // The company reaches the plug-in as the session's own state, which adopting the session
        // hands over.
        session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; END;");
        dbserver::Binds c{{"EMPRESA", dbserver::Value(cli.value(QStringLiteral("company")).toStdString())}};
        session->execute(
            "BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(:EMPRESA); NIMBO.PKG_NIMBO.SET_PROGRAMA(8241); END;", c);
        // the session rows the plug-in reads once, in this order
        const std::pair<const char*, QString> rows[] = {
            {"*BDE*DATABASE NAME", shown},
            {"*BDE*USER NAME", cli.value(QStringLiteral("user"))},
            {"*BDE*LANGUAGE", cli.value(QStringLiteral("language"))}};
        int n = 1;
        for (const auto& [name, value] : rows) {
            dbserver::Binds b{{"N", dbserver::Value(name)},
                              {"V", dbserver::Value(value.toStdString())},
                              {"O", dbserver::Value(n++)}};
            session->execute("INSERT INTO nimbo.nimbo_session (name, c_value, n_value) VALUES (:N, :V, :O)",
                             b);
        }
    } catch (const std::exception& e) {
        return fail(
            QStringLiteral("could not open the database %1: %2").arg(shown, QString::fromUtf8(e.what())));
    }

    void* lib = dlopen(cli.value(QStringLiteral("plugin")).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return fail(QStringLiteral("could not load the plug-in: %1").arg(QString::fromLocal8Bit(dlerror())));
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto open = reinterpret_cast<OpenFn>(dlsym(lib, "Ex_F_FechamentoViagem"));
    auto libExit = reinterpret_cast<ExitFn>(dlsym(lib, "LibExit"));
    auto lastError = reinterpret_cast<ErrorFn>(dlsym(lib, "LibLastError"));
    if (!dbSync || !open || !libExit || !lastError)
        return fail(QStringLiteral("the plug-in lacks its entry points"));

    int status = 0;
    if (dbSync(nullptr, session.get(), nullptr) != 0) {
        status = fail(QStringLiteral("DBSync failed: %1").arg(QString::fromUtf8(lastError())));
    } else {
        const bool modal = !cli.isSet(QStringLiteral("modeless"));
        if (cli.isSet(QStringLiteral("close"))) closeWindowsOnceShown(app);
        if (open(nullptr, modal ? 1 : 0) != 0)
            status = fail(
                QStringLiteral("the trip-closing screen failed: %1").arg(QString::fromUtf8(lastError())));
        else if (!modal) {
            app.installEventFilter(new QuitWithLastWindow(&app));
            app.exec();
        }
    }
    if (libExit() != 0)
        status = fail(QStringLiteral("LibExit failed: %1").arg(QString::fromUtf8(lastError())));
    dlclose(lib);
    return status;
}
