#include "platform/shell/Shell.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <map>
#include <memory>

namespace shell {

QString tempFolder()
{
    // A folder of this process alone, under a name no one can guess, readable by its user only and
    // removed when the process ends: a file written there cannot be replaced by another user
    // before it is read back, and two processes never write each other's files. One per system
    // temporary folder, made again when someone removed it.
    static std::map<QString, std::unique_ptr<QTemporaryDir>> own;
    const QString base = QDir::tempPath();
    std::unique_ptr<QTemporaryDir>& d = own[base];
    if (!d || !d->isValid() || !QFileInfo(d->path()).isDir())
        d = std::make_unique<QTemporaryDir>(base + QStringLiteral("/fv-XXXXXX"));
    QString t = d->isValid() ? d->path() : base;
    if (!t.endsWith(QLatin1Char('/'))) {
        t += QLatin1Char('/');
    }
    return t;
}

QString safeFileName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.section(QLatin1Char('/'), -1); // the last part: folders go
    QString out;
    out.reserve(n.size());
    for (QChar c : n) {
        const bool refused = c.unicode() < 32 || QStringLiteral("<>:\"|?*").contains(c);
        out += refused ? QLatin1Char('_') : c;
    }
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.'))) {
        out.remove(0, 1); // "..", and names the file list would hide
    }
    while (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))) {
        out.chop(1);
    }
    return out.isEmpty() ? QStringLiteral("arquivo") : out;
}

QString tempFilePath(const QString& name)
{
    return tempFolder() + safeFileName(name);
}

bool openFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool printFile(const QString& path, const QString& queue)
{
    if (!QFileInfo::exists(path)) {
        return false;
    }
    QStringList args;
    if (!queue.isEmpty()) {
        args << QStringLiteral("-d") << queue;
    }
    args << QStringLiteral("--") << path;
    return QProcess::startDetached(QStringLiteral("lp"), args);
}

bool runAndWait(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    if (!p.waitForStarted()) {
        return false;
    }
    // The screens stay alive while it runs.
    while (!p.waitForFinished(20)) {
        if (p.state() == QProcess::NotRunning) {
            break;
        }
        QCoreApplication::processEvents();
    }
    if (exitCode) {
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return true;
}

QStringList splitArguments(const QString& parameters)
{
    return QProcess::splitCommand(parameters);
}

QString specialFolder(int csidl)
{
    auto first = [](QStandardPaths::StandardLocation l) {
        const QStringList p = QStandardPaths::standardLocations(l);
        return p.isEmpty() ? QString() : p.first();
    };
    switch (csidl) {
    case CSIDL_DESKTOP:
        return first(QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL:
        return first(QStandardPaths::DocumentsLocation);
    case CSIDL_APPDATA:
        return first(QStandardPaths::GenericDataLocation);
    case CSIDL_COMMON_APPDATA: {
        // The shared data folder of the installation; the last of the system's data folders.
        const QString set = qEnvironmentVariable("FV_COMMON_APPDATA");
        if (!set.isEmpty()) {
            return set;
        }
        const QStringList p = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        return p.isEmpty() ? QString() : p.last();
    }
    default:
        return {};
    }
}

QString systemFolder()
{
    return QStringLiteral("/usr/bin");
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

QString terminalClientName()
{
    const QString client = qEnvironmentVariable("CLIENTNAME");
    if (!client.isEmpty()) {
        return client;
    }
    const QString ssh = qEnvironmentVariable("SSH_CLIENT");
    return ssh.section(QLatin1Char(' '), 0, 0);
}

void setClipboardText(const QString& text)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        app->clipboard()->setText(text);
    }
}

QString clipboardText()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return app->clipboard()->text();
    }
    return {};
}

} // namespace shell
