// The trip detail as a user works it from the trip list: the freight value that follows the revenues,
// the states of a new, a pending and a closed trip, the expense items' defaults and checks, removing
// revenues and advances, adding and modifying advances through the hidden advance list, viewing a
// revenue in its own dialog, and the closing and its undo through the trip package, looking each time
// at what was posted and what the undo removed.

#include "erp/demo/DemoAcertoViagem.h"
#include "platform/dbserver/Functions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/payables/U_AdiantamentoFornecedor.h"
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"
#include "src/trips/U_Fretes_CTRC_Detalhe.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/erp/ErpSession.h"
#include "tests/support/trips/ViagemTeste.h"
#include "tests/support/vcl/Accelerators.h"

#include <QDate>
#include <QTest>

#include <functional>
#include <set>

using namespace vcl;
using namespace vcl::testing;
using namespace Qt::StringLiterals;

namespace {

// A day far from the demo's trips.
const QDate kDia(2020, 3, 10);

// The fixture writes a trip and its documents straight into the tables through the session, then
// works the screens on top of them. The order matters: rows have to exist before lista() runs the
// search, and a dialog's driver has to be registered with Script before the click that opens the
// dialog, because that click returns only once the modal dialog is over. Checks read the database
// again through conta() and linhas(), so that what a dataset shows and what is stored can be told
// apart.
class Detalhe : public testsupport::PluginScreenTest
{
protected:
    // A pending trip of company 1 settled on kDia, carrier 1 (also supplier 1).
    std::int64_t viagem(double valorFrete = 0)
    {
        // The key comes from the sequence, so a test may call this several times, as the tests
        // that loop over cases do, and each trip has its own documents.
        const std::int64_t id = session->nextValue("NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA");
        // Midnight of kDia: lista() sets both ends of its date range to that day, so a trip on
        // another date would not be found.
        const double d = dbserver::daysFromCivil(kDia.year(), kDia.month(), kDia.day(), 0, 0, 0);
        dbserver::Binds b{{"ID", dbserver::Value(id)},
                          {"DATA", dbserver::Value::date(d)},
                          {"VALOR", dbserver::Value(valorFrete)}};
        // DATA_FECHAMENTO_FRETE is not among the columns written; it is the one fechada() looks
        // at, which makes the new trip a pending one.
        session->execute(
            "INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_MOTORISTA, PLACA_VEICULO, "
            "VALOR_FRETE) VALUES (:ID, 1, 1, :DATA, 1, 1, 'RTA4B21', :VALOR)",
            b);
        return id;
    }
    // Stores a freight document already linked to the trip, so it counts among the trip's revenues
    // as soon as the detail opens. The detail sums such documents into the freight value, so the
    // amounts given here decide what it shows.
    void frete(std::int64_t viagem, double valor)
    {
        const std::int64_t id = session->nextValue("NIMBO_PEC.SQ_FRETE_CTRC");
        const double d = dbserver::daysFromCivil(kDia.year(), kDia.month(), kDia.day(), 0, 0, 0);
        // The document number is derived from the key, so that two documents of one trip differ:
        // key 12 would give 900012.
        dbserver::Binds b{{"ID", dbserver::Value(id)},
                          {"NUMERO", dbserver::Value(900000 + id)},
                          {"DATA", dbserver::Value::date(d)},
                          {"VALOR", dbserver::Value(valor)},
                          {"VIAGEM", dbserver::Value(viagem)}};
        session->execute(
            "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, "
            "DATA_EMISSAO, TIPO_VIAGEM, ID_ENTIDADE_DESTINATARIO, VALOR_TOTAL, "
            "ID_VIAGEM_TRANSPORTADORA) VALUES (:ID, 1, :NUMERO, :DATA, 'I', 101, :VALOR, :VIAGEM)",
            b);
    }
    // An expense item of the type with that key (1: diesel, 'D'; 3: diesel on term, 'M').
    void item(std::int64_t viagem, int tipo, double valor)
    {
        dbserver::Binds b{{"ID", dbserver::Value(session->nextValue("NIMBO_FRO.SQ_ITEM_LANCAMENTO_DESPESA"))},
                          {"VIAGEM", dbserver::Value(viagem)},
                          {"TIPO", dbserver::Value(tipo)},
                          {"VALOR", dbserver::Value(valor)}};
        // The item hangs on the trip's expense header, not on the trip itself, so the header's
        // SEQUENCIAL_CONTROLE is selected by the trip's id. viagem() writes no such header, so
        // this relies on the database having one for the trip. Without it the SELECT finds no row
        // and the statement inserts nothing, with no error.
        session->execute(
            "INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, "
            "SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, QUANTIDADE, VALOR_DESPESA, ID_GRUPO_DESPESA) "
            "SELECT :ID, SEQUENCIAL_CONTROLE, :TIPO, 101, 1, :VALOR, 1 FROM NIMBO_FRO.LANCAMENTO_DESPESA "
            "WHERE ID_VIAGEM_TRANSPORTADORA = :VIAGEM",
            b);
    }
    // A supplier advance of that value linked to the trip.
    double adiantamento(std::int64_t viagem, double valor)
    {
        // An advance of a trip is two rows: the supplier's advance and a link that joins it to the
        // trip. The advance goes in first, since the link refers to its key.
        const std::int64_t id = session->nextValue("NIMBO_FIN.SQ_ADIANTAMENTO_FORNECEDOR");
        // One set of binds serves both inserts: the first uses ID and VALOR, the second LINK,
        // VIAGEM and ID.
        dbserver::Binds b{{"ID", dbserver::Value(id)},
                          {"VALOR", dbserver::Value(valor)},
                          {"LINK", dbserver::Value(session->nextValue("NIMBO_VEN.SQ_ADIANTAMENTO_VIAGEM"))},
                          {"VIAGEM", dbserver::Value(viagem)}};
        session->execute(
            "INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
            "CODIGO_EMPRESA, CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO) "
            "VALUES (:ID, 1, 1, SYSDATE, USER, :VALOR)",
            b);
        session->execute("INSERT INTO NIMBO_VEN.ADIANTAMENTO_VIAGEM (ID_ADIANTAMENTO_VIAGEM, "
                         "ID_VIAGEM_TRANSPORTADORA, ID_ADIANTAMENTO_FORNECEDOR) VALUES (:LINK, :VIAGEM, :ID)",
                         b);
        // Returned as a double because the tests compare it with the fields' AsFloat(); they cast
        // it back to an integer to use it as a key.
        return double(id);
    }
    // Runs a statement that gives one number and takes one bind, which has to be called ID.
    // Statements that need no key still mention it, as ":ID = :ID". A null result, such as a MIN
    // or a SUM over no rows, comes back as 0, so callers that look up a key check that it is
    // greater than 0.
    double conta(const std::string& sql, std::int64_t viagem)
    {
        const dbserver::Value v = session->scalar(sql, dbserver::Binds{{"ID", dbserver::Value(viagem)}});
        return v.isNull() ? 0.0 : v.toDouble();
    }
    // Every column of the rows the statement selects, as text, to see that nothing changed.
    std::string linhas(const std::string& sql, std::int64_t id)
    {
        // The text is meant only for comparing one reading with another. Rows come in the order
        // the statement gives them, so a statement over several rows needs an ORDER BY for a
        // stable result.
        auto c = session->query(sql, dbserver::Binds{{"ID", dbserver::Value(id)}});
        std::string texto;
        while (c->next()) {
            for (int i = 0; i < c->columnCount(); ++i) {
                const dbserver::Value x = c->value(i);
                // A null and an empty text both become nothing between the bars. Values that are
                // not text pass through std::to_string, which keeps six decimals, so a smaller
                // difference would not show.
                texto += x.isNull() ? std::string() : x.isText() ? x.text() : std::to_string(x.toDouble());
                // The bar closes each column and the line break each row, so a single column of a
                // single row reads like "12345678901234567890|\n".
                texto += '|';
            }
            texto += '\n';
        }
        return texto;
    }
    // Reads the stored freight value, as opposed to the one in the detail's dataset, which may
    // already differ from it without having been written.
    double valorFrete(std::int64_t viagem)
    {
        return conta(
            "SELECT VALOR_FRETE FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
            viagem);
    }
    // The closing date decides whether a trip is closed. An id without a row counts 0 and so reads
    // as not closed.
    bool fechada(std::int64_t viagem)
    {
        return conta("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = "
                     ":ID "
                     "AND DATA_FECHAMENTO_FRETE IS NOT NULL",
                     viagem) == 1;
    }
    // What a closing posted for the trip: its bank movements and its payables.
    std::pair<double, double> postado(std::int64_t viagem)
    {
        // The bank movements come first and the payables second; callers unpack the pair in that
        // order or compare it with {0, 0} for a trip with nothing posted.
        return {
            conta("SELECT COUNT(*) FROM NIMBO_FIN.MOVIMENTO_BANCARIO WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                  viagem),
            conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_PAGAR WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                  viagem)};
    }

    // The trip list on kDia, with closed trips too, standing on the trip.
    TF_FechamentoViagem& lista(std::int64_t viagem)
    {
        // Opens the list without blocking, unlike the dialogs, so it is driven here directly and
        // not through Script.
        ExecutaFechamentoViagem(false);
        TF_FechamentoViagem& f = *F_FechamentoViagem;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Has to be set before the search runs. Without it a test that closes its trip first could
        // not rely on finding it here.
        f.CheckBox3->SetChecked(true);
        f.AdrockDateTimeEdit1->SetDate(kDia);
        f.AdrockDateTimeEdit2->SetDate(kDia);
        // The search runs with this click and reads the filters set above, so a trip stored later
        // would not be in the list.
        Click(f.b_Novo);
        // Leaves the list's cursor on the trip; b_detalhe then opens the row the cursor is on.
        EXPECT_TRUE(
            f.Q_ViagemTransportadora->Locate(u"ID_VIAGEM_TRANSPORTADORA"_s, QVariant::fromValue(viagem)));
        return f;
    }
    // Opens the trip in the detail ("&Detalhes") and runs the driver while it is shown.
    void detalhe(std::int64_t viagem, const std::function<void(TF_FechamentoViagemDetalhe&)>& driver)
    {
        // Each call opens the list and searches again, so the detail starts from what the database
        // holds now and not from what an earlier dialog left.
        TF_FechamentoViagem& f = lista(viagem);
        bool mostrado = false;
        // The flag and the driver are captured by reference; both outlive the dialog, because the
        // click below returns only after it has closed.
        Script.WhenModal(u"F_FechamentoViagemDetalhe"_s, [&](TForm&) {
            mostrado = true;
            driver(*F_FechamentoViagemDetalhe);
            // A driver that saved or left by a button has already set a result, which is kept. One
            // that did neither would leave the modal loop running, so the dialog is cancelled for
            // it.
            if (F_FechamentoViagemDetalhe->ModalResult() == mrNone)
                F_FechamentoViagemDetalhe->SetModalResult(mrCancel);
        });
        Click(f.b_detalhe);
        // Without this check a detail that failed to open would let the test pass, as none of the
        // driver's expectations would have run.
        EXPECT_TRUE(mostrado);
    }
    // The pages go by position: 0 the revenues, 1 the expense items, 2 the advances, 3 the
    // closing.
    static void fechamento(TF_FechamentoViagemDetalhe& d) { d.PageControl1->setCurrentIndex(3); }
    // The text typed into the box, then the box left.
    static void digita(TEdit* e, const QString& texto, const std::function<void()>& saida)
    {
        // Setting the text by program moves no focus, so the exit handler, where the box's code is
        // looked up, would not run by itself. The caller passes it as the second step.
        e->SetText(texto);
        saida();
    }
    // A date box gets its value directly; no lookup hangs on leaving it here, so there is no exit
    // step to run.
    static void digita(TcxDateEdit* e, const QDate& dia) { e->SetDate(dia); }
};

// Compares three values for each case: the one stored with the trip, the one the detail works out
// from the revenues, and the one stored after a save. The trip is given a stored value that
// disagrees with its revenues, so that each step can be told from the others.
TEST_F(Detalhe, TheFreightValueFollowsTheRevenuesAndIsWrittenWithTheNextSave)
{
    struct Caso
    {
        // The freight documents to link; an empty list gives a trip without revenues.
        std::vector<double> fretes;
        // The value written with the trip, chosen not to match the sum of the documents.
        double guardado;
        // What the detail is to show and later store: 1000 + 500 = 1500 in place of 1200, and 0 in
        // place of 350 when there are no documents.
        double mostrado;
    };
    for (const Caso& c : {Caso{{1000.0, 500.0}, 1200.0, 1500.0}, Caso{{}, 350.0, 0.0}}) {
        SCOPED_TRACE(c.mostrado);
        const std::int64_t v = viagem(c.guardado);
        for (double f : c.fretes)
            frete(v, f);
        detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
            db::TQuery& q = *d.MainTable;
            // A pending trip opens ready for editing, which is also why drivers that do not save
            // cancel the query before the dialog goes.
            EXPECT_EQ(q.State(), db::dsEdit);
            EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_FRETE"_s).AsFloat(), c.mostrado);
            // The label uses the Brazilian form, a point for thousands and a comma for decimals.
            // The expected text covers just the two totals of the cases above, so a new case needs
            // its own text.
            EXPECT_EQ(d.DBText_ValorFrete->text(), c.mostrado == 0 ? u"0,00"_s : u"1.500,00"_s);
            // accepted locally: nothing written yet, nothing pending
            EXPECT_DOUBLE_EQ(valorFrete(v), c.guardado);
            EXPECT_FALSE(q.UpdatesPending());
            // A change of another field gives the save something to write; the recalculated
            // freight value then goes out with the same row.
            q.FieldByName(u"NUMERO_VALE"_s).SetAsString(u"V-77"_s);
            Click(d.B_Grava);
            EXPECT_NE(d.ModalResult(), mrNone);
        });
        // After the save the column holds the value from the revenues, in the second case a 0 that
        // replaced the 350.
        EXPECT_DOUBLE_EQ(valorFrete(v), c.mostrado);
    }
}

