// The freight documents as a user works them: the list by company, period and state with the
// buttons that follow the document, a document entered, calculated and saved with two transported
// invoices, the save refusals that leave it unsaved and editable, the CFOP from the states, the
// numbering and series of new documents, the invoices of one species, and the list holding one
// document for a view, as the trip detail drives it.

#include "platform/dbserver/Functions.h"
#include "platform/vcl/Application.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/trips/U_Frete_CTRC_Nota.h"
#include "src/trips/U_Fretes_CTRC.h"
#include "src/trips/U_Fretes_CTRC_Detalhe.h"
#include "src/trips/U_Fretes_CTRC_Titulo.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/TabOrder.h"

#include <QTest>

#include <functional>
#include <set>
#include <vector>

using namespace vcl;
using namespace vcl::testing;
using namespace Qt::StringLiterals;
using dbserver::Binds;
using dbserver::Value;

namespace {

// Far from the demo's documents, which lie around the day the demo was built.
const QDate kDia(2020, 3, 10);

// A test usually stores its own documents first, shows the list, narrows it to kDia with periodo
// and then opens the detail from one of the list's buttons. The detail edits the current row of
// the list's Q_Fretes and holds no copy of the document, which is why campo serves inside and
// outside the dialog.
class Fretes : public testsupport::PluginScreenTest
{
protected:
    void TearDown() override
    {
        // The list is freed before the base class's own TearDown, and it may be null when a test
        // was skipped or ended before creating it. TearDown runs after a failed assertion as well,
        // so a list left open by one is released here.
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }

    // A document of the company issued on kDia, with every party and city the list joins.
    std::int64_t documento(const char* situacao, int empresa = 1, int liberado = 0, const char* cte = "D")
    {
        const std::int64_t id = session->nextValue("NIMBO_PEC.SQ_FRETE_CTRC");
        // The day is stored as midnight, with no time part, so the document falls into a period
        // whose first and last day are both kDia.
        const double d = dbserver::daysFromCivil(kDia.year(), kDia.month(), kDia.day(), 0, 0, 0);
        Binds b{{"ID", Value(id)},       {"EMPRESA", Value(empresa)},   {"NUMERO", Value(900000 + id)},
                {"DIA", Value::date(d)}, {"SITUACAO", Value(situacao)}, {"LIBERADO", Value(liberado)},
                {"CTE", Value(cte)}};
        // The amounts fit together: 10,000 kg at 120.00 a ton is 1200, and 48.1 of toll makes
        // 1248.1 for both base and total. Later tests look for these figures and for the names
        // behind the parties and cities stored here, so a change must be carried into them.
        session->execute("INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, "
                         "SERIE, DATA_EMISSAO, "
                         "TIPO_VIAGEM, ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, ID_NATUREZA_CARGA, "
                         "ID_CIDADE_COLETA, "
                         "ID_CIDADE_ENTREGA, UF_DESTINATARIO, QUEMPAGA, TIPO_PRECO, ID_PRECO_FRETE, "
                         "PESO_FRETE, VALOR_SUBTOTAL, "
                         "VALOR_PEDAGIO, BASE_CALCULO, VALOR_TOTAL, CODIGO_NATUREZA_OPERACAO, SITUACAO, "
                         "LIBERADO, SITUACAO_CTE) "
                         "VALUES (:ID, :EMPRESA, :NUMERO, '1', :DIA, 'I', 201, 101, 1, 1, 6, 'DF', 0, 1, 5, "
                         "10000, 1200, 48.1, "
                         "1248.1, 1248.1, 6353, :SITUACAO, :LIBERADO, :CTE)",
                         b);
        return id;
    }

    TF_Fretes_CTRC& abre()
    {
        // The list is kept in lista as soon as it is created, so TearDown finds it even if showing
        // it fails. It is shown and activated because the tests click its controls and type into
        // the dialogs above it.
        lista = Create<TF_Fretes_CTRC>(Application);
        ShowAndActivate(lista);
        return *lista;
    }

    void periodo(TF_Fretes_CTRC& f, QDate dia, int empresa = 1)
    {
        // Choosing the company in the combo from code is followed by an explicit AbreParametros,
        // so that the parameters are those of the chosen company. FiltrarTipo comes last because
        // it lists by the company and the days set above it.
        f.DBLookupComboBox1->SetKeyValue(empresa);
        f.AbreParametros(empresa);
        f.AdrockDateTimeEdit1->SetDate(dia);
        f.AdrockDateTimeEdit2->SetDate(dia);
        f.FiltrarTipo();
    }

    static std::set<std::int64_t> mostrados(TF_Fretes_CTRC& f)
    {
        // The rows are read from the grid and not from the query, so the tests check what is on
        // screen. A set ignores the order of the rows; it would also hide a row shown twice, so a
        // test that cares about the number has to check RowCount too.
        std::set<std::int64_t> ids;
        for (int r = 0; r < f.DBGrid1->RowCount(); ++r)
            ids.insert(f.DBGrid1->RowValue(r, QStringLiteral("ID_FRETE_CTRC")).toLongLong());
        return ids;
    }

    std::int64_t conta(const char* sql, const Binds& b = {}) { return session->scalar(sql, b).integer(); }

    static db::TField& campo(TF_Fretes_CTRC& f, const char* nome)
    {
        // The result is a reference to the field itself, so the same call reads a value, sets it
        // or clears it. Outside the dialog it means the row the list stands on, so a test with
        // several documents locates its own first.
        return f.Q_Fretes->FieldByName(QString::fromLatin1(nome));
    }

    // What a user fills in for a document that every rule accepts, with the lookups the fields run.
    static void preenche(TF_Fretes_CTRC& f, TF_Fretes_CTRC_Detalhe& d)
    {
        // Each code set here is followed by its lookup, which does not run by itself when a field
        // is set from code. The recipient comes before the cargo nature because the recipient's
        // lookup brings in the state, and the cargo nature's works out the CFOP from the two
        // states. The cities are set without a lookup.
        campo(f, "ID_ENTIDADE_REMETENTE").SetAsInteger(201);
        d.BuscaRemetente();
        campo(f, "ID_ENTIDADE_DESTINATARIO").SetAsInteger(101); // Brasília, DF
        d.BuscaDestinatario();
        campo(f, "ID_NATUREZA_CARGA").SetAsInteger(1);
        d.BuscaNaturezaCarga();
        campo(f, "ID_CIDADE_COLETA").SetAsInteger(1);
        campo(f, "ID_CIDADE_ENTREGA").SetAsInteger(6);
    }

    // A save refused: what spoils the document, the message and the page (0-based) shown.
    struct Recusa
    {
        const char* nome;
        // Called after preenche on a document that would otherwise pass, so the one thing it
        // spoils is what the save must stop at.
        std::function<void(TF_Fretes_CTRC&)> estraga;
        TMsgDlgType tipo;
        const char* mensagem;
        int pagina;
    };

    TF_Fretes_CTRC* lista = nullptr;
};

TEST_F(Fretes, TheListShowsTheCompanysDocumentsOfThePeriodByState)
{
    // The four documents lie on the same day and differ in state or company. The one of company 3
    // is pending like the first, so it would slip in if the list ignored the company.
    const std::int64_t p = documento("P"), i = documento("I"), c = documento("C"), outra = documento("P", 3);
    TF_Fretes_CTRC& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Conhecimento de Transportes Rodoviário de Cargas"));
    EXPECT_EQ(f.DBLookupComboBox1->KeyValue().toInt(), 1);
    EXPECT_EQ(f.AdrockDateTimeEdit1->Date(), testsupport::defaultNow().date());
    EXPECT_TRUE(f.cbPendentes->Checked());
    periodo(f, kDia);
    EXPECT_EQ(mostrados(f), (std::set<std::int64_t>{p}));

    struct Passo
    {
        TCheckBox* caixa;
        std::set<std::int64_t> esperados;
    };
    // The boxes keep their state from one step to the next, starting with just the pending one
    // ticked. The first two clicks add printed and cancelled, the last three take pending, printed
    // and cancelled away again, so the set grows to three and shrinks to none.
    const Passo passos[] = {
        {f.cbImpressos, {p, i}}, {f.cbCancelados, {p, i, c}},
        {f.cbPendentes, {i, c}}, {f.cbImpressos, {c}}, // only the cancelled ones
        {f.cbCancelados, {}},                          // no state ticked: nothing
    };
    for (const Passo& passo : passos) {
        Click(passo.caixa);
        EXPECT_EQ(mostrados(f), passo.esperados) << passo.caixa->Name().toStdString();
    }
    EXPECT_FALSE(mostrados(f).count(outra));
    // the grid's texts and colours: blue pending, black printed, red cancelled
    Click(f.cbPendentes);
    Click(f.cbImpressos);
    Click(f.cbCancelados);
    // All three boxes are ticked again by now, so one row of each state is shown. The loop below
    // indexes rows 0 to 2 and would be out of range with fewer.
    ASSERT_EQ(f.DBGrid1->RowCount(), 3);
    f.DBGrid1->SelectedRows.Clear();
    std::map<std::int64_t, QColor> cores;
    for (int r = 0; r < 3; ++r) {
        TCellStyle estilo;
        f.DBGrid1DrawColumnCell(*f.DBGrid1, r, f.DBGrid1->Columns(0), 0, estilo);
        // The row the list stands on is left out, so the map ends up with fewer than three
        // documents. Which one is missing depends on the order of the rows, hence the colour
        // checks below are made just for documents that were recorded.
        if (!f.DBGrid1->CurrentRow(r))
            cores[f.DBGrid1->RowValue(r, QStringLiteral("ID_FRETE_CTRC")).toLongLong()] = estilo.FontColor;
    }
    if (cores.count(i)) {
        EXPECT_EQ(cores[i], QColor(Qt::black));
    }
    if (cores.count(c)) {
        EXPECT_EQ(cores[c], QColor(Qt::red));
    }
    EXPECT_EQ(campo(f, "PAGO_PAGAR").AsString(), QStringLiteral("Pago"));
    EXPECT_EQ(campo(f, "VALOR_TOTAL").DisplayText(), QStringLiteral("1.248,10"));
}

TEST_F(Fretes, TheButtonsFollowTheDocumentAndTheCompanysElectronicDocuments)
{
    // company 3 issues electronic documents; its environment is production in the last case
    struct Caso
    {
        int empresa, ambiente;
        const char* situacao;
        int liberado;
        const char* cte;
        const char* ligados; // print, preview, cancel, back to pending, the two manifest buttons, release
        const char* legenda;
    };
    // The loop builds the same kind of string from isEnabled, 1 for on and 0 for off, so 011111 1
    // reads print off, the other five on and release on. The fourth and fifth rows hold the same
    // document but for the company: the release button is off for company 1 and on for company 3,
    // which issues electronic documents.
    const Caso casos[] = {
        {1, 2, "P", 0, "D", "110000 1", "Libera&r p/ Emissão"},
        {1, 2, "I", 0, "D", "011111 1", "Libera&r p/ Emissão"},
        {1, 2, "C", 0, "D", "010100 1", "Libera&r p/ Emissão"},
        {1, 2, "I", 1, "A", "011111 0", "Libera&r p/ Alteração"},
        {3, 2, "I", 1, "A", "011111 1", "Libera&r p/ Alteração"},
        {3, 1, "P", 0, "D", "-00000 1", "Libera&r p/ Emissão"},
    };
    TF_Fretes_CTRC& f = abre();
    // Pending is ticked from the start, so with these two every state is listed and each case can
    // find its document.
    Click(f.cbImpressos);
    Click(f.cbCancelados);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + " " + c.ligados);
        Binds ambiente{{"A", Value(c.ambiente)}};
        // The environment is written before periodo, which opens the company's parameters, so that
        // the buttons work with the new value. The statement changes company 3 in every round,
        // also when the case is about company 1.
        session->execute(
            "UPDATE NIMBO_VEN.PARAMETROS SET IDENTIFICACAO_AMBIENTE_CTE = :A WHERE CODIGO_EMPRESA = 3",
            ambiente);
        const std::int64_t id = documento(c.situacao, c.empresa, c.liberado, c.cte);
        periodo(f, kDia, c.empresa);
        // Documents of earlier rounds stay on the same day, and those of the same company are
        // still in the list, so the new one has to be located; moving to it is what makes the
        // buttons follow it.
        ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(id)));
        QString ligados;
        for (TSpeedButton* b :
             {f.B_Print, f.B_Visualiza, f.B_Cancela, f.B_Libera, f.SpeedButton1, f.SpeedButton2})
            ligados += b->isEnabled() ? u'1' : u'0';
        ligados += u' ';
        ligados += f.b_liberar_emissao->isEnabled() ? u'1' : u'0';
        // In this case the print button is not set by the document and keeps whatever the previous
        // one left, so its digit is replaced before the comparison.
        if (c.ligados[0] == '-') ligados[0] = u'-'; // the print button stays as it was
        EXPECT_EQ(ligados, QString::fromLatin1(c.ligados));
        EXPECT_EQ(f.b_liberar_emissao->Caption(), QString::fromUtf8(c.legenda));
        EXPECT_EQ(f.B_Exclui->isEnabled(), *c.situacao == 'P'); // only a pending document is deleted
    }
    // the release button shows for the company that issues electronic documents only
    f.DBLookupComboBox1->SetKeyValue(1);
    // The show handler is run again by hand, because the form is already visible and setting the
    // combo from code does not show it anew.
    f.FormShow(&f);
    EXPECT_FALSE(f.b_liberar_emissao->isVisibleTo(&f));
    // a company without a freight supplier has no parameters
    f.AbreParametros(4);
    // Parametro gives null instead of failing when the company has no parameters, so a caller can
    // ask for one without checking first.
    EXPECT_TRUE(f.Parametro(QStringLiteral("UTILIZA_CTE")).isNull());
}

