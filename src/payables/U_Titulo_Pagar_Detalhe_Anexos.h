#pragma once
// A file attached to a payable: the file picked on this workstation and its description. The
// payable detail creates the dialog once and opens it on its attachments; after the row is posted
// the detail stores the content of arquivoAnexado.

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid5.h"

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5
{
    Q_OBJECT
public:
    // anexos: the payable detail's DS_TituloPagarAnexos.
    TF_Titulo_Pagar_Detalhe_Anexos(vcl::TComponent* owner, db::TDataSource& anexos);

    // The full path of the file picked since the dialog was shown; empty when none was.
    QString arquivoAnexado;

    vcl::TLabel* Label1;
    vcl::TDBEdit* edtArquivo;
    vcl::TSpeedButton* B_Anexo;
    vcl::TLabel* Label2;
    vcl::TDBEdit* edtDescricao;
    vcl::TOpenDialog* OpenDialogAnexo;

    void FormShow(QObject* Sender);
    void B_AnexoClick(QObject* Sender);
    void edtArquivoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void B_NovoClick(QObject* Sender);

private:
    void build();
    db::TDataSource& anexos_;
};

extern TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos;
