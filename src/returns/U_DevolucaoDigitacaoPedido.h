#pragma once
// The order entry of a goods return ("Digitação Pedido"): the header of the new order that a return
// produces, its items, observations and discounts, edited on the wizard's order record (its Q_Pedido
// through DS_Pedido). Entry mode inserts the record (NovoRegistro); viewing mode shows an existing
// order with nothing changeable. Each code field of the header has its search (the button or F3)
// and its exit rule, which checks the code against the agent, the client or the user, fills the
// description and what follows from it, or refuses the value.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

#include <memory>

class TF_DevolucaoMercadoriaAssistente;

class TF_DevolucaoDigitacaoPedido : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_DevolucaoDigitacaoPedido(vcl::TComponent* owner);

    // the header
    vcl::TPanel* Panel_Abaixo_DBedits;
    vcl::TPanel* Panel_Empresa;
    vcl::TDBEdit* DBEdit2;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TDBText* DBTextEmpresa;
    vcl::TDBText* DBTextNumeroPedido;
    vcl::TPanel* Panel_RegiaoVenda;
    vcl::TDBEdit* DBEdit7;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TDBText* DBTextRegiao;
    vcl::TPanel* Panel_Data;
    vcl::TDBText* DBTextEmissao;
    vcl::TCheckBox* CheckBox1;
    vcl::TDBDateEdit* DBDateEdit1;
    vcl::TPanel* Panel_EquipeVenda;
    vcl::TDBEdit* dbEquipeVenda;
    vcl::TSpeedButton* b_EquipeVenda;
    vcl::TDBText* DBTextEquipe;
    vcl::TPanel* Panel_AgenteCliente;
    vcl::TDBEdit* DBEdit1;
    vcl::TSpeedButton* b_representante;
    vcl::TDBText* DBTextRepresentante;
    vcl::TDBEdit* DBEdit4;
    vcl::TSpeedButton* b_Cliente;
    vcl::TDBText* DBTextCliente;
    vcl::TPanel* Panel_Secao;
    vcl::TDBEdit* DBEdit9;
    vcl::TSpeedButton* b_secao;
    vcl::TDBText* DBTextSecao;
    vcl::TPanel* Panel_Categoria_Tabela_Condi_Esp;
    vcl::TDBEdit* DBEdit3;
    vcl::TSpeedButton* B_Categoria;
    vcl::TDBText* DBTextCategoria;
    vcl::TDBEdit* DBEdit5;
    vcl::TSpeedButton* B_TabelaPreco;
    vcl::TDBText* DBTextTabela;
    vcl::TDBEdit* DBEdit6;
    vcl::TSpeedButton* B_CondicaoPagamento;
    vcl::TDBText* DBTextCondicao;
    vcl::TDBEdit* DBEdit11;
    vcl::TSpeedButton* B_EspeciePagamento;
    vcl::TDBText* DBTextEspecie;
    vcl::TSpeedButton* b_adiciona;
    vcl::TSpeedButton* b_Composicao;
    vcl::TGroupBox* GroupBoxSituacao;
    vcl::TDBText* DBTextSituacao;
    vcl::TDBText* DBTextLimitePedido;
    vcl::TDBText* DBTextLimiteCredito;
    vcl::TDBText* DBTextDebito;
    vcl::TDBText* DBTextSaldo;
    vcl::TToolButton* ToolButton1; // the divider before "&Devolução"
    vcl::TSpeedButton* b_devolucao;
    // the tabs
    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabProdutos;
    vcl::TDBGrid* DBGrid1;
    vcl::TDBText* DBTextValorTotal;
    vcl::TDBText* DBTextPesoTotal;
    vcl::TTabSheet* TabObservacoes;
    vcl::TDBMemo* DBMemoFaturamento;
    vcl::TDBMemo* DBMemoExpedicao;
    vcl::TMemo* MemoRomaneio;
    vcl::TTabSheet* TabDescontos;
    vcl::TLabel* LabelDescontoPromocional;
    vcl::TDBEdit* DBEditDescontoPromocional;
    vcl::TLabel* LabelPctPromocional;
    vcl::TLabel* LabelDescontoEspecial;
    vcl::TDBEdit* DBEditDescontoEspecial;
    vcl::TLabel* LabelPctEspecial;
    vcl::TLabel* LabelDescontoFinanceiro;
    vcl::TDBEdit* DBEditDescontoFinanceiro;
    vcl::TLabel* LabelPctFinanceiro;

    vcl::TSpeedButton* SpeedButton4;
    db::TQuery* Q_Item_Pedido;
    std::unique_ptr<db::TUpdateSQL> UpdQ_Item_Pedido;
    db::TQuery* Q_Composicao;
    db::TDataSource* DSQ_Item_Pedido;
    db::TQuery* Q_Peso;
    db::TDataSource* DSQ_Peso;
    db::TQuery* Q_Credito_Cliente;
    db::TDataSource* DsQ_Credito_Cliente;
    db::TQuery* Q_VerificaPermissao;
    db::TQuery* Q_Cliente;
    db::TQuery* Q_Entidade;

    QString vFiltro_digitacao_pedido;
    int vFiltroCategoriaVenda = 0;
    int tabela_preco_descentralizada = 0;
    int LimiteItensPedido = 0;
    int especie_pagamento_cliente = 0;
    int sequencial_linha = 0;
    bool efetivado = false;
    bool Historico_Pedido = false;
    // The client history's current receivable title, which "&Devolução" shows with this order.
    double TituloReceberHistorico = 0;

    // Viewing mode: every control disabled but "Sair", the searches and shortcuts without effect.
    void ModoVisualizacaoPedido();
    bool Visualizando() const { return visualizando_; }
    // VISUALIZAR_PEDIDOS of the session's employee (0 without one).
    int VisualizarPedidos() const;

    void FormShow(QObject* Sender);
    void CheckBox1Click(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void Q_ClienteAfterOpen(db::TDataSet& DataSet);
    void Visualiza_Descontos();
    // The return detail of the history's title and this order (a client history's return).
    void b_devolucaoClick(QObject* Sender);

    // the items
    void b_adicionaClick(QObject* Sender);
    void b_ComposicaoClick(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void DBGrid1ColExit(QObject* Sender);
    void DBGrid1KeyPress(QObject* Sender, QChar& Key);
    // The price check of an item before it is posted; a refusal shows its message and aborts.
    void Q_Item_PedidoBeforePost(db::TDataSet& DataSet);
    void Q_Item_PedidoAfterPost(db::TDataSet& DataSet);
    void Q_Item_PedidoAfterDelete(db::TDataSet& DataSet);
    // Whether the configuration asks for the price-table control (UTILIZA_TABELA_PRECO = 1).
    bool ValidaTabelaPreco();
    // The closing rules of entry mode; false keeps the form open.
    bool RegrasFechamento();

    // the exit rules of the header
    void DBEdit2Exit(QObject* Sender);
    void DBEdit7Exit(QObject* Sender);
    void dbEquipeVendaExit(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);
    void DBEdit9Exit(QObject* Sender);
    void DBEdit3Exit(QObject* Sender);
    void DBEdit5Exit(QObject* Sender);
    void DBEdit6Exit(QObject* Sender);
    void DBEdit11Exit(QObject* Sender);

private:
    bool visualizando_ = false;
    bool postSemAlteracao_ = false;
    int colunaAnterior_ = -1;
    // Valor x 10^Casas to the nearest whole number (halves to the even one), over 10^Casas.
    static double ArredondaValor(int Casas, double Valor);
    void ReabreItens();
    bool vRepresentanteDigitando = false;
    QString vTipoRepresentante;

    void build();
    db::TQuery& Pedido() const;
    db::TField& Campo(const QString& nome) const;
    // The search of a code field: the statement, the column returned and the one preselected with
    // its operator; a value found is written and the field's exit rule runs.
    void Pesquisa(vcl::TDBEdit* edit, const QString& campo, const QString& sql, int resultado, int coluna,
                  int operador, const QVariantMap& valores,
                  void (TF_DevolucaoDigitacaoPedido::*saida)(QObject*));
    QString SqlCategorias() const;
    void PintaEdit(vcl::TDBEdit* edit, bool habilitado);
    void Recusa(vcl::TDBEdit* edit, const QString& mensagem, int tipo);
    void ReabreCredito();
};

extern TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido;
