#pragma once
// Translations of the screens. The dispatcher holds the active language (1 Portuguese, 2 Spanish,
// 3 English); each form that carries a translation component attaches it to the dispatcher and
// shows its captions, hints and keyed texts ("IDS_0") in that language. An empty translation, or a
// language the component has no text for, shows the Portuguese text.

#include "platform/vcl/Component.h"

#include <QLocale>
#include <QPointer>
#include <QStringList>

namespace lang {

class TsiLang;

class TsiLangDispatcher : public vcl::TNonVisualComponent
{
    Q_OBJECT
public:
    TsiLangDispatcher(vcl::TComponent* owner, const QString& name);
    ~TsiLangDispatcher() override;

    // The names of the languages in their order; the first is the one the texts are written in.
    QStringList LangNames{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    int ActiveLanguage() const { return active_; }
    // Any number is taken as it is; the attached components show it at once, and the screens take
    // the language's locale (Portuguese of Brazil for any number but 2 and 3).
    void SetActiveLanguage(int language);

private:
    friend class TsiLang;
    QList<QPointer<TsiLang>> attached_;
    int active_ = 1;
};

class TsiLang : public vcl::TNonVisualComponent
{
    Q_OBJECT
public:
    TsiLang(vcl::TComponent* owner, const QString& name);
    ~TsiLang() override;

    TsiLangDispatcher* Dispatcher() const { return dispatcher_; }
    // Attaching shows the dispatcher's language at once.
    void SetDispatcher(TsiLangDispatcher* dispatcher);
    // The dispatcher's language, or the component's own when it has none.
    int ActiveLanguage() const;
    void SetActiveLanguage(int language);

    // The texts of one property of one of the owner's components (the owner itself by its name or
    // an empty one), one per language in the dispatcher's order. "Caption" and "Hint" are known to
    // every component; other properties are set as Qt properties.
    void AddProperty(const QString& component, const QString& property, const QStringList& texts);
    void AddCaption(const QString& component, const QStringList& texts)
    {
        AddProperty(component, "Caption", texts);
    }
    void AddHint(const QString& component, const QStringList& texts)
    {
        AddProperty(component, "Hint", texts);
    }
    // A keyed text of the form ("IDS_0").
    void AddString(const QString& key, const QStringList& texts);
    // The keyed text in the active language; an unknown key gives an empty text.
    QString GetText(const QString& key) const;

    // Shows every property in the active language.
    void Apply();

private:
    struct Entry
    {
        QString component;
        QString property;
        QStringList texts;
    };
    QString InLanguage(const QStringList& texts) const;

    QList<Entry> properties_;
    QList<std::pair<QString, QStringList>> strings_;
    QPointer<TsiLangDispatcher> dispatcher_;
    int ownLanguage_ = 1;
};

// The locale of a language of the dispatcher: 1 (and any unknown number) Portuguese of Brazil,
// 2 Spanish, 3 English.
QLocale LocaleOfLanguage(int language);

} // namespace lang
