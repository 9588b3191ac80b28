// The payment receipts of the payables list in each configured layout, printed to PDF through the
// preview and read back: payer and payee, the figure and its words, titles and dates, one receipt
// per payee listing all its titles, the history's phrase and descriptions of layouts C and D, the
// short closing sentence of an unsettled title, the refusals and the date dialog.

#include "platform/db/Clock.h"
#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/payables/U_AdiantamentoFornecedor.h"
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"
#include "src/reports/U_Preview.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"
#include "tests/support/vcl/VclTesting.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// The payment day of the fixture's titles.
const QDate kDia(2026, 3, 10);

// Fixture of the payables list: SetUp stores three settled titles with their payments, then a test
// picks a layout with layout(), prints through imprime() and compares the text read back. Answers
// to modal forms and messages must be queued in Script before the call that opens them, because
// that call does not return until the form is closed.
class Receipts : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested here. Leaving now keeps lista null, which TearDown allows for.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = Create<TF_Titulo_Pagar>(Application);
        // The global is read after the list has been created, and the assertion below keeps a test
        // from going on with a null form.
        recibo = F_Titulo_Pagar_DataPagamento;
        ASSERT_NE(recibo, nullptr);
        // two titles of one supplier, paid in full on the day, and one of another
        titulo(99101, 113, "RC-101", 1000.00, "2026-02-01", "2026-03-05", true);
        titulo(99102, 113, "RC-102", 234.56, "2026-02-03", "2026-03-08", true);
        titulo(99201, 114, "RC-201", 500.00, "2026-02-04", "2026-03-09", true);
        // A title and its payments are separate rows: titulo() fills in the paid value and
        // settlement date, and paga() adds the payment itself. The amounts must be kept in step by
        // hand, here 1000.00, 234.56 and 500.00 in both places.
        paga(99101, 1000.00, "10/03/2026");
        paga(99102, 234.56, "10/03/2026");
        paga(99201, 500.00, "10/03/2026");
    }
    void TearDown() override
    {
        // lista is still null when SetUp left early. The form goes before the base class tears
        // down what it set up.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }

    // Inserts one title. A settled one gets VALOR_PAGO equal to its value and a DATA_BAIXA of 10
    // March 2026, the same day as kDia; an open one gets 0 and NULL. No payment row is written, so
    // a title can be marked settled and have no payment. The texts are spliced into the SQL
    // between quotes, so they must not contain a single quote. Dates are YYYY-MM-DD here, and the
    // due date is also stored as the original one.
    void titulo(int chave, int fornecedor, const char* numero, double valor, const char* emissao,
                const char* vencimento, bool liquidado, const char* observacao = nullptr)
    {
        const std::string k = std::to_string(chave);
        session->executeScript(
            "INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, "
            "CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, "
            "DATA_VENCIMENTO, "
            "DATA_VENCIMENTO_ORIGINAL, VALOR, VALOR_PAGO, DATA_BAIXA, CODIGO_INDICE, SITUACAO_APROVACAO, "
            "OBSERVACAO, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (" +
            k + ", 1, 1, " + std::to_string(fornecedor) + ", '" + numero + "', 7, 'D', TO_DATE('" + emissao +
            "', 'YYYY-MM-DD'), TO_DATE('" + vencimento + "', 'YYYY-MM-DD'), TO_DATE('" + vencimento +
            "', 'YYYY-MM-DD'), " + QString::number(valor, 'f', 2).toStdString() + ", " +
            (liquidado ? QString::number(valor, 'f', 2).toStdString() : "0") + ", " +
            (liquidado ? "TO_DATE('2026-03-10', 'YYYY-MM-DD')" : "NULL") + ", 1, 'N', " +
            (observacao ? "'" + std::string(observacao) + "'" : "NULL") + ", 'NIMBO', SYSDATE);\n");
    }
    // Adds one payment row and leaves the title as it is, so VALOR_PAGO does not follow. Here dia
    // is DD/MM/YYYY, unlike the dates of titulo(). QString::number writes the amount with a point
    // whatever the locale, so 234.56 goes into the statement as 234.56.
    void paga(int chave, double valor, const char* dia, const char* observacao = nullptr)
    {
        session->executeScript("INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO, "
                               "SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
                               "CODIGO_TIPO_BAIXA, MOEDA_PAGAMENTO, OBSERVACAO, USUARIO) VALUES "
                               "(NIMBO_FIN.SQ_PAGAMENTO_TITULO.NEXTVAL, " +
                               std::to_string(chave) + ", TO_DATE('" + dia + "', 'DD/MM/YYYY'), " +
                               QString::number(valor, 'f', 2).toStdString() + ", 'B', 1, " +
                               (observacao ? "'" + std::string(observacao) + "'" : "NULL") + ", 'NIMBO');\n");
    }
    // The update has no WHERE clause and so sets the layout in every row of the table. It must run
    // before the print that is to use it.
    void layout(const char* nome)
    {
        session->executeScript(std::string("UPDATE NIMBO.CONFIG_NIMBO SET IMPRIME_RECIBO_PAGAR = '") + nome +
                               "';\n");
    }
    // The receipts of the titles as the list's button prints them, read back from the PDF one text
    // per page with its white space made single; empty when nothing was printed.
    QStringList imprime(const QList<double>& chaves, const QString& numeroAtual, bool previsto = true)
    {
        // The directory and the PDF in it are deleted when this object goes out of scope, so the
        // text has to be extracted before returning.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"recibo.pdf"_s);
        // Set by the preview handler alone, this tells a printed receipt from a refused or
        // cancelled one. The handler holds references to it and to pdf, so it has to run while
        // this function is still active.
        bool impresso = false;
        if (previsto)
            Script.WhenModal(u"F_Preview"_s, [&](TForm& p) {
                // The report that the preview is showing is redirected to a file and printed again
                // from inside the modal form. Closing the form afterwards lets Imprime return.
                auto* r = static_cast<rpt::TppReport*>(static_cast<TF_Preview&>(p).ppViewer1->Report());
                r->DeviceType = u"PDFFile"_s;
                r->TextFileName = pdf;
                r->Print();
                impresso = true;
                p.Close();
            });
        try {
            // The list of keys must not be empty, since its first key is passed as the current
            // title. A print abandoned with EAbort is swallowed, and the caller sees it as an
            // empty list.
            recibo->Imprime(chaves, 1, chaves.first(), numeroAtual, true, lista);
        } catch (const EAbort&) {
        }
        if (!impresso) return {};
        QProcess p;
        // The final "-" sends the text to standard output, and -layout keeps words of one printed
        // line together, so that a label and its value can be matched as one string.
        p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        EXPECT_TRUE(p.waitForFinished(30000));
        // pdftotext ends a page with a form feed, so a plain split would leave an empty entry
        // after the last page.
        QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
        for (QString& pg : paginas)
            pg = pg.simplified();
        // A page with nothing but white space becomes empty once simplified. Dropping it makes the
        // page counts in the tests count pages with text.
        paginas.removeAll(QString());
        return paginas;
    }
    // The date dialog answered with OK as it comes.
    void confirmaData()
    {
        // This only queues the answer, so it goes before imprime(). The date stays as the dialog
        // proposes it, which is the latest payment of the current title.
        Script.WhenModal(u"F_Titulo_Pagar_DataPagamento"_s,
                         [](TForm& f) { static_cast<TF_Titulo_Pagar_DataPagamento&>(f).B_OK->Click(); });
    }

    TF_Titulo_Pagar* lista = nullptr;
    // Inside the tests this member shares its name with the namespace recibo. Calls such as
    // recibo::Referente still reach the namespace, because lookup of a name before :: ignores
    // variables.
    TF_Titulo_Pagar_DataPagamento* recibo = nullptr;
};

