// The freight documents printed on the pre-printed CTRC form as a user prints them from the list:
// the printer's page of a document, read from its bytes, against the form's boxes; what each
// kind of document places where; the preview that changes nothing; the invoicing that printing runs,
// one document refused among two; cancelling and back to pending; the configured print routine.

#include "platform/dbserver/Functions.h"
#include "platform/textprint/RDprint.h"
#include "platform/vcl/Application.h"
#include "src/trips/U_Fretes_CTRC.h"
#include "src/trips/U_Fretes_CTRC_Titulo.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/textprint/EscP.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>

using namespace vcl;
using namespace vcl::testing;
using namespace Qt::StringLiterals;
using dbserver::Binds;
using dbserver::Value;

namespace {

// Emission date of the inserted documents and both ends of the list's date filter, so what a test
// inserts falls inside what it lists. formulario5150 spells the same day out as 10, 03 and 2020;
// change them together.
const QDate kDia(2020, 3, 10);

// One cell a line: page, line, column, font ("R" when right aligned), the text between bars.
QString grade(const textprint::TRDprint& job)
{
    // Indexed by the low two bits of the cell's font; the mask drops any higher bits and keeps the
    // index inside the four names.
    static const char* const fontes[] = {"normal", "comp12", "comp17", "comp20"};
    QString s;
    // A cell comes out as "1 3 77 normal |005303|", and a right-aligned one has " R" after the
    // font. The preview test searches for this exact shape. The text goes in with the last arg, so
    // a percent sign in it is not taken for a placeholder.
    for (const auto& c : job.celulas())
        s += u"%1 %2 %3 %4%5 |%6|\n"_s.arg(c.pagina)
                 .arg(c.linha)
                 .arg(c.coluna)
                 .arg(QString::fromLatin1(fontes[c.fonte & 3]))
                 .arg(c.direita ? u" R"_s : QString())
                 .arg(c.texto);
    return s;
}

// Fixture shared by the tests. The usual path is documento to insert a row, abre to list it,
// seleciona to mark it, then a click on a button of the list; the outcome is read from the
// database (estado), from the printed bytes (impresso) or from the captured preview (visualizado,
// paginas).
class Impressao : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this function by itself, so it
        // has to return here. TearDown still runs after that, which is why it accepts a null
        // lista.
        if (IsSkipped() || HasFatalFailure()) return;
        // Sends the printer's bytes to a file in the test's own directory, the same one impresso
        // reads back. It has to be set before a test prints.
        qputenv("FV_MATRICIAL_ARQUIVO", dir.filePath(u"ctrc.prn"_s).toLocal8Bit());
        // Takes the place of the preview window: the job is written down as text with its page
        // count, and the click on the preview button returns at once.
        textprint::TRDprint::Previewer() = [this](textprint::TRDprint& job) {
            visualizado = grade(job);
            paginas = job.PaginaAtual();
        };
    }
    void TearDown() override
    {
        // The hook outlives the test and its lambda holds this fixture's address, so it is cleared
        // before the fixture is destroyed.
        textprint::TRDprint::Previewer() = nullptr;
        qunsetenv("FV_MATRICIAL_ARQUIVO");
        // Null when the test never reached abre. The form is freed while the base fixture is still
        // up.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }

    // A document of company 1 on kDia, sent by company 1 itself (a group payer), with a consignee,
    // insurance and a two-line observation; `ajuste` changes it after.
    std::int64_t documento(int numero, const char* ajuste = nullptr)
    {
        // The id comes from the sequence, so one test can insert several documents; the number is
        // the caller's and is what the form prints.
        const std::int64_t id = session->nextValue("NIMBO_PEC.SQ_FRETE_CTRC");
        const double d = dbserver::daysFromCivil(kDia.year(), kDia.month(), kDia.day(), 0, 0, 0);
        Binds b{{"ID", Value(id)}, {"NUMERO", Value(numero)}, {"DIA", Value::date(d)}};
        // The amounts agree with each other: 1200 of subtotal plus 48.10 of toll make the total
        // and the base of 1248.10, and 12 % of that is 149.772, stored as 149.77. Invoicing
        // refuses a total that differs from the sum, so an adjustment of one amount may need the
        // others too. The row starts pending ('P') and not released.
        session->execute(
            "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, SERIE, "
            "DATA_EMISSAO, "
            "TIPO_VIAGEM, ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, ID_ENTIDADE_CONSIGNATARIO, "
            "ENDERECO_CONSIGNATARIO, CIDADE_CONSIGNATARIO, UF_CONSIGNATARIO, ID_NATUREZA_CARGA, "
            "ID_CIDADE_COLETA, "
            "ID_CIDADE_ENTREGA, QUEMPAGA, TIPO_PRECO, PESO_FRETE, PESO_FATURA, QTDE_VOLUMES, ESPECIE, "
            "TOTAL_FATURA, NOTA_SAIDA_TRANSPORTADA, MARCA_VEICULO, PLACA, ID_CIDADE_PLACA, UF_PLACA, "
            "VALOR_SUBTOTAL, VALOR_PEDAGIO, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, VALOR_ICMS, "
            "CODIGO_NATUREZA_OPERACAO, CODIGO_FRETE, NUMERO_RNTRC, SEGURADORA, NUMERO_APOLICE, "
            "RESPONSAVEL_SEGURO, OBSERVACAO, SITUACAO, LIBERADO, SITUACAO_CTE) VALUES (:ID, 1, :NUMERO, '1', "
            ":DIA, 'I', 201, 101, 105, 'RUA DOS INCONFIDENTES 900', 'BELO HORIZONTE', 'MG', 1, 1, 6, 0, 1, "
            "10000, 10000, 400, 'CAIXAS', 214000, 81234, 'SCANIA', 'RTA4B21', 1, 'GO', 1200, 48.1, 1248.1, "
            "1248.1, 12, 149.77, 6353, 77, '05177321', 'SEGURADORA RODOVIÁRIA DO CERRADO S.A.', "
            "'77.001.2026', 3, 'CARGA REFRIGERADA A 0 GRAUS' || CHR(13) || CHR(10) || 'ENTREGAR ATÉ AS 18H', "
            "'P', 0, 'D')",
            b);
        // The text is pasted into the statement as its SET list, so it carries its own quotes and
        // functions such as CHR(10). Null leaves the row as inserted; an empty string would make
        // an invalid UPDATE, so callers turn it into null.
        if (ajuste) {
            Binds k{{"ID", Value(id)}};
            session->execute(
                std::string("UPDATE NIMBO_PEC.FRETE_CTRC SET ") + ajuste + " WHERE ID_FRETE_CTRC = :ID", k);
        }
        return id;
    }

    TF_Fretes_CTRC& abre()
    {
        lista = Create<TF_Fretes_CTRC>(Application);
        ShowAndActivate(lista);
        lista->DBLookupComboBox1->SetKeyValue(1);
        lista->AdrockDateTimeEdit1->SetDate(kDia);
        lista->AdrockDateTimeEdit2->SetDate(kDia);
        lista->cbImpressos->SetChecked(true);
        lista->cbCancelados->SetChecked(true);
        lista->FiltrarTipo();
        return *lista;
    }

    // Selects the documents in the order given.
    void seleciona(std::initializer_list<std::int64_t> ids)
    {
        // Starts from no selection, so a second call replaces the first. Each document becomes the
        // current row and is then marked, which is what gives the selection its order. A document
        // hidden by the filter fails the assertion, which leaves this helper but not the calling
        // test.
        lista->DBGrid1->SelectedRows.Clear();
        for (std::int64_t id : ids) {
            ASSERT_TRUE(lista->Q_Fretes->Locate(u"ID_FRETE_CTRC"_s, qlonglong(id)));
            lista->DBGrid1->SelectedRows.SetCurrentRowSelected(true);
        }
    }

    // Prints the selection, accepting the title data as the dialog proposes them; `depois` sets up
    // what the printing shows after the dialog.
    void imprime(const std::function<void()>& depois = {})
    {
        // The dialog opens inside the click on B_Print and holds it until closed, so its handler
        // has to be in place first. Whatever `depois` registers comes after it, in the order the
        // user would meet the windows.
        Script.WhenModal(u"F_Fretes_CTRC_Titulo"_s, [](TForm& f) {
            auto& t = static_cast<TF_Fretes_CTRC_Titulo&>(f);
            Click(t.B_OK);
        });
        if (depois) depois();
        Click(lista->B_Print);
    }

    // A file that is missing or can't be opened gives an empty array, so an empty result is how
    // the tests state that nothing was printed.
    QByteArray impresso() const
    {
        QFile f(dir.filePath(u"ctrc.prn"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The document's state and the number of its invoicing rows: "P 0" is pending and not
    // invoiced, "I 1" printed and invoiced once, "C 0" cancelled with the invoicing gone. The
    // count is a subquery, so a document without invoicing still gives 0.
    std::string estado(std::int64_t id)
    {
        Binds b{{"ID", Value(id)}};
        return session
            ->scalar("SELECT SITUACAO || ' ' || (SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC_FATURAMENTO V "
                     "WHERE V.ID_FRETE_CTRC = F.ID_FRETE_CTRC) FROM NIMBO_PEC.FRETE_CTRC F WHERE "
                     "ID_FRETE_CTRC = :ID",
                     b)
            .text();
    }

    // Removed with the fixture. Each test gets a new fixture, so a file printed by one test is not
    // seen by the next.
    QTemporaryDir dir;
    // Freed in TearDown; tests that loop over cases free it themselves before calling abre again.
    TF_Fretes_CTRC* lista = nullptr;
    // Cells of the last previewed job as grade writes them; empty while no preview has run.
    QString visualizado;
    int paginas = 0;
};

// A box of the form: where a text lands (its first column, or its last for a right-aligned one, in
// columns of 10 characters per inch), its pitch, and the text.
struct Caixa
{
    int linha, coluna, cpi;
    bool direita;
    // Only the pointer is kept, so it has to refer to text that outlives the table, such as a
    // string literal.
    const char* texto;
};

// The printer's page against the form, cell by cell: every box holds its text in its pitch, and the
// page holds nothing else.
void confereFormulario(const escp::Leitura& r, int pagina, const std::vector<Caixa>& caixas)
{
    // Works on a copy of the page's texts: each box found strikes its text off, and what remains
    // at the end was printed where no box expects it.
    std::vector<escp::Trecho> sobra = r.daPagina(pagina);
    for (const Caixa& c : caixas) {
        SCOPED_TRACE(u"linha %1 coluna %2"_s.arg(c.linha).arg(c.coluna).toStdString());
        // A right-aligned text is searched by where it ends, since its start moves with its
        // length. The search is in the reading itself and not in the shrinking copy.
        const escp::Trecho* t =
            c.direita ? r.terminaEm(pagina, c.linha, c.coluna, 10) : r.em(pagina, c.linha, c.coluna, 10);
        if (!t) {
            // Reports the empty box and goes on, so one missing text does not hide the state of
            // the other boxes; the lines below need a found text.
            ADD_FAILURE() << "nothing printed in the box";
            continue;
        }
        EXPECT_EQ(t->texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(t->cpi, c.cpi);
        // The copies are matched to the found text by position, line and x, and not by address,
        // because sobra holds its own objects.
        std::erase_if(sobra, [t](const escp::Trecho& o) { return o.linha == t->linha && o.x == t->x; });
    }
    for (const escp::Trecho& t : sobra)
        ADD_FAILURE() << "outside the form's boxes: line " << t.linha << " at " << t.x
                      << " in: " << t.texto.toStdString();
}

// Document 5150 as the form shows it, from the row `documento` writes and the demo's parties.
std::vector<Caixa> formulario5150()
{
    return {
        {3, 77, 10, false, "005150"},
        {6, 79, 10, false, "77"},
        {7, 57, 10, false, "RIO VERDE"},
        {7, 74, 10, false, "10"},
        {7, 78, 10, false, "03"},
        {7, 81, 10, false, "2020"},
        {9, 13, 10, false, "FRIGORIFICO SERRA AZUL S.A."},
        {10, 13, 10, false, "RODOVIA GO-174, KM 12 S/N"},
        {11, 13, 10, false, "RIO VERDE"},
        {11, 65, 10, false, "GO"},
        {12, 13, 10, false, "47382516000101"},
        {12, 61, 10, false, "104567892"},
        {14, 13, 10, false, "SUPERMERCADOS BOM PRECO DO PLANALTO LTDA"},
        {15, 13, 10, false, "AVENIDA DAS INDUSTRIAS 707"},
        {16, 13, 10, false, "BRASILIA"},
        {16, 65, 10, false, "DF"},
        {17, 13, 10, false, "66341028000109"},
        {17, 61, 10, false, "100139279"},
        {19, 8, 17, false, "REDE MINEIRA DE SUPERMERCADOS LTDA"},
        {20, 8, 17, false, "RUA DOS INCONFIDENTES 900"},
        {21, 8, 17, false, "BELO HORIZONTE - MG"},
        {22, 15, 10, false, "X"},
        {23, 18, 17, false, "CNPJ:10785462000115 I.E.:100144795"},
        {23, 77, 10, false, "005150"},
        {27, 5, 10, false, "CARNE BOVINA R"}, // the box ends before the volumes' at 20
        {27, 20, 10, false, "400"},
        {27, 29, 10, false, "CAIXAS"},
        {27, 47, 10, false, "10000,00"},
        {27, 62, 10, false, "081234"},
        {27, 83, 10, true, "214000,00"},
        {31, 5, 10, false, "SCANIA"},
        {31, 25, 10, false, "RTA4B21"},
        {31, 55, 10, true, "RIO VERDE"},
        {31, 79, 10, true, "GO"},
        {35, 5, 17, false, "10000,00"},
        {35, 16, 10, false, "1200,00"},
        {35, 26, 17, false, "0,00"},
        {35, 29, 17, false, "0,00"},
        {35, 32, 17, false, "48,10"},
        {35, 35, 17, false, "0,00"},
        {35, 44, 10, false, "1248,10"},
        {35, 59, 10, false, "1248,10"},
        {35, 68, 10, false, "12,0"},
        {35, 79, 10, false, "149,77"},
        {38, 6, 10, false, "RIO VERDE"},
        {38, 46, 10, false, "BRASILIA"},
        {40, 59, 20, false, "CARGA REFRIGERADA A 0 GRAUS  ENTREGAR ATE AS 18H RNTRC"},
        {41, 57, 20, false, " 05177321 SEGURADORA SEGURADORA RODOVIARIA DO CERRADO S."},
        {42, 57, 20, false, "A. APOLICE 77.001.2026 RESPONSAVEL SEGURO DESTINATARIO"},
    };
}

// The reference case: the full path from the click to the bytes, with a row that has had no
// adjustment.
TEST_F(Impressao, APrintedDocumentLandsInTheFormsBoxesOnThePrinter)
{
    const std::int64_t id = documento(5150);
    abre();
    seleciona({id});
    imprime();
    EXPECT_EQ(estado(id), "I 1"); // invoiced and printed
    // Printing goes straight to the printer file and does not pass through the preview hook.
    EXPECT_TRUE(visualizado.isEmpty());
    const escp::Leitura r = escp::le(impresso(), 10.0);
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(u'\n').toStdString();
    EXPECT_TRUE(r.reiniciada);
    // 48 lines on 8 inches is 6 lines per inch; a different page length would make each following
    // form start off its place.
    EXPECT_EQ(r.linhasPorPagina, 48);
    EXPECT_DOUBLE_EQ(r.polegadasPorPagina, 8.0);
    EXPECT_EQ(r.paginas, 1);
    confereFormulario(r, 1, formulario5150());
    EXPECT_EQ(lista->Q_Fretes->FieldByName(u"SITUACAO"_s).AsString(), u"I"_s); // the list reread
}

// Amounts wider than their boxes, a long plate city and control characters in the parties'
// texts: every other text still lands in its own box, on the document's one page.
TEST_F(Impressao, LongAmountsAndControlCharactersKeepEveryTextInItsBox)
{
    // Control characters are put inside the stored texts because they would act on the printer if
    // sent as they are: a form feed ejects the page and ESC followed by @ resets it. Each one has
    // to print as one space, so CR and LF together give two, as in "AVENIDA  DAS INDUSTRIAS 707".
    const std::int64_t id = documento(
        5160,
        "VALOR_SUBTOTAL = 150, VALOR_SEC_CAT = 1234.5, VALOR_DESPESAS = 7.75, VALOR_PEDAGIO = "
        "15.25, VALOR_OUTROS = 100000, VALOR_TOTAL = 101507.5, BASE_CALCULO = 101507.5, VALOR_ICMS = "
        "12180.9, PESO_FRETE = 15.25, ENDERECO_DESTINATARIO = 'AVENIDA' || CHR(13) || CHR(10) || "
        "'DAS INDUSTRIAS 707', CIDADE_DESTINATARIO = 'BRA' || CHR(12) || 'SILIA', UF_DESTINATARIO = 'DF', "
        "ENDERECO_CONSIGNATARIO = 'RUA DOS' || CHR(27) || '@INCONFIDENTES', CIDADE_CONSIGNATARIO = "
        "'BELO' || CHR(10) || 'HORIZONTE', ID_CIDADE_PLACA = 5, ESPECIE = 'CAI' || CHR(9) || 'XAS'");
    // City 5 is the plate's city of this document. Its new name has 31 characters against a box of
    // 22, columns 34 to 55, so it prints cut to "SAO SEBASTIAO DO PARAI".
    Binds cidade{{"ID", Value(5)}};
    session->execute("UPDATE NIMBO_FIN.CIDADE SET DESCRICAO = 'SAO SEBASTIAO DO PARAISO DO SUL' WHERE "
                     "ID_CIDADE = :ID",
                     cidade);
    abre();
    seleciona({id});
    // The preview is enough for this check: the bytes are taken from the job itself, and neither
    // the dialog nor the invoicing is involved.
    Click(lista->B_Visualiza);
    textprint::TRDprint& job = lista->RDprint1;
    const escp::Leitura r = escp::le(job.rawOutput(), 10.0);
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(u'\n').toStdString();
    EXPECT_EQ(r.paginas, 1);
    std::vector<Caixa> caixas = formulario5150();
    std::erase_if(caixas, [](const Caixa& c) {
        const std::pair<int, int> mudou[] = {{3, 77},  {23, 77}, {15, 13}, {16, 13}, {20, 8}, {21, 8},
                                             {27, 29}, {31, 55}, {40, 59}, {41, 57}, {42, 57}};
        for (const auto& [linha, coluna] : mudou)
            if (c.linha == linha && c.coluna == coluna) return true;
        return c.linha == 35;
    });
    // Boxes of the changed document; some keep their old text. "1234,50" at column 26 takes 7/17
    // inch, about 4.1 columns, and so runs past column 29 where the next amount starts; both are
    // still found, because each is looked up by its own first column.
    const std::vector<Caixa> mudadas = {
        {3, 77, 10, false, "005160"},
        {23, 77, 10, false, "005160"},
        {15, 13, 10, false, "AVENIDA  DAS INDUSTRIAS 707"},
        {16, 13, 10, false, "BRA SILIA"},
        {20, 8, 17, false, "RUA DOS @INCONFIDENTES"},
        {21, 8, 17, false, "BELO HORIZONTE - MG"},
        {27, 29, 10, false, "CAI XAS"},
        {31, 55, 10, true, "SAO SEBASTIAO DO PARAI"}, // its box: columns 34 to 55
        {35, 5, 17, false, "15,25"},
        {35, 16, 10, false, "150,00"},
        {35, 26, 17, false, "1234,50"},
        {35, 29, 17, false, "7,75"},
        {35, 32, 17, false, "15,25"},
        {35, 35, 17, false, "100000,00"},
        {35, 44, 10, false, "101507,50"},
        {35, 59, 10, false, "101507,50"},
        {35, 68, 10, false, "12,0"},
        {35, 79, 10, false, "12180,90"},
        {40, 59, 20, false, "CARGA REFRIGERADA A 0 GRAUS  ENTREGAR ATE AS 18H RNTRC"},
        {41, 57, 20, false, " 05177321 SEGURADORA SEGURADORA RODOVIARIA DO CERRADO S."},
        {42, 57, 20, false, "A. APOLICE 77.001.2026 RESPONSAVEL SEGURO DESTINATARIO"},
    };
    caixas.insert(caixas.end(), mudadas.begin(), mudadas.end());
    confereFormulario(r, 1, caixas);
}

// Company 3's payer bears the ICMS: the document edited as the detail computes it (the total is the
// base plus the tax) is invoiced for that total and printed with it.
TEST_F(Impressao, ACompanyWhosePayerBearsTheIcmsPrintsAndInvoicesItsTotal)
{
    // Only the company and the total change: 1248.10 plus the tax of 149.77 is 1397.87. The base
    // stays at 1248.10.
    const std::int64_t id = documento(5170, "CODIGO_EMPRESA = 3, VALOR_TOTAL = 1397.87");
    abre();
    // abre filters by company 1, so the list has to be filtered again before this document can be
    // located.
    lista->DBLookupComboBox1->SetKeyValue(3);
    lista->FiltrarTipo();
    seleciona({id});
    imprime();
    EXPECT_EQ(estado(id), "I 1");
    Binds k{{"ID", Value(id)}};
    // Follows the invoicing row to the invoice it created and reads the total posted there, apart
    // from what the paper shows.
    EXPECT_EQ(
        session
            ->scalar("SELECT N.VALOR_TOTAL FROM NIMBO_PEC.FRETE_CTRC_FATURAMENTO V, NIMBO_MAT.NOTA_SAIDA N "
                     "WHERE V.ID_FRETE_CTRC = :ID AND N.SEQUENCIAL_NOTA_SAIDA = V.SEQUENCIAL_NOTA_SAIDA",
                     k)
            .toDouble(),
        1397.87);
    const escp::Leitura r = escp::le(impresso(), 10.0);
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(u'\n').toStdString();
    std::vector<Caixa> caixas = formulario5150();
    for (Caixa& c : caixas) {
        if (c.linha == 3 || (c.linha == 23 && c.coluna == 77)) c.texto = "005170";
        if (c.linha == 35 && c.coluna == 44) c.texto = "1397,87"; // 1248,10 + 149,77
    }
    confereFormulario(r, 1, caixas);
}

// The paying group company, with the configuration generating the titles, gets a receivable that
// names it as the client.
TEST_F(Impressao, AGroupPayersReceivableNamesItsClient)
{
    // Set before the list is opened and the document printed, so the invoicing runs with titles
    // turned on.
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET GERAR_TITULO_FRETE_CTRC = 1");
    const std::int64_t id = documento(5180);
    abre();
    seleciona({id});
    Script.WhenModal(u"F_Fretes_CTRC_Titulo"_s, [](TForm& f) {
        auto& t = static_cast<TF_Fretes_CTRC_Titulo&>(f);
        Click(t.B_OK);
    });
    Click(lista->B_Print);
    EXPECT_EQ(estado(id), "I 1");
    Binds k{{"ID", Value(id)}};
    // Client code and the entity behind it; 201 is the sender that documento writes, who pays
    // here. The joins are inner, so without a receivable there would be no row to match.
    EXPECT_EQ(
        session
            ->scalar(
                "SELECT R.CODIGO_CLIENTE || ' ' || C.ID_ENTIDADE FROM NIMBO_PEC.FRETE_CTRC_FATURAMENTO V, "
                "NIMBO_FIN.TITULO_RECEBER R, NIMBO_FIN.CLIENTE C WHERE V.ID_FRETE_CTRC = :ID AND "
                "R.SEQUENCIAL_TITULO_RECEBER = V.SEQUENCIAL_TITULO_RECEBER AND C.CODIGO_CLIENTE = "
                "R.CODIGO_CLIENTE",
                k)
            .text(),
        "201 201");
}

// One document and one freshly opened list for each case, checked on the cells of the preview, and
// only on those the case names.
TEST_F(Impressao, EachKindOfDocumentPlacesItsTexts)
{
    // 405 characters: the observation of 200 and the insurance's texts
    const QString longa = QString(200, u'A') + u" RNTRC 12345678901234 SEGURADORA "_s + QString(60, u'S') +
                          u" APOLICE "_s + QString(30, u'P') + u" AVERBACAO "_s + QString(30, u'V') +
                          u" RESPONSAVEL SEGURO DESTINATARIO"_s;
    struct Caso
    {
        const char* nome;
        std::string ajuste;
        // An empty text accepts an empty cell as well as a missing one, because achadas[onde]
        // gives an empty string for an unknown key; "-" insists that there is no cell.
        std::map<QString, QString> celulas; // "line column" -> text; "-" absent
    };
    const Caso casos[] = {
        {"rural recipient without stored address",
         "PROPRIEDADE_RURAL_DESTINATARIO = 1, ID_PROPRIEDADE_DESTINATARIO = 1, ENDERECO_DESTINATARIO = NULL, "
         "CIDADE_DESTINATARIO = NULL, UF_DESTINATARIO = NULL",
         {{u"15 13"_s, u"FAZENDA VALE VERDE"_s},
          {u"17 61"_s, u"PR-3380122"_s},
          {u"17 13"_s, u"32907684000104"_s}}},
        {"no tax rate", "ALIQUOTA = 0", {{u"35 59"_s, u"-"_s}, {u"35 68"_s, u"-"_s}, {u"35 79"_s, u"-"_s}}},
        {"taxed", "", {{u"35 59"_s, u"1248,10"_s}, {u"35 68"_s, u"12,0"_s}, {u"35 79"_s, u"149,77"_s}}},
        {"paid by another", "QUEMPAGA = 3", {{u"22 26"_s, u"X"_s}, {u"22 15"_s, u"-"_s}}},
        {"no consignee",
         "ID_ENTIDADE_CONSIGNATARIO = NULL, ENDERECO_CONSIGNATARIO = NULL, CIDADE_CONSIGNATARIO = NULL, "
         "UF_CONSIGNATARIO = NULL",
         {{u"23 18"_s, QString()}, {u"21 8"_s, u" - "_s}}},
        {"observation and insurance of 405 characters",
         "OBSERVACAO = RPAD('A', 200, 'A'), NUMERO_RNTRC = '12345678901234', SEGURADORA = RPAD('S', 60, "
         "'S'), "
         "NUMERO_APOLICE = RPAD('P', 30, 'P'), AVERBACAO = RPAD('V', 30, 'V')",
         {{u"40 59"_s, longa.left(54)}, {u"41 57"_s, longa.mid(54, 56)}, {u"46 57"_s, longa.mid(334, 56)}}},
    };
    int numero = 5200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Incremented first, so the cases are numbered from 5201. An empty adjustment becomes
        // null, which documento takes as no UPDATE.
        const std::int64_t id = documento(++numero, c.ajuste.empty() ? nullptr : c.ajuste.c_str());
        // Null in the first case; later it is the previous case's list, which abre would otherwise
        // overwrite without freeing.
        if (lista) lista->Free();
        abre();
        seleciona({id});
        Click(lista->B_Visualiza);
        // Keyed by line and column without the page, which is enough for a single document. The
        // key has the same form as those in the table, "35 59".
        std::map<QString, QString> achadas;
        for (const auto& cel : lista->RDprint1.celulas())
            achadas[u"%1 %2"_s.arg(cel.linha).arg(cel.coluna)] = cel.texto;
        for (const auto& [onde, texto] : c.celulas) {
            if (texto == u"-"_s)
                EXPECT_FALSE(achadas.count(onde)) << onde.toStdString();
            else
                EXPECT_EQ(achadas[onde], texto) << onde.toStdString();
        }
    }
}

// The selection c, a, b differs from the order of insertion, so the pages can only match if they
// follow the selection.
TEST_F(Impressao, ThePreviewShowsTheSelectionInOrderAndChangesNothing)
{
    const std::int64_t a = documento(5301), b = documento(5302), c = documento(5303);
    abre();
    // With nothing selected the button answers with this message, and the page count still at 0
    // shows that the preview hook was not called.
    Script.Expect(mtInformation, u"ATENÇÃO: É necessário selecionar o(s) frete(s) !"_s);
    lista->DBGrid1->SelectedRows.Clear();
    Click(lista->B_Visualiza);
    EXPECT_EQ(paginas, 0);
    seleciona({c, a, b});
    Click(lista->B_Visualiza);
    EXPECT_EQ(paginas, 3);
    QStringList numeros;
    for (const QString& l : visualizado.split(u'\n'))
        if (l.contains(u" 3 77 normal "_s)) numeros << l.section(u'|', 1, 1);
    EXPECT_EQ(numeros, (QStringList{u"005303"_s, u"005301"_s, u"005302"_s}));
    // The preview offers no print button, so a document still pending can't be printed from it.
    EXPECT_FALSE(lista->RDprint1.OpcoesPreview.BotaoImprimir);
    for (std::int64_t id : {a, b, c})
        EXPECT_EQ(estado(id), "P 0");
    EXPECT_TRUE(impresso().isEmpty());
}

TEST_F(Impressao, InvoicingTwoDocumentsOneRefusedKeepsTheFirst)
{
    // The second document's values add up to 1200 + 48.10 = 1248.10 while its total says 1300,
    // which the invoicing refuses. The good one is selected first, so its invoicing is finished
    // when the refusal comes.
    const std::int64_t bom = documento(5401), ruim = documento(5402, "VALOR_TOTAL = 1300");
    abre();
    seleciona({bom, ruim});
    QString erro;
    imprime([&] {
        // The error window is modal inside the click, so its text has to be copied out here and
        // the window closed for the click to return. The references stay valid, since imprime
        // clicks before it returns.
        Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
            erro = e.Find<TMemo>(u"Memo1"_s)->Text();
            e.SetModalResult(mrOk);
        });
    });
    EXPECT_EQ(
        erro,
        u"O CTRC 5402 tem valor total 1.300,00 diferente da soma dos seus valores (1.248,10): recalcule "
        u"o frete!"_s);
    // The refusal does not undo the document before it, which stays invoiced and marked as printed
    // although no paper came out.
    EXPECT_EQ(estado(bom), "I 1");
    EXPECT_EQ(estado(ruim), "P 0");
    EXPECT_TRUE(impresso().isEmpty()); // nothing printed once the invoicing stopped
}

TEST_F(Impressao, CancellingAndBackToPendingTakeTheInvoicingBack)
{
    const std::int64_t id = documento(5501);
    // Row counts of the whole tables and not of this document, so a leftover of any of the three
    // kinds shows up when the counts are compared.
    auto postados = [this] {
        return session
            ->scalar(
                "SELECT (SELECT COUNT(*) FROM NIMBO_MAT.NOTA_SAIDA) || ' ' || (SELECT COUNT(*) FROM "
                "NIMBO_MAT.NOTA_ENTRADA) || ' ' || (SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER) FROM DUAL")
            .text();
    };
    // Taken after the document is inserted and before it is printed; the counts have to come back
    // to this.
    const std::string antes = postados();
    abre();
    seleciona({id});
    imprime();
    EXPECT_NE(postados(), antes);

    // cancel asks first, then wants a selection
    Script.Expect(mtConfirmation, u"Deseja Realmente Cancelar o CTRC ???"_s).Answer(mrNo);
    Click(lista->B_Cancela);
    EXPECT_EQ(estado(id), "I 1");
    ASSERT_TRUE(lista->Q_Fretes->Locate(u"ID_FRETE_CTRC"_s, qlonglong(id)));
    seleciona({id});
    Script.Expect(mtConfirmation, u"Deseja Realmente Cancelar o CTRC ???"_s).Answer(mrYes);
    Click(lista->B_Cancela);
    EXPECT_EQ(estado(id), "C 0");
    // The posted rows are gone, not merely marked as cancelled.
    EXPECT_EQ(postados(), antes);

    // back to pending wants a selection before it asks
    lista->DBGrid1->SelectedRows.Clear();
    Script.Expect(mtInformation, u"ATENÇÃO: É necessário selecionar o(s) frete(s) !"_s);
    Click(lista->B_Libera);
    seleciona({id});
    Script.Expect(mtConfirmation, u"Deseja Voltar o Frete para a Situação Pendente ???"_s).Answer(mrYes);
    Click(lista->B_Libera);
    EXPECT_EQ(estado(id), "P 0");
    Binds k{{"ID", Value(id)}};
    // Going back to pending also leaves ALTERADO at 1, a column documento does not fill in.
    EXPECT_EQ(
        session->scalar("SELECT ALTERADO FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", k).integer(),
        1);
}

// Who pays decides the dialog and what the invoicing posts: the paying group company's entry invoice,
// an outside payer's receivable, or only the freight's own invoice.
TEST_F(Impressao, TheTitleDataDecideWhatPrintingPosts)
{
    // Set before the cases run; the outside payer's receivable depends on it, and only the case of
    // company 2 uses it.
    session->execute(
        "UPDATE NIMBO_VEN.PARAMETROS SET GERAR_RECEBER_FRETE_TERCEIRO = 1 WHERE CODIGO_EMPRESA = 2");
    struct Caso
    {
        const char* nome;
        const char* ajuste;
        // Only the first letter is looked at: 'o' clicks OK, anything else cancels. With null no
        // handler is registered, as no dialog should open.
        const char* dialogo; // "ok", "cancela" or none shown
        // Null when the document prints. A case with a refusal also needs a dialog value, which
        // decides the kind of message expected.
        const char* recusa;
        const char* postado; // entry invoices, receivables of the document
    };
    // With QUEMPAGA 0 the sender pays, a group company, and gets an entry invoice; with 1 an
    // outside payer does, who gets a receivable only where the company bills third parties.
    // Cancelling the dialog or failing its check posts nothing.
    const Caso casos[] = {
        {"group payer", nullptr, "ok", nullptr, "1 0"},
        {"group payer, dialog cancelled", nullptr, "cancela",
         "Processo Cancelado!\rO frete não será impresso.", "0 0"},
        {"group payer, a nature with the payable and no cost object", "ID_NATUREZA_CARGA = 2", "ok",
         "Objeto de custo do Titulo a Pagar/Nota Entrada não informado!\rO frete não será impresso.", "0 0"},
        {"outside payer of a company that bills them", "CODIGO_EMPRESA = 2, QUEMPAGA = 1", "ok", nullptr,
         "0 1"},
        {"neither", "QUEMPAGA = 1", nullptr, nullptr, "0 0"},
    };
    int numero = 5700;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::int64_t id = documento(++numero, c.ajuste);
        if (lista) lista->Free();
        abre();
        // Only the adjustment to company 2 contains this text, "ID_NATUREZA_CARGA = 2" does not.
        // That document is outside the company abre filters by, so the list is filtered again.
        if (c.ajuste && std::string(c.ajuste).find("EMPRESA = 2") != std::string::npos) {
            lista->DBLookupComboBox1->SetKeyValue(2);
            lista->FiltrarTipo();
        }
        seleciona({id});
        if (c.dialogo)
            Script.WhenModal(u"F_Fretes_CTRC_Titulo"_s, [&c](TForm& f) {
                auto& t = static_cast<TF_Fretes_CTRC_Titulo&>(f);
                // Blanked in each case that shows the dialog: cargo nature 1 is accepted without
                // it, while nature 2 is refused for the missing cost object.
                t.Edit1->SetText(QString());
                Click(*c.dialogo == 'o' ? t.B_OK : t.B_Cancela);
            });
        // A refusal after OK comes as an error, one after cancelling as information.
        if (c.recusa) Script.Expect(*c.dialogo == 'o' ? mtError : mtInformation, QString::fromUtf8(c.recusa));
        Click(lista->B_Print);
        Binds k{{"ID", Value(id)}};
        // The outer join from DUAL returns a row even when the document has no invoicing, so the
        // refused cases read "0 0" instead of nothing.
        EXPECT_EQ(
            session
                ->scalar("SELECT NVL2(V.SEQUENCIAL_NOTA_ENTRADA, 1, 0) || ' ' || "
                         "NVL2(V.SEQUENCIAL_TITULO_RECEBER, 1, "
                         "0) FROM DUAL, NIMBO_PEC.FRETE_CTRC_FATURAMENTO V WHERE V.ID_FRETE_CTRC(+) = :ID",
                         k)
                .text(),
            c.postado);
        // The case that posts neither title nor entry invoice still ends invoiced, with the
        // freight's own invoice only.
        EXPECT_EQ(estado(id), c.recusa ? "P 0" : "I 1");
    }
}