TEST_F(Fretes, ADocumentEnteredCalculatedAndSavedWithItsInvoicesReadsBack)
{
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    std::int64_t id = 0;
    // Enters one invoice: the handler for the invoice dialog is queued, then the add button opens
    // it, so the call returns after the invoice dialog is done. Number and total are copied into
    // the handler; what it takes by reference lives outside this function.
    auto nota = [&](const char* numero, double total) {
        Script.WhenModal(QStringLiteral("F_Frete_CTRC_Nota"), [&, numero, total](TForm&) {
            db::TQuery& n = *F_Fretes_CTRC_Detalhe->Q_FreteCTRCNota;
            EXPECT_EQ(n.State(), db::dsInsert);
            EXPECT_EQ(n.FieldByName(QStringLiteral("MODELO_NF")).AsString(), QStringLiteral("55"));
            EXPECT_EQ(n.FieldByName(QStringLiteral("NOTA_FISCAL_PROPRIA")).AsInteger(), 1);
            EXPECT_TRUE(F_Frete_CTRC_Nota->panelNFe->isVisible());
            EXPECT_FALSE(F_Frete_CTRC_Nota->panelNF->isVisible());
            n.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).SetAsString(QString::fromLatin1(numero));
            n.FieldByName(QStringLiteral("SERIE")).SetAsString(QStringLiteral("1"));
            n.FieldByName(QStringLiteral("VALOR_TOTAL_NF")).SetAsFloat(total);
            Click(F_Frete_CTRC_Nota->B_Grava);
        });
        Click(F_Fretes_CTRC_Detalhe->B_Adiciona);
    };
    // Nearly the whole scenario is in this handler, which runs while the click on B_Novo further
    // down is still waiting for the dialog to close. Code after that click sees the saved result.
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm&) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalhes Fretes"));
        EXPECT_EQ(f.Q_Fretes->State(), db::dsInsert);
        // Kept in a variable outside the handler, since after the save the stored row is read back
        // by this key.
        id = campo(f, "ID_FRETE_CTRC").AsInteger();
        EXPECT_GT(id, 0);
        // a new document starts as "Pago", "Sebo", "Ida", "Normal", own invoice
        EXPECT_EQ(d.DBRadioGroup1->ItemIndex(), 0);
        EXPECT_EQ(d.DBRadioGroup2->Items().value(d.DBRadioGroup2->ItemIndex()), QStringLiteral("Sebo"));
        EXPECT_EQ(d.DBRadioGroup3->Items().value(d.DBRadioGroup3->ItemIndex()), QStringLiteral("Ida"));
        EXPECT_EQ(d.DBRadioGroup4->Items().value(d.DBRadioGroup4->ItemIndex()), QStringLiteral("Normal"));
        EXPECT_EQ(campo(f, "NOTA_PROPRIA").AsInteger(), 1);
        EXPECT_EQ(campo(f, "SERIE").AsString(), QStringLiteral("1")); // the freight order category's
        EXPECT_EQ(campo(f, "DATA_EMISSAO").AsDateTime().date(), testsupport::defaultNow().date());
        preenche(f, d);
        EXPECT_EQ(campo(f, "UF_DESTINATARIO").AsString(), QStringLiteral("DF"));
        EXPECT_EQ(campo(f, "CODIGO_NATUREZA_OPERACAO").AsString(), QStringLiteral("6353")); // GO to DF
        // 12,345 kg at the price of 120.00 a ton, to the cent
        campo(f, "PESO_FRETE").SetAsFloat(12345);
        // The price box's enter handler runs before the price is changed, in the order a user
        // would cause. The subtotal is then 12,345 kg / 1000 x 120.00 = 1481.40.
        d.DBNumEdit7Enter();
        campo(f, "ID_PRECO_FRETE").SetAsInteger(5);
        d.BuscaPrecoFrete();
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_SUBTOTAL").AsFloat(), 1481.4);
        EXPECT_EQ(d.lb_ValorTonelada->Caption(), QStringLiteral("120,00"));
        EXPECT_EQ(d.lb_DescricaoPreco->Caption(), QStringLiteral("GOIÂNIA - GO"));
        EXPECT_EQ(campo(f, "TIPO_PRECO").AsInteger(), 1);         // the price's kind: "Carne"
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_PEDAGIO").AsFloat(), 0); // the first price of a new document
        // 1481.40 plus 18.60 gives a base of exactly 1500, which makes the tax easy to follow: 12
        // % of 1500 is 180.
        campo(f, "VALOR_SEC_CAT").SetAsFloat(18.6);
        d.Calcula_Total();
        EXPECT_DOUBLE_EQ(campo(f, "BASE_CALCULO").AsFloat(), 1500);
        campo(f, "ALIQUOTA").SetAsFloat(12);
        // The base is put in as text with the separators a user sees, and the exit handler of the
        // rate box then works the tax out from base and rate.
        d.DBNumEdit17->SetText(QStringLiteral("1.500,00"));
        d.DBNumEdit16Exit();
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_ICMS").AsFloat(), 180);
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_TOTAL").AsFloat(), 1500); // the company does not add the ICMS
        campo(f, "OBSERVACAO").SetAsString(QStringLiteral("entregar pela manhã"));
        // Three invoices are entered, then 4712 goes from 13000 to 14000 and 4713 is deleted. Two
        // are left, with 25400.5 + 14000 = 39400.5 as their sum, which the database is asked for
        // at the end.
        nota("4711", 25400.5);
        nota("4712", 13000);
        nota("4713", 900);
        EXPECT_EQ(d.Q_FreteCTRCNota->RecordCount(), 3);
        // an invoice changed, another removed
        db::TQuery& notas = *d.Q_FreteCTRCNota;
        ASSERT_TRUE(notas.Locate(QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("4712")));
        Script.WhenModal(QStringLiteral("F_Frete_CTRC_Nota"), [&](TForm&) {
            EXPECT_EQ(notas.State(), db::dsEdit);
            notas.FieldByName(QStringLiteral("VALOR_TOTAL_NF")).SetAsFloat(14000);
            Click(F_Frete_CTRC_Nota->B_Grava);
        });
        Click(d.B_Altera);
        ASSERT_TRUE(notas.Locate(QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("4713")));
        Script.Expect(mtConfirmation, QStringLiteral("Deseja excluir registro?")).Answer(mrYes);
        Click(d.B_Exclui);
        // The script is checked in the middle of the dialog, so a deletion that asked nothing
        // fails here and is not mixed up with later steps.
        Script.Verify();
        EXPECT_EQ(d.Q_FreteCTRCNota->RecordCount(), 2);
        Click(d.B_Grava);
    });
    Click(f.B_Novo);
    Binds b{{"ID", Value(id)}};
    // A column name cannot be bound as a parameter, so it is joined into the statement; the key is
    // still bound.
    auto coluna = [&](const char* c) {
        return session->scalar(
            "SELECT " + std::string(c) + " FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", b);
    };
    EXPECT_DOUBLE_EQ(coluna("VALOR_SUBTOTAL").toDouble(), 1481.4);
    EXPECT_DOUBLE_EQ(coluna("BASE_CALCULO").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(coluna("VALOR_ICMS").toDouble(), 180);
    EXPECT_DOUBLE_EQ(coluna("VALOR_TOTAL").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(coluna("CODIGO_NATUREZA_OPERACAO").toDouble(), 6353);
    // The text was entered in small letters and is stored in capitals, the accented letter
    // included.
    EXPECT_EQ(coluna("OBSERVACAO").text(), "ENTREGAR PELA MANHÃ");
    EXPECT_EQ(coluna("CODIGO_EMPRESA").integer(), 1);
    EXPECT_EQ(coluna("ALTERADO").integer(),
              1); // saved again after the first invoice: a change of a stored one
    EXPECT_EQ(coluna("UF_DESTINATARIO").text(), "DF");
    EXPECT_EQ(coluna("TIPO_PRECO").integer(), 1);
    EXPECT_EQ(coluna("SITUACAO").text(), "P");
    EXPECT_FALSE(coluna("DATA_RETORNO").isNull());
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC = :ID AND MODELO_NF = '55' "
              "AND NOTA_FISCAL_PROPRIA = 1",
              b),
        2);
    EXPECT_DOUBLE_EQ(
        session
            ->scalar("SELECT SUM(VALOR_TOTAL_NF) FROM NIMBO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC = :ID", b)
            .toDouble(),
        39400.5);
}

