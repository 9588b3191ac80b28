// The revenues dialog of a trip as a user works it, over the trip detail that the trip list
// creates: freight documents ticked and linked (the plate and driver question, the freight value
// following the revenues) and a receivable title entered through the receivable service and
// recorded as a revenue.

#include "platform/dbserver/Functions.h"
#include "platform/vcl/Application.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"
#include "src/trips/U_FechamentoViagemDetalheReceitas.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/trips/ViagemTeste.h"

#include <QDate>
#include <QTest>

#include <functional>

using namespace vcl;
using namespace vcl::testing;
using namespace Qt::Literals::StringLiterals;
using dbserver::Binds;
using dbserver::Value;

namespace {

// A day far from the demo's trips.
const QDate kDia(2020, 3, 10);
// The literal is UTF-8 and ends with a space, so the tests convert it with QString::fromUtf8 and
// compare the whole text; fromLatin1 would turn each accented letter into two characters and the
// expected question would not match.
const char* const kPergunta =
    "Este CTRC não possui a mesma placa e motorista informados na Viagem. Deseja Continuar? ";

// Each test gets a fresh fixture object but works on the list and detail reached through
// ListaOculta, so the two pointers are borrowed and nothing here frees them. A test stores its
// rows first, opens the trip with abre, works the dialog inside mostra and then compares the
// list's row in memory with what the session reads from the database.
class Receitas : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        // A skip or a fatal assertion in the base SetUp returns from that function alone, so
        // control comes back here with nothing set up. Without this check the screens would be
        // used in that state.
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = &testsupport::ListaOculta();
        detalhe = F_FechamentoViagemDetalhe;
        ASSERT_TRUE(detalhe);
    }

    std::int64_t viagem(const char* placa, int motorista, double valorFrete = 1234.5)
    {
        // The trip is stored on kDia, the same day abre looks on, so the two must change together.
        // The default freight value of 1234.5 is the old value that tests later look for in the
        // database or on the row.
        return testsupport::ViagemPendente(*session, kDia, placa, motorista, valorFrete);
    }

    // A freight document of the company, on the trip when one is given.
    std::int64_t documento(int empresa, const char* placa, const Value& motorista, double valor,
                           std::int64_t naViagem = 0)
    {
        const std::int64_t id = session->nextValue("NIMBO_PEC.SQ_FRETE_CTRC");
        // A null plate pointer and a zero trip become null columns, which is how a document
        // without a plate or a loose document is made. The driver arrives as a Value because a
        // test also needs to pass none, and an int could not express that.
        Binds b{{"ID", Value(id)},
                {"EMPRESA", Value(empresa)},
                {"NUMERO", Value(900000 + id)},
                {"PLACA", placa ? Value(placa) : Value()},
                {"MOTORISTA", motorista},
                {"VALOR", Value(valor)},
                {"VIAGEM", naViagem ? Value(naViagem) : Value()}};
        session->execute(
            "INSERT INTO NIMBO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, "
            "DATA_EMISSAO, TIPO_VIAGEM, ID_ENTIDADE_DESTINATARIO, PESO_FRETE, VALOR_TOTAL, PLACA, "
            "CODIGO_MOTORISTA, ID_VIAGEM_TRANSPORTADORA, SITUACAO) VALUES (:ID, :EMPRESA, :NUMERO, "
            "SYSDATE, 'I', 201, 12000, :VALOR, :PLACA, :MOTORISTA, :VIAGEM, 'P')",
            b);
        return id;
    }

    void abre(std::int64_t id) { ASSERT_TRUE(testsupport::AbreNoDetalhe(*lista, kDia, id)); }

    // The dialog created, shown and released as the detail's add-revenue action does.
    void mostra(const std::function<void(TF_FechamentoViagemDetalheReceitas&)>& f)
    {
        auto* r = Create<TF_FechamentoViagemDetalheReceitas>(detalhe);
        // The handler is queued before ShowModal because that call does not return until the
        // dialog closes; the steps in f run while it is open. Waiting for the window to be active
        // matters for the tests that press keys, and B_Sair is clicked when f left the dialog
        // open, so that ShowModal can return.
        Script.WhenModal(u"F_FechamentoViagemDetalheReceitas"_s, [&](TForm& form) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            f(*r);
            if (r->ModalResult() == mrNone) Click(r->B_Sair);
        });
        r->ShowModal();
        Script.Verify();
        r->Free();
        EXPECT_FALSE(F_FechamentoViagemDetalheReceitas);
    }

    // The user ticks a candidate.
    static void marca(TF_FechamentoViagemDetalheReceitas& r, std::int64_t id)
    {
        // Ticking is an edit of the located row in the dialog's own query. Post completes that
        // edit, so that the tick is in the row before the next document is located or the button
        // is clicked.
        db::TQuery& c = *r.Q_FreteCTRC;
        ASSERT_TRUE(c.Locate(u"ID_FRETE_CTRC"_s, double(id)));
        c.Edit();
        c.FieldByName(u"SELECIONA"_s).SetAsInteger(1);
        c.Post();
    }

    Value viagemDe(std::int64_t documento)
    {
        Binds b{{"ID", Value(documento)}};
        return session->scalar(
            "SELECT ID_VIAGEM_TRANSPORTADORA FROM NIMBO_PEC.FRETE_CTRC WHERE ID_FRETE_CTRC = :ID", b);
    }
    double conta(const std::string& sql) { return session->scalar(sql).toDouble(); }
    db::TField& trip(const char* campo)
    {
        // This is the row as the list holds it in memory, including changes not yet saved; the
        // session has to be asked for what is stored. The row is that of the trip last opened with
        // abre.
        return lista->Q_ViagemTransportadora->FieldByName(QString::fromLatin1(campo));
    }

    TF_FechamentoViagem* lista = nullptr;
    TF_FechamentoViagemDetalhe* detalhe = nullptr;
};

