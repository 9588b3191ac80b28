// The trip report as a user prints it from the trip list: the demo's settlement trip against its
// reference page and read back from its PDF file, the term expenses left out on request, the fuel
// average, the days, the freight summary of documents and revenue titles, and the logo read once.

#include "erp/demo/DemoAcertoViagem.h"
#include "platform/dbserver/Functions.h"
#include "platform/report/Render.h"
#include "platform/vcl/Application.h"
#include "src/reports/U_Preview.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemImprimir.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/report/Golden.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vcl;
using namespace vcl::testing;
using dbserver::Binds;
using dbserver::Value;

namespace {

// A day far from the demo's trips.
const QDate kDia(2020, 3, 10);

// Turns a calendar date into the day number at midnight that Value::date takes, so dates bound
// here carry no time of day.
double dia(QDate d)
{
    return dbserver::daysFromCivil(d.year(), d.month(), d.day(), 0, 0, 0);
}

// Fixture whose helpers run in a fixed order. viagem() inserts the trip, item(), ctrc() and
// receita() hang rows on its id, lista() opens the trip list and makes that trip current, and
// visualiza() captures the report of it. textos() and apos() then read that layout as plain
// strings.
class RelatorioViagem : public testsupport::PluginScreenTest
{
protected:
    // A pending trip of the transport company settled on kDia.
    std::int64_t viagem(int kmInicial, int kmFinal, QDate saida = kDia.addDays(-4), QDate retorno = kDia)
    {
        // The id is drawn before the insert because the caller needs it to attach items, freight
        // documents and revenues to the trip.
        const std::int64_t id = session->nextValue("NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA");
        Binds b{{"ID", Value(id)},
                {"DATA", Value::date(dia(kDia))},
                {"KI", Value(kmInicial)},
                {"KF", Value(kmFinal)},
                {"SAIDA", Value::date(dia(saida))},
                {"RETORNO", Value::date(dia(retorno))}};
        // DATA is bound to kDia whatever the departure and return are, so lista() with its default
        // day finds the trip even when a test moves the other two dates.
        session->execute(
            "INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_MOTORISTA, PLACA_VEICULO, "
            "KM_INICIAL, KM_FINAL, DATA_SAIDA, DATA_RETORNO, VALOR_FRETE) VALUES (:ID, 3, 3, :DATA, 3, "
            "1, 'RTA4B21', :KI, :KF, :SAIDA, :RETORNO, 0)",
            b);
        return id;
    }
    // An expense item of the type (1 diesel in cash, 3 diesel on term, 4 toll, 8 tyre on term).
    void item(std::int64_t v, int tipo, double quantidade, double valor)
    {
        Binds b{{"V", Value(v)}, {"T", Value(tipo)}, {"Q", Value(quantidade)}, {"VAL", Value(valor)}};
        // The item is inserted by selecting the trip's LANCAMENTO_DESPESA row, which viagem() does
        // not insert itself. With no such row the statement adds nothing and raises no error. The
        // unit price is the value over the quantity, so the quantity must not be zero: 250 litres
        // for 1500 give 6 a litre.
        session->execute(
            "INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, "
            "SEQUENCIAL_CONTROLE, SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, QUANTIDADE, VALOR_DESPESA, "
            "ID_GRUPO_DESPESA, VALOR_UNITARIO) SELECT NIMBO_FRO.SQ_ITEM_LANCAMENTO_DESPESA.NEXTVAL, "
            "L.SEQUENCIAL_CONTROLE, :T, 101, :Q, :VAL, 1, :VAL / :Q FROM NIMBO_FRO.LANCAMENTO_DESPESA L "
            "WHERE L.ID_VIAGEM_TRANSPORTADORA = :V",
            b);
    }
    // A freight document of the direction ('I' or 'V') at a freight price row (0: none).
    void ctrc(std::int64_t v, const char* sentido, int preco, double peso, double valor)
    {
        // Static, so document numbers keep rising across the tests of one run and none repeats;
        // the first one used is 70001.
        static int numero = 70000;
        // A price row of 0 is bound as null, which leaves the document without a price per ton.
        // The one weight goes into both PESO_FRETE and PESO_FATURA.
        Binds b{{"V", Value(v)},
                {"N", Value(++numero)},
                {"S", Value(sentido)},
                {"D", Value::date(dia(kDia))},
                {"P", preco ? Value(preco) : Value()},
                {"PESO", Value(peso)},
                {"VAL", Value(valor)}};
        session->execute(
            "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, DATA_EMISSAO, "
            "TIPO_VIAGEM, ID_ENTIDADE_DESTINATARIO, ID_CIDADE_COLETA, ID_CIDADE_ENTREGA, TIPO_PRECO, "
            "ID_PRECO_FRETE, PESO_FRETE, PESO_FATURA, VALOR_TOTAL, ID_VIAGEM_TRANSPORTADORA, SITUACAO) "
            "VALUES (NIMBO_PEC.SQ_FRETE_CTRC.NEXTVAL, 3, :N, :D, :S, 101, 1, 9, 1, :P, :PESO, :PESO, "
            ":VAL, :V, 'I')",
            b);
    }
    // A receivable title recorded as a revenue of the trip in that direction.
    void receita(std::int64_t v, const char* sentido, double peso, double valor)
    {
        // The title key is drawn first because two rows share it: the title itself and the
        // RECEITA_VIAGEM row that ties it to the trip.
        const std::int64_t t = session->nextValue("NIMBO_FIN.SQ_TITULO_RECEBER");
        Binds b{{"T", Value(t)}, {"D", Value::date(dia(kDia))}, {"VAL", Value(valor)}};
        session->execute(
            "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
            "NUMERO_TITULO, ID_ENTIDADE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES (:T, 3, 'R' || :T, "
            "104, :D, :D, :VAL)",
            b);
        // The direction and the weight are stored on this link row, while the amount stays on the
        // title, so the report needs both rows for one revenue.
        Binds r{{"V", Value(v)}, {"T", Value(t)}, {"S", Value(sentido)}, {"PESO", Value(peso)}};
        session->execute(
            "INSERT INTO NIMBO_VEN.RECEITA_VIAGEM (ID_RECEITA_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
            "SEQUENCIAL_TITULO_RECEBER, TIPO_VIAGEM, PESO) VALUES (NIMBO_VEN.SQ_RECEITA_VIAGEM.NEXTVAL, "
            ":V, :T, :S, :PESO)",
            r);
    }