// Expects a page whose white space is already single, so the texts must be written with single
// spaces too. Missing texts do not stop the loop, and each failure shows the whole page.
void contem(const QString& pagina, const QStringList& textos)
{
    for (const QString& t : textos)
        EXPECT_TRUE(pagina.contains(t)) << t.toStdString() << "\n" << pagina.toStdString();
}

// The three titles belong to two suppliers, so one print must give two receipts. The first adds up
// RC-101 and RC-102: 1000.00 + 234.56 = 1234.56, the figure and words looked for in each layout.
TEST_F(Receipts, EachLayoutPrintsPayerPayeeFigureWordsTitlesAndDates)
{
    const QString palavras = u"(mil duzentos e trinta e quatro reais e cinquenta e seis centavos)"_s;
    struct Caso
    {
        const char* layout;
        // True for layouts C and D, which ask for the payment date before printing. For the others
        // no answer is queued.
        bool pedeData;
        QStringList textos;
        int vias; // times the payee's name stands on its page
    };
    // The two-copy layouts show the payee twice and layout D once. Layout B is dated from the
    // database clock instead of the payment day, so its text is built at run time.
    const Caso casos[] = {
        {"LAYOUT_B",
         false,
         {u"Recibo"_s, u"1ª Via"_s, u"2ª Via"_s, u"ter recebido da firma FRIGORÍFICO SERRA AZUL S.A."_s,
          u"1.234,56"_s, palavras, u"RC-101, RC-102"_s, u"01/02/2026, 03/02/2026"_s,
          u"RIO VERDE, "_s + recibo::DataPorExtenso(db::Now().date()), u"nada mais tendo a receber."_s,
          u"77.452.931/0001-08"_s},
         2},
        {"LAYOUT_C",
         true,
         {u"1ª Via"_s, u"2ª Via"_s, u"1.234,56"_s, palavras, u"referente ao pagamento total do(s):"_s,
          u"Através das formas de pagamento:"_s, u"PAGAMENTO EM BANCO"_s, u"RC-101, RC-102"_s},
         2},
        {"LAYOUT_D",
         true,
         {u"1ª Via"_s, u"1.234,56"_s, palavras, u"referente ao pagamento total do(s):"_s,
          u"Através das formas de pagamento:"_s, u"RC-101, RC-102"_s, u"01/02/2026, 03/02/2026"_s},
         1},
        {"LAYOUT_E",
         false,
         {u"2ª Via"_s, u"1.234,56"_s, palavras, u"Vencimento(s):"_s, u"05/03/2026, 08/03/2026"_s,
          u"RC-101, RC-102"_s},
         2},
        {"LAYOUT_F",
         false,
         {u"ter recebido da empresa FRIGORÍFICO SERRA AZUL S.A."_s, u"1.234,56"_s, palavras,
          u"Data de Emissão:"_s, u"Através das formas de Pagamento:"_s, u"Tipo: PAGAMENTO EM BANCO"_s,
          u"Data: 10/03/2026"_s, u"Valor : 1.000,00"_s, u"Valor : 234,56"_s, u"RIO VERDE - GO, "_s,
          u"Inscrição Estadual"_s},
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        layout(c.layout);
        if (c.pedeData) confirmaData();
        // The third title belongs to another supplier, so it must land on a receipt of its own and
        // not in the first total.
        const QStringList paginas = imprime({99101, 99102, 99201}, u"RC-101"_s);
        // one receipt per payee, in the payees' order
        ASSERT_EQ(paginas.size(), 2);
        contem(paginas[0], c.textos);
        EXPECT_EQ(paginas[0].count(u"EMBALAGENS CENTRO-OESTE LTDA"_s), c.vias);
        EXPECT_FALSE(paginas[0].contains(u"RC-201"_s));
        contem(paginas[1],
               {u"SAL E CONDIMENTOS DO BRASIL LTDA"_s, u"500,00"_s, u"(quinhentos reais)"_s, u"RC-201"_s});
        EXPECT_FALSE(paginas[1].contains(u"RC-101"_s));
        // Verifying inside the loop reports a leftover or missing dialog under the trace of the
        // layout that caused it.
        Script.Verify();
    }
}

// Goes through the button's own click handler, so it covers how the grid's selection becomes the
// list of titles to print.
TEST_F(Receipts, TheListsButtonPrintsTheSelectedTitlesAndRefusesWithoutASelection)
{
    layout("LAYOUT_B");
    db::TQuery& q = *lista->Q_TituloPagar;
    // The query is closed, given its parameters and opened again, so that the rows are fetched
    // with these filters and contain the fixture's titles.
    q.Close();
    q.ParamByName(u"CHAVE"_s).SetAsFloat(0);
    q.ParamByName(u"EMPRESA"_s).SetAsFloat(1);
    q.ParamByName(u"USUARIO"_s).SetAsString(u"NIMBO"_s);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
    q.Open();
    // Locate makes the row current without selecting it, which is the state the button must
    // refuse.
    ASSERT_TRUE(q.Locate(u"SEQUENCIAL_TITULO_PAGAR"_s, 99201));
    // the current row must be among the selected ones
    Script.Expect(mtInformation, u"ATENÇÃO: É necessário selecionar o(s) Título(s) !"_s);
    EXPECT_THROW(lista->B_ReciboClick(lista->B_Recibo), EAbort);
    Script.Verify();
    // The last row located stays current, so 99102 is the current row when the button is clicked,
    // and the check after printing expects it to be still so.
    for (double k : {99201.0, 99102.0}) {
        ASSERT_TRUE(q.Locate(u"SEQUENCIAL_TITULO_PAGAR"_s, k));
        lista->DBGrid1->SelectedRows.SetCurrentRowSelected(true);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"recibo.pdf"_s);
    // Queued after the refused click, because that click must not reach the preview. The device is
    // checked before it is changed to a file.
    Script.WhenModal(u"F_Preview"_s, [&](TForm& p) {
        auto* r = static_cast<rpt::TppReport*>(static_cast<TF_Preview&>(p).ppViewer1->Report());
        EXPECT_EQ(r->DeviceType, u"Screen"_s); // the button previews
        r->DeviceType = u"PDFFile"_s;
        r->TextFileName = pdf;
        r->Print();
        p.Close();
    });
    lista->B_ReciboClick(lista->B_Recibo);
    Script.Verify();
    // the current row stays where it was
    EXPECT_EQ(q.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat(), 99102);
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The pages are read as one text, since the test asks which titles were printed and not how
    // they were paged.
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    contem(texto, {u"RC-102"_s, u"RC-201"_s, u"234,56"_s, u"500,00"_s});
    // RC-101 has the same supplier as the selected RC-102, so its absence shows that the receipt
    // takes the selected titles and not the supplier's whole list.
    EXPECT_FALSE(texto.contains(u"RC-101"_s));
}

// Unlike the other layouts, this one does not group or add up: 1000.00 and 500.00 appear as
// separate amounts in words.
TEST_F(Receipts, LayoutAPrintsOneReceiptPerTitle)
{
    layout("");
    const QStringList paginas = imprime({99101, 99201}, u"RC-101"_s);
    ASSERT_EQ(paginas.size(), 1); // two titles, two receipts on the page
    const QString p = paginas[0];
    EXPECT_EQ(p.count(u"RECIBO"_s), 2) << p.toStdString(); // "R E C I B O", read back without its gaps
    // The date in words is the due date of RC-101, 2026-03-05, and not the payment day, 10 March.
    contem(p, {u"Recebemos de FRIGORÍFICO SERRA AZUL S.A."_s, u"(mil reais)"_s, u"(quinhentos reais)"_s,
               u"RC-101"_s, u"RC-201"_s, u"RIO VERDE, 5 de março de 2026"_s,
               u"EMBALAGENS CENTRO-OESTE LTDA"_s, u"1.000,00"_s, u"CNPJ/CPF:"_s});
    Script.Verify();
}

TEST_F(Receipts, LayoutsCAndDListOnlyTheTitlesPaidOnTheDayAndTheirPayments)
{
    // RC-102 was paid the day before; RC-101 on the day in five payments, with observations
    session->executeScript("UPDATE NIMBO_FIN.PAGAMENTO_TITULO SET DATA = TO_DATE('09/03/2026', 'DD/MM/YYYY') "
                           "WHERE SEQUENCIAL_TITULO_PAGAR = 99102;\n"
                           "DELETE FROM NIMBO_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_TITULO_PAGAR = 99101;\n");
    // The payments are 201, 202, 203, 204 and 205, which add up to 1015, the figure expected
    // below. Unequal amounts let the fifth one be recognised by its value.
    for (int i = 1; i <= 5; ++i)
        paga(99101, 200.00 + i, "10/03/2026", ("obs " + std::to_string(i)).c_str());
    struct Caso
    {
        const char* layout;
        int descricoes; // of each copy
        int observacoes;
        int copias;
    };
    // Layout C shows four descriptions and four observations in each of two copies, 8 of each in
    // all. Layout D has a single copy with the five descriptions and no observations.
    for (const Caso& c : {Caso{"LAYOUT_C", 4, 4, 2}, Caso{"LAYOUT_D", 5, 0, 1}}) {
        SCOPED_TRACE(c.layout);
        layout(c.layout);
        // The proposed date is 10 March, the payment day of the current title RC-101. RC-102, now
        // paid on the 9th, therefore drops out although its key is passed.
        confirmaData();
        const QStringList paginas = imprime({99101, 99102}, u"RC-101"_s);
        ASSERT_EQ(paginas.size(), 1);
        const QString p = paginas[0];
        EXPECT_FALSE(p.contains(u"RC-102"_s)) << p.toStdString();
        // the figure and words are the history's net total
        contem(p, {u"1.015,00"_s, u"(mil e quinze reais)"_s, u"referente ao pagamento final do(s):"_s});
        EXPECT_EQ(p.count(u"PAGAMENTO EM BANCO"_s), c.descricoes * c.copias);
        // 205,00 is the fifth payment, so it appears only where five descriptions fit.
        EXPECT_EQ(p.contains(u"no valor de R$ 205,00"_s), c.descricoes == 5);
        EXPECT_EQ(p.count(u"obs "_s), c.observacoes * c.copias);
        // The title's number heads its observations once per copy, however many follow: 2 in
        // layout C, and none in layout D, which prints no observations.
        EXPECT_EQ(p.count(u"Título No. RC-101:"_s), c.observacoes ? c.copias : 0);
        Script.Verify();
    }
}

// Calls the function directly, without printing. With no settlement the phrase is empty whatever
// the flag says. Otherwise a difference makes it "parcial", and without one a single settlement
// gives "total" and two give "final".
TEST_F(Receipts, TheHistorysPhraseFollowsItsSettlements)
{
    struct Caso
    {
        int qtd;
        bool difere;
        const char* frase;
    };
    for (const Caso& c :
         {Caso{2, true, "referente ao pagamento parcial do(s):"},
          Caso{2, false, "referente ao pagamento final do(s):"},
          Caso{1, true, "referente ao pagamento parcial do(s):"},
          Caso{1, false, "referente ao pagamento total do(s):"}, Caso{0, false, ""}, Caso{0, true, ""}})
        EXPECT_EQ(recibo::Referente(c.qtd, c.difere), QString::fromUtf8(c.frase)) << c.qtd << c.difere;
}

TEST_F(Receipts, LayoutFEndsWithTheShortSentenceForAnUnsettledTitle)
{
    // An open title of 800.00 with 300.00 paid, so that the figure and the words on the receipt
    // must differ.
    titulo(99301, 110, "RC-301", 800.00, "2026-02-10", "2026-03-20", false);
    paga(99301, 300.00, "10/03/2026");
    layout("LAYOUT_F");
    const QStringList paginas = imprime({99301}, u"RC-301"_s);
    ASSERT_EQ(paginas.size(), 1);
    // Two matches, one for each copy.
    EXPECT_EQ(paginas[0].count(u"Por ser verdade, firmo o presente recibo. "_s), 2);
    EXPECT_FALSE(paginas[0].contains(u"quitação"_s));
    // the figure is what was paid, the words the title's value
    contem(paginas[0], {u"300,00"_s, u"(oitocentos reais)"_s});
    Script.Verify();
}

// Layout F lists every payment line in each copy, however many there are: the copies keep to one
// page while the lines fit there, and the receipt goes on to the next page when they do not.
TEST_F(Receipts, LayoutFListsEveryPaymentInEachCopy)
{
    // Seven payments must still fit with both copies on one page, and forty must run on to a
    // second.
    const struct
    {
        int pagamentos;
        int paginas;
    } casos[] = {{7, 1}, {40, 2}};
    int chave = 99400;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagamentos);
        // Raised before use, so the titles are 99401 and 99402 and the two cases do not share
        // payments.
        ++chave;
        const QString numero = u"RC-%1"_s.arg(chave);
        // The value equals the sum of the payments added below, 700.00 for seven and 4000.00 for
        // forty, so the title is truly settled.
        titulo(chave, 115, numero.toLatin1().constData(), 100.0 * c.pagamentos, "2026-01-10", "2026-03-20",
               true);
        // Consecutive days give each payment a date of its own, which serves to find its line.
        // Forty of them run from 11 January to 19 February, clear of the title's issue and due
        // dates.
        for (int i = 0; i < c.pagamentos; ++i)
            paga(chave, 100, QDate(2026, 1, 11).addDays(i).toString(u"dd/MM/yyyy"_s).toLatin1().constData());
        layout("LAYOUT_F");
        const QStringList paginas = imprime({double(chave)}, numero);
        EXPECT_EQ(paginas.size(), c.paginas);
        // Joined because a copy may be split across pages, which makes counts per page
        // meaningless.
        const QString tudo = paginas.join(u' ');
        const QString total = db::FormatFloat(u"#,0.00"_s, 100.0 * c.pagamentos);
        EXPECT_EQ(tudo.count(u"Valor Recebido R$ "_s + total), 2) << tudo.toStdString();
        for (int i = 0; i < c.pagamentos; ++i) {
            const QString dia = u"Data: "_s + QDate(2026, 1, 11).addDays(i).toString(u"dd/MM/yyyy"_s);
            EXPECT_EQ(tudo.count(dia), 2) << dia.toStdString();
        }
        // The amount is the same on each line, so the count covers both copies: 14 for seven
        // payments and 80 for forty.
        EXPECT_EQ(tudo.count(u"Valor : 100,00"_s), 2 * c.pagamentos);
        // the closing of both copies follows their lines, and the second copy the first one's
        EXPECT_EQ(tudo.count(u"Assinatura"_s), 2);
        const QString ultimo =
            u"Data: "_s + QDate(2026, 1, 11).addDays(c.pagamentos - 1).toString(u"dd/MM/yyyy"_s);
        // indexOf finds the first match, so this compares the last payment line of the first copy
        // with that copy's signature. The next check puts the second copy's heading after that
        // signature.
        EXPECT_LT(tudo.indexOf(ultimo), tudo.indexOf(u"Assinatura"_s));
        EXPECT_LT(tudo.indexOf(u"Assinatura"_s), tudo.indexOf(u"2ª Via"_s));
        Script.Verify();
    }
}

