// The expense item dialog as a user works it, over the item query of the trip detail that the
// trip list creates: the type, group and supplier boxes with their searches and names, and the
// value and quantity boxes that follow the type. Storing an item (and its refusals) is the item
// query's business, not the dialog's.

#include "platform/dbserver/Functions.h"
#include "platform/vcl/Application.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"
#include "src/trips/U_FechamentoViagemDetalheDespesa.h"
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

const QDate kDia(2020, 3, 10);

class Despesa : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return; // no server for this run, or no database
        lista = &testsupport::ListaOculta();
        detalhe = F_FechamentoViagemDetalhe;
        ASSERT_TRUE(detalhe);
        // the detail's own item dialog once it makes one, else one made as it would make it
        dialogo = F_FechamentoViagemDetalheDespesa && F_FechamentoViagemDetalheDespesa->Owner() == detalhe
                      ? F_FechamentoViagemDetalheDespesa
                      : Create<TF_FechamentoViagemDetalheDespesa>(detalhe);
        viagem_ = testsupport::ViagemPendente(*session, kDia, "RTA4B21", 1, 0);
        item(viagem_, 301, 3);
        ASSERT_TRUE(testsupport::AbreNoDetalhe(*lista, kDia, viagem_));
        ASSERT_EQ(itens().RecordCount(), 1);
        // the list leaves the trip in edit; the item dialog works on the items alone
        lista->Q_ViagemTransportadora->Cancel();
    }

    // An item of the trip of the type with that code, in the group given.
    std::int64_t item(std::int64_t viagem, int codigo, int grupo)
    {
        const std::int64_t id = session->nextValue("NIMBO_FRO.SQ_ITEM_LANCAMENTO_DESPESA");
        Binds b{
            {"ID", Value(id)}, {"VIAGEM", Value(viagem)}, {"CODIGO", Value(codigo)}, {"GRUPO", Value(grupo)}};
        session->execute(
            "INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, "
            "SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, DATA_OCORRENCIA, QUANTIDADE, VALOR_DESPESA, "
            "ID_GRUPO_DESPESA, VALOR_UNITARIO, OBSERVACAO) SELECT :ID, L.SEQUENCIAL_CONTROLE, "
            "T.SEQUENCIAL_TIPO_DESPESA, 113, SYSDATE, 2, 90, :GRUPO, 45, 'Almoço e jantar.' "
            "FROM NIMBO_FRO.LANCAMENTO_DESPESA L, NIMBO_FRO.TIPO_DESPESA T "
            "WHERE L.ID_VIAGEM_TRANSPORTADORA = :VIAGEM AND T.CODIGO_DESPESA = :CODIGO",
            b);
        return id;
    }

    db::TQuery& itens() const { return *detalhe->Q_Item_Lancamento_Despesa; }
    db::TField& campo(const char* nome) const { return itens().FieldByName(QString::fromLatin1(nome)); }

    // The dialog shown on a new item (or on the item read, with altera), the driver run inside; the
    // item is dropped afterwards, as storing it is the detail's.
    void mostra(bool altera, const std::function<void(TF_FechamentoViagemDetalheDespesa&)>& f)
    {
        Script.WhenModal(u"F_FechamentoViagemDetalheDespesa"_s, [&](TForm& form) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            f(*dialogo);
            itens().Cancel();
            if (dialogo->ModalResult() == mrNone) form.Close();
        });
        if (altera)
            dialogo->AlteraRegistro(itens());
        else
            dialogo->NovoRegistro(itens());
        Script.Verify();
    }

    // The user types into a box and leaves it.
    static void digita(QWidget* w, const QString& texto)
    {
        testsupport::NaFrente(w);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        Type(texto);
        Press(Qt::Key_Tab);
    }

    TF_FechamentoViagem* lista = nullptr;
    TF_FechamentoViagemDetalhe* detalhe = nullptr;
    TF_FechamentoViagemDetalheDespesa* dialogo = nullptr;
    std::int64_t viagem_ = 0;
};

TEST_F(Despesa, TheBoxesAreTheItemsColumns)
{
    mostra(true, [&](TF_FechamentoViagemDetalheDespesa& d) {
        EXPECT_EQ(d.Caption(), u"Detalhes Despesa"_s);
        EXPECT_TRUE(d.DBEdit2->hasFocus());
        EXPECT_EQ(d.DBEdit2->Text(), u"301"_s);
        EXPECT_EQ(d.DBText1->text(), u"REFEIÇÃO"_s);
        EXPECT_EQ(d.DBEdit9->Text(), u"3"_s);
        EXPECT_EQ(d.DBText2->text(), u"ALIMENTAÇÃO"_s);
        EXPECT_EQ(d.DBEdit8->Text(), u"113"_s);
        EXPECT_EQ(d.DBText3->text(), u"EMBALAGENS CENTRO-OESTE LTDA"_s);
        EXPECT_EQ(d.DBMemo1->Text(), u"Almoço e jantar."_s);
        EXPECT_EQ(d.DBMemo1->MaxLength(), 500);
        for (TDBEdit* e : {d.DBEdit2, d.DBEdit9, d.DBEdit8})
            EXPECT_TRUE(e->SearchButton) << e->objectName().toStdString();
    });
}

