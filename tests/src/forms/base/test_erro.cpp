// The error form end to end: an exception from a handler reaches it, it shows the error package's
// text and keeps the raw one; the accounting check's messages go to the inconsistency list.

#include "platform/vcl/Guard.h"
#include "src/forms/base/U_Erro.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/VclTesting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

using namespace vcl;

namespace {

// Fixture for tests that throw inside Guard and look at the modal form that comes up. A handler
// must be queued with Script.WhenModal before the Guard call, since it runs while the form is
// modal; it reads the form, closes it and leaves its findings in locals that are checked once
// Guard has returned.
class Erro : public testsupport::PluginScreenTest
{
protected:
    // Reads the table through the session, not the form, so it shows whether the rows were really
    // deleted.
    int inconsistencias()
    {
        return int(
            session->scalar("SELECT COUNT(*) FROM NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO").toDouble());
    }
};

TEST_F(Erro, AServerErrorInAHandlerShowsTheTranslatedText)
{
    QString shown;
    Script.WhenModal(QStringLiteral("F_Erro"), [&](TForm& f) {
        auto* e = static_cast<TF_Erro*>(&f);
        shown = e->Memo1->Text();
        // The copy comes before the button that ends the modal form; the clipboard keeps its text,
        // so it can be compared after the form has closed.
        e->Copiarinformaestcnicas1->Click();
        e->SpeedButton1->Click();
    });
    // Guard swallows the exception and returns false, which is how the caller learns that the
    // handler failed.
    bool ok = Guard(nullptr, [&] {
        db::TQuery q;
        // The database adds the "ORA-20001: " prefix to this text. The memo must show the message
        // without it, while sMensagemTecnica keeps it.
        q.SetSQLText(QStringLiteral("BEGIN RAISE_APPLICATION_ERROR(-20001, 'Viagem já fechada!'); END;"));
        q.ExecSQL();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(shown, QStringLiteral("Viagem já fechada!"));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("ORA-20001: Viagem já fechada!"));
    // Each text stands under its own heading and ends in CR LF, with an empty line between the two
    // blocks.
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        QStringLiteral(
            "****** Mensagem Exibida ******\r\nViagem já fechada!\r\n\r\n****** Mensagem Técnica ******\r\n"
            "ORA-20001: Viagem já fechada!\r\n"));

    // the next exception replaces both texts; a silent abort shows nothing
    Script.WhenModal(QStringLiteral("F_Erro"), [&](TForm& f) { f.SetModalResult(mrOk); });
    // The lower-case ctb_online matters: the text still goes to the ordinary error form, whereas
    // CTB_ONLINE in capitals leads to the inconsistency list. With no ORA prefix to remove, the
    // shown and raw texts are equal.
    Guard(nullptr,
          [] { throw db::EDatabaseError(QStringLiteral("texto qualquer, com ctb_online em minúsculas")); });
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("texto qualquer, com ctb_online em minúsculas"));
    EXPECT_EQ(F_Erro->Memo1->Text(), QStringLiteral("texto qualquer, com ctb_online em minúsculas"));
    // An abort still counts as a failure for the caller, so the result is false although no form
    // is expected.
    EXPECT_FALSE(Guard(nullptr, [] { throw EAbort(); }));

    // a text of several lines is copied with its line breaks as CR LF
    Script.WhenModal(QStringLiteral("F_Erro"), [&](TForm& f) {
        static_cast<TF_Erro&>(f).Copiarinformaestcnicas1->Click();
        f.SetModalResult(mrOk);
    });
    // The input already holds CR LF, so the copy must not turn it into CR CR LF.
    Guard(nullptr, [] { throw db::EDatabaseError(QStringLiteral("linha 1\r\nlinha 2")); });
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\r\nlinha 1\r\nlinha 2\r\n\r\n"
                             "****** Mensagem Técnica ******\r\nlinha 1\r\nlinha 2\r\n"));
}

TEST_F(Erro, AccountingCheckMessagesGoToTheInconsistencyList)
{
    // These two entries account for the two grid rows and the "Total:2" footer expected below.
    session->execute(
        "BEGIN NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(1, NULL, 77, 'NF', '123', "
        "'Conta contábil não informada'); END;");
    session->execute(
        "BEGIN NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(1, NULL, 78, 'CT', '9', "
        "'Centro de custo inativo'); END;");
    // Starts at -1 so that a handler that never ran cannot be taken for an empty list.
    int rows = -1;
    QString periodo, empresa, total, titulos;
    bool imprime = true;
    Script.WhenModal(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), [&](TForm& f) {
        auto* l = static_cast<TF_ProcessarContabilizacaoInconsistencia*>(&f);
        rows = l->cxGrid1DBTableView1->RowCount();
        periodo = l->sPeriodoContabil;
        empresa = l->sEmpresaContabil;
        total = l->cxGrid1DBTableView1->FooterText(0);
        // Joins the captions in column order, a space after each, so one comparison covers both
        // names and order; hence the space that ends the expected string.
        for (TcxGridDBColumn* c : l->cxGrid1DBTableView1->AllColumns())
            titulos += c->Caption + QLatin1Char(' ');
        imprime = l->B_Imprime->Enabled();
        l->Sair1->Click(); // Esc, as the closable screens do
    });
    // Kept to prove that an accounting error bypasses F_Erro and leaves its last technical message
    // as it was.
    const QString before = F_Erro->sMensagemTecnica;
    Guard(nullptr,
          [] { throw db::EDatabaseError(QStringLiteral("ORA-20001: falha na contabilização CTB_ONLINE")); });
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(total, "Total:2");
    EXPECT_EQ(titulos, "Empresa Data Chave Espécie Documento Descrição ");
    EXPECT_TRUE(imprime); // the report library registered the print at load
    // Today is asked of the database, whose clock also dates the entries; both were recorded just
    // now, so the period starts and ends on the same day.
    const QString hoje =
        QString::fromStdString(session->scalar("SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY') FROM DUAL").text());
    EXPECT_EQ(periodo, hoje + " a " + hoje);
    EXPECT_EQ(
        empresa,
        QString::fromStdString(
            session->scalar("SELECT UPPER(RAZAO_SOCIAL) FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")
                .text()));
    EXPECT_EQ(F_Erro->sMensagemTecnica, before);
    // Showing the list uses it up: after it closes the table is empty and the global form pointer
    // is null.
    EXPECT_EQ(inconsistencias(), 0);
    EXPECT_FALSE(F_ProcessarContabilizacaoInconsistencia);

    // nothing recorded: the list is not shown, the table is still cleared
    Guard(nullptr, [] { throw db::EDatabaseError(QStringLiteral("CTB_ONLINE")); });
    EXPECT_EQ(inconsistencias(), 0);
}

} // namespace

