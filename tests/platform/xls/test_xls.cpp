// Spreadsheet files: cells keep their kinds (digit-only text stays text), and a file that cannot
// be written says why.

#include "platform/xls/XLSReadWriteII.h"

#include <QDir>
#include <QFile>

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString member(const QString& xlsx, const QString& name)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(Xls, CellsKeepTheirKindsAndDigitOnlyTextStaysText)
{
    QTemporaryDir dir;
    xls::TXLSReadWriteII x;
    x.Filename = dir.filePath(QStringLiteral("relatorio.xlsx"));
    x.Add();
    auto& s = x.Sheets(0);
    s.Name = QStringLiteral("Relatório");
    s.SetAsString(0, 0, QStringLiteral("CNPJ"));
    s.SetAsString(1, 0, QStringLiteral("Valor"));
    s.SetAsString(0, 1, QStringLiteral("00123456000199"));
    s.SetAsFloat(1, 1, 1234.5);
    s.SetAsInteger(2, 1, 42);
    s.SetAsDateTime(3, 1, QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    x.Write();
    const QString sheet = member(x.Filename, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = member(x.Filename, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>00123456000199</t>"))) << strings.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A2\" t=\"s\">"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B2\"><v>1234.5</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\"><v>42</v></c>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>46371</v>"))); // 15/12/2026 as a day number
    const QString book = member(x.Filename, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(book.contains(QStringLiteral("name=\"Relatório\"")));
    EXPECT_TRUE(book.contains(QStringLiteral("name=\"Sheet2\"")));
}

TEST(Xls, AFileThatCannotBeWrittenTellsTheCause)
{
    QTemporaryDir dir;
    auto messageFor = [](const QString& path) {
        xls::TXLSReadWriteII x;
        x.Filename = path;
        x.Sheets(0).SetAsString(0, 0, QStringLiteral("a"));
        try {
            x.Write();
        } catch (const xls::EXlsError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_EQ(
        messageFor(dir.filePath(QStringLiteral("falta/rel.xlsx"))),
        QStringLiteral("Não foi possível gravar o arquivo %1: a pasta %2 não existe")
            .arg(dir.filePath(QStringLiteral("falta/rel.xlsx")), dir.filePath(QStringLiteral("falta"))));
    const QString locked = dir.filePath(QStringLiteral("fechada"));
    QDir().mkdir(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString m = messageFor(locked + QStringLiteral("/rel.xlsx"));
    if (geteuid() != 0) { // root writes anywhere
        EXPECT_TRUE(m.contains(QStringLiteral("sem permissão"))) << m.toStdString();
    }
    EXPECT_FALSE(messageFor(dir.path()).isEmpty()); // a folder in place of the file
}

} // namespace