TEST_F(Fretes, EachSaveRefusalLeavesTheDocumentUnsavedAndEditableOnItsPage)
{
    // The last value is the page that must be in front after the refusal, so that the user sees
    // the box to correct. The last case differs from the missing CFOP before it: 1352 is an
    // existing kind of code but an incoming one, and for a freight document it is reported as not
    // existing.
    const Recusa casos[] = {
        {"sem número", [](TF_Fretes_CTRC& f) { campo(f, "NUMERO_CTRC").Clear(); }, mtInformation,
         "É necessário Informar o número CTRC!", 0},
        {"sem emissão", [](TF_Fretes_CTRC& f) { campo(f, "DATA_EMISSAO").Clear(); }, mtInformation,
         "É necessário Informar a data de Emissão!", 0},
        {"remetente 0", [](TF_Fretes_CTRC& f) { campo(f, "ID_ENTIDADE_REMETENTE").SetAsInteger(0); },
         mtInformation, "O campo Entidade do Remetente não foi informado!", 0},
        {"sem natureza", [](TF_Fretes_CTRC& f) { campo(f, "ID_NATUREZA_CARGA").Clear(); }, mtInformation,
         "O campo Natureza Carga não foi informado!", 2},
        {"sem coleta", [](TF_Fretes_CTRC& f) { campo(f, "ID_CIDADE_COLETA").Clear(); }, mtInformation,
         "O campo Local de Coleta não foi informado!", 1},
        {"sem entrega", [](TF_Fretes_CTRC& f) { campo(f, "ID_CIDADE_ENTREGA").Clear(); }, mtInformation,
         "O campo Local de Entrega não foi informado!", 1},
        {"sem CFOP", [](TF_Fretes_CTRC& f) { campo(f, "CODIGO_NATUREZA_OPERACAO").Clear(); }, mtInformation,
         "O campo CFOP não foi informado!", 0},
        {"CFOP de entrada",
         [](TF_Fretes_CTRC& f) { campo(f, "CODIGO_NATUREZA_OPERACAO").SetAsString(QStringLiteral("1352")); },
         mtError, "Natureza de Operação inexistente !", 0},
    };
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.nome);
        // The count is taken anew for each case and must be the same after the dialog closes, so a
        // row written before the check that refused it would be noticed.
        const std::int64_t antes = conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC");
        Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
            TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
            preenche(f, d);
            campo(f, "OBSERVACAO").SetAsString(QStringLiteral("minúsculas"));
            c.estraga(f);
            Script.Expect(c.tipo, QString::fromUtf8(c.mensagem));
            Click(d.B_Grava);
            // Events still waiting, such as those of a change of page, are handled before the
            // dialog's state is read.
            Application->ProcessMessages();
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(f.Q_Fretes->State(), db::dsInsert);
            EXPECT_EQ(d.PageControl1->ActivePageIndex(), c.pagina);
            EXPECT_TRUE(d.B_Grava->isEnabled());
            // The insert is given up before the form closes, so that closing meets no pending
            // document and the next case starts with the list's query out of insert state.
            f.Q_Fretes->Cancel();
            form.Close();
        });
        Click(f.B_Novo);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC"), antes);
    }
}

TEST_F(Fretes, ElectronicDocumentsAreCheckedFirstAndAStrangeTripIsAsked)
{
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia, 3);
    // Each case starts from a document with invoice value, tax situation and vehicle filled in,
    // then loses or changes one of them. Situation 20 needs a reduction rate, which the test does
    // not fill in, so setting it alone is enough to be refused; 77 is not a registered situation.
    const Recusa casos[] = {
        {"sem valor da fatura", [](TF_Fretes_CTRC& l) { campo(l, "TOTAL_FATURA").Clear(); }, mtInformation,
         "É necessário Informar o Valor da Fatura!", 2},
        {"sem situação", [](TF_Fretes_CTRC& l) { campo(l, "SITUACAO_TRIBUTACAO_ICMS").Clear(); },
         mtInformation, "É necessário Informar a Situação Tributária do ICMS!", 0},
        {"redução sem alíquota",
         [](TF_Fretes_CTRC& l) { campo(l, "SITUACAO_TRIBUTACAO_ICMS").SetAsString(QStringLiteral("20")); },
         mtInformation, "É necessário informar o campo Alíquota de Redução!", 0},
        {"sem veículo", [](TF_Fretes_CTRC& l) { campo(l, "CODIGO_VEICULO").Clear(); }, mtInformation,
         "É necessário Informar o campo Código Veículo!", 0},
        {"situação inexistente",
         [](TF_Fretes_CTRC& l) { campo(l, "SITUACAO_TRIBUTACAO_ICMS").SetAsString(QStringLiteral("77")); },
         mtError, "Situação Tributária ICMS inexistente !", 0},
    };
    // The vehicle is looked up rather than written down as a number, so the document gets one of
    // company 3's own whatever the demo holds.
    const std::int64_t veiculo =
        conta("SELECT MIN(CODIGO_EQUIPAMENTO) FROM NIMBO_FRO.EQUIPAMENTO WHERE CODIGO_EMPRESA = 3");
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.nome);
        Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
            preenche(f, *F_Fretes_CTRC_Detalhe);
            campo(f, "TOTAL_FATURA").SetAsFloat(25000);
            campo(f, "SITUACAO_TRIBUTACAO_ICMS").SetAsString(QStringLiteral("00"));
            campo(f, "CODIGO_VEICULO").SetAsInteger(veiculo);
            c.estraga(f);
            Script.Expect(c.tipo, QString::fromUtf8(c.mensagem));
            Click(F_Fretes_CTRC_Detalhe->B_Grava);
            Application->ProcessMessages();
            EXPECT_EQ(f.Q_Fretes->State(), db::dsInsert);
            EXPECT_EQ(F_Fretes_CTRC_Detalhe->PageControl1->ActivePageIndex(), c.pagina);
            f.Q_Fretes->Cancel();
            form.Close();
        });
        Click(f.B_Novo);
    }

    // a pending trip of another driver and plate is asked about; Yes saves
    const std::int64_t viagem = conta("SELECT MIN(ID_VIAGEM_TRANSPORTADORA) FROM "
                                      "NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE DATA_FECHAMENTO_FRETE IS NULL");
    std::int64_t id = 0;
    // With No the document stays in insert state and the handler has to cancel and close it; with
    // Yes the save goes through and the dialog closes without the handler's help. The count
    // afterwards is 0 or 1 accordingly.
    for (TModalResult resposta : {mrNo, mrYes}) {
        Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
            preenche(f, *F_Fretes_CTRC_Detalhe);
            id = campo(f, "ID_FRETE_CTRC").AsInteger();
            campo(f, "TOTAL_FATURA").SetAsFloat(25000);
            campo(f, "SITUACAO_TRIBUTACAO_ICMS").SetAsString(QStringLiteral("00"));
            campo(f, "CODIGO_VEICULO").SetAsInteger(veiculo);
            campo(f, "ID_VIAGEM_TRANSPORTADORA").SetAsInteger(viagem);
            // A plate that the trip does not have forces the question, whatever the driver.
            campo(f, "PLACA").SetAsString(QStringLiteral("ZZZ9Z99"));
            Script.ExpectContaining(mtConfirmation, QStringLiteral("Esta viagem não possui a mesma placa"))
                .Answer(resposta);
            Click(F_Fretes_CTRC_Detalhe->B_Grava);
            Application->ProcessMessages();
            if (resposta == mrNo) {
                EXPECT_EQ(f.Q_Fretes->State(), db::dsInsert);
                f.Q_Fretes->Cancel();
                form.Close();
            }
        });
        Click(f.B_Novo);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID",
                        Binds{{"ID", Value(id)}}),
                  resposta == mrYes ? 1 : 0);
    }
}

TEST_F(Fretes, ACodeFieldsSearchWritesTheChoiceAndRunsItsLookup)
{
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        // the sender's search offers the entities of the user's setup; the choice fills the labels
        Script.WhenModal(QStringLiteral("F_PesquisaGlobal2"), [](TForm&) {
            db::TQuery& q = *F_PesquisaGlobal2->Query;
            // The entity key is the first column of the search, and its name is taken from the
            // query; a failure prints all the column names, which shows at once whether the
            // columns have changed.
            ASSERT_TRUE(q.Locate(q.Fields(0).FieldName(), 201)) << q.FieldNames().join(u',').toStdString();
            Click(F_PesquisaGlobal2->B_OK);
        });
        EXPECT_EQ(d.DBNumEdit6->SearchButton, d.b_Entidade_Remetente); // F3 in the field clicks it
        Click(d.b_Entidade_Remetente);
        EXPECT_EQ(campo(f, "ID_ENTIDADE_REMETENTE").AsInteger(), 201);
        EXPECT_EQ(d.lb_NomeRemetente->Caption(), QStringLiteral("FRIGORÍFICO SERRA AZUL S.A."));
        // the price search offers the prices of the list's company only, and leaving it changes nothing
        Script.WhenModal(QStringLiteral("F_PesquisaGlobal2"), [](TForm& p) {
            db::TQuery& q = *F_PesquisaGlobal2->Query;
            EXPECT_EQ(q.RecordCount(), 1); // company 1 has one price
            // The window is closed with its single row current, so a search that took the current
            // row on closing would fill in the price, which is empty in this new document.
            p.Close();
        });
        Click(d.B_Cidade_Destino);
        EXPECT_TRUE(campo(f, "ID_PRECO_FRETE").IsNull());
        f.Q_Fretes->Cancel();
        form.Close();
    });
    Click(f.B_Novo);
}

