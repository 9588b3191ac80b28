// The trip list as a user works it: the filter and its state boxes, the colours of closed trips, the
// buttons that follow the focused trip, a new trip's defaults, the category rule and opening a trip
// in the detail.

#include "platform/dbserver/Functions.h"
#include "platform/lang/Translation.h"
#include "platform/vcl/Application.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"
#include "tests/support/PluginScreen.h"

#include <QDate>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <set>

using namespace vcl;
using namespace vcl::testing;

namespace {

// A day far from the demo's trips, which lie around the day the demo was built.
const QDate kDia(2020, 3, 10);

// The tests write their trips straight to the database through `session`, open the list on them
// and then work its controls. The list reads the table when it opens or searches, so a trip
// inserted while it is open shows up after the next search and not before.
class Lista : public testsupport::PluginScreenTest
{
protected:
    // A trip of the company, settled on `dia`; closed when `fechada`.
    std::int64_t viagem(QDate dia, bool fechada, int empresa = 1)
    {
        // The id comes from the sequence that also numbers the trips started in the list, so
        // several trips on one day do not collide and a test can tell its own rows from the
        // demo's.
        const std::int64_t id = session->nextValue("NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA");
        // The date is a count of days, so adding 1 below gives the next day: a closed trip settled
        // on 10/03/2020 was closed on 11/03/2020. An open trip binds a null instead, and that null
        // is what makes it pending.
        const double d = dbserver::daysFromCivil(dia.year(), dia.month(), dia.day(), 0, 0, 0);
        dbserver::Binds b{{"ID", dbserver::Value(id)},
                          {"EMPRESA", dbserver::Value(empresa)},
                          {"DATA", dbserver::Value::date(d)},
                          {"FECHADA", fechada ? dbserver::Value::date(d + 1) : dbserver::Value()}};
        // One :EMPRESA fills both company columns. Carrier, driver, plate and freight are the same
        // for all these trips, so the tests tell them apart by id, and the value 1234.5 is the one
        // the formatting check later reads as "1.234,50".
        session->execute(
            "INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_MOTORISTA, PLACA_VEICULO, "
            "VALOR_FRETE, DATA_FECHAMENTO_FRETE) VALUES (:ID, :EMPRESA, :EMPRESA, :DATA, 1, 1, "
            "'RTA4B21', 1234.5, :FECHADA)",
            b);
        return id;
    }

    // The entry point leaves the new form in the global F_FechamentoViagem and returns while it is
    // open, so the test can go on working it. The first search has run by then: trips meant for
    // the first show must be inserted before this call.
    TF_FechamentoViagem& abre()
    {
        ExecutaFechamentoViagem(false);
        EXPECT_TRUE(F_FechamentoViagem);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(F_FechamentoViagem));
        return *F_FechamentoViagem;
    }

    // Searches one day as the user does: both dates typed, then "&Localiza".
    void busca(TF_FechamentoViagem& f, QDate dia)
    {
        f.AdrockDateTimeEdit1->SetDate(dia);
        f.AdrockDateTimeEdit2->SetDate(dia);
        // Member names and captions are crossed in this form: b_Novo is the button that searches,
        // while B_Localiza starts a new trip.
        Click(f.b_Novo);
    }

    // The trip of the focused row.
    static std::int64_t atual(TF_FechamentoViagem& f)
    {
        // The grid's focus and the query's current record move together, so the query is read
        // here. After a delete or a failed delete this tells which trip the focus ended on.
        return f.Q_ViagemTransportadora->FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).AsInteger();
    }

    // The name of the control that has the keyboard.
    static QString foco()
    {
        // The widget with the keyboard can be an unnamed inner part of a control, such as an
        // editor or a viewport. The loop climbs to the nearest ancestor that has a name; with no
        // focus at all the result is empty.
        QWidget* w = QApplication::focusWidget();
        while (w && w->objectName().isEmpty())
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }

    // Reads the grid's rows and not the query, so it reports what the user sees. The result is a
    // set: the order of the rows does not matter, and a row shown twice would count once, which is
    // why some tests also check RowCount.
    std::set<std::int64_t> mostradas(TF_FechamentoViagem& f)
    {
        std::set<std::int64_t> ids;
        TcxGridDBTableView& v = *f.cxGrid1DBTableView1;
        for (int r = 0; r < v.RowCount(); ++r)
            ids.insert(v.RowValue(r, QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).toLongLong());
        return ids;
    }

    // Asks the database and not the list's query, so a trip taken off the screen without its
    // delete being sent still counts as present.
    bool naBase(std::int64_t id)
    {
        return session
                   ->scalar("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE "
                            "ID_VIAGEM_TRANSPORTADORA = :ID",
                            dbserver::Binds{{"ID", dbserver::Value(id)}})
                   .integer() == 1;
    }
};

