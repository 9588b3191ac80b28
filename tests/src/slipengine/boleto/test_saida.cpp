// The slip's output (preview, print, PDF file, pictures), driven with a small layout of the tests'
// own, so that what the output does is seen apart from what the real layouts draw.
#include "platform/shell/Shell.h"
#include "src/slipengine/boleto/SaidaBoleto.h"

#include "platform/pdf/PdfMerge.h"
#include "platform/report/QuickRep.h"
#include "src/slipengine/Datas.h"
#include "src/slipengine/Erros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace slip;

namespace {

int g_layoutsVivos = 0;

// A page with the nosso número in a label and a black block at the foot of its first part, then
// the compensation sheet (the summary band, as on the slips) with a block inside it, 720 pixels
// down; a title that asks for the registration sheet gets it between the two, which moves the
// compensation sheet to a second page, 600 pixels down.
class LayoutTeste : public TslLayoutBoleto
{
public:
    explicit LayoutTeste(TslModeloBoleto modelo) : modelo_(modelo)
    {
        ++g_layoutsVivos;
        PrinterSetup.MarginTop = PrinterSetup.MarginBottom = 0;
        PrinterSetup.MarginLeft = PrinterSetup.MarginRight = 0;
        rpt::TQRBand& pagina = TitleBand();
        pagina.Height = rpt::px(720);
        nossoNumero_ = &pagina.Add<rpt::TQRLabel>(QStringLiteral("txtNossoNumero"));
        posicionar(*nossoNumero_, 40, 40, 300, 20);
        nossoNumero_->Font.size = 12;
        bloco(pagina, 35, 700, 65, 19);
        rpt::TQRBand& ficha = SummaryBand();
        ficha.Name = QStringLiteral("bandDetalhe");
        ficha.Height = rpt::px(400);
        bloco(ficha, 400, 180, 50, 50);
        rpt::TQRBand& registro = DetailBand();
        registro.Height = rpt::px(600);
        auto& titulo = registro.Add<rpt::TQRLabel>(QStringLiteral("lblFichaCaixa"));
        posicionar(titulo, 40, 10, 300, 20);
        titulo.Caption = QStringLiteral("Ficha de Registro");
    }
    ~LayoutTeste() override { --g_layoutsVivos; }

    TslModeloBoleto Modelo() const override { return modelo_; }
    void Preencher(const TslTitulo& titulo) override
    {
        if (titulo.NossoNumero.view().empty()) throw EslErro("Nosso Número em branco ou Inválido ()!");
        nossoNumero_->Caption = QString::fromStdString(titulo.NossoNumero.str());
        DetailBand().Visible = titulo.ImprimeFichaRegistro == tSim;
        ReportTitle = QStringLiteral(" Cobrança - ") + QString::fromStdString(titulo.NumeroDocumento.str());
        linhas_.clear();
        for (const std::string& linha : titulo.Boleto().Instrucoes)
            linhas_ << QString::fromStdString(linha);
    }
    QStringList LinhasInstrucao() const override { return linhas_; }

private:
    static void posicionar(rpt::TppComponent& c, double x, double y, double w, double h)
    {
        c.Left = rpt::px(x);
        c.Top = rpt::px(y);
        c.Width = rpt::px(w);
        c.Height = rpt::px(h);
    }
    static void bloco(rpt::TQRBand& banda, double x, double y, double w, double h)
    {
        auto& s = banda.Add<rpt::TQRShape>();
        posicionar(s, x, y, w, h);
        s.PenWidth = 0;
        s.BrushColor = Qt::black;
    }