TEST_F(Fretes, TheVehicleCargoTaxTripAndRuralPropertySearchesWriteTheirChoice)
{
    const std::int64_t id = documento("P");
    Binds b{{"ID", Value(id)}};
    // Both parties become entity 107 with the rural property flag set, since the property searches
    // at the end of the table must be enabled and offer the properties of that one entity.
    session->execute("UPDATE NIMBO_PEC.FRETE_CTRC SET ID_ENTIDADE_REMETENTE = 107, "
                     "PROPRIEDADE_RURAL_REMETENTE = 1, ID_ENTIDADE_DESTINATARIO = 107, "
                     "PROPRIEDADE_RURAL_DESTINATARIO = 1 WHERE ID_FRETE_CTRC = :ID",
                     b);
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(id)));
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        struct Caso
        {
            TSpeedButton* botao;
            TCustomEdit* edit;
            const char* campo;
            // Counted from 1, as the loop reads Fields(c.chave - 1): a 2 means the second column,
            // Fields(1).
            int chave;        // the column the search returns
            const char* rows; // how many rows it offers, or every row of the table
            std::function<void()> depois;
        };
        const Caso casos[] = {
            {d.b_transportadora, d.DBEdit7, "TRANSPORTADORA", 2,
             "SELECT COUNT(*) FROM NIMBO_VEN.TRANSPORTADORA",
             [&] { EXPECT_FALSE(campo(f, "RAZAO_SOCIAL_TRANSPORTADORA").AsString().isEmpty()); }},
            {d.SpeedButton3, d.DBEdit9, "UF_PLACA_V", 1, "SELECT COUNT(*) FROM NIMBO_MAT.ESTADO", {}},
            {d.b_Cidade_Veiculo,
             d.DBEdit8,
             "ID_CIDADE_PLACA",
             1,
             "SELECT COUNT(*) FROM NIMBO_FIN.CIDADE",
             {}},
            {d.b_Motorista,
             d.DBEdit12,
             "CODIGO_MOTORISTA",
             1,
             "SELECT COUNT(*) FROM NIMBO_RH.FUNCIONARIO",
             {}},
            {d.b_veiculo, d.DBEdit22, "CODIGO_VEICULO", 2, "SELECT COUNT(*) FROM NIMBO_FRO.EQUIPAMENTO", {}},
            // the cargo natures in use, the outgoing operations
            {d.B_NaturezaCarga,
             d.DBNumEdit9,
             "ID_NATUREZA_CARGA",
             1,
             "SELECT COUNT(*) FROM NIMBO_PEC.NATUREZA_CARGA WHERE SITUACAO <> 'I'",
             {}},
            {d.b_buscaCFOP,
             d.DBEdit10,
             "CODIGO_NATUREZA_OPERACAO",
             2,
             "SELECT COUNT(*) FROM NIMBO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'S'",
             {}},
            {d.bPesquisaSituacao,
             d.DBEdit23,
             "SITUACAO_TRIBUTACAO_ICMS",
             2,
             "SELECT COUNT(*) FROM NIMBO_FIS.SITUACAO_TRIBUTARIA",
             {}},
            {d.SpeedButton6,
             d.DBEdit13,
             "ID_VIAGEM_TRANSPORTADORA",
             1,
             "SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA",
             {}},
            // the properties of the party in the field only, the chosen one shown in its labels
            {d.B_PropriedadeRemet, d.DBEdit3, "ID_PROPRIEDADE_REMETENTE", 4,
             "SELECT COUNT(*) FROM NIMBO_PEC.PROPRIEDADE_RURAL WHERE ID_ENTIDADE = 107",
             [&] { EXPECT_FALSE(d.lb_EnderecoRemetente->Caption().isEmpty()); }},
            {d.B_PropriedadeDest, d.DBEdit4, "ID_PROPRIEDADE_DESTINATARIO", 4,
             "SELECT COUNT(*) FROM NIMBO_PEC.PROPRIEDADE_RURAL WHERE ID_ENTIDADE = 107",
             [&] { EXPECT_FALSE(campo(f, "ENDERECO_DESTINATARIO").AsString().isEmpty()); }},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.campo);
            ASSERT_TRUE(c.botao->isEnabled());
            EXPECT_EQ(c.edit->SearchButton, c.botao); // F3 in the field clicks it
            QVariant escolhido;
            Script.WhenModal(QStringLiteral("F_PesquisaGlobal2"), [&](TForm&) {
                db::TQuery& q = *F_PesquisaGlobal2->Query;
                EXPECT_EQ(q.RecordCount(), conta(c.rows));
                // The last row is chosen, so a search that wrote the first row whatever was picked
                // would be noticed where there is more than one.
                q.Last();
                escolhido = q.Fields(c.chave - 1).Value();
                Click(F_PesquisaGlobal2->B_OK);
            });
            Click(c.botao);
            // A null here means that the search window did not open or that the column was empty;
            // going on would let an empty field pass as equal. The comparison is made as text
            // because the fields are not all of one type.
            ASSERT_FALSE(escolhido.isNull());
            EXPECT_EQ(campo(f, c.campo).AsString(), escolhido.toString());
            if (c.depois) c.depois();
        }
        // unticking the rural property hides its field and its search
        Click(d.cb_PropRuralRemetente);
        EXPECT_FALSE(d.B_PropriedadeRemet->isVisible());
        // leaving a search without a choice changes nothing
        const QString transportadora = campo(f, "TRANSPORTADORA").AsString();
        Script.WhenModal(QStringLiteral("F_PesquisaGlobal2"), [](TForm& p) { p.Close(); });
        Click(d.b_transportadora);
        EXPECT_EQ(campo(f, "TRANSPORTADORA").AsString(), transportadora);
        f.Q_Fretes->Cancel();
        form.Close();
    });
    Click(f.B_Altera);
}

TEST_F(Fretes, AStoredDocumentWalkedThroughAndClosedAsksNothing)
{
    // the tax stored in cents, as the amount boxes show it; worked out again it has more decimals
    const std::int64_t id = documento("P");
    Binds b{{"ID", Value(id)}};
    // 12 % of 1248.1 is 149.772, while the row holds 149.77. If leaving a box worked the tax out
    // again without a change, the field would differ from its stored value and the checks below
    // would fail.
    session->execute(
        "UPDATE NIMBO_PEC.FRETE_CTRC SET ALIQUOTA = 12, VALOR_ICMS = 149.77, DATA_RETORNO = DATA_EMISSAO "
        "WHERE ID_FRETE_CTRC = :ID",
        b);
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(id)));
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        // every control that takes the focus gets it and leaves it, page by page
        int focados = 0;
        // The page is brought to the front first, as controls on a hidden page are not visible and
        // would be passed over. Each control gets the focus and loses it to the next one, which
        // runs its enter and exit handlers.
        for (int pagina = 0; pagina < 3; ++pagina) {
            d.PageControl1->SetActivePageIndex(pagina);
            for (QWidget* w : d.PageControl1->widget(pagina)->findChildren<QWidget*>()) {
                // Limited to data-bound controls that can take the focus at this moment; disabled
                // ones and those that refuse the focus could not be entered by a user either.
                if (!dynamic_cast<TDataAware*>(w) || !w->isVisible() || !w->isEnabled() ||
                    w->focusPolicy() == Qt::NoFocus)
                    continue;
                w->setFocus();
                Application->ProcessMessages();
                if (w->hasFocus()) ++focados;
            }
        }
        // Guards against a walk that touched next to nothing, which would leave every field
        // unchanged and prove nothing.
        EXPECT_GT(focados, 30);
        for (const QString& n : f.Q_Fretes->FieldNames()) {
            const db::TField& x = f.Q_Fretes->FieldByName(n);
            EXPECT_EQ(x.Value(), x.OldValue()) << n.toStdString();
        }
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_ICMS").AsFloat(), 149.77);
        form.Close(); // an unexpected question fails the script
    });
    Click(f.B_Altera);

    // another rate works the tax out again, unrounded
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        // A changed rate does lead to a new tax: 1248.1 x 0.07 = 87.367, kept with its third
        // decimal and not rounded to 87.37.
        campo(f, "ALIQUOTA").SetAsFloat(7);
        d.DBNumEdit16Exit();
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_ICMS").AsFloat(), 1248.1 * 0.07);
        f.Q_Fretes->Cancel();
        form.Close();
    });
    Click(f.B_Altera);
}

TEST_F(Fretes, TheSpecialConditionsFollowHowTheGoodsOfTheOwnInvoiceAreKept)
{
    const std::int64_t id = documento("P");
    // The freight document refers to this invoice by its number 880001, while the items hang on
    // its key 990001; both are set by hand and must match the statements further down.
    session->execute("INSERT INTO NIMBO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, "
                     "SERIE, DATA_EMISSAO, VALOR_TOTAL) VALUES (990001, 1, 880001, '1', SYSDATE, 100)");
    struct Caso
    {
        std::vector<int> produtos; // 1 chilled, 2 frozen, 3 and 4 room temperature
        int propria;
        const char* linha;
    };
    // The inserted line depends on the goods of the invoice. With a chilled and a frozen product
    // there are two candidates, and MANTER CONGELADO sorts before MANTER RESFRIADO, so the frozen
    // one is inserted, whichever product was stored first.
    const Caso casos[] = {
        {{1}, 1, "MANTER RESFRIADO DE 0C A 5C "},
        {{1, 2}, 1, "MANTER CONGELADO DE -25C A -15C "}, // the first in the alphabet decides
        {{3}, 1, ""},
        {{2}, 0, ""}, // another issuer's invoice
    };
    TF_Fretes_CTRC& f = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        // Items of the previous case are removed, and item keys start again at 990001 and count
        // up, so a case with two products stores 990001 and 990002.
        session->execute("DELETE FROM NIMBO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = 990001");
        int item = 990001;
        for (int p : c.produtos) {
            Binds i{{"ITEM", Value(item++)}, {"P", Value(p)}};
            session->execute("INSERT INTO NIMBO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, "
                             "SEQUENCIAL_NOTA_SAIDA, CODIGO_PRODUTO) VALUES (:ITEM, 990001, :P)",
                             i);
        }
        Binds doc{{"P", Value(c.propria)}, {"ID", Value(id)}};
        session->execute(
            "UPDATE NIMBO_PEC.FRETE_CTRC SET NOTA_SAIDA_TRANSPORTADA = 880001, NOTA_PROPRIA = :P, "
            "OBSERVACAO = 'CARGA PALETIZADA' WHERE ID_FRETE_CTRC = :ID",
            doc);
        // The list is filtered again in each round because the row was changed by a statement
        // behind its back; without that the detail could show the observation and the flag as read
        // before.
        periodo(f, kDia);
        ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(id)));
        Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
            TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
            ASSERT_TRUE(d.SpeedButton2->isEnabled());
            Click(d.SpeedButton2);
            // The line break is added even when there is nothing to insert, so in the last two
            // cases the expected text is the old one with a break at its end.
            EXPECT_EQ(campo(f, "OBSERVACAO").AsString(),
                      QStringLiteral("CARGA PALETIZADA\n") + QString::fromLatin1(c.linha));
            f.Q_Fretes->Cancel();
            form.Close();
        });
        Click(f.B_Altera);
    }
}

