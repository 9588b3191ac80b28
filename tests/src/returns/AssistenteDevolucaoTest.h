#pragma once
// The return-source screen and the goods-return wizard shown over it, as the wizard's tests drive
// them: an order loaded with a kind of return, the wizard's page, its reason typed and left.

#include "platform/db/Database.h"
#include "src/returns/U_DevolucaoMercadoriaAssistente.h"
#include "src/returns/U_OrigemDevolucao.h"
#include "tests/support/PluginScreen.h"

namespace testsupport {

// The returns registered by a test: the demo's registered return of order 41008 (id 9001) aside.
inline const char* const kDevolucoesNovas =
    "SELECT COUNT(*) FROM NIMBO_VEN.DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO <> 9001";

class AssistenteDevolucaoTest : public PluginScreenTest
{
protected:
    void SetUp() override
    {
        PluginScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        origem = vcl::Create<TF_OrigemDevolucao>(vcl::Application);
    }
    void TearDown() override
    {
        if (assistente) assistente->Free();
        vcl::FreeAndNil(origem);
        PluginScreenTest::TearDown();
    }
    double conta(const std::string& sql, const dbserver::Binds& b = {})
    {
        return session->scalar(sql, b).toDouble();
    }

    // The return-source screen on an order with a kind of return, and the wizard shown for it.
    void abre(double pedido, int tipo, int abrangencia = 0)
    {
        ASSERT_TRUE(origem->CarregaPedido(pedido));
        origem->rgTipoDevolucao->SetItemIndex(tipo);
        origem->rgAbrangenciaDevolucao->SetItemIndex(abrangencia);
        assistente = vcl::Create<TF_DevolucaoMercadoriaAssistente>(origem);
        vcl::testing::ShowAndActivate(assistente);
    }
    int pagina() const { return assistente->Notebook1->PageIndex(); }
    void motivo(int codigo = 1)
    {
        assistente->CurrencyEdit1->SetValue(codigo);
        assistente->CurrencyEdit1Exit(assistente->CurrencyEdit1);
    }

    TF_OrigemDevolucao* origem = nullptr;
    TF_DevolucaoMercadoriaAssistente* assistente = nullptr;
};

} // namespace testsupport
