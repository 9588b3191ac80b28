#pragma once
// Driving screens from GoogleTest as a user would. A ScreenTest owns a script of the dialogs the
// test expects, in order: each message box, input box or chooser must match the next expectation
// and gets its answer; anything else fails the test. Modal forms are driven from a timer by the
// driver the test queued for them; a modal form nobody expected, or one its driver left open, fails
// the test and is closed. Forms left at the end of a test are freed.

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Form.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <functional>
#include <optional>
#include <ostream>

// Readable values in the messages of failed expectations.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (int i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}

namespace vcl::testing {

// A QApplication on the offscreen platform, made once per process.
void EnsureApplication();

class DialogScript : public DialogService
{
public:
    struct Expected
    {
        enum Kind
        {
            Message,
            Input,
            File,
            Folder,
            Printer
        };
        Kind kind = Message;
        std::optional<TMsgDlgType> type;
        std::optional<QString> text; // message text, or the input box's prompt
        bool textContains = false;
        std::optional<QString> caption;
        std::optional<TMsgDlgButtons> buttons;
        std::optional<FileRequest::Kind> fileMode;
        std::optional<TModalResult> answer; // message boxes: the default button when unset
        bool accept = true;                 // choosers and input boxes: false cancels
        QString value;                      // the text typed, the file, folder or printer chosen
        QString outputFile;                 // the print dialog: the PDF file chosen instead of a printer
    };

    class Expectation
    {
    public:
        explicit Expectation(Expected& e) : e_(&e) {}
        Expectation& Caption(const QString& c);
        Expectation& Buttons(TMsgDlgButtons b);
        // The button the user presses.
        Expectation& Answer(TModalResult r);
        // What the user types or chooses, confirmed.
        Expectation& Answer(const QString& value);
        Expectation& Cancel();
        // The print dialog: "Print to File (PDF)" into that file, which the dialog must offer.
        Expectation& PrintToFile(const QString& path);

    private:
        Expected* e_;
    };

    DialogScript() = default;
    ~DialogScript() override;

    Expectation Expect(TMsgDlgType type, const QString& text);
    Expectation ExpectContaining(TMsgDlgType type, const QString& part);
    Expectation ExpectInput(const QString& prompt);
    Expectation ExpectFile(FileRequest::Kind mode);
    Expectation ExpectFolder();
    Expectation ExpectPrinter();

    // The next modal showing of the named form (any form when the name is empty) runs the driver
    // inside its modal loop; the driver is expected to end it.
    void WhenModal(const QString& formName, std::function<void(TForm& form)> driver);

    // Every message box shown, in order, expected or not.
    const QList<MessageBoxRequest>& Shown() const { return shown_; }
    // Fails for every expectation or driver that is still waiting, and forgets them.
    void Verify();
    int LeftOpenTimeoutMs = 5000;

    TModalResult MessageBox(const MessageBoxRequest& request) override;
    bool InputQuery(InputRequest& request) override;
    bool ChooseFile(FileRequest& request) override;
    bool ChooseFolder(FolderRequest& request) override;
    bool ChoosePrinter(PrinterRequest& request) override;
    void RunModal(TForm& form) override;

private:
    struct Driver
    {
        QString formName;
        std::function<void(TForm&)> fn;
    };
    Expected* Next(Expected::Kind kind, const QString& what);

    QList<Expected> expected_;
    QList<Driver> drivers_;
    QList<MessageBoxRequest> shown_;
};

class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    DialogScript Script;
};

// The component of that name and class on a form, failing the test when there is none.
template <class T> T* Find(TComponent* owner, const QString& name)
{
    T* c = owner ? owner->Find<T>(name) : nullptr;
    if (!c) ADD_FAILURE() << "no component " << name.toStdString() << " of the expected class";
    return c;
}

// Shows a form modeless and waits until the window system has activated it.
void ShowAndActivate(TForm* form);
// The user's mouse click in the middle of a widget.
void Click(QWidget* w);
void DoubleClick(QWidget* w);
// A key pressed where the keyboard is (the focused widget, else the active form).
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text typed where the keyboard is.
void Type(const QString& text);
// The widget that has the keyboard.
QWidget* KeyboardTarget();

} // namespace vcl::testing