TEST_F(Despesa, AnExistingItemShowsTheBoxesItsTypeAsksFor)
{
    // a toll: its value, never a quantity
    Binds desta{{"VIAGEM", Value(viagem_)}};
    session->execute(
        "UPDATE NIMBO_FRO.ITEM_LANCAMENTO_DESPESA SET SEQUENCIAL_TIPO_DESPESA = "
        "(SELECT SEQUENCIAL_TIPO_DESPESA FROM NIMBO_FRO.TIPO_DESPESA WHERE CODIGO_DESPESA = 201) "
        "WHERE SEQUENCIAL_CONTROLE = (SELECT SEQUENCIAL_CONTROLE FROM NIMBO_FRO.LANCAMENTO_DESPESA "
        "WHERE ID_VIAGEM_TRANSPORTADORA = :VIAGEM)",
        desta);
    itens().Close();
    itens().Open();
    mostra(true, [&](TF_FechamentoViagemDetalheDespesa& d) {
        EXPECT_FALSE(d.DBEdit5->isEnabled());
        EXPECT_TRUE(campo("QUANTIDADE").IsNull());
        EXPECT_TRUE(d.DBEdit6->isEnabled());
        EXPECT_DOUBLE_EQ(campo("VALOR_DESPESA").AsFloat(), 90);
    });
}

TEST_F(Despesa, TheTypeDecidesTheValueAndQuantityBoxes)
{
    struct Caso
    {
        const char* codigo;
        bool quantidade;
        bool valor;
    };
    // the demo's types: diesel asks both, toll only the value, the nights in the cab only the count
    const Caso casos[] = {
        {"101", true, true}, {"201", false, true}, {"602", true, false}, {"301", true, true}};
    mostra(false, [&](TF_FechamentoViagemDetalheDespesa& d) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo);
            campo("QUANTIDADE").SetAsFloat(4);
            campo("VALOR_DESPESA").SetAsFloat(100);
            digita(d.DBEdit2, QString::fromLatin1(c.codigo));
            EXPECT_EQ(d.DBEdit5->isEnabled(), c.quantidade);
            EXPECT_EQ(d.DBEdit5->Color(), c.quantidade ? clWindow : clMenu);
            EXPECT_EQ(campo("QUANTIDADE").IsNull(), !c.quantidade);
            EXPECT_EQ(d.DBEdit6->isEnabled(), c.valor);
            EXPECT_EQ(d.DBEdit6->Color(), c.valor ? clWindow : clMenu);
            EXPECT_EQ(campo("VALOR_DESPESA").IsNull(), !c.valor);
            EXPECT_EQ(d.DBEdit6->Text().isEmpty(), !c.valor);
        }
    });
}

TEST_F(Despesa, ATypesGroupFillsTheGroupOfANewItem)
{
    mostra(false, [&](TF_FechamentoViagemDetalheDespesa& d) {
        digita(d.DBEdit2, u"101"_s);
        EXPECT_EQ(campo("DESCRICAO_DESPESA").AsString(), u"ÓLEO DIESEL S10"_s);
        EXPECT_EQ(campo("ID_GRUPO_DESPESA").AsInteger(), 1);
        EXPECT_EQ(d.DBText2->text(), u"COMBUSTÍVEL"_s);
        // a type without a group leaves the one chosen
        digita(d.DBEdit2, u"602"_s);
        EXPECT_EQ(campo("ID_GRUPO_DESPESA").AsInteger(), 1);
    });
}

TEST_F(Despesa, AnExistingItemKeepsItsGroup)
{
    mostra(true, [&](TF_FechamentoViagemDetalheDespesa& d) {
        digita(d.DBEdit2, u"101"_s);
        EXPECT_EQ(campo("DESCRICAO_DESPESA").AsString(), u"ÓLEO DIESEL S10"_s);
        EXPECT_EQ(campo("ID_GRUPO_DESPESA").AsInteger(), 3);
        EXPECT_EQ(d.DBText2->text(), u"ALIMENTAÇÃO"_s);
    });
}