    TslModeloBoleto modelo_;
    rpt::TQRLabel* nossoNumero_;
    QStringList linhas_;
};

TDateTime g_agora = 0;
TDateTime relogioDoTeste()
{
    return g_agora;
}

TDateTime momento(int dia, int mes, int ano, int h, int m, double s)
{
    return EncodeDate(ano, mes, dia) + (h * 3600 + m * 60 + s) / 86400.0;
}

TslTitulo tituloSimples(const std::string& banco = "341")
{
    TslTitulo t;
    t.Cedente().ContaBancaria().Banco.setCodigo(banco);
    t.NossoNumero = "123";
    t.NumeroDocumento = "4567";
    t.Boleto().Instrucoes = {"Não receber após 30 dias do vencimento", "Multa de 2% após o vencimento"};
    return t;
}

// The MediaBox of every page object, in points.
std::vector<QSizeF> tamanhosDasPaginas(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString texto = QString::fromLatin1(f.readAll());
    static const QRegularExpression caixa(
        QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
    std::vector<QSizeF> tamanhos;
    for (auto it = caixa.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        tamanhos.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return tamanhos;
}

class SaidaBoleto : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nome[] = "test_saida";
            static char* argv[] = {nome, nullptr};
            new QGuiApplication(argc, argv);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        tmpAnterior_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", pasta_.path().toLocal8Bit());
        g_agora = momento(14, 12, 2024, 15, 30, 45);
        DefinirRelogio(relogioDoTeste);
        rpt::TppReport::ScreenPreviewer() = [this](rpt::TppReport& r) { visualizados_ << r.Title; };
        g_layoutsVivos = 0;
    }
    void TearDown() override
    {
        rpt::TppReport::ScreenPreviewer() = nullptr;
        DefinirRelogio(nullptr);
        if (tmpAnterior_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAnterior_);
        EXPECT_EQ(g_layoutsVivos, 0) << "a layout was not freed";
    }

    TslCriarLayout criar()
    {
        return [this](TslModeloBoleto m) {
            pedidos_.push_back(m);
            return std::make_unique<LayoutTeste>(m);
        };
    }
    // the process's own folder under the test's temporary folder
    QStringList arquivosNaPasta() const { return QDir(shell::tempFolder()).entryList(QDir::Files); }

    QTemporaryDir pasta_;
    QByteArray tmpAnterior_;
    std::vector<TslModeloBoleto> pedidos_;
    QStringList visualizados_;
};

TEST(NomeArquivoPDF, NumerosDoTituloEDigitosDaDataEHora)
{
    struct Caso
    {
        std::string nosso, documento;
        TDateTime agora;
        std::string nome;
    };
    const Caso casos[] = {
        {"123", "4567", momento(14, 12, 2024, 15, 30, 45), "Tit123456714122024153045.pdf"},
        {"123", "4567", momento(14, 12, 2024, 0, 0, 0), "Tit123456714122024.pdf"},
        {"123", "4567", momento(14, 12, 2024, 0, 0, 1), "Tit123456714122024000001.pdf"},
        {"000123", "", momento(1, 2, 2025, 9, 5, 7), "Tit00012301022025090507.pdf"},
        // what would reach another folder, or a name file systems refuse, becomes "_"
        {"../..", "a\\b/c\x01", momento(14, 12, 2024, 15, 30, 45), "Tit.._..a_b_c_14122024153045.pdf"},
        {"1:2*3", "<x>|?\"", momento(14, 12, 2024, 15, 30, 45), "Tit1_2_3_x____14122024153045.pdf"},
    };
    for (const Caso& c : casos) {
        TslTitulo t;
        t.NossoNumero = c.nosso;
        t.NumeroDocumento = c.documento;
        g_agora = c.agora;
        DefinirRelogio(relogioDoTeste);
        EXPECT_EQ(t.NomeArquivoPDF(), c.nome) << c.nosso << " " << c.documento;
    }
    DefinirRelogio(nullptr);
}

TEST_F(SaidaBoleto, GerarPDFGravaUmaPaginaA4PorPaginaDoLayoutNaPastaTemporaria)
{
    for (const TImprimeFichaRegistro ficha : {tNao, tSim}) {
        TslTitulo t = tituloSimples();
        t.ImprimeFichaRegistro = ficha;
        const QString esperado = shell::tempFolder() + QStringLiteral("Tit123456714122024153045.pdf");
        // a file of that name from an earlier slip is replaced
        QFile antigo(esperado);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("nada");
        antigo.close();
        std::vector<std::string> mensagem = {"linha de outro boleto"};

        const std::string caminho = GerarPDF(t, criar(), "X", "A", mensagem);

        EXPECT_EQ(QString::fromStdString(caminho), esperado);
        const int paginas = ficha == tSim ? 2 : 1;
        EXPECT_EQ(pdf::pageCount(esperado), paginas);
        const auto tamanhos = tamanhosDasPaginas(esperado);
        ASSERT_EQ(tamanhos.size(), std::size_t(paginas));
        for (const QSizeF& s : tamanhos) {
            EXPECT_NEAR(s.width(), 595.3, 0.5);
            EXPECT_NEAR(s.height(), 841.9, 0.5);
        }
        EXPECT_EQ(mensagem, t.Boleto().Instrucoes);
        EXPECT_TRUE(visualizados_.isEmpty());
    }
}

TEST_F(SaidaBoleto, NumerosDoTituloNaoLevamOArquivoParaForaDaPastaTemporaria)
{
    TslTitulo t = tituloSimples();
    t.NossoNumero = "../../x";
    t.NumeroDocumento = "/etc/passwd";
    std::vector<std::string> mensagem;

    const QFileInfo arquivo(QString::fromStdString(GerarPDF(t, criar(), "X", "A", mensagem)));

    EXPECT_TRUE(arquivo.exists());
    EXPECT_EQ(arquivo.absolutePath() + u'/', shell::tempFolder());
    EXPECT_TRUE(shell::tempFolder().startsWith(pasta_.path() + u'/'));
    EXPECT_EQ(arquivosNaPasta(), QStringList{QStringLiteral("Tit.._.._x_etc_passwd14122024153045.pdf")});
}

TEST_F(SaidaBoleto, SoOPrimeiroCaractereVMaiusculoDeOperacaoVisualiza)
{
    struct Caso
    {
        const char* operacao;
        bool visualiza;
    };
    for (const Caso c : {Caso{"V", true}, Caso{"Vx", true}, Caso{"v", false}, Caso{"X", false},
                         Caso{"", false}, Caso{"i", false}, Caso{"xV", false}}) {
        visualizados_.clear();
        std::vector<std::string> mensagem;
        const std::string caminho = GerarPDF(tituloSimples(), criar(), c.operacao, "A", mensagem);
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(caminho))) << c.operacao;
        EXPECT_EQ(visualizados_,
                  c.visualiza ? QStringList{QStringLiteral(" Cobrança - 4567")} : QStringList{})
            << c.operacao;
    }
}

