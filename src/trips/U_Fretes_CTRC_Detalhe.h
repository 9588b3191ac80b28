#pragma once
// One freight document entered, altered or shown: header, parties, vehicle and driver, the freight's
// composition, route, insurance, observation, the goods carried and the invoices transported. Its
// controls edit the current row of the freight list it is given (its DS_Fretes); the list's save rules run
// when the row is posted.

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TableView.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/trips/FretesLista.h"

#include <functional>
#include <memory>

class TF_Frete_CTRC_Nota;
namespace vcl::ui {
struct Box;
}

class TF_Fretes_CTRC_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    // Bound for its life to the list whose current document it edits.
    TF_Fretes_CTRC_Detalhe(vcl::TComponent* owner, TFretesLista& lista);
    ~TF_Fretes_CTRC_Detalhe() override;

    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheet1;
    vcl::TTabSheet* TabSheet2;
    vcl::TTabSheet* TabSheet3;

    // header
    vcl::TDBText* DBText1;
    vcl::TDBEdit* DBEdit1;
    vcl::TDBEdit* DBEdit6;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit1;
    vcl::TcxDBDateEdit* cxDBDateEdit1;
    vcl::TcxDBDateEdit* cxDBDateEdit3;
    vcl::TDBText* DBText3;
    vcl::TDBRadioGroup* DBRadioGroup1;
    vcl::TDBRadioGroup* DBRadioGroup2;
    vcl::TDBRadioGroup* DBRadioGroup3;
    vcl::TDBRadioGroup* DBRadioGroup4;
    // sender
    vcl::TGroupBox* GroupBox1;
    vcl::TDBNumEdit* DBNumEdit6;
    vcl::TDBCheckBox* cb_PropRuralRemetente;
    vcl::TDBEdit* DBEdit3;
    vcl::TLabel* lb_NomeRemetente;
    vcl::TLabel* lb_EnderecoRemetente;
    vcl::TLabel* lb_CidadeRemetente;
    vcl::TLabel* lb_UFRemetente;
    vcl::TLabel* lb_CNPJRemetente;
    vcl::TLabel* lb_IERemetente;
    // recipient
    vcl::TGroupBox* GroupBox2;
    vcl::TDBNumEdit* DBNumEdit8;
    vcl::TDBCheckBox* cb_PropRuralDestinatario;
    vcl::TDBEdit* DBEdit4;
    vcl::TLabel* lb_NomeDestinatario;
    vcl::TDBEdit* DBEdit14;
    vcl::TDBEdit* DBEdit15;
    vcl::TDBEdit* DBEdit17;
    vcl::TLabel* lb_CNPJDestinatario;
    vcl::TLabel* lb_IEDestinatario;
    // vehicle
    vcl::TGroupBox* GroupBox3;
    vcl::TDBEdit* DBEdit22;
    vcl::TDBText* DBText4;
    vcl::TDBEdit* DBEdit2;
    vcl::TDBEdit* DBEdit5;
    vcl::TDBEdit* DBEdit9;
    vcl::TDBEdit* DBEdit11;
    vcl::TDBEdit* DBEdit8;
    vcl::TLabel* lb_CidadePlaca;
    vcl::TDBEdit* DBEdit7;
    vcl::TDBText* DBText5;
    vcl::TDBEdit* DBEdit12;
    vcl::TDBText* DBText2;
    vcl::TDBEdit* DBEdit13;
    // freight composition
    vcl::TGroupBox* GroupBox5;
    vcl::TDBNumEdit* DBNumEdit7;
    vcl::TLabel* lb_DescricaoPreco;
    vcl::TLabel* lb_ValorTonelada;
    vcl::TDBNumEdit* DBNumEdit10;
    vcl::TDBNumEdit* DBNumEdit11;
    vcl::TDBNumEdit* DBNumEdit12;
    vcl::TDBNumEdit* DBNumEdit13;
    vcl::TDBNumEdit* DBNumEdit14;
    vcl::TDBNumEdit* DBNumEdit19;
    vcl::TDBNumEdit* DBNumEdit17;
    vcl::TDBNumEdit* DBNumEdit16;
    vcl::TDBNumEdit* DBNumEdit15;
    vcl::TDBEdit* DBEdit23;
    vcl::TDBNumEdit* DBNumEdit3;
    vcl::TDBNumEdit* DBNumEdit18;
    vcl::TDBEdit* DBEdit10;
    // consignee
    vcl::TGroupBox* GroupBox6;
    vcl::TDBEdit* DBEdit28;
    vcl::TDBText* DBText6;
    vcl::TDBText* DBText7;
    vcl::TDBText* DBText8;
    vcl::TDBEdit* DBEdit29;
    vcl::TDBEdit* DBEdit30;
    vcl::TDBEdit* DBEdit31;
    // route, observation, insurance
    vcl::TGroupBox* GroupBox7;
    vcl::TDBNumEdit* DBNumEdit20;
    vcl::TLabel* lb_CidadeColeta;
    vcl::TDBNumEdit* DBNumEdit21;
    vcl::TLabel* lb_CidadeEntrega;
    vcl::TGroupBox* GroupBox8;
    vcl::TDBMemo* DBMemo1;
    vcl::TSpeedButton* B_InsereObservacao;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TGroupBox* GroupBox9;
    vcl::TDBEdit* DBEdit24;
    vcl::TDBEdit* DBEdit25;
    vcl::TDBEdit* DBEdit26;
    vcl::TDBEdit* DBEdit27;
    vcl::TDBLookupComboBox* DBLookupComboBox1;
    // goods and transported invoices
    vcl::TGroupBox* GroupBox4;
    vcl::TDBNumEdit* DBNumEdit9;
    vcl::TLabel* lb_NaturezaCarga;
    vcl::TDBNumEdit* DBNumEdit1;
    vcl::TDBEdit* DBEdit16;
    vcl::TDBNumEdit* DBNumEdit2;
    vcl::TDBEdit* DBEdit18;
    vcl::TDBNumEdit* DBNumEdit4;
    vcl::TDBLookupComboBox* DBLookupComboBox2;
    vcl::TPanel* PanelButton;
    vcl::TSpeedButton* B_Adiciona;
    vcl::TSpeedButton* B_Altera;
    vcl::TSpeedButton* B_Exclui;
    vcl::TcxGrid* cxGridNotas;
    vcl::TcxGridDBTableView* cxGridNotasDBTableView1;

    db::TQuery* Q_FreteCTRCNota;
    std::unique_ptr<db::TUpdateSQL> UpdFreteCTRCNota;
    db::TDataSource* DS_Frete_CTRC_Nota;
    db::TQuery* Q_ResponsavelSeguro;
    db::TDataSource* DS_ResponsavelSeguro;
    db::TQuery* Q_UnidadeMedida;
    db::TQuery* Q_ProdutosTransportados;
    db::TDataSource* DS_UnidadeMedida;

    double v_old_natureza_carga = 0;
    double v_new_natureza_carga = 0;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void B_AdicionaClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_InsereObservacaoClick(QObject* Sender);
    // The keeping condition of the goods of the own invoice carried, as a new line of the observation.
    void SpeedButton2Click(QObject* Sender);

    // Exit lookups.
    void BuscaRemetente();
    void BuscaDestinatario();
    void BuscaConsignatario();
    void BuscaNaturezaCarga();
    void BuscaCidade(vcl::TDBNumEdit* campo, vcl::TLabel* rotulo);
    void BuscaVeiculo();
    void BuscaSituacaoTributaria();
    void BuscaUFPlaca();
    void BuscaPropriedade(bool remetente);
    void HabilitaBotoesVeiculo(bool habilita);

    // The freight composition.
    void DBNumEdit7Enter();
    void BuscaPrecoFrete();
    void DBNumEdit11Enter();
    void Calcula_Total();
    void DBNumEdit16Exit();
    void Frete_Natureza_Operacao();

    // Search buttons (F3 in their fields).
    vcl::TSpeedButton* b_Entidade_Remetente = nullptr;
    vcl::TSpeedButton* b_Entidade_Destinatario = nullptr;
    vcl::TSpeedButton* b_entidadeConsignatario = nullptr;
    vcl::TSpeedButton* b_Cidade_Veiculo = nullptr;
    vcl::TSpeedButton* b_Cidade_Coleta = nullptr;
    vcl::TSpeedButton* b_Cidade_Entrega = nullptr;
    vcl::TSpeedButton* B_NaturezaCarga = nullptr;
    vcl::TSpeedButton* B_Cidade_Destino = nullptr;
    vcl::TSpeedButton* b_Motorista = nullptr;
    vcl::TSpeedButton* b_veiculo = nullptr;
    vcl::TSpeedButton* b_buscaCFOP = nullptr;
    vcl::TSpeedButton* bPesquisaSituacao = nullptr;
    vcl::TSpeedButton* b_transportadora = nullptr;
    vcl::TSpeedButton* SpeedButton3 = nullptr; // plate UF
    vcl::TSpeedButton* SpeedButton6 = nullptr; // trip
    vcl::TSpeedButton* B_PropriedadeRemet = nullptr;
    vcl::TSpeedButton* B_PropriedadeDest = nullptr;

    // Brings the page (1 to 3) to the front and focuses the control of the field.
    void MostraCampo(int pagina, const QString& campo);

