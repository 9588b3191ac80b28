// The cargo manifests as a user works them: one started from the freight list for its document and
// filled with the document's invoices, its page printed from the list and read back from its PDF;
// the manifest list's states, buttons, cancelling, release and print with its page breaks; the
// dialog's include step on documents and manifests of each kind.

#include "platform/dbserver/Functions.h"
#include "platform/report/Render.h"
#include "platform/textprint/RDprint.h"
#include "platform/vcl/Application.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/trips/U_Fretes_CTRC.h"
#include "src/trips/U_ManifestoCarga.h"
#include "src/trips/U_ManifestoCargaDetalhe.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/textprint/EscP.h"

#include <QFile>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vcl;
using namespace vcl::testing;
using namespace Qt::StringLiterals;
using dbserver::Binds;
using dbserver::Value;

namespace {

// The documents are issued on this day and the freight list is filtered to it, so the two must
// stay the same for a test to find its document.
const QDate kDia(2020, 3, 10);

// Tests insert documents and manifests with the helpers, open one of the two lists on them and
// work it. What is printed is caught in two ways: raw printer output in a file of `dir`, and
// previewed pages as a PDF plus their cells in `visualizado`.
class Manifestos : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or a fatal failure in the base's SetUp returns from that function alone, so this
        // one has to stop by itself before it touches anything else.
        if (IsSkipped() || HasFatalFailure()) return;
        // Sends the raw output of the matrix printer to a file in the test's own directory, where
        // the page test reads it back.
        qputenv("FV_MATRICIAL_ARQUIVO", dir.filePath(u"manifesto.prn"_s).toLocal8Bit());
        // The previewer is shared by all print jobs. This one opens no window: it writes the job
        // as a PDF and keeps a copy of its cells, so both can be checked after the job is gone.
        textprint::TRDprint::Previewer() = [this](textprint::TRDprint& job) {
            rpt::writePdf(job.document(), dir.filePath(u"manifesto.pdf"_s));
            visualizado = job.celulas();
        };
    }
    void TearDown() override
    {
        // The hook holds `this`, so it must be cleared before the fixture dies. The forms are
        // freed next, ahead of the base's own cleanup; a test opens just the ones it needs, hence
        // the null checks.
        textprint::TRDprint::Previewer() = nullptr;
        qunsetenv("FV_MATRICIAL_ARQUIVO");
        if (fretes) fretes->Free();
        if (manifestos) manifestos->Free();
        PluginScreenTest::TearDown();
    }

    // `quantas` outgoing invoices of company 1 numbered from the document's number times 100 plus 1,
    // worth 1000,10 and 1000,00 more each next one, and a printed document of kDia naming them (and
    // a number that is no invoice).
    std::int64_t documento(int quantas, int numero = 6001, int empresa = 1)
    {
        std::string notas;
        for (int i = 0; i < quantas; ++i) {
            // The key of an invoice comes from the sequence, while the number it shows is built
            // from the document's. For document 6001 the third invoice is 600103, worth 3000,10,
            // for customer 103; the customers repeat after three.
            const std::int64_t seq = session->nextValue("NIMBO_MAT.SQ_NOTA_SAIDA");
            Binds n{{"SEQ", Value(seq)},
                    {"NUMERO", Value(std::int64_t(numero * 100 + i + 1))},
                    {"VALOR", Value(1000.1 + 1000 * i)},
                    {"CLIENTE", Value(101 + i % 3)},
                    {"EMPRESA", Value(empresa)}};
            // Series '7' marks the invoices made here, and `manifesto` relies on it to find them
            // again.
            session->execute(
                "INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
                "SERIE, DATA_EMISSAO, VALOR_TOTAL, CODIGO_CLIENTE) VALUES (:SEQ, :EMPRESA, :NUMERO, '7', "
                "SYSDATE, :VALOR, :CLIENTE)",
                n);
            // The spacing is uneven on purpose of the parser that reads it: three invoices of 6001
            // give "600101 , 600102 ,600103 ,999999999". With `quantas` at 0 the text is just the
            // number that matches no invoice.
            notas += (i % 2 ? " " : "") + std::to_string(numero * 100 + i + 1) + " ,";
        }
        notas += "999999999";
        const std::int64_t id = session->nextValue("NIMBO_PEC.SQ_FRETE_CTRC");
        const double d = dbserver::daysFromCivil(kDia.year(), kDia.month(), kDia.day(), 0, 0, 0);
        Binds b{{"ID", Value(id)},
                {"NUMERO", Value(numero)},
                {"DIA", Value::date(d)},
                {"NOTAS", Value(notas)},
                {"EMPRESA", Value(empresa)}};
        // The document is stored with situation 'I', which is what the printed box of the freight
        // list, checked in `abreFretes`, lets through.
        session->execute(
            "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, "
            "SERIE, DATA_EMISSAO, "
            "TIPO_VIAGEM, ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, ID_NATUREZA_CARGA, "
            "ID_CIDADE_COLETA, "
            "ID_CIDADE_ENTREGA, QUEMPAGA, PLACA, VALOR_SUBTOTAL, VALOR_TOTAL, SITUACAO, "
            "LIBERADO, SITUACAO_CTE, "
            "NOTAS_MANIFESTO) VALUES (:ID, :EMPRESA, :NUMERO, '1', :DIA, 'I', 201, 101, 1, 1, 6, 0, "
            "'RTA4B21', 1248.1, "
            "1248.1, 'I', 0, 'D', :NOTAS)",
            b);
        return id;
    }

    // A manifest of the document with the document's invoices as its items.
    std::int64_t manifesto(std::int64_t ctrc, const char* situacao, int numero)
    {
        const std::int64_t id = session->nextValue("NIMBO_PEC.SQ_MANIFESTO_CARGA");
        Binds b{{"ID", Value(id)}, {"CTRC", Value(ctrc)}, {"S", Value(situacao)}, {"N", Value(numero)}};
        session->execute(
            "INSERT INTO NIMBO_PEC.MANIFESTO_CARGA (ID_MANIFESTO_CARGA, NUMERO_MANIFESTO, DATA_EMISSAO, "
            "SITUACAO, OBSERVACAO, ID_FRETE_CTRC, CODIGO_EMPRESA) VALUES (:ID, :N, SYSDATE, :S, "
            "'LACRE 4471', :CTRC, 1)",
            b);
        // An item's id is the invoice's key times 1000 plus the manifest's id, so invoice 52 in
        // manifest 7 becomes 52007 and two manifests can hold the same invoice, as long as
        // manifest ids stay below 1000. The number range allows a document up to 99 invoices:
        // 600101 to 600199 for 6001.
        session->execute(
            "INSERT INTO NIMBO_PEC.ITEM_MANIFESTO_CARGA (ID_ITEM_MANIFESTO_CARGA, SEQUENCIAL_NOTA_SAIDA, "
            "VALOR_NOTA, ID_MANIFESTO_CARGA) SELECT N.SEQUENCIAL_NOTA_SAIDA * 1000 + :ID, "
            "N.SEQUENCIAL_NOTA_SAIDA, N.VALOR_TOTAL, :ID FROM NIMBO_MAT.NOTA_SAIDA N, "
            "NIMBO_PEC.FRETE_CTRC F WHERE F.ID_FRETE_CTRC = :CTRC AND N.SERIE = '7' AND "
            "N.NOTA_SAIDA BETWEEN F.NUMERO_CTRC * 100 + 1 AND F.NUMERO_CTRC * 100 + 99",
            b);
        return id;
    }

    // The filters are set first and FiltrarTipo then applies them together, so documents must
    // exist before this is called.
    TF_Fretes_CTRC& abreFretes()
    {
        fretes = Create<TF_Fretes_CTRC>(Application);
        ShowAndActivate(fretes);
        fretes->DBLookupComboBox1->SetKeyValue(1);
        fretes->AdrockDateTimeEdit1->SetDate(kDia);
        fretes->AdrockDateTimeEdit2->SetDate(kDia);
        fretes->cbImpressos->SetChecked(true);
        fretes->FiltrarTipo();
        return *fretes;
    }

    // Called after the manifests are inserted, since the tests locate them without searching
    // again.
    TF_ManifestoCarga& abreManifestos()
    {
        manifestos = Create<TF_ManifestoCarga>(Application);
        ShowAndActivate(manifestos);
        return *manifestos;
    }

    // The id is always bound as :ID, whether it belongs to a manifest or a document. One value
    // comes back as text, so a statement can join several columns with || and a test compare them
    // in one go.
    std::string q(const char* sql, std::int64_t id)
    {
        Binds b{{"ID", Value(id)}};
        return dbserver::toText(session->scalar(sql, b), {});
    }

    // Needs the pdftotext program on the path. "-layout" keeps the texts of a printed line
    // together and "-" sends them to standard output; if the program cannot start, the result is
    // an empty string.
    QString pdfTexto()
    {
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, dir.filePath(u"manifesto.pdf"_s), u"-"_s});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir dir;
    TF_Fretes_CTRC* fretes = nullptr;
    TF_ManifestoCarga* manifestos = nullptr;
    // The cells of the last job previewed, with line, column and page.
    std::vector<textprint::TRDprint::Celula> visualizado;
};