TEST_F(Fretes, TheOwnInvoiceSearchLinksTheOutgoingInvoiceWithItsNumberAndKey)
{
    const std::int64_t id = documento("P");
    // The invoice is found by joining the outgoing invoice with its electronic record in state A,
    // so it is one that the search below is expected to offer.
    const std::int64_t sequencial =
        conta("SELECT MIN(S.SEQUENCIAL_NOTA_SAIDA) FROM NIMBO_MAT.NOTA_SAIDA S, NIMBO_NFE.NOTA_FISCAL N "
              "WHERE N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL AND N.SITUACAO = 'A'");
    const Binds s{{"S", Value(sequencial)}};
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(id)));
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        // Three windows are stacked here: detail, invoice and search. Each handler is queued
        // inside the one below it, before the click that opens its window.
        Script.WhenModal(QStringLiteral("F_Frete_CTRC_Nota"), [&](TForm& nota) {
            TF_Frete_CTRC_Nota& n = *F_Frete_CTRC_Nota;
            db::TQuery& q = *d.Q_FreteCTRCNota;
            ASSERT_TRUE(n.b_nota_saida->isEnabled());
            EXPECT_EQ(n.DBEditNotaSaida->SearchButton, n.b_nota_saida);
            Script.WhenModal(QStringLiteral("F_PesquisaGlobal2"), [&](TForm&) {
                db::TQuery& p = *F_PesquisaGlobal2->Query;
                // electronic invoices that were authorised or issued in contingency
                EXPECT_EQ(p.RecordCount(),
                          conta("SELECT COUNT(*) FROM NIMBO_MAT.NOTA_SAIDA S, NIMBO_NFE.NOTA_FISCAL N "
                                "WHERE N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL "
                                "AND (N.SITUACAO = 'A' OR N.FORMA_EMISSAO = 2)"));
                // Located by key in the fifth column, Fields(4), whose name is taken from the
                // query itself.
                ASSERT_TRUE(p.Locate(p.Fields(4).FieldName(), qlonglong(sequencial)));
                Click(F_PesquisaGlobal2->B_OK);
            });
            Click(n.b_nota_saida);
            EXPECT_EQ(q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).AsInteger(), sequencial);
            EXPECT_EQ(
                q.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsInteger(),
                conta("SELECT NOTA_SAIDA FROM NIMBO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :S", s));
            // The label must show the same access key that went into the row. That it is not empty
            // is checked first, since two empty texts would be equal as well.
            EXPECT_FALSE(n.Label46->Caption().isEmpty());
            EXPECT_EQ(n.Label46->Caption(), q.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString());
            // leaving the search without a choice keeps the link
            Script.WhenModal(QStringLiteral("F_PesquisaGlobal2"), [](TForm& p) { p.Close(); });
            Click(n.b_nota_saida);
            EXPECT_EQ(q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).AsInteger(), sequencial);
            // The new invoice and then the document are cancelled from the inside out, so neither
            // window is closed over a pending change.
            q.Cancel();
            nota.Close();
        });
        Click(d.B_Adiciona);
        f.Q_Fretes->Cancel();
        form.Close();
    });
    Click(f.B_Altera);
}

TEST_F(Fretes, TheOutgoingInvoiceBoxLinksNothingWhenEmptyAndRefusesText)
{
    const std::int64_t id = documento("P");
    // An invoice with an access key is needed, since the key is what the box must bring in.
    const std::int64_t numero = conta("SELECT MIN(NUMERO_DOCUMENTO) FROM NIMBO_NFE.NOTA_FISCAL "
                                      "WHERE CHAVE_ACESSO IS NOT NULL");
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(id)));
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        Script.WhenModal(QStringLiteral("F_Frete_CTRC_Nota"), [&](TForm& nota) {
            TF_Frete_CTRC_Nota& n = *F_Frete_CTRC_Nota;
            db::TQuery& q = *d.Q_FreteCTRCNota;
            ASSERT_TRUE(n.DBEditNotaSaida->isVisible());
            Application->ProcessMessages();
            // Keys go to the active window, so the typing below would reach another one if the
            // invoice dialog were not in front yet.
            ASSERT_EQ(QApplication::activeWindow(), &nota);
            // Replaces the content of the box as a user would: select all, delete, type, Tab. With
            // an empty text nothing is typed and the box is left empty. The Tab is what makes the
            // box check and link its number, so whether the focus moves on shows whether the entry
            // was accepted.
            auto digita = [&](const QString& texto) {
                n.DBEditNotaSaida->SetFocus();
                n.DBEditNotaSaida->selectAll();
                Press(Qt::Key_Backspace);
                Type(texto);
                Press(Qt::Key_Tab);
            };
            // a number typed is looked up and links its invoice's key
            digita(QString::number(numero));
            EXPECT_FALSE(n.DBEditNotaSaida->hasFocus());
            const QString chave = q.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString();
            EXPECT_FALSE(chave.isEmpty());
            EXPECT_EQ(n.Label46->Caption(), chave);
            // A number is put into the link by hand so that the check further down can see it
            // being cleared; otherwise it might be null already.
            q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).SetAsInteger(5);
            // emptied, the box links no invoice
            digita(QString());
            EXPECT_FALSE(n.DBEditNotaSaida->hasFocus());
            EXPECT_TRUE(q.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).IsNull());
            EXPECT_TRUE(q.FieldByName(QStringLiteral("CHAVE_ACESSO")).IsNull());
            EXPECT_TRUE(q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).IsNull());
            EXPECT_EQ(n.Label46->Caption(), QString());
            // a letter is refused as it is typed
            n.DBEditNotaSaida->SetFocus();
            n.DBEditNotaSaida->selectAll();
            Press(Qt::Key_Backspace);
            Type(u"A"_s);
            EXPECT_EQ(n.DBEditNotaSaida->Text(), QString());
            // a number with decimals is refused naming the box, which keeps the keyboard
            {
                QString mostrado;
                // The message is shown while the Tab is being handled, so its handler is queued
                // before digita. The text is copied out because the window is gone by the time it
                // is compared.
                Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
                    mostrado = e.Find<TMemo>(u"Memo1"_s)->Text();
                    e.SetModalResult(mrOk);
                });
                digita(u"1,5"_s);
                Application->ProcessMessages();
                EXPECT_EQ(mostrado, u"Valor inválido para o campo \"Nota Saída\": \"1,5\". Informe um "
                                    u"número inteiro, sem casas decimais."_s);
                EXPECT_TRUE(n.DBEditNotaSaida->hasFocus());
            }
            // the row cancelled with the keyboard in the empty box: leaving it asks nothing
            digita(QString());
            EXPECT_TRUE(q.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).IsNull());
            n.DBEditNotaSaida->SetFocus();
            // The edit is taken away while the box still has the focus, so its exit finds the
            // query in browse state and has no row to write into.
            q.Cancel();
            EXPECT_EQ(q.State(), db::dsBrowse);
            Press(Qt::Key_Tab);
            EXPECT_FALSE(n.DBEditNotaSaida->hasFocus());
            nota.Close();
        });
        Click(d.B_Adiciona);
        f.Q_Fretes->Cancel();
        form.Close();
    });
    Click(f.B_Altera);
}

TEST_F(Fretes, AStoredDocumentsPriceVehicleObservationAndRelease)
{
    const std::int64_t id = documento("P"), liberado = documento("P", 1, 1);
    const std::int64_t veiculo =
        conta("SELECT MIN(CODIGO_EQUIPAMENTO) FROM NIMBO_FRO.EQUIPAMENTO WHERE CODIGO_MARCA IS NOT NULL");
    // This second price of company 1 is told apart from price 5 by its figures: 210 a ton and kind
    // 3, against 120 a ton and kind 1, and a toll of 55.5.
    session->execute(
        "INSERT INTO NIMBO_PEC.PRECO_FRETE (ID_PRECO_FRETE, CODIGO_EMPRESA, TIPO_PRECO, TIPO_FRETE, "
        "VALOR_FRETE, VALOR_PEDAGIO, COMPLEMENTO_CIDADE) VALUES (90, 1, 3, 3, 210, 55.5, 'BRASÍLIA - DF')");
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(id)));
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm&) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        EXPECT_EQ(f.Q_Fretes->State(), db::dsEdit);
        // showing a stored document changes none of its values
        for (const QString& n : f.Q_Fretes->FieldNames()) {
            // Opening a stored document fills labels and captions from its codes; comparing each
            // field with its OldValue catches any step of that which wrote something into the row.
            const db::TField& x = f.Q_Fretes->FieldByName(n);
            EXPECT_EQ(x.Value(), x.OldValue()) << n.toStdString();
        }
        // another price replaces the toll and picks its kind, "Sebo"
        d.DBNumEdit7Enter();
        campo(f, "ID_PRECO_FRETE").SetAsInteger(90);
        d.BuscaPrecoFrete();
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_PEDAGIO").AsFloat(), 55.5);
        EXPECT_EQ(d.DBRadioGroup2->Items().value(d.DBRadioGroup2->ItemIndex()), QStringLiteral("Sebo"));
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_SUBTOTAL").AsFloat(), 2100); // 10,000 kg at 210.00
        // The toll goes into the base: 2100 + 55.5 = 2155.5.
        EXPECT_DOUBLE_EQ(campo(f, "BASE_CALCULO").AsFloat(), 2155.5);
        // an unknown price is refused, cleared and kept in focus
        Script.Expect(mtError, QStringLiteral("Código preço frete inválido"));
        campo(f, "ID_PRECO_FRETE").SetAsInteger(77);
        // The lookup is called directly, so the EAbort that ends the user's action arrives here
        // and must be caught. The message comes before the exception, hence the expectation is
        // queued first.
        EXPECT_THROW(d.BuscaPrecoFrete(), EAbort);
        EXPECT_TRUE(campo(f, "ID_PRECO_FRETE").IsNull());
        // The refusal emptied the field, so the valid price is put back for the save at the end.
        campo(f, "ID_PRECO_FRETE").SetAsInteger(90);
        // a vehicle fills and locks make, plate, UF and trailer plate; clearing it unlocks them
        campo(f, "CODIGO_VEICULO").SetAsInteger(veiculo);
        d.BuscaVeiculo();
        EXPECT_FALSE(campo(f, "PLACA").AsString().isEmpty());
        // The make copied from the vehicle may be at most 15 characters long, so a longer name has
        // to be cut; the next check rules out an empty one.
        EXPECT_LE(campo(f, "MARCA_VEICULO").AsString().size(), 15);
        EXPECT_FALSE(campo(f, "MARCA_VEICULO").AsString().isEmpty());
        EXPECT_EQ(campo(f, "UF_PLACA_V").AsString(), QStringLiteral("GO"));
        EXPECT_FALSE(d.DBEdit5->isEnabled());
        campo(f, "CODIGO_VEICULO").Clear();
        d.BuscaVeiculo();
        EXPECT_TRUE(d.DBEdit5->isEnabled());
        // a plate UF that is no state is refused
        campo(f, "UF_PLACA_V").SetAsString(QStringLiteral("XX"));
        Script.Expect(
            mtInformation,
            QStringLiteral("Unidade de Federação não localizada! Verifique se foi informada corretamente."));
        EXPECT_THROW(d.BuscaUFPlaca(), EAbort);
        campo(f, "UF_PLACA_V").SetAsString(QStringLiteral("MT"));
        d.BuscaUFPlaca();
        Script.Expect(mtError,
                      QStringLiteral("O veículo informado não existe cadastrado no módulo patrimonial!"));
        campo(f, "CODIGO_VEICULO").SetAsInteger(999999);
        // Unlike the price and the state, an unknown vehicle is reported without an abort, so no
        // exception is expected. The code is cleared afterwards because the document is saved
        // later.
        d.BuscaVeiculo();
        campo(f, "CODIGO_VEICULO").Clear();
        // the standard observation goes in as a new line, not into a memo of 93 characters or more
        campo(f, "OBSERVACAO").SetAsString(QStringLiteral("carga paletizada"));
        Click(d.B_InsereObservacao);
        EXPECT_TRUE(
            campo(f, "OBSERVACAO").AsString().startsWith(QStringLiteral("carga paletizada\nMERCADORIA")));
        campo(f, "OBSERVACAO").SetAsString(QString(93, u'x'));
        Script.Expect(mtCustom, QStringLiteral("Não há espaço suficiente para colar a Observação padrão!!!"));
        Click(d.B_InsereObservacao);
        campo(f, "OBSERVACAO").SetAsString(QStringLiteral("paletizada"));
        Click(d.B_Grava);
    });
    Click(f.B_Altera);
    const Binds b{{"ID", Value(id)}};
    // The save stamps the stored document with the user and marks it as changed; the test itself
    // sets neither of the two.
    EXPECT_EQ(
        session->scalar("SELECT USUARIO_ALTERACAO FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", b)
            .text(),
        "NIMBO");
    EXPECT_EQ(conta("SELECT ALTERADO FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", b), 1);
    EXPECT_DOUBLE_EQ(
        session->scalar("SELECT VALOR_PEDAGIO FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", b)
            .toDouble(),
        55.5);

    // a released document is looked at, not changed; its invoices can still be browsed
    ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(liberado)));
    // This document was stored with liberado 1. Two pages, a group box and the button panel are
    // disabled as a whole, and the invoices' grid is left out of the lock.
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        EXPECT_FALSE(d.TabSheet1->isEnabled());
        EXPECT_FALSE(d.TabSheet2->isEnabled());
        EXPECT_FALSE(d.GroupBox4->isEnabled());
        EXPECT_FALSE(d.PanelButton->isEnabled());
        EXPECT_TRUE(d.cxGridNotas->isEnabled());
        form.Close();
    });
    Click(f.B_Altera);
}

