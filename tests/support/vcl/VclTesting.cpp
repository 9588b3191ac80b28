/*
 * Plays the user in screen tests: it answers the dialogs that the tested code opens and sends
 * mouse and key events to widgets. Expectations form a queue that is used from the front, where a
 * dialog takes the first one, is compared with it and gets its answer. Modal forms have a queue of
 * drivers of their own, run from a timer because the modal loop holds up the caller. The fixture
 * registers the script before a test; afterwards it clears the forms away first and verifies last,
 * so that a dialog raised by the cleanup still meets the script.
 */
#include "tests/support/vcl/VclTesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <clocale>

namespace vcl::testing {

namespace {

std::string s(const QString& q)
{
    return q.toStdString();
}

const char* kindName(DialogScript::Expected::Kind k)
{
    switch (k) {
    case DialogScript::Expected::Message:
        return "message box";
    case DialogScript::Expected::Input:
        return "input box";
    case DialogScript::Expected::File:
        return "file chooser";
    case DialogScript::Expected::Folder:
        return "folder chooser";
    case DialogScript::Expected::Printer:
        return "printer chooser";
    }
    return "dialog";
}

} // namespace

void EnsureApplication()
{
    if (QCoreApplication::instance()) return;
    // The offscreen platform says so each time a window is sized or raised; that is no news. A form
    // destroyed without its destruction handler is a fault of the code under test.
    static QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& msg) {
            if (msg.startsWith(QLatin1String("This plugin does not support"))) return;
            if (msg.contains(QLatin1String("destroyed without Free()"))) ADD_FAILURE() << s(msg);
            if (previous) previous(type, context, msg);
        });
    // Qt reads the platform when the application is constructed, so this must come first. A
    // platform already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life, hence the statics.
    static int argc = 1;
    static char name[] = "vcl-test";
    static char* argv[] = {name, nullptr};
    // Not deleted: it serves the tests that follow in the process. On Unix its constructor takes
    // the C locale from the environment, so the number format can be set only after it.
    new QApplication(argc, argv);
    // as the host does: the C library's numbers keep the point under any LANG
    std::setlocale(LC_NUMERIC, "C");
}

DialogScript::Expectation& DialogScript::Expectation::Caption(const QString& c)
{
    e_->caption = c;
    return *this;
}

DialogScript::Expectation& DialogScript::Expectation::Buttons(TMsgDlgButtons b)
{
    e_->buttons = b;
    return *this;
}

DialogScript::Expectation& DialogScript::Expectation::Answer(TModalResult r)
{
    e_->answer = r;
    return *this;
}

DialogScript::Expectation& DialogScript::Expectation::Answer(const QString& value)
{
    e_->value = value;
    e_->accept = true;
    return *this;
}

DialogScript::Expectation& DialogScript::Expectation::PrintToFile(const QString& path)
{
    e_->outputFile = path;
    e_->accept = true;
    return *this;
}

// Covers both sorts of dialog: choosers and input boxes look at accept, message boxes at answer. A
// message box must then have a button that yields mrCancel, or the test fails.
DialogScript::Expectation& DialogScript::Expectation::Cancel()
{
    e_->accept = false;
    e_->answer = mrCancel;
    return *this;
}

DialogScript::~DialogScript()
{
    // A script that has been replaced as the service must not unregister its successor.
    if (&Dialogs() == this) SetDialogService(nullptr);
}

// The returned handle points into the queue and is good only until the queue changes again, so
// chain its settings in the same statement.
DialogScript::Expectation DialogScript::Expect(TMsgDlgType type, const QString& text)
{
    Expected e;
    e.type = type;
    e.text = text;
    expected_.append(e);
    return Expectation(expected_.last());
}

DialogScript::Expectation DialogScript::ExpectContaining(TMsgDlgType type, const QString& part)
{
    // The handle and last() are the same queue element here, so the flag reaches the expectation
    // just made.
    Expectation x = Expect(type, part);
    expected_.last().textContains = true;
    return x;
}

DialogScript::Expectation DialogScript::ExpectInput(const QString& prompt)
{
    Expected e;
    e.kind = Expected::Input;
    e.text = prompt;
    expected_.append(e);
    return Expectation(expected_.last());
}

