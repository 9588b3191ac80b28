#include "platform/xls/XLSReadWriteII.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace xls {

QVariant TXLSWorksheet::Cell(int col, int row) const
{
    auto it = cells_.find({row, col});
    return it == cells_.end() ? QVariant() : it->second;
}

double TXLSWorksheet::ColumnWidth(int col) const
{
    auto it = widths_.find(col);
    return it == widths_.end() ? DefaultColumnWidth : it->second;
}

TXLSWorksheet& TXLSReadWriteII::Add()
{
    sheets_.emplace_back();
    return sheets_.back();
}

namespace {

QString sheetName(const TXLSWorksheet& s, int i)
{
    QString n = s.Name.isEmpty() ? QStringLiteral("Sheet%1").arg(i + 1) : s.Name;
    for (QChar c : QStringLiteral("[]:*?/\\")) {
        n.replace(c, QLatin1Char('_'));
    }
    return n.left(31);
}

// Why a file cannot be created where the workbook is to go, in the user's words.
QString causeFor(const QString& path, int err)
{
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists()) {
        return QStringLiteral("a pasta %1 não existe").arg(fi.absolutePath());
    }
    if (err == EACCES || err == EPERM || err == EROFS) {
        return QStringLiteral("sem permissão para gravar em %1").arg(fi.absolutePath());
    }
    if (err == ENOSPC) {
        return QStringLiteral("não há espaço no disco");
    }
    return err ? QString::fromLocal8Bit(std::strerror(err)) : QString();
}

// libxlsxwriter prints numbers with the C library, which follows the numeric locale: under a
// Brazilian one a cell would read "5512,9". The writing thread takes the "C" locale meanwhile.
class NumerosComPonto
{
public:
    NumerosComPonto() : c_(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        if (c_) anterior_ = uselocale(c_);
    }
    ~NumerosComPonto()
    {
        if (!c_) return;
        uselocale(anterior_);
        freelocale(c_);
    }
    NumerosComPonto(const NumerosComPonto&) = delete;
    NumerosComPonto& operator=(const NumerosComPonto&) = delete;

private:
    locale_t c_;
    locale_t anterior_ = LC_GLOBAL_LOCALE;
};

} // namespace

void TXLSReadWriteII::Write()
{
    const NumerosComPonto numeros;
    if (Filename.isEmpty()) {
        throw EXlsError(QStringLiteral("Não foi informado o nome do arquivo da planilha"));
    }
    // libxlsxwriter only tells that it could not create the file; find out why before it tries.
    {
        QFile probe(Filename);
        const bool existed = probe.exists();
        errno = 0;
        if (!probe.open(QIODevice::ReadWrite)) {
            throw EXlsError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                .arg(Filename, causeFor(Filename, errno)));
        }
        probe.close();
        if (!existed) {
            probe.remove();
        }
    }
    const QByteArray name = QFile::encodeName(Filename);
    lxw_workbook* wb = workbook_new(name.constData());
    if (!wb) {
        throw EXlsError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(Filename, causeFor(Filename, errno)));
    }
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "dd/mm/yyyy hh:mm:ss");
    lxw_format* dayFormat = workbook_add_format(wb);
    format_set_num_format(dayFormat, "dd/mm/yyyy");
    for (int i = 0; i < SheetCount(); ++i) {
        const TXLSWorksheet& s = sheets_[std::size_t(i)];
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(s, i).toUtf8().constData());
        for (const auto& [col, width] : s.columnWidths())
            worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width, nullptr);
        for (const auto& [rc, v] : s.cells()) {
            const auto row = lxw_row_t(rc.first);
            const auto col = lxw_col_t(rc.second);
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::LongLong:
            case QMetaType::Int:
                worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
                break;
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                lxw_datetime d{dt.date().year(),   dt.date().month(),
                               dt.date().day(),    dt.time().hour(),
                               dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
                worksheet_write_datetime(ws, row, col, &d, dt.time() == QTime(0, 0) ? dayFormat : dateFormat);
                break;
            }
            default:
                worksheet_write_string(ws, row, col, v.toString().toUtf8().constData(), nullptr);
                break;
            }
        }
    }
    errno = 0;
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        const QString cause = causeFor(Filename, errno);
        throw EXlsError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2%3")
                .arg(Filename, QString::fromUtf8(lxw_strerror(rc)),
                     cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + QLatin1Char(')')));
    }
}

} // namespace xls
