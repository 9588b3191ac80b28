#pragma once
// Spreadsheet files (xlsx) written with libxlsxwriter, in the vocabulary of the spreadsheet
// component the report screens hold: a workbook of named sheets whose cells are set by column and
// row (both from 0), then written at once. Text stays text, also when it holds only digits
// (leading zeros of a CNPJ or an agreement number are data).

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <map>
#include <stdexcept>
#include <vector>

namespace xls {

class EXlsError : public std::runtime_error
{
public:
    explicit EXlsError(const QString& m) : std::runtime_error(m.toStdString()) {}
};

enum TExcelVersion
{
    xvExcel97,
    xvExcel2007
};

class TXLSWorksheet
{
public:
    QString Name;
    void SetAsString(int col, int row, const QString& v) { cells_[{row, col}] = v; }
    void SetAsFloat(int col, int row, double v) { cells_[{row, col}] = v; }
    void SetAsInteger(int col, int row, qint64 v) { cells_[{row, col}] = v; }
    void SetAsDateTime(int col, int row, const QDateTime& v) { cells_[{row, col}] = v; }
    QVariant Cell(int col, int row) const;
    // Column widths in characters of the default font; a column never set has the default width.
    static constexpr double DefaultColumnWidth = 8.43;
    double ColumnWidth(int col) const;
    void SetColumnWidth(int col, double width) { widths_[col] = width; }
    const std::map<int, double>& columnWidths() const { return widths_; }
    void Clear()
    {
        cells_.clear();
        widths_.clear();
    }
    const std::map<std::pair<int, int>, QVariant>& cells() const { return cells_; } // by (row, col)

private:
    std::map<std::pair<int, int>, QVariant> cells_;
    std::map<int, double> widths_;
};

class TXLSReadWriteII
{
public:
    TXLSReadWriteII() { sheets_.emplace_back(); }
    TExcelVersion Version = xvExcel2007;
    QString Filename;
    int SheetCount() const { return int(sheets_.size()); }
    TXLSWorksheet& Sheets(int i) { return sheets_.at(std::size_t(i)); }
    TXLSWorksheet& Add();
    // Writes the workbook to Filename; EXlsError tells why it could not (the folder does not
    // exist, no permission, the file is open elsewhere, the disk is full). Numbers are written
    // with a decimal point whatever the process's locale, as the file format requires.
    void Write();

private:
    std::vector<TXLSWorksheet> sheets_;
};

} // namespace xls
