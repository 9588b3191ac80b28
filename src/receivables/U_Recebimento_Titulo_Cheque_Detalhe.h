#pragma once
// One cheque of a settlement by cheques: bank, agency, account and number typed, or read from the
// CMC-7 line by a serial reader or a reader that types into the bar-code field; its due dates,
// bearer and value. Saving stores the cheque at once.

#include "platform/db/DataSet.h"
#include "platform/serial/ComPort.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"
#include "src/receivables/RecebimentoTituloTela.h"

class TF_Recebimento_Titulo_Cheque_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Cheque_Detalhe(vcl::TComponent* owner, TRecebimentoTituloTela& tela);

    vcl::TSpeedButton* B_Porta;
    vcl::TPanel* ComLed1;
    vcl::TLabel* Label1;
    vcl::TDBEdit* DBEdit1; // CODIGO_BANCO
    vcl::TSpeedButton* b_banco;
    vcl::TDBText* DBText1; // BANCO
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit2; // CODIGO_AGENCIA
    vcl::TLabel* Label3;
    vcl::TDBEdit* DBEdit3; // NUMERO_CONTA
    vcl::TLabel* Label4;
    vcl::TDBEdit* DBEdit5; // NUMERO_CHEQUE
    vcl::TLabel* Label5;
    vcl::TDBEdit* DBEdit6; // CODIGO_ESPECIE
    vcl::TSpeedButton* B_Especie;
    vcl::TDBText* DBText2; // DESCRICAO_ESPECIE
    vcl::TLabel* Label6;
    vcl::TDBEdit* DBEdit4; // CODIGO_BARRA
    vcl::TSpeedButton* B_CodigoBarra;
    vcl::TLabel* Label7;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit1; // VENCIMENTO_ORIGINAL
    vcl::TLabel* Label8;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit2; // VENCIMENTO
    vcl::TLabel* Label9;
    vcl::TDBEdit* DBEdit7; // PORTADOR
    vcl::TLabel* Label10;
    vcl::TRxDBCalcEdit* RxDBCalcEdit1; // VALOR
    vcl::TLabel* Label11;
    vcl::TDBEdit* DBEdit8; // CODIGO_CLIENTE
    vcl::TLabel* Label_Cliente;
    vcl::TLabel* Label12;
    vcl::TDBEdit* DBEdit9; // CODIGO_EMPENHO
    vcl::TDBText* DBText3; // EMPENHO

    serial::TComPort* ComPort;
    serial::TComDataPacket* ComDataPacket1;

    // The cheque's value starts as the titles' net total.
    bool mostra_valor = false;
    // TIPO_LEITOR of the workstation: "S" serial, "L" typing into the bar-code field.
    QString Tipo_Leitor;

    void FormShow(QObject* Sender);
    void ConfiguraLeitor();
    void ComDataPacket1Packet(QObject* Sender, const QString& Str);
    void DBEdit1Exit(QObject* Sender);
    void DBEdit6Exit(QObject* Sender);
    void DBEdit4Exit(QObject* Sender);
    void AdrockDBDateTimeEdit1Exit(QObject* Sender);
    void AdrockDBDateTimeEdit2Exit(QObject* Sender);
    void b_bancoClick(QObject* Sender);
    void B_EspecieClick(QObject* Sender);
    void B_CodigoBarraClick(QObject* Sender);
    void B_PortaClick(QObject* Sender);
    void ComPortAfterOpen();
    void ComPortAfterClose();
    void Grava() override;
    void B_NovoClick(QObject* Sender);

    int UtilizaLeitorCheque() const { return utiliza_leitor_cheque; }

    // What the cheque dialog that opened the editor tells it and is told: its operation ("N" adding,
    // "A" changing), its "Adiciona" enabled or not, and "&Novo" starting an addition.
    std::function<QString()> OperacaoDialogo;
    std::function<void(bool)> HabilitaAdiciona;
    std::function<void()> AoNovo;

private:
    void build();
    db::TQuery& Cheque() const { return tela_.ConsultaCheque(); }
    db::TField& Campo(const char* nome) const;
    void Edita();
    void ConfereVencimento(vcl::TAdrockDBDateTimeEdit* edit);
    void Trava(vcl::TDBEdit* e, bool travado);

    TRecebimentoTituloTela& tela_;
    int utiliza_leitor_cheque = 0;
};

extern TF_Recebimento_Titulo_Cheque_Detalhe* F_Recebimento_Titulo_Cheque_Detalhe;