DialogScript::Expectation DialogScript::ExpectFile(FileRequest::Kind mode)
{
    Expected e;
    e.kind = Expected::File;
    e.fileMode = mode;
    expected_.append(e);
    return Expectation(expected_.last());
}

DialogScript::Expectation DialogScript::ExpectFolder()
{
    Expected e;
    e.kind = Expected::Folder;
    expected_.append(e);
    return Expectation(expected_.last());
}

DialogScript::Expectation DialogScript::ExpectPrinter()
{
    Expected e;
    e.kind = Expected::Printer;
    expected_.append(e);
    return Expectation(expected_.last());
}

void DialogScript::WhenModal(const QString& formName, std::function<void(TForm&)> driver)
{
    drivers_.append({formName, std::move(driver)});
}

// Both queues are emptied after reporting, so a second call does not report the same entries
// again.
void DialogScript::Verify()
{
    for (const Expected& e : expected_)
        ADD_FAILURE() << "expected " << kindName(e.kind) << " never shown"
                      << (e.text ? ": \"" + s(*e.text) + "\"" : std::string());
    for (const Driver& d : drivers_)
        ADD_FAILURE() << "expected modal form " << (d.formName.isEmpty() ? "(any)" : s(d.formName))
                      << " never shown";
    expected_.clear();
    drivers_.clear();
}

// Gives the front expectation if it is of this kind, and leaves it queued for the caller to copy
// and remove. A front of another kind is reported and dropped, so one wrong dialog uses up one
// expectation: with a message and then a file queued, an input box costs the message and the file
// moves to the front. Null means the failure is already recorded and the caller should back out.
DialogScript::Expected* DialogScript::Next(Expected::Kind kind, const QString& what)
{
    if (expected_.isEmpty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": " << s(what);
        return nullptr;
    }
    if (expected_.first().kind != kind) {
        ADD_FAILURE() << "expected a " << kindName(expected_.first().kind) << ", got a " << kindName(kind)
                      << ": " << s(what);
        expected_.removeFirst();
        return nullptr;
    }
    return &expected_.first();
}

TModalResult DialogScript::MessageBox(const MessageBoxRequest& r)
{
    shown_.append(r);
    const QString what = MsgDlgTypeName(r.Type) + QStringLiteral(" \"") + r.Text + QStringLiteral("\"");
    // The reply when the script has no usable one: Cancel if the box has it, else No, else mrOk,
    // even when there is no OK button.
    auto escape = [&r] {
        return r.Buttons.Contains(mbCancel) ? mrCancel : r.Buttons.Contains(mbNo) ? mrNo : mrOk;
    };
    Expected* e = Next(Expected::Message, what);
    if (!e) return escape();
    // Copied because the removal destroys the element that e points to.
    Expected x = *e;
    expected_.removeFirst();
    // Mismatches are recorded without stopping, so the box is still answered and the tested code
    // runs on.
    if (x.type && *x.type != r.Type)
        ADD_FAILURE() << "message box of type " << s(MsgDlgTypeName(r.Type)) << ", expected "
                      << s(MsgDlgTypeName(*x.type)) << ": \"" << s(r.Text) << "\"";
    if (x.text && (x.textContains ? !r.Text.contains(*x.text) : r.Text != *x.text))
        ADD_FAILURE() << "message box text \"" << s(r.Text) << "\", expected "
                      << (x.textContains ? "one with " : "") << "\"" << s(*x.text) << "\"";
    if (x.caption && *x.caption != r.Caption)
        ADD_FAILURE() << "message box caption \"" << s(r.Caption) << "\", expected \"" << s(*x.caption)
                      << "\": " << s(r.Text);
    if (x.buttons && !(*x.buttons == r.Buttons))
        ADD_FAILURE() << "message box buttons " << s(r.Buttons.ToString()) << ", expected "
                      << s(x.buttons->ToString()) << ": " << s(r.Text);
    // An answer counts only if some button of the box yields it. For a box with Yes and No
    // scripted with Cancel(), no button gives mrCancel, so the test fails and escape() replies
    // mrNo.
    TModalResult answer = x.answer ? *x.answer : ModalResultOf(r.DefaultButton);
    bool offered = false;
    for (int b = mbYes; b <= mbYesToAll; ++b)
        if (r.Buttons.Contains(TMsgDlgBtn(b)) && ModalResultOf(TMsgDlgBtn(b)) == answer) offered = true;
    if (!offered) {
        ADD_FAILURE() << "the answer " << answer << " is no button of the box " << s(r.Buttons.ToString())
                      << ": " << s(r.Text);
        return escape();
    }
    return answer;
}