TEST_F(Lista, FirstShowHoldsTodaysPendingTripsOfTheSessionsCompany)
{
    const QDate hoje = testsupport::defaultNow().date();
    // The second and third trips each differ from the first in one respect, the closing date or
    // the company. If one of them appears, the condition that failed is known at once.
    const std::int64_t pendente = viagem(hoje, false), fechada = viagem(hoje, true),
                       outra = viagem(hoje, false, 3);
    TF_FechamentoViagem& f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Fechamento de Viagem"));
    EXPECT_EQ(f.AdrockDateTimeEdit1->Date(), hoje);
    EXPECT_EQ(f.AdrockDateTimeEdit2->Date(), hoje);
    EXPECT_EQ(f.DBLookupComboBox2->KeyValue().toInt(), 1);
    EXPECT_TRUE(f.CheckBox1->Checked());
    EXPECT_FALSE(f.CheckBox3->Checked());
    // Membership is tested here and not the whole set, because the demo may have trips of its own
    // around this day. The tests on kDia can compare the whole set.
    const std::set<std::int64_t> ids = mostradas(f);
    EXPECT_TRUE(ids.count(pendente));
    EXPECT_FALSE(ids.count(fechada));
    EXPECT_FALSE(ids.count(outra));
    db::TQuery& q = *f.Q_ViagemTransportadora;
    // Walks all the rows found, the demo's included, so the filter is checked on trips this test
    // did not create.
    for (q.First(); !q.Eof(); q.Next()) {
        EXPECT_EQ(q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(), 1);
        EXPECT_EQ(q.FieldByName(QStringLiteral("DATA")).AsDateTime().date(), hoje);
        EXPECT_TRUE(q.FieldByName(QStringLiteral("DATA_FECHAMENTO_FRETE")).IsNull());
    }

    // the captions do not follow the component names
    const std::pair<TSpeedButton*, const char*> botoes[] = {{f.B_Localiza, "&Novo"},
                                                            {f.b_detalhe, "&Detalhes"},
                                                            {f.b_imprime, "&Imprime"},
                                                            {f.b_Exclui, "&Exclui"},
                                                            {f.b_Novo, "&Localiza"}};
    for (const auto& [botao, titulo] : botoes)
        EXPECT_EQ(botao->Caption(), QString::fromLatin1(titulo)) << botao->Name().toStdString();
    // every statement the list sends carries the screen's tag
    for (const QStringList& sql :
         {f.Q_Empresa->SQL(), f.Q_ViagemTransportadora->SQL(), f.Upd_ViagemTransportadora->InsertSQL,
          f.Upd_ViagemTransportadora->ModifySQL, f.Upd_ViagemTransportadora->DeleteSQL})
        EXPECT_TRUE(sql.join('\n').contains(QStringLiteral("/*PRG# 8241*/"))) << sql.join('\n').toStdString();
    // Portuguese only: the list carries no translation component of its own
    EXPECT_TRUE(f.findChildren<lang::TsiLang*>(Qt::FindDirectChildrenOnly).isEmpty());
}

