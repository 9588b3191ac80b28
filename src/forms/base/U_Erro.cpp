/*
 * Turns an exception into a dialog the user can read, and shows the server's accounting
 * inconsistencies in a form of their own. Translate takes the exception's text and either hands
 * over to ProcessaInconsistenciaContabil, when the text carries the accounting mark, or asks the
 * database for a readable wording, sizes the window to it and shows it modally. The raw text stays
 * in sMensagemTecnica, so that the copy command can put it beside the wording shown. The
 * inconsistency form reads a table which the server fills just before the form is created and
 * which is emptied after it closes.
 */
#include "src/forms/base/U_Erro.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/base/C_Listagens.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ui = vcl::ui;
using namespace Qt::StringLiterals;

TF_Erro* F_Erro = nullptr;
// ProcessaInconsistenciaContabil fills this pointer through CreateForm, and the destructor of its
// guard frees the form and sets the pointer back to null.
TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// The symbol drawn beside the message: a white exclamation mark on a red disc.
QPixmap simbolo()
{
    QPixmap p(48, 48);
    // A new pixmap holds undefined pixels; the transparent fill lets the window show through
    // around the disc.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0xC6, 0x28, 0x28));
    g.setPen(Qt::NoPen);
    g.drawEllipse(2, 2, 44, 44);
    // The round cap makes the single point below a dot 6 pixels wide. It also lengthens the stroke
    // by 3 pixels, to 31, while the dot starts at 34, so a gap of 3 stays between them.
    g.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(24, 12, 24, 28);
    g.drawPoint(24, 37);
    return p;
}

// FitToText fixes the window at this width and derives the wrapping width from it, so the margins
// and the symbol's size in build must agree with the numbers subtracted there.
constexpr int kLargura = 460;
constexpr int kLinhasVisiveis = 14; // beyond them the message scrolls

} // namespace

TF_Erro::TF_Erro(vcl::TComponent* owner) : vcl::TForm(owner)
{
    build();
}

void TF_Erro::build()
{
    setObjectName(QStringLiteral("F_Erro"));
    SetCaption(QStringLiteral("Mensagem"));
    // A framed dialog: without its background picture a frameless window read as a blank
    // rectangle. FitToText sizes it to each message.
    BorderStyle = vcl::bsDialog;
    Position = vcl::poScreenCenter;
    // The height is provisional: FitToText replaces it before each showing.
    resize(kLargura, 220);
    SetColor(Qt::white);

    // The background picture fills the window; the symbol, the message and the button lie on it.
    ui::Lay(this, ui::Column({0, 0, 0, 0}, -1,
                             {
                                 UI_MAKE(Image1).Holds(ui::Row(
                                     {18, 18, 18, 12}, -1,
                                     {
                                         UI_MAKE(Image2).Align(Qt::AlignTop).Set([this](vcl::TImage& i) {
                                             i.setPixmap(simbolo());
                                             i.setFixedSize(52, 52);
                                         }),
                                         ui::Column({
                                             UI_MAKE(Memo1).Set([](vcl::TMemo& m) {
                                                 m.SetReadOnly(true);
                                                 m.setFrameShape(QFrame::NoFrame);
                                                 // Enter is left to the form, where it is the
                                                 // shortcut of Fechar1, instead of being taken by the
                                                 // memo as a line break.
                                                 m.WantReturns = false;
                                             }),
                                             UI_MAKE(SpeedButton1, u"&OK"_s)
                                                 .Align(Qt::AlignRight)
                                                 .MinWidth(90)
                                                 .Set([](vcl::TSpeedButton& b) {
                                                     b.SetFlat(true);
                                                     b.setCursor(Qt::PointingHandCursor);
                                                 })
                                                 .OnClick(&TF_Erro::SpeedButton1Click),
                                         }),
                                     })),
                             }));
    UI_MENU(PopupMenu1, this,
            {
                UI_MENU_ENTRY(Copiarinformaestcnicas1, u"Copiar informações técnicas"_s),
                UI_MENU_ENTRY(Fechar1, u"Fechar"_s, u"Enter"_s),
            });
    Memo1->SetPopupMenu(PopupMenu1);
    // The selector limits the sheet to the picture itself; without it the border would also be
    // drawn on the widgets the picture holds.
    Image1->setStyleSheet(QStringLiteral("#Image1 { background: white; border: 1px solid #9a9a9a; }"));
    // White through the palette: a style sheet on the memo would reach its scroll bar too and paint
    // it white on white.
    Memo1->SetColor(Qt::white);

    Fechar1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
    Copiarinformaestcnicas1->OnClick = [this](QObject* s) { Copiarinformaestcnicas1Click(s); };
}