bool DialogScript::InputQuery(InputRequest& r)
{
    Expected* e = Next(Expected::Input, r.Caption + QStringLiteral(": ") + r.Prompt);
    if (!e) return false;
    Expected x = *e;
    expected_.removeFirst();
    if (x.text && (x.textContains ? !r.Prompt.contains(*x.text) : r.Prompt != *x.text))
        ADD_FAILURE() << "input box prompt \"" << s(r.Prompt) << "\", expected \"" << s(*x.text) << "\"";
    if (x.caption && *x.caption != r.Caption)
        ADD_FAILURE() << "input box caption \"" << s(r.Caption) << "\", expected \"" << s(*x.caption) << "\"";
    if (!x.accept) return false;
    // An expectation given neither Answer nor Cancel confirms with an empty text. On the false
    // returns the caller's value is left as it was.
    r.Value = x.value;
    return true;
}

bool DialogScript::ChooseFile(FileRequest& r)
{
    Expected* e = Next(Expected::File, r.Title);
    if (!e) return false;
    Expected x = *e;
    expected_.removeFirst();
    // The wrong mode fails the test, but the scripted file is still handed over.
    if (x.fileMode && *x.fileMode != r.Mode)
        ADD_FAILURE() << "file chooser for " << (r.Mode == FileRequest::Save ? "saving" : "opening")
                      << ", expected the other";
    if (!x.accept) return false;
    r.FileName = x.value;
    r.Files = QStringList{x.value};
    return true;
}

bool DialogScript::ChooseFolder(FolderRequest& r)
{
    Expected* e = Next(Expected::Folder, r.Caption);
    if (!e) return false;
    Expected x = *e;
    expected_.removeFirst();
    if (!x.accept) return false;
    r.Directory = x.value;
    return true;
}

bool DialogScript::ChoosePrinter(PrinterRequest& r)
{
    Expected* e = Next(Expected::Printer, r.PrinterName);
    if (!e) return false;
    Expected x = *e;
    expected_.removeFirst();
    if (!x.accept) return false;
    // With no printer scripted, the one the request came with stays chosen.
    if (!x.value.isEmpty()) r.PrinterName = x.value;
    // Cleared first, so that a path left in the request cannot turn printing on a printer into
    // printing to a file.
    r.OutputFileName.clear();
    if (!x.outputFile.isEmpty()) {
        // Asking for a file that the dialog does not offer fails the test and acts as a cancel.
        if (!r.AllowPrintToFile) {
            ADD_FAILURE() << "the print dialog offers no printing into a file";
            return false;
        }
        r.PrinterName.clear();
        r.OutputFileName = x.outputFile;
    }
    return true;
}

namespace {
// What an unexpected form says (an error form's message), for the failure's text.
std::string textsOf(const QWidget& form)
{
    QStringList texts;
    for (const QLabel* l : form.findChildren<QLabel*>())
        if (!l->text().trimmed().isEmpty()) texts << l->text().trimmed();
    for (const QTextEdit* t : form.findChildren<QTextEdit*>())
        if (!t->toPlainText().trimmed().isEmpty()) texts << t->toPlainText().trimmed();
    for (const QPlainTextEdit* t : form.findChildren<QPlainTextEdit*>())
        if (!t->toPlainText().trimmed().isEmpty()) texts << t->toPlainText().trimmed();
    // Cut to 2000 characters, to keep a long error text from swamping the report.
    return texts.isEmpty() ? std::string()
                           : " saying: " + texts.join(QStringLiteral(" | ")).left(2000).toStdString();
}
} // namespace

