// The listings a browse list prints from its grid: the columns taken from a data grid, a table
// view and a banded view, their alignment, the turn to landscape and the columns left out, the
// company logo, and the print through the registration the lists call.

#include "platform/report/Render.h"
#include "src/forms/base/C_Listagens.h"
#include "src/reports/Registro.h"
#include "src/reports/U_Listagem.h"
#include "src/reports/U_Listagem5.h"
#include "src/reports/U_Preview.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/report/Golden.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vcl;

namespace {

QString golden(const QString& name)
{
    return qEnvironmentVariable("FV_REPORTS_GOLDEN_DIR") + QLatin1Char('/') + name;
}

class Listagem : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        session->executeScript(R"(
CREATE TABLE NIMBO_FIN.LISTAGEM_TESTE (CODIGO NUMBER, CNPJ VARCHAR2(14), NOME VARCHAR2(60),
  VALOR NUMBER(15,2), VENCIMENTO DATE, OBSERVACAO VARCHAR2(200), EMPRESA NUMBER);
INSERT INTO NIMBO_FIN.LISTAGEM_TESTE VALUES (1, '00123456000191', 'Frigorífico São João Ltda', 1234.5,
  TO_DATE('05/01/2027','DD/MM/YYYY'), 'Entrega refrigerada', 1);
INSERT INTO NIMBO_FIN.LISTAGEM_TESTE VALUES (2, '04555666000120', 'Açougue Coração de Boi', 89.9,
  TO_DATE('12/01/2027','DD/MM/YYYY'), NULL, 2);
INSERT INTO NIMBO_FIN.LISTAGEM_TESTE VALUES (3, '11222333000181', 'Transportes Ágil', 1000000,
  TO_DATE('31/01/2027','DD/MM/YYYY'), 'Sebo e farinha', 1);
)");
        q.DatabaseName = QStringLiteral("Data_Base");
        q.SetSQLText(QStringLiteral("SELECT * FROM NIMBO_FIN.LISTAGEM_TESTE ORDER BY CODIGO"));
        q.Open();
        q.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
        ds.SetDataSet(&q);
        holder.resize(900, 400);
    }

    // The page laid out at a fixed moment, so that the issue date is always the same.
    static rpt::Document layout(rpt::TQuickRep& r)
    {
        r.PrintDateTime = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
        return r.Prepare();
    }

    // The captions of the listing's column header band, left to right.
    static QStringList titulos(rpt::TppBand& b)
    {
        QStringList t;
        for (const auto& c : b.Components())
            t << static_cast<rpt::TppLabel&>(*c).Caption;
        return t;
    }

    db::TQuery q;
    db::TDataSource ds;
    QWidget holder;
};

TEST_F(Listagem, OlderListingTakesTheGridsVisibleColumnsInPortrait)
{
    TDBGrid grid(&holder, QStringLiteral("Grid"));
    grid.SetDataSource(&ds);
    grid.AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);
    grid.AddColumn(QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 120).Visible = false;
    grid.AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 250);
    TColumn& valor = grid.AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100);
    TColumn& centro = grid.AddColumn(QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento"), 90);
    centro.Alignment = taCenter;
    centro.AlignmentSet = true;
    grid.AddColumn(QStringLiteral("OBSERVACAO"), QString(), 150);
    grid.LayoutChanged();
    (void)valor;

    TF_Listagem l;
    l.CriaRelatorio(grid);
    l.QRLabel1->Caption = QStringLiteral("Listagem Títulos a Receber");
    EXPECT_EQ(l.PrinterSetup.Orientation, rpt::poPortrait);
    EXPECT_EQ(titulos(*l.ColumnHeaderBand1),
              (QStringList{"Código", "Nome", "Valor", "Vencimento", "OBSERVACAO"}));
    EXPECT_DOUBLE_EQ(l.QRLabel5->Left, rpt::px(352));
    reporttest::expectGoldenFile(layout(l).dumpText(), golden(QStringLiteral("listagem.txt")));
}