// With both boxes cleared the list keeps the result of the search before, so what it shows depends
// on the path and not just on the boxes. The list opens with "Pendentes" checked and "Fechados"
// not, and the steps start from there.
TEST_F(Lista, TheStateBoxesChooseTheTripsAndNeitherKeepsTheLastState)
{
    const std::int64_t p = viagem(kDia, false), fe = viagem(kDia, true);
    TF_FechamentoViagem& f = abre();
    busca(f, kDia);
    ASSERT_EQ(mostradas(f), (std::set<std::int64_t>{p}));

    struct Passo
    {
        // The component name of the box to click. A click flips the box from wherever the previous
        // step left it, so the steps cannot be reordered or dropped one by one.
        const char* clique;
        std::set<std::int64_t> viagens;
    };
    const Passo passos[] = {
        {"CheckBox3", {p, fe}}, // both: all
        {"CheckBox1", {fe}},    // "Fechados" only
        {"CheckBox3", {fe}},    // neither: as the search before
        {"CheckBox1", {p}},     // "Pendentes" only
        {"CheckBox1", {p}},     // neither again
        {"CheckBox3", {fe}},
    };
    for (const Passo& passo : passos) {
        TCheckBox* box = Find<TCheckBox>(&f, QString::fromLatin1(passo.clique));
        // The click alone must renew the rows; no "&Localiza" follows. In the third step clearing
        // "Pendentes" has left {fe}, and clearing "Fechados" as well must not empty the list or
        // bring p back.
        Click(box);
        EXPECT_EQ(mostradas(f), passo.viagens) << passo.clique << " -> Pendentes " << f.CheckBox1->Checked()
                                               << ", Fechados " << f.CheckBox3->Checked();
    }
}

TEST_F(Lista, AClosedTripIsRedUnlessFocusedAndCannotBeDeleted)
{
    const std::int64_t p = viagem(kDia, false), fe = viagem(kDia, true);
    TF_FechamentoViagem& f = abre();
    // Set before the search so that both states are asked for: "Pendentes" is already checked from
    // the opening.
    f.CheckBox3->SetChecked(true);
    busca(f, kDia);
    TcxGridDBTableView& v = *f.cxGrid1DBTableView1;
    ASSERT_EQ(v.RowCount(), 2);
    // Both trips have the same date, so their order in the grid is not assumed. The row of the
    // pending one is looked up, and with exactly two rows the closed one is at 1 minus that.
    const int linhaP = v.RowValue(0, QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).toLongLong() == p ? 0 : 1;
    const int linhaF = 1 - linhaP;
    ASSERT_EQ(v.RowValue(linhaF, QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).toLongLong(), fe);
    const int coluna = v.ColumnByField(QStringLiteral("MOTORISTA_NOME"))->Index();

    struct Caso
    {
        int focada;
        bool exclui;
    };
    for (const Caso c : {Caso{linhaP, true}, Caso{linhaF, false}}) {
        // DataRow turns a row of the view into a record index counted from 0, while SetRecNo
        // counts from 1. A view row that stands for data row 0 therefore needs record 1.
        f.Q_ViagemTransportadora->SetRecNo(v.DataRow(c.focada) + 1);
        const int outra = 1 - c.focada;
        // The focus colours win over the red. With the pending trip focused the closed one is red;
        // with the closed trip focused it turns white on blue like any other, and the pending one
        // is black.
        const TCellStyle focada = v.StyleOf(c.focada, coluna), resto = v.StyleOf(outra, coluna);
        EXPECT_EQ(focada.Background, QColor(10, 36, 106));
        EXPECT_EQ(focada.FontColor, QColor(Qt::white));
        EXPECT_EQ(resto.FontColor, outra == linhaF ? QColor(Qt::red) : QColor(Qt::black));
        // The delete button follows the focused trip, so moving the record is enough to switch it,
        // without a search or a click.
        EXPECT_EQ(f.b_Exclui->isEnabled(), c.exclui);
    }
    EXPECT_EQ(v.TextOf(linhaF, v.ColumnByField(QStringLiteral("VALOR_FRETE"))->Index()),
              QStringLiteral("1.234,50"));
    EXPECT_EQ(v.TextOf(linhaF, v.ColumnByField(QStringLiteral("DATA"))->Index()),
              QStringLiteral("10/03/2020"));

    // the pending trip goes, after the question
    f.Q_ViagemTransportadora->SetRecNo(v.DataRow(linhaP) + 1);
    // The answer has to be queued before the click, because the question comes up while the click
    // is still being handled.
    Script.Expect(mtConfirmation, QStringLiteral("Deseja excluir registro?")).Answer(mrYes);
    Click(f.b_Exclui);
    EXPECT_FALSE(naBase(p));
    EXPECT_TRUE(naBase(fe));
    EXPECT_EQ(mostradas(f), (std::set<std::int64_t>{fe}));
    // The closed trip is the one row left and takes the focus, so the button must go off by itself
    // after the delete.
    EXPECT_FALSE(f.b_Exclui->isEnabled());
}