TEST_F(Erro, ALongMessageShowsItsScrollBarOnTheWhiteMemo)
{
    QString longa;
    for (int i = 1; i <= 40; ++i)
        longa += QStringLiteral("Linha %1 da mensagem.\n").arg(i);
    // Set near the end of the handler. A failing ASSERT_TRUE leaves only the lambda, not the test,
    // so this flag tells whether the checks were reached.
    bool checked = false;
    Script.WhenModal(QStringLiteral("F_Erro"), [&](TForm& f) {
        auto* e = static_cast<TF_Erro*>(&f);
        QScrollBar* bar = e->Memo1->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(e->Memo1->viewport()->palette().color(QPalette::Base), QColor(Qt::white));
        // the bar is drawn in the style's own shades, not white on white
        const QImage img = bar->grab().toImage();
        // Counts pixels darker than near-white (lightness runs from 0 to 255) and wants more than
        // a quarter of the bar. A bar of 16 by 200 has 3200 pixels, so over 800 must be shaded.
        int shaded = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).lightness() < 235) ++shaded;
        EXPECT_GT(shaded, img.width() * img.height() / 4);
        checked = true;
        e->SpeedButton1->Click();
    });
    Guard(nullptr, [&] { throw db::EDatabaseError(longa); });
    EXPECT_TRUE(checked);
}

// The form is a framed dialog as tall as its message, up to fourteen lines and then scrolling, and
// centred on the screen whatever message it showed before.
TEST_F(Erro, TheFormIsAFramedDialogAsTallAsItsMessage)
{
    QString longa;
    for (int i = 1; i <= 40; ++i)
        longa += QStringLiteral("Linha %1 da mensagem.\n").arg(i);
    longa.chop(1);
    struct Caso
    {
        QString mensagem;
        int linhas; // shown without scrolling
        bool rola;
    };
    // The order matters: the last short message follows two long ones and must shrink the form
    // back. One line still gets room for two, five lines get five, and both long texts stop at
    // fourteen. The fourth has no line breaks, so its height comes from word wrapping alone.
    const Caso casos[] = {{QStringLiteral("Viagem já fechada!"), 2, false},
                          {QStringLiteral("Uma\nDuas\nTrês\nQuatro\nCinco"), 5, false},
                          {longa, 14, true},
                          {QString(40, u'x').append(u' ').repeated(30), 14, true},
                          {QStringLiteral("De novo curta."), 2, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.left(20).toStdString());
        bool visto = false;
        Script.WhenModal(QStringLiteral("F_Erro"), [&](TForm& f) {
            auto* e = static_cast<TF_Erro*>(&f);
            visto = true;
            EXPECT_FALSE(f.windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(f.windowFlags() & Qt::WindowTitleHint);
            const QFontMetrics fm(e->Memo1->font());
            // Line spacing can be smaller than the height in fonts with negative leading, so the
            // larger of the two is used.
            const int linha = std::max(fm.height(), fm.lineSpacing());
            // Takes the top and bottom document margins off the viewport and counts whole lines,
            // dropping any part line. With a margin of 4 and lines of 16, a viewport of 232 gives
            // 224 / 16 = 14.
            const int cabem =
                (e->Memo1->viewport()->height() - 2 * int(e->Memo1->document()->documentMargin())) / linha;
            EXPECT_EQ(cabem, c.linhas);
            // A scroll bar's maximum is 0 when the whole text fits.
            EXPECT_EQ(e->Memo1->verticalScrollBar()->maximum() > 0, c.rola);
            EXPECT_LE(f.height(), c.rola ? 14 * linha + 120 : 220);
            // the message and its button lie whole inside the window
            for (QWidget* w : std::initializer_list<QWidget*>{e->Memo1, e->SpeedButton1}) {
                // Mapped into the form's coordinates, because a widget's own position is relative
                // to its parent, which need not be the form.
                const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
                EXPECT_TRUE(f.rect().contains(r)) << w->objectName().toStdString();
            }
            if (const QScreen* tela = f.screen()) {
                const QPoint centro = tela->availableGeometry().center();
                // Allows 4 pixels across and down together, for rounding; the frame is measured,
                // title bar included.
                EXPECT_LE((f.frameGeometry().center() - centro).manhattanLength(), 4);
            }
            e->SpeedButton1->Click();
        });
        Guard(nullptr, [&] { throw db::EDatabaseError(c.mensagem); });
        EXPECT_TRUE(visto);
    }
}
