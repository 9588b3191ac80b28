#pragma once
// What the system asks of the desktop: opening and printing a file, running a program and waiting
// for it, the temporary and special folders, the computer's and the terminal client's names and
// the clipboard. Programs are always started with an argument list, never through a shell.

#include <QString>
#include <QStringList>

namespace shell {

// The folder for files handed to outside viewers, with its trailing separator: the process's own,
// created on first use with a name that cannot be predicted, removed with what it holds at exit.
QString tempFolder();

// A file name built from data (a slip number, a stored attachment's name, a report title) made
// safe to write: folder parts and ".." dropped, characters file systems refuse replaced by "_",
// never empty. tempFilePath puts it in the temporary folder, which it cannot leave.
QString safeFileName(const QString& name);
QString tempFilePath(const QString& name);

// The desktop's opener for the file; false when the file does not exist or nothing opened it.
bool openFile(const QString& path);
// Sends the file to the print queue (lp); false when it does not exist or lp could not start.
bool printFile(const QString& path, const QString& queue = {});

// Starts program with args and waits for it, letting the application process its events; false
// when it could not be started. The exit code is given through exitCode when asked for.
bool runAndWait(const QString& program, const QStringList& args, int* exitCode = nullptr);
// The arguments of a Windows-style parameter text ("/s arquivo.dll"), split as a command line is.
QStringList splitArguments(const QString& parameters);

// Special folders by their shell number (CSIDL): 0 desktop, 5 documents, 26 the user's application
// data, 35 the application data of all users; empty text for any other.
QString specialFolder(int csidl);
constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_APPDATA = 26;
constexpr int CSIDL_COMMON_APPDATA = 35;
// Where the system's own programs are.
QString systemFolder();

QString computerName();
// The name of the machine a remote session comes from (CLIENTNAME, or the SSH client's address);
// empty for a local session.
QString terminalClientName();

void setClipboardText(const QString& text);
QString clipboardText();

} // namespace shell