// Takes the text from the most specific type that matches, the database error first, then the VCL
// exception; any other exception gives its what(), read as UTF-8.
QString TF_Erro::MessageOf(const std::exception& e)
{
    if (auto* d = dynamic_cast<const db::EDatabaseError*>(&e)) return d->message();
    if (auto* v = dynamic_cast<const vcl::Exception*>(&e)) return v->Message();
    return QString::fromUtf8(e.what());
}

void TF_Erro::Translate(QObject*, const std::exception& E)
{
    const QString mensagem = MessageOf(E);
    // The mark is matched anywhere in the text, in this letter case. On this path the memo and
    // sMensagemTecnica keep what they had and this dialog is not shown.
    if (mensagem.contains(QLatin1String("CTB_ONLINE"))) {
        ProcessaInconsistenciaContabil();
        return;
    }
    // Kept before the translation, because the memo receives only the server's wording and
    // Copiarinformaestcnicas1Click needs both.
    sMensagemTecnica = mensagem;
    {
        // The block destroys the query before the modal loop starts. The message travels as a
        // bound parameter, so quotes inside it cannot break the statement.
        db::TQuery q(this);
        q.DatabaseName = QStringLiteral("Data_Base");
        q.SetSQLText(QStringLiteral("select nimbo.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        q.Params[0].SetAsString(mensagem);
        q.Open();
        Memo1->SetText(q.FieldByName(QStringLiteral("mensagem")).AsString());
    }
    FitToText();
    ShowModal();
}

// Has the server record the inconsistencies, then shows them if there are any. The guard is
// declared before the form is created, so its destructor also runs when creating or opening the
// form throws.
void TF_Erro::ProcessaInconsistenciaContabil()
{
    {
        db::TQuery q;
        q.DatabaseName = QStringLiteral("Data_Base");
        // The pieces are joined without a line break; the leading blanks of the second keep BEGIN
        // apart from the name that follows.
        q.SetSQLText(QStringLiteral("BEGIN") +
                     QStringLiteral("  NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
                     QStringLiteral("END;"));
        q.ExecSQL();
    }
    // The server's list is emptied again whatever happens to the form.
    struct Zera
    {
        ~Zera()
        {
            // The form goes first, and with it the query it owns, before the rows it was reading
            // are deleted.
            vcl::FreeAndNil(F_ProcessarContabilizacaoInconsistencia);
            // An exception that leaves a destructor ends the program, so an error of the cleanup
            // is caught here.
            try {
                db::TQuery q;
                q.DatabaseName = QStringLiteral("Data_Base");
                q.SetSQLText(QStringLiteral("BEGIN") +
                             QStringLiteral("  NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                             QStringLiteral("  DELETE NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
                             QStringLiteral("END;"));
                q.ExecSQL();
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        std::string failure;
    };
    std::string failure;
    {
        Zera zera;
        vcl::Application->CreateForm(F_ProcessarContabilizacaoInconsistencia);
        db::TQuery* q = F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia;
        // FormCreate opens this query too; closing and opening it reads the rows afresh before the
        // test for an empty list.
        q->Close();
        q->Open();
        if (!q->IsEmpty()) F_ProcessarContabilizacaoInconsistencia->ShowModal();
        failure = zera.failure;
    }
    if (!failure.empty()) throw db::EDatabaseError(QString::fromStdString(failure));
}

// As tall as the message's lines as the memo wraps them, up to kLinhasVisiveis, and centred on the
// screen, at every showing.
void TF_Erro::FitToText()
{
    const QFontMetrics fm(Memo1->font());
    // the memo's width: the window's less its margins, the symbol, the document's margins and
    // room for the scroll bar
    const int margem = int(Memo1->document()->documentMargin());
    // The fixed parts leave 460 - 18 - 18 - 52 - 12 = 360 pixels; with a document margin of 4 and
    // a scroll bar of 16, the text wraps at 336.
    const int largura =
        kLargura - 18 - 18 - 52 - 12 - 2 * margem - Memo1->verticalScrollBar()->sizeHint().width();
    int linhas = 0;
    for (const QString& paragrafo : Memo1->toPlainText().split(QLatin1Char('\n'))) {
        // The very tall rectangle leaves the height unbounded, so only the width wraps the text.
        // Adding half a line's spacing rounds to the nearest line: with a font height of 16 and a
        // spacing of 18, three lines measure 52, and (52 - 16 + 9) / 18 gives 2 further lines.
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(largura, 40), 1 << 20), Qt::TextWordWrap,
                                        paragrafo.isEmpty() ? QStringLiteral(" ") : paragrafo);
        // the first line is the font's height, each further one a line's spacing
        linhas += 1 + std::max(0, (r.height() - fm.height() + fm.lineSpacing() / 2) / fm.lineSpacing());
    }
    // A message of one line still gets the height of two, and one of thirty lines gets fourteen
    // and scrolls.
    linhas = std::clamp(linhas, 2, kLinhasVisiveis);
    // the memo lays its lines out a font's height apart where the font's leading is negative
    const int alturaLinha = std::max(fm.height(), fm.lineSpacing());
    // Half a line is added to spare: two lines of 18 with a margin of 4 and no frame give 36 + 8 +
    // 9 = 53 pixels.
    Memo1->setFixedHeight(linhas * alturaLinha + 2 * margem + 2 * Memo1->frameWidth() + alturaLinha / 2);
    // Layouts cache their size hints, so both the outer and the inner one are made to measure
    // again after the memo's height changes.
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    // the picture holds the symbol, the message and the button: its own layout says how tall
    QLayout* dentro = Image1->layout();
    if (dentro) {
        dentro->invalidate();
        dentro->activate();
    }
    // The floor of 82 is the symbol's 52 pixels with the margins above and below it. The size is
    // set before the move, which centres the window by its new width and height.
    setFixedSize(kLargura, std::max(dentro ? dentro->sizeHint().height() : 0, 18 + 52 + 12));
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TF_Erro::SpeedButton1Click(QObject*)
{
    // Setting a modal result ends the ShowModal call in Translate; the button and Fechar1 both
    // come here.
    SetModalResult(vcl::mrOk);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject*)
{
    // the memo's lines break with CR LF on the clipboard, as the rest of the report does
    QString exibida = Memo1->Text();
    // The order matters: every break is first reduced to LF, then widened. "a CR LF b CR c"
    // becomes "a LF b LF c" and then has CR LF twice; without this step the lone-CR replacement
    // would double the first break.
    exibida.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    exibida.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    exibida.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QStringList linhas{QStringLiteral("****** Mensagem Exibida ******"), exibida, QString(),
                             QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString texto;
    for (const QString& l : linhas)
        texto += l + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(texto);
}

// ---- the list of accounting inconsistencies -------------------------------------------------------

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(vcl::TComponent* owner)
    : TF_Single_Form5(owner)
{
    // The query and the controls must exist before the handlers run, since FormCreate opens the
    // query.
    build();
    ui::Form(this)
        .OnCreate(&TF_ProcessarContabilizacaoInconsistencia::FormCreate)
        .OnShow(&TF_ProcessarContabilizacaoInconsistencia::FormShow);
}

void TF_ProcessarContabilizacaoInconsistencia::build()
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    SetCaption(QStringLiteral("Inconsistências Contábeis"));
    BorderIcons = vcl::biSystemMenu | vcl::biMinimize | vcl::biMaximize;
    resize(860, 460);

    Q_Inconsistencia = new db::TQuery(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->DatabaseName = QStringLiteral("Data_Base");
    // The alias descricao carries the first 250 characters for the grid, while descricao_erro,
    // which comes with i.*, keeps the column's whole text.
    Q_Inconsistencia->SetSQL({QStringLiteral("select i.*,"),
                              QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from nimbo_fis.inconsistencia_contabilizacao i"),
                              QStringLiteral(" order by i.data, i.especie")});
    DS_Inconsistencia = new db::TDataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);

    // The button is enabled once, here, according to whether a report routine is set at this
    // moment; B_ImprimeClick tests it again before calling it.
    ui::Add(ToolBar1, {
                          UI_MAKE(ToolButton1, vcl::tbsDivider),
                          UI_MAKE(B_Imprime)
                              .Hint(u"Imprimir o relatório"_s)
                              .Enabled(bool(ImpressaoInconsistencias()))
                              .Set([](vcl::TToolButton& b) { b.SetCaption(u"&Imprime"_s); }),
                      });
    B_Imprime->OnClick = vcl::Method(this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    ui::Lay(ClientArea, ui::Column({0, 0, 0, 0}, -1, {UI_MAKE(cxGrid1)}));
    cxGrid1DBTableView1 = new vcl::TcxGridDBTableView(cxGrid1, QStringLiteral("cxGrid1DBTableView1"));
    vcl::TcxGridDBTableView* v = cxGrid1DBTableView1;
    v->SetDataSource(DS_Inconsistencia);
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->OptionsView.Footer = true;
    struct Coluna
    {
        const char* name;
        const char* field;
        const char* caption;
        int width;
    };
    // The widths add up to 860, the width the form is given above. Captions are read as UTF-8
    // because of their accents; names and fields are plain ASCII.
    const Coluna colunas[] = {{"cxGrid1DBTableView1CODIGO_EMPRESA", "CODIGO_EMPRESA", "Empresa", 80},
                              {"cxGrid1DBTableView1DATA", "DATA", "Data", 130},
                              {"cxGrid1DBTableView1CHAVE", "CHAVE", "Chave", 80},
                              {"cxGrid1DBTableView1ESPECIE", "ESPECIE", "Espécie", 70},
                              {"cxGrid1DBTableView1DOCUMENTO", "DOCUMENTO", "Documento", 100},
                              {"cxGrid1DBTableView1DESCRICAO", "DESCRICAO", "Descrição", 400}};
    for (const Coluna& c : colunas)
        v->CreateColumn(QString::fromLatin1(c.name), QString::fromLatin1(c.field),
                        QString::fromUtf8(c.caption), c.width)
            .HeaderAlignmentHorz = vcl::taCenter;
    v->AddFooterSummary(v->Column(0), vcl::skCount, QStringLiteral("Total:,0"));
    v->LayoutChanged();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    Q_Inconsistencia->Open();
    sEmpresaContabil = BuscaRazaoSocial(EmpresaAtual().toDouble());
    // Today comes from the server's clock, not the workstation's, and serves as both ends of the
    // period printed on the report.
    const QString hoje = DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy"));
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*)
{
    if (!ImpressaoInconsistencias()) return;
    // The report receives the grid's own data source, so it works on the query already open in the
    // form.
    ImpressaoInconsistencias()(*DS_Inconsistencia, sEmpresaContabil, sPeriodoContabil);
}
