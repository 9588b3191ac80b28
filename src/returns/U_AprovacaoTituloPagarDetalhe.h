#pragma once
// "Detalhes da Devolução": a registered goods return seen from the receivable title it produced,
// read-only: the title with its order, invoice and agent, the title's collection instructions, the
// returned items with their discounts and reasons, and the agent's current account of the order
// (commissions and their reversals). From it the title opens read-only and, for the payables
// approval, the return's order in the order entry's viewing mode.
//
// Two callers: the order entry's "&Devolução" (titulo_historico True: the title of the client
// history that opened the entry, the entry's order) and the payables approval (False: the approval
// screen's current title and the order linked to it).

#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Consult_Form.h"

// What the detail needs of the payables approval that shows it: the receivable title it stands on
// and its own showing of that title.
struct TAprovacaoTituloReceber
{
    virtual ~TAprovacaoTituloReceber() = default;
    // SEQUENCIAL_TITULO_RECEBER of the approval's current title; null without one.
    virtual QVariant TituloAprovacao() const = 0;
    virtual void AbrirTituloReceberAprovacao() = 0;
};

class TF_AprovacaoTituloPagarDetalhe : public TF_Consult_Form
{
    Q_OBJECT
public:
    explicit TF_AprovacaoTituloPagarDetalhe(vcl::TComponent* owner);

    vcl::TPanel* Panel_Cabecalho;
    vcl::TDBText* DBTextPedido;
    vcl::TDBText* DBTextNotaFiscal;
    vcl::TDBText* DBTextTitulo;
    vcl::TDBText* DBTextAgente;
    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabInstrucoes;
    vcl::TDBGrid* DBGridInstrucao;
    vcl::TTabSheet* TabItensDevolvidos;
    vcl::TDBGrid* DBGridComissao;
    vcl::TTabSheet* TabContaCorrente;
    vcl::TDBGrid* DBGridContaCorrente;
    vcl::TDBText* DBTextValorPedido;
    vcl::TDBText* DBTextValorComissao;
    vcl::TDBText* DBTextExtornoComissao;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* TituloReceber1; // Ctrl+T, as "&Título Receber"
    vcl::TMenuItem* Pedido1;        // Ctrl+P, as "&Pedido"

    db::TQuery* Q_Detalhes;
    db::TDataSource* DS_Detalhes;
    db::TQuery* Q_Instrucao;
    db::TDataSource* DS_Instrucao;
    db::TQuery* Q_Comissao;
    db::TDataSource* DS_Comissao;
    db::TQuery* Q_ContaCorrente;
    db::TDataSource* DS_ContaCorrente;

    // True: opened from a client history through the order entry; fixed before the show.
    bool titulo_historico = false;
    // Approval mode: the approval screen that shows this detail, set by it before the show.
    TAprovacaoTituloReceber* aprovacao = nullptr;

    void FormShow(QObject* Sender);
    void b_detalheClick(QObject* Sender);
    void b_imprimeClick(QObject* Sender);

private:
    void build();
    void AbreConsultas(const QVariant& titulo, const QVariant& pedido);
};

extern TF_AprovacaoTituloPagarDetalhe* F_AprovacaoTituloPagarDetalhe;

// The receivable title `chave` of company `empresa` (0: every company) shown read-only in the
// receivable detail, through a receivable list owned by `dono` and released afterwards.
void MostraTituloReceberConsulta(vcl::TComponent* dono, double empresa, double chave);
