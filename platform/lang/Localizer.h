#pragma once
// The grid library's texts (menus, filter and customisation dialogs, empty-grid notes) replaced
// by those of a translation file: an INI file with one section per language. The file's language
// does not follow the dispatcher's: its index is set on its own, counted from 0 and clamped to the
// languages the file has.

#include "platform/lang/IniFile.h"
#include "platform/vcl/Component.h"

namespace lang {

class TcxLocalizer : public vcl::TNonVisualComponent
{
    Q_OBJECT
public:
    TcxLocalizer(vcl::TComponent* owner, const QString& name);
    ~TcxLocalizer() override;

    QString FileName;
    // Reads FileName; false when there is no such file, which is no error.
    bool LoadFromFile();
    QStringList Languages() const { return ini_.Sections(); }
    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int index);
    bool Active() const { return active_; }
    // The active localizer is the one the grids ask.
    void SetActive(bool active);

    // The text of the chosen language, or the grid library's own text.
    QString Text(const QString& key, const QString& ownText) const;

    static TcxLocalizer* ActiveLocalizer();

private:
    TMemIniFile ini_;
    int languageIndex_ = 0;
    bool active_ = false;
};

// The name of the grid texts' translation file and its place beside the host program.
inline const char* const GridTranslationFileName = "traducaodevexpress.ini";
QString GridTranslationFile();

// What the grids show: the active localizer's text, or their own.
QString GridText(const QString& key, const QString& ownText);

} // namespace lang
