#include "platform/vcl/Application.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Guard.h"

#include <QApplication>
#include <QCursor>
#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>
#include <QtDebug>

#include <clocale>

namespace vcl {

namespace {
TApplication applicationInstance;
TScreen screenInstance;
} // namespace

TApplication* const Application = &applicationInstance;
TScreen* const Screen = &screenInstance;

bool Guard(QObject* sender, const std::function<void()>& fn) noexcept
{
    // What a form does while it is being freed (pages removed, focus moving) is no user's action.
    if (const TComponent* c = ComponentOf(sender); c && c->InDestruction()) return false;
    return GuardAlways(sender, fn);
}

namespace {
// The event-loop level of the innermost guarded handler running on this thread, -1 for none: a
// dialog's loop that such a handler runs is a level further in, where nothing guards yet.
thread_local int guardedLevel = -1;

int loopLevel()
{
    QThread* t = QThread::currentThread();
    return t ? t->loopLevel() : 0;
}
} // namespace

bool GuardAlways(QObject* sender, const std::function<void()>& fn) noexcept
{
    struct Level
    {
        int outer = guardedLevel;
        Level() { guardedLevel = loopLevel(); }
        ~Level() { guardedLevel = outer; }
    };
    try {
        Level level;
        fn();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        Application->HandleException(sender, e);
    } catch (...) {
        Application->HandleException(sender, Exception(QStringLiteral("Exceção desconhecida")));
    }
    return false;
}

void Act(QObject* sender, const std::function<void()>& fn)
{
    const int level = loopLevel();
    if (level == 0 || guardedLevel == level) {
        fn();
        return;
    }
    Guard(sender, fn);
}

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    // At process exit the Qt application may be gone: its widgets can no longer be freed.
    if (!QCoreApplication::instance())
        while (ComponentCount() > 0)
            RemoveComponent(Components(ComponentCount() - 1));
}

void TApplication::HandleException(QObject* sender, const std::exception& e) noexcept
{
    if (dynamic_cast<const EAbort*>(&e)) return;
    try {
        if (OnException) {
            TExceptionEvent handler = OnException; // the handler may replace itself
            handler(sender, e);
        } else {
            ShowException(e);
        }
        return;
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& inner) {
        // The handler failed: the user still hears of the first failure, then of the second.
        try {
            ShowException(e);
            ShowException(inner);
        } catch (...) {
            qWarning("vcl: exception while reporting an exception");
        }
    } catch (...) {
        qWarning("vcl: unknown exception while reporting an exception");
    }
}

void TApplication::ShowException(const std::exception& e)
{
    QString msg = ExceptionMessage(e).trimmed();
    if (!msg.isEmpty() && !msg.endsWith(QLatin1Char('.'))) msg += QLatin1Char('.');
    MessageBoxRequest r;
    r.Type = mtError;
    r.Text = msg;
    r.Caption = Title;
    r.Buttons = {mbOK};
    Dialogs().MessageBox(r);
}

QString TApplication::ExeName() const
{
    if (!exeName_.isEmpty()) return exeName_;
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

int TApplication::MessageBox(const QString& text, const QString& caption, int flags)
{
    MessageBoxRequest r;
    r.Text = text;
    r.Caption = caption;
    switch (flags & 0xF0) {
    case MB_ICONSTOP:
        r.Type = mtError;
        break;
    case MB_ICONQUESTION:
        r.Type = mtConfirmation;
        break;
    case MB_ICONWARNING:
        r.Type = mtWarning;
        break;
    case MB_ICONINFORMATION:
        r.Type = mtInformation;
        break;
    default:
        r.Type = mtCustom;
        break;
    }
    TMsgDlgBtn order[3] = {mbOK, mbOK, mbOK};
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        r.Buttons = mbOKCancel;
        order[1] = mbCancel;
        break;
    case MB_ABORTRETRYIGNORE:
        r.Buttons = mbAbortRetryIgnore;
        order[0] = mbAbort, order[1] = mbRetry, order[2] = mbIgnore;
        break;
    case MB_YESNOCANCEL:
        r.Buttons = mbYesNoCancel;
        order[0] = mbYes, order[1] = mbNo, order[2] = mbCancel;
        break;
    case MB_YESNO:
        r.Buttons = mbYesNo;
        order[0] = mbYes, order[1] = mbNo;
        break;
    case MB_RETRYCANCEL:
        r.Buttons = {mbRetry, mbCancel};
        order[0] = mbRetry, order[1] = mbCancel;
        break;
    default:
        r.Buttons = {mbOK};
        break;
    }
    int def = (flags >> 8) & 0xF;
    r.DefaultButton = order[def <= 2 ? def : 0];
    if (r.Caption.isEmpty()) r.Caption = QStringLiteral("Erro");
    return Dialogs().MessageBox(r);
}