TEST_F(Lista, AnEmptyResultDisablesDetalhes)
{
    TF_FechamentoViagem& f = abre();
    busca(f, kDia);
    EXPECT_EQ(f.cxGrid1DBTableView1->RowCount(), 0);
    EXPECT_FALSE(f.b_detalhe->isEnabled());
    EXPECT_FALSE(f.b_Exclui->isEnabled());
    // Inserted with the list already open: the buttons must come back on from the second search,
    // not from the opening. The search of the next day then finds nothing and must turn
    // "&Detalhes" off again.
    viagem(kDia, false);
    busca(f, kDia);
    EXPECT_TRUE(f.b_detalhe->isEnabled());
    EXPECT_TRUE(f.b_Exclui->isEnabled());
    busca(f, kDia.addDays(1));
    EXPECT_FALSE(f.b_detalhe->isEnabled());
}

TEST_F(Lista, ANewTripTakesTheCompanysOwnCarrierWhenThereIsOne)
{
    TF_FechamentoViagem& f = abre();
    struct Caso
    {
        int empresa;
        // Null means that the carrier field must stay empty in the new trip.
        QVariant transportadora; // company 3 is a transport company with its carrier record
    };
    for (const Caso& c : {Caso{1, QVariant()}, Caso{3, QVariant(3)}}) {
        SCOPED_TRACE(c.empresa);
        f.DBLookupComboBox2->SetKeyValue(c.empresa);
        // Reading NEXTVAL uses up a number, so the new trip must get the one after it: if the
        // query gives 500, the dialog must show 501. Nothing else may draw from the sequence
        // between here and the click.
        const double proxima = double(
            session->scalar("SELECT NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA.NEXTVAL FROM DUAL").integer() + 1);
        // Set by the handler and checked after the click. If the dialog never opened, the
        // expectations inside the handler would not run and the test would pass without having
        // looked at anything.
        bool mostrado = false;
        Script.WhenModal(QStringLiteral("F_FechamentoViagemDetalhe"), [&](TForm& d) {
            mostrado = true;
            db::TQuery& q = *f.Q_ViagemTransportadora;
            // The detail works on the list's own query, so the record being inserted can be read
            // through the list's form while the dialog is open.
            EXPECT_EQ(q.State(), db::dsInsert);
            EXPECT_EQ(q.FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).AsFloat(), proxima);
            EXPECT_EQ(q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(), c.empresa);
            // The local company stays 1 even when the trip is for company 3: it does not follow
            // the company box.
            EXPECT_EQ(q.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).AsInteger(), 1);
            db::TField& t = q.FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"));
            if (c.transportadora.isNull())
                EXPECT_TRUE(t.IsNull());
            else
                EXPECT_EQ(t.AsInteger(), c.transportadora.toInt());
            EXPECT_TRUE(q.FieldByName(QStringLiteral("DATA")).IsNull());
            EXPECT_FALSE(F_FechamentoViagemDetalhe->p_fechado);
            // the defaults are the screen's, no change of the user's: leaving asks nothing
            Click(Find<TSpeedButton>(&d, QStringLiteral("B_Sair")));
        });
        Click(f.B_Localiza);
        EXPECT_TRUE(mostrado);
        // not saved: closing it leaves no trip behind
        EXPECT_FALSE(naBase(std::int64_t(proxima)));
        // Leaving must drop the started insert altogether. An insert still open or waiting in the
        // cache would spoil the next pass of the loop, which uses the same list.
        EXPECT_EQ(f.Q_ViagemTransportadora->State(), db::dsBrowse);
        EXPECT_FALSE(f.Q_ViagemTransportadora->UpdatesPending());
    }
}

