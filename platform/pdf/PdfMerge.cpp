#include "platform/pdf/PdfMerge.h"

#include "platform/pdf/TrueType.h"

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

// What makes a font or a picture what it is: its objects with the streams' bytes, the subset tag
// of its names left out (two files name one subset differently). A font's TrueType program is left
// out too, and handed back in programs: two subsets of one font are the same font once their
// glyphs are united.
void signature(QPDFObjectHandle h, std::string& out, std::vector<QPDFObjectHandle>* programs, int depth = 0)
{
    if (depth > 16) {
        out += "?";
        return;
    }
    if (h.isStream()) {
        StreamHash hash;
        h.pipeStreamData(&hash, nullptr, 0, qpdf_dl_none, true);
        out += "stream" + std::to_string(hash.size) + ":" + std::to_string(hash.value);
        signature(h.getDict(), out, programs, depth + 1);
    } else if (h.isDictionary()) {
        out += "<<";
        for (const std::string& k : h.getKeys()) {
            if (k == "/Length") {
                continue;
            }
            out += k + " ";
            QPDFObjectHandle v = h.getKey(k);
            if (k == "/FontFile2" && v.isStream() && programs != nullptr) {
                out += "program";
                programs->push_back(v);
                continue;
            }
            signature(v, out, programs, depth + 1);
        }
        out += ">>";
    } else if (h.isArray()) {
        out += "[";
        for (int i = 0; i < h.getArrayNItems(); ++i) {
            signature(h.getArrayItem(i), out, programs, depth + 1);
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

// Pages go into the merged file with their fonts and pictures shared: resources that are the same
// keep one copy, as every page of a batch of slips brings its own fonts and the bank's mark, which
// would make the merged file many times the size of its pages. Subsets of one TrueType font become
// one font with the glyphs of all. A resource already in the merged file is not copied again at
// all (copying a font's objects costs more than the rest of its page): it is taken off the page's
// list while the page is copied, and the copy's list names the resource the merged file holds.
class ResourceSharingCopier
{
public:
    explicit ResourceSharingCopier(QPDF& out) : target_(out) {}

    // The page's attributes inherited from its page tree must have been pushed to it (the source's
    // pushInheritedAttributesToPage), so that its resource lists are its own.
    void addPage(QPDFObjectHandle page)
    {
        struct Kind
        {
            const char* name;
            QPDFObjectHandle list;
            std::vector<std::pair<std::string, QPDFObjectHandle>> shared;  // key, resource of the merged file
            std::vector<std::pair<std::string, QPDFObjectHandle>> removed; // key, the page's own
            struct Fresh
            {
                std::string glyphs; // the signature of the font whatever its glyphs; empty if none
                std::string exact;
                std::string key;
            };
            std::vector<Fresh> fresh;
        };
        Kind kinds[] = {{"/Font", listOf(page, "/Font"), {}, {}, {}},
                        {"/XObject", listOf(page, "/XObject"), {}, {}, {}}};
        for (Kind& kind : kinds) {
            if (!kind.list.isDictionary()) {
                continue;
            }
            for (const std::string& key : kind.list.getKeys()) {
                QPDFObjectHandle resource = kind.list.getKey(key);
                if (!resource.isIndirect()) {
                    continue;
                }
                std::string sig, glyphs;
                std::vector<QPDFObjectHandle> programs;
                signature(resource, sig, &programs);
                if (programs.size() == 1) {
                    glyphs = "glyphs:" + sig;
                    const auto group = fonts_.find(glyphs);
                    if (group != fonts_.end() && unite(*group->second.program, programs.front())) {
                        kind.shared.emplace_back(key, group->second.font);
                        kind.removed.emplace_back(key, resource);
                        continue;
                    }
                    if (group != fonts_.end()) {
                        glyphs.clear(); // another font under that description: shared only as it stands
                    }
                    sig.clear();
                    signature(resource, sig, nullptr);
                }
                const auto it = seen_.find(sig);
                if (it == seen_.end()) {
                    kind.fresh.push_back({std::move(glyphs), std::move(sig), key});
                    continue;
                }
                kind.shared.emplace_back(key, it->second);
                kind.removed.emplace_back(key, resource);
            }
            for (const auto& [key, resource] : kind.removed) {
                kind.list.removeKey(key);
            }
        }
        auto restore = [&] {
            for (Kind& kind : kinds) {
                for (const auto& [key, resource] : kind.removed) {
                    kind.list.replaceKey(key, resource);
                }
            }
        };
        try {
            target_.addPage(page, false);
        } catch (...) {
            restore();
            throw;
        }
        restore();
        QPDFObjectHandle copied = target_.getAllPages().back();
        for (Kind& kind : kinds) {
            QPDFObjectHandle list = listOf(copied, kind.name);
            if (!list.isDictionary()) {
                continue;
            }
            for (const auto& [key, resource] : kind.shared) {
                list.replaceKey(key, resource);
            }
            // the resources this page brought first are the ones later pages share
            for (Kind::Fresh& f : kind.fresh) {
                QPDFObjectHandle resource = list.getKey(f.key);
                if (!resource.isIndirect()) {
                    continue;
                }
                if (!f.glyphs.empty()) {
                    startGroup(std::move(f.glyphs), resource);
                }
                seen_.emplace(std::move(f.exact), resource);
            }
        }
    }

    // The united fonts get their programs with every glyph of their pages.
    void finish()
    {
        for (auto& [og, program] : programs_) {
            if (!program->grown) {
                continue;
            }
            const QByteArray bytes = program->glyphs.program();
            program->stream.replaceStreamData(std::string(bytes.constData(), std::size_t(bytes.size())),
                                              QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            program->stream.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(bytes.size()));
        }
    }

private:
    // A font program of the merged file with the glyphs its fonts' pages draw. The simple and the
    // Type 0 font of one face share one program, and so share its union.
    struct Program
    {
        QPDFObjectHandle stream;
        pdf::ttf::Union glyphs;
        bool grown = false;
    };
    struct FontGroup
    {
        QPDFObjectHandle font; // in the merged file
        std::shared_ptr<Program> program;
    };

    static QPDFObjectHandle listOf(QPDFObjectHandle page, const char* kind)
    {
        QPDFObjectHandle resources = page.getKey("/Resources");
        return resources.isDictionary() ? resources.getKey(kind) : QPDFObjectHandle::newNull();
    }
    static QByteArray bytesOf(QPDFObjectHandle stream)
    {
        try {
            const std::shared_ptr<Buffer> b = stream.getStreamData(qpdf_dl_generalized);
            return QByteArray(reinterpret_cast<const char*>(b->getBuffer()), qsizetype(b->getSize()));
        } catch (const std::exception&) {
            return {};
        }
    }
    void startGroup(std::string sig, QPDFObjectHandle font)
    {
        std::vector<QPDFObjectHandle> found;
        std::string ignored;
        signature(font, ignored, &found);
        if (found.size() != 1) {
            return;
        }
        std::shared_ptr<Program>& program = programs_[found.front().getObjGen()];
        if (!program) {
            auto made = std::make_shared<Program>();
            made->stream = found.front();
            if (!made->glyphs.add(bytesOf(made->stream))) {
                programs_.erase(found.front().getObjGen());
                return;
            }
            program = made;
        }
        fonts_.emplace(std::move(sig), FontGroup{font, program});
    }
    static bool unite(Program& p, QPDFObjectHandle program)
    {
        bool grew = false;
        if (!p.glyphs.add(bytesOf(program), &grew)) {
            return false;
        }
        p.grown = p.grown || grew;
        return true;
    }

    QPDF& target_;
    std::map<std::string, QPDFObjectHandle> seen_;
    std::map<std::string, FontGroup> fonts_;
    std::map<QPDFObjGen, std::shared_ptr<Program>> programs_;
};

} // namespace

void mergeFiles(const QStringList& inputs, const QString& output)
{
    if (inputs.isEmpty()) {
        throw EPdfError(QStringLiteral("Nenhum arquivo PDF para juntar"));
    }
    QPDF out;
    out.emptyPDF();
    ResourceSharingCopier target(out);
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
    target.finish();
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
