#include "platform/pdf/PdfMerge.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace pdf {

namespace {

std::unique_ptr<QPDF> open(const QString& file)
{
    if (!QFileInfo(file).isFile()) {
        throw EPdfError(QStringLiteral("Arquivo PDF não encontrado: %1").arg(file));
    }
    auto q = std::make_unique<QPDF>();
    q->setSuppressWarnings(true);
    try {
        q->processFile(QFile::encodeName(file).constData());
    } catch (const std::exception& e) {
        throw EPdfError(
            QStringLiteral("O arquivo %1 não é um PDF válido: %2").arg(file, QString::fromUtf8(e.what())));
    }
    return q;
}

} // namespace

void mergeFiles(const QStringList& inputs, const QString& output)
{
    if (inputs.isEmpty()) {
        throw EPdfError(QStringLiteral("Nenhum arquivo PDF para juntar"));
    }
    std::vector<std::unique_ptr<QPDF>> sources; // pages are copied from these when written
    QPDF out;
    out.emptyPDF();
    QPDFPageDocumentHelper target(out);
    for (const QString& in : inputs) {
        sources.push_back(open(in));
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*sources.back()).getAllPages()) {
            target.addPage(page, false);
        }
    }
    // The inputs are read lazily, while the pages are written: an output named like one of them
    // goes to a new file beside it first, and takes the name only once it is whole.
    const QFileInfo dest(output);
    QTemporaryFile temp(dest.absolutePath() + QStringLiteral("/.") + dest.fileName() +
                        QStringLiteral(".XXXXXX"));
    auto failed = [&](const QString& why) {
        return EPdfError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(output, why));
    };
    if (!temp.open()) {
        throw failed(temp.errorString());
    }
    temp.close();
    try {
        const QByteArray file = QFile::encodeName(temp.fileName());
        QPDFWriter w(out, file.constData());
        w.setStaticID(false);
        w.write();
    } catch (const std::exception& e) {
        throw failed(QString::fromUtf8(e.what()));
    }
    const QFileDevice::Permissions keep = dest.exists() ? QFile::permissions(output)
                                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temp.fileName(), keep);
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(output).constData()) !=
        0) {
        throw failed(QString::fromLocal8Bit(std::strerror(errno)));
    }
    temp.setAutoRemove(false);
}

int pageCount(const QString& file)
{
    auto q = open(file);
    return int(QPDFPageDocumentHelper(*q).getAllPages().size());
}

void IPDFSplitMerge::Merge(const QString& strInFiles, const QString& strOutFile)
{
    mergeFiles(strInFiles.split(QLatin1Char('|'), Qt::SkipEmptyParts), strOutFile);
}

int IPDFSplitMerge::GetNumberOfPages(const QString& strFileName)
{
    return pageCount(strFileName);
}

void IPDFSplitMerge::Split(const QString& strInFile, const QString& strOutFilePrefix)
{
    auto src = open(strInFile);
    int n = 0;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*src).getAllPages()) {
        QPDF one;
        one.emptyPDF();
        QPDFPageDocumentHelper(one).addPage(page, false);
        const QString name = strOutFilePrefix + QString::number(++n) + QStringLiteral(".pdf");
        try {
            const QByteArray file = QFile::encodeName(name);
            QPDFWriter w(one, file.constData());
            w.write();
        } catch (const std::exception& e) {
            throw EPdfError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                .arg(name, QString::fromUtf8(e.what())));
        }
    }
}

} // namespace pdf