// The voucher number is VARCHAR2(20) and the notes VARCHAR2(2000): their boxes stop taking
// characters there, so a save never meets the column's length refusal.
TEST_F(Detalhe, ABoxStopsTakingCharactersAtItsColumnsLengthAndTheSaveGoesThrough)
{
    const std::int64_t v = viagem();
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        // The limit comes from the field's size, which has to match the column's for the box to
        // stop at the right character.
        EXPECT_EQ(d.MainTable->FieldByName(u"NUMERO_VALE"_s).Size(), 20);
        // Selects what the box holds, so that the keys below replace it and the count starts from
        // nothing.
        QTest::keyClick(d.DBEdit5, Qt::Key_A, Qt::ControlModifier);
        // Real key presses go through the box's own limit. Of the 25 characters sent, the first 20
        // are kept and the letters are dropped.
        QTest::keyClicks(d.DBEdit5, u"12345678901234567890ABCDE"_s);
        EXPECT_EQ(d.DBEdit5->text(), u"12345678901234567890"_s);
        d.DBMemo1->setPlainText(QString(1990, u'n'));
        // Setting the text leaves the cursor at its start, and the digits would go in before the
        // filling. From the end, 1990 + 10 = 2000 characters fit, and the last six of the sixteen
        // keys are dropped.
        d.DBMemo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(d.DBMemo1, u"0123456789abcdef"_s);
        EXPECT_EQ(d.DBMemo1->toPlainText(), QString(1990, u'n') + u"0123456789"_s);
        Click(d.B_Grava);
        EXPECT_NE(d.ModalResult(), mrNone);
    });
    // Reads the voucher number back, so the cut shown on screen is proved to be what was stored,
    // without a refusal in between.
    EXPECT_EQ(
        linhas("SELECT NUMERO_VALE FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
               v),
        "12345678901234567890|\n");
}

// The header's names keep the width of their cells: a lookup that brings a longer or a shorter name
// moves no box beside or below it.
TEST_F(Detalhe, TheHeaderStaysInPlaceWhateverNameALookupBrings)
{
    const std::int64_t v = viagem();
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        db::TQuery& q = *d.MainTable;
        // Gives the horizontal position of six boxes relative to the dialog, each with its name,
        // so that a mismatch says which box moved.
        const auto posicoes = [&] {
            // A changed label only asks for a new layout, which Qt works out later. Activating the
            // layouts here applies it at once; otherwise the positions read would still be those
            // from before the change.
            d.layout()->activate();
            for (QLayout* l : d.findChildren<QLayout*>())
                l->activate();
            QStringList p;
            for (QWidget* w : std::initializer_list<QWidget*>{d.DBEdit7, d.DBEdit8, d.DBEdit4,
                                                              d.cxDBDateEdit3, d.DBEdit6, d.DBEdit1})
                p << w->objectName() + u'@' + QString::number(w->mapTo(&d, QPoint(0, 0)).x());
            return p;
        };
        // and each of its Alt+letters, on every tab, has one control
        for (int i = 0; i < d.PageControl1->count(); ++i) {
            // The controls of a page are hidden while another page shows, so each page is made
            // current before the letters are checked.
            d.PageControl1->setCurrentIndex(i);
            EXPECT_EQ(vcl::testing::RepeatedAccelerators(&d), QStringList()) << i;
        }
        // Back to the first page before the reference positions are taken, since the loop above
        // ended on the last one.
        d.PageControl1->setCurrentIndex(0);
        const QStringList antes = posicoes();
        // One character, a name far wider than its cell, and an empty one: growing, shrinking and
        // vanishing text each get a turn against the same reference.
        for (const char* nome :
             {"A", "CARLOS EDUARDO MENDES REPRESENTAÇÕES E TRANSPORTES RODOVIÁRIOS LTDA", ""}) {
            SCOPED_TRACE(nome);
            // The four fields are set together, so a shift caused by one name cannot go unseen
            // behind another that kept its width.
            for (const char* campo : {"MOTORISTA_NOME", "VEICULO_DESCRICAO", "RAZAO_SOCIAL", "CATEGORIA"})
                q.FieldByName(QString::fromLatin1(campo)).SetAsString(QString::fromUtf8(nome));
            EXPECT_EQ(posicoes(), antes);
        }
        // Drops the made-up names, so the dialog closes with no edit left open.
        q.Cancel();
    });
}

// The departure and return each show their day and their hour; an hour typed goes on its box's day.
TEST_F(Detalhe, TheHourBoxesShowAndStoreTheHourOfDepartureAndReturn)
{
    const std::int64_t v = viagem();
    // The hour column holds the day as well: 08/03/2020 plus 6.5 / 24 of a day is 06:30 of that
    // date. HORA_RETORNO is left out, so the return starts with a day but no hour.
    session->execute("UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET DATA_SAIDA = TO_DATE('08/03/2020', "
                     "'DD/MM/YYYY'), HORA_SAIDA = TO_DATE('08/03/2020', 'DD/MM/YYYY') + 6.5 / 24, "
                     "DATA_RETORNO = TO_DATE('10/03/2020', 'DD/MM/YYYY') WHERE ID_VIAGEM_TRANSPORTADORA = " +
                     std::to_string(v));
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        EXPECT_EQ(d.cxDBDateEdit2->Text(), u"08/03/2020"_s);
        EXPECT_EQ(d.AdrockDBDateTimeEdit3->Text(), u"06:30"_s);
        EXPECT_EQ(d.cxDBDateEdit3->Text(), u"10/03/2020"_s);
        // A null hour shows the empty mask and not 00:00, which would pass for midnight.
        EXPECT_EQ(d.AdrockDBDateTimeEdit4->Text(), TCustomDateEdit::EmptyTimeText());
        // Type() names no target box, so this one has to be brought to the front first for the
        // keys to reach it.
        testsupport::NaFrente(d.AdrockDBDateTimeEdit4);
        Type(u"1815"_s);
        EXPECT_EQ(d.AdrockDBDateTimeEdit4->Text(), u"18:15"_s);
        // Leaving the box hands the typed hour to the field; the check that follows would
        // otherwise read it too early.
        Press(Qt::Key_Tab);
        EXPECT_FALSE(d.MainTable->FieldByName(u"HORA_RETORNO"_s).IsNull());
        Click(d.B_Grava);
        EXPECT_NE(d.ModalResult(), mrNone);
    });
    // Subtracting midnight of the return day checks the day and the hour at once: 18:15 is 18.25 /
    // 24, about 0.7604, and a value stored on another day would be off by at least 1.
    const std::string dia = "SELECT HORA_RETORNO - TO_DATE('10/03/2020', 'DD/MM/YYYY') FROM "
                            "NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID";
    // Day fractions are not exact in floating point; a tolerance of 1e-9 of a day is far below one
    // second.
    EXPECT_NEAR(conta(dia, v), 18.25 / 24, 1e-9);
}

// A pending trip gets its freight value worked out on opening; a new one must not, as it has no
// key yet under which documents could be found. The fields and the child queries are therefore
// expected to be empty.
TEST_F(Detalhe, ANewTripIsLeftAloneAndItsTabsStayEmptyUntilItIsStored)
{
    TF_FechamentoViagem& f = lista(viagem());
    bool mostrado = false;
    // detalhe() is not used because it opens a stored trip through b_detalhe, while a new one is
    // opened by another button of the list. The driver ends the dialog itself.
    Script.WhenModal(u"F_FechamentoViagemDetalhe"_s, [&](TForm&) {
        mostrado = true;
        TF_FechamentoViagemDetalhe& d = *F_FechamentoViagemDetalhe;
        db::TQuery& q = *d.MainTable;
        EXPECT_EQ(q.State(), db::dsInsert);
        // Null and not 0: the recalculation that gives a trip without revenues a 0 has not touched
        // the new row.
        EXPECT_TRUE(q.FieldByName(u"VALOR_FRETE"_s).IsNull());
        EXPECT_EQ(d.b_FecharFrete->Caption(), u"&Fechar Frete"_s);
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet1);
        // With no stored trip there is nothing for the three child queries to select, and the
        // buttons below that act on a revenue are disabled for the same reason.
        for (db::TQuery* t : {d.Q_FreteCTRC, d.Q_Item_Lancamento_Despesa, d.Q_AdiantamentoViagem})
            EXPECT_TRUE(t->IsEmpty()) << t->objectName().toStdString();
        EXPECT_FALSE(d.b_exclui->isEnabled());
        EXPECT_FALSE(d.SpeedButton3->isEnabled());
        // a new trip's defaults are no change of the user's
        Click(d.B_Sair);
    });
    Click(f.B_Localiza);
    EXPECT_TRUE(mostrado);
}