TEST_F(Listagem, NewerListingTurnsToLandscapeOnceAndLeavesOutWhatStillDoesNotFit)
{
    TcxGrid grid(&holder, QStringLiteral("cxGrid1"));
    TcxGridDBTableView tv(&grid, QStringLiteral("cxGridTV"));
    tv.SetDataSource(&ds);
    tv.CreateColumn(QStringLiteral("cxGridTVCODIGO"), QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);
    tv.CreateColumn(QStringLiteral("cxGridTVCNPJ"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 120)
        .Visible = false;
    tv.CreateColumn(QStringLiteral("cxGridTVNOME"), QStringLiteral("NOME"), QStringLiteral("Nome"), 300);
    tv.CreateColumn(QStringLiteral("cxGridTVVALOR"), QStringLiteral("VALOR"), QStringLiteral("Valor"), 100);
    tv.CreateColumn(QStringLiteral("cxGridTVVENCIMENTO"), QStringLiteral("VENCIMENTO"),
                    QStringLiteral("Vencimento"), 90);
    // passes the portrait band: the page turns; passes the landscape band too: left out
    tv.CreateColumn(QStringLiteral("cxGridTVOBS"), QStringLiteral("OBSERVACAO"), QStringLiteral("Observação"),
                    400);
    // narrower, it takes the freed place
    tv.CreateColumn(QStringLiteral("cxGridTVEMPRESA"), QStringLiteral("EMPRESA"), QStringLiteral("Empresa"),
                    80);
    tv.LayoutChanged();

    TF_Listagem5 l;
    const double emissao = l.QRLabel5->Left, data = l.QRSysData1->Left, pagina = l.QRLabel6->Left,
                 numero = l.QRSysData2->Left;
    l.CriaRelatorio(tv);
    l.QRLabel1->Caption = QStringLiteral("Listagem Títulos a Receber");
    EXPECT_EQ(l.PrinterSetup.Orientation, rpt::poLandscape);
    EXPECT_EQ(titulos(*l.ColumnHeaderBand1),
              (QStringList{"Código", "CNPJ", "Nome", "Valor", "Vencimento", "Empresa"}));
    EXPECT_EQ(l.DetailBand1->ObjectCount(), 6);
    const double move = rpt::px(328);
    EXPECT_DOUBLE_EQ(l.QRLabel5->Left, emissao + move);
    EXPECT_DOUBLE_EQ(l.QRSysData1->Left, data + move);
    EXPECT_DOUBLE_EQ(l.QRLabel6->Left, pagina + move);
    EXPECT_DOUBLE_EQ(l.QRSysData2->Left, numero + move);
    reporttest::expectGoldenFile(layout(l).dumpText(), golden(QStringLiteral("listagem5_paisagem.txt")));
}

// Which columns each listing takes from each grid, and how it aligns them.
TEST_F(Listagem, ColumnsAndAlignmentByListingAndGrid)
{
    enum Fonte
    {
        Grade,
        Tabela,
        Bandas
    };
    struct Caso
    {
        bool nova;
        Fonte fonte;
        QStringList titulos;
        QString alinhamentos;     // of the data texts: L or R
        QString titulosAlinhados; // of the header labels
    };
    const Caso casos[] = {
        // the older listing: visible columns; the data as the column aligns it (the field's own
        // alignment unless the column sets one); the labels as the titles align, which for a data
        // grid's columns is left-justified whatever the column's own alignment
        {false, Grade, {"Código", "Nome", "Valor"}, "LLR", "LLL"},
        // the newer one: every column of a data grid or a table view; numeric ones right
        {true, Grade, {"Código", "CNPJ", "Nome", "Valor"}, "RLLR", "RLLR"},
        // the grid library's views count text as numeric too
        {true, Tabela, {"Código", "CNPJ", "Nome", "Valor"}, "RRRR", "RRRR"},
        // a banded view gives its visible columns only
        {true, Bandas, {"Código", "Nome", "Valor"}, "RRR", "RRR"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulos.join(' ').toStdString() + (c.nova ? " (nova)" : " (antiga)"));
        TcxGrid cx(&holder, QStringLiteral("cxGrid"));
        TDBGrid grid(&holder, QStringLiteral("Grid"));
        TcxGridDBTableView tv(&cx, QStringLiteral("cxGridTV"));
        TcxGridDBBandedTableView bv(&cx, QStringLiteral("cxGridBandTV"));
        TDBGrid* alvo = c.fonte == Grade ? &grid : c.fonte == Tabela ? &tv : &bv;
        alvo->SetDataSource(&ds);
        int banda = c.fonte == Bandas ? bv.AddBand(QStringLiteral("Título")) : 0;
        auto coluna = [&](const char* campo, const char* titulo) -> TColumn& {
            if (c.fonte == Grade)
                return grid.AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), 80);
            if (c.fonte == Tabela)
                return tv.CreateColumn(QString::fromLatin1(campo), QString::fromLatin1(campo),
                                       QString::fromUtf8(titulo), 80);
            return bv.CreateColumn(banda, QString::fromLatin1(campo), QString::fromLatin1(campo),
                                   QString::fromUtf8(titulo), 80);
        };
        TColumn& codigo = coluna("CODIGO", "Código");
        codigo.Alignment = taLeftJustify; // the older listing follows it, the newer goes by type
        codigo.AlignmentSet = true;
        coluna("CNPJ", "CNPJ").Visible = false;
        coluna("NOME", "Nome");
        coluna("VALOR", "Valor");
        alvo->LayoutChanged();

        QStringList titulosImpressos;
        QString alinhamentos, titulosAlinhados;
        auto le = [&](rpt::TppBand& cab, rpt::TppBand& det) {
            titulosImpressos = titulos(cab);
            for (const auto& t : cab.Components())
                titulosAlinhados += t->Alignment == rpt::HAlign::Right ? 'R' : 'L';
            for (const auto& d : det.Components())
                alinhamentos += d->Alignment == rpt::HAlign::Right ? 'R' : 'L';
        };
        if (c.nova) {
            TF_Listagem5 l;
            if (c.fonte == Grade)
                l.CriaRelatorio(grid);
            else if (c.fonte == Tabela)
                l.CriaRelatorio(tv);
            else
                l.CriaRelatorio(bv);
            le(*l.ColumnHeaderBand1, *l.DetailBand1);
        } else {
            TF_Listagem l;
            l.CriaRelatorio(grid);
            le(*l.ColumnHeaderBand1, *l.DetailBand1);
        }
        EXPECT_EQ(titulosImpressos, c.titulos);
        EXPECT_EQ(alinhamentos, c.alinhamentos);
        EXPECT_EQ(titulosAlinhados, c.titulosAlinhados);
    }
}