// A value occurrence lists its amount among the payment lines; one of a kind that takes no
// complement (its complement is ".") is no payment line and stops nothing.
TEST_F(Receipts, LayoutFListsTheValueOccurrencesOfKindsWithAComplement)
{
    // The two kinds differ in their COMPLEMENTO column, 1 and 0. The amount of an occurrence is
    // kept as text with a decimal comma, '150,25', while the other holds '.', which cannot be read
    // as a number.
    session->executeScript(R"(
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES (61, 61, 'ABATIMENTO NEGOCIADO', 'N', 'A', 'A', 1, 1);
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES (62, 62, 'ABATIMENTO SEM VALOR', 'N', 'A', 'A', 1, 0);
INSERT INTO NIMBO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, SEQUENCIAL_TITULO_PAGAR, CODIGO_OCORRENCIA, DATA, COMPLEMENTO, USUARIO) VALUES (96101, 99101, 61, TO_DATE('09/03/2026', 'DD/MM/YYYY'), '150,25', 'NIMBO');
INSERT INTO NIMBO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, SEQUENCIAL_TITULO_PAGAR, CODIGO_OCORRENCIA, DATA, COMPLEMENTO, USUARIO) VALUES (96102, 99101, 62, TO_DATE('08/03/2026', 'DD/MM/YYYY'), '.', 'NIMBO');
)");
    layout("LAYOUT_F");
    const QStringList paginas = imprime({99101}, u"RC-101"_s);
    ASSERT_EQ(paginas.size(), 1);
    // Once in each of the two copies, next to its amount.
    EXPECT_EQ(paginas[0].count(u"ABATIMENTO NEGOCIADO"_s), 2) << paginas[0].toStdString();
    EXPECT_EQ(paginas[0].count(u"Valor : 150,25"_s), 2);
    EXPECT_FALSE(paginas[0].contains(u"ABATIMENTO SEM VALOR"_s));
    Script.Verify();
}