// A new trip typed and kept at the question on leaving is stored with what was typed.
TEST_F(Detalhe, ANewTripKeptOnLeavingIsStored)
{
    TF_FechamentoViagem& f = lista(viagem());
    // Counts the whole table, since the new trip's key is not known beforehand. The condition on
    // :ID holds for all rows and is there just because conta() binds it.
    const double antes = conta("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE :ID = :ID", 0);
    Script.WhenModal(u"F_FechamentoViagemDetalhe"_s, [&](TForm&) {
        TF_FechamentoViagemDetalhe& d = *F_FechamentoViagemDetalhe;
        db::TQuery& q = *d.MainTable;
        ASSERT_EQ(q.State(), db::dsInsert);
        {
            // The guard lives to the end of the block, so it covers these assignments and nothing
            // that happens when the dialog is left.
            db::TUserInput digitado; // as the boxes write what was typed
            q.FieldByName(u"DATA"_s).SetAsDateTime(QDateTime(kDia, QTime(0, 0)));
            q.FieldByName(u"SEQUENCIAL_TRANSPORTADORA"_s).SetAsInteger(1);
            q.FieldByName(u"CODIGO_MOTORISTA"_s).SetAsInteger(1);
            q.FieldByName(u"PLACA_VEICULO"_s).SetAsString(u"QWE1J23"_s);
            q.FieldByName(u"OBSERVACOES"_s).SetAsString(u"VIAGEM NOVA"_s);
        }
        // The question appears inside the click, so the answer has to be waiting before B_Sair is
        // pressed.
        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrYes);
        Click(d.B_Sair);
    });
    Click(f.B_Localiza);
    Script.Verify();
    // One more row than before: answering Yes stored the trip, and stored it once.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE :ID = :ID", 0), antes + 1);
    // Besides what was typed, the statement asks for company 1, which the driver did not set, and
    // for no closing date. It thus covers the defaults as well as the typed fields.
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE OBSERVACOES = 'VIAGEM NOVA' "
              "AND PLACA_VEICULO = 'QWE1J23' AND SEQUENCIAL_TRANSPORTADORA = 1 AND CODIGO_MOTORISTA = 1 "
              "AND CODIGO_EMPRESA = 1 AND DATA = DATE '2020-03-10' AND DATA_FECHAMENTO_FRETE IS NULL AND :ID "
              "= :ID",
              0),
        1);
}

// Leaving the vehicle box looks the code up as a number, an empty box as 0: a code without an active
// vehicle keeps the box and says why; an active one fills the description and the plate.
TEST_F(Detalhe, TheVehicleBoxIsLookedUpWhenLeftAndRefusesAnEmptyUnknownOrInactiveCode)
{
    const std::int64_t v = viagem();
    // An active vehicle that also has a plate, since the accepted case compares both the
    // description and the plate.
    const double ativo =
        conta("SELECT MIN(CODIGO_EQUIPAMENTO) FROM NIMBO_FRO.EQUIPAMENTO WHERE ATIVO_INATIVO = "
              "'A' AND NUMERO_PLACA IS NOT NULL AND CODIGO_EQUIPAMENTO > :ID",
              0);
    // The highest code other than the active one, so that switching it off below cannot spoil the
    // accepted case.
    const double inativo = conta("SELECT MAX(CODIGO_EQUIPAMENTO) FROM NIMBO_FRO.EQUIPAMENTO WHERE "
                                 "CODIGO_EQUIPAMENTO <> :ID",
                                 std::int64_t(ativo));
    dbserver::Binds b{{"C", dbserver::Value(inativo)}};
    session->execute("UPDATE NIMBO_FRO.EQUIPAMENTO SET ATIVO_INATIVO = 'I' WHERE CODIGO_EQUIPAMENTO = :C", b);
    // An empty box is looked up as 0, so the "vazio" case holds only while no vehicle has that
    // code.
    ASSERT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :ID", 0), 0);
    const auto texto = [&](const char* sql) {
        return QString::fromStdString(
            session->scalar(sql, dbserver::Binds{{"C", dbserver::Value(ativo)}}).text());
    };
    // Built with the database's own function and cut to 30 characters, the text the description
    // field is compared with below.
    const QString descricao = texto("SELECT SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(:C), 1, 30) FROM DUAL");
    const QString placa =
        texto("SELECT NUMERO_PLACA FROM NIMBO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = :C");
    // The accepted case could not show that the lookup filled the description if the expected text
    // were itself empty.
    ASSERT_FALSE(descricao.isEmpty());

    const QString naoLocalizado = u"Atenção! Veículo não localizado. Verifique!"_s;
    // Each case gives the code to leave in the box and the warning it brings. The codes are
    // QVariants so that an empty box can be passed as null and not as 0.
    const struct
    {
        const char* nome;
        QVariant codigo;
        QString aviso; // empty: accepted
    } casos[] = {
        {"vazio", QVariant(), naoLocalizado},
        {"inexistente", 987654, naoLocalizado},
        {"inativo", inativo, u"Atenção! Veículo encontra-se Inativo no sistema. Verifique!"_s},
        {"ativo", ativo, QString()},
    };
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        db::TQuery& q = *d.MainTable;
        ASSERT_EQ(q.State(), db::dsEdit);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            // Known markers go in before each case. A refused code has to leave them as they are;
            // the accepted one has to replace both.
            q.FieldByName(u"VEICULO_DESCRICAO"_s).SetAsString(u"ANTES"_s);
            q.FieldByName(u"PLACA_VEICULO"_s).SetAsString(u"ANT0000"_s);
            q.FieldByName(u"CODIGO_VEICULO"_s).SetValue(c.codigo);
            if (!c.aviso.isEmpty()) {
                Script.Expect(mtWarning, c.aviso);
                // The handler is called directly, so the EAbort that keeps the user in the box
                // reaches the test instead of ending in the event loop.
                EXPECT_THROW(d.DBEdit1Exit(d.DBEdit1), EAbort);
            } else {
                d.DBEdit1Exit(d.DBEdit1);
            }
            Script.Verify();
            // the box keeps what was typed
            EXPECT_EQ(q.FieldByName(u"CODIGO_VEICULO"_s).IsNull(), c.codigo.isNull());
            EXPECT_DOUBLE_EQ(q.FieldByName(u"CODIGO_VEICULO"_s).AsFloat(), c.codigo.toDouble());
            EXPECT_EQ(q.FieldByName(u"VEICULO_DESCRICAO"_s).AsString(),
                      c.aviso.isEmpty() ? descricao : u"ANTES"_s);
            EXPECT_EQ(q.FieldByName(u"PLACA_VEICULO"_s).AsString(), c.aviso.isEmpty() ? placa : u"ANT0000"_s);
        }
        q.Cancel();
    });
}

// Each search of the header and of the closing parameters offers its rows: the active vehicles, the
// employees, the carriers, the categories other than the company's own trip category; the company's
// active accounts and the histories that are no transfer for a trip that pays back; the commitments
// of the user's cost objects (the ledger not unified), the active cost objects and the species for
// one that is paid.
TEST_F(Detalhe, EachSearchOffersItsRows)
{
    struct Caso
    {
        // A pointer to the button's member, since the tables are built before any detail is open;
        // oferece() applies it to the dialog at hand.
        TSpeedButton* TF_FechamentoViagemDetalhe::*botao;
        // Counts the rows the search should offer, written against the tables independently of the
        // search's own statement.
        const char* linhas;
    };
    // Presses one search button, reads the row count of the shared search dialog, closes it
    // without choosing a row, and compares the count with the case's statement.
    const auto oferece = [&](TF_FechamentoViagemDetalhe& d, const Caso& c) {
        TSpeedButton* b = d.*c.botao;
        SCOPED_TRACE(b->objectName().toStdString());
        ASSERT_TRUE(b->isEnabled());
        // Starts at a number that no count can give, so a search dialog that did not open fails
        // the comparison.
        int linhas = -1;
        Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm& p) {
            linhas = F_PesquisaGlobal5->Query->RecordCount();
            p.Close();
        });
        Click(b);
        Script.Verify();
        EXPECT_EQ(linhas, session->scalar(c.linhas).integer());
        // Equal counts prove nothing when both are 0, so the data has to offer at least one row.
        EXPECT_GT(linhas, 0);
    };
    // the vehicle's last: its box, left empty, names no vehicle
    const Caso cabecalho[] = {
        {&TF_FechamentoViagemDetalhe::b_motorista, "SELECT COUNT(*) FROM NIMBO_RH.FUNCIONARIO"},
        {&TF_FechamentoViagemDetalhe::b_Transportadora, "SELECT COUNT(*) FROM NIMBO_VEN.TRANSPORTADORA"},
        {&TF_FechamentoViagemDetalhe::b_Categoria,
         "SELECT COUNT(*) FROM NIMBO_FRO.CATEGORIA_VIAGEM WHERE ID_CATEGORIA_VIAGEM NOT IN (SELECT "
         "NVL(ID_CATEGORIA_VIAGEM, 0) FROM NIMBO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1)"},
        {&TF_FechamentoViagemDetalhe::b_veiculo,
         "SELECT COUNT(*) FROM NIMBO_FRO.EQUIPAMENTO WHERE ATIVO_INATIVO = 'A'"},
    };
    // Searches of the bank side, usable only while the total is positive.
    const Caso caixa[] = {
        {&TF_FechamentoViagemDetalhe::SpeedButton10,
         "SELECT COUNT(*) FROM NIMBO_FIN.CONTA_CORRENTE WHERE CODIGO_EMPRESA = 1 AND ATIVA = 'S'"},
        {&TF_FechamentoViagemDetalhe::SpeedButton11,
         "SELECT COUNT(*) FROM NIMBO_FIN.HISTORICO_BANCARIO WHERE TRANSFERENCIA = 0"},
    };
    // Searches of the payable side, usable only while the total is negative.
    const Caso reembolso[] = {
        {&TF_FechamentoViagemDetalhe::SpeedButton12,
         "SELECT COUNT(DISTINCT EC.CODIGO_EMPENHO) FROM NIMBO_GER.EMPENHO_CONTA EC, NIMBO_GER.EMPENHO P "
         "WHERE EC.CODIGO_EMPENHO = P.CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = 1 AND P.ATIVO = 1 AND "
         "P.TIPO_EMPENHO_FINANCEIRO = 1 AND P.CODIGO_GRUPO_EMPENHO IN (SELECT CODIGO_GRUPO_EMPENHO FROM "
         "NIMBO_GER.GRUPO_EMPENHO WHERE TIPO IN ('D', 'I')) AND EC.CODIGO_OBJETO_CUSTO IN (SELECT "
         "CODIGO_OBJETO_CUSTO FROM NIMBO_GER.OBJETO_CUSTO_FUNCIONARIO WHERE CODIGO_FUNCIONARIO IN (SELECT "
         "CODIGO_FUNCIONARIO FROM NIMBO_RH.FUNCIONARIO WHERE USERNAME = USER))"},
        {&TF_FechamentoViagemDetalhe::SpeedButton13,
         "SELECT COUNT(*) FROM NIMBO_GER.OBJETO_CUSTO WHERE ATIVO = 1"},
        {&TF_FechamentoViagemDetalhe::SpeedButton1, "SELECT COUNT(*) FROM NIMBO_FIN.ESPECIE_TITULO"},
    };
    // The advance exceeds the expense, 800 - 500 = 300, which enables the bank parameters on the
    // closing page.
    const std::int64_t paga = viagem();
    adiantamento(paga, 800);
    item(paga, 1, 500);
    detalhe(paga, [&](TF_FechamentoViagemDetalhe& d) {
        for (const Caso& c : cabecalho)
            oferece(d, c);
        // Ends the header's edit before the closing page is worked; the searches above were closed
        // without a choice, so nothing is lost.
        d.MainTable->Cancel();
        fechamento(d);
        for (const Caso& c : caixa)
            oferece(d, c);
    });
    // The commitment count expected above holds for a ledger that is not unified, so the setting
    // is changed before the second trip is opened.
    session->execute("UPDATE NIMBO.CONFIG_NIMBO SET PLANO_CONTAS_UNIFICADO = 0");
    // An expense with no advance gives 0 - 250 = -250, which enables the other panel.
    const std::int64_t reembolsa = viagem();
    item(reembolsa, 1, 250);
    detalhe(reembolsa, [&](TF_FechamentoViagemDetalhe& d) {
        fechamento(d);
        for (const Caso& c : reembolso)
            oferece(d, c);
    });
}

