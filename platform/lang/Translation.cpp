#include "platform/lang/Translation.h"

#include "platform/vcl/Application.h"

#include <QVariant>

namespace lang {

TsiLangDispatcher::TsiLangDispatcher(vcl::TComponent* owner, const QString& name)
    : vcl::TNonVisualComponent(owner, name)
{
}

TsiLangDispatcher::~TsiLangDispatcher() = default;

QLocale LocaleOfLanguage(int language)
{
    switch (language) {
    case 2:
        return QLocale(QLocale::Spanish);
    case 3:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

void TsiLangDispatcher::SetActiveLanguage(int language)
{
    active_ = language;
    vcl::SetLocale(LocaleOfLanguage(language));
    for (const QPointer<TsiLang>& l : attached_)
        if (l) l->Apply();
}

TsiLang::TsiLang(vcl::TComponent* owner, const QString& name) : vcl::TNonVisualComponent(owner, name)
{
}

TsiLang::~TsiLang()
{
    if (dispatcher_) dispatcher_->attached_.removeAll(this);
}

void TsiLang::SetDispatcher(TsiLangDispatcher* dispatcher)
{
    if (dispatcher_) dispatcher_->attached_.removeAll(this);
    dispatcher_ = dispatcher;
    if (dispatcher) dispatcher->attached_.append(this);
    Apply();
}

int TsiLang::ActiveLanguage() const
{
    return dispatcher_ ? dispatcher_->ActiveLanguage() : ownLanguage_;
}

void TsiLang::SetActiveLanguage(int language)
{
    if (dispatcher_)
        dispatcher_->SetActiveLanguage(language);
    else
        ownLanguage_ = language;
    Apply();
}

void TsiLang::AddProperty(const QString& component, const QString& property, const QStringList& texts)
{
    for (Entry& e : properties_)
        if (e.component.compare(component, Qt::CaseInsensitive) == 0 && e.property == property) {
            e.texts = texts;
            return;
        }
    properties_.append({component, property, texts});
}

void TsiLang::AddString(const QString& key, const QStringList& texts)
{
    for (auto& s : strings_)
        if (s.first == key) {
            s.second = texts;
            return;
        }
    strings_.append({key, texts});
}

QString TsiLang::InLanguage(const QStringList& texts) const
{
    int i = ActiveLanguage() - 1;
    if (i >= 0 && i < texts.size() && !texts[i].isEmpty()) return texts[i];
    return texts.isEmpty() ? QString() : texts.first();
}

QString TsiLang::GetText(const QString& key) const
{
    for (const auto& s : strings_)
        if (s.first == key) return InLanguage(s.second);
    return {};
}

void TsiLang::Apply()
{
    vcl::TComponent* owner = Owner();
    if (!owner) return;
    for (const Entry& e : properties_) {
        vcl::TComponent* c =
            e.component.isEmpty() || e.component.compare(owner->Name(), Qt::CaseInsensitive) == 0
                ? owner
                : owner->FindComponent(e.component);
        if (!c) continue;
        const QString text = InLanguage(e.texts);
        if (e.property == QLatin1String("Caption"))
            c->SetCaption(text);
        else if (e.property == QLatin1String("Hint"))
            c->SetHint(text);
        else if (c->Self())
            c->Self()->setProperty(e.property.toUtf8().constData(), text);
    }
}

} // namespace lang