// The new title has no payment row, and that is what each of these layouts refuses.
TEST_F(Receipts, RefusalsStopThePrinting)
{
    titulo(99401, 113, "RC-401", 100.00, "2026-02-10", "2026-03-20", false);
    struct Caso
    {
        const char* layout;
        TMsgDlgType tipo;
        QString mensagem;
    };
    // Layouts C and D speak of the date, B and F name the title. No answer to the date dialog is
    // queued for C and D, as the refusal is expected without it.
    for (const Caso& c : {Caso{"LAYOUT_C", mtWarning, u"Não existe Pagamento nesta data!"_s},
                          Caso{"LAYOUT_D", mtWarning, u"Não existe Pagamento nesta data!"_s},
                          Caso{"LAYOUT_B", mtWarning, u"Não existe pagamento para o título RC-401!"_s},
                          Caso{"LAYOUT_F", mtWarning, u"Não existe pagamento para o título RC-401!"_s}}) {
        SCOPED_TRACE(c.layout);
        layout(c.layout);
        Script.Expect(c.tipo, c.mensagem);
        // With false no preview handler is queued, so the empty result has to come from the
        // refusal itself.
        EXPECT_TRUE(imprime({99401}, u"RC-401"_s, false).isEmpty());
        Script.Verify();
    }
}