TEST_F(Despesa, TypedCodesAreLookedUpAndACreditTypeIsTakenWhileTyping)
{
    struct Caso
    {
        QWidget* (*box)(TF_FechamentoViagemDetalheDespesa&);
        const char* texto;
        const char* coluna;
        const char* nome;
    };
    const Caso casos[] = {
        // refused on save, by the item query's checks, never here
        {[](TF_FechamentoViagemDetalheDespesa& d) -> QWidget* { return d.DBEdit2; }, "901",
         "DESCRICAO_DESPESA", "ESTORNO DE DESPESA"},
        {[](TF_FechamentoViagemDetalheDespesa& d) -> QWidget* { return d.DBEdit2; }, "999",
         "DESCRICAO_DESPESA", ""},
        {[](TF_FechamentoViagemDetalheDespesa& d) -> QWidget* { return d.DBEdit9; }, "6", "DESCRICAO_GRUPO",
         "HOSPEDAGEM"},
        {[](TF_FechamentoViagemDetalheDespesa& d) -> QWidget* { return d.DBEdit8; }, "114", "RAZAO_SOCIAL",
         "SAL E CONDIMENTOS DO BRASIL LTDA"},
        {[](TF_FechamentoViagemDetalheDespesa& d) -> QWidget* { return d.DBEdit8; }, "98765", "RAZAO_SOCIAL",
         ""},
    };
    mostra(false, [&](TF_FechamentoViagemDetalheDespesa& d) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.texto);
            digita(c.box(d), QString::fromLatin1(c.texto));
            EXPECT_EQ(campo(c.coluna).AsString(), QString::fromUtf8(c.nome));
            EXPECT_EQ(d.ModalResult(), mrNone);
        }
    });
    EXPECT_TRUE(Script.Shown().isEmpty());
}

TEST_F(Despesa, OnAClosedTripTheBoxesLookNothingUp)
{
    detalhe->p_fechado = true;
    mostra(false, [&](TF_FechamentoViagemDetalheDespesa& d) {
        digita(d.DBEdit2, u"101"_s);
        EXPECT_TRUE(campo("DESCRICAO_DESPESA").IsNull());
        EXPECT_TRUE(campo("ID_GRUPO_DESPESA").IsNull());
    });
    detalhe->p_fechado = false;
}

TEST_F(Despesa, TheSearchesOfferTheirRowsAndFillTheBox)
{
    struct Caso
    {
        TDBEdit* TF_FechamentoViagemDetalheDespesa::*box;
        const char* linhas;
        const char* coluna;
    };
    const Caso casos[] = {
        {&TF_FechamentoViagemDetalheDespesa::DBEdit2,
         "SELECT COUNT(*) FROM NIMBO_FRO.TIPO_DESPESA WHERE TIPO_DESPESA IN ('D', 'M')", "DESCRICAO_DESPESA"},
        {&TF_FechamentoViagemDetalheDespesa::DBEdit9, "SELECT COUNT(*) FROM NIMBO_FRO.GRUPO_DESPESA",
         "DESCRICAO_GRUPO"},
        {&TF_FechamentoViagemDetalheDespesa::DBEdit8,
         "SELECT COUNT(*) FROM NIMBO_MAT.FORNECEDOR WHERE SITUACAO = 'A'", "RAZAO_SOCIAL"},
    };
    mostra(false, [&](TF_FechamentoViagemDetalheDespesa& d) {
        for (const Caso& c : casos) {
            TDBEdit* box = d.*c.box;
            SCOPED_TRACE(box->objectName().toStdString());
            QVariant escolhido;
            Script.WhenModal(u"F_PesquisaGlobal5"_s, [&](TForm&) {
                db::TQuery& q = *F_PesquisaGlobal5->Query;
                EXPECT_EQ(q.RecordCount(), session->scalar(c.linhas).integer());
                q.Last();
                escolhido = q.Fields(1).Value();
                Click(F_PesquisaGlobal5->B_OK);
            });
            testsupport::NaFrente(box);
            Press(Qt::Key_F3);
            ASSERT_FALSE(escolhido.isNull());
            EXPECT_EQ(box->Field()->AsFloat(), escolhido.toDouble());
            EXPECT_FALSE(campo(c.coluna).AsString().isEmpty());
            // leaving a search without a choice keeps the box
            Script.WhenModal(u"F_PesquisaGlobal5"_s, [](TForm& p) { p.Close(); });
            testsupport::NaFrente(box);
            Press(Qt::Key_F3);
            EXPECT_EQ(box->Field()->AsFloat(), escolhido.toDouble());
        }
    });
}

} // namespace
