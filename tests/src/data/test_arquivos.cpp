// The routines that reach outside the database: PDF merge into the temporary folder, programs run
// with argument lists and waited for, and library registration that says what really happened.

#include "src/data/FuncoesArquivos.h"
#include "src/data/FuncoesTexto.h"

#include "platform/pdf/PdfMerge.h"
#include "platform/report/Render.h"
#include "platform/shell/Shell.h"
#include "tests/support/vcl/VclTesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

using vcl::testing::DialogScript;

namespace {

// Each test runs with a scripted dialog service in place of the current one, so the message boxes
// a routine raises are checked against the script.
class Arquivos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vcl::testing::EnsureApplication();
        previous = vcl::SetDialogService(&script);
        // The setting is returned by reference and outlives a test, so it is emptied before each
        // one.
        ProgramaElevacao().clear(); // no elevation prompt in tests
    }
    void TearDown() override
    {
        script.Verify();
        // The earlier service goes back here because `script` is destroyed with the fixture.
        vcl::SetDialogService(previous);
    }
    // Builds a document of one page with one text on it, so the page count of a merge equals the
    // number of files merged.
    void writePdf(const QString& path, const QString& text)
    {
        rpt::Document d;
        rpt::Page pg;
        rpt::Primitive p;
        p.x = p.y = 20;
        p.w = 100;
        p.h = 8;
        p.text = text;
        p.font = d.fontIndex(rpt::FontSpec{});
        // Both insertions copy, so the item must be complete before it joins the page, and the
        // page before it joins the document.
        pg.items.push_back(p);
        d.pages.push_back(pg);
        rpt::writePdf(d, path);
    }
    DialogScript script;
    vcl::DialogService* previous = nullptr;
};

TEST_F(Arquivos, MergedPdfGoesToTheTemporaryFolderUnderASafeName)
{
    QTemporaryDir dir;
    TStringList files;
    for (const char* n : {"a", "b", "c"}) {
        files << dir.filePath(QString::fromLatin1(n) + QStringLiteral(".pdf"));
        writePdf(files.back(), QString::fromLatin1(n));
    }
    // The folders in the requested name are dropped and the bar becomes an underscore, so the
    // result cannot land outside the temporary folder.
    const QString out = MesclaPDF(files, QStringLiteral("../../Boletos|Junho.pdf"));
    EXPECT_EQ(out, shell::tempFolder() + QStringLiteral("Boletos_Junho.pdf"));
    EXPECT_EQ(pdf::pageCount(out), 3);
    // The merged file lies outside `dir`, which removes only its own contents.
    QFile::remove(out);
    EXPECT_THROW(MesclaPDF({dir.filePath(QStringLiteral("falta.pdf"))}, QStringLiteral("x.pdf")),
                 pdf::EPdfError);
}

// The slips' files are in the temporary folder, where the merged file goes too: a merge named
// like one of them keeps that slip's page and adds the others.
TEST_F(Arquivos, MergedPdfNamedLikeOneOfItsInputsKeepsThatInput)
{
    TStringList files;
    for (const char* n : {"TitMescla1", "TitMescla2"}) {
        files << shell::tempFilePath(QString::fromLatin1(n) + QStringLiteral(".pdf"));
        writePdf(files.back(), QString::fromLatin1(n));
    }
    const QString out = MesclaPDF(files, QStringLiteral("TitMescla1.pdf"));
    // Output and first input are the same path, so the two pages counted next show that the
    // input's page was taken before the file was replaced.
    EXPECT_EQ(out, files.front());
    EXPECT_EQ(pdf::pageCount(out), 2);
    EXPECT_EQ(pdf::pageCount(files.back()), 1);
    for (const QString& f : files)
        QFile::remove(f);
}

TEST_F(Arquivos, MissingFilesAreNotHandedToTheDesktop)
{
    EXPECT_FALSE(AbreArquivo(QStringLiteral("/nao/existe.pdf")));
    EXPECT_FALSE(ImprimeArquivo(QStringLiteral("/nao/existe.pdf")));
}

TEST_F(Arquivos, ProgramsAreWaitedForAndTheirParametersAreArguments)
{
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(ExecutaComoAdministrador(QStringLiteral("sleep"), QStringLiteral("0.3")));
    // A call that returned as soon as the program started would take almost no time; 280 instead
    // of 300 allows for timer tolerance.
    EXPECT_GE(t.elapsed(), 280);
    // Split at the blank, or cut at the semicolon by a shell, this name would leave other files;
    // the folder must hold exactly this one.
    const QString odd = dir.filePath(QStringLiteral("x; touch y"));
    EXPECT_TRUE(ExecutaComoAdministrador(QStringLiteral("touch"), QLatin1Char('"') + odd + QLatin1Char('"')));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("x; touch y")});
    // A program that cannot be started gives false, not an exception.
    EXPECT_FALSE(
        ExecutaComoAdministrador(QStringLiteral("/nao/existe/regsvr32"), QStringLiteral("/s x.dll")));
}

