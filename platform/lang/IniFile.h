#pragma once
// INI files read whole into memory: sections in file order, names of sections and keys in any
// letter case, the first of two equal keys winning, values kept whole after the first '='. Text in
// UTF-8 or UTF-16 (with their byte-order marks), or else in the Windows Latin code page.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lang {

class TMemIniFile
{
public:
    TMemIniFile() = default;
    // Reads the file; a missing or unreadable file leaves the object empty and returns false.
    bool LoadFromFile(const QString& path);
    void LoadFromBytes(const QByteArray& bytes);

    QStringList Sections() const;
    bool SectionExists(const QString& section) const;
    // The keys of a section in file order.
    QStringList ReadSection(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue = 0) const;

    // Bytes to text as the files come: a byte-order mark decides, else UTF-8 when valid, else the
    // Windows Latin code page.
    static QString DecodeText(const QByteArray& bytes);

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };
    const Section* Find(const QString& name) const;
    QList<Section> sections_;
};

} // namespace lang