// One document of 1000 is already on the trip and two loose ones of 300 and 200 are linked, so the
// freight value becomes 1000 + 300 + 200 = 1500 in place of 1234.5. The last of them belongs to
// company 3 and the others to company 1, which shows that documents of different companies can be
// linked to one trip.
TEST_F(Receitas, LinkedDocumentsBringTheFreightValueUpToTheRevenues)
{
    const std::int64_t v = viagem("RTA4B21", 1);
    documento(1, "RTA4B21", Value(1), 1000, v);
    const std::int64_t a = documento(1, "RTA4B21", Value(1), 300);
    const std::int64_t b = documento(3, "RTA4B21", Value(1), 200);
    abre(v);
    mostra([&](TF_FechamentoViagemDetalheReceitas& r) {
        marca(r, a);
        marca(r, b);
        r.SpeedButton1->Click();
        EXPECT_NE(r.ModalResult(), mrNone); // closed
    });
    // Linking the documents reaches the database at once, unlike the freight value, so these reads
    // see the trip although the trip itself has not been saved.
    EXPECT_EQ(viagemDe(a).toDouble(), double(v));
    EXPECT_EQ(viagemDe(b).toDouble(), double(v));
    // accepted locally: the trip's row shows it, the database keeps the old value until the save
    EXPECT_DOUBLE_EQ(trip("VALOR_FRETE").AsFloat(), 1500);
    // and the revenues' footer sums them with the thousands marked
    EXPECT_EQ(detalhe->cxGrid1DBTableView1->FooterText(0), u"1.500,00"_s);
    // The row is still in edit and no posted change is waiting, so the new freight value can yet
    // be dropped with Cancel, as the next tests do.
    EXPECT_EQ(lista->Q_ViagemTransportadora->State(), db::dsEdit);
    EXPECT_FALSE(lista->Q_ViagemTransportadora->UpdatesPending());
    Binds k{{"ID", Value(v)}};
    EXPECT_DOUBLE_EQ(session
                         ->scalar("SELECT VALOR_FRETE FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE "
                                  "ID_VIAGEM_TRANSPORTADORA = :ID",
                                  k)
                         .toDouble(),
                     1234.5);
    EXPECT_FALSE(database().InTransaction());
}