TEST_F(Fretes, TheCfopFollowsTheStatesAndAPairWithoutOneKeepsIt)
{
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    struct Caso
    {
        int destinatario;
        const char* cfop;
    };
    // The sender stays in GO, so the recipient's state decides: the code begins with 5 within the
    // state and with 6 between states. Recipients 102 and 109 are both outside GO and still get
    // different codes, so the rule looks at the pair of states and not just at inside or outside.
    const Caso casos[] = {
        {103, "5353"}, // Goiânia: within the state
        {102, "6353"}, // São Paulo: between states
        {109, "6352"}, // Cuiabá
    };
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        campo(f, "ID_ENTIDADE_REMETENTE").SetAsInteger(201);
        d.BuscaRemetente();
        EXPECT_EQ(d.lb_UFRemetente->Caption(), QStringLiteral("GO"));
        for (const Caso& c : casos) {
            campo(f, "ID_ENTIDADE_DESTINATARIO").SetAsInteger(c.destinatario);
            d.BuscaDestinatario();
            // The same cargo nature 1 is entered for each recipient. Setting the remembered one
            // back to 0 makes that entry count as a change, so the CFOP is worked out again for
            // the new recipient.
            d.v_old_natureza_carga = 0;
            campo(f, "ID_NATUREZA_CARGA").SetAsInteger(1);
            d.BuscaNaturezaCarga();
            EXPECT_EQ(campo(f, "CODIGO_NATUREZA_OPERACAO").AsString(), QString::fromLatin1(c.cfop))
                << c.destinatario;
        }
        // a pair of states without a CFOP keeps the one there
        campo(f, "UF_DESTINATARIO").SetAsString(QStringLiteral("RS"));
        // 6352 is what the last recipient left, so finding it again shows that the rule ran
        // through without emptying or changing the field.
        d.Frete_Natureza_Operacao();
        EXPECT_EQ(campo(f, "CODIGO_NATUREZA_OPERACAO").AsString(), QStringLiteral("6352"));
        // who pays: only a value below 0 or above 3 stops the rule; an empty one counts as 0
        campo(f, "UF_DESTINATARIO").SetAsString(QStringLiteral("GO"));
        const struct
        {
            QVariant quemPaga;
            bool recusado;
        } pagadores[] = {{QVariant(), false}, {0, false}, {2, false}, {3, false}, {-1, true}, {4, true}};
        for (const auto& p : pagadores) {
            SCOPED_TRACE(p.quemPaga.isNull() ? std::string("vazio") : p.quemPaga.toString().toStdString());
            campo(f, "QUEMPAGA").SetValue(p.quemPaga);
            // The field is set to 6352 before each run. For an accepted payer GO to GO gives 5353,
            // so the change proves that the rule ran; for a refused one 6352 must still be there,
            // so the abort leaves the old code in place.
            campo(f, "CODIGO_NATUREZA_OPERACAO").SetAsString(QStringLiteral("6352"));
            if (p.recusado) {
                Script.Expect(mtCustom, QStringLiteral("Tipo de Frete(Pago/A Pagar) não Informado!"));
                EXPECT_THROW(d.Frete_Natureza_Operacao(), EAbort);
            } else {
                d.Frete_Natureza_Operacao();
            }
            // Checked in each round, so a missing message is charged to the payer that should have
            // raised it.
            Script.Verify();
            EXPECT_EQ(campo(f, "CODIGO_NATUREZA_OPERACAO").AsString(), p.recusado ? u"6352"_s : u"5353"_s);
        }
        // without the recipient's state the rule stops with its message
        campo(f, "UF_DESTINATARIO").Clear();
        Script.Expect(mtCustom, QStringLiteral("U.F. do Destinatário inexistente ou não Informado!"));
        EXPECT_THROW(d.Frete_Natureza_Operacao(), EAbort);
        f.Q_Fretes->Cancel();
        form.Close();
    });
    Click(f.B_Novo);
}

TEST_F(Fretes, NewDocumentsAreNumberedInARowAndTakeTheirSeries)
{
    // company 3 numbers its own documents in homologation, and in production through the server's
    // CT-e numbering with the CT-e series; company 1 shares one numbering; company 2 in production
    // without electronic documents and company 4 without freight parameters get number 1
    enum Numero
    {
        // One more than the highest number of the company itself.
        Proprio,
        // One more than the highest number among the companies whose CONTROLA_CTRC_EMPRESA is 0 or
        // null.
        Compartilhado,
        // The constant 1, whatever is stored.
        Um
    };
    struct Caso
    {
        const char* nome;
        int empresa;
        int utilizaCte, ambiente; // -1: as the demo has it
        Numero numero;
        const char* serie;
    };
    // The order matters: company 3 is first tried as the demo has it and is moved to production
    // with electronic documents by a later case, whose update stays in force for the rest of the
    // test.
    const Caso casos[] = {
        {"homologação, numeração própria", 3, -1, -1, Proprio, "U"},
        {"numeração compartilhada", 1, -1, -1, Compartilhado, "1"},
        {"sem parâmetros", 4, -1, -1, Um, "U"},
        {"produção com CT-e", 3, 1, 1, Proprio, "1"},
        {"produção sem CT-e", 2, 0, 1, Um, "1"},
    };
    TF_Fretes_CTRC& f = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Binds e{{"E", Value(c.empresa)}};
        // A case sets both parameters or neither, so testing the environment is enough.
        if (c.ambiente >= 0) {
            Binds p{{"U", Value(c.utilizaCte)}, {"A", Value(c.ambiente)}, {"E", Value(c.empresa)}};
            session->execute(
                "UPDATE NIMBO_VEN.PARAMETROS SET UTILIZA_CTE = :U, IDENTIFICACAO_AMBIENTE_CTE = :A "
                "WHERE CODIGO_EMPRESA = :E",
                p);
        }
        periodo(f, kDia, c.empresa);
        // Both numbers are read before the two documents are entered, and anew for each case,
        // since documents of earlier cases have raised them. NVL makes a company without documents
        // count as 0, which gives 1 as its first number.
        const std::int64_t proprio = conta(
            "SELECT NVL(MAX(NUMERO_CTRC), 0) + 1 FROM NIMBO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = :E", e);
        const std::int64_t compartilhado = conta(
            "SELECT NVL(MAX(NUMERO_CTRC), 0) + 1 FROM NIMBO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA IN (SELECT "
            "CODIGO_EMPRESA FROM NIMBO_VEN.PARAMETROS WHERE NVL(CONTROLA_CTRC_EMPRESA, 0) = 0)");
        // Were the next number 1, the two derived numberings could not be told from the constant
        // 1; these guards rule that out.
        ASSERT_GT(proprio, 2);
        ASSERT_GT(compartilhado, 2);
        for (int n = 0; n < 2; ++n) {
            // With 41 as the highest number the two rounds expect 42 and 43; the constant case
            // expects 1 both times.
            const std::int64_t esperado = c.numero == Proprio         ? proprio + n
                                          : c.numero == Compartilhado ? compartilhado + n
                                                                      : 1;
            Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm&) {
                EXPECT_EQ(campo(f, "NUMERO_CTRC").AsInteger(), esperado);
                EXPECT_EQ(campo(f, "SERIE").AsString(), QString::fromLatin1(c.serie));
                preenche(f, *F_Fretes_CTRC_Detalhe);
                // The values that electronic documents require are filled in for every company, so
                // one handler serves all the cases.
                campo(f, "TOTAL_FATURA").SetAsFloat(1000);
                campo(f, "SITUACAO_TRIBUTACAO_ICMS").SetAsString(QStringLiteral("00"));
                campo(f, "CODIGO_VEICULO")
                    .SetAsInteger(conta(
                        "SELECT MIN(CODIGO_EQUIPAMENTO) FROM NIMBO_FRO.EQUIPAMENTO WHERE RNTRC IS NOT NULL"));
                Click(F_Fretes_CTRC_Detalhe->B_Grava);
            });
            Click(f.B_Novo);
            Script.Verify();
        }
    }
    // company 4's two documents both hold number 1: nothing forbids it
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE CODIGO_EMPRESA = 4 AND NUMERO_CTRC = 1"),
              2);
}