private:
    TFretesLista& lista_;
    void build();
    void buildConsultas();
    void buildPesquisas();
    // The search button beside the field: the search dialog over the statement, its key written
    // into the field, then what follows a choice.
    void Pesquisa(vcl::TSpeedButton* botao, vcl::TCustomEdit* campo, const QString& sql, int chave,
                  int inicio, bool focoAntes, std::function<void()> depois,
                  std::function<void(QVariantMap&)> parametros = {});
    // The pages, their controls on the freight list's data source.
    vcl::ui::Box pagina1(db::TDataSource* ds);
    vcl::ui::Box pagina2(db::TDataSource* ds);
    vcl::ui::Box pagina3(db::TDataSource* ds);
    void colunasDasNotas(vcl::TcxGridDBTableView& v);
    db::TQuery& Frete() const;
    db::TField& Campo(const char* nome) const;
    bool Editando() const;
    // The document is shown, not edited (every control disabled by the caller).
    bool SoVisualiza() const;
    void ReabreNotas();
    void Q_FreteCTRCNotaAfterInsert(db::TDataSet& d);
    void Q_FreteCTRCNotaBeforePost(db::TDataSet& d);

    bool InicForm = false;
    double Valor_Frete = 0;
    double v_old_id_preco_frete = 0;
    TF_Frete_CTRC_Nota* F_Frete_CTRC_Nota = nullptr;
};

extern TF_Fretes_CTRC_Detalhe* F_Fretes_CTRC_Detalhe;