// Takes one trip per sign of the total through its whole life: the panels as opened, a closing
// refused for want of parameters, the parameters typed, the closing with what it posted, and the
// undo. Nothing is asked for when the total is 0.
TEST_F(Detalhe, ThePanelsFollowTheSignOfTotalAndTheClosingAsksForWhatItNeeds)
{
    struct Caso
    {
        // Advance, expense paid in cash and expense on term. Only the first two make the total:
        // 800 - 500 = 300 and 400 - 400 = 0, with 300 and 100 on term left out of it.
        double adiantamento, debito, prazo;
        double total;
        bool caixa, reembolso;
        // Null for a total of 0, which closes without any parameter.
        const char* recusa; // the refusal of a closing without parameters
    };
    const Caso casos[] = {
        {800, 500, 300, 300, true, false,
         "É necessário informar os Parâmetros do Caixa para gerar o Movimento Bancário! "},
        {0, 250, 0, -250, false, true, "É necessário informar os Parâmetros para o Reembolso! "},
        {400, 400, 100, 0, false, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.total);
        const std::int64_t v = viagem();
        // An amount of 0 inserts no row, so the second case is a trip without an advance and not
        // one with an advance of nothing.
        if (c.adiantamento > 0) adiantamento(v, c.adiantamento);
        item(v, 1, c.debito);
        if (c.prazo > 0) item(v, 3, c.prazo);
        detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
            fechamento(d);
            // The total is signed: positive when the advances exceed the cash expenses, negative
            // when the trip is owed money. The sign alone chooses which panel is enabled.
            EXPECT_DOUBLE_EQ(d.Total(), c.total);
            EXPECT_EQ(d.Edit1->isEnabled(), c.caixa);
            EXPECT_EQ(d.cxDateEdit1->isEnabled(), c.caixa);
            EXPECT_EQ(d.SpeedButton11->isEnabled(), c.caixa);
            EXPECT_EQ(d.Edit3->isEnabled(), c.reembolso);
            EXPECT_EQ(d.cxDateEdit2->isEnabled(), c.reembolso);
            EXPECT_EQ(d.SpeedButton1->isEnabled(), c.reembolso);
            // The colour follows the enabled state, so a disabled panel also looks like one.
            EXPECT_EQ(d.Edit1->Color(), c.caixa ? clWindow : clMenu);
            // the keyboard is in the first parameter the total asks for
            EXPECT_EQ(d.focusWidget() == d.Edit1, c.caixa);
            EXPECT_EQ(d.focusWidget() == d.cxDateEdit2, c.reembolso);
            if (c.recusa) {
                // Nothing has been typed yet, so the closing has to stop with the message of the
                // panel that is open and leave both the flag and the database alone.
                Script.Expect(mtError, QString::fromUtf8(c.recusa));
                Click(d.b_FecharFrete);
                EXPECT_FALSE(d.p_fechou);
                EXPECT_FALSE(fechada(v));
            }
            if (c.total < 0) {
                // the empty date mask is no due date
                digita(d.Edit3, u"31101"_s, [&] { d.Edit3Exit(d.Edit3); });
                // The code was typed just above, so only the date is missing now. The same refusal
                // proves that the mask text is not taken for a date.
                d.cxDateEdit2->SetText(TCustomDateEdit::EmptyText());
                Script.Expect(mtError, QString::fromUtf8(c.recusa));
                Click(d.b_FecharFrete);
                EXPECT_FALSE(fechada(v));
                digita(d.cxDateEdit2, QDate(2026, 12, 30));
            } else if (c.total > 0) {
                // Leaving the box turns the account number into its key: "45210-3" gives seq_conta
                // 1 and the account's name in the label. The key, not the typed text, is what the
                // posted movement is later found by.
                digita(d.Edit1, u"45210-3"_s, [&] { d.Edit1Exit(d.Edit1); });
                EXPECT_DOUBLE_EQ(d.seq_conta, 1);
                EXPECT_EQ(d.Label24->Caption(), u"BB MOVIMENTO MATRIZ"_s);
                digita(d.cxDateEdit1, QDate(2026, 12, 15));
                digita(d.Edit2, u"10"_s, [&] { d.Edit2Exit(d.Edit2); });
                EXPECT_EQ(d.Label25->Caption(), u"DEVOLUÇÃO DE ADIANTAMENTO DE VIAGEM"_s);
            }
            // With the parameters complete, or none needed, the same button that was refused above
            // closes the trip.
            Click(d.b_FecharFrete);
            EXPECT_TRUE(fechada(v));
            EXPECT_TRUE(d.p_fechou);
            EXPECT_TRUE(d.p_fechado);
            EXPECT_EQ(d.b_FecharFrete->Caption(), u"&Desfaz Fechamento"_s);
            EXPECT_FALSE(d.MainTable->FieldByName(u"DATA_FECHAMENTO_FRETE"_s).IsNull());
            // the panels turn disabled and the parameters are emptied
            EXPECT_FALSE(d.Edit1->isEnabled());
            EXPECT_FALSE(d.Edit3->isEnabled());
            EXPECT_TRUE(d.Edit1->Text().isEmpty());
            // The looked-up key goes back to 0 together with the box, so a later closing cannot
            // pick up the account of this one.
            EXPECT_DOUBLE_EQ(d.seq_conta, 0);
            EXPECT_FALSE(d.SpeedButton4->isEnabled());
            EXPECT_TRUE(d.B_Sair->isEnabled());
            // A closing posts on one side at most: one bank movement for a positive total, one
            // payable for a negative one, and neither for 0.
            const auto [movimentos, titulos] = postado(v);
            EXPECT_EQ(movimentos, c.total > 0 ? 1 : 0);
            EXPECT_EQ(titulos, c.total < 0 ? 1 : 0);
            if (c.total > 0) {
                // The movement is found only under the account and the history typed above, so its
                // value of 300 also shows that both parameters reached the posting.
                EXPECT_DOUBLE_EQ(
                    conta(
                        "SELECT VALOR FROM NIMBO_FIN.MOVIMENTO_BANCARIO WHERE ID_VIAGEM_TRANSPORTADORA = :ID "
                        "AND SEQUENCIAL_CONTA_CORRENTE = 1 AND CODIGO_HISTORICO_BANCARIO = 10",
                        v),
                    300);
            }
            if (c.total < 0) {
                // The payable carries the amount without its sign, 250 for a total of -250, under
                // the typed commitment and the carrier's supplier code.
                EXPECT_DOUBLE_EQ(
                    conta("SELECT VALOR FROM NIMBO_FIN.TITULO_PAGAR WHERE ID_VIAGEM_TRANSPORTADORA = :ID "
                          "AND CODIGO_EMPENHO = 31101 AND CODIGO_FORNECEDOR = 1",
                          v),
                    250);
            }

            // the undo runs at once and removes exactly what was posted
            Click(d.b_FecharFrete);
            EXPECT_FALSE(fechada(v));
            EXPECT_EQ(postado(v), std::make_pair(0.0, 0.0));
            EXPECT_FALSE(d.p_fechou);
            EXPECT_FALSE(d.p_fechado);
            EXPECT_EQ(d.b_FecharFrete->Caption(), u"&Fechar Frete"_s);
            EXPECT_TRUE(d.SpeedButton4->isEnabled());
            EXPECT_TRUE(d.MainTable->FieldByName(u"DATA_FECHAMENTO_FRETE"_s).IsNull());
            // The panel comes back as the sign of the total asks for, since the undo changes
            // neither the advances nor the items.
            EXPECT_EQ(d.Edit1->isEnabled(), c.caixa);
            // Discards the open edit and any cached change, so that the dialog closes quietly and
            // the next case starts from its own trip.
            d.MainTable->Cancel();
            d.MainTable->CancelUpdates();
        });
    }
}

// The advance makes the total 800, which would otherwise ask for the bank parameters. None is
// typed here, so the message about missing expenses shows that this check comes before the one on
// the parameters.
TEST_F(Detalhe, ATripWithoutExpenseItemsCannotBeClosed)
{
    const std::int64_t v = viagem();
    adiantamento(v, 800);
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        fechamento(d);
        Script.Expect(mtError, u"Não existe nenhum lançamento de despesa para o fechamento do frete! "_s);
        Click(d.b_FecharFrete);
        EXPECT_FALSE(d.p_fechou);
    });
    EXPECT_FALSE(fechada(v));
    EXPECT_EQ(postado(v), std::make_pair(0.0, 0.0));
}

// The trip is closed in the database by the package and not by the dialog, so the detail has to
// recognise the state from the stored row alone. The undo then has to unlock the same open dialog.
TEST_F(Detalhe, AClosedTripShownAgainIsReadOnlyAndItsUndoRunsAtOnce)
{
    const std::int64_t v = viagem();
    adiantamento(v, 800);
    item(v, 1, 500);
    session->execute("BEGIN NIMBO_VEN.PKG_VIAGEM_TRANSPORTADORA.FECHAR_VIAGEM(" + std::to_string(v) +
                     ", NULL, NULL, NULL, NULL, 10, 1, SYSDATE); COMMIT; END;");
    // If the package call closed nothing, the checks below would describe a pending trip, so the
    // test stops here.
    ASSERT_TRUE(fechada(v));
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        EXPECT_TRUE(d.p_fechado);
        EXPECT_EQ(d.b_FecharFrete->Caption(), u"&Desfaz Fechamento"_s);
        EXPECT_FALSE(d.b_exclui->isEnabled());
        EXPECT_FALSE(d.SpeedButton3->isEnabled());
        EXPECT_FALSE(d.b_adiciona->isEnabled());
        EXPECT_TRUE(d.DBEdit5->ReadOnly());
        EXPECT_EQ(d.Q_Item_Lancamento_Despesa->RecordCount(), 1);
        fechamento(d);
        // The total is still worked out for a closed trip, 800 - 500 = 300, but its sign no longer
        // enables a panel until the undo.
        EXPECT_DOUBLE_EQ(d.Total(), 300);
        EXPECT_FALSE(d.Edit1->isEnabled());
        EXPECT_FALSE(d.Edit3->isEnabled());
        Click(d.b_FecharFrete);
        EXPECT_FALSE(fechada(v));
        EXPECT_EQ(postado(v), std::make_pair(0.0, 0.0));
        // The panel and the boxes open again in the same dialog, without the trip being reopened.
        EXPECT_TRUE(d.Edit1->isEnabled());
        EXPECT_FALSE(d.DBEdit5->ReadOnly());
        d.MainTable->Cancel();
        d.MainTable->CancelUpdates();
    });
}