TEST_F(SaidaBoleto, ImprimirSemImpressoraFalhaDepoisDeGravarOArquivo)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has printers";
    std::vector<std::string> mensagem;
    EXPECT_THROW(GerarPDF(tituloSimples(), criar(), "I", "A", mensagem), rpt::EReportError);
    EXPECT_EQ(arquivosNaPasta(), QStringList{QStringLiteral("Tit123456714122024153045.pdf")});
    EXPECT_THROW(Imprimir(tituloSimples(), criar()), rpt::EReportError);
}

TEST_F(SaidaBoleto, OLayoutEscolhidoServeOBancoMasAsFigurasUsamOGenerico)
{
    struct Caso
    {
        const char* banco;
        int registrada;
        TslModeloBoleto modelo;
    };
    for (const Caso c : {Caso{"104", 1, mbBoleto104}, Caso{"021", 1, mbBoleto021},
                         Caso{"399", 0, mbBoletoSemRegistro}, Caso{"399", 1, mbBoleto}}) {
        TslTitulo t = tituloSimples(c.banco);
        t.CobrancaRegistrada = c.registrada;
        std::vector<std::string> mensagem;
        pedidos_.clear();
        GerarPDF(t, criar(), "V", "A", mensagem);
        Visualizar(t, criar());
        ImagemBoleto(t, criar());
        ImagemFichaCompensacao(t, criar());
        EXPECT_EQ(pedidos_, (std::vector<TslModeloBoleto>{c.modelo, c.modelo, mbBoleto, mbBoleto}))
            << c.banco;
    }
}

