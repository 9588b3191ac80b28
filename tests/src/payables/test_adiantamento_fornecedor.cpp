// The supplier advances: the list's states over the demo's advances, the delete rules (links and
// reimbursing titles removed with the advance; an advance with a payable or compensated refused,
// nothing deleted), the list as the trip detail's hidden holder, a new advance with its payable,
// and the check that the compensated value does not exceed the advance; the listing of a search.

#include "platform/db/Format.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "src/payables/RelatorioAdiantamento.h"
#include "src/payables/U_AdiantamentoFornecedor.h"
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "tests/support/PluginScreen.h"
#include "tests/support/vcl/VclTesting.h"

#include <set>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

class Advances : public testsupport::PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        lista = Create<TF_AdiantamentoFornecedor>(Application);
        detalhe = F_AdiantamentoFornecedorDetalhe;
    }
    void TearDown() override
    {
        if (lista) lista->Free();
        PluginScreenTest::TearDown();
    }

    double adiantamento(const char* observacao)
    {
        dbserver::Binds b{{"O", dbserver::Value(observacao)}};
        return session
            ->scalar("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                     "WHERE OBSERVACAO = :O",
                     b)
            .toDouble();
    }
    double conta(const std::string& sql, double id)
    {
        dbserver::Binds b{{"ID", dbserver::Value(id)}};
        return session->scalar(sql, b).toDouble();
    }
    // The list's own search, with the three state boxes as given.
    std::set<double> busca(bool pendente, bool compensado, bool incompleto)
    {
        lista->ckPendente->SetChecked(pendente);
        lista->ckCompensado->SetChecked(compensado);
        lista->ckIncompleto->SetChecked(incompleto);
        lista->Combo_Empresa->SetKeyValue(0);
        lista->B_LocalizaClick(lista->B_Localiza);
        std::set<double> ids;
        db::TQuery& q = *lista->MainTable;
        for (q.First(); !q.Eof(); q.Next())
            ids.insert(q.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat());
        return ids;
    }
    // What the trip detail does: the advance list hidden, one advance by its key.
    void abreComoViagem(double id)
    {
        lista->Q_Empresa->Close();
        lista->Q_Empresa->Open();
        lista->Combo_Empresa->SetKeyValue(1);
        lista->DateEdit1->SetDate(QDate(2026, 1, 1));
        lista->DateEdit2->SetDate(QDate(2026, 12, 31));
        lista->id_adiantamento_fornecedor = 0;
        db::TQuery& q = *lista->MainTable;
        q.Close();
        q.AddSQL(u" WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR "_s);
        q.ParamByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).SetAsFloat(id);
        q.ParamByName(u"DATA_INICIAL"_s).SetDataType(db::ftDate);
        q.ParamByName(u"DATA_FINAL"_s).SetDataType(db::ftDate);
        q.ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(0);
        q.ParamByName(u"CODIGO_FORNECEDOR"_s).SetAsFloat(0);
        q.ParamByName(u"ADIANTAMENTO_VIAGEM"_s).SetAsInteger(1);
        q.ParamByName(u"CKPERIODO"_s).SetAsString(u"N"_s);
        for (const char* p : {"CKPENDENTE", "CKCOMPENSADO", "CKINCOMPLETO"})
            q.ParamByName(QString::fromLatin1(p)).SetAsString(u"S"_s);
        q.Open();
    }
    db::TField& campo(const char* nome) { return lista->MainTable->FieldByName(QString::fromLatin1(nome)); }

    TF_AdiantamentoFornecedor* lista = nullptr;
    TF_AdiantamentoFornecedorDetalhe* detalhe = nullptr;
};

