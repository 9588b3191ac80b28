// The host program: opens the ERP database (the demo database, built when missing, by default),
// writes the session rows the plug-in reads, loads the plug-in and opens the trip-closing screen.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "platform/dbserver/Session.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <dlfcn.h>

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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fv_host"));
    const QString here = QCoreApplication::applicationDirPath();

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Opens the trip-closing screen of the ERP on a database."));
    cli.addHelpOption();
    cli.addPositionalArgument(QStringLiteral("database"),
                              QStringLiteral("The database file (default: the demo database)."));
    QCommandLineOption language(
        QStringList{QStringLiteral("l"), QStringLiteral("language")},
        QStringLiteral("User-interface language: 1 Portuguese, 2 Spanish, 3 English."), QStringLiteral("n"),
        QStringLiteral("1"));
    QCommandLineOption user(QStringList{QStringLiteral("u"), QStringLiteral("user")},
                            QStringLiteral("Database user."), QStringLiteral("name"),
                            QStringLiteral("NIMBO"));
    QCommandLineOption company(QStringList{QStringLiteral("c"), QStringLiteral("company")},
                               QStringLiteral("Company code."), QStringLiteral("code"), QStringLiteral("1"));
    QCommandLineOption plugin(QStringLiteral("plugin"), QStringLiteral("The plug-in library."),
                              QStringLiteral("path"),
                              QDir(here).filePath(QStringLiteral("libFechamentoViagem.so")));
    QCommandLineOption modeless(QStringLiteral("modeless"),
                                QStringLiteral("Open the screen without the modal flag."));
    cli.addOptions({language, user, company, plugin, modeless});
    cli.process(app);

    QString path = cli.positionalArguments().value(0);
    if (path.isEmpty()) {
        path = QDir(here).filePath(QStringLiteral("demo.db"));
        if (!QFileInfo::exists(path)) {
            try {
                erp::demo::buildDemoDatabase(path.toStdString());
            } catch (const std::exception& e) {
                return fail(QStringLiteral("could not build the demo database %1: %2")
                                .arg(path, QString::fromUtf8(e.what())));
            }
        }
    } else if (!QFileInfo::exists(path)) {
        return fail(QStringLiteral("no database file %1").arg(path));
    }

    std::unique_ptr<dbserver::Session> session;
    try {
        dbserver::SessionOptions o;
        o.path = path.toStdString();
        o.user = cli.value(user).toStdString();
        o.createUser = false;
        session = dbserver::Session::open(o);
        erp::packages::registerPackages(*session);
        session->execute("BEGIN NIMBO.SET_NLS_PARAMETERS; END;");
        dbserver::Binds c{{"EMPRESA", dbserver::Value(cli.value(company).toStdString())}};
        session->execute(
            "BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(:EMPRESA); NIMBO.PKG_NIMBO.SET_PROGRAMA(8241); END;", c);
        // the session rows the plug-in reads once, in this order
        const std::pair<const char*, QString> rows[] = {{"*BDE*DATABASE NAME", path},
                                                        {"*BDE*USER NAME", cli.value(user)},
                                                        {"*BDE*DEFAULT COMPANY", cli.value(company)},
                                                        {"*BDE*LANGUAGE", cli.value(language)}};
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
            QStringLiteral("could not open the database %1: %2").arg(path, QString::fromUtf8(e.what())));
    }

    void* lib = dlopen(cli.value(plugin).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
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
        bool modal = !cli.isSet(modeless);
        if (open(nullptr, modal ? 1 : 0) != 0)
            status = fail(
                QStringLiteral("the trip-closing screen failed: %1").arg(QString::fromUtf8(lastError())));
        else if (!modal)
            app.exec();
    }
    if (libExit() != 0)
        status = fail(QStringLiteral("LibExit failed: %1").arg(QString::fromUtf8(lastError())));
    dlclose(lib);
    return status;
}