TEST_F(Manifestos, ANewManifestOfTheDocumentTakesItsThreeInvoicesAndPrintsThem)
{
    const std::int64_t ctrc = documento(3);
    TF_Fretes_CTRC& f = abreFretes();
    ASSERT_TRUE(f.Q_Fretes->Locate(u"ID_FRETE_CTRC"_s, qlonglong(ctrc)));
    ASSERT_TRUE(f.SpeedButton1->isEnabled());
    // The first click comes with no row selected and must end in this message, without a dialog.
    // The row is selected afterwards and the same button is clicked again.
    Script.Expect(mtInformation, u"É necessário selecionar o(s) fretes !"_s);
    Click(f.SpeedButton1);
    f.DBGrid1->SelectedRows.SetCurrentRowSelected(true);

    std::int64_t id = 0;
    Script.WhenModal(u"F_ManifestoCargaDetalhe"_s, [&](TForm& form) {
        auto& d = static_cast<TF_ManifestoCargaDetalhe&>(form);
        // Started from the freight list, the dialog still works on the query of a manifest list,
        // reached through the global F_ManifestoCarga. That form must be gone once the dialog has
        // closed.
        db::TQuery& m = *F_ManifestoCarga->Q_ManifestoCarga;
        EXPECT_EQ(form.windowTitle(), u"Manifesto Carga Detalhe"_s);
        EXPECT_EQ(d.DBEdit2->Text(), u"6001"_s);
        EXPECT_EQ(m.FieldByName(u"NUMERO_MANIFESTO"_s).AsInteger(), 2); // after the demo's one
        EXPECT_EQ(m.FieldByName(u"DATA_EMISSAO"_s).AsDateTime().date(), QDate(2026, 12, 15));
        id = m.FieldByName(u"ID_MANIFESTO_CARGA"_s).AsInteger();
        // Typed in small letters; the stored and printed texts are expected in capitals.
        m.FieldByName(u"OBSERVACAO"_s).SetAsString(u"conferir lacres"_s);
        // the document's search offers the freight documents of the manifest's company and writes the
        // chosen one's number
        Script.WhenModal(u"F_PesquisaGlobal2"_s, [&](TForm&) {
            // The handler of the search form is nested in the dialog's, because the search opens
            // on top of it. The expected count is taken from the table, so the demo's own
            // documents do not have to be known here.
            db::TQuery& p = *F_PesquisaGlobal2->Query;
            dbserver::Binds b{{"C", dbserver::Value(ctrc)}};
            EXPECT_EQ(p.RecordCount(),
                      session
                          ->scalar("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = "
                                   "(SELECT CODIGO_EMPRESA FROM NIMBO_PEC.FRETE_CTRC WHERE "
                                   "ID_FRETE_CTRC = :C)",
                                   b)
                          .integer());
            ASSERT_TRUE(p.Locate(u"Chave"_s, qlonglong(ctrc)));
            Click(F_PesquisaGlobal2->B_OK);
        });
        Click(d.SpeedButton1);
        Script.Verify();
        EXPECT_EQ(d.DBEdit2->Text(), u"6001"_s);
        Click(d.SpeedButton2);
        EXPECT_EQ(d.Q_ManifestoCargaItem->RecordCount(), 3);
        EXPECT_EQ(d.DBGrid1->RowValue(2, u"RAZAO_SOCIAL"_s).toString(),
                  u"ATACADÃO CENTRO-OESTE ALIMENTOS S.A."_s);
        // the items' update object writes an item by its old key (the grid itself is read-only)
        db::TQuery& itens = *d.Q_ManifestoCargaItem;
        itens.First();
        const double valor = itens.FieldByName(u"VALOR_NOTA"_s).AsFloat();
        const Binds chave{{"I", Value(itens.FieldByName(u"ID_ITEM_MANIFESTO_CARGA"_s).AsFloat())}};
        // Writes 999 and then the original value back. Both passes go to the table, and the second
        // restores the sum that is checked after the dialog.
        for (const double v : {999.0, valor}) {
            itens.Edit();
            itens.FieldByName(u"VALOR_NOTA"_s).SetAsFloat(v);
            itens.Post();
            // The post stays in the cache until ApplyUpdates sends it; CommitUpdates then clears
            // the cache, so the second pass starts clean.
            itens.ApplyUpdates();
            itens.CommitUpdates();
            EXPECT_EQ(session
                          ->scalar("SELECT VALOR_NOTA FROM NIMBO_PEC.ITEM_MANIFESTO_CARGA WHERE "
                                   "ID_ITEM_MANIFESTO_CARGA = :I",
                                   chave)
                          .toDouble(),
                      v);
        }
        Click(d.B_Grava);
        form.Close();
    });
    Click(f.SpeedButton1);
    EXPECT_EQ(F_ManifestoCarga, nullptr);
    // One text covers the header and its items: generated, company 1, the user, the note, then 3
    // items worth 1000,10 + 2000,10 + 3000,10 = 6000,3, with the comma as decimal sign.
    EXPECT_EQ(
        q("SELECT SITUACAO || ' ' || CODIGO_EMPRESA || ' ' || USUARIO_EMISSAO || ' ' || OBSERVACAO || ' ' || "
          "(SELECT COUNT(*) || ' ' || SUM(VALOR_NOTA) FROM NIMBO_PEC.ITEM_MANIFESTO_CARGA I WHERE "
          "I.ID_MANIFESTO_CARGA = M.ID_MANIFESTO_CARGA) FROM NIMBO_PEC.MANIFESTO_CARGA M WHERE "
          "M.ID_FRETE_CTRC = :ID",
          ctrc),
        "G 1 NIMBO CONFERIR LACRES 3 6000,3");
    EXPECT_NE(id, 0);

    ASSERT_TRUE(f.Q_Fretes->Locate(u"ID_FRETE_CTRC"_s, qlonglong(ctrc)));
    // On the freight list this second button prints the document's manifest. Printing also moves
    // it from 'G' to 'I', and the preview hook has written the PDF by the time the click returns.
    Click(f.SpeedButton2);
    EXPECT_EQ(q("SELECT SITUACAO FROM NIMBO_PEC.MANIFESTO_CARGA WHERE ID_FRETE_CTRC = :ID", ctrc), "I");
    const QString texto = pdfTexto();
    for (const QString& parte :
         {u"PLACA: RTA4B21"_s, u"000002"_s, u"15 DE DEZEMBRO DE 2026"_s, u"CONFERIR LACRES"_s,
          u"RIO VERDE / 15 DE DEZEMBRO DE 2026"_s, u"1000,10"_s, u"2000,10"_s, u"3000,10"_s,
          u"SUPERMERCADOS BOM PRECO DO PLANALTO LTDA"_s, u"6001 U 600101 7 1000,10"_s}) {
        // The layout output pads its columns with blanks, so both sides are reduced to single
        // blanks before they are compared.
        EXPECT_TRUE(texto.simplified().contains(parte.simplified())) << parte.toStdString() << "\n"
                                                                     << texto.toStdString();
    }
    // one detail line for each invoice, from line 9, in their numbers' order
    std::vector<int> linhas;
    // Column 25 holds the invoice number of a detail line, so its cells give one entry per invoice
    // printed.
    for (const auto& c : visualizado)
        if (c.coluna == 25) linhas.push_back(c.linha);
    EXPECT_EQ(linhas, (std::vector<int>{9, 10, 11}));
}