// Runs a list of items through the query's own events: Insert fills the defaults, Post checks the
// item and works out the unit value. A refused item stays in insert; the accepted ones are then
// written and read again from the database.
TEST_F(Detalhe, AnItemTakesItsDefaultsAndIsCheckedInOrderBeforeItIsPosted)
{
    const std::int64_t v = viagem();
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        db::TQuery& q = *d.Q_Item_Lancamento_Despesa;
        // The key of the trip's expense header; a new item has to be given it, as that is what
        // ties it to the trip.
        const double controle = d.Q_VerificaLancamento->FieldByName(u"SEQUENCIAL_CONTROLE"_s).AsFloat();
        struct Caso
        {
            // QVariants, so that an empty group or supplier can be passed as null.
            QVariant codigo, grupo, fornecedor;
            double valor, quantidade;
            const char* recusa;
            // Value divided by quantity, 100 / 4 = 25. It is 0 for a quantity of 0, which could
            // not be divided, and also for a negative value. The refused cases do not reach this
            // comparison.
            double unitario;
        };
        // Each of the first four cases spoils one value and keeps the accepted ones for the rest,
        // so the message can come only from that check. In the fifth the code and the group both
        // change, and the refusal is about the kind of expense.
        const Caso casos[] = {
            {999, 1, 101, 100, 4, "Tipo de Despesa Inválido! ", 25},
            {101, 99, 101, 100, 4, "Grupo de Despesa Inválido! ", 25},
            {101, QVariant(), 101, 100, 4, "Grupo de Despesa Inválido! ", 25},
            {101, 1, QVariant(), 100, 4, "Fornecedor Inválido! ", 25},
            {901, 7, 101, 100, 4, "Tipo de Despesa inválido ou não é do Tipo Débito ou Demonstrativo! ", 25},
            {101, 1, 101, 100, 0, nullptr, 0},
            {101, 1, 101, -5, 2, nullptr, 0},
            {101, 1, 101, 100, 4, nullptr, 25},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.recusa ? c.recusa : "aceito");
            // Starts a new item for each case; its defaults are checked before the case's values
            // replace them.
            q.Insert();
            EXPECT_DOUBLE_EQ(q.FieldByName(u"SEQUENCIAL_CONTROLE"_s).AsFloat(), controle);
            EXPECT_GT(q.FieldByName(u"SEQUENCIAL_ITEM_LANCAMENTO"_s).AsFloat(), 0);
            // the carrier's code is the default supplier
            EXPECT_EQ(q.FieldByName(u"CODIGO_FORNECEDOR"_s).AsInteger(), 1);
            q.FieldByName(u"CODIGO_DESPESA"_s).SetValue(c.codigo);
            q.FieldByName(u"ID_GRUPO_DESPESA"_s).SetValue(c.grupo);
            q.FieldByName(u"CODIGO_FORNECEDOR"_s).SetValue(c.fornecedor);
            q.FieldByName(u"VALOR_DESPESA"_s).SetAsFloat(c.valor);
            q.FieldByName(u"QUANTIDADE"_s).SetAsFloat(c.quantidade);
            if (c.recusa) {
                Script.Expect(mtError, QString::fromUtf8(c.recusa));
                // The refusal shows its message and then raises EAbort, which leaves the item in
                // insert for the user to correct. The test cancels it, or the next Insert would
                // start on top of it.
                EXPECT_THROW(q.Post(), EAbort);
                EXPECT_EQ(q.State(), db::dsInsert);
                q.Cancel();
            } else {
                q.Post();
                EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_UNITARIO"_s).AsFloat(), c.unitario);
                // The code the user types is 101, while the item stores the type's own key, 1,
                // found while the item was being posted.
                EXPECT_EQ(q.FieldByName(u"SEQUENCIAL_TIPO_DESPESA"_s).AsInteger(), 1);
            }
        }
        // Post() keeps the items in the query's cache. ApplyUpdates() writes them and
        // CommitUpdates() clears the cache, so that the query opened again shows what the database
        // holds, totals included.
        q.ApplyUpdates();
        q.CommitUpdates();
        q.Close();
        q.Open();
        // The three cases without a refusal were kept. Their values add up to 100 - 5 + 100 = 195,
        // the total expected below.
        EXPECT_EQ(q.RecordCount(), 3);
        // diesel is paid in cash: the three items count "A Vista", nothing "A Prazo"
        EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_TOTAL_VISTA"_s).AsFloat(), 195);
        EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_TOTAL_PRAZO"_s).AsFloat(), 0);
        d.MainTable->Cancel();
    });
}

// The two removals differ. A freight document exists without the trip, so only its link is cleared
// and the freight value falls by its amount; an advance is deleted from the supplier's advances.
// Both ask the same question first.
TEST_F(Detalhe, RemovingADocumentUnlinksItAndRemovingAnAdvanceDeletesIt)
{
    // The stored value already equals 300 + 400, so a later change of the freight value can come
    // only from the removal.
    const std::int64_t v = viagem(700);
    frete(v, 300);
    frete(v, 400);
    const double a = adiantamento(v, 500);
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName(u"VALOR_FRETE"_s).AsFloat(), 700);
        ASSERT_TRUE(d.Q_FreteCTRC->Locate(u"VALOR_TOTAL"_s, 300.0));
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(d.b_exclui);
        EXPECT_EQ(d.Q_FreteCTRC->RecordCount(), 1);
        // The value follows at once, 700 - 300 = 400, in the dataset that is still being edited.
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName(u"VALOR_FRETE"_s).AsFloat(), 400);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE ID_VIAGEM_TRANSPORTADORA = :ID", v),
                  1);
        // The document is still there with its amount and without a trip.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE ID_VIAGEM_TRANSPORTADORA IS NULL "
                        "AND VALOR_TOTAL = 300 AND :ID = :ID",
                        v),
                  1);

        d.PageControl1->setCurrentIndex(2);
        ASSERT_EQ(d.Q_AdiantamentoViagem->RecordCount(), 1);
        // The advance was created with the database's SYSDATE, so the column carries an hour as
        // well, while the grid shows the day alone. The expected text depends on the test
        // database's clock standing at that date.
        EXPECT_EQ(d.Q_AdiantamentoViagem->FieldByName(u"DATA_CRIACAO"_s).DataType(), db::ftDateTime);
        EXPECT_EQ(d.cxGrid3DBTableView1->RowText(0, u"DATA_CRIACAO"_s), u"15/12/2026"_s);
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(d.SpeedButton8);
        EXPECT_EQ(d.Q_AdiantamentoViagem->RecordCount(), 0);
        // The row is gone from the supplier's advances themselves, not just from the trip's list.
        EXPECT_EQ(
            conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = "
                  ":ID",
                  std::int64_t(a)),
            0);
        d.MainTable->Cancel();
        d.MainTable->CancelUpdates();
    });
}

// With no documents the freight value on screen drops from 1234.50 to 0, yet the user typed
// nothing. Leaving therefore has to ask nothing and write nothing, and the list's query has to be
// out of its edit state.
TEST_F(Detalhe, APendingTripLeftUntouchedClosesWithoutAskingAndGoesBackToBrowsing)
{
    const std::int64_t v = viagem(1234.5);
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        // the freight value brought up to the revenues is no change of the user's
        Click(d.B_Sair);
        EXPECT_NE(d.ModalResult(), mrNone);
    });
    db::TQuery& q = *F_FechamentoViagem->Q_ViagemTransportadora;
    EXPECT_EQ(q.State(), db::dsBrowse);
    EXPECT_FALSE(q.UpdatesPending());
    // The list keeps showing the recalculated 0 while the column still holds 1234.5: the value was
    // taken into the local row without being written.
    EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_FRETE"_s).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(valorFrete(v), 1234.5);
}

// The trip has one revenue of each kind, a freight document of 500 and a title of 400. Removing
// the title deletes its rows, whereas a freight document would only be unlinked, and the freight
// value does not move.
TEST_F(Detalhe, RemovingATitleRevenueDeletesTheTitleAndLeavesTheFreightValue)
{
    const std::int64_t v = viagem(900);
    frete(v, 500);
    const std::int64_t titulo = session->nextValue("NIMBO_FIN.SQ_TITULO_RECEBER");
    const double d0 = dbserver::daysFromCivil(kDia.year(), kDia.month(), kDia.day(), 0, 0, 0);
    dbserver::Binds b{{"T", dbserver::Value(titulo)},
                      {"DATA", dbserver::Value::date(d0)},
                      {"R", dbserver::Value(session->nextValue("NIMBO_VEN.SQ_RECEITA_VIAGEM"))},
                      {"V", dbserver::Value(v)}};
    // The title goes in before the revenue row that refers to it by :T.
    session->execute("INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
                     "NUMERO_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, ID_ENTIDADE) "
                     "VALUES (:T, 1, 'FV-1', :DATA, :DATA + 30, 400, 102)",
                     b);
    session->execute("INSERT INTO NIMBO_VEN.RECEITA_VIAGEM (ID_RECEITA_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
                     "ID_ENTIDADE_DESTINATARIO, SEQUENCIAL_TITULO_RECEBER, TIPO_VIAGEM, PESO) "
                     "VALUES (:R, :V, 102, :T, 'V', 1200)",
                     b);
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        // Both kinds count towards the gross value: 500 + 400 = 900.
        EXPECT_DOUBLE_EQ(d.ValorBruto(), 900);
        // TIPO_REGISTRO tells the two kinds of row in the joined list apart, 'T' for a title and
        // 'F' for a freight document.
        ASSERT_TRUE(d.Q_FreteCTRC->Locate(u"TIPO_REGISTRO"_s, u"T"_s));
        // The 'V' stored in TIPO_VIAGEM is shown as the word "Volta".
        EXPECT_EQ(d.Q_FreteCTRC->FieldByName(u"TIPO"_s).AsString(), u"Volta"_s);
        // answering No removes nothing
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrNo);
        Click(d.b_exclui);
        EXPECT_EQ(d.Q_FreteCTRC->RecordCount(), 2);
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(d.b_exclui);
        EXPECT_EQ(d.Q_FreteCTRC->RecordCount(), 1);
        // Still 900 although the remaining revenue is 500. Compare the removal of a freight
        // document, which lowers the value at once.
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName(u"VALOR_FRETE"_s).AsFloat(), 900);
        d.MainTable->Cancel();
    });
    // Both rows of the revenue have to go, the trip's own and the title's; one left behind would
    // point to nothing or stay as a debt of no trip.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.RECEITA_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = :ID", v),
              0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :ID", titulo),
        0);
}

// Links an advance that has already been used up to a fresh trip and tries to remove it. The row
// has to survive in the list and in the database.
TEST_F(Detalhe, AnAdvanceCompensatedInFullCannotBeRemoved)
{
    const std::int64_t v = viagem();
    // the demo's advance of 3.000,00 paid back in full by its entry invoice
    const std::int64_t a =
        std::int64_t(conta("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM "
                           "NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE OBSERVACAO = 'Sal grosso, "
                           "pedido 4471.' AND :ID = :ID",
                           v));
    // conta() gives 0 when no advance carries that note, and the link below would then be made to
    // a key that does not exist.
    ASSERT_GT(a, 0);
    dbserver::Binds b{{"L", dbserver::Value(session->nextValue("NIMBO_VEN.SQ_ADIANTAMENTO_VIAGEM"))},
                      {"V", dbserver::Value(v)},
                      {"A", dbserver::Value(a)}};
    session->execute(
        "INSERT INTO NIMBO_VEN.ADIANTAMENTO_VIAGEM (ID_ADIANTAMENTO_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
        "ID_ADIANTAMENTO_FORNECEDOR) VALUES (:L, :V, :A)",
        b);
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        d.PageControl1->setCurrentIndex(2);
        ASSERT_EQ(d.Q_AdiantamentoViagem->RecordCount(), 1);
        // The full amount counts as paid back, which is the condition the refusal depends on.
        EXPECT_DOUBLE_EQ(d.Q_AdiantamentoViagem->FieldByName(u"VALOR_COMPENSADO"_s).AsFloat(), 3000);
        // The two messages come one after the other in a single click: the question first, and
        // only after a Yes the refusal.
        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Script.Expect(mtWarning, u"Não é possível excluir um adiantamento já compensado!"_s);
        Click(d.SpeedButton8);
        EXPECT_EQ(d.Q_AdiantamentoViagem->RecordCount(), 1);
        d.MainTable->Cancel();
    });
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
              a),
        1);
}