// Both branches queue their timer before entering the loop, because RunModalLoop returns only when
// the form's modal showing ends; the timer then fires inside the loop.
void DialogScript::RunModal(TForm& form)
{
    // The form may be destroyed while its driver runs, so the timers check this pointer before
    // they touch it.
    QPointer<TForm> f = &form;
    const QString name = form.Name();
    // Timers of this showing die with it, so that they never reach a later showing of the same form.
    QObject session;
    // Only the front driver is considered, its name compared without regard to case. On a mismatch
    // it stays queued, for a later form or for Verify to report.
    if (drivers_.isEmpty() || (!drivers_.first().formName.isEmpty() &&
                               drivers_.first().formName.compare(name, Qt::CaseInsensitive) != 0)) {
        ADD_FAILURE() << "unexpected modal form " << s(name)
                      << (drivers_.isEmpty() ? std::string() : ", expected " + s(drivers_.first().formName))
                      << textsOf(form);
        QTimer::singleShot(0, &session, [f] {
            if (f) f->EndModal(mrCancel);
        });
        form.RunModalLoop();
        return;
    }
    // Taken off before it runs, so that a second modal form opened by this driver meets the next
    // one in the queue.
    Driver d = drivers_.takeFirst();
    QTimer::singleShot(0, &session, [this, f, d, name, &session] {
        if (!f) return;
        // An exception must not travel through Qt's event loop, so it becomes a test failure here.
        try {
            d.fn(*f);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the driver of " << s(name) << " raised: " << s(ExceptionMessage(e));
        }
        // A driver may return before its form has closed. The form gets LeftOpenTimeoutMs (5000 ms
        // by default) to end by itself, and is then reported and closed so that the test cannot
        // hang.
        if (f && f->Modal())
            QTimer::singleShot(LeftOpenTimeoutMs, &session, [f, name] {
                if (!f || !f->Modal()) return;
                ADD_FAILURE() << "modal form " << s(name) << " left open by its driver";
                f->EndModal(mrCancel);
            });
    });
    form.RunModalLoop();
}

void ScreenTest::SetUp()
{
    EnsureApplication();
    SetDialogService(&Script);
    Application->OnException = nullptr;
}

void ScreenTest::TearDown()
{
    // Modal showings are ended before any form is freed.
    for (TForm* f : Screen->ModalForms())
        f->EndModal(mrCancel);
    // The forms are gathered first, as freeing changes the screen's list. Freeing one may destroy
    // another, which its QPointer then shows as null. Forms with some other owner are left to that
    // owner.
    QList<QPointer<TForm>> left;
    for (TForm* f : Screen->FormList())
        if (!f->Owner() || f->Owner() == Application) left.append(f);
    for (const QPointer<TForm>& f : left)
        if (f) f->Free();
    Application->DestroyComponents();
    // processEvents by itself does not carry out deferred deletions at this level, so they are
    // sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Screen->SetCursor(crDefault);
    Application->OnException = nullptr;
    // Comes after the cleanup, so that failures from dialogs shown there belong to this test; the
    // script is unregistered after that, before it dies with the fixture.
    Script.Verify();
    SetDialogService(nullptr);
}

void ShowAndActivate(TForm* form)
{
    form->Show();
    // Without activation, keys sent later could go to another window; the failure is recorded, but
    // the test goes on.
    if (!QTest::qWaitForWindowActive(form))
        ADD_FAILURE() << "form " << s(form->Name()) << " was not activated";
}

void Click(QWidget* w)
{
    // A check or radio button takes clicks on its box and caption only, which a wide one has on
    // its left.
    QPoint at = w->rect().center();
    // On a check box 200 pixels wide the click lands at x = 8 and not near 100; on one 10 wide, at
    // 5.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) at.setX(std::min(8, w->width() / 2));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

void DoubleClick(QWidget* w)
{
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Tries the focused widget, then the active form, then Qt's active window. The result can be null,
// which callers must check.
QWidget* KeyboardTarget()
{
    if (QWidget* w = QApplication::focusWidget()) return w;
    if (TForm* f = Screen->ActiveForm()) return f;
    return QApplication::activeWindow();
}

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* w = KeyboardTarget();
    if (!w) {
        ADD_FAILURE() << "no widget has the keyboard";
        return;
    }
    QTest::keyClick(w, Qt::Key(key), modifiers);
}

void Type(const QString& text)
{
    // Key by key, as the keyboard may move on the way (a grid opens its cell editor).
    for (QChar c : text) {
        QWidget* w = KeyboardTarget();
        // Typing stops at the first character that has no target; those before it have already
        // been sent.
        if (!w) {
            ADD_FAILURE() << "no widget has the keyboard";
            return;
        }
        QTest::keyClicks(w, QString(c));
    }
}

} // namespace vcl::testing
