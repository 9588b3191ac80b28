/*
 * Opens, prints and merges files, and starts outside programs, with administrator rights where an
 * elevation program is found. ProgramaElevacao holds the one piece of shared state, read anew on
 * each privileged run. Installing the PDF libraries runs as a chain: InstalaDLLsPDF copies them to
 * the common data folder, RegistraDLL checks that the library loads, and registra runs regsvr32 on
 * it. The folder functions beneath give the paths that this chain needs.
 */
#include "src/data/FuncoesArquivos.h"

#include "platform/pdf/PdfMerge.h"
#include "platform/shell/Shell.h"
#include "platform/vcl/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

#include <exception>

QString MesclaPDF(const TStringList& arquivos, const QString& outName)
{
    const QString saida = shell::tempFilePath(outName);
    // The names go to the merge as a list: a name holding "|" stays one name.
    pdf::mergeFiles(arquivos, saida);
    return saida;
}

bool AbreArquivo(const QString& arquivo, void*)
{
    // Checked first because the desktop call returns nothing that is used here: a missing file is
    // the one failure the caller hears of.
    if (!QFileInfo::exists(arquivo)) {
        return false;
    }
    shell::openFile(arquivo);
    return true;
}

bool ImprimeArquivo(const QString& arquivo, void*)
{
    if (!QFileInfo::exists(arquivo)) {
        return false;
    }
    shell::printFile(arquivo);
    return true;
}

// The search of the path runs once, on the first call. The result is a reference to the static, so
// assigning to it changes how later privileged runs start, and an empty text turns elevation off.
QString& ProgramaElevacao()
{
    static QString p = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    return p;
}

bool ExecutaComoAdministrador(const QString& programa, const QString& parametros)
{
    QStringList args = shell::splitArguments(parametros);
    // With no elevation program the rights are those of this process, and the answer tells only
    // whether the program could be run.
    if (ProgramaElevacao().isEmpty()) {
        return shell::runAndWait(programa, args);
    }
    // The elevation program takes the target as its first argument: programa "x" with parameters
    // "a b" becomes the list x, a, b.
    args.prepend(programa);
    int code = 0;
    if (!shell::runAndWait(ProgramaElevacao(), args, &code)) {
        return false;
    }
    // The elevation program's own answers: 126 the user refused or was not allowed, 127 it could
    // not ask (no agent) or not start the program. Either way the program did not run.
    return code != 126 && code != 127;
}

namespace {

// Runs the registration program and tells what went wrong; empty when it registered.
QString registra(const QString& dll, bool registrar)
{
    QLibrary lib(dll);
    // resolve loads the library if need be, so a DLL without the entry is told apart here, before
    // a program is started for it.
    if (!lib.resolve("DllRegisterServer")) {
        return QStringLiteral("a DLL não tem a entrada DllRegisterServer");
    }
    lib.unload();
    const QString regsvr32 = CaminhoRegsvr32();
    if (regsvr32.isEmpty()) {
        return QStringLiteral("o programa regsvr32 não existe neste sistema");
    }
    QStringList args{registrar ? QStringLiteral("/s") : QStringLiteral("/u"), dll};
    // Starts as a failure, so that only an exit code of 0 really reported counts as registered.
    int code = -1;
    const bool ran = ProgramaElevacao().isEmpty()
                         ? shell::runAndWait(regsvr32, args, &code)
                         : shell::runAndWait(ProgramaElevacao(), QStringList{regsvr32} + args, &code);
    if (!ran) {
        return QStringLiteral("o programa %1 não pôde ser iniciado").arg(regsvr32);
    }
    return code == 0 ? QString()
                     : QStringLiteral("o programa %1 terminou com o código %2").arg(regsvr32).arg(code);
}

} // namespace

// The first parameter is unnamed and unused: registra finds the program through CaminhoRegsvr32.
// Exceptions derived from std::exception end in a dialog and do not reach the caller.
void RegistraDLL(const QString&, const QString& dll, bool registrar, bool avisar)
{
    try {
        QLibrary lib(dll);
        if (!lib.load()) {
            return; // not a library: nothing to register, nothing said
        }
        lib.unload();
        const QString falha = registra(dll, registrar);
        if (!falha.isEmpty()) {
            // Said whatever avisar asks: the component is not usable.
            vcl::MessageDlg(QStringLiteral("Atenção não foi possível registrar a DLL %1").arg(dll) +
                                QLatin1Char('\r') + falha,
                            vcl::mtError, {vcl::mbOK});
            return;
        }
        if (avisar) {
            vcl::MessageDlg(QStringLiteral("DLL %1 registrada com sucesso!").arg(dll), vcl::mtInformation,
                            {vcl::mbOK});
        }
    } catch (const std::exception& e) {
        vcl::MessageDlg(QStringLiteral("Atenção não foi possível registrar a DLL %1").arg(dll) +
                            QLatin1Char('\r') + QString::fromUtf8(e.what()),
                        vcl::mtError, {vcl::mbOK});
    }
}

void InstalaDLLsPDF(bool avisar)
{
    const QString origem = QCoreApplication::applicationDirPath();
    const QString destino = PastaDadosComuns() + QStringLiteral("/Brentova");
    QDir().mkpath(destino);
    const struct
    {
        const char* de;
        const char* para;
    } arquivos[] = {{"PDFSplitMerge.DLL", "PDFSplitMerge.DLL"}, {"pdfkit.dll", "pdfkit.DLL"}};
    for (const auto& a : arquivos) {
        const QString de = origem + QLatin1Char('/') + QLatin1String(a.de);
        const QString para = destino + QLatin1Char('/') + QLatin1String(a.para);
        // A copy already in the destination is kept, even when the source differs, and a missing
        // source is passed over. The registration below is tried in either case.
        if (QFileInfo::exists(de) && !QFileInfo::exists(para)) {
            QFile::copy(de, para);
        }
    }
    RegistraDLL(CaminhoRegsvr32(), destino + QStringLiteral("/PDFSplitMerge.DLL"), true, avisar);
}

bool DLLDisponivel(const QString& arquivo)
{
    // Loading is the whole test: a file that exists but lacks a library it depends on counts as
    // unavailable.
    QLibrary lib(arquivo);
    if (!lib.load()) {
        return false;
    }
    lib.unload();
    return true;
}

QString DiretorioSistema()
{
    return shell::systemFolder();
}

QString PastaEspecial(int csidl)
{
    return shell::specialFolder(csidl);
}

QString PastaDadosComuns()
{
    return PastaEspecial(shell::CSIDL_COMMON_APPDATA);
}

QString CaminhoRegsvr32()
{
    // An absent program gives an empty text, which registra reports instead of trying to start it.
    const QString p = DiretorioSistema() + QStringLiteral("/regsvr32.exe");
    return QFileInfo::exists(p) ? p : QString();
}