// Works one item through add, modify and remove, with the dialog's driver using the detail's own
// item query. After each step the query has to be back to browsing with fresh totals.
TEST_F(Detalhe, TheExpenseTabAddsModifiesAndRemovesItemsThroughTheItemDialog)
{
    const std::int64_t v = viagem();
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        db::TQuery& q = *d.Q_Item_Lancamento_Despesa;
        d.PageControl1->setCurrentIndex(1);
        Script.WhenModal(u"F_FechamentoViagemDetalheDespesa"_s, [&](TForm& f) {
            // The button has put the query in insert before the dialog shows, so the driver only
            // fills the fields.
            EXPECT_EQ(q.State(), db::dsInsert);
            q.FieldByName(u"CODIGO_DESPESA"_s).SetAsInteger(110); // diesel on term
            q.FieldByName(u"ID_GRUPO_DESPESA"_s).SetAsInteger(1);
            q.FieldByName(u"VALOR_DESPESA"_s).SetAsFloat(300);
            q.FieldByName(u"QUANTIDADE"_s).SetAsFloat(50);
            // Posting, applying and committing the cache are three steps. With Post() alone the
            // item would not be in the database when the detail reads its items again.
            q.Post();
            q.ApplyUpdates();
            q.CommitUpdates();
            Click(Find<TSpeedButton>(&f, u"B_Sair"_s));
        });
        Click(d.SpeedButton4);
        // reopened from the database, with its totals
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.State(), db::dsBrowse);
        // The unit value is 300 / 50 = 6, and the whole 300 goes to the total on term because of
        // the item's type.
        EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_UNITARIO"_s).AsFloat(), 6);
        EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_TOTAL_PRAZO"_s).AsFloat(), 300);
        EXPECT_EQ(d.DBText_TotalPrazo->text(), u"300,00"_s);

        // modified: the item's row is written
        Script.WhenModal(u"F_FechamentoViagemDetalheDespesa"_s, [&](TForm& f) {
            // The same dialog serves a change; only the state of the query, edit instead of
            // insert, tells them apart.
            EXPECT_EQ(q.State(), db::dsEdit);
            q.FieldByName(u"VALOR_DESPESA"_s).SetAsFloat(450);
            q.Post();
            q.ApplyUpdates();
            q.CommitUpdates();
            Click(Find<TSpeedButton>(&f, u"B_Sair"_s));
        });
        Click(d.SpeedButton6);
        EXPECT_EQ(q.State(), db::dsBrowse);
        // A sum of 450 shows that the row was changed in place; a second row would have given 300
        // + 450 = 750.
        EXPECT_EQ(conta("SELECT SUM(VALOR_DESPESA) FROM NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA WHERE "
                        "ID_VIAGEM_TRANSPORTADORA = :ID",
                        v),
                  450);

        Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
        Click(d.SpeedButton5);
        EXPECT_TRUE(q.IsEmpty());
        d.MainTable->Cancel();
    });
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FRO.V_ITEM_LANCAMENTO_DESPESA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
              v),
        0);
}

// Adding an advance runs the advance dialog on the hidden list; only an advance that was saved is
// linked to the trip.
TEST_F(Detalhe, AnAdvanceAddedIsLinkedToTheTripAndOneLeftUnsavedLinksNothing)
{
    // The add is tried three times on one open detail: left without saving, left after a save that
    // was refused, and saved. The links are counted in the database after each, so an advance
    // given up must not show there.
    const std::int64_t v = viagem();
    const auto links = [&] {
        return conta(
            "SELECT COUNT(*) FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = :ID", v);
    };
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        d.PageControl1->setCurrentIndex(2);
        // The advance form and its hidden list already exist while the trip detail is open, so the
        // driver can hold on to them before pressing the button.
        TF_AdiantamentoFornecedorDetalhe* a = F_AdiantamentoFornecedorDetalhe;
        ASSERT_NE(a, nullptr);
        db::TQuery& m = *F_AdiantamentoFornecedor->MainTable;
        // Fills a new advance as a user would: the supplier, the lookup on leaving its box, then
        // the value. It also checks what the trip hands over to the form.
        const auto preenche = [&](double valor) {
            EXPECT_EQ(m.State(), db::dsInsert);
            // the trip's company, a new advance only
            EXPECT_EQ(m.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger(), 1);
            EXPECT_FALSE(a->B_Novo->isEnabled());
            {
                // The guard ends with the block, so what the supplier lookup then fills in is not
                // counted as typed. A second guard covers the value.
                db::TUserInput digitado; // as the boxes write what was typed
                m.FieldByName(u"CODIGO_FORNECEDOR"_s).SetAsInteger(113);
            }
            a->DBEdit1Exit(a->DBEdit1);
            db::TUserInput digitado;
            m.FieldByName(u"VALOR_ADIANTAMENTO"_s).SetAsFloat(valor);
        };

        // left without saving, also after a save refused for a supplier made inactive meanwhile
        for (const bool recusado : {false, true}) {
            SCOPED_TRACE(recusado);
            Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
                preenche(640);
                if (recusado) {
                    // The supplier is switched off only after its box was left, so the lookup
                    // accepted it and the refusal comes from the save.
                    session->execute("UPDATE NIMBO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = (SELECT "
                                     "ID_ENTIDADE FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 113)");
                    Script.ExpectContaining(mtError, u"encontra-se inativado no Sistema"_s);
                    Click(a->B_Grava);
                    // A refused save leaves the advance in insert with its values, so leaving
                    // still has to ask about it.
                    EXPECT_EQ(m.State(), db::dsInsert);
                    // Switched on again, because the add that follows uses the same supplier and
                    // has to succeed.
                    session->execute("UPDATE NIMBO_VEN.ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = (SELECT "
                                     "ID_ENTIDADE FROM NIMBO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 113)");
                }
                Script.ExpectContaining(mtConfirmation, u"Deseja gravar o registro?"_s).Answer(mrNo);
                Click(a->B_Sair);
            });
            Click(d.SpeedButton7);
            Script.Verify();
            // Neither the database nor the trip's list has gained anything from the advance that
            // was given up.
            EXPECT_EQ(links(), 0);
            EXPECT_TRUE(d.Q_AdiantamentoViagem->IsEmpty());
        }

        double id = 0;
        Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
            preenche(640);
            // The key is already assigned while the advance is in insert; it is kept here to find
            // the link after the dialog has gone.
            id = m.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat();
            Click(a->B_Grava);
        });
        Click(d.SpeedButton7);
        Script.Verify();
        ASSERT_GT(id, 0);
        EXPECT_EQ(links(), 1);
        EXPECT_EQ(
            conta("SELECT COUNT(*) FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = :ID "
                  "AND ID_ADIANTAMENTO_FORNECEDOR = " +
                      std::to_string(std::int64_t(id)),
                  v),
            1);
        db::TQuery& q = *d.Q_AdiantamentoViagem;
        ASSERT_EQ(q.RecordCount(), 1);
        // The trip's list was read again after the add, so it shows the new advance without the
        // tab being reopened.
        EXPECT_DOUBLE_EQ(q.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat(), id);
        EXPECT_EQ(d.cxGrid3DBTableView1->RowText(0, u"VALOR_ADIANTAMENTO"_s), u"640,00"_s);
        EXPECT_EQ(d.cxGrid3DBTableView1->RowText(0, u"DESCRICAO_FORNECEDOR"_s),
                  u"EMBALAGENS CENTRO-OESTE LTDA"_s);
        d.MainTable->Cancel();
    });
}

// Modifying an advance narrows the hidden list's statement to that advance with one WHERE line, kept
// as it is for the next modify and the next add.
TEST_F(Detalhe, ModifyingAnAdvanceLeavesTheListNarrowedAndALaterAddStillWorks)
{
    // Follows the hidden list's statement through two modifies and an add. The detail keeps the
    // text it first found in SQL_AdiantamentFornecedor and builds each narrowed statement from
    // that copy.
    const std::int64_t v = viagem();
    const double a = adiantamento(v, 500);
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        d.PageControl1->setCurrentIndex(2);
        TF_AdiantamentoFornecedorDetalhe* det = F_AdiantamentoFornecedorDetalhe;
        db::TQuery& m = *F_AdiantamentoFornecedor->MainTable;
        const QStringList original = m.SQL();
        // Nothing is kept until the first modify, so an empty text means that the statement in the
        // list is still the original one.
        EXPECT_TRUE(d.SQL_AdiantamentFornecedor.isEmpty());
        // The expected statement is the original with a single line at its end, compared line by
        // line with what the query holds.
        QStringList estreito = original;
        estreito << u" WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR "_s;

        Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
            EXPECT_EQ(m.State(), db::dsEdit);
            // The narrowed statement finds one row, so the form stands on the trip's advance and
            // not on whichever one the list would begin with.
            EXPECT_EQ(m.RecordCount(), 1);
            EXPECT_DOUBLE_EQ(m.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat(), a);
            EXPECT_FALSE(det->B_Novo->isEnabled());
            m.FieldByName(u"OBSERVACAO"_s).SetAsString(u"Conferido na volta."_s);
            m.FieldByName(u"VALOR_ADIANTAMENTO"_s).SetAsFloat(550);
            Click(det->B_Grava);
        });
        Click(d.SpeedButton9);
        Script.Verify();
        EXPECT_EQ(m.SQL(), estreito);
        EXPECT_EQ(d.SQL_AdiantamentFornecedor, original.join(u'\n'));
        EXPECT_EQ(
            conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = "
                  ":ID AND OBSERVACAO = 'Conferido na volta.' AND VALOR_ADIANTAMENTO = 550",
                  std::int64_t(a)),
            1);
        ASSERT_EQ(d.Q_AdiantamentoViagem->RecordCount(), 1);
        // The trip's own list was read again after the save and shows 550 in place of 500.
        EXPECT_EQ(d.cxGrid3DBTableView1->RowText(0, u"VALOR_ADIANTAMENTO"_s), u"550,00"_s);

        // a second modify starts again from the statement first found: one WHERE line, not two
        Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
            EXPECT_DOUBLE_EQ(m.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat(), a);
            Click(det->B_Sair);
        });
        Click(d.SpeedButton9);
        Script.Verify();
        EXPECT_EQ(m.SQL(), estreito);

        // an add on the narrowed statement
        double novo = 0;
        Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
            EXPECT_EQ(m.State(), db::dsInsert);
            // Taken during the insert, so that the new advance can be recognised among the trip's
            // afterwards.
            novo = m.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat();
            m.FieldByName(u"CODIGO_FORNECEDOR"_s).SetAsInteger(113);
            det->DBEdit1Exit(det->DBEdit1);
            m.FieldByName(u"VALOR_ADIANTAMENTO"_s).SetAsFloat(250);
            Click(det->B_Grava);
        });
        Click(d.SpeedButton7);
        Script.Verify();
        ASSERT_GT(novo, 0);
        EXPECT_EQ(m.SQL(), estreito);
        // A set, because the order in which the query gives the two advances does not matter here.
        std::set<double> ids;
        db::TQuery& q = *d.Q_AdiantamentoViagem;
        for (q.First(); !q.Eof(); q.Next())
            ids.insert(q.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat());
        EXPECT_EQ(ids, (std::set<double>{a, novo}));
        // The total covers the modified and the new advance: 550 + 250 = 800.
        EXPECT_DOUBLE_EQ(q.FieldByName(u"T_VALOR_ADIANTAMENTO"_s).AsFloat(), 800);
        d.MainTable->Cancel();
    });
}

