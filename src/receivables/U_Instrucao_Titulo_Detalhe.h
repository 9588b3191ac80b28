#pragma once
// The complement, date and observation of an instruction given to a batch of titles from the
// instruction list; OK checks the complement against the kind the instruction takes.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_Filter.h"

#include <functional>

class TF_Instrucao_Titulo_Detalhe : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Instrucao_Titulo_Detalhe(vcl::TComponent* owner);

    vcl::TLabel* Label1;
    vcl::TAdrockDBDateTimeEdit* AdrockDBDateTimeEdit1;
    vcl::TLabel* Label2;
    vcl::TDBEdit* DBEdit1;
    vcl::TLabel* Label3;
    vcl::TDBMemo* DBMemo1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* Ok1;
    vcl::TMenuItem* Cancela1;
    db::TQuery* Q_Verifica_Tipo_Complemento;

    // What the instruction list hands over: its data source of the instruction rows (DS_Instrucao)
    // and that query (Q_Instrucao), its instruction code box and how many titles its grid has
    // selected.
    void SetDataSource(db::TDataSource* DS_Instrucao);
    db::TQuery* Q_Instrucao = nullptr;
    vcl::TEdit* Edit_Instrucao = nullptr;
    std::function<int()> TitulosSelecionados;

    void FormShow(QObject* Sender);
    void B_OKClick(QObject* Sender) override;
    void B_CancelaClick(QObject* Sender) override;
    void Ok1Click(QObject* Sender);
    void Cancela1Click(QObject* Sender);

private:
    void build();
    // The complement refused with the message, and the focus back on it.
    void Recusa(const QString& mensagem);
};

extern TF_Instrucao_Titulo_Detalhe* F_Instrucao_Titulo_Detalhe;
