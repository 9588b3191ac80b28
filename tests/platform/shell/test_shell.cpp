// Shell services: names from data never leave the temporary folder; programs get their
// arguments as given, and the caller waits for them.

#include "platform/shell/Shell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Shell, FileNamesFromDataStayInTheTemporaryFolder)
{
    const struct
    {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Tit123456714122024153045.pdf", "Tit123456714122024153045.pdf"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\Windows\\boleto.pdf", "boleto.pdf"},
        {"/tmp/../home/x.pdf", "x.pdf"},
        {"..", "arquivo"},
        {"", "arquivo"},
        {"Relatório: Títulos a Receber?*.pdf", "Relatório_ Títulos a Receber__.pdf"},
        {"Tit12/3456.pdf", "3456.pdf"},
        {".oculto", "oculto"},
        {"nome. ", "nome"},
    };
    for (const auto& c : cases) {
        const QString safe = shell::safeFileName(QString::fromUtf8(c.name));
        EXPECT_EQ(safe, QString::fromUtf8(c.safe)) << c.name;
        const QString path = shell::tempFilePath(QString::fromUtf8(c.name));
        EXPECT_EQ(QFileInfo(path).absolutePath() + QLatin1Char('/'), shell::tempFolder()) << c.name;
    }
    EXPECT_TRUE(shell::tempFolder().endsWith(QLatin1Char('/')));
}

TEST(Shell, ProgramsGetTheirArgumentsAsGivenAndAreWaitedFor)
{
    QTemporaryDir dir;
    const QString odd = dir.filePath(QStringLiteral("a b; rm -rf $HOME `x`.txt"));
    ASSERT_TRUE(shell::runAndWait(QStringLiteral("touch"), {odd}));
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    QElapsedTimer t;
    t.start();
    int code = -1;
    ASSERT_TRUE(shell::runAndWait(QStringLiteral("sh"),
                                  {QStringLiteral("-c"), QStringLiteral("sleep 0.3; exit 3")}, &code));
    EXPECT_GE(t.elapsed(), 280);
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(shell::runAndWait(QStringLiteral("/nao/existe/programa"), {}));
    EXPECT_EQ(shell::splitArguments(QStringLiteral("/s \"C:\\Pasta Dados\\PDFSplitMerge.DLL\"")),
              (QStringList{"/s", "C:\\Pasta Dados\\PDFSplitMerge.DLL"}));
}

TEST(Shell, MissingFilesAreNeitherOpenedNorPrinted)
{
    EXPECT_FALSE(shell::openFile(QStringLiteral("/nao/existe.pdf")));
    EXPECT_FALSE(shell::printFile(QStringLiteral("/nao/existe.pdf")));
    EXPECT_TRUE(shell::specialFolder(77).isEmpty());
    EXPECT_FALSE(shell::specialFolder(shell::CSIDL_COMMON_APPDATA).isEmpty());
}

TEST(Shell, Clipboard)
{
    int argc = 1;
    char name[] = "test_shell";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    shell::setClipboardText(QStringLiteral("****** Mensagem Técnica ******"));
    EXPECT_EQ(shell::clipboardText(), QStringLiteral("****** Mensagem Técnica ******"));
}

} // namespace