// One opening of the dialog covers both ways out: OK with no date must leave it open, and Cancel
// must then end the print.
TEST_F(Receipts, TheDateDialogRefusesAnEmptyDateAndCancelPrintsNothing)
{
    layout("LAYOUT_C");
    // The message appears while OK is being clicked inside the handler below, so its answer has to
    // be queued beforehand.
    Script.Expect(mtError, u"Informe uma data válida !"_s);
    Script.WhenModal(u"F_Titulo_Pagar_DataPagamento"_s, [](TForm& f) {
        auto& d = static_cast<TF_Titulo_Pagar_DataPagamento&>(f);
        EXPECT_EQ(d.Caption(), u"Informe a data"_s);
        EXPECT_EQ(d.data_pagamento->Date(), kDia); // the latest payment of the current title
        d.data_pagamento->SetText(TCustomDateEdit::EmptyText());
        d.B_OK->Click();
        EXPECT_TRUE(d.isVisible()); // still open, the date focused
        EXPECT_EQ(d.ActiveControl(), d.data_pagamento);
        // The dialog has to be closed from here, or the modal call that opened it would not
        // return.
        d.B_Cancela->Click();
    });
    EXPECT_TRUE(imprime({99101}, u"RC-101"_s, false).isEmpty());
    Script.Verify();
}

} // namespace