TForm* TScreen::FindForm(const QString& name) const
{
    for (TForm* f : forms_)
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

TDataModule* TScreen::FindDataModule(const QString& name) const
{
    for (TDataModule* d : dataModules_)
        if (d->Name().compare(name, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

QWidget* TScreen::ActiveControl() const
{
    return activeForm_ ? activeForm_->ActiveControl() : nullptr;
}

void TScreen::SetCursor(TCursor c)
{
    if (c == cursor_) return;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (cursor_ != crDefault) QApplication::restoreOverrideCursor();
        if (c != crDefault) {
            Qt::CursorShape shape = Qt::ArrowCursor;
            switch (c) {
            case crHourGlass:
            case crSQLWait:
                shape = Qt::WaitCursor;
                break;
            case crIBeam:
                shape = Qt::IBeamCursor;
                break;
            case crNo:
                shape = Qt::ForbiddenCursor;
                break;
            case crHandPoint:
                shape = Qt::PointingHandCursor;
                break;
            default:
                break;
            }
            QApplication::setOverrideCursor(QCursor(shape));
        }
    }
    cursor_ = c;
}

TWaitCursor::TWaitCursor(TCursor c) : previous_(Screen->Cursor())
{
    Screen->SetCursor(c);
}

TWaitCursor::~TWaitCursor()
{
    Screen->SetCursor(previous_);
}

TComponent* FindGlobalComponent(const QString& name)
{
    int dot = name.indexOf(QLatin1Char('.'));
    QString root = dot < 0 ? name : name.left(dot);
    TComponent* c = Screen->FindForm(root);
    if (!c) c = Screen->FindDataModule(root);
    if (!c || dot < 0) return c;
    for (const QString& part : name.mid(dot + 1).split(QLatin1Char('.'))) {
        c = c->FindComponent(part);
        if (!c) return nullptr;
    }
    return c;
}

// ---------------------------------------------------------------- locale and font

namespace {

struct ScreenLocale
{
    QLocale locale{QLocale::Portuguese, QLocale::Brazil};
    bool applied = false;
    // The translator goes with this code: a library that holds the screens may be unloaded while
    // the application lives on.
    QPointer<QTranslator> translator;
    ~ScreenLocale()
    {
        if (translator && QCoreApplication::instance()) delete translator.data();
    }
};

ScreenLocale& screenLocale()
{
    static ScreenLocale s;
    return s;
}

void installLocale()
{
    ScreenLocale& s = screenLocale();
    QLocale::setDefault(s.locale);
    if (!QCoreApplication::instance()) return;
    s.applied = true;
    if (s.translator) {
        QCoreApplication::removeTranslator(s.translator);
        delete s.translator.data();
    }
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(s.locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        s.translator = t;
    } else {
        delete t; // English is Qt's own
    }
    // Widgets take the default locale when they are made; the windows already there take it now
    // and hand it to their children.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets())
            w->setLocale(s.locale);
}

} // namespace

void SetLocale(const QLocale& locale)
{
    screenLocale().locale = locale;
    installLocale();
}

QFont DefaultFont()
{
    // An Arial-metric face at the classic 8 points (11 pixels at 96 dots per inch).
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

void ApplyScreenDefaults()
{
    // The application object took the environment's locale for the C library: under a Brazilian
    // one printf and strtod would read and write decimal commas in files, SQL and numbers.
    std::setlocale(LC_NUMERIC, "C");
    static bool fontSet = false;
    if (!screenLocale().applied) installLocale();
    if (!fontSet && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        fontSet = true;
        QApplication::setFont(DefaultFont());
    }
}

} // namespace vcl
