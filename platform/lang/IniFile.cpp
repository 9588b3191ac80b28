#include "platform/lang/IniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace lang {

namespace {

// The characters that the Windows Latin code page puts where Latin-1 has control codes; 0 where it
// has none.
const char16_t cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        char16_t u = b >= 0x80 && b < 0xA0 && cp1252High[b - 0x80] ? cp1252High[b - 0x80] : char16_t(b);
        out += QChar(u);
    }
    return out;
}

} // namespace

QString TMemIniFile::DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return fromCp1252(bytes);
}

bool TMemIniFile::LoadFromFile(const QString& path)
{
    sections_.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    LoadFromBytes(f.readAll());
    return true;
}

void TMemIniFile::LoadFromBytes(const QByteArray& bytes)
{
    sections_.clear();
    const QString text = DecodeText(bytes);
    Section* current = nullptr;
    for (QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        QString line = raw.trimmed().toString();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            QString name = line.mid(1, line.size() - 2).trimmed();
            current = nullptr;
            for (Section& s : sections_)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0) current = &s;
            if (!current) {
                sections_.append({name, {}});
                current = &sections_.last();
            }
            continue;
        }
        int eq = int(line.indexOf(QLatin1Char('=')));
        if (!current || eq <= 0) continue; // text before the first section, or a line that is no value
        QString key = line.left(eq).trimmed();
        bool known = false;
        for (const Entry& e : current->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) known = true;
        if (!known) current->entries.append({key, line.mid(eq + 1)});
    }
}

const TMemIniFile::Section* TMemIniFile::Find(const QString& name) const
{
    for (const Section& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

QStringList TMemIniFile::Sections() const
{
    QStringList names;
    for (const Section& s : sections_)
        names << s.name;
    return names;
}

bool TMemIniFile::SectionExists(const QString& section) const
{
    return Find(section) != nullptr;
}

QStringList TMemIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = Find(section))
        for (const Entry& e : s->entries)
            keys << e.key;
    return keys;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const
{
    if (const Section* s = Find(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const Section* s = Find(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return defaultValue;
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    int v = ReadString(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

} // namespace lang