    // The trip list on the transport company's trips of that settlement day, the trip current.
    TF_FechamentoViagem& lista(std::int64_t v, QDate acerto = kDia)
    {
        ExecutaFechamentoViagem(false);
        TF_FechamentoViagem& f = *F_FechamentoViagem;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Key 3 is the value viagem() writes into the company and transport company columns, so
        // the inserted trips pass this filter.
        f.DBLookupComboBox2->SetKeyValue(3);
        // Both ends of the period get the same day, which narrows the list to the trips settled on
        // it.
        f.AdrockDateTimeEdit1->SetDate(acerto);
        f.AdrockDateTimeEdit2->SetDate(acerto);
        f.CheckBox3->SetChecked(true);
        f.b_Novo->Click();
        // Several trips can share the settlement day, so the wanted one is located by id; the
        // report is laid out for the current trip.
        EXPECT_TRUE(f.Q_ViagemTransportadora->Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"), double(v)));
        return f;
    }

    // The report laid out as "&Visualiza" previews it, with "Despesas a Prazo" as given.
    rpt::Document visualiza(bool despesasAPrazo = true)
    {
        TF_FechamentoViagemImprimir& o = *F_FechamentoViagemImprimir;
        o.CheckBox1->SetChecked(despesasAPrazo);
        rpt::Document doc;
        // The handler is registered before the click because the preview opens modally from within
        // it. The layout is taken while the preview is still open, and closing it gives control
        // back to the click. If the viewer holds no report, doc stays empty.
        Script.WhenModal(QStringLiteral("F_Preview"), [&](TForm& preview) {
            rpt::TppReport* r = static_cast<TF_Preview&>(preview).ppViewer1->Report();
            EXPECT_EQ(r, &F_FechamentoViagem->ppReport1);
            if (r) doc = r->Layout();
            preview.Close();
        });
        o.B_Visualiza->Click();
        Script.Verify();
        return doc;
    }

    // Collects the texts page by page in the order the layout holds them; lines, images and other
    // primitives are skipped. Callers depend on that order, not on coordinates.
    static QStringList textos(const rpt::Document& d)
    {
        QStringList t;
        for (int i = 0; i < d.pageCount(); ++i)
            for (const rpt::Primitive& p : d.pages[std::size_t(i)].items)
                if (p.kind == rpt::Primitive::Text) t << d.textOf(p, i);
        return t;
    }
    // What prints right after the caption, at its n-th place (from 0).
    static QString apos(const rpt::Document& d, const QString& rotulo, int n = 0)
    {
        const QStringList t = textos(d);
        // n is only decremented on a matching caption, because && stops at a mismatch. With n = 1
        // the first "Peso:" lowers it to 0 and the second one returns its follower. The last text
        // is never tried as a caption, since nothing follows it.
        for (qsizetype i = 0; i + 1 < t.size(); ++i)
            if (t[i] == rotulo && n-- == 0) return t[i + 1];
        // A missing caption fails the test but does not stop it; the empty string returned makes
        // the caller's comparison fail too.
        ADD_FAILURE() << "no " << rotulo.toStdString();
        return {};
    }
};

TEST_F(RelatorioViagem, TheDemoSettlementTripPrintsItsReferencePageAndItsPdf)
{
    lista(erp::demo::kViagemAcerto, QDate(2026, 12, 14));
    const rpt::Document doc = visualiza();
    // The folder of the reference page comes from the environment, so FV_TRIPS_GOLDEN_DIR has to
    // be set for the run.
    reporttest::expectGoldenFile(doc.dumpText(), qEnvironmentVariable("FV_TRIPS_GOLDEN_DIR") +
                                                     QStringLiteral("/relatorio_acerto_viagem.txt"));
    // the sections' figures: 780 litres over 1.860 km, cash and term expenses, the closing
    EXPECT_EQ(apos(doc, QStringLiteral("Litros Diesel:")), QStringLiteral("780,00"));
    // 1.860 km over 780 litres is 2,3846, printed as 2,38.
    EXPECT_EQ(apos(doc, QStringLiteral("Média Km/lt:")), QStringLiteral("2,38"));
    // The caption with the colon is matched exactly, so the plain "Total" of the expense sections
    // does not count. The amounts looked for in the PDF agree with it: 5.000,00 less 4.126,50 is
    // 873,50.
    EXPECT_EQ(apos(doc, QStringLiteral("Total:")), QStringLiteral("873,50"));

    rpt::TppReport& r = F_FechamentoViagem->ppReport1;
    QTemporaryDir dir;
    // The device and the file name must be set before Print, which then writes to the file. The
    // temporary folder is deleted with dir, so the PDF has to be read within this test.
    r.DeviceType = QStringLiteral("PDFFile");
    r.TextFileName = dir.filePath(QStringLiteral("acerto.pdf"));
    r.Print();
    QProcess p;
    // The final "-" makes pdftotext write to standard output, and -layout keeps captions and
    // figures in their printed columns.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), r.TextFileName, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Only the presence of each text is checked, not its order or place; the reference page covers
    // those. A failure shows the missing text and then everything that was read.
    for (const char* t : {"Relatório de Acerto de Viagem Nº",
                          "90001",
                          "Litros Diesel:",
                          "780,00",
                          "2,38",
                          "Adiantamento de Viagem",
                          "5.000,00",
                          "VIAGEM IDA",
                          "475,00",
                          "RECEITA BRUTA DESTA VIAGEM:",
                          "10.064,50",
                          "SÃO PAULO",
                          "Despesas a Vista",
                          "ÓLEO DIESEL S10",
                          "4.126,50",
                          "Despesas a Prazo",
                          "PNEU NOVO 295/80 R22,5 (A PRAZO)",
                          "7.145,80",
                          "FECHAMENTO VIAGEM",
                          "873,50",
                          "Nimbo - Sistemas Corporativos",
                          "15/12/2026 09:00:00",
                          "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

// The text of a PDF file, as pdftotext reads it.
QString textoDoPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // A file that was never written makes pdftotext end with an error code, so a print that
    // produced nothing is reported here by its path.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << arquivo.toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The window the user's keys go to.
void ativa(QWidget& janela)
{
    janela.activateWindow();
    // Activation reaches the application through the window system, later than the call, so the
    // wait is needed: shortcuts sent before the window is active would not be matched.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &janela; }));
}

// The same few texts are expected of the report whichever way it reached a file. An empty text, as
// textoDoPdf returns on failure, fails each of them.
void esperaRelatorio(const QString& texto)
{
    for (const char* t : {"Relatório de Acerto de Viagem Nº", "90001", "VIAGEM IDA", "10.064,50",
                          "FECHAMENTO VIAGEM", "873,50", "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

// Where no printer is installed, the report still reaches the user as a PDF file, by the keyboard:
// printed from the options into a file ("Print to File"), and from the preview saved (Alt+L) and
// printed into a file (Ctrl+P).
TEST_F(RelatorioViagem, WithoutPrintersTheReportIsPrintedAndSavedAsPdf)
{
    TF_FechamentoViagem& f = lista(erp::demo::kViagemAcerto, QDate(2026, 12, 14));
    QTemporaryDir dir;
    const QString impresso = dir.filePath(QStringLiteral("impresso.pdf"));
    // Given without an extension on purpose of the check below: the saved file is read back as
    // salvo.pdf, so saving has to add the ending.
    const QString salvo = dir.filePath(QStringLiteral("salvo"));
    const QString doPreview = dir.filePath(QStringLiteral("do-preview.pdf"));
    // Set inside the modal handlers, to prove at the end that both windows really opened and the
    // checks within them ran.
    bool opcoes = false, visto = false;
    Script.WhenModal(QStringLiteral("F_FechamentoViagemImprimir"), [&](TForm& o) {
        opcoes = true;
        ativa(o);
        // Each dialog answer is queued before the key that opens the dialog, since the key press
        // does not return until the dialog has been answered.
        Script.ExpectPrinter().PrintToFile(impresso);
        QTest::keyClick(&o, Qt::Key_I, Qt::AltModifier);
        // Registered from inside the options handler, after the direct print and before Alt+V, the
        // key that opens the preview.
        Script.WhenModal(QStringLiteral("F_Preview"), [&](TForm& preview) {
            visto = true;
            ativa(preview);
            EXPECT_TRUE(static_cast<TF_Preview&>(preview).B_Salva->isVisible());
            Script.ExpectFile(FileRequest::Save).Answer(salvo);
            QTest::keyClick(&preview, Qt::Key_L, Qt::AltModifier);
            Script.ExpectPrinter().PrintToFile(doPreview);
            QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier);
            // Escape closes the preview, which lets the Alt+V press below return; the next Escape
            // closes the options, and only then does the click on b_imprime return.
            QTest::keyClick(&preview, Qt::Key_Escape);
        });
        QTest::keyClick(&o, Qt::Key_V, Qt::AltModifier);
        QTest::keyClick(&o, Qt::Key_Escape);
    });
    Click(f.b_imprime);
    Script.Verify();
    EXPECT_TRUE(opcoes);
    EXPECT_TRUE(visto);
    esperaRelatorio(textoDoPdf(impresso));
    esperaRelatorio(textoDoPdf(salvo + QStringLiteral(".pdf")));
    esperaRelatorio(textoDoPdf(doPreview));
}

TEST_F(RelatorioViagem, WithoutTermExpensesOnlyTheirSectionIsLeftOut)
{
    lista(erp::demo::kViagemAcerto, QDate(2026, 12, 14));
    const QStringList com = textos(visualiza(true));
    const QStringList sem = textos(visualiza(false));
    // The ticked layout ran first, so a term expense query left open from it would fail here as
    // well as one opened again.
    EXPECT_FALSE(F_FechamentoViagem->Q_DespesaAPrazo->Active());
    const qsizetype inicio = com.indexOf(QStringLiteral("Despesas a Prazo"));
    const qsizetype fim = com.indexOf(QStringLiteral("FECHAMENTO VIAGEM"));
    // indexOf gives -1 for a missing title; these two checks stop the test before such a position
    // reaches remove().
    ASSERT_GT(inicio, 0);
    ASSERT_GT(fim, inicio);
    QStringList esperado = com;
    // Cuts from the section's title up to, but not including, the closing's title. What is left
    // must equal the unticked report text for text.
    esperado.remove(inicio, fim - inicio);
    EXPECT_EQ(sem, esperado);
    // ticked again, the section is back
    EXPECT_EQ(textos(visualiza(true)), com);
}

TEST_F(RelatorioViagem, AKindWithoutItemsPrintsItsTitleAndZeroTotalsOnly)
{
    const std::int64_t v = viagem(1000, 2000);
    item(v, 4, 1, 35.40); // a toll in cash, nothing on term
    lista(v);
    const QStringList t = textos(visualiza(true));
    const qsizetype vista = t.indexOf(QStringLiteral("Despesas a Vista"));
    const qsizetype prazo = t.indexOf(QStringLiteral("Despesas a Prazo"));
    const qsizetype fim = t.indexOf(QStringLiteral("FECHAMENTO VIAGEM"));
    ASSERT_GT(vista, 0);
    ASSERT_GT(prazo, vista);
    ASSERT_GT(fim, prazo);
    // The column heading appears in the section that has an item; the exact list below shows that
    // the empty section prints none.
    EXPECT_TRUE(t.mid(vista, prazo - vista).contains(QStringLiteral("Quantidade")));
    EXPECT_EQ(t.mid(prazo, fim - prazo),
              QStringList({QStringLiteral("Despesas a Prazo"), QStringLiteral("Total"),
                           QStringLiteral("0,00"), QStringLiteral("0,00")}));
}

TEST_F(RelatorioViagem, LitresOfFuelAndKilometresPerLitre)
{
    struct Caso
    {
        const char* nome;
        int km;
        double diesel, dieselAPrazo; // litres; 0: no item
        const char* litros;
        const char* media;
    };
    // The average is kilometres over the litres of both diesel types: 1200 / (250 + 150) = 3,00
    // and 1000 / 300 = 3,33. Without litres there is nothing to divide by, and 0,00 is expected.
    const Caso casos[] = {
        {"no fuel items", 1200, 0, 0, "0,00", "0,00"},
        {"1.200 km with 400 l in cash and on term", 1200, 250, 150, "400,00", "3,00"},
        {"no kilometres", 0, 400, 0, "400,00", "0,00"},
        {"an average rounded to cents", 1000, 300, 0, "300,00", "3,33"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::int64_t v = viagem(100000, 100000 + c.km);
        item(v, 4, 1, 35.40); // a toll is no fuel
        // A case with 0 litres adds no item at all, because item() divides the value by the
        // quantity.
        if (c.diesel > 0) item(v, 1, c.diesel, c.diesel * 6);
        if (c.dieselAPrazo > 0) item(v, 3, c.dieselAPrazo, c.dieselAPrazo * 6);
        lista(v);
        const rpt::Document d = visualiza();
        EXPECT_EQ(apos(d, QStringLiteral("Litros Diesel:")), QString::fromLatin1(c.litros));
        EXPECT_EQ(apos(d, QStringLiteral("Média Km/lt:")), QString::fromLatin1(c.media));
        // The form is freed and its global cleared so that the next case opens a new list. Trips
        // of earlier cases stay on the same day, and lista() picks the new one by id.
        F_FechamentoViagem->Free();
        F_FechamentoViagem = nullptr;
    }
}

TEST_F(RelatorioViagem, DaysAreTheReturnLessTheDepartureEvenWhenNegative)
{
    // The return lies three days before the departure; the difference is printed with its sign,
    // not cut off at zero.
    const std::int64_t v = viagem(1000, 2000, kDia, kDia.addDays(-3));
    lista(v);
    EXPECT_EQ(apos(visualiza(), QStringLiteral("Nº Dias:")), QStringLiteral("-3"));
}

TEST_F(RelatorioViagem, FreightSummaryCountsRevenueTitlesAndSumsThePricesPerTon)
{
    const std::int64_t v = viagem(1000, 2000);
    // The values follow from weight and price: 20 t at 285,00 make 5.700,00, 3 t at 190,00 make
    // 570,00, and 10 t at 210,00 make 2.100,00. The document without a price row adds weight and
    // value but nothing to R$/Ton.
    ctrc(v, "I", 1, 20000, 5700.00); // 285,00 a ton
    ctrc(v, "I", 2, 3000, 570.00);   // 190,00 a ton
    ctrc(v, "I", 0, 1000, 100.00);   // agreed for the load
    ctrc(v, "V", 4, 10000, 2100.00); // 210,00 a ton
    receita(v, "V", 5000, 800.00);
    receita(v, "I", 1500, 300.00);
    lista(v);
    const rpt::Document d = visualiza();
    // IDA is the first box, VOLTA the second
    EXPECT_EQ(apos(d, QStringLiteral("Peso:"), 0), QStringLiteral("25.500,00"));
    // The prices per ton are added up, 285,00 + 190,00, not averaged or weighted by load.
    EXPECT_EQ(apos(d, QStringLiteral("R$/Ton:"), 0), QStringLiteral("475,00"));
    // 5.700 + 570 + 100 from the documents and 300 from the title.
    EXPECT_EQ(apos(d, QStringLiteral("Total R$:"), 0), QStringLiteral("6.670,00"));
    EXPECT_EQ(apos(d, QStringLiteral("Faturamento BRUTO IDA:")), QStringLiteral("6.670,00"));
    EXPECT_EQ(apos(d, QStringLiteral("Peso:"), 1), QStringLiteral("15.000,00"));
    EXPECT_EQ(apos(d, QStringLiteral("R$/Ton:"), 1), QStringLiteral("210,00"));
    EXPECT_EQ(apos(d, QStringLiteral("Faturamento BRUTO VOLTA:")), QStringLiteral("2.900,00"));
    // Both directions together: 6.670,00 + 2.900,00.
    EXPECT_EQ(apos(d, QStringLiteral("RECEITA BRUTA DESTA VIAGEM:")), QStringLiteral("9.570,00"));
    // the titles are revenue but no freight documents: four documents are listed, summed without them
    EXPECT_EQ(F_FechamentoViagem->Q_CTRC->RecordCount(), 4);
    // The gross revenue less the two titles: 9.570,00 - 300,00 - 800,00.
    EXPECT_EQ(apos(d, QStringLiteral("Valor Bruto")), QStringLiteral("8.470,00"));
}

TEST_F(RelatorioViagem, TheLogoIsReadOncePerTripList)
{
    TF_FechamentoViagem& f = lista(erp::demo::kViagemAcerto, QDate(2026, 12, 14));
    // Opening the list loads no logo; the first report does.
    EXPECT_TRUE(f.ppImage1->Picture.isNull());
    visualiza();
    ASSERT_FALSE(f.ppImage1->Picture.isNull());
    const QImage logo = f.ppImage1->Picture;
    // With the logo gone from the table, a second read could not return the same picture, so
    // equality after the next preview shows the first one was kept.
    session->execute("UPDATE NIMBO_FIS.EMPRESA SET LOGOTIPO = NULL");
    visualiza();
    EXPECT_EQ(f.ppImage1->Picture, logo);
}

TEST_F(RelatorioViagem, PrintingAsksForThePrinterAndACancelPrintsNothing)
{
    lista(erp::demo::kViagemAcerto, QDate(2026, 12, 14));
    TF_FechamentoViagemImprimir& o = *F_FechamentoViagemImprimir;
    Script.ExpectPrinter().Cancel();
    o.B_Imprime->Click();
    Script.Verify();
    // The report's query is already open when the printer is asked for, and it stays open after
    // the cancel.
    EXPECT_TRUE(F_FechamentoViagem->Q_Relatorio->Active());
    EXPECT_EQ(F_Preview, nullptr);
}

TEST_F(RelatorioViagem, TheOptionsOpenFromTheListWithTermExpensesTickedAndEscClosesThem)
{
    TF_FechamentoViagem& f = lista(erp::demo::kViagemAcerto, QDate(2026, 12, 14));
    bool aberta = false;
    Script.WhenModal(QStringLiteral("F_FechamentoViagemImprimir"), [&](TForm& o) {
        aberta = true;
        EXPECT_EQ(o.Caption(), QStringLiteral("Relatório de Acerto de Viagem"));
        TCheckBox* prazo = Find<TCheckBox>(&o, QStringLiteral("CheckBox1"));
        EXPECT_EQ(prazo->Caption(), QStringLiteral("Despesas a Prazo"));
        EXPECT_TRUE(prazo->Checked());
        QTest::keyClick(&o, Qt::Key_Escape);
    });
    Click(f.b_imprime);
    Script.Verify();
    EXPECT_TRUE(aberta);
    // Escape only hides the options form; the object behind the global remains and can be shown
    // again.
    EXPECT_FALSE(F_FechamentoViagemImprimir->isVisible());
}

TEST_F(RelatorioViagem, AListWithoutTripsPreviewsAnEmptyReport)
{
    // lista() is not used here because it expects to locate a trip, and this day has none.
    ExecutaFechamentoViagem(false);
    TF_FechamentoViagem& f = *F_FechamentoViagem;
    f.AdrockDateTimeEdit1->SetDate(QDate(2001, 1, 1));
    f.AdrockDateTimeEdit2->SetDate(QDate(2001, 1, 1));
    f.b_Novo->Click();
    ASSERT_TRUE(f.Q_ViagemTransportadora->IsEmpty());
    // The preview still opens, as visualiza() expects, but its layout has no pages at all, not one
    // blank page.
    EXPECT_EQ(visualiza().pageCount(), 0);
}

} // namespace