TEST_F(Impressao, ReleasingForEmissionAndBackForChange)
{
    // Set before the list opens, where the release button is then expected to be visible.
    session->execute("UPDATE NIMBO_VEN.PARAMETROS SET UTILIZA_CTE = 1 WHERE CODIGO_EMPRESA = 1");
    const std::int64_t semNotas = documento(5801), comNotas = documento(5802);
    Binds k{{"ID", Value(comNotas)}};
    // The transported invoice that separates the two documents; without such a row the release is
    // refused.
    session->execute("INSERT INTO NIMBO_PEC.FRETE_CTRC_NOTA (ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC, MODELO_NF, "
                     "NUMERO_DOCUMENTO) VALUES (NIMBO_PEC.SQ_FRETE_CTRC_NOTA.NEXTVAL, :ID, '55', 81234)",
                     k);
    abre();
    // Asks about the button relative to the list, so the answer does not depend on whether the
    // window itself is on screen.
    EXPECT_TRUE(lista->b_liberar_emissao->isVisibleTo(lista));
    // Release flag, CT-e state, document state and whether the freight's own invoice exists: "1 D
    // P faturado" is released and invoiced but still pending.
    auto liberacao = [this](std::int64_t id) {
        Binds b{{"ID", Value(id)}};
        return session
            ->scalar("SELECT LIBERADO || ' ' || SITUACAO_CTE || ' ' || SITUACAO || ' ' || "
                     "NVL2(SEQUENCIAL_NOTA_SAIDA_FRETE, "
                     "'faturado', '-') FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID",
                     b)
            .text();
    };
    // without transported invoices: refused before the title data
    ASSERT_TRUE(lista->Q_Fretes->Locate(u"ID_FRETE_CTRC"_s, qlonglong(semNotas)));
    // No row has been marked so far, only located, so the release works on the current document.
    // No dialog handler is registered either: the refusal has to come first.
    Script.Expect(
        mtError,
        u"Não é possível liberar o CTRC para emissão, pois não há notas transportadas cadastradas!"_s);
    Click(lista->b_liberar_emissao);
    EXPECT_EQ(liberacao(semNotas), "0 D P -");
    // with them: invoiced, still pending, released waiting for emission
    ASSERT_TRUE(lista->Q_Fretes->Locate(u"ID_FRETE_CTRC"_s, qlonglong(comNotas)));
    Script.WhenModal(u"F_Fretes_CTRC_Titulo"_s,
                     [](TForm& f) { Click(static_cast<TF_Fretes_CTRC_Titulo&>(f).B_OK); });
    Click(lista->b_liberar_emissao);
    EXPECT_EQ(liberacao(comNotas), "1 D P faturado");
    EXPECT_EQ(liberacao(semNotas), "0 D P -");
    // released, it still prints: the invoicing it had stays the only one
    seleciona({comNotas});
    imprime();
    // Printing changes only the state, P to I; the release and the invoice stay, and estado below
    // confirms there is still one invoicing row.
    EXPECT_EQ(liberacao(comNotas), "1 D I faturado");
    EXPECT_EQ(estado(comNotas), "I 1");
    EXPECT_FALSE(impresso().isEmpty());

    // back for change, over a released one and one already authorised
    Binds autorizado{{"ID", Value(semNotas)}};
    // Puts the document without invoices straight into the released and authorised state, which
    // none of the clicks here produces.
    session->execute(
        "UPDATE NIMBO_PEC.FRETE_CTRC SET LIBERADO = 1, SITUACAO_CTE = 'A' WHERE ID_FRETE_CTRC = :ID",
        autorizado);
    // The rows were changed behind the list's back, so it is read again before the caption and the
    // selection are used.
    lista->FiltrarTipo();
    ASSERT_TRUE(lista->Q_Fretes->Locate(u"ID_FRETE_CTRC"_s, qlonglong(comNotas)));
    // The same button changes its caption with the current row: on a released document it offers
    // the way back. The & marks the shortcut letter.
    EXPECT_EQ(lista->b_liberar_emissao->Caption(), u"Libera&r p/ Alteração"_s);
    // The released document goes first, so it is taken back before the authorised one raises the
    // error.
    seleciona({comNotas, semNotas});
    Script.Expect(mtConfirmation, u"Deseja Liberar o Frete para alteração ???"_s).Answer(mrYes);
    Script.Expect(mtError, u"Não é possível Alterar o CTRC, pois o CTRC já está autorizado!"_s);
    Click(lista->b_liberar_emissao);
    // The way back also removes the invoicing and returns the printed document to pending; the
    // authorised one is left as it was.
    EXPECT_EQ(liberacao(comNotas), "0 D P -");
    EXPECT_EQ(liberacao(semNotas), "1 A P -");
}

TEST_F(Impressao, AConfiguredPrintRoutineThatIsNotOfferedPrintsNothing)
{
    // Names a print routine the program does not offer; set before printing, which reads the
    // configuration.
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET IMPRIME_CTRC = 'CTRC_LASER'");
    const std::int64_t id = documento(5601);
    abre();
    seleciona({id});
    // The failure comes after the title dialog and the invoicing, so its message is registered
    // through `depois`.
    imprime([this] {
        Script.Expect(mtError, u"Não foi possível executar a impressão do(s) Conhecimento(s) de Transportes "
                               u"Rodoviário de Cargas!"_s);
    });
    EXPECT_EQ(estado(id), "I 1"); // the invoicing stays done
    EXPECT_TRUE(impresso().isEmpty());
}

} // namespace