// Viewing a revenue opens its own dialog on that revenue, read-only with "Sair" enabled, and leaving
// it changes nothing.
TEST_F(Detalhe, ViewingARevenueShowsItReadOnlyAndChangesNothing)
{
    const std::int64_t v = viagem(900);
    // a whole document of the demo's, and a title as the receivable service stores it
    const std::int64_t ctrc = std::int64_t(
        conta("SELECT MIN(ID_FRETE_CTRC) FROM NIMBO_PEC.FRETE_CTRC WHERE ID_VIAGEM_TRANSPORTADORA IS NULL "
              "AND CODIGO_EMPRESA = 1 AND SITUACAO = 'P' AND :ID = :ID",
              v));
    ASSERT_GT(ctrc, 0);
    // The document is linked by hand before the snapshot is taken, so the link itself is not seen
    // as a change.
    session->execute("UPDATE NIMBO_PEC.FRETE_CTRC SET ID_VIAGEM_TRANSPORTADORA = " + std::to_string(v) +
                     " WHERE ID_FRETE_CTRC = " + std::to_string(ctrc));
    const std::int64_t titulo = session->nextValue("NIMBO_FIN.SQ_TITULO_RECEBER");
    const double d0 = dbserver::daysFromCivil(kDia.year(), kDia.month(), kDia.day(), 0, 0, 0);
    dbserver::Binds b{{"T", dbserver::Value(titulo)},
                      {"DATA", dbserver::Value::date(d0)},
                      {"R", dbserver::Value(session->nextValue("NIMBO_VEN.SQ_RECEITA_VIAGEM"))},
                      {"V", dbserver::Value(v)}};
    session->execute(
        "INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_EMPRESA_LOCAL, NUMERO_TITULO, ID_ENTIDADE, CODIGO_CLIENTE, "
        "SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, VALOR, "
        "ORIGEM, MANUAL, CODIGO_EMPENHO, CODIGO_INDICE, MULTA, MORA_DIARIA, DESCONTO, DESPESAS, "
        "ABATIMENTO, USUARIO_CRIACAO, DATA_CRIACAO) VALUES (:T, 1, 1, 'FV-2', 102, 102, 1, :DATA, "
        ":DATA + 30, :DATA + 30, 400, 'F', 0, 41101, 1, 0, 0, 0, 0, 0, 'NIMBO', :DATA)",
        b);
    session->execute("INSERT INTO NIMBO_VEN.RECEITA_VIAGEM (ID_RECEITA_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
                     "ID_ENTIDADE_DESTINATARIO, SEQUENCIAL_TITULO_RECEBER, TIPO_VIAGEM, PESO) "
                     "VALUES (:R, :V, 102, :T, 'V', 1200)",
                     b);
    // A snapshot of every column of the rows the dialogs could touch: the title, the document, the
    // trip's revenue row and the trip. Comparing texts needs no list of columns to keep up to
    // date.
    const auto estado = [&] {
        return linhas("SELECT * FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :ID",
                      titulo) +
               linhas("SELECT * FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", ctrc) +
               linhas("SELECT * FROM NIMBO_VEN.RECEITA_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = :ID", v) +
               linhas("SELECT * FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                      v);
    };
    const std::string antes = estado();

    struct Caso
    {
        const char* tipo;
        const char* dialogo;
    };
    // The kind of the revenue decides which form opens, so each case pairs the row type with the
    // form's name. Each opens the trip anew.
    for (const Caso& c : {Caso{"T", "F_Titulo_Receber_Novo_Detalhe"}, Caso{"F", "F_Fretes_CTRC_Detalhe"}}) {
        SCOPED_TRACE(c.tipo);
        detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
            ASSERT_TRUE(d.Q_FreteCTRC->Locate(u"TIPO_REGISTRO"_s, QString::fromLatin1(c.tipo)));
            bool mostrado = false;
            Script.WhenModal(QString::fromLatin1(c.dialogo), [&](TForm& f) {
                mostrado = true;
                EXPECT_TRUE(Find<TSpeedButton>(&f, u"B_Sair"_s)->isEnabled());
                // The driver receives a plain TForm; the row type says which class it really is,
                // so the cast has to follow it.
                if (c.tipo[0] == 'T') {
                    auto& t = static_cast<TF_Titulo_Receber_Novo_Detalhe&>(f);
                    ASSERT_NE(F_Titulo_Receber_Novo, nullptr);
                    // The title's detail stands on a list form of its own, created for this view
                    // and marked as being for consultation. Its query is narrowed to the one
                    // title.
                    EXPECT_TRUE(F_Titulo_Receber_Novo->consulta);
                    db::TQuery& q = *F_Titulo_Receber_Novo->Q_Titulo_Receber;
                    EXPECT_EQ(q.RecordCount(), 1);
                    EXPECT_EQ(q.FieldByName(u"CHAVE"_s).AsInteger(), titulo);
                    EXPECT_EQ(q.FieldByName(u"NUMERO_TITULO"_s).AsString(), u"FV-2"_s);
                    EXPECT_FALSE(t.Grava1->isEnabled());
                    EXPECT_FALSE(t.Novo1->isEnabled());
                    for (QWidget* w : {static_cast<QWidget*>(t.DBEdit2), static_cast<QWidget*>(t.DBEdit3),
                                       static_cast<QWidget*>(t.DBEdit17)})
                        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
                } else {
                    auto& t = static_cast<TF_Fretes_CTRC_Detalhe&>(f);
                    ASSERT_NE(t.MainTable, nullptr);
                    EXPECT_EQ(t.MainTable->RecordCount(), 1);
                    EXPECT_EQ(t.MainTable->FieldByName(u"ID_FRETE_CTRC"_s).AsInteger(), ctrc);
                    EXPECT_FALSE(t.Grava1->isEnabled());
                    EXPECT_FALSE(t.Novo1->isEnabled());
                }
                Click(Find<TSpeedButton>(&f, u"B_Sair"_s));
            });
            Click(d.SpeedButton3);
            Script.Verify();
            EXPECT_TRUE(mostrado);
            // the per-use forms are gone
            EXPECT_EQ(F_Titulo_Receber_Novo, nullptr);
            EXPECT_EQ(F_Fretes_CTRC_Detalhe, nullptr);
            EXPECT_EQ(d.Q_FreteCTRC->RecordCount(), 2);
            d.MainTable->Cancel();
        });
        // Compared after each kind, so a change can be put down to the dialog that caused it.
        EXPECT_EQ(estado(), antes);
    }
}

// The demo's settlement trip opened from the trip list by "&Detalhes" (Alt+D), the revenue grid
// focused; the driver runs while the detail shows.
void detalheDaViagemDemo(vcl::testing::DialogScript& script,
                         const std::function<void(TF_FechamentoViagemDetalhe&)>& driver)
{
    // Unlike lista(), this searches by company 3 and the day of the demo's trip. An ASSERT that
    // fails here leaves only this function, so callers keep a flag of their own to notice that
    // their driver did not run.
    ExecutaFechamentoViagem(false);
    TF_FechamentoViagem& f = *F_FechamentoViagem;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.DBLookupComboBox2->SetKeyValue(3);
    f.AdrockDateTimeEdit1->SetDate(QDate(2026, 12, 14));
    f.AdrockDateTimeEdit2->SetDate(QDate(2026, 12, 14));
    Click(f.b_Novo);
    ASSERT_TRUE(f.Q_ViagemTransportadora->Locate(u"ID_VIAGEM_TRANSPORTADORA"_s,
                                                 QVariant::fromValue(erp::demo::kViagemAcerto)));
    bool mostrado = false;
    script.WhenModal(u"F_FechamentoViagemDetalhe"_s, [&](TForm& form) {
        mostrado = true;
        auto& d = static_cast<TF_FechamentoViagemDetalhe&>(form);
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet1);
        // The keys that follow go to the focused control, so the grid is given the focus before
        // the driver runs.
        d.cxGrid1DBTableView1->SetFocus();
        driver(d);
        // The driver need not leave the detail: the edit is dropped and the dialog ended for it,
        // with no question asked.
        d.MainTable->Cancel();
        d.SetModalResult(mrCancel);
    });
    // The modal dialog runs inside this key press, which returns once the dialog is closed.
    QTest::keyClick(&f, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(mostrado);
}

// The revenue grid's row of that document, reached with the arrow keys from the first row.
bool vaiParaDocumento(TF_FechamentoViagemDetalhe& d, const QString& documento)
{
    db::TQuery& receitas = *d.Q_FreteCTRC;
    QTest::keyClick(d.cxGrid1DBTableView1, Qt::Key_Home, Qt::ControlModifier);
    // Moves down until the query stands on the document. Down on the last row moves no further, so
    // the limit of ten steps is what ends the search for a document that is not there; it reaches
    // the first eleven rows.
    for (int i = 0; i < 10 && receitas.FieldByName(u"DOCUMENTO"_s).AsString() != documento; ++i)
        QTest::keyClick(d.cxGrid1DBTableView1, Qt::Key_Down);
    // Checked once more, because the loop may also have ended at its limit.
    return receitas.FieldByName(u"DOCUMENTO"_s).AsString() == documento;
}

// The demo's settlement trip belongs to the transport company, which is not the first company the
// receivable list offers: its title revenue opens by Enter as that title, read-only, and Esc leaves
// it without a question.
TEST_F(Detalhe, TheDemoTripsTitleRevenueOpensAsThatTitleReadOnlyByTheKeyboard)
{
    const std::int64_t v = erp::demo::kViagemAcerto;
    const std::int64_t titulo = std::int64_t(conta(
        "SELECT SEQUENCIAL_TITULO_RECEBER FROM NIMBO_VEN.RECEITA_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
        v));
    ASSERT_GT(titulo, 0);
    // Takes the whole table, so that a change to another title would show too. The ORDER BY keeps
    // the text comparable from one reading to the next.
    const auto estado = [&] {
        return linhas(
            "SELECT * FROM NIMBO_FIN.TITULO_RECEBER WHERE :ID = :ID ORDER BY SEQUENCIAL_TITULO_RECEBER", v);
    };
    const std::string antes = estado();
    bool mostrado = false;
    detalheDaViagemDemo(Script, [&](TF_FechamentoViagemDetalhe& d) {
        ASSERT_TRUE(vaiParaDocumento(d, u"DP90001"_s));
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm& t) {
            mostrado = true;
            auto& td = static_cast<TF_Titulo_Receber_Novo_Detalhe&>(t);
            ASSERT_NE(F_Titulo_Receber_Novo, nullptr);
            db::TQuery& q = *F_Titulo_Receber_Novo->Q_Titulo_Receber;
            EXPECT_EQ(q.RecordCount(), 1);
            EXPECT_EQ(q.FieldByName(u"CHAVE"_s).AsInteger(), titulo);
            EXPECT_EQ(q.FieldByName(u"NUMERO_TITULO"_s).AsString(), u"DP90001"_s);
            // The title belongs to company 3, so finding it shows that the list was not held to
            // the company it offers first.
            EXPECT_EQ(q.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger(), 3);
            EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR"_s).AsFloat(), 840.00);
            EXPECT_FALSE(td.Grava1->isEnabled());
            EXPECT_FALSE(td.Novo1->isEnabled());
            EXPECT_FALSE(td.B_Grava->isEnabled());
            EXPECT_TRUE(td.B_Sair->isEnabled());
            // Either being disabled or being read-only will do; a box fails only when it would
            // take typing.
            for (TDBEdit* e : {td.DBEdit2, td.DBEdit3, td.DBEdit4, td.DBEdit17})
                EXPECT_FALSE(e->isEnabled() && !e->ReadOnly()) << e->objectName().toStdString();
            // a title only looked at asks nothing when left
            QWidget* foco = QApplication::focusWidget();
            // The key goes to the focused control if that belongs to this dialog and otherwise to
            // the dialog itself, since the focus may still be on the window beneath or nowhere.
            QTest::keyClick(foco && foco->window() == &t ? foco : &t, Qt::Key_Escape);
        });
        // Lets pending focus events settle, since Press() sends the key to whatever has the focus.
        Application->ProcessMessages();
        ASSERT_EQ(QApplication::focusWidget(), d.cxGrid1DBTableView1);
        Press(Qt::Key_Return);
        Script.Verify();
        EXPECT_EQ(F_Titulo_Receber_Novo, nullptr);
        // the keyboard is back in the detail, on the grid the title was opened from
        Application->ProcessMessages();
        EXPECT_EQ(QApplication::activeWindow(), &d);
        EXPECT_EQ(QApplication::focusWidget(), d.cxGrid1DBTableView1);
    });
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(estado(), antes);
}