// Three documents are ticked in the order matching, other plate, matching. With Yes all three are
// linked and the freight value is 3 x 100 = 300. With No the first link stands, the second is
// refused and the third is not reached although it matches, so the value is 100. Both results lie
// below the trip's 1234.5, which shows that the value follows the sum downwards as well.
TEST_F(Receitas, ADocumentOfAnotherPlateIsQuestionedOnce)
{
    for (const TModalResult resposta : {mrYes, mrNo}) {
        SCOPED_TRACE(resposta == mrYes ? "Yes" : "No");
        const std::int64_t v = viagem("RTA4B21", 1);
        const std::int64_t d1 = documento(1, "RTA4B21", Value(1), 100);
        const std::int64_t d2 = documento(1, "QWE9Z87", Value(1), 100);
        const std::int64_t d3 = documento(1, "RTA4B21", Value(1), 100);
        abre(v);
        mostra([&](TF_FechamentoViagemDetalheReceitas& r) {
            for (std::int64_t d : {d1, d2, d3})
                marca(r, d);
            // The answer is queued ahead of the click, since the question is put while the click
            // is still running. Just one is queued, so a second question would find no answer.
            Script.Expect(mtConfirmation, QString::fromUtf8(kPergunta)).Answer(resposta);
            if (resposta == mrYes) {
                r.SpeedButton1->Click();
                EXPECT_NE(r.ModalResult(), mrNone); // closed
            } else {
                r.SpeedButton1->Click();            // refused: the abort ends the click
                EXPECT_EQ(r.ModalResult(), mrNone); // still open
            }
        });
        const bool todos = resposta == mrYes;
        EXPECT_EQ(viagemDe(d1).toDouble(), double(v));
        EXPECT_EQ(viagemDe(d2).isNull(), !todos);
        EXPECT_EQ(viagemDe(d3).isNull(), !todos);
        EXPECT_DOUBLE_EQ(trip("VALOR_FRETE").AsFloat(), todos ? 300 : 100);
        // The new freight value has left the opened trip in edit; cancelling drops it before the
        // next round opens another trip.
        lista->Q_ViagemTransportadora->Cancel();
    }
}