namespace {

// The receipts of a supplier advance's payable and reimbursement, from the advance's detail.
class AdvanceReceipts : public testsupport::PluginScreenTest
{
protected:
    // Runs the advances list and leaves it on one known advance. That current row is what
    // imprime() later opens in the detail form.
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = Create<TF_AdiantamentoFornecedor>(Application);
        detalhe = F_AdiantamentoFornecedorDetalhe;
        // the pending advance of 5.000,00 to the packaging supplier, 1.200,00 paid back
        lista->ckPendente->SetChecked(true);
        // The filters are set before the search button is clicked, because the advance has to be
        // among the rows found for Locate to reach it.
        lista->ckCompensado->SetChecked(true);
        lista->ckIncompleto->SetChecked(true);
        lista->Combo_Empresa->SetKeyValue(0);
        lista->B_LocalizaClick(lista->B_Localiza);
        // The advance is recognised by its observation text, since its key is not fixed here. MIN
        // reduces the answer to one row should several share the text.
        dbserver::Binds b{{"O", dbserver::Value("Adiantamento para compra de bobinas.")}};
        const double id =
            session
                ->scalar("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                         "WHERE OBSERVACAO = :O",
                         b)
                .toDouble();
        ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, id));
        dbserver::Binds k{{"ID", dbserver::Value(id)}};
        // The key of the advance's own payable is kept so that a test can add payments to it.
        payable = session
                      ->scalar("SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                               "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
                               k)
                      .toDouble();
    }
    void TearDown() override
    {
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }
    void layout(const char* nome)
    {
        session->executeScript(std::string("UPDATE NIMBO.CONFIG_NIMBO SET IMPRIME_RECIBO_PAGAR = '") + nome +
                               "';\n");
    }
    // The receipt the button prints, read back from the PDF with its white space made single;
    // empty when nothing was shown.
    QString imprime(TSpeedButton* TF_AdiantamentoFornecedorDetalhe::*botao)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"recibo.pdf"_s);
        bool impresso = false;
        // Two modal forms are nested. AlteraRegistro opens the detail form and runs this handler,
        // which queues the preview's answer just before the click that opens the preview.
        Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
            // The button comes in as a pointer to member, so one routine serves both the payable's
            // and the reimbursement's receipt.
            TSpeedButton* b = detalhe->*botao;
            // Visibility is asked relative to the detail form, so it tells whether the button
            // itself or a parent inside that form is hidden.
            EXPECT_TRUE(b->isVisibleTo(detalhe));
            EXPECT_EQ(b->Caption(), u"&Recibo"_s);
            if (previsto)
                Script.WhenModal(u"F_Preview"_s, [&](TForm& p) {
                    auto* r = static_cast<rpt::TppReport*>(static_cast<TF_Preview&>(p).ppViewer1->Report());
                    r->DeviceType = u"PDFFile"_s;
                    r->TextFileName = pdf;
                    r->Print();
                    impresso = true;
                    p.Close();
                });
            b->Click();
            // Closing the detail form ends AlteraRegistro, whether or not a receipt was shown.
            detalhe->B_Sair->Click();
        });
        detalhe->AlteraRegistro(*lista->MainTable);
        // Verified before the early return, so a print that gives nothing is checked as well.
        Script.Verify();
        if (!impresso) return {};
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    TF_AdiantamentoFornecedor* lista = nullptr;
    TF_AdiantamentoFornecedorDetalhe* detalhe = nullptr;
    double payable = 0;
    // Whether a preview is expected. A test that expects none must clear it before calling
    // imprime().
    bool previsto = true;
};