// The manifest's page as the printer gets it: the detail line's boxes, a long company name cut to
// its box, a memo of three lines (one longer than its box) each on a line of its own below the
// footer's, the footer's parts apart from each other, nothing past the page's width.
TEST_F(Manifestos, ThePrinterPutsEveryTextInItsBoxAndTheMemoOnItsOwnLines)
{
    const std::int64_t ctrc = documento(1, 6401);
    const std::int64_t g = manifesto(ctrc, "G", 41);
    // 60 letters, a blank and 50 more make 111 characters. The line breaks after 94, inside the
    // second word: 60 + 1 + 33 go on the first printed line and the other 17 on the next.
    const QString longa = QString(60, u'L') + u" "_s + QString(50, u'M');
    // The first two lines end differently, one with CR LF and one with LF alone, and both must
    // count as one break.
    Binds b{{"ID", Value(g)},
            {"OBS", Value(("LACRE 4471"
                           "\r\n"
                           "ENTREGAR NA DOCA 3"
                           "\n") +
                          longa.toStdString())}};
    session->execute("UPDATE NIMBO_PEC.MANIFESTO_CARGA SET OBSERVACAO = :OBS WHERE ID_MANIFESTO_CARGA = :ID",
                     b);
    // A name longer than the company's box on the detail line, set before printing so that it has
    // to be cut.
    session->execute("UPDATE NIMBO_FIS.EMPRESA SET RAZAO_SOCIAL = 'FRIGORIFICO SERRA AZUL INDUSTRIA E "
                     "COMERCIO DE CARNES S.A.' "
                     "WHERE CODIGO_EMPRESA = 1");
    TF_ManifestoCarga& m = abreManifestos();
    ASSERT_TRUE(m.Q_ManifestoCarga->Locate(u"ID_MANIFESTO_CARGA"_s, qlonglong(g)));
    Click(m.B_Print);
    QFile f(dir.filePath(u"manifesto.prn"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are read back as printer commands and turned into placed pieces of text. The width
    // passed is 170 columns of 20 to the inch, which makes 8.5 inches; what goes past it is
    // reported as an error.
    const escp::Leitura r = escp::le(f.readAll(), 170 / 20.0);
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(u'\n').toStdString();
    EXPECT_EQ(r.linhasPorPagina, 51);
    EXPECT_EQ(r.paginas, 1);
    struct Caixa
    {
        int linha, coluna;
        // When set, `coluna` is where the text ends and not where it starts, as for the
        // right-aligned value.
        bool direita;
        QString texto;
    };
    // Columns are counted at 20 to the inch whatever pitch a text is printed in, so boxes and
    // texts of different pitch can be compared.
    const Caixa caixas[] = {
        {3, 60, false, u"PLACA:"_s},
        {3, 68, false, u"RTA4B21"_s},
        {4, 123, false, u"RIO VERDE"_s},
        {4, 151, false, u"000041"_s},
        {5, 122, false, u"15 DE DEZEMBRO DE 2026"_s},
        {9, 2, false, u"6401"_s},
        {9, 17, false, u"U"_s},
        {9, 25, false, u"640101"_s},
        {9, 39, false, u"7"_s},
        {9, 58, true, u"1000,10"_s},
        // 49 columns of 20 cpi hold 41 characters of 17
        {9, 65, false, u"FRIGORIFICO SERRA AZUL INDUSTRIA E COMERC"_s},
        {9, 115, false, u"SUPERMERCADOS BOM PRECO DO PLANALTO LTDA"_s},
        {45, 2, false, u"LACRE 4471"_s},
        {45, 114, false, u"RIO VERDE"_s},
        {45, 131, false, u" / "_s},
        {45, 134, false, u"15 DE DEZEMBRO DE 2026"_s},
        {46, 2, false, u"ENTREGAR NA DOCA 3"_s},
        {47, 2, false, longa.left(94)},
        {48, 2, false, longa.mid(94)},
    };
    std::vector<escp::Trecho> sobra = r.daPagina(1);
    // What remains here starts as the whole page. Each box found below takes its piece out, and
    // whatever is left at the end was printed somewhere it does not belong.
    std::erase_if(sobra, [](const escp::Trecho& t) { return t.texto.trimmed().isEmpty(); }); // lines 0 and 1
    for (const Caixa& c : caixas) {
        SCOPED_TRACE(u"linha %1 coluna %2"_s.arg(c.linha).arg(c.coluna).toStdString());
        const escp::Trecho* t =
            c.direita ? r.terminaEm(1, c.linha, c.coluna, 20) : r.em(1, c.linha, c.coluna, 20);
        if (!t) {
            ADD_FAILURE() << "nothing printed in the box";
            // Goes on to the next box, so that one run names all the boxes that stayed empty.
            continue;
        }
        EXPECT_EQ(t->texto, c.texto);
        // The manifest number, at column 151, is printed larger at 12 characters to the inch; the
        // other boxes use 17.
        EXPECT_EQ(t->cpi, c.coluna == 151 ? 12 : 17);
        std::erase_if(sobra, [t](const escp::Trecho& o) { return o.linha == t->linha && o.x == t->x; });
    }
    for (const escp::Trecho& t : sobra)
        ADD_FAILURE() << "outside the boxes: line " << t.linha << " at " << t.x << ": "
                      << t.texto.toStdString();
    // each text of a line ends before the next one starts (a trailing blank strikes nothing)
    std::vector<escp::Trecho> todos = r.daPagina(1);
    // Ordered by line and then from left to right, so it is enough to compare a piece with the one
    // just before it.
    std::sort(todos.begin(), todos.end(), [](const escp::Trecho& a, const escp::Trecho& b2) {
        return a.linha != b2.linha ? a.linha < b2.linha : a.x < b2.x;
    });
    for (std::size_t i = 1; i < todos.size(); ++i) {
        if (todos[i].linha != todos[i - 1].linha) continue;
        // The positions are fractions of an inch in floating point, so two pieces that exactly
        // touch are let through by the small tolerance.
        EXPECT_LE(todos[i - 1].fimImpresso(), todos[i].x + 1e-9) << todos[i - 1].texto.toStdString();
    }
}

// Two companies with a document of one number and invoices of the same numbers: a manifest of
// company 3 takes its own document and invoices only, also when it is saved without leaving the
// document's box.
TEST_F(Manifestos, AManifestTakesTheDocumentAndInvoicesOfItsOwnCompany)
{
    // Both companies get document 6301 with invoices 630101 and 630102, so nothing but the company
    // tells the two sets apart.
    const std::int64_t c1 = documento(2, 6301, 1);
    const std::int64_t c3 = documento(2, 6301, 3);
    ASSERT_NE(c1, c3);
    TF_ManifestoCarga& m = abreManifestos();
    // The new manifest takes its company from this box, so it is set before the list is refreshed
    // and "B_Novo" is clicked.
    m.DBLookupComboBox1->SetKeyValue(3);
    m.Atualizar();
    std::int64_t incluido = 0, gravado = 0;
    Script.WhenModal(u"F_ManifestoCargaDetalhe"_s, [&](TForm& form) {
        auto& d = static_cast<TF_ManifestoCargaDetalhe&>(form);
        m.Q_ManifestoCarga->FieldByName(u"NUMERO_CTRC"_s).SetAsInteger(6301);
        // Writing the field directly does not leave the box, so the step that looks up the
        // document is called by hand.
        d.DBEdit2Exit();
        // the include button's accelerator is the dialog's own: Alt+I includes
        EXPECT_EQ(d.SpeedButton2->text(), u"&Incluir Notas"_s);
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        // The key goes to the window and not to a widget, so it takes the route on which
        // accelerators are resolved. The dialog has to be active for that.
        QTest::keyClick(form.windowHandle(), Qt::Key_I, Qt::AltModifier);
        incluido = m.Q_ManifestoCarga->FieldByName(u"ID_MANIFESTO_CARGA"_s).AsInteger();
        EXPECT_EQ(d.Q_ManifestoCargaItem->RecordCount(), 2);
        Click(d.B_Grava);
        form.Close();
    });
    Click(m.B_Novo);
    // Reads the document's id, the manifest's company, the number of items and the lowest and
    // highest company among their invoices. The last two both being 3 shows that no invoice of
    // company 1 came along.
    EXPECT_EQ(
        q("SELECT ID_FRETE_CTRC || ' ' || CODIGO_EMPRESA || ' ' || (SELECT COUNT(*) || ' ' || "
          "MIN(N.CODIGO_EMPRESA) || ' ' || MAX(N.CODIGO_EMPRESA) FROM NIMBO_PEC.ITEM_MANIFESTO_CARGA I, "
          "NIMBO_MAT.NOTA_SAIDA N WHERE I.ID_MANIFESTO_CARGA = M.ID_MANIFESTO_CARGA AND "
          "N.SEQUENCIAL_NOTA_SAIDA = I.SEQUENCIAL_NOTA_SAIDA) FROM NIMBO_PEC.MANIFESTO_CARGA M WHERE "
          "M.ID_MANIFESTO_CARGA = :ID",
          incluido),
        std::to_string(c3) + " 3 2 3 3");

    // typed and saved at once: the document is the company's
    Script.WhenModal(QString(), [&](TForm& form) {
        auto& d = static_cast<TF_ManifestoCargaDetalhe&>(form);
        // This time the box's exit step is not called, so saving has to find the document by
        // itself.
        m.Q_ManifestoCarga->FieldByName(u"NUMERO_CTRC"_s).SetAsInteger(6301);
        gravado = m.Q_ManifestoCarga->FieldByName(u"ID_MANIFESTO_CARGA"_s).AsInteger();
        Click(d.B_Grava);
        form.Close();
    });
    Click(m.B_Novo);
    // NVL puts a word in place of a null, so a manifest saved without its document fails with a
    // readable text.
    EXPECT_EQ(q("SELECT NVL(TO_CHAR(ID_FRETE_CTRC), 'nulo') FROM NIMBO_PEC.MANIFESTO_CARGA WHERE "
                "ID_MANIFESTO_CARGA = :ID",
                gravado),
              std::to_string(c3));
    ASSERT_TRUE(m.Q_ManifestoCarga->Locate(u"ID_MANIFESTO_CARGA"_s, qlonglong(gravado)));
    EXPECT_EQ(m.Q_ManifestoCarga->FieldByName(u"NUMERO_CTRC"_s).AsInteger(), 6301); // the list finds it
}

TEST_F(Manifestos, TheListsStatesButtonsCancellingReleaseAndPageBreaks)
{
    // 40 invoices need more than one page, 33 fill one exactly and 0 leave nothing to print.
    const std::int64_t c40 = documento(40, 6101), c33 = documento(33, 6102), c0 = documento(0, 6103);
    const std::int64_t g40 = manifesto(c40, "G", 11), g33 = manifesto(c33, "G", 12),
                       g0 = manifesto(c0, "G", 13);
    const std::int64_t impresso = manifesto(c0, "I", 14), cancelado = manifesto(c0, "C", 15);
    // Shares the document of 40 invoices but has its own 40 items, which are counted after the
    // delete.
    const std::int64_t excluido = manifesto(c40, "G", 16);
    TF_ManifestoCarga& m = abreManifestos();
    // deleting a manifest takes its row only
    ASSERT_TRUE(m.Q_ManifestoCarga->Locate(u"ID_MANIFESTO_CARGA"_s, qlonglong(excluido)));
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    Click(m.B_Exclui);
    EXPECT_EQ(q("SELECT COUNT(*) FROM NIMBO_PEC.MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :ID", excluido),
              "0");
    EXPECT_EQ(
        q("SELECT COUNT(*) FROM NIMBO_PEC.ITEM_MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :ID", excluido),
        "40");
    EXPECT_EQ(m.windowTitle(), u"Emissão de Manifesto Carga "_s);
    EXPECT_TRUE(m.cbGeradas->Checked());
    Click(m.cbImpressos);
    Click(m.cbCancelados);
    struct Caso
    {
        std::int64_t id;
        // One digit for each button in that order, 1 for enabled. A generated manifest allows all
        // but the release, a printed one release and cancel, a cancelled one just the release.
        const char* ligados; // alter, delete, print, release, cancel
    };
    for (const Caso& c : {Caso{g0, "11101"}, Caso{impresso, "00011"}, Caso{cancelado, "00010"}}) {
        ASSERT_TRUE(m.Q_ManifestoCarga->Locate(u"ID_MANIFESTO_CARGA"_s, qlonglong(c.id)));
        QString ligados;
        for (TSpeedButton* b : {m.B_Altera, m.B_Exclui, m.B_Print, m.B_Libera, m.B_Cancela})
            ligados += b->isEnabled() ? u'1' : u'0';
        EXPECT_EQ(ligados, QString::fromLatin1(c.ligados)) << c.id;
    }
    // no state checked: nothing
    for (TCheckBox* b : {m.cbGeradas, m.cbImpressos, m.cbCancelados})
        Click(b);
    EXPECT_TRUE(m.Q_ManifestoCarga->IsEmpty());
    Click(m.cbGeradas);

    // cancel, then back to generated
    ASSERT_TRUE(m.Q_ManifestoCarga->Locate(u"ID_MANIFESTO_CARGA"_s, qlonglong(g0)));
    Script.Expect(mtConfirmation, u"Deseja Realmente Cancelar o MANIFESTO ??"_s).Answer(mrYes);
    Click(m.B_Cancela);
    // The user and the date are recorded with the cancelling. NVL2 turns any date into the word
    // 'data', so the time of the run does not matter.
    EXPECT_EQ(q("SELECT SITUACAO || ' ' || USUARIO_CANCELAMENTO || ' ' || NVL2(TO_CHAR(DATA_CANCELAMENTO, "
                "'YYYY'), 'data', '-') FROM "
                "NIMBO_PEC.MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :ID",
                g0),
              "C NIMBO data");
    // Once cancelled, g0 has left the generated ones, so its new state must be shown before it can
    // be located and released.
    Click(m.cbCancelados);
    ASSERT_TRUE(m.Q_ManifestoCarga->Locate(u"ID_MANIFESTO_CARGA"_s, qlonglong(g0)));
    Script.Expect(mtConfirmation, u"Deseja Voltar o MANIFESTO para a Situação Gerada ??"_s).Answer(mrYes);
    Click(m.B_Libera);
    EXPECT_EQ(q("SELECT SITUACAO FROM NIMBO_PEC.MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :ID", g0), "G");

    // the pages of 40, 33 and no items: detail lines 9 to 41, the footer at 45 after each page
    struct Quebra
    {
        std::int64_t id;
        // Detail lines expected on the pages, in page order.
        std::vector<int> detalhes; // per page
        int rodapes;
    };
    // A page holds the 33 lines from 9 to 41. So 40 items give 33 + 7; 33 items fill the first
    // page and are still followed by a page with a footer alone; no items print neither details
    // nor footer, yet the manifest becomes printed.
    for (const Quebra& c : {Quebra{g40, {33, 7}, 2}, Quebra{g33, {33, 0}, 2}, Quebra{g0, {}, 0}}) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(m.Q_ManifestoCarga->Locate(u"ID_MANIFESTO_CARGA"_s, qlonglong(c.id)));
        Click(m.B_Print);
        EXPECT_EQ(q("SELECT SITUACAO FROM NIMBO_PEC.MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :ID", c.id),
                  "I");
        std::vector<int> detalhes;
        int rodapes = 0;
        for (const auto& cel : m.RDprint1.celulas()) {
            if (cel.coluna == 25) {
                // Pages count from 1 and the vector from 0. It grows when a page has its first
                // detail line, so page 2 sits at index 1.
                if (int(detalhes.size()) < cel.pagina) detalhes.resize(std::size_t(cel.pagina));
                ++detalhes[std::size_t(cel.pagina - 1)];
                EXPECT_GE(cel.linha, 9);
                EXPECT_LE(cel.linha, 41);
            }
            if (cel.linha == 45 && cel.coluna == 114) ++rodapes;
        }
        // A page without detail lines never makes the vector grow, so its zero is added here. That
        // the page was really printed is shown by the number of footers.
        if (c.detalhes.size() == 2 && c.detalhes[1] == 0) detalhes.resize(2);
        EXPECT_EQ(detalhes, c.detalhes);
        EXPECT_EQ(rodapes, c.rodapes);
        // Two clicks leave the box as it was, but each one reads the list again, so the next
        // manifest is located in fresh rows.
        Click(m.cbImpressos);
        Click(m.cbImpressos);
    }
}

TEST_F(Manifestos, IncludingTakesTheInvoicesOfTheDocumentTypedOnlyIntoAGeneratedManifest)
{
    const std::int64_t c2 = documento(2, 6201), c3 = documento(3, 6202);
    const std::int64_t g = manifesto(c2, "G", 21);
    // The helper fills a manifest with items, and this test needs both to start empty. The
    // statement clears the whole table, the demo's items included.
    session->execute("DELETE FROM NIMBO_PEC.ITEM_MANIFESTO_CARGA");
    const std::int64_t i = manifesto(c3, "I", 22);
    session->execute("DELETE FROM NIMBO_PEC.ITEM_MANIFESTO_CARGA");
    TF_ManifestoCarga& m = abreManifestos();
    Click(m.cbImpressos);
    // Counts in the table, not in the dialog's query, so the items must have been stored before
    // the manifest itself is saved.
    auto itens = [this](std::int64_t id) {
        return q("SELECT COUNT(*) FROM NIMBO_PEC.ITEM_MANIFESTO_CARGA WHERE ID_MANIFESTO_CARGA = :ID", id);
    };
    struct Passo
    {
        const char* numero; // the CTRC typed
        const char* aviso;
        const char* itens;
    };
    // twice the same, another document, one that does not exist
    const Passo passos[] = {{"6201", nullptr, "2"},
                            {"6201", nullptr, "4"},
                            {"6202", nullptr, "7"},
                            {"777777", "Nenhuma Nota Fiscal Encontrada para o Frete Informado!", "7"}};
    ASSERT_TRUE(m.Q_ManifestoCarga->Locate(u"ID_MANIFESTO_CARGA"_s, qlonglong(g)));
    Script.WhenModal(QString(), [&](TForm& form) {
        auto& d = static_cast<TF_ManifestoCargaDetalhe&>(form);
        // The steps add up on one manifest: 2 items, the same 2 again for 4, then 3 of another
        // document for 7. Including does not replace or skip what is already there, and the
        // unknown number adds nothing.
        for (const Passo& p : passos) {
            SCOPED_TRACE(p.numero);
            m.Q_ManifestoCarga->FieldByName(u"NUMERO_CTRC"_s).SetAsString(QString::fromLatin1(p.numero));
            d.DBEdit2Exit();
            if (p.aviso) Script.Expect(mtInformation, QString::fromUtf8(p.aviso));
            Click(d.SpeedButton2);
            EXPECT_EQ(itens(g), p.itens);
            // The dialog's own list must agree with the table after each step, so it has to be
            // read again by the include button.
            EXPECT_EQ(d.Q_ManifestoCargaItem->RecordCount(), std::stoi(p.itens));
        }
        // A number that matches no document clears the link to the one before; a null reads as 0
        // here.
        EXPECT_EQ(m.Q_ManifestoCarga->FieldByName(u"ID_FRETE_CTRC"_s).AsInteger(), 0);
        // an item deleted goes at once
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(d.b_Exclui);
        EXPECT_EQ(itens(g), "6");
        // Goes back to a document that exists, so the manifest is not saved with the unknown
        // number.
        m.Q_ManifestoCarga->FieldByName(u"NUMERO_CTRC"_s).SetAsInteger(6201);
        d.DBEdit2Exit();
        Click(d.B_Grava);
        form.Close();
    });
    Click(m.B_Altera);
    // a printed manifest gets no items, though the dialog saves it
    ASSERT_TRUE(m.Q_ManifestoCarga->Locate(u"ID_MANIFESTO_CARGA"_s, qlonglong(i)));
    // The list keeps this button off for a printed manifest. It is turned on by hand to reach the
    // dialog and show that including is refused there too.
    m.B_Altera->SetEnabled(true);
    Script.WhenModal(QString(), [&](TForm& form) {
        auto& d = static_cast<TF_ManifestoCargaDetalhe&>(form);
        d.DBEdit2Exit();
        Click(d.SpeedButton2);
        // The document has three invoices that could have been taken, so the 0 comes from the
        // manifest's state and not from a lack of invoices.
        EXPECT_EQ(itens(i), "0");
        form.Close();
    });
    Click(m.B_Altera);
}

} // namespace