TEST_F(Lista, ACategoryTheCompanyKeepsForItsSalesIsRefused)
{
    const std::int64_t p = viagem(kDia, false);
    TF_FechamentoViagem& f = abre();
    busca(f, kDia);
    ASSERT_EQ(mostradas(f), (std::set<std::int64_t>{p}));
    struct Caso
    {
        // The code typed; a null stands for an emptied box.
        QVariant codigo;
        bool aceita;
        QVariant id; // ID_CATEGORIA_VIAGEM after the post
    };
    // company 1 keeps category 40 (id 4) for its sales deliveries
    const Caso casos[] = {
        {40, false, QVariant()},
        {10, true, 1},
        {99, false, 1}, // no such category
        {QVariant(), true, 1},
    };
    // The handler is registered first and runs inside the click on b_detalhe further down, while
    // the dialog is open.
    Script.WhenModal(QStringLiteral("F_FechamentoViagemDetalhe"), [&](TForm& d) {
        db::TQuery& q = *f.Q_ViagemTransportadora;
        // The cases share one trip and build on each other. Code 40 is refused and the id stays
        // null; 10 sets it to 1; 99 is refused and leaves the 1; emptying the code is accepted and
        // also leaves the 1.
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo.toString().toStdString());
            // An accepted post leaves the query in browse and a refused one leaves it in edit, so
            // the next case enters edit only when it has to.
            if (q.State() == db::dsBrowse) q.Edit();
            {
                // Alive for this inner block alone, so the write counts as typed and the post
                // after it does not.
                db::TUserInput digitado; // as the category box writes what was typed
                q.FieldByName(QStringLiteral("COD_CATEGORIA")).SetValue(c.codigo);
            }
            if (!c.aceita) {
                Script.Expect(mtError, QStringLiteral("Categoria de Viagem Inválida ou Está configurada no "
                                                      "Cadastro de Parâmetros de Vendas !"));
                // The refusal shows its message and then breaks off the post with EAbort. The
                // record must stay in edit, so that the user can correct the code without losing
                // the rest.
                EXPECT_THROW(q.Post(), EAbort);
                EXPECT_EQ(q.State(), db::dsEdit);
            } else {
                q.Post();
                EXPECT_EQ(q.State(), db::dsBrowse);
            }
            EXPECT_EQ(q.FieldByName(QStringLiteral("ID_CATEGORIA_VIAGEM")).Value(), c.id);
        }
        // The accepted posts have not reached the table yet, so leaving still asks. Answering no
        // must discard them all, which the query after the dialog confirms: NVL turns the
        // untouched null into 0.
        Script.Expect(mtConfirmation, QStringLiteral("Dados alterados. Deseja gravar o registro?"))
            .Answer(mrNo);
        Click(Find<TSpeedButton>(&d, QStringLiteral("B_Sair")));
    });
    Click(f.b_detalhe);
    EXPECT_EQ(session
                  ->scalar("SELECT NVL(ID_CATEGORIA_VIAGEM, 0) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE "
                           "ID_VIAGEM_TRANSPORTADORA = :ID",
                           dbserver::Binds{{"ID", dbserver::Value(p)}})
                  .integer(),
              0);
}