// Each freight document of the demo's settlement trip opens by Enter in the freight detail with its
// parties and its cargo.
TEST_F(Detalhe, TheDemoTripsFreightDocumentsOpenWithTheirPartiesAndCargo)
{
    struct Caso
    {
        const char* documento;
        // The description of the cargo, which the detail has to bring along with the document.
        const char* natureza;
    };
    for (const Caso& c : {Caso{"19001", "CARNE BOVINA RESFRIADA"}, Caso{"19002", "CARNE BOVINA RESFRIADA"},
                          Caso{"19003", "FARINHA DE CARNE E OSSOS"}}) {
        SCOPED_TRACE(c.documento);
        bool mostrado = false;
        detalheDaViagemDemo(Script, [&](TF_FechamentoViagemDetalhe& d) {
            ASSERT_TRUE(vaiParaDocumento(d, QString::fromLatin1(c.documento)));
            Script.WhenModal(u"F_Fretes_CTRC_Detalhe"_s, [&](TForm& form) {
                mostrado = true;
                auto& t = static_cast<TF_Fretes_CTRC_Detalhe&>(form);
                ASSERT_NE(t.MainTable, nullptr);
                db::TDataSet& m = *t.MainTable;
                EXPECT_EQ(m.RecordCount(), 1);
                EXPECT_EQ(m.FieldByName(u"NUMERO_CTRC"_s).AsString(), QString::fromLatin1(c.documento));
                // The parties are only asked to be filled; the cargo is compared with its exact
                // text.
                EXPECT_FALSE(m.FieldByName(u"NOME_REMETENTE"_s).AsString().isEmpty());
                EXPECT_FALSE(m.FieldByName(u"NOME_DESTINATARIO"_s).AsString().isEmpty());
                EXPECT_EQ(m.FieldByName(u"DESCRICAO_NATUREZA"_s).AsString(), QString::fromUtf8(c.natureza));
                EXPECT_FALSE(t.Grava1->isEnabled());
                Click(Find<TSpeedButton>(&form, u"B_Sair"_s));
            });
            QTest::keyClick(d.cxGrid1DBTableView1, Qt::Key_Return);
            Script.Verify();
        });
        EXPECT_TRUE(mostrado);
        // Each pass opens the list anew. The global is cleared by hand along with the form, or the
        // next ExecutaFechamentoViagem() would find a pointer to a form already freed.
        F_FechamentoViagem->Free();
        F_FechamentoViagem = nullptr;
    }
}

} // namespace

// Closing a trip and undoing it, as a user walks it: the trip's state is what the
// database holds after each, so leaving asks nothing, the list shows the trip closed (no delete),
// and opened again it is read-only; after the undo it is pending again.
TEST_F(Detalhe, AClosingAndItsUndoLeaveTheTripAsTheDatabaseHoldsItWithNoQuestion)
{
    const std::int64_t v = viagem();
    adiantamento(v, 100);
    item(v, 1, 158.3);
    // The list is opened and searched only once. What it shows after each dialog therefore comes
    // from the detail's own work and not from a new search.
    TF_FechamentoViagem& f = lista(v);
    db::TQuery& q = *f.Q_ViagemTransportadora;
    // Unlike detalhe(), this reuses the open list and leaves by B_Sair, so a wrongly remembered
    // change would bring up the question.
    const auto abre = [&](const std::function<void(TF_FechamentoViagemDetalhe&)>& driver) {
        bool mostrado = false;
        Script.WhenModal(u"F_FechamentoViagemDetalhe"_s, [&](TForm& t) {
            mostrado = true;
            driver(*F_FechamentoViagemDetalhe);
            // leaving asks nothing, since nothing was typed
            Click(F_FechamentoViagemDetalhe->B_Sair);
            EXPECT_NE(t.ModalResult(), mrNone);
        });
        Click(f.b_detalhe);
        EXPECT_TRUE(mostrado);
    };
    abre([&](TF_FechamentoViagemDetalhe& d) {
        EXPECT_FALSE(d.p_fechado);
        fechamento(d);
        // The advance falls short of the expense: 100 - 158.3 = -58.3, so the closing asks for the
        // payable's commitment and due date.
        EXPECT_DOUBLE_EQ(d.Total(), -58.3);
        digita(d.Edit3, u"31101"_s, [&] { d.Edit3Exit(d.Edit3); });
        digita(d.cxDateEdit2, QDate(2026, 12, 30));
        Click(d.b_FecharFrete);

        ASSERT_TRUE(fechada(v));
        EXPECT_EQ(d.b_FecharFrete->Caption(), u"&Desfaz Fechamento"_s);
        EXPECT_FALSE(d.MainTable->FieldByName(u"DATA_FECHAMENTO_FRETE"_s).IsNull());
    });
    EXPECT_TRUE(fechada(v));
    EXPECT_EQ(q.State(), db::dsBrowse);
    // The closing was written by the package, not by this query, so the row has to show the new
    // date with no change of its own left to save.
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_FALSE(q.FieldByName(u"DATA_FECHAMENTO_FRETE"_s).IsNull());
    EXPECT_FALSE(f.b_Exclui->isEnabled());
    // The payable carries the amount owed without its sign.
    EXPECT_DOUBLE_EQ(
        conta("SELECT VALOR FROM NIMBO_FIN.TITULO_PAGAR WHERE ID_VIAGEM_TRANSPORTADORA = :ID", v), 58.3);

    // opened again: closed, read-only; the undo makes it pending in the list too
    abre([&](TF_FechamentoViagemDetalhe& d) {
        EXPECT_TRUE(d.p_fechado);
        EXPECT_EQ(d.b_FecharFrete->Caption(), u"&Desfaz Fechamento"_s);
        EXPECT_FALSE(d.SpeedButton5->isEnabled());
        Click(d.b_FecharFrete);
        ASSERT_FALSE(fechada(v));
        EXPECT_EQ(d.b_FecharFrete->Caption(), u"&Fechar Frete"_s);
    });
    EXPECT_FALSE(fechada(v));
    EXPECT_EQ(q.State(), db::dsBrowse);
    EXPECT_TRUE(q.FieldByName(u"DATA_FECHAMENTO_FRETE"_s).IsNull());
    // The delete button follows the row's closing date, so the undo made inside the detail has to
    // be seen by the list as well.
    EXPECT_TRUE(f.b_Exclui->isEnabled());
    EXPECT_EQ(postado(v), std::make_pair(0.0, 0.0));
}

// Two workstations on one trip: the other saves its KM Final while this one has the trip open.
// Leaving it untouched asks nothing and writes nothing; a KM Final typed over the other's is
// refused with the layer's message, the typed value kept on screen; a column the other did not
// change is saved as ever.
TEST_F(Detalhe, ASaveOverAnotherWorkstationsChangeIsRefusedAndNothingIsLost)
{
    const std::int64_t v = viagem();
    // Known starting readings, so that each later value tells who wrote it: 120500 and 120800 the
    // other station, 120600 and 120100 this one.
    session->execute("UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET KM_INICIAL = 120000, KM_FINAL = 120300 "
                     "WHERE ID_VIAGEM_TRANSPORTADORA = " +
                     std::to_string(v));
    // what the database holds, read by a third session (this one's lists keep reading as they opened)
    const auto km = [&] {
        // Opened anew for each reading and given up afterwards, so that it sees the state at that
        // moment.
        auto leitura = testsupport::openErp(databaseWhere(), "MSANTOS", false);
        return leitura
            ->scalar(
                "SELECT KM_FINAL FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
                dbserver::Binds{{"ID", dbserver::Value(v)}})
            .toDouble();
    };
    const auto outraEstacao = [&](int kmFinal) {
        auto estacao = testsupport::openErp(databaseWhere(), "MSANTOS", false);
        estacao->execute("UPDATE NIMBO_VEN.VIAGEM_TRANSPORTADORA SET KM_FINAL = " + std::to_string(kmFinal) +
                         " WHERE ID_VIAGEM_TRANSPORTADORA = " + std::to_string(v));
    };
    // only looked at
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        // The change is made after the detail has read the trip, so the row on screen is already
        // out of date when it is left.
        outraEstacao(120500);
        Click(d.B_Sair);
        EXPECT_NE(d.ModalResult(), mrNone);
    });
    // The other's value is intact: leaving did not send back the older 120300 that was on screen.
    EXPECT_DOUBLE_EQ(km(), 120500);

    // the trip as read before the other's save: a KM Final typed over it is refused
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        outraEstacao(120800);
        // Type() sends keys to the focused control, so the window has to be active before the box
        // can take them.
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.DBEdit4->SetFocus();
        // The old reading is selected, so the typed one replaces it and is not added to it.
        d.DBEdit4->SelectAll();
        vcl::testing::Type(u"120600"_s);
        QString erro;
        // The refusal comes in the error form, so its text is read from the memo there and
        // compared after the click returns.
        Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
            erro = e.findChild<TMemo*>(u"Memo1"_s)->Text();
            e.SetModalResult(mrOk);
        });
        Click(d.B_Grava);
        EXPECT_EQ(erro, u"O registro não existe mais: foi excluído ou alterado por outro usuário. Os dados "
                        u"informados continuam na tela."_s);
        // The typed value has to outlive the refused save in the dataset, while the database keeps
        // the other's 120800.
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName(u"KM_FINAL"_s).AsFloat(), 120600);
        EXPECT_DOUBLE_EQ(km(), 120800);
        // The refused change still counts as unsaved, so leaving asks. Answering No drops it and
        // keeps the other's reading.
        Script.Expect(mtConfirmation, u"Dados alterados. Deseja gravar o registro?"_s).Answer(mrNo);
        Click(d.B_Sair);
    });
    EXPECT_DOUBLE_EQ(km(), 120800);

    // another column than the other's: saved
    detalhe(v, [&](TF_FechamentoViagemDetalhe& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.DBEdit3->SetFocus();
        d.DBEdit3->SelectAll();
        vcl::testing::Type(u"120100"_s);
        Click(d.B_Grava);
    });
    // KM_INICIAL went from the 120000 set at the start to the typed value.
    EXPECT_DOUBLE_EQ(conta("SELECT KM_INICIAL FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE "
                           "ID_VIAGEM_TRANSPORTADORA = :ID",
                           v),
                     120100);
}