TEST_F(Advances, EachStateListsItsAdvances)
{
    const double pendente = adiantamento("Adiantamento para compra de bobinas.");
    const double notaEntrada = adiantamento("Sal grosso, pedido 4471.");
    const double compensacao = adiantamento("Caixas de papelão, entrega parcial.");
    const double semTitulo = adiantamento("Combustível da frota, a pagar.");
    const double semRateio =
        conta("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
              "WHERE OBSERVACAO IS NULL AND CODIGO_FORNECEDOR = 114 AND :ID = :ID",
              0);
    ASSERT_GT(pendente * notaEntrada * compensacao * semTitulo * semRateio, 0);

    // opened first with no parameter bound, and so empty, as the base list's showing opens it
    lista->MainTable->Open();
    EXPECT_TRUE(lista->MainTable->IsEmpty());
    const std::set<double> pendentes = busca(true, false, false);
    EXPECT_EQ(campo("DATA_CRIACAO").DataType(), db::ftDateTime);
    EXPECT_EQ(campo("VALOR_RESARCIMENTO").DataType(), db::ftFloat);
    EXPECT_EQ(campo("T_VALOR_RESARCIMENTO").DataType(), db::ftFloat);
    EXPECT_EQ(campo("VALOR_RESARCIMENTO").DisplayFormat(), u",0.00"_s);
    EXPECT_TRUE(pendentes.count(pendente));
    EXPECT_TRUE(pendentes.count(semRateio));
    EXPECT_FALSE(pendentes.count(notaEntrada));
    EXPECT_FALSE(pendentes.count(compensacao));
    // without payable it is never pending
    EXPECT_FALSE(pendentes.count(semTitulo));

    const std::set<double> compensados = busca(false, true, false);
    EXPECT_TRUE(compensados.count(notaEntrada));
    EXPECT_TRUE(compensados.count(compensacao));
    EXPECT_FALSE(compensados.count(pendente));

    const std::set<double> incompletos = busca(false, false, true);
    EXPECT_TRUE(incompletos.count(semTitulo));
    EXPECT_TRUE(incompletos.count(semRateio));
    EXPECT_FALSE(incompletos.count(pendente));

    // the trips' advances stay out of the list's own search
    const double daViagem = conta("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM "
                                  "WHERE :ID = :ID",
                                  0);
    ASSERT_GT(daViagem, 0);
    EXPECT_FALSE(busca(true, true, true).count(daViagem));

    // both instalments of the entry invoice count, and the reimbursement is part of the compensation
    lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, notaEntrada);
    EXPECT_DOUBLE_EQ(campo("VALOR_COMPENSADO").AsFloat(), 3000.00);
    lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, pendente);
    EXPECT_DOUBLE_EQ(campo("VALOR_COMPENSADO").AsFloat(), 1200.00);
    EXPECT_DOUBLE_EQ(campo("VALOR_RESARCIMENTO").AsFloat(), 1200.00);
    EXPECT_TRUE(lista->B_Exclui->Enabled());
    lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, compensacao);
    EXPECT_DOUBLE_EQ(campo("VALOR_COMPENSADO").AsFloat(), 2000.00);
    EXPECT_FALSE(lista->B_Exclui->Enabled());
}

TEST_F(Advances, RowsArePaintedByState)
{
    busca(true, true, true);
    struct Caso
    {
        const char* observacao;
        QColor cor;
    };
    const Caso casos[] = {
        {"Adiantamento para compra de bobinas.", Qt::black},
        {"Sal grosso, pedido 4471.", Qt::blue},
        {"Combustível da frota, a pagar.", Qt::red},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.observacao);
        ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, adiantamento(c.observacao)));
        TCellStyle estilo;
        // drawn as the grid draws every row, the current one elsewhere
        const int linha = lista->MainTable->RecNo() - 1;
        lista->MainTable->First();
        lista->DBGrid1DrawColumnCell(*lista->DBGrid1, linha, lista->DBGrid1->Columns(0), 0, estilo);
        EXPECT_EQ(estilo.FontColor, c.cor);
    }
}

TEST_F(Advances, DeletingRemovesLinksAndReimbursingTitlesOrNothing)
{
    const double semTitulo = adiantamento("Combustível da frota, a pagar.");
    // a reimbursement of part of the advance, still open
    session->execute("INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
                     "NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
                     "VALUES (990001, 1, 'RS990001', 1, TRUNC(SYSDATE), TRUNC(SYSDATE) + 10, 300)");
    dbserver::Binds l{{"ID", dbserver::Value(semTitulo)}};
    session->execute("INSERT INTO NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO, "
                     "ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER) "
                     "VALUES (NIMBO_FIN.SQ_ADIANTAMENTO_RESARCIMENTO.NEXTVAL, :ID, 990001)",
                     l);
    busca(true, true, true);

    // with a payable: refused, nothing deleted
    const double pendente = adiantamento("Adiantamento para compra de bobinas.");
    ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, pendente));
    Script.Expect(
        mtWarning,
        u"Não é possível excluir este adiantamento pois existe Título a Pagar informado no mesmo!"_s);
    lista->B_Exclui->SetEnabled(true);
    EXPECT_THROW(lista->B_Exclui->Click(), EAbort);
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
              pendente),
        1);
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
            pendente),
        1);

    // without payable: the advance, its link and the reimbursing receivable go together
    ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, semTitulo));
    Script.Expect(mtConfirmation, u"Deseja excluir registro?"_s).Answer(mrYes);
    lista->B_Exclui->Click();
    Script.Verify();
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
              semTitulo),
        0);
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
            semTitulo),
        0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 990001 "
                    "AND :ID = :ID",
                    0),
              0);
}