TEST_F(Fretes, InvoicesOfADocumentShareOneSpeciesAndSwitchingClearsTheRow)
{
    const std::int64_t id = documento("P");
    Binds b{{"ID", Value(id)}};
    // The stored invoice is electronic, model 55, and so decides the species that further invoices
    // of this document must have.
    session->execute(
        "INSERT INTO NIMBO_PEC.FRETE_CTRC_NOTA (ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC, NOTA_FISCAL_PROPRIA, "
        "MODELO_NF, NUMERO_DOCUMENTO) VALUES (NIMBO_PEC.SQ_FRETE_CTRC_NOTA.NEXTVAL, :ID, 1, '55', 10)",
        b);
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(id)));
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        EXPECT_EQ(d.Q_FreteCTRCNota->RecordCount(), 1);
        EXPECT_EQ(d.lb_NomeRemetente->Caption(), QStringLiteral("FRIGORÍFICO SERRA AZUL S.A."));
        Script.WhenModal(QStringLiteral("F_Frete_CTRC_Nota"), [&](TForm& nota) {
            db::TQuery& n = *d.Q_FreteCTRCNota;
            n.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).SetAsInteger(77);
            // The link is filled in so that the switch has something to leave alone: the number is
            // cleared, the link and the ownership flag stay.
            n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).SetAsInteger(5);
            F_Frete_CTRC_Nota->cxRadioEspecie->SetItemIndex(1); // "NF Modelo 1A"
            EXPECT_TRUE(F_Frete_CTRC_Nota->panelNF->isVisible());
            EXPECT_FALSE(F_Frete_CTRC_Nota->panelNFe->isVisible());
            EXPECT_TRUE(n.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).IsNull()); // cleared by the switch
            EXPECT_EQ(n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).AsInteger(), 5); // kept
            EXPECT_EQ(n.FieldByName(QStringLiteral("NOTA_FISCAL_PROPRIA")).AsInteger(), 1);   // kept
            Script.Expect(mtError,
                          QStringLiteral("Não é possível inserir a nota com a espécie informada, pois já "
                                         "existe(m) nota(s) cadastras com a espécie NFe!\rSomente é "
                                         "possível inserir notas com a mesma espécie."));
            Click(F_Frete_CTRC_Nota->B_Grava);
            Application->ProcessMessages();
            // Still in insert state, the refused invoice could be corrected; the handler cancels
            // it instead, which is why the count after the click is 1 again.
            EXPECT_EQ(n.State(), db::dsInsert);
            n.Cancel();
            nota.Close();
        });
        Click(d.B_Adiciona);
        EXPECT_EQ(d.Q_FreteCTRCNota->RecordCount(), 1);

        // the stored electronic invoice switched to paper and back: each switch clears the row
        Script.WhenModal(QStringLiteral("F_Frete_CTRC_Nota"), [&](TForm& nota) {
            db::TQuery& n = *d.Q_FreteCTRCNota;
            EXPECT_EQ(n.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsInteger(), 10);
            TF_Frete_CTRC_Nota& t = *F_Frete_CTRC_Nota;
            // Index 1 is paper and 0 electronic. The row starts as electronic, so each of the four
            // steps is a real switch; setting the index already chosen might change nothing.
            for (const int especie : {1, 0, 1, 0}) {
                SCOPED_TRACE(especie);
                // The three values are filled in again before each switch, as otherwise from the
                // second round on the null checks would pass without the switch doing anything.
                n.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).SetAsInteger(88);
                n.FieldByName(QStringLiteral("SERIE")).SetAsString(QStringLiteral("2"));
                n.FieldByName(QStringLiteral("VALOR_TOTAL_NF")).SetAsFloat(150);
                t.cxRadioEspecie->SetItemIndex(especie);
                EXPECT_EQ(t.panelNFe->isVisible(), especie == 0);
                for (const char* c : {"NUMERO_DOCUMENTO", "SERIE", "VALOR_TOTAL_NF"})
                    EXPECT_TRUE(n.FieldByName(QString::fromLatin1(c)).IsNull()) << c;
                EXPECT_EQ(n.FieldByName(QStringLiteral("NOTA_FISCAL_PROPRIA")).AsInteger(), 1); // kept
            }
            n.Cancel();
            nota.Close();
        });
        Click(d.B_Altera);
        f.Q_Fretes->Cancel();
        form.Close();
    });
    Click(f.B_Altera);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC_NOTA WHERE ID_FRETE_CTRC = :ID", b), 1);
}

// An invoice opened from the invoices' grid as soon as the detail is shown, before the window system
// has made the detail the active window: once the invoice dialog is gone the keyboard is back in
// the detail, on the grid, not in the list below it.
TEST_F(Fretes, TheKeyboardIsBackOnTheInvoicesGridWhenTheInvoiceDialogCloses)
{
    const std::int64_t id = documento("P");
    Binds b{{"ID", Value(id)}};
    session->execute(
        "INSERT INTO NIMBO_PEC.FRETE_CTRC_NOTA (ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC, NOTA_FISCAL_PROPRIA, "
        "MODELO_NF, NUMERO_DOCUMENTO) VALUES (NIMBO_PEC.SQ_FRETE_CTRC_NOTA.NEXTVAL, :ID, 0, '55', 10)",
        b);
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(id)));
    // The focus checks would say little if the invoice dialog had not opened, so its handler
    // leaves a mark that is checked at the end.
    bool mostrado = false;
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        TF_Fretes_CTRC_Detalhe& d = *F_Fretes_CTRC_Detalhe;
        // The grid can take the focus once its page is in front, so the page is changed before
        // SetFocus. No events are processed here between that and the click; adding such a call
        // would let the detail become active first and lose the situation being tested.
        d.PageControl1->SetActivePage(d.TabSheet3);
        d.cxGridNotasDBTableView1->SetFocus();
        Script.WhenModal(QStringLiteral("F_Frete_CTRC_Nota"), [&](TForm& nota) {
            mostrado = true;
            d.Q_FreteCTRCNota->Cancel();
            nota.Close();
        });
        Click(d.B_Altera);
        // Activation and focus are handed back through the event queue, so it is worked off before
        // the two checks.
        Application->ProcessMessages();
        EXPECT_EQ(QApplication::activeWindow(), &form);
        EXPECT_EQ(QApplication::focusWidget(), d.cxGridNotasDBTableView1);
        f.Q_Fretes->Cancel();
        form.Close();
    });
    Click(f.B_Altera);
    EXPECT_TRUE(mostrado);
}

TEST_F(Fretes, DeletingSelectedPendingDocuments)
{
    const std::int64_t a = documento("P"), b = documento("P");
    TF_Fretes_CTRC& f = abre();
    periodo(f, kDia);
    // The list stands on one of two pending documents. No leaves both in the grid; Yes removes one
    // and spares the other, so the count over both keys is 1.
    ASSERT_TRUE(f.Q_Fretes->Locate(QStringLiteral("ID_FRETE_CTRC"), qlonglong(a)));
    Script.Expect(mtConfirmation, QStringLiteral("Deseja excluir registro?")).Answer(mrNo);
    Click(f.B_Exclui);
    EXPECT_EQ(mostrados(f), (std::set<std::int64_t>{a, b}));
    Script.Expect(mtConfirmation, QStringLiteral("Deseja excluir registro?")).Answer(mrYes);
    Click(f.B_Exclui);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC IN (:A, :B)",
                    Binds{{"A", Value(a)}, {"B", Value(b)}}),
              1);
    EXPECT_FALSE(database().InTransaction());
}

TEST_F(Fretes, TheListHoldsOneDocumentUnshownForAView)
{
    const std::int64_t id = documento("I");
    // as the trip detail drives it: the list never shown, its statement narrowed to one document
    lista = Create<TF_Fretes_CTRC>(Application);
    // The list is kept in the fixture for TearDown but is not made by abre, which would show it.
    // The query is therefore given its parameters and opened by hand below.
    TF_Fretes_CTRC& f = *lista;
    EXPECT_EQ(f.MainTable, f.Q_Fretes);
    EXPECT_FALSE(f.Faturamento);
    EXPECT_FALSE(f.editar_frete);
    // The condition is added to the statement the list carries, whose own parameters still need
    // their values before Open: the three states, the company and both days.
    f.Q_Fretes->SetSQLText(f.Q_Fretes->SQLText() + QStringLiteral("\nWHERE ID_FRETE_CTRC = :ID_FRETE_CTRC "));
    f.Q_Fretes->ParamByName(QStringLiteral("ID_FRETE_CTRC")).SetAsFloat(double(id));
    // All three state parameters get I, the state of the stored document, so whichever of them the
    // statement compares with lets it through.
    for (const char* p : {"Pendentes", "Impressos", "Cancelados"})
        f.Q_Fretes->ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("I"));
    f.Q_Fretes->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(1);
    f.Q_Fretes->ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDate(kDia);
    f.Q_Fretes->ParamByName(QStringLiteral("DATA_FINAL")).SetAsDate(kDia);
    f.Q_Fretes->Open();
    ASSERT_EQ(f.Q_Fretes->RecordCount(), 1);
    // the buttons followed the document with its company's parameters, read for it
    EXPECT_TRUE(f.Q_Parametros->Active());
    // The company query is reopened before the combo gets its key, so that the key can be found
    // among its rows.
    f.Q_Empresa->Close();
    f.Q_Empresa->Open();
    f.DBLookupComboBox1->SetKeyValue(1);
    f.AdrockDateTimeEdit1->SetDate(kDia);
    f.AdrockDateTimeEdit2->SetDate(kDia);

    // Built directly, with the list passed both as owner and as the source of its data; MainTable
    // is then pointed at the same query the list opened.
    auto* d = new TF_Fretes_CTRC_Detalhe(&f, f);
    d->MainTable = f.Q_Fretes;
    f.Q_Fretes->Edit();
    // The data-bound controls are disabled one by one and not the client area as a whole, so the
    // other controls of the form stay as they are.
    for (QWidget* w : d->ClientArea->findChildren<QWidget*>())
        if (dynamic_cast<TDataAware*>(w)) w->setEnabled(false);
    Script.WhenModal(QStringLiteral("F_Fretes_CTRC_Detalhe"), [&](TForm& form) {
        EXPECT_EQ(d->lb_NomeRemetente->Caption(), QStringLiteral("FRIGORÍFICO SERRA AZUL S.A."));
        EXPECT_EQ(d->lb_ValorTonelada->Caption(), QStringLiteral("120,00"));
        EXPECT_EQ(d->lb_CidadeColeta->Caption(), QStringLiteral("RIO VERDE - GO"));
        EXPECT_EQ(d->lb_NaturezaCarga->Caption(), QStringLiteral("CARNE BOVINA RESFRIADA"));
        // the stored document is shown as stored
        EXPECT_FALSE(f.Q_Fretes->Modified());
        // The query is in edit and the captions above have been looked up, yet subtotal, toll and
        // kind must be those stored by documento and not worked out again from the price.
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_SUBTOTAL").AsFloat(), 1200);
        EXPECT_DOUBLE_EQ(campo(f, "VALOR_PEDAGIO").AsFloat(), 48.1);
        EXPECT_EQ(campo(f, "TIPO_PRECO").AsInteger(), 1);
        form.Close();
    });
    d->ShowModal();
    d->Free();
    // Closing the dialog may or may not have ended the edit, so the cancel depends on the state;
    // the stored subtotal is read after that.
    if (f.Q_Fretes->State() != db::dsBrowse) f.Q_Fretes->Cancel();
    EXPECT_DOUBLE_EQ(session
                         ->scalar("SELECT VALOR_SUBTOTAL FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID",
                                  Binds{{"ID", Value(id)}})
                         .toDouble(),
                     1200);
}

