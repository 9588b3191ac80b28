// Spreadsheet files: cells keep their kinds (digit-only text stays text), and a file that cannot
// be written says why.

#include "platform/xls/XLSReadWriteII.h"

#include <QDir>
#include <QFile>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <unistd.h>

namespace {

// Checks the spreadsheet writer through the files it leaves on disk. Each test builds a workbook
// in a temporary folder that goes away with the test, fills cells through the sheet reference and
// calls Write. The first three then unpack parts of the zipped result with the external unzip
// program and match the raw XML, so they depend on its exact spelling, attribute order included.
// The last one looks at the text of the exception instead. When unzip cannot start or finds no
// such part, the text comes back empty and the content checks fail.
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
    // A new workbook already has a first sheet, which the other tests use without Add; this makes
    // the second, found below as Sheet2.
    x.Add();
    auto& s = x.Sheets(0);
    s.Name = QStringLiteral("Relatório");
    // Column comes first, then row, both from zero: (0, 1) is A2 and (1, 1) is B2.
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
    // t="s" marks a cell that holds an index into the shared strings, so the text itself is looked
    // for in the other part.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A2\" t=\"s\">"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B2\"><v>1234.5</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\"><v>42</v></c>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>46371</v>"))); // 15/12/2026 as a day number
    const QString book = member(x.Filename, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(book.contains(QStringLiteral("name=\"Relatório\"")));
    EXPECT_TRUE(book.contains(QStringLiteral("name=\"Sheet2\"")));
}

// Every number of a sheet, as written in its <v> elements.
QStringList numbers(const QString& sheet)
{
    QStringList l;
    // Group 1 is the optional style, group 2 the value. A cell with a t attribute does not match,
    // which keeps shared string indexes out of the list.
    static const QRegularExpression v(QStringLiteral("<c r=\"[A-Z]+[0-9]+\"( s=\"[0-9]+\")?><v>([^<]*)</v>"));
    for (auto it = v.globalMatch(sheet); it.hasNext();)
        l << it.next().captured(2);
    return l;
}

TEST(Xls, NumbersKeepTheirPointUnderABrazilianLocale)
{
    // a Brazilian workstation's C library writes decimal commas unless told otherwise
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8")) GTEST_SKIP() << "no pt_BR.UTF-8 locale on this machine";
    QTemporaryDir dir;
    xls::TXLSReadWriteII x;
    x.Filename = dir.filePath(QStringLiteral("valores.xlsx"));
    auto& s = x.Sheets(0);
    const double valores[] = {5512.9, 375.07, -1087.78, 0.5, 1e-7, 123456789.25};
    for (int i = 0; i < int(std::size(valores)); ++i)
        s.SetAsFloat(0, i, valores[i]);
    // Goes in the row after the six values; noon adds half a day to the day number.
    s.SetAsDateTime(0, int(std::size(valores)), QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
    x.Write();
    // The locale belongs to the whole process, so it is restored before the assertions: a failing
    // ASSERT_EQ leaves the test at once.
    std::setlocale(LC_ALL, before.c_str());
    const QStringList lidos = numbers(member(x.Filename, QStringLiteral("xl/worksheets/sheet1.xml")));
    ASSERT_EQ(lidos.size(), int(std::size(valores)) + 1);
    for (int i = 0; i < int(std::size(valores)); ++i) {
        bool ok = false;
        EXPECT_DOUBLE_EQ(lidos[i].toDouble(&ok), valores[i]) << lidos[i].toStdString();
        EXPECT_TRUE(ok) << lidos[i].toStdString();
    }
    EXPECT_EQ(lidos.last(), QStringLiteral("46371.5"));
}

TEST(Xls, ColumnWidthsAreWritten)
{
    QTemporaryDir dir;
    xls::TXLSReadWriteII x;
    x.Filename = dir.filePath(QStringLiteral("larguras.xlsx"));
    auto& s = x.Sheets(0);
    EXPECT_DOUBLE_EQ(s.ColumnWidth(0), xls::TXLSWorksheet::DefaultColumnWidth);
    // Column 1 counted from zero is column 2 in the file's min and max.
    s.SetColumnWidth(1, 23);
    s.SetAsString(1, 0, QStringLiteral("Razão Social"));
    EXPECT_DOUBLE_EQ(s.ColumnWidth(1), 23);
    x.Write();
    const QString sheet = member(x.Filename, QStringLiteral("xl/worksheets/sheet1.xml"));
    // The stored width is larger than the 23 asked for and read back; digits after 23.7 are left
    // open.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<col min=\"2\" max=\"2\" width=\"23\\.7"))))
        << sheet.toStdString();
}

TEST(Xls, AFileThatCannotBeWrittenTellsTheCause)
{
    QTemporaryDir dir;
    // Returns the error's message, or an empty string when the write succeeds.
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
    // Without write permission the folder can be entered and listed, but no file can be created in
    // it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString m = messageFor(locked + QStringLiteral("/rel.xlsx"));
    if (geteuid() != 0) { // root writes anywhere
        EXPECT_TRUE(m.contains(QStringLiteral("sem permissão"))) << m.toStdString();
    }
    EXPECT_FALSE(messageFor(dir.path()).isEmpty()); // a folder in place of the file
}

} // namespace
