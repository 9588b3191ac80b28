// The dialog service as screens call it and as tests script it, and the guard that keeps
// exceptions out of the event loop.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Guard.h"
#include "tests/support/vcl/VclTesting.h"

#include <gtest/gtest-spi.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

using namespace vcl;

namespace {

// The tests below queue expected boxes, inputs and modal drivers in Script, make the vcl call, and
// compare what comes back. Script is therefore state that each step consumes. The two tests that
// look at real message boxes take the scripted service out with SetDialogService(nullptr) and must
// put the returned pointer back.
class DialogTest : public vcl::testing::ScreenTest
{
};

class TF_Dialogo : public TForm
{
public:
    // The button carries mrOk itself, so a click ends ShowModal() with mrOk without a click
    // handler. That leaves OnClick free for a test to open another form from it.
    explicit TF_Dialogo(TComponent* owner) : TForm(owner)
    {
        B_Ok = new TButton(this, "B_Ok", "OK");
        B_Ok->ModalResult = mrOk;
    }
    TButton* B_Ok;
};

} // namespace

TEST_F(DialogTest, MessageCallsReachTheServiceWithTheirCaptionsAndButtons)
{
    Script.Expect(mtWarning, "Data/hora do servidor é muito diferente do computador local.")
        .Caption("Aviso")
        .Buttons({mbOK});
    // MessageDlg passes no caption, so the one expected here is derived from the box type:
    // mtConfirmation gives "Confirmação" in Portuguese, as mtWarning gives "Aviso" above.
    Script.Expect(mtConfirmation, "Deseja excluir registro?")
        .Caption("Confirmação")
        .Buttons(mbYesNo)
        .Answer(mrYes);
    Script.Expect(mtConfirmation, "Dados alterados. Deseja gravar o registro?")
        .Buttons(mbYesNoCancel)
        .Answer(mrCancel);
    Script.Expect(mtWarning, "Informe a conta.").Caption(".:: Advertência ::.").Buttons({mbOK});
    Script.Expect(mtConfirmation, "Confirma?").Caption(".:: Confirmação ::.").Buttons(mbYesNo).Answer(mrNo);
    // ShowMessage has neither icon nor caption arguments. It reaches the service as mtCustom under
    // the application's title.
    Script.Expect(mtCustom, "Pronto").Caption(Application->Title);

    EXPECT_EQ(MessageDlg("Data/hora do servidor é muito diferente do computador local.", mtWarning, {mbOK}),
              mrOk);
    EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo), mrYes);
    EXPECT_EQ(MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel),
              mrCancel);
    // The classic call packs icon and buttons into one flag word. MB_ICONWARNING arrives as
    // mtWarning and MB_OK as {mbOK}, and the scripted answer returns as an ID constant.
    EXPECT_EQ(Application->MessageBox("Informe a conta.", ".:: Advertência ::.", MB_ICONWARNING | MB_OK),
              IDOK);
    EXPECT_EQ(Application->MessageBox("Confirma?", ".:: Confirmação ::.", MB_ICONQUESTION | MB_YESNO), IDNO);
    ShowMessage("Pronto");
    // An assertion that stops the test, because the next line indexes into the list and needs at
    // least two entries.
    ASSERT_EQ(Script.Shown().size(), 6);
    // Entry 1 is the question about deleting the record. No default was named in that call, and
    // Yes was chosen from mbYesNo.
    EXPECT_EQ(Script.Shown()[1].DefaultButton, mbYes);
}

TEST_F(DialogTest, DefaultButtonOfTheClassicBoxIsItsAnswerWhenTheScriptGivesNone)
{
    struct Case
    {
        int flags;
        TModalResult answer;
    };
    // MB_DEFBUTTONn counts the buttons from the left: for MB_YESNO, the second is No, so the
    // expected answer is IDNO. Without such a flag the first button counts, which gives IDYES or
    // IDOK.
    for (Case c : {Case{MB_YESNO, IDYES}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO},
                   Case{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, Case{MB_OKCANCEL, IDOK}}) {
        // No Answer() is given, so the result has to come from the default button of the box.
        Script.ExpectContaining(mtConfirmation, "?");
        EXPECT_EQ(Application->MessageBox("?", "x", MB_ICONQUESTION | c.flags), c.answer) << c.flags;
    }
}