TEST_F(SaidaBoleto, UmErroDoPreenchimentoChegaAoChamadorELiberaOLayout)
{
    TslTitulo t = tituloSimples();
    t.NossoNumero = "";
    std::vector<std::string> mensagem = {"linha anterior"};
    const std::vector<std::pair<const char*, std::function<void()>>> operacoes = {
        {"GerarPDF", [&] { GerarPDF(t, criar(), "V", "B", mensagem); }},
        {"Visualizar", [&] { Visualizar(t, criar()); }},
        {"Imprimir", [&] { Imprimir(t, criar()); }},
        {"ImagemBoleto", [&] { ImagemBoleto(t, criar()); }},
        {"ImagemFichaCompensacao", [&] { ImagemFichaCompensacao(t, criar()); }},
    };
    for (const auto& [nome, operacao] : operacoes) {
        try {
            operacao();
            ADD_FAILURE() << nome << " did not raise";
        } catch (const EslErro& e) {
            EXPECT_STREQ(e.what(), "Nosso Número em branco ou Inválido ()!") << nome;
        }
        EXPECT_EQ(g_layoutsVivos, 0) << nome;
    }
    EXPECT_TRUE(arquivosNaPasta().isEmpty());
    EXPECT_TRUE(visualizados_.isEmpty());
    EXPECT_EQ(mensagem, std::vector<std::string>{"linha anterior"});
}

TEST_F(SaidaBoleto, UmaPastaQueNaoSePodeGravarFalhaELiberaOLayout)
{
    // a "folder" that is a file refuses the new file, whoever runs the test
    const QString arquivo = pasta_.path() + QStringLiteral("/ocupado");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("TMPDIR", arquivo.toLocal8Bit());
    std::vector<std::string> mensagem;
    EXPECT_THROW(GerarPDF(tituloSimples(), criar(), "V", "A", mensagem), rpt::EReportError);
    EXPECT_TRUE(visualizados_.isEmpty());
}

TEST(SelecionarImpressoraPDF, APrimeiraComPDFNoNomeOuNenhumaMudanca)
{
    struct Caso
    {
        QStringList impressoras;
        QString escolhida;
    };
    const Caso casos[] = {
        {{"HP LaserJet", "Microsoft Print to pdf", "PDF24"}, "Microsoft Print to pdf"},
        {{"cups-pdf", "Laser"}, "cups-pdf"},
        {{"Laser", "Matricial"}, "Laser"},
        {{}, "Laser"},
    };
    for (const Caso& c : casos) {
        LayoutTeste layout(mbBoleto);
        layout.PrinterSetup.PrinterName = QStringLiteral("Laser");
        SelecionarImpressoraPDF(layout, c.impressoras);
        EXPECT_EQ(layout.PrinterSetup.PrinterName, c.escolhida) << c.impressoras.join(',').toStdString();
    }
}

TEST_F(SaidaBoleto, FigurasDaPaginaEDaFichaDeCompensacao)
{
    const QImage pagina = ImagemBoleto(tituloSimples(), criar());
    EXPECT_EQ(pagina.size(), QSize(794, 1123));
    EXPECT_EQ(pagina.format(), QImage::Format_Mono);
    EXPECT_EQ(pagina.pixelColor(50, 710), QColor(Qt::black)); // the block above the sheet
    EXPECT_EQ(pagina.pixelColor(425, 925), QColor(Qt::black));
    EXPECT_EQ(pagina.pixelColor(300, 500), QColor(Qt::white));

    // The sheet's picture starts at the sheet, on page 1 or, under the registration sheet, on
    // page 2, and is stretched from 727 to 794 pixels across.
    for (const TImprimeFichaRegistro registro : {tNao, tSim}) {
        SCOPED_TRACE(registro == tSim ? "with the registration sheet" : "without it");
        TslTitulo t = tituloSimples();
        t.ImprimeFichaRegistro = registro;
        const QImage ficha = ImagemFichaCompensacao(t, criar());
        EXPECT_EQ(ficha.size(), QSize(794, 404));
        EXPECT_EQ(ficha.format(), QImage::Format_Mono);
        EXPECT_EQ(ficha.pixelColor(20, 2), QColor(Qt::white)); // nothing of the part above
        EXPECT_EQ(ficha.pixelColor(425, 205), QColor(Qt::black));
        EXPECT_EQ(ficha.pixelColor(395, 205), QColor(Qt::white));
        EXPECT_EQ(ficha.pixelColor(425, 240), QColor(Qt::white));
        EXPECT_EQ(ficha.pixelColor(425, 395), QColor(Qt::white));
    }
}

} // namespace