TEST_F(Advances, ACompensatedAdvanceIsNotDeleted)
{
    // paid back whole by its supplier, without a payable
    const double semTitulo = adiantamento("Combustível da frota, a pagar.");
    session->execute("INSERT INTO NIMBO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
                     "NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
                     "VALOR_RECEBIDO, DATA_BAIXA) VALUES (990002, 1, 'RS990002', 1, TRUNC(SYSDATE), "
                     "TRUNC(SYSDATE), 1200, 1200, TRUNC(SYSDATE))");
    dbserver::Binds l{{"ID", dbserver::Value(semTitulo)}};
    session->execute("INSERT INTO NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO (ID_ADIANTAMENTO_RESARCIMENTO, "
                     "ID_ADIANTAMENTO_FORNECEDOR, SEQUENCIAL_TITULO_RECEBER) "
                     "VALUES (NIMBO_FIN.SQ_ADIANTAMENTO_RESARCIMENTO.NEXTVAL, :ID, 990002)",
                     l);
    EXPECT_TRUE(busca(false, true, false).count(semTitulo));
    ASSERT_TRUE(lista->MainTable->Locate(u"ID_ADIANTAMENTO_FORNECEDOR"_s, semTitulo));
    EXPECT_FALSE(lista->B_Exclui->Enabled());
    Script.Expect(mtWarning, u"Não é possível excluir um adiantamento já compensado!"_s);
    lista->B_ExcluiClick(lista->B_Exclui);
    Script.Verify();
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
            semTitulo),
        1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 990002 "
                    "AND :ID = :ID",
                    0),
              1);
}

TEST_F(Advances, TheTripDetailDrivesTheHiddenList)
{
    // an advance of a trip, which the list's own search never shows
    const double id = conta("SELECT MIN(ID_ADIANTAMENTO_FORNECEDOR) FROM NIMBO_VEN.ADIANTAMENTO_VIAGEM "
                            "WHERE :ID = :ID",
                            0);
    const double criacao = conta(
        "SELECT DATA_CRIACAO FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
        id);
    abreComoViagem(id);
    EXPECT_FALSE(lista->isVisible());
    ASSERT_EQ(lista->MainTable->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(campo("ID_ADIANTAMENTO_FORNECEDOR").AsFloat(), id);
    detalhe->B_Novo->SetEnabled(false);
    detalhe->Novo1->SetEnabled(false);
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        EXPECT_EQ(lista->MainTable->State(), db::dsEdit);
        // its payable is there, settled: it cannot be changed nor deleted
        EXPECT_EQ(detalhe->Q_TituloPagar->RecordCount(), 1);
        EXPECT_FALSE(detalhe->b_add_TituloPagar->Enabled());
        campo("OBSERVACAO").SetAsString(u"Adiantamento conferido na volta."_s);
        detalhe->B_Grava->Click();
    });
    detalhe->AlteraRegistro(*lista->MainTable);
    Script.Verify();
    EXPECT_DOUBLE_EQ(lista->id_adiantamento_fornecedor, id);
    dbserver::Binds b{{"ID", dbserver::Value(id)}};
    auto c = session->query("SELECT OBSERVACAO, DATA_CRIACAO FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                            "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
                            b);
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0).text(), "Adiantamento conferido na volta.");
    // the list showed the settlement date; the stored creation date stays
    EXPECT_DOUBLE_EQ(c->value(1).toDouble(), criacao);
}