// The elevation program runs the program when the user agrees, and ends with 126 or 127 of its
// own when the user refuses or it cannot ask: then nothing ran.
TEST_F(Arquivos, RefusedElevationIsNotReportedAsRun)
{
    QTemporaryDir dir;
    // Writes a small shell script to act as the elevation program. It is closed before use so its
    // text is on disk, and the owner's execute permission lets it be started.
    auto elevacao = [&](const char* nome, const char* corpo) {
        const QString path = dir.filePath(QString::fromLatin1(nome));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + corpo + "\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    };
    // The program run is `touch` on this file, so its existence shows whether the program ran,
    // independently of the returned value.
    const QString marca = dir.filePath(QStringLiteral("rodou"));
    // The scripts receive the program and its arguments as "$@". The second runs it and then ends
    // with 3, which still counts as run because just 126 and 127 mean refusal.
    const struct
    {
        const char* nome;
        const char* corpo;
        bool resultado;
    } casos[] = {
        {"aceita", "exec \"$@\"", true},
        {"aceita_programa_falha", "\"$@\"; exit 3", true}, // the program's own code is not examined
        {"recusa", "exit 126", false},
        {"sem_agente", "exit 127", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A marker left by the previous case would make a refused one look as if it had run.
        QFile::remove(marca);
        ProgramaElevacao() = elevacao(c.nome, c.corpo);
        EXPECT_EQ(
            ExecutaComoAdministrador(QStringLiteral("touch"), QLatin1Char('"') + marca + QLatin1Char('"')),
            c.resultado);
        EXPECT_EQ(QFile::exists(marca), c.resultado);
    }
    ProgramaElevacao().clear();
}

TEST_F(Arquivos, RegistrationSaysWhatReallyHappened)
{
    QTemporaryDir dir;
    const QString notALibrary = dir.filePath(QStringLiteral("PDFSplitMerge.DLL"));
    QFile f(notALibrary);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MZ not really");
    f.close();
    // The file exists but cannot be loaded, so being available means more than being present on
    // disk.
    EXPECT_FALSE(DLLDisponivel(notALibrary));
    RegistraDLL(CaminhoRegsvr32(), notALibrary, true, true); // nothing to register, nothing said

    Dl_info info{};
    // Asks the loader which file holds `qVersion`, which gives a real, loadable library without
    // writing its path into the test.
    ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&qVersion), &info));
    const QString qtCore = QString::fromLocal8Bit(info.dli_fname);
    EXPECT_TRUE(DLLDisponivel(qtCore));
    // A library without the registration entry registers nothing: no success is reported.
    script.Expect(vcl::mtError,
                  QStringLiteral("Atenção não foi possível registrar a DLL %1\ra DLL não tem a entrada "
                                 "DllRegisterServer")
                      .arg(qtCore));
    RegistraDLL(CaminhoRegsvr32(), qtCore, true, true);
}

TEST_F(Arquivos, InstallingTwiceCopiesOnlyTheFirstTime)
{
    QTemporaryDir common;
    // The variable redirects the common data folder to a temporary one, as the check on
    // `PastaDadosComuns` confirms.
    qputenv("FV_COMMON_APPDATA", common.path().toLocal8Bit());
    const QString host = QCoreApplication::applicationDirPath();
    const QString source = host + QStringLiteral("/PDFSplitMerge.DLL");
    const QString kit = host + QStringLiteral("/pdfkit.dll");
    for (const QString& s : {source, kit}) {
        QFile f(s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("primeira");
    }
    EXPECT_EQ(PastaDadosComuns(), common.path());
    InstalaDLLsPDF(true);
    // The copy's extension is in capitals while the source's is not, which matters where file
    // names are case-sensitive.
    const QString target = common.path() + QStringLiteral("/Brentova/pdfkit.DLL");
    ASSERT_TRUE(QFile::exists(target));
    ASSERT_TRUE(QFile::exists(common.path() + QStringLiteral("/Brentova/PDFSplitMerge.DLL")));
    // The source now differs from the installed copy, so finding "primeira" afterwards proves that
    // an existing target is left as it is.
    QFile s(kit);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("segunda");
    s.close();
    InstalaDLLsPDF(true);
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("primeira"));
    // The sources were written beside the test program, outside the temporary folder, so they are
    // removed by hand.
    QFile::remove(source);
    QFile::remove(kit);
    qunsetenv("FV_COMMON_APPDATA");
}

} // namespace