// The roles are reversed here: the supplier pays back 1.200,00 of the advance, so its name follows
// "ter recebido de" and the company stands as the receiver.
TEST_F(AdvanceReceipts, TheReimbursementReceiptHasTheCompanyAsReceiverAndTheClientAsPayer)
{
    for (const char* l : {"LAYOUT_B", "LAYOUT_C", "LAYOUT_D"}) {
        SCOPED_TRACE(l);
        layout(l);
        const QString p = imprime(&TF_AdiantamentoFornecedorDetalhe::b_ReciboReceber);
        contem(p,
               {u"ter recebido de EMBALAGENS CENTRO-OESTE LTDA"_s, u"1.200,00"_s, u"(mil e duzentos reais)"_s,
                u"Nome FRIGORÍFICO SERRA AZUL S.A."_s, u"CPF/CNPJ: 47.382.516/0001-01"_s,
                u", "_s + recibo::DataPorExtenso(db::Now().date(), true)});
        // The second wording, "da firma", is expected in layouts B and C but not in D. The
        // std::string makes this a comparison of contents and not of pointers.
        EXPECT_EQ(p.contains(u"ter recebido da firma EMBALAGENS CENTRO-OESTE LTDA"_s),
                  l != std::string("LAYOUT_D"));
        // The absence of this phrase is required of layouts C and D. For layout B the condition is
        // false whatever the page holds.
        EXPECT_FALSE(p.contains(u"referente ao pagamento"_s) && l != std::string("LAYOUT_B"))
            << p.toStdString();
        EXPECT_FALSE(p.contains(u"Através das formas de pagamento:"_s));
    }
}

