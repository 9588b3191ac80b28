#pragma once
// The application and the screen: the owner of the process-wide forms, the exception handler that
// the guard reports to, the registry of live forms and data modules by name, and the screen cursor.

#include "platform/vcl/Component.h"
#include "platform/vcl/Types.h"

#include <QFont>
#include <QLocale>
#include <QPointer>

#include <exception>
#include <functional>

class QWidget;

namespace vcl {

class TForm;
class TDataModule;

using TExceptionEvent = std::function<void(QObject* Sender, const std::exception& E)>;

class TApplication : public TComponent
{
public:
    TApplication();
    ~TApplication() override;

    // The handler of every exception that a guarded handler lets through (the error form installs
    // itself here); without one, the exception's message is shown in an error box.
    TExceptionEvent OnException;
    void HandleException(QObject* sender, const std::exception& e) noexcept;
    void ShowException(const std::exception& e);

    QString Title = QStringLiteral("Nimbo");

    // The host program's path; its folder holds the files that sit beside the program.
    QString ExeName() const;
    void SetExeName(const QString& path) { exeName_ = path; }

    void ProcessMessages();
    // The classic message box: MB_* flags in, ID* (the modal results) out.
    int MessageBox(const QString& text, const QString& caption, int flags = MB_OK);

    // Creates a form owned by the application into its instance variable, then runs its creation
    // handler, so that the handler already finds the variable set.
    template <class T> void CreateForm(T*& ref)
    {
        ref = new T(this);
        ref->AfterConstruction();
    }
    template <class T> void CreateForm(QPointer<T>& ref)
    {
        T* f = new T(this);
        ref = f;
        f->AfterConstruction();
    }

private:
    QString exeName_;
};

// Creates a component and runs its creation handler: F = Create<TF_X>(this).
template <class T, class... Args> T* Create(TComponent* owner, Args&&... args)
{
    T* c = new T(owner, std::forward<Args>(args)...);
    c->AfterConstruction();
    return c;
}

class TScreen
{
public:
    int FormCount() const { return int(forms_.size()); }
    TForm* Forms(int i) const { return forms_.at(i); }
    const QList<TForm*>& FormList() const { return forms_; }
    TForm* FindForm(const QString& name) const; // case-insensitive
    TDataModule* FindDataModule(const QString& name) const;

    // The form that has the user's attention: the last one activated.
    TForm* ActiveForm() const { return activeForm_; }
    QWidget* ActiveControl() const;
    // The innermost form being shown modally, or null.
    TForm* ModalForm() const { return modal_.isEmpty() ? nullptr : modal_.last(); }
    const QList<TForm*>& ModalForms() const { return modal_; }

    TCursor Cursor() const { return cursor_; }
    // Setting crDefault gives the normal cursor back.
    void SetCursor(TCursor c);

private:
    friend class TForm;
    friend class TDataModule;
    QList<TForm*> forms_;
    QList<TDataModule*> dataModules_;
    QList<TForm*> modal_;
    TForm* activeForm_ = nullptr;
    TCursor cursor_ = crDefault;
};

extern TApplication* const Application;
extern TScreen* const Screen;

// The wait cursor for the life of a scope, given back on every path.
class TWaitCursor
{
public:
    explicit TWaitCursor(TCursor c = crHourGlass);
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    TCursor previous_;
};

// A form or data module by name, or a component of one by "Form.Component".
TComponent* FindGlobalComponent(const QString& name);

// The screens' locale comes from the ERP's language, never from the machine: month and day names,
// the calendar, and Qt's own texts (the context menus of text boxes) in that language. Until one is
// set it is Portuguese of Brazil.
void SetLocale(const QLocale& locale);
// What every screen is shown with, made once the application object exists (the first form does
// it): the locale above, with Qt's translations for it, and the default font, small enough for the
// pixel widths the screens give their columns and boxes.
void ApplyScreenDefaults();
// The default font of the screens.
QFont DefaultFont();

} // namespace vcl