// An amount wider than its column is printed smaller, or as "#" where even that does not fit,
// never cut into another amount: the PDF read back holds every amount whole.
TEST_F(Listagem, AWideAmountPrintsWholeOrAsHashesNeverAsAnotherNumber)
{
    session->execute(
        "INSERT INTO NIMBO_FIN.LISTAGEM_TESTE (CODIGO, NOME, VALOR) VALUES (4, 'Grande', 999999999.99)");
    q.Close();
    q.Open();
    q.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
    TcxGrid cx(&holder, QStringLiteral("cxGrid1"));
    TcxGridDBTableView tv(&cx, QStringLiteral("cxGridTV"));
    tv.SetDataSource(&ds);
    tv.CreateColumn(QStringLiteral("cxGridTVNOME"), QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    tv.CreateColumn(QStringLiteral("cxGridTVVALOR"), QStringLiteral("VALOR"), QStringLiteral("Valor"), 75);
    tv.CreateColumn(QStringLiteral("cxGridTVV"), QStringLiteral("VALOR"), QStringLiteral("V"), 20);
    tv.LayoutChanged();
    TF_Listagem5 l;
    l.CriaRelatorio(tv);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("valores.pdf"));
    rpt::writePdf(layout(l), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* valor : {"1.234,50", "89,90", "1.000.000,00", "999.999.999,99"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(valor))) << valor << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("999\\.999\\.999,9(?!9)"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("##"))) << text.toStdString(); // the narrow column
    // no amount is cut: each one printed reads as an amount with its two decimals
    static const QRegularExpression parte(QStringLiteral("(?<![\\d.,])(\\d{1,3}[.,])+\\d{0,2}(?![\\d.,])"));
    for (const QString& linha : text.split(QLatin1Char('\n'))) {
        for (auto it = parte.globalMatch(linha); it.hasNext();) {
            const QString n = it.next().captured();
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d{2}$")).match(n).hasMatch())
                << n.toStdString() << " in: " << linha.toStdString();
        }
    }
}

TEST_F(Listagem, AGridWithoutDataGivesAnEmptyListing)
{
    TDBGrid grid(&holder, QStringLiteral("Grid"));
    grid.AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);
    TF_Listagem l;
    l.CriaRelatorio(grid);
    EXPECT_EQ(l.ColumnHeaderBand1->ObjectCount(), 0);
    EXPECT_EQ(l.DataSet, nullptr);
    TF_Listagem5 l5;
    l5.CriaRelatorio(grid);
    EXPECT_EQ(l5.ColumnHeaderBand1->ObjectCount(), 0);
}