// The list, the detail with its invoice dialog and the title data: the controls Tab walks, in order,
// and the field each control shows.
TEST_F(Fretes, EachScreenIsWalkedInTheOrderItIsRead)
{
    TF_Fretes_CTRC& f = abre();
    EXPECT_EQ(TabOrder(&f),
              (QStringList{u"DBLookupComboBox1"_s, u"AdrockDateTimeEdit1"_s, u"AdrockDateTimeEdit2"_s,
                           u"cbPendentes"_s, u"cbImpressos"_s, u"cbCancelados"_s, u"DBGrid1"_s}));
    // The detail is created but not shown: order and bindings can be read from the controls as
    // they are built.
    auto* detalhe = Create<TF_Fretes_CTRC_Detalhe>(&f, f);
    // The page control leads, followed by the controls of its pages in turn, also those of pages
    // not in front. An added or moved control has to be placed in this list where the user reaches
    // it.
    EXPECT_EQ(TabOrder(detalhe), (QStringList{u"PageControl1"_s,
                                              u"DBEdit1"_s,
                                              u"DBEdit6"_s,
                                              u"AdrockDBDateTimeEdit1"_s,
                                              u"cxDBDateEdit1"_s,
                                              u"cxDBDateEdit3"_s,
                                              u"DBRadioGroup1"_s,
                                              u"DBRadioGroup2"_s,
                                              u"DBRadioGroup3"_s,
                                              u"DBRadioGroup4"_s,
                                              u"DBNumEdit6"_s,
                                              u"cb_PropRuralRemetente"_s,
                                              u"DBEdit3"_s,
                                              u"DBNumEdit8"_s,
                                              u"cb_PropRuralDestinatario"_s,
                                              u"DBEdit4"_s,
                                              u"DBEdit14"_s,
                                              u"DBEdit15"_s,
                                              u"DBEdit17"_s,
                                              u"DBEdit22"_s,
                                              u"DBEdit2"_s,
                                              u"DBEdit5"_s,
                                              u"DBEdit9"_s,
                                              u"DBEdit11"_s,
                                              u"DBEdit8"_s,
                                              u"DBEdit7"_s,
                                              u"DBEdit12"_s,
                                              u"DBEdit13"_s,
                                              u"DBNumEdit7"_s,
                                              u"DBNumEdit10"_s,
                                              u"DBNumEdit11"_s,
                                              u"DBNumEdit12"_s,
                                              u"DBNumEdit13"_s,
                                              u"DBNumEdit14"_s,
                                              u"DBNumEdit19"_s,
                                              u"DBNumEdit17"_s,
                                              u"DBNumEdit16"_s,
                                              u"DBNumEdit15"_s,
                                              u"DBEdit23"_s,
                                              u"DBNumEdit3"_s,
                                              u"DBNumEdit18"_s,
                                              u"DBEdit10"_s,
                                              u"DBEdit28"_s,
                                              u"DBEdit29"_s,
                                              u"DBEdit30"_s,
                                              u"DBEdit31"_s,
                                              u"DBNumEdit20"_s,
                                              u"DBNumEdit21"_s,
                                              u"DBMemo1"_s,
                                              u"DBEdit24"_s,
                                              u"DBEdit25"_s,
                                              u"DBEdit26"_s,
                                              u"DBEdit27"_s,
                                              u"DBLookupComboBox1"_s,
                                              u"DBNumEdit9"_s,
                                              u"DBNumEdit1"_s,
                                              u"DBEdit16"_s,
                                              u"DBNumEdit2"_s,
                                              u"DBEdit18"_s,
                                              u"DBNumEdit4"_s,
                                              u"DBLookupComboBox2"_s,
                                              u"cxGridNotasDBTableView1"_s}));
    // The entries are sorted as whole texts by character code, so DBEdit10= stands before DBEdit1=
    // because the digit 0 sorts before the equals sign, and names with a small first letter come
    // last. A new entry has to go to its place in that order.
    EXPECT_EQ(DataFields(detalhe), (QStringList{u"AdrockDBDateTimeEdit1=DATA_EMISSAO"_s,
                                                u"DBEdit10=CODIGO_NATUREZA_OPERACAO"_s,
                                                u"DBEdit11=PLACA_CARRETA"_s,
                                                u"DBEdit12=CODIGO_MOTORISTA"_s,
                                                u"DBEdit13=ID_VIAGEM_TRANSPORTADORA"_s,
                                                u"DBEdit14=ENDERECO_DESTINATARIO"_s,
                                                u"DBEdit15=CIDADE_DESTINATARIO"_s,
                                                u"DBEdit16=ESPECIE"_s,
                                                u"DBEdit17=UF_DESTINATARIO"_s,
                                                u"DBEdit18=M3_LITROS"_s,
                                                u"DBEdit1=NUMERO_CTRC"_s,
                                                u"DBEdit22=CODIGO_VEICULO"_s,
                                                u"DBEdit23=SITUACAO_TRIBUTACAO_ICMS"_s,
                                                u"DBEdit24=NUMERO_RNTRC"_s,
                                                u"DBEdit25=SEGURADORA"_s,
                                                u"DBEdit26=NUMERO_APOLICE"_s,
                                                u"DBEdit27=AVERBACAO"_s,
                                                u"DBEdit28=ID_ENTIDADE_CONSIGNATARIO"_s,
                                                u"DBEdit29=ENDERECO_CONSIGNATARIO"_s,
                                                u"DBEdit2=MARCA_VEICULO"_s,
                                                u"DBEdit30=CIDADE_CONSIGNATARIO"_s,
                                                u"DBEdit31=UF_CONSIGNATARIO"_s,
                                                u"DBEdit3=ID_PROPRIEDADE_REMETENTE"_s,
                                                u"DBEdit4=ID_PROPRIEDADE_DESTINATARIO"_s,
                                                u"DBEdit5=PLACA"_s,
                                                u"DBEdit6=SERIE"_s,
                                                u"DBEdit7=TRANSPORTADORA"_s,
                                                u"DBEdit8=ID_CIDADE_PLACA"_s,
                                                u"DBEdit9=UF_PLACA_V"_s,
                                                u"DBLookupComboBox1=RESPONSAVEL_SEGURO"_s,
                                                u"DBLookupComboBox2=UNIDADE_MEDIDA"_s,
                                                u"DBMemo1=OBSERVACAO"_s,
                                                u"DBNumEdit10=PESO_FRETE"_s,
                                                u"DBNumEdit11=VALOR_SUBTOTAL"_s,
                                                u"DBNumEdit12=VALOR_SEC_CAT"_s,
                                                u"DBNumEdit13=VALOR_DESPESAS"_s,
                                                u"DBNumEdit14=VALOR_PEDAGIO"_s,
                                                u"DBNumEdit15=VALOR_ICMS"_s,
                                                u"DBNumEdit16=ALIQUOTA"_s,
                                                u"DBNumEdit17=BASE_CALCULO"_s,
                                                u"DBNumEdit18=VALOR_TOTAL"_s,
                                                u"DBNumEdit19=VALOR_OUTROS"_s,
                                                u"DBNumEdit1=QTDE_VOLUMES"_s,
                                                u"DBNumEdit20=ID_CIDADE_COLETA"_s,
                                                u"DBNumEdit21=ID_CIDADE_ENTREGA"_s,
                                                u"DBNumEdit2=PESO_FATURA"_s,
                                                u"DBNumEdit3=ALIQUOTA_REDUCAO"_s,
                                                u"DBNumEdit4=TOTAL_FATURA"_s,
                                                u"DBNumEdit6=ID_ENTIDADE_REMETENTE"_s,
                                                u"DBNumEdit7=ID_PRECO_FRETE"_s,
                                                u"DBNumEdit8=ID_ENTIDADE_DESTINATARIO"_s,
                                                u"DBNumEdit9=ID_NATUREZA_CARGA"_s,
                                                u"DBRadioGroup1=QUEMPAGA"_s,
                                                u"DBRadioGroup2=TIPO_PRECO"_s,
                                                u"DBRadioGroup3=TIPO_VIAGEM"_s,
                                                u"DBRadioGroup4=TIPO_SERVICO"_s,
                                                u"DBText1=ID_FRETE_CTRC"_s,
                                                u"DBText2=NOME_MOTORISTA"_s,
                                                u"DBText3=NUMERO_CTRC"_s,
                                                u"DBText4=DESCRICAO_VEICULO"_s,
                                                u"DBText5=RAZAO_SOCIAL_TRANSPORTADORA"_s,
                                                u"DBText6=NOME_CONSIGNATARIO"_s,
                                                u"DBText7=CPF_CNPJ_CONSIGNATARIO"_s,
                                                u"DBText8=RG_INSC_CONSIGNATARIO"_s,
                                                u"cb_PropRuralDestinatario=PROPRIEDADE_RURAL_DESTINATARIO"_s,
                                                u"cb_PropRuralRemetente=PROPRIEDADE_RURAL_REMETENTE"_s,
                                                u"cxDBDateEdit1=DATA_RETORNO"_s,
                                                u"cxDBDateEdit3=DATA_PREVISAO_ENTREGA"_s}));
    // The invoice dialog exists as soon as the detail does, without being opened, so it can be
    // examined before the detail is freed.
    ASSERT_TRUE(F_Frete_CTRC_Nota);
    EXPECT_EQ(TabOrder(F_Frete_CTRC_Nota),
              (QStringList{u"cxRadioEspecie"_s, u"cxDBDataEmissao"_s, u"DBEditCFOP"_s, u"DBEditSerie"_s,
                           u"DBEditDocumento"_s, u"DBEditBaseICMS"_s, u"DBEditICMS"_s, u"DBEditBaseICMSST"_s,
                           u"DBEditICMSST"_s, u"DBEditTotalProdutos"_s, u"DBEditTotalNF"_s,
                           u"checkNotaPropria"_s, u"DBEditNotaSaida"_s, u"DBEditChaveAcesso"_s}));
    // Two boxes, DBEditDocumento and DBEditNotaSaida, show the same field NUMERO_DOCUMENTO, so a
    // number entered in one is the value of the other too.
    EXPECT_EQ(DataFields(F_Frete_CTRC_Nota),
              (QStringList{u"DBEditBaseICMS=BASE_CALCULO_ICMS"_s, u"DBEditBaseICMSST=BASE_CALCULO_ICMS_ST"_s,
                           u"DBEditCFOP=CODIGO_NATUREZA_OPERACAO"_s, u"DBEditChaveAcesso=CHAVE_ACESSO_NFE"_s,
                           u"DBEditDocumento=NUMERO_DOCUMENTO"_s, u"DBEditICMS=VALOR_ICMS"_s,
                           u"DBEditICMSST=VALOR_ICMS_ST"_s, u"DBEditNotaSaida=NUMERO_DOCUMENTO"_s,
                           u"DBEditSerie=SERIE"_s, u"DBEditTotalNF=VALOR_TOTAL_NF"_s,
                           u"DBEditTotalProdutos=VALOR_PRODUTOS"_s, u"checkNotaPropria=NOTA_FISCAL_PROPRIA"_s,
                           u"cxDBDataEmissao=DATA_EMISSAO"_s, u"cxRadioEspecie=MODELO_NF"_s}));
    // Each dialog is released after its checks; the list they were created on is freed by
    // TearDown.
    detalhe->Free();
    auto* titulo = Create<TF_Fretes_CTRC_Titulo>(&f);
    EXPECT_EQ(TabOrder(titulo),
              (QStringList{u"Edit1"_s, u"Edit5"_s, u"Memo1"_s, u"Vencimento_Pagar"_s, u"Edit2"_s, u"Edit3"_s,
                           u"Edit4"_s, u"Vencimento_Receber"_s, u"Memo2"_s}));
    titulo->Free();
}

} // namespace