TEST_F(DialogTest, ScriptFailsOnAnUnexpectedBoxAndOnAWrongOne)
{
    // The script is empty at this point. The macro passes if the statement produces exactly one
    // non-fatal failure containing the given text, so each mistake must be reported once and must
    // not end the test.
    EXPECT_NONFATAL_FAILURE(MessageDlg("Surpresa", mtInformation, {mbOK}), "unexpected message box");
    Script.Expect(mtWarning, "Texto certo");
    EXPECT_NONFATAL_FAILURE(MessageDlg("Texto errado", mtWarning, {mbOK}), "expected \"Texto certo\"");
    Script.Expect(mtConfirmation, "Exclui?").Buttons(mbYesNo).Answer(mrYes);
    // Type and text agree here, and the difference is the third button: mbYesNoCancel against the
    // expected mbYesNo.
    EXPECT_NONFATAL_FAILURE(MessageDlg("Exclui?", mtConfirmation, mbYesNoCancel), "buttons");
    // an answer that the box does not offer is a fault of the script or of the screen
    Script.Expect(mtWarning, "Só OK").Answer(mrYes);
    // Starts as mrNone so that the mrOk checked afterwards must come from the call. Even with a
    // wrong script, the screen gets back a button that the box offers.
    TModalResult r = mrNone;
    EXPECT_NONFATAL_FAILURE(r = MessageDlg("Só OK", mtWarning, {mbOK}), "is no button");
    EXPECT_EQ(r, mrOk);
    Script.Expect(mtError, "nunca");
    // Verify() is called by hand because no box is shown that could reveal the leftover
    // expectation.
    EXPECT_NONFATAL_FAILURE(Script.Verify(), "never shown");
}

TEST_F(DialogTest, InputBoxesAndChoosersAnswerFromTheScript)
{
    Script.ExpectInput("Número do cheque").Caption("Cheque").Answer("123");
    // The same prompt is scripted twice: the first request is answered for InputQuery, the second
    // cancelled for InputBox.
    Script.ExpectInput("Número do cheque").Cancel();
    Script.ExpectFile(FileRequest::Save).Answer("/tmp/relatorio.xlsx");
    Script.ExpectFile(FileRequest::Open).Cancel();
    Script.ExpectFolder().Answer("/tmp");
    Script.ExpectPrinter().Answer("PDF");

    // A value other than the scripted answer, so that "123" afterwards proves the variable was
    // overwritten.
    QString v = "1";
    EXPECT_TRUE(InputQuery("Cheque", "Número do cheque", v));
    EXPECT_EQ(v, "123");
    // InputBox has no success flag. A cancelled box shows itself by returning the default passed
    // in, "0".
    EXPECT_EQ(InputBox("Cheque", "Número do cheque", "0"), "0");

    TSaveDialog save(nullptr, "SaveDialog1");
    save.DefaultExt = "xlsx";
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/tmp/relatorio.xlsx");
    TOpenDialog open(nullptr, "OpenDialog1");
    // Set beforehand to show that cancelling leaves the earlier file name in place.
    open.FileName = "antes.txt";
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "antes.txt");

    QString dir;
    EXPECT_TRUE(SelectDirectory("Pasta", "", dir));
    EXPECT_EQ(dir, "/tmp");
    TPrintDialog print(nullptr, "PrintDialog1");
    EXPECT_TRUE(print.Execute());
    EXPECT_EQ(print.PrinterName, "PDF");
}

TEST_F(DialogTest, ModalDriversRunInsideTheLoopAndNestedModalsGetTheirOwn)
{
    auto* outer = Create<TF_Dialogo>(Application);
    // Both forms are of one class, so the second gets the name F_Dialogo_1. The drivers below rely
    // on that to tell the outer form from the inner one.
    auto* inner = Create<TF_Dialogo>(outer);
    TModalResult innerResult = mrNone;
    // The inner modal loop runs within the outer button's click handler, so innerResult is filled
    // before the outer ShowModal() returns. The outer form still ends with its own mrOk, not with
    // the inner mrRetry.
    outer->B_Ok->OnClick = [&](QObject*) { innerResult = inner->ShowModal(); };
    Script.WhenModal("F_Dialogo", [](TForm& f) { vcl::testing::Click(f.Find<TButton>("B_Ok")); });
    Script.WhenModal("F_Dialogo_1", [](TForm& f) { f.SetModalResult(mrRetry); });
    EXPECT_EQ(outer->ShowModal(), mrOk);
    EXPECT_EQ(innerResult, mrRetry);
}

TEST_F(DialogTest, UnexpectedOrAbandonedModalFormsFailAndAreClosed)
{
    auto* f = Create<TF_Dialogo>(Application);
    TModalResult r = mrNone;
    // No driver is registered for the form. The showing is reported and ended with mrCancel
    // instead of leaving the test waiting in the modal loop.
    EXPECT_NONFATAL_FAILURE(r = f->ShowModal(), "unexpected modal form F_Dialogo");
    EXPECT_EQ(r, mrCancel);

    // Milliseconds that a form may remain open once its driver has run. Kept small because the
    // next showing waits it out on purpose.
    Script.LeftOpenTimeoutMs = 10;
    Script.WhenModal("F_Dialogo", [](TForm&) {});
    EXPECT_NONFATAL_FAILURE(r = f->ShowModal(), "left open by its driver");
    EXPECT_EQ(r, mrCancel);
}

