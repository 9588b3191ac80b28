#include "src/trips/C_TelaPendente.h"

#include "platform/vcl/Dialogs.h"

#include <QVBoxLayout>

TF_TelaPendente::TF_TelaPendente(vcl::TComponent* owner, const QString& aviso) : TF_DetailGrid5(owner)
{
    Label_Aviso = new vcl::TLabel(ClientArea, QStringLiteral("Label_Aviso"), aviso);
    Label_Aviso->setWordWrap(true);
    Label_Aviso->setAlignment(Qt::AlignCenter);
    Label_Aviso->setMargin(24);
    // the notice holds the keyboard, so that the dialog's keys (Esc) reach it
    Label_Aviso->setFocusPolicy(Qt::StrongFocus);
    auto* l = new QVBoxLayout(ClientArea);
    l->addWidget(Label_Aviso, 1);
    // hidden, so that no list's HabilitaControles brings them back
    B_Novo->SetVisible(false);
    B_Grava->SetVisible(false);
    OnClose = [this](QObject*, vcl::TCloseAction&) {
        if (!MainTable || !MainTable->Active()) return;
        if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) MainTable->Cancel();
        if (MainTable->CachedUpdates && MainTable->UpdatesPending()) MainTable->CancelUpdates();
    };
}

void TF_TelaPendente::GravaDaClasse()
{
    vcl::MessageDlg(Label_Aviso->Caption(), vcl::mtInformation, {vcl::mbOK});
    vcl::Abort();
}

void TF_TelaPendente::CriacaoDaClasse()
{
    TF_DetailGrid5::CriacaoDaClasse();
    FirstTabField = Label_Aviso;
}
