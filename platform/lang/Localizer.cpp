#include "platform/lang/Localizer.h"

#include "platform/vcl/TableView.h"

#include "platform/vcl/Application.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace lang {

namespace {
QPointer<TcxLocalizer> activeLocalizer;
} // namespace

TcxLocalizer::TcxLocalizer(vcl::TComponent* owner, const QString& name)
    : vcl::TNonVisualComponent(owner, name)
{
}

TcxLocalizer::~TcxLocalizer()
{
    if (activeLocalizer == this) activeLocalizer = nullptr;
}

bool TcxLocalizer::LoadFromFile()
{
    bool loaded = ini_.LoadFromFile(FileName);
    SetLanguageIndex(languageIndex_);
    return loaded;
}

void TcxLocalizer::SetLanguageIndex(int index)
{
    int count = int(ini_.Sections().size());
    languageIndex_ = count == 0 ? index : std::clamp(index, 0, count - 1);
}

void TcxLocalizer::SetActive(bool active)
{
    active_ = active;
    // The grids ask the active localizer for their texts.
    vcl::SetGridTextSource([](const QString& key, const QString& own) { return GridText(key, own); });
    if (active)
        activeLocalizer = this;
    else if (activeLocalizer == this)
        activeLocalizer = nullptr;
}

QString TcxLocalizer::Text(const QString& key, const QString& ownText) const
{
    const QStringList languages = ini_.Sections();
    if (!active_ || languageIndex_ < 0 || languageIndex_ >= languages.size()) return ownText;
    const QString& section = languages[languageIndex_];
    return ini_.ValueExists(section, key) ? ini_.ReadString(section, key) : ownText;
}

TcxLocalizer* TcxLocalizer::ActiveLocalizer()
{
    return activeLocalizer;
}

QString GridTranslationFile()
{
    QString exe = vcl::Application->ExeName();
    QString dir = exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
    return QDir(dir).filePath(QString::fromLatin1(GridTranslationFileName));
}

QString GridText(const QString& key, const QString& ownText)
{
    TcxLocalizer* l = TcxLocalizer::ActiveLocalizer();
    return l ? l->Text(key, ownText) : ownText;
}

} // namespace lang
