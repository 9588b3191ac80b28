#include "platform/pdf/PdfMerge.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

// What makes a font the font it is: its objects with the streams' bytes, the subset tag of its
// names left out (two files name one subset differently).
void signature(QPDFObjectHandle h, std::string& out, int depth = 0)
{
    if (depth > 16) {
        out += "?";
        return;
    }
    if (h.isStream()) {
        const std::shared_ptr<Buffer> data = h.getRawStreamData();
        const std::string_view bytes(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        out += "stream" + std::to_string(bytes.size()) + ":" +
               std::to_string(std::hash<std::string_view>{}(bytes));
        signature(h.getDict(), out, depth + 1);
    } else if (h.isDictionary()) {
        out += "<<";
        for (const std::string& k : h.getKeys()) {
            if (k == "/Length") {
                continue;
            }
            out += k + " ";
            signature(h.getKey(k), out, depth + 1);
        }
        out += ">>";
    } else if (h.isArray()) {
        out += "[";
        for (int i = 0; i < h.getArrayNItems(); ++i) {
            signature(h.getArrayItem(i), out, depth + 1);
            out += " ";
        }
        out += "]";
    } else if (h.isName()) {
        const std::string n = h.getName();
        const bool tagged =
            n.size() > 8 && n[7] == '+' &&
            std::all_of(n.begin() + 1, n.begin() + 7, [](char c) { return c >= 'A' && c <= 'Z'; });
        out += tagged ? "/" + n.substr(8) : n;
    } else {
        out += h.unparse();
    }
}

// The pages' fonts that are the same font share one copy: every page of a batch of slips brings
// its own, which would make the merged file many times the size of its pages.
void shareFonts(QPDFPageDocumentHelper& pages)
{
    std::map<std::string, QPDFObjectHandle> seen;
    for (QPDFPageObjectHelper& page : pages.getAllPages()) {
        QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
        if (!resources.isDictionary()) {
            continue;
        }
        QPDFObjectHandle fonts = resources.getKey("/Font");
        if (!fonts.isDictionary()) {
            continue;
        }
        for (const std::string& key : fonts.getKeys()) {
            QPDFObjectHandle font = fonts.getKey(key);
            if (!font.isIndirect()) {
                continue;
            }
            std::string sig;
            signature(font, sig);
            const auto [it, fresh] = seen.emplace(sig, font);
            if (!fresh) {
                fonts.replaceKey(key, it->second);
            }
        }
    }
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
    shareFonts(target);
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
        // the pages' streams are copied as they are, not uncompressed and compressed again
        w.setDecodeLevel(qpdf_dl_none);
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