TEST_F(Advances, ANewAdvanceIsSavedWithItsPayable)
{
    abreComoViagem(0);
    double id = 0;
    double titulo = 0;
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        EXPECT_EQ(lista->MainTable->State(), db::dsInsert);
        id = campo("ID_ADIANTAMENTO_FORNECEDOR").AsFloat();
        campo("CODIGO_EMPRESA").SetAsInteger(1);
        campo("CODIGO_FORNECEDOR").SetAsInteger(113);
        detalhe->DBEdit1Exit(detalhe->DBEdit1);
        EXPECT_EQ(campo("DESCRICAO_FORNECEDOR").AsString(), u"EMBALAGENS CENTRO-OESTE LTDA"_s);
        campo("VALOR_ADIANTAMENTO").SetAsFloat(1850.40);
        detalhe->b_add_TituloPagar->Click();
        EXPECT_EQ(detalhe->Q_TituloPagar->RecordCount(), 1);
        EXPECT_FALSE(detalhe->b_add_TituloPagar->Enabled());
        detalhe->B_Grava->Click();
    });
    Script.WhenModal(u"F_Titulo_Pagar_Detalhe"_s, [&](TForm&) {
        db::TQuery& q = *F_Titulo_Pagar->Q_TituloPagar;
        EXPECT_EQ(q.FieldByName(u"ORIGEM"_s).AsString(), u"A"_s);
        EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR"_s).AsFloat(), 1850.40);
        EXPECT_EQ(q.FieldByName(u"SEQUENCIAL_ESPECIE_TITULO"_s).AsInteger(), 1);
        titulo = q.FieldByName(u"SEQUENCIAL_TITULO_PAGAR"_s).AsFloat();
        EXPECT_EQ(q.FieldByName(u"NUMERO_TITULO"_s).AsString(), QString::number(qint64(titulo)));
        EXPECT_FALSE(F_Titulo_Pagar_Detalhe->b_Fornecedor->Enabled());
        F_Titulo_Pagar_Detalhe->B_Grava->Click();
    });
    detalhe->NovoRegistro(*lista->MainTable);
    Script.Verify();
    ASSERT_GT(id, 0);
    ASSERT_GT(titulo, 0);
    EXPECT_DOUBLE_EQ(lista->id_adiantamento_fornecedor, id);
    EXPECT_DOUBLE_EQ(conta("SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                           "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
                           id),
                     titulo);
    EXPECT_DOUBLE_EQ(conta("SELECT ID_ADIANTAMENTO_FORNECEDOR FROM NIMBO_FIN.TITULO_PAGAR "
                           "WHERE SEQUENCIAL_TITULO_PAGAR = :ID",
                           titulo),
                     id);
    // read back through a list of its own (the hidden one carries the trip's WHERE line): paid out,
    // without cost split yet, so pending and incomplete at once
    lista->Free();
    lista = Create<TF_AdiantamentoFornecedor>(Application);
    EXPECT_TRUE(busca(true, false, false).count(id));
    EXPECT_TRUE(busca(false, false, true).count(id));
    EXPECT_FALSE(busca(false, true, false).count(id));
}

TEST_F(Advances, TheCompensatedValueMayNotExceedTheAdvance)
{
    const double id = adiantamento("Adiantamento para compra de bobinas.");
    // the advance lowered below what the supplier has paid back
    abreComoViagem(id);
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        EXPECT_TRUE(detalhe->B_Grava->Enabled());
        campo("VALOR_ADIANTAMENTO").SetAsFloat(1000);
        Script.Expect(mtWarning, u"O Valor Compensado não pode ser maior que o Valor do Adiantamento!"_s);
        EXPECT_THROW(detalhe->B_Grava->Click(), EAbort);
        EXPECT_TRUE(detalhe->isVisible());
        campo("VALOR_ADIANTAMENTO").SetAsFloat(5000);
        detalhe->B_Grava->Click();
    });
    detalhe->AlteraRegistro(*lista->MainTable);
    Script.Verify();
    EXPECT_DOUBLE_EQ(conta("SELECT VALOR_ADIANTAMENTO FROM NIMBO_FIN.ADIANTAMENTO_FORNECEDOR "
                           "WHERE ID_ADIANTAMENTO_FORNECEDOR = :ID",
                           id),
                     5000);
}

} // namespace

