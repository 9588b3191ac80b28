#pragma once
// The occurrence of a payable: its kind, chosen among those the user may record, with the complement
// the kind asks for and an observation. The payable detail creates it once and opens it on its
// occurrence history, whose rules refuse what the dialog cannot.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2
{
    Q_OBJECT
public:
    // historico: the payable detail's DS_HistoricoOcorrencia; titulo: the payables list's row, whose
    // numbers some kinds take as their complement.
    TF_Titulo_Pagar_Detalhe_Ocorrencia(vcl::TComponent* owner, db::TDataSource& historico,
                                       db::TQuery& titulo);

    vcl::TLabel* Label1;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit1;
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit1;
    vcl::TSpeedButton* b_ocorrencia;
    vcl::TDBText* DBText1;
    vcl::TLabel* Label3;
    vcl::TAdrockMaskEdit* AdrockMaskEdit1;
    vcl::TLabel* Label4;
    vcl::TDBMemo* DBMemo1;

    void FormShow(QObject* Sender);
    void b_ocorrenciaClick(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void DBEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void AdrockMaskEdit1Change(QObject* Sender);
    void AdrockMaskEdit1KeyPress(QObject* Sender, QChar& Key);
    void B_NovoClick(QObject* Sender);

private:
    void build();
    db::TField& Campo(const QString& nome) const;
    void PoeEmEdicao();

    // the kind's complement is an amount (type 'N'): the edit takes it as the money edits do
    bool complementoValor_ = false;
    db::TDataSource& historico_;
    db::TQuery& titulo_;
};

// The amount in a complement typed or pasted as text: its digits, the first comma as the decimal
// separator and a leading minus; the point, which groups thousands, and every other character are
// dropped, as the money edits drop them.
QString ComplementoValor(const QString& texto);

// The occurrence's kind, what its complement is and whether the user may record it; empty when
// the kind does not exist.
struct TTipoOcorrencia
{
    bool existe = false;
    QString tipo_complemento;
    QString descricao;
    QString campo_modificacao;
    int tem_complemento = 0;
    int permissao_usuario = 0;
};
TTipoOcorrencia LeTipoOcorrencia(const QVariant& codigo);
// "Operação não permitida! Usuário: "..." , não tem permissão na oocorrencia a pagar: "..."."
QString SemPermissaoOcorrencia(const QString& descricao);

extern TF_Titulo_Pagar_Detalhe_Ocorrencia* F_Titulo_Pagar_Detalhe_Ocorrencia;