// The trip's plate works like the pattern of an SQL LIKE, so RTA% and RTA4B2_ both take RTA4B21,
// while the comparison stays sensitive to letter case. The driver must be equal, and a null plate
// or driver on the document matches nothing, so those cases ask as well.
TEST_F(Receitas, TheTripsPlateIsThePatternAndItsDriverMustMatch)
{
    struct Caso
    {
        const char* nome;
        const char* placaViagem;
        const char* placaDocumento;
        Value motorista;
        bool pergunta;
    };
    const Caso casos[] = {
        {"same plate and driver", "RTA4B21", "RTA4B21", Value(1), false},
        {"a wildcard in the trip's plate", "RTA%", "RTA4B21", Value(1), false},
        {"a one-letter wildcard", "RTA4B2_", "RTA4B21", Value(1), false},
        {"another letter case", "RTA4B21", "rta4b21", Value(1), true},
        {"another driver", "RTA4B21", "RTA4B21", Value(2), true},
        {"no plate on the document", "RTA4B21", nullptr, Value(1), true},
        {"no driver on the document", "RTA4B21", "RTA4B21", Value(), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::int64_t v = viagem(c.placaViagem, 1);
        const std::int64_t d = documento(1, c.placaDocumento, c.motorista, 100);
        abre(v);
        mostra([&](TF_FechamentoViagemDetalheReceitas& r) {
            marca(r, d);
            if (c.pergunta) Script.Expect(mtConfirmation, QString::fromUtf8(kPergunta)).Answer(mrNo);
            if (c.pergunta)
                r.SpeedButton1->Click(); // refused: the abort ends the click
            else
                r.SpeedButton1->Click();
        });
        EXPECT_EQ(viagemDe(d).isNull(), c.pergunta);
        lista->Q_ViagemTransportadora->Cancel();
    }
}

TEST_F(Receitas, EveryDocumentWithoutATripIsOfferedAndNoneTickedIsRefused)
{
    const std::int64_t v = viagem("RTA4B21", 1);
    const std::int64_t outra = documento(3, "RTA4B21", Value(1), 100);
    const std::int64_t naViagem = documento(1, "RTA4B21", Value(1), 100, v);
    abre(v);
    mostra([&](TF_FechamentoViagemDetalheReceitas& r) {
        db::TQuery& c = *r.Q_FreteCTRC;
        // The offered rows are compared with a count over all companies. The check after it makes
        // sure that more than one company has loose documents, as otherwise the equality could not
        // tell a filter by company from none.
        EXPECT_EQ(c.RecordCount(),
                  conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE ID_VIAGEM_TRANSPORTADORA IS NULL"));
        EXPECT_GT(conta("SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM NIMBO_PEC.FRETE_CTRC "
                        "WHERE ID_VIAGEM_TRANSPORTADORA IS NULL"),
                  1);
        EXPECT_TRUE(c.Locate(u"ID_FRETE_CTRC"_s, double(outra)));
        EXPECT_FALSE(c.Locate(u"ID_FRETE_CTRC"_s, double(naViagem)));
        // the demo's loose documents carry the plates and drivers the revenues compare
        EXPECT_GT(conta("SELECT COUNT(*) FROM NIMBO_PEC.FRETE_CTRC WHERE ID_VIAGEM_TRANSPORTADORA IS NULL "
                        "AND PLACA IS NOT NULL AND CODIGO_MOTORISTA IS NOT NULL"),
                  2);
        EXPECT_EQ(c.FieldByName(u"VALOR_TOTAL"_s).DisplayFormat(), u"##,###,##0.00"_s);
        Script.Expect(mtError, u"É necessário selecionar o(s) CTRC(s)! "_s);
        r.SpeedButton1->Click();            // refused: the abort ends the click
        EXPECT_EQ(r.ModalResult(), mrNone); // still open
        // the check box takes a Space from the keyboard
        ASSERT_TRUE(c.Locate(u"ID_FRETE_CTRC"_s, double(outra)));
        // The grid needs the focus and its first column selected, because Space goes to the cell
        // that holds the keyboard. The key check after the press makes sure that the tick went to
        // the located row and not to another.
        r.cxGrid1DBTableView1->setFocus();
        r.cxGrid1DBTableView1->SetSelectedIndex(0);
        Press(Qt::Key_Space);
        EXPECT_EQ(c.FieldByName(u"SELECIONA"_s).AsInteger(), 1);
        EXPECT_EQ(c.FieldByName(u"ID_FRETE_CTRC"_s).AsFloat(), double(outra));
    });
    // the ticks are never written
    EXPECT_TRUE(viagemDe(outra).isNull());
}

TEST_F(Receitas, TheModesSwitchTheirControls)
{
    const std::int64_t v = viagem("RTA4B21", 1);
    abre(v);
    mostra([&](TF_FechamentoViagemDetalheReceitas& r) {
        // The two modes exclude each other: with ligado true the four title controls are enabled
        // and the grid is not, with false the reverse. The walk below goes there and back, so a
        // switch that worked in one direction alone would show.
        const auto titulo = [&](bool ligado) {
            for (QWidget* w :
                 std::initializer_list<QWidget*>{r.Edit1, r.NumEdit1, r.SpeedButton2, r.cxRadioGroup1})
                EXPECT_EQ(w->isEnabled(), ligado) << w->objectName().toStdString();
            EXPECT_EQ(r.Edit1->Color(), ligado ? clWindow : clMenu);
            EXPECT_EQ(r.NumEdit1->Color(), ligado ? clWindow : clMenu);
            EXPECT_EQ(r.cxGrid1->isEnabled(), !ligado);
        };
        EXPECT_TRUE(r.RadioButton1->Checked());
        EXPECT_FALSE(r.RadioButton2->Checked());
        titulo(false);
        Click(r.RadioButton2);
        EXPECT_FALSE(r.RadioButton1->Checked());
        titulo(true);
        Click(r.RadioButton1);
        EXPECT_FALSE(r.RadioButton2->Checked());
        titulo(false);
    });
}

TEST_F(Receitas, ATitleNeedsConsigneeWeightAndDirection)
{
    struct Caso
    {
        const char* destinatario;
        double peso;
        QVariant tipo;
        const char* mensagem;
    };
    // Each case has one thing wrong and the rest filled in, so the message belongs to that one
    // check. A consignee of blanks counts as empty, a weight of 0 as missing and an empty QVariant
    // as no direction chosen. All cases run in one dialog, which works because each refusal leaves
    // it open.
    const Caso casos[] = {
        {"", 1, u"I"_s, "É necessário infomar o Destinatário! "},
        {"  ", 1, u"I"_s, "É necessário infomar o Destinatário! "},
        {"201", 0, u"I"_s, "É necessário infomar o Peso! "},
        {"201", 1, QVariant(), "É necessário infomar o Tipo de Viagem! "},
        // a consignee that names no entity is refused before the receivable detail opens
        {"999999", 1, u"I"_s, "Destinatário 999999 não cadastrado! "},
    };
    const std::int64_t v = viagem("RTA4B21", 1);
    abre(v);
    const double titulos = conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER");
    mostra([&](TF_FechamentoViagemDetalheReceitas& r) {
        Click(r.RadioButton2);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.mensagem);
            r.Edit1->SetText(QString::fromUtf8(c.destinatario));
            r.NumEdit1->SetValue(c.peso);
            r.cxRadioGroup1->SetEditValue(c.tipo);
            Script.Expect(mtError, QString::fromUtf8(c.mensagem));
            r.SpeedButton1->Click();            // refused: the abort ends the click
            EXPECT_EQ(r.ModalResult(), mrNone); // still open
        }
        // a consignee that is no entity key is refused as the box is left, naming the box, and
        // again before any title is entered
        const QString recusa = u"Valor inválido para o campo \"Destinatário\": \"%1\". Informe um %2"_s;
        // The advice at the end depends on what is wrong: 20A and 1.2.3 are no numbers at all,
        // whereas 20,5 is a number but has decimals where a key must be whole.
        const QString numero = u"número como 1.234,56."_s, inteiro = u"número inteiro, sem casas decimais."_s;
        for (const auto& [digitado, pede] :
             {std::pair{u"20A"_s, numero}, std::pair{u"20,5"_s, inteiro}, std::pair{u"1.2.3"_s, numero}}) {
            SCOPED_TRACE(digitado.toStdString());
            r.Edit1->SetText(digitado);
            try {
                // Calling the exit handler directly lets its EConvertError reach this try block.
                // The same refusal on the button click below is shown in the F_Erro window
                // instead, so there the text is read from the memo and the window closed with
                // mrOk.
                r.Edit1Exit(r.Edit1);
                ADD_FAILURE() << "taken";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), recusa.arg(digitado, pede));
            }
            EXPECT_EQ(r.Label3->Caption(), QString());
            r.NumEdit1->SetValue(1);
            r.cxRadioGroup1->SetEditValue(u"I"_s);
            QString mostrado;
            Script.WhenModal(u"F_Erro"_s, [&](TForm& e) {
                mostrado = e.Find<TMemo>(u"Memo1"_s)->Text();
                e.SetModalResult(mrOk);
            });
            r.SpeedButton1->Click();
            EXPECT_EQ(mostrado, recusa.arg(digitado, pede));
        }
        // a whole number is looked up and names its entity
        r.Edit1->SetText(u" 201 "_s);
        r.Edit1Exit(r.Edit1);
        EXPECT_FALSE(r.Label3->Caption().isEmpty());
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER"), titulos);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.RECEITA_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = " +
                    std::to_string(v)),
              0);
}