TEST_F(AdvanceReceipts, ThePayablesReceiptFollowsItsHistoryAndTheLayout)
{
    // the advance's payable paid in four parts on one day
    for (int i = 1; i <= 4; ++i)
        session->executeScript(
            "INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR, "
            "DATA, VALOR, CODIGO_TIPO_BAIXA, MOEDA_PAGAMENTO, USUARIO) VALUES "
            "(NIMBO_FIN.SQ_PAGAMENTO_TITULO.NEXTVAL, " +
            QString::number(payable, 'f', 0).toStdString() + ", TO_DATE('12/03/2026', 'DD/MM/YYYY'), " +
            std::to_string(1000 + i) + ", 'B', 1, 'NIMBO');\n");
    // The payments of 1001, 1002, 1003 and 1004 were added once and serve the three layouts below.
    // They add up to 4010, against a title of 5000.
    layout("LAYOUT_C");
    QString p = imprime(&TF_AdiantamentoFornecedorDetalhe::b_ReciboPagar);
    // the figure is the history's net total, the words the title's value; three descriptions a copy
    contem(p, {u"ter recebido de FRIGORÍFICO SERRA AZUL S.A."_s,
               u"ter recebido da firma FRIGORÍFICO SERRA AZUL S.A."_s, u"4.010,00"_s, u"(cinco mil reais)"_s,
               u"Através das formas de pagamento:"_s, u"Nome EMBALAGENS CENTRO-OESTE LTDA"_s});
    // Three descriptions in each of two copies, although there are four payments.
    EXPECT_EQ(p.count(u"PAGAMENTO EM BANCO"_s), 3 * 2);
    layout("LAYOUT_D");
    p = imprime(&TF_AdiantamentoFornecedorDetalhe::b_ReciboPagar);
    // Layout D has one copy, with room for the four payments.
    EXPECT_EQ(p.count(u"PAGAMENTO EM BANCO"_s), 4);
    contem(p, {u"4.010,00"_s, u"(cinco mil reais)"_s});
    // E and F through the receipt form: the payments themselves
    layout("LAYOUT_F");
    // 1.004,00 is the fourth payment, so finding it shows single amounts being listed and not just
    // their total.
    p = imprime(&TF_AdiantamentoFornecedorDetalhe::b_ReciboPagar);
    contem(p, {u"ter recebido da empresa FRIGORÍFICO SERRA AZUL S.A."_s, u"Valor : 1.004,00"_s,
               u"EMBALAGENS CENTRO-OESTE LTDA"_s});
}

// The buttons are still checked for visibility and caption inside imprime(), so the layout must
// leave them in place while a click opens no preview.
TEST_F(AdvanceReceipts, LayoutAPrintsNothingFromEitherButton)
{
    layout("LAYOUT_A");
    previsto = false;
    EXPECT_TRUE(imprime(&TF_AdiantamentoFornecedorDetalhe::b_ReciboPagar).isEmpty());
    EXPECT_TRUE(imprime(&TF_AdiantamentoFornecedorDetalhe::b_ReciboReceber).isEmpty());
}

} // namespace