TEST_F(Lista, DetalhesOpensAPendingTripInEditAndAClosedOneReadOnly)
{
    const std::int64_t p = viagem(kDia, false), fe = viagem(kDia, true);
    TF_FechamentoViagem& f = abre();
    f.CheckBox3->SetChecked(true);
    busca(f, kDia);
    db::TQuery& q = *f.Q_ViagemTransportadora;
    struct Caso
    {
        std::int64_t viagem;
        bool fechada;
    };
    // The closed trip is opened before and after the pending one, so flags or buttons left over
    // from the previous opening would show up in either direction.
    for (const Caso c : {Caso{fe, true}, Caso{p, false}, Caso{fe, true}}) {
        SCOPED_TRACE(c.fechada);
        ASSERT_TRUE(q.Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"), QVariant::fromValue(c.viagem)));
        Script.WhenModal(QStringLiteral("F_FechamentoViagemDetalhe"), [&](TForm& form) {
            TF_FechamentoViagemDetalhe& d = *F_FechamentoViagemDetalhe;
            EXPECT_EQ(d.MainTable, &q);
            EXPECT_EQ(d.p_fechado, c.fechada);
            // A closed trip must not be put in edit at all, while a pending one is in edit as soon
            // as the dialog shows.
            EXPECT_EQ(q.State(), c.fechada ? db::dsBrowse : db::dsEdit);
            EXPECT_TRUE(d.B_Sair->isEnabled());
            if (c.fechada) {
                EXPECT_TRUE(d.p_fechou);
                EXPECT_TRUE(d.b_FecharFrete->isEnabled());
                EXPECT_EQ(d.b_FecharFrete->Caption(), QStringLiteral("&Desfaz Fechamento"));
                EXPECT_FALSE(d.B_Novo->isEnabled());
                EXPECT_EQ(d.Q_VerificaLancamento->FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"))
                              .AsInteger(),
                          c.viagem);
                EXPECT_TRUE(d.Q_Item_Lancamento_Despesa->Active());
            } else {
                EXPECT_FALSE(d.p_fechou);
                EXPECT_EQ(d.b_FecharFrete->Caption(), QStringLiteral("&Fechar Frete"));
                EXPECT_TRUE(d.B_Novo->isEnabled());
            }
            Click(Find<TSpeedButton>(&form, QStringLiteral("B_Sair")));
        });
        // a double click on the trip's row
        TcxGridDBTableView& v = *f.cxGrid1DBTableView1;
        // RecNo counts from 1 and ViewRow takes an index from 0, hence the minus 1. The rectangle
        // is in the viewport's coordinates, so the double click is sent to the viewport and not to
        // the grid.
        const QRect linha = v.visualRect(v.model()->index(v.ViewRow(q.RecNo() - 1), 1));
        QTest::mouseDClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
        EXPECT_EQ(q.State(), db::dsBrowse);
    }
}

TEST_F(Lista, EnterOnARowOpensItsTrip)
{
    const std::int64_t p = viagem(kDia, false);
    TF_FechamentoViagem& f = abre();
    // Key events sent to the focused widget need the list to be the active window, otherwise
    // focusWidget() may be null or belong elsewhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    busca(f, kDia);
    db::TQuery& q = *f.Q_ViagemTransportadora;
    ASSERT_TRUE(q.Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"), QVariant::fromValue(p)));
    bool aberta = false;
    Script.WhenModal(QStringLiteral("F_FechamentoViagemDetalhe"), [&](TForm& form) {
        aberta = true;
        EXPECT_EQ(q.FieldByName(QStringLiteral("ID_VIAGEM_TRANSPORTADORA")).AsInteger(), p);
        Click(Find<TSpeedButton>(&form, QStringLiteral("B_Sair")));
    });
    f.cxGrid1DBTableView1->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(q.State(), db::dsBrowse);
}

TEST_F(Lista, TheReportOptionsOpenModallyAndTheDetailSavesTheTripFromItsMenu)
{
    viagem(kDia, false);
    TF_FechamentoViagem& f = abre();
    busca(f, kDia);
    Script.WhenModal(QStringLiteral("F_FechamentoViagemImprimir"), [&](TForm& r) {
        EXPECT_EQ(r.Caption(), QStringLiteral("Relatório de Acerto de Viagem"));
        EXPECT_TRUE(Find<TCheckBox>(&r, QStringLiteral("CheckBox1"))->Checked()); // "Despesas a Prazo"
        Click(Find<TSpeedButton>(&r, QStringLiteral("B_Sair")));
    });
    Click(f.b_imprime);
    Script.WhenModal(QStringLiteral("F_FechamentoViagemDetalhe"), [&](TForm& d) {
        // Ctrl+S saves the trip
        f.Q_ViagemTransportadora->FieldByName(QStringLiteral("NUMERO_VALE"))
            .SetAsString(QStringLiteral("V-9"));
        Find<TMenuItem>(&d, QStringLiteral("Grava1"))->Click();
        // Read while the dialog is still open, which shows that the menu item itself sent the trip
        // to the database and not the closing.
        EXPECT_EQ(
            session->scalar("SELECT COUNT(*) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE NUMERO_VALE = 'V-9'")
                .integer(),
            1);
        // Saving may already have ended the dialog. "B_Sair" is clicked just when the dialog is
        // still visible and has no result, so the modal loop ends in both cases.
        if (d.isVisible() && d.ModalResult() == mrNone)
            Click(Find<TSpeedButton>(&d, QStringLiteral("B_Sair")));
    });
    Click(f.b_detalhe);
}

TEST_F(Lista, TheRowsShownAreAlwaysTheCompanyShown)
{
    // One trip for each of three companies, so that the companies reached with the arrow key have
    // a row to show.
    viagem(kDia, false, 1);
    viagem(kDia, false, 2);
    viagem(kDia, false, 3);
    TF_FechamentoViagem& f = abre();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    busca(f, kDia);
    ASSERT_EQ(f.EmpresaEscolhida().toInt(), 1);
    f.DBLookupComboBox2->SetFocus();
    // the company changed with the arrow keys, the list closed: no "&Localiza" needed
    for (int vez = 0; vez < 2; ++vez) {
        const int antes = f.EmpresaEscolhida().toInt();
        QTest::keyClick(f.DBLookupComboBox2, Qt::Key_Down);
        const int agora = f.EmpresaEscolhida().toInt();
        // Guards the loop below: had the key not moved the company, the old rows would match it
        // and the check would prove nothing.
        ASSERT_NE(agora, antes);
        db::TQuery& q = *f.Q_ViagemTransportadora;
        ASSERT_TRUE(q.Active());
        EXPECT_FALSE(q.IsEmpty()) << agora;
        for (q.First(); !q.Eof(); q.Next())
            EXPECT_EQ(q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(), agora);
    }
}

TEST_F(Lista, ADateThatIsNoDateIsRefusedWhateverStartsTheSearch)
{
    viagem(kDia, false);
    TF_FechamentoViagem& f = abre();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    busca(f, kDia);
    ASSERT_EQ(f.cxGrid1DBTableView1->RowCount(), 1);
    // The same refusal is reached by the button and by its accelerator, Alt+L, pressed while the
    // keyboard is still in the date box.
    const std::function<void()> inicios[] = {
        [&] { Click(f.b_Novo); },
        [&] { QTest::keyClick(f.AdrockDateTimeEdit2, Qt::Key_L, Qt::AltModifier); },
    };
    for (const auto& inicia : inicios) {
        // the list is the active window again once the error form has gone
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.AdrockDateTimeEdit2->SetFocus();
        f.AdrockDateTimeEdit2->selectAll();
        // Only digits are typed; the box puts in the slashes, as the text checked below shows.
        // February has no 31st, so the text is complete and still no date.
        QTest::keyClicks(f.AdrockDateTimeEdit2, QStringLiteral("31022026"));
        QString mostrado;
        Script.WhenModal(QStringLiteral("F_Erro"), [&](TForm& erro) {
            mostrado = erro.Find<TMemo>(QStringLiteral("Memo1"))->Text();
            erro.SetModalResult(mrOk);
        });
        EXPECT_EQ(f.AdrockDateTimeEdit2->Text(), QStringLiteral("31/02/2026"));
        inicia();
        EXPECT_EQ(mostrado, QStringLiteral("'31/02/2026' não é uma data válida"));
        EXPECT_EQ(f.cxGrid1DBTableView1->RowCount(), 1); // the list stays as it was
        // Puts a valid date back, so that the second way of searching starts from the same state
        // as the first.
        f.AdrockDateTimeEdit2->SetDate(kDia);
    }
}

TEST_F(Lista, DeletingAPendingTripAndARefusedDelete)
{
    // the demo's trip whose load fell through: nothing holds it
    TF_FechamentoViagem& f = abre();
    db::TQuery& q = *f.Q_ViagemTransportadora;
    // The demo's dates are not fixed, so the day of this trip is looked up at run time and then
    // used as the search day.
    const dbserver::Value dia = session->scalar(
        "SELECT MIN(DATA) FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE CODIGO_EMPRESA = 1 AND OBSERVACOES = "
        "'Carga cancelada pelo cliente.'");
    ASSERT_FALSE(dia.isNull());
    const dbserver::CivilTime c = dbserver::civilFromDays(dia.toDouble());
    busca(f, QDate(c.year, c.month, c.day));
    ASSERT_TRUE(q.Locate(QStringLiteral("OBSERVACOES"), QStringLiteral("Carga cancelada pelo cliente.")));
    const std::int64_t livre = atual(f);
    ASSERT_TRUE(f.b_Exclui->isEnabled());
    Script.Expect(mtConfirmation, QStringLiteral("Deseja excluir registro?")).Answer(mrYes);
    Click(f.b_Exclui);
    EXPECT_FALSE(naBase(livre));
    EXPECT_FALSE(mostradas(f).count(livre));

    // a trip a freight document holds stays, and so does the focus on it
    const std::int64_t antes = viagem(kDia, false), presa = viagem(kDia, false), depois = viagem(kDia, false);
    dbserver::Binds prende{{"ID", dbserver::Value(presa)}};
    // Ties the first freight document without a trip to this one, which gives the database a
    // reason to refuse the delete.
    session->execute(
        "UPDATE NIMBO_PEC.FRETE_CTRC SET ID_VIAGEM_TRANSPORTADORA = :ID WHERE ID_FRETE_CTRC = "
        "(SELECT MIN(ID_FRETE_CTRC) FROM NIMBO_PEC.FRETE_CTRC WHERE ID_VIAGEM_TRANSPORTADORA IS NULL)",
        prende);
    busca(f, kDia);
    ASSERT_TRUE(q.Locate(QStringLiteral("ID_VIAGEM_TRANSPORTADORA"), QVariant::fromValue(presa)));
    QString mostrado;
    Script.Expect(mtConfirmation, QStringLiteral("Deseja excluir registro?")).Answer(mrYes);
    // Two dialogs follow one click: the question, answered yes, and then the error form. The
    // handler copies the message before closing, since the form may be gone afterwards.
    Script.WhenModal(QStringLiteral("F_Erro"), [&](TForm& erro) {
        mostrado = erro.Find<TMemo>(QStringLiteral("Memo1"))->Text();
        erro.SetModalResult(mrOk);
    });
    Click(f.b_Exclui);
    EXPECT_EQ(mostrado,
              QStringLiteral(
                  "Este registro não pode ser excluído, pois existem outros registros vinculados a ele!"));
    EXPECT_TRUE(naBase(presa));
    EXPECT_EQ(atual(f), presa);
    // The refused delete must also put the row back on the screen, not merely keep it in the
    // table.
    EXPECT_EQ(mostradas(f), (std::set<std::int64_t>{antes, presa, depois}));
}

TEST_F(Lista, TheKeyboardReachesEveryFilterAndLeavesTheGridByCtrlTab)
{
    viagem(kDia, false);
    TF_FechamentoViagem& f = abre();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    busca(f, kDia);
    // the filters' labels carry accelerators, and the company box is reached by Tab
    for (TLabel* l : {f.Label1, f.Label2})
        EXPECT_TRUE(l->Caption().contains(QLatin1Char('&'))) << l->Name().toStdString();
    // Starts in the grid to show that Alt+M reaches the company box even from there.
    f.cxGrid1DBTableView1->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(foco(), QStringLiteral("DBLookupComboBox2"));
    QStringList ordem;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ordem << foco();
    }
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("AdrockDateTimeEdit1"),
                                  QStringLiteral("AdrockDateTimeEdit2"), QStringLiteral("CheckBox1"),
                                  QStringLiteral("CheckBox3"), QStringLiteral("cxGrid1DBTableView1")}));
    // Tab moves within the grid; Ctrl+Tab leaves it forward, Ctrl+Shift+Tab backward
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(foco(), QStringLiteral("cxGrid1DBTableView1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(foco(), QStringLiteral("DBLookupComboBox2"));
    f.cxGrid1DBTableView1->SetFocus();
    // Qt reports Tab with Shift as Key_Backtab, so that is the key to send; Key_Tab with the Shift
    // modifier would not be what a keyboard produces.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(foco(), QStringLiteral("CheckBox3"));
}

TEST_F(Lista, TheLastColumnShowsWholeWithTheScrollBar)
{
    // Enough rows to overflow the grid's height and bring up the vertical bar, which takes its
    // width from the columns.
    for (int i = 0; i < 60; ++i)
        viagem(kDia, false);
    TF_FechamentoViagem& f = abre();
    busca(f, kDia);
    // Lets pending layout and resize events run first; without this the geometry read below could
    // be from before the bar appeared.
    QCoreApplication::processEvents();
    TcxGridDBTableView& v = *f.cxGrid1DBTableView1;
    ASSERT_TRUE(v.verticalScrollBar()->isVisible());
    const int valor = v.ColumnByField(QStringLiteral("VALOR_FRETE"))->Index();
    QHeaderView* h = v.horizontalHeader();
    // The column's right edge must lie inside the viewport: one that starts at 700 and is 90 wide
    // needs a viewport of at least 790.
    EXPECT_LE(h->sectionViewportPosition(valor) + h->sectionSize(valor), v.viewport()->width());
    EXPECT_FALSE(v.horizontalScrollBar()->isVisible());
}

} // namespace