QByteArray png(const QColor& cor, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

TEST_F(Listagem, TheLogoIsLoadedOncePerReportAndAMissingOneLeavesItEmpty)
{
    auto logo = [&](const QByteArray& bytes) {
        dbserver::Binds b;
        b.set("L", bytes.isEmpty() ? dbserver::Value()
                                   : dbserver::Value(dbserver::Blob{{bytes.begin(), bytes.end()}}));
        session->execute("UPDATE NIMBO_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1", b);
    };
    logo(png(Qt::red, 30, 10));
    TF_Relatorio_Default r;
    rpt::TQRLabel& linha = r.DetailBand().Add<rpt::TQRLabel>();
    linha.Caption = QStringLiteral("linha");
    r.DataSet = &q;
    layout(r);
    EXPECT_EQ(r.QRImage1->Picture.size(), QSize(30, 10));
    logo(png(Qt::blue, 60, 20));
    layout(r);
    EXPECT_EQ(r.QRImage1->Picture.size(), QSize(30, 10));
    EXPECT_EQ(r.QRImage1->Tag, 1);

    logo({});
    TF_Relatorio_Default5 sem;
    const rpt::Document d = layout(sem);
    EXPECT_TRUE(sem.QRImage1->Picture.isNull());
    EXPECT_FALSE(d.dumpText().contains(QStringLiteral("image ")));
    EXPECT_EQ(d.pageCount(), 1); // printed when empty
}

TEST_F(Listagem, TheListsPrintThroughTheRegisteredListings)
{
    RegistraImpressaoListagens({});
    EXPECT_FALSE(ImpressaoListagensDisponivel());
    RegistraRelatorios();
    ASSERT_TRUE(ImpressaoListagensDisponivel());

    TcxGrid cx(&holder, QStringLiteral("cxGrid1"));
    TcxGridDBBandedTableView bv(&cx, QStringLiteral("cxGridBandTV"));
    bv.SetDataSource(&ds);
    const int banda = bv.AddBand(QStringLiteral("Título"));
    bv.CreateColumn(banda, QStringLiteral("bvNOME"), QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    bv.LayoutChanged();
    TDBGrid grid(&holder, QStringLiteral("Grid"));
    grid.SetDataSource(&ds);
    grid.AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);

    struct Visto
    {
        QString titulo, colunas;
        int paginas = 0;
        bool listagem = false;
        bool maximizada = false, paginaInteira = false, salva = false;
    };
    auto visualiza = [&](Visto& v, bool nova) {
        Script.WhenModal(QStringLiteral("F_Preview"), [&v, nova](TForm& f) {
            auto& p = static_cast<TF_Preview&>(f);
            v.paginas = p.ppViewer1->AbsolutePageCount();
            v.maximizada = p.WindowState() == wsMaximized;
            v.paginaInteira =
                p.ppViewer1->ZoomSetting() == rpt::zsWholePage && p.AdrockComboBox1->ItemIndex() == 1;
            v.salva = !p.B_Salva->isHidden();
            rpt::TQuickRep* r = nova ? static_cast<rpt::TQuickRep*>(F_Listagem5) : F_Listagem;
            v.listagem = r != nullptr;
            if (r) {
                v.titulo =
                    static_cast<rpt::TQRLabel*>(r->HeaderBand().FindComponent(QStringLiteral("QRLabel1")))
                        ->Caption;
                for (const auto& c : r->ColumnHeaderBand().Components())
                    v.colunas += static_cast<rpt::TppLabel&>(*c).Caption + QLatin1Char(' ');
            }
            p.B_Sair->Click();
        });
    };
    Visto antiga, nova;
    visualiza(antiga, false);
    ImpressaoListagens().Listagem(grid, QStringLiteral("Listagem Clientes"));
    visualiza(nova, true);
    ImpressaoListagens().Listagem5({nullptr, nullptr, &bv}, QStringLiteral("Listagem Títulos"));
    EXPECT_TRUE(antiga.listagem);
    EXPECT_EQ(antiga.titulo, "Listagem Clientes");
    EXPECT_EQ(antiga.colunas, "Código ");
    EXPECT_EQ(antiga.paginas, 1);
    EXPECT_TRUE(nova.listagem);
    EXPECT_EQ(nova.titulo, "Listagem Títulos");
    EXPECT_EQ(nova.colunas, "Nome ");
    // both listings preview maximised, zoomed to fit, and offer saving as PDF
    for (const Visto* v : {&antiga, &nova}) {
        EXPECT_TRUE(v->maximizada);
        EXPECT_TRUE(v->paginaInteira);
        EXPECT_TRUE(v->salva);
    }
    EXPECT_FALSE(F_Listagem);
    EXPECT_FALSE(F_Listagem5);
    EXPECT_FALSE(F_Preview);
}

} // namespace
