#pragma once
// The return-source screen: the sales screen of the ERP that starts a goods return. It holds the kind
// of return, whether it is partial or full, the returned items, the company, client, order, invoice,
// carrier, plate, seal and value of the return, the company's finance parameters and the order's
// titles, and it shows the return wizard, which writes back whether the return was concluded and
// its id. The ERP owns this screen; the plug-in carries this stand-in of it so that the wizard can be
// driven on an order of the database (a screen program, the tests).

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

class TF_OrigemDevolucao : public vcl::TForm
{
    Q_OBJECT
public:
    explicit TF_OrigemDevolucao(vcl::TComponent* owner);

    vcl::TLabel* Label1;
    vcl::TNumEdit* edtPedido;
    vcl::TSpeedButton* b_CarregaPedido;
    vcl::TLabel* lblPedido;
    vcl::TLabel* Label2;
    vcl::TDBLookupComboBox* cbEmpresaDevolucao;
    vcl::TRadioGroup* rgTipoDevolucao;
    vcl::TRadioGroup* rgAbrangenciaDevolucao;
    vcl::TCheckBox* cbDevolucaoQ;
    vcl::TDBGrid* grdItensDevolucao;
    vcl::TSpeedButton* b_ExcluiItem;
    vcl::TSpeedButton* b_Devolver;
    vcl::TSpeedButton* b_Sair;
    vcl::TLabel* lblResultado;

    db::TQuery* Q_Empresa;
    db::TDataSource* DS_Empresa;
    // The returned items: SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, DESCONTO, QUANTIDADE_CAIXAS,
    // TIPO_UNIDADE_MEDIDA, UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO,
    // VALOR_UNITARIO_FATURAMENTO, VALOR_UNITARIO, VALOR_UNITARIO_TABELA; edited in the cache only.
    db::TQuery* Q_ItensDevolucao;
    db::TDataSource* DS_ItensDevolucao;
    db::TQuery* Q_ParametroFinanceiroDevolucao;
    db::TQuery* Q_TitulosDevolucao;

    double sequencial_pedido_devolvido = 0;
    double sequencial_nota_saida_devolvida = 0;
    double pedido_agrupado = 0;
    double id_devolucao_pedido = 0;
    bool devolucao_concluida = false;
    int assistente_em_uso = 0;
    double codigo_cliente_devolucao = 0;
    double valor_devolucao = 0;
    double codigo_cliente_baixa = 0;
    double sequencial_transportadora_devolucao = 0;
    QString placa_veiculo;
    QString numero_lacre;

    // Takes the order with that key as the returned order: its company, client, first invoice (or
    // none), whether a distribution invoiced it, and every product it still holds as a returned item
    // with the quantity not yet returned. False when there is no such order.
    bool CarregaPedido(double sequencial_pedido);
    // The value of the returned items at their unit prices.
    double ValorItens() const;

    void b_CarregaPedidoClick(QObject* Sender);
    void b_ExcluiItemClick(QObject* Sender);
    // Creates the wizard, shows it modally, and releases it.
    void b_DevolverClick(QObject* Sender);
    void FormShow(QObject* Sender);

private:
    void build();
};

extern TF_OrigemDevolucao* F_OrigemDevolucao;
