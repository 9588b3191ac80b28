#pragma once
// One destination title of a conversion: its companies, species, number, agent, commitment,
// collection species, bank, dates, currency, value and charges. Saving stores the title at once.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/receivables/RecebimentoTituloTela.h"

#include <vector>

class TF_Recebimento_Titulo_Conversao_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Conversao_Detalhe(vcl::TComponent* owner, TRecebimentoTituloTela& tela,
                                            db::TDataSource& destino);

    vcl::TDBText* DBText_Chave;
    vcl::TDBEdit* DBEdit_Local;
    vcl::TSpeedButton* b_local;
    vcl::TDBText* DBText_Local;
    vcl::TDBEdit* DBEdit_Empresa;
    vcl::TSpeedButton* b_empresa;
    vcl::TLabel* Label_Empresa;
    vcl::TDBEdit* DBEdit_Especie;
    vcl::TSpeedButton* b_especie;
    vcl::TDBText* DBText_Especie;
    vcl::TDBEdit* DBEdit_Numero;
    vcl::TDBEdit* DBEdit_Agente;
    vcl::TSpeedButton* b_agente;
    vcl::TDBText* DBText_Agente;
    vcl::TDBEdit* DBEdit_Cliente;
    vcl::TLabel* Label_Cliente;
    vcl::TLabel* Label_Empenho;
    vcl::TDBEdit* DBEdit_Empenho;
    vcl::TSpeedButton* b_empenho;
    vcl::TDBText* DBText_Empenho;
    vcl::TDBEdit* DBEdit_EspecieCobranca;
    vcl::TSpeedButton* b_especie_cobranca;
    vcl::TDBText* DBText_EspecieCobranca;
    vcl::TDBEdit* DBEdit_Banco;
    vcl::TSpeedButton* b_banco;
    vcl::TLabel* Label_Banco;
    vcl::TAdrockDBDateTimeEdit* DBDate_Emissao;
    vcl::TAdrockDBDateTimeEdit* DBDate_VencimentoOriginal;
    vcl::TAdrockDBDateTimeEdit* DBDate_Vencimento;
    vcl::TDBEdit* DBEdit_Moeda;
    vcl::TSpeedButton* b_moeda;
    vcl::TDBText* DBText_Moeda;
    vcl::TRxDBCalcEdit* DBCalc_Valor;
    vcl::TRxDBCalcEdit* DBCalc_Multa;
    vcl::TRxDBCalcEdit* DBCalc_Mora;
    vcl::TRxDBCalcEdit* DBCalc_Desconto;
    vcl::TAdrockDBDateTimeEdit* DBDate_Desconto;
    vcl::TDBEdit* DBEdit_NumeroBanco;
    vcl::TRxDBCalcEdit* DBCalc_Despesas;
    vcl::TDBMemo* DBMemo_Observacao;
    vcl::TDBRadioGroup* DBRadioGroup_Origem;

    // Not 0: the commitment is a ledger account of the unified chart ("Conta Contábil").
    int plano_contas_unificado = 0;

    void FormShow(QObject* Sender);

private:
    struct Busca
    {
        vcl::TDBEdit* edit;
        vcl::TSpeedButton* botao;
        QString sql;
        int resultado;
        bool palavra;
        QString campo;
        std::function<void()> saida;
        bool focaAntes = true;
    };
    void build();
    db::TQuery& Destino() const;
    db::TField& Campo(const char* nome) const;
    bool Editando() const;
    void Pesquisa(const Busca& b);

    TRecebimentoTituloTela& tela_;
    db::TDataSource& destino_;
    std::vector<Busca> buscas_;
};

extern TF_Recebimento_Titulo_Conversao_Detalhe* F_Recebimento_Titulo_Conversao_Detalhe;
