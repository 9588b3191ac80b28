#include "platform/pdf/PdfMerge.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pdf {

namespace {

std::unique_ptr<QPDF> open(const QString& file)
{
    if (!QFileInfo(file).isFile()) {
        throw EPdfError(QStringLiteral("Arquivo PDF não encontrado: %1").arg(file));
    }
    // The file is read whole and parsed from memory: parsing a file in place seeks and reads the
    // file again for every object, a system call each time, which costs more than the parsing.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        throw EPdfError(
            QStringLiteral("Não foi possível ler o arquivo PDF %1: %2").arg(file, f.errorString()));
    }
    auto bytes = std::make_unique<Buffer>(std::size_t(f.size()));
    if (f.read(reinterpret_cast<char*>(bytes->getBuffer()), f.size()) != f.size()) {
        throw EPdfError(
            QStringLiteral("Não foi possível ler o arquivo PDF %1: %2").arg(file, f.errorString()));
    }
    f.close();
    auto q = std::make_unique<QPDF>();
    q->setSuppressWarnings(true);
    try {
        const QByteArray name = QFile::encodeName(file);
        q->processInputSource(std::make_shared<BufferInputSource>(name.toStdString(), bytes.release(), true));
    } catch (const std::exception& e) {
        throw EPdfError(
            QStringLiteral("O arquivo %1 não é um PDF válido: %2").arg(file, QString::fromUtf8(e.what())));
    }
    return q;
}

// A stream's bytes as they stand in the file, hashed as they are read (FNV-1a), not gathered first.
class StreamHash : public Pipeline
{
public:
    StreamHash() : Pipeline("font signature", nullptr) {}
    void write(unsigned char const* data, size_t len) override
    {
        for (size_t i = 0; i < len; ++i) {
            value = (value ^ data[i]) * 0x100000001b3ULL;
        }
        size += len;
    }
    void finish() override {}

    std::uint64_t value = 0xcbf29ce484222325ULL;
    std::size_t size = 0;
};

// What makes a font the font it is: its objects with the streams' bytes, the subset tag of its
// names left out (two files name one subset differently).
void signature(QPDFObjectHandle h, std::string& out, int depth = 0)
{
    if (depth > 16) {
        out += "?";
        return;
    }
    if (h.isStream()) {
        StreamHash hash;
        h.pipeStreamData(&hash, nullptr, 0, qpdf_dl_none, true);
        out += "stream" + std::to_string(hash.size) + ":" + std::to_string(hash.value);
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

// Pages go into the merged file with their fonts shared: the pages' fonts that are the same font
// keep one copy, as every page of a batch of slips brings its own, which would make the merged file
// many times the size of its pages. A font already in the merged file is not copied again at all
// (copying a font's objects costs more than the rest of its page): it is taken off the page's font
// list while the page is copied, and the copy's list names the font the merged file holds.
class FontSharingCopier
{
public:
    explicit FontSharingCopier(QPDF& out) : target_(out) {}

    // The page's attributes inherited from its page tree must have been pushed to it (the source's
    // pushInheritedAttributesToPage), so that its font list is its own.
    void addPage(QPDFObjectHandle page)
    {
        QPDFObjectHandle fonts = fontsOf(page);
        std::vector<std::pair<std::string, QPDFObjectHandle>> shared;  // key, font of the merged file
        std::vector<std::pair<std::string, QPDFObjectHandle>> removed; // key, the page's own font
        std::vector<std::pair<std::string, std::string>> fresh;        // signature, key
        if (fonts.isDictionary()) {
            for (const std::string& key : fonts.getKeys()) {
                QPDFObjectHandle font = fonts.getKey(key);
                if (!font.isIndirect()) {
                    continue;
                }
                std::string sig;
                signature(font, sig);
                const auto it = seen_.find(sig);
                if (it == seen_.end()) {
                    fresh.emplace_back(std::move(sig), key);
                    continue;
                }
                shared.emplace_back(key, it->second);
                removed.emplace_back(key, font);
            }
            for (const auto& [key, font] : removed) {
                fonts.removeKey(key);
            }
        }
        try {
            target_.addPage(page, false);
        } catch (...) {
            restore(fonts, removed);
            throw;
        }
        restore(fonts, removed);
        QPDFObjectHandle copiedFonts = fontsOf(target_.getAllPages().back());
        if (!copiedFonts.isDictionary()) {
            return;
        }
        for (const auto& [key, font] : shared) {
            copiedFonts.replaceKey(key, font);
        }
        // the fonts this page brought first are the ones later pages share
        for (auto& [sig, key] : fresh) {
            QPDFObjectHandle font = copiedFonts.getKey(key);
            if (font.isIndirect()) {
                seen_.emplace(std::move(sig), font);
            }
        }
    }

private:
    static QPDFObjectHandle fontsOf(QPDFObjectHandle page)
    {
        QPDFObjectHandle resources = page.getKey("/Resources");
        return resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
    }
    static void restore(QPDFObjectHandle& fonts,
                        const std::vector<std::pair<std::string, QPDFObjectHandle>>& removed)
    {
        for (const auto& [key, font] : removed) {
            fonts.replaceKey(key, font);
        }
    }

    QPDF& target_;
    std::map<std::string, QPDFObjectHandle> seen_;
};

} // namespace

void mergeFiles(const QStringList& inputs, const QString& output)
{
    if (inputs.isEmpty()) {
        throw EPdfError(QStringLiteral("Nenhum arquivo PDF para juntar"));
    }
    QPDF out;
    out.emptyPDF();
    FontSharingCopier target(out);
    for (const QString& in : inputs) {
        // Each input's streams are copied as its pages are, so that the input is let go before the
        // next is read: a batch of a thousand slips never holds a thousand parsed files.
        const std::unique_ptr<QPDF> source = open(in);
        source->setImmediateCopyFrom(true);
        source->pushInheritedAttributesToPage();
        for (const QPDFObjectHandle& page : source->getAllPages()) {
            target.addPage(page);
        }
    }
    // An output named like an input goes to a new file beside it first, and takes the name only
    // once it is whole.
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
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*src).getAllPages();
    auto nameOf = [&](std::size_t i) {
        return strOutFilePrefix + QString::number(i + 1) + QStringLiteral(".pdf");
    };
    // A page written over the input would lose the rest of it: the names are checked before any page
    // is written, as the files they are (another spelling of the path, a symbolic or a hard link).
    const std::filesystem::path input(QFile::encodeName(strInFile).toStdString());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::error_code ec;
        if (std::filesystem::equivalent(input, QFile::encodeName(nameOf(i)).toStdString(), ec)) {
            throw EPdfError(
                QStringLiteral(
                    "Não foi possível gravar o arquivo %1: é o próprio arquivo %2, que seria perdido")
                    .arg(nameOf(i), strInFile));
        }
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        QPDF one;
        one.emptyPDF();
        QPDFPageDocumentHelper(one).addPage(pages[i], false);
        const QString name = nameOf(i);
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