TEST_F(Receitas, ANewReceivableTitleIsRecordedAsARevenueOfTheTrip)
{
    const std::int64_t v = viagem("RTA4B21", 1);
    abre(v);
    // The key is known while the receivable detail is open, so its handler stores it here. A value
    // still at 0 means that the handler did not run or found no key, which ASSERT_GT catches
    // before the key is used in the query.
    double chave = 0;
    mostra([&](TF_FechamentoViagemDetalheReceitas& r) {
        Click(r.RadioButton2);
        // the consignee found by F3 among the entities of the user's kinds
        Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm&) {
            db::TQuery& q = *F_PesquisaGlobal5->Query;
            EXPECT_EQ(q.RecordCount(),
                      conta("SELECT COUNT(DISTINCT R.ID_ENTIDADE) FROM NIMBO_VEN.RELACIONAMENTO_ENTIDADE R, "
                            "NIMBO_VEN.ITEM_SETUP_ENTIDADE I, NIMBO_VEN.SETUP_ENTIDADE S "
                            "WHERE R.ID_TIPO_ENTIDADE = I.ID_TIPO_ENTIDADE "
                            "AND I.ID_SETUP_ENTIDADE = S.ID_SETUP_ENTIDADE AND S.USERNAME = 'NIMBO'"));
            ASSERT_TRUE(q.Locate(u"Entidade"_s, 201));
            Click(F_PesquisaGlobal5->B_OK);
        });
        r.Edit1->setFocus();
        Press(Qt::Key_F3);
        EXPECT_EQ(r.Edit1->Text(), u"201"_s);
        EXPECT_EQ(r.Label3->Caption().toStdString(),
                  session->scalar("SELECT NOME FROM NIMBO_VEN.ENTIDADE WHERE ID_ENTIDADE = 201").text());
        testsupport::NaFrente(r.NumEdit1);
        Type(u"-1234,567"_s);
        Press(Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(r.NumEdit1->Value(), -1234.567); // a negative weight is taken
        r.cxRadioGroup1->SetEditValue(u"V"_s);
        // Queued before the click further down, because the receivable detail opens from within
        // it. The title is filled in through the query of the receivable list and then saved with
        // the detail's own button.
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm&) {
            db::TQuery& t = *F_Titulo_Receber_Novo->Q_Titulo_Receber;
            EXPECT_EQ(t.State(), db::dsInsert);
            chave = t.FieldByName(u"CHAVE"_s).AsFloat();
            t.FieldByName(u"NUMERO_TITULO"_s).SetAsString(u"VG-0001"_s);
            t.FieldByName(u"CODIGO_CLIENTE"_s).SetAsInteger(101);
            t.FieldByName(u"CODIGO_EMPENHO"_s).SetAsInteger(41201);
            t.FieldByName(u"VALOR"_s).SetAsFloat(850);
            t.FieldByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(QDateTime(QDate(2027, 1, 14), QTime()));
            Click(F_Titulo_Receber_Novo_Detalhe->B_Grava);
        });
        r.SpeedButton1->Click();
        EXPECT_NE(r.ModalResult(), mrNone); // closed
    });
    ASSERT_GT(chave, 0);
    EXPECT_FALSE(F_Titulo_Receber_Novo); // released with its use
    Binds k{{"K", Value(chave)}};
    auto c = session->query("SELECT ID_VIAGEM_TRANSPORTADORA, ID_ENTIDADE_DESTINATARIO, TIPO_VIAGEM, PESO "
                            "FROM NIMBO_VEN.RECEITA_VIAGEM WHERE SEQUENCIAL_TITULO_RECEBER = :K",
                            k);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0).toDouble(), double(v));
    EXPECT_EQ(c->value(1).toDouble(), 201);
    EXPECT_EQ(c->value(2).text(), "V");
    EXPECT_DOUBLE_EQ(c->value(3).toDouble(), -1234.567);
    EXPECT_FALSE(c->next());
    // the freight value is not touched in this mode
    EXPECT_DOUBLE_EQ(trip("VALOR_FRETE").AsFloat(), 1234.5);
}

TEST_F(Receitas, ACancelledTitleRecordsNoRevenue)
{
    const std::int64_t v = viagem("RTA4B21", 1);
    abre(v);
    const double titulos = conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER");
    mostra([&](TF_FechamentoViagemDetalheReceitas& r) {
        Click(r.RadioButton2);
        r.Edit1->SetText(u"201"_s);
        r.NumEdit1->SetValue(500);
        r.cxRadioGroup1->SetEditValue(u"I"_s);
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm&) {
            // the list holds the company's other titles: none of them may be taken for the new one
            EXPECT_GT(F_Titulo_Receber_Novo->Q_Titulo_Receber->RecordCount(), 1);
            // what the revenue filled in is the screen's: leaving untouched asks nothing, saves nothing
            Click(F_Titulo_Receber_Novo_Detalhe->B_Sair);
        });
        r.SpeedButton1->Click();
        // Giving up the title still closes the revenues dialog; the counts that follow make sure
        // that neither a title nor a revenue is left behind.
        EXPECT_NE(r.ModalResult(), mrNone); // closed
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER"), titulos);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_VEN.RECEITA_VIAGEM WHERE ID_VIAGEM_TRANSPORTADORA = " +
                    std::to_string(v)),
              0);
}

} // namespace