TEST_F(DialogTest, GuardHandsExceptionsToTheApplicationsHandlerAndDropsTheAbort)
{
    QObject sender;
    QObject* seenSender = nullptr;
    QString seen;
    Application->OnException = [&](QObject* s, const std::exception& e) {
        seenSender = s;
        seen = ExceptionMessage(e);
    };
    EXPECT_TRUE(Guard(&sender, [] {}));
    // Abort() also makes Guard return false, but the handler is not called, which is why
    // seenSender is still null on the next line.
    EXPECT_FALSE(Guard(&sender, [] { Abort(); }));
    EXPECT_EQ(seenSender, nullptr);
    EXPECT_FALSE(Guard(&sender, [] { throw std::runtime_error("ORA-20001: falhou"); }));
    EXPECT_EQ(seenSender, &sender);
    EXPECT_EQ(seen, "ORA-20001: falhou");
    // An int is not a std::exception, so there is no message to pass on. The handler receives an
    // exception with a general text instead.
    EXPECT_FALSE(Guard(&sender, [] { throw 42; }));
    EXPECT_EQ(seen, "Exceção desconhecida");
}

TEST_F(DialogTest, WithoutHandlerOrWhenItFailsTheUserStillReadsTheMessage)
{
    // With no OnException set, Guard shows the box itself. The thrown text has no full stop and
    // the box adds one.
    Script.Expect(mtError, "Falha na gravação.").Caption(Application->Title);
    Guard(nullptr, [] { throw Exception("Falha na gravação"); });

    // This handler fails while dealing with the first exception. Two boxes follow, in the order
    // queued below: the original message first, so that it isn't lost, and then the handler's own.
    Application->OnException = [](QObject*, const std::exception&) {
        throw Exception("tradução indisponível");
    };
    Script.Expect(mtError, "Falha original.");
    Script.Expect(mtError, "tradução indisponível.");
    Guard(nullptr, [] { throw Exception("Falha original"); });

    // a handler that aborts means it dealt with the exception
    Application->OnException = [](QObject*, const std::exception&) { Abort(); };
    // Nothing is queued for this call, so a box would be reported as unexpected.
    Guard(nullptr, [] { throw Exception("tratada"); });
}

TEST_F(DialogTest, HandlersOfQtSignalsRunThroughTheGuard)
{
    QString seen;
    Application->OnException = [&](QObject*, const std::exception& e) { seen = ExceptionMessage(e); };
    QTimer t;
    t.setSingleShot(true);
    // Qt does not support exceptions leaving a slot through its event loop. Connect runs the
    // lambda through the guard, so the throw ends in OnException and processEvents() returns
    // normally.
    vcl::Connect(&t, &QTimer::timeout, &t, [] { throw Exception("no tempo"); });
    t.start(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, "no tempo");
}

TEST_F(DialogTest, TheServicesOwnWordsFollowTheLanguage)
{
    struct Caso
    {
        QLocale locale;
        QStringList botoes;
        const char* confirmacao;
    };
    const Caso casos[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain), {"&Sí", "&No"}, "Confirmación"},
        {QLocale(QLocale::English, QLocale::UnitedStates), {"&Yes", "&No"}, "Confirm"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), {"&Sim", "&Não"}, "Confirmação"},
    };
    // SetDialogService returns the service it replaces. The pointer is kept so that the script can
    // be reinstated after the loop.
    DialogService* script = SetDialogService(nullptr); // the boxes the user sees
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.confirmacao);
        // The Brazilian case is the last of the list, so that is the locale left set when the loop
        // ends.
        SetLocale(c.locale);
        EXPECT_EQ(DefaultCaption(mtConfirmation), QString::fromUtf8(c.confirmacao));
        QStringList botoes;
        QString titulo;
        int largura = 0, precisa = 0;
        // Queued before the call because MessageDlg blocks in its own event loop. The timer fires
        // inside that loop, when the box is the active modal widget, and its click on the last
        // listed button, No, lets the call return mrNo.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            titulo = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                botoes << b->text();
            largura = box->width();
            precisa = box->fontMetrics().horizontalAdvance(titulo);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == c.botoes.last()) b->click();
        });
        EXPECT_EQ(MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo), mrNo);
        EXPECT_EQ(titulo, QString::fromUtf8(c.confirmacao));
        // The order of a message box's buttons depends on the platform style, so both lists are
        // sorted before they are compared.
        botoes.sort();
        QStringList esperados = c.botoes;
        esperados.sort();
        EXPECT_EQ(botoes, esperados);
        // Measured in the box's own font, the title must be narrower than the window, or it would
        // be cut short.
        EXPECT_GT(largura, precisa);
    }
    SetDialogService(script);
}

TEST_F(DialogTest, ALongCaptionIsNotCut)
{
    DialogService* script = SetDialogService(nullptr);
    int largura = 0, precisa = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        largura = box->width();
        precisa = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->buttons().first()->click();
    });
    MessageDlgCaption(".:: Processo Concluído ::.", "Exportação concluída! \r\nDeseja visualizar a planilha?",
                      mtConfirmation, mbYesNo);
    SetDialogService(script);
    // The extra 100 pixels leave room in the title bar beside the text.
    EXPECT_GT(largura, precisa + 100);
}