namespace {

TEST_F(Advances, AReimbursementIsEnteredThroughTheReceivableServiceAndUnlinkedAlone)
{
    const double id = adiantamento("Adiantamento para compra de bobinas.");
    abreComoViagem(id);
    double chave = 0;
    Script.WhenModal(u"F_AdiantamentoFornecedorDetalhe"_s, [&](TForm&) {
        ASSERT_TRUE(detalhe->b_add_TituloReceber->Enabled());
        Script.WhenModal(u"F_Titulo_Receber_Novo_Detalhe"_s, [&](TForm&) {
            db::TDataSet& r = *F_Titulo_Receber_Novo->Q_Titulo_Receber;
            chave = r.FieldByName(u"CHAVE"_s).AsFloat();
            EXPECT_EQ(r.FieldByName(u"CODIGO_CLIENTE"_s).AsInteger(), 131);
            EXPECT_EQ(r.FieldByName(u"ORIGEM"_s).AsString(), u"D"_s);
            EXPECT_FALSE(F_Titulo_Receber_Novo_Detalhe->b_cliente->Enabled());
            r.FieldByName(u"NUMERO_TITULO"_s).SetAsString(u"RS-0002"_s);
            r.FieldByName(u"CODIGO_EMPENHO"_s).SetAsInteger(41201);
            r.FieldByName(u"VALOR"_s).SetAsFloat(800);
            r.FieldByName(u"DATA_VENCIMENTO"_s).SetAsDateTime(QDateTime(QDate(2027, 1, 14), QTime()));
            F_Titulo_Receber_Novo_Detalhe->B_Grava->Click();
        });
        detalhe->b_add_TituloReceber->Click();
        EXPECT_EQ(detalhe->Q_TituloReceber->RecordCount(), 2);
        // the link goes, the receivable title stays
        ASSERT_TRUE(detalhe->Q_TituloReceber->Locate(u"SEQUENCIAL_TITULO_RECEBER"_s, chave));
        detalhe->b_del_tituloReceber->Click();
        EXPECT_EQ(detalhe->Q_TituloReceber->RecordCount(), 1);
        detalhe->B_Sair->Click();
    });
    detalhe->AlteraRegistro(*lista->MainTable);
    Script.Verify();
    ASSERT_GT(chave, 0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM NIMBO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :ID", chave),
        1);
    EXPECT_EQ(
        conta(
            "SELECT COUNT(*) FROM NIMBO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE SEQUENCIAL_TITULO_RECEBER = :ID",
            chave),
        0);
}

TEST_F(Advances, TheListingPrintsTheSearchWithItsFilterAndTotals)
{
    const double pendente = adiantamento("Adiantamento para compra de bobinas.");
    ASSERT_GT(pendente, 0);
    lista->Q_Empresa->Open();
    lista->ckPeriodo->SetChecked(true);
    lista->ckPeriodoClick(lista->ckPeriodo);
    lista->DateEdit1->SetDate(QDate(2020, 1, 1));
    lista->DateEdit2->SetDate(QDate(2030, 12, 31));
    const std::set<double> pendentes = busca(true, false, false);
    ASSERT_FALSE(pendentes.empty());
    lista->Combo_Empresa->SetKeyValue(1);
    lista->B_LocalizaClick(lista->B_Localiza);
    double adiantado = 0;
    std::set<double> listados;
    for (lista->MainTable->First(); !lista->MainTable->Eof(); lista->MainTable->Next()) {
        adiantado += campo("VALOR_ADIANTAMENTO").AsFloat();
        listados.insert(campo("ID_ADIANTAMENTO_FORNECEDOR").AsFloat());
    }
    ASSERT_FALSE(listados.empty());
    lista->MainTable->First();
    const QString data = campo("DATA_CRIACAO").AsDateTime().toString(u"dd/MM/yyyy"_s);
    EXPECT_TRUE(lista->B_Print->Enabled());
    QString texto;
    Script.WhenModal(u"F_Preview"_s, [&](TForm& f) {
        texto = lista->Report->Report.Layout().dumpText();
        f.Close();
    });
    lista->B_Print->Click();
    Script.Verify();
    // the report's query is the search's, row for row
    std::set<double> impressos;
    db::TQuery& r = *lista->Q_Relatorio;
    for (r.First(); !r.Eof(); r.Next())
        impressos.insert(r.FieldByName(u"ID_ADIANTAMENTO_FORNECEDOR"_s).AsFloat());
    EXPECT_EQ(impressos, listados);
    EXPECT_EQ(r.FieldByName(u"VALOR_ADIANTAMENTO"_s).DisplayFormat(), u",0.00"_s);
    const QString empresa = QString::fromStdString(
        session->scalar("SELECT RAZAO_SOCIAL FROM NIMBO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").text());
    for (const QString& t : {u"Listagem Adiantamento de Fornecedores"_s, u"1 "_s + empresa, u"0 < Todos >"_s,
                             u"01/01/2020 a 31/12/2030"_s, u"Pendentes"_s, u"Título Pagar(Chave)"_s,
                             u"Fornecedor\n"_s, u"Adiantamento\n"_s, data, u"TOTAL"_s,
                             db::FormatFloat(u"#,##0.00"_s, adiantado), u"BRENTOVA Software"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
}

} // namespace
