#include "src/forms/base/C_DetailGrid2.h"

#include "platform/vcl/Dialogs.h"
#include "src/data/U_DataModule_Library.h"

TF_DetailGrid2::TF_DetailGrid2(vcl::TComponent* owner) : TF_DetailGridBase(owner)
{
    setObjectName(QStringLiteral("F_DetailGrid2"));
    B_Novo->SetHint(QStringLiteral("Grava e insere um novo registro"));
    B_Grava->SetHint(QStringLiteral("Grava e fecha a tela"));
    B_Sair->SetHint(QStringLiteral("Fechar a tela"));
    Modifica1->SetShortCut(vcl::TextToShortCut(QStringLiteral("Alt+Enter")));
    siLang_F_DetailGrid2 = new lang::TsiLang(this, QStringLiteral("siLang_F_DetailGrid2"));
    if (DataModule_Library) siLang_F_DetailGrid2->SetDispatcher(DataModule_Library->siLangDispatcher_Main);
}

QString TF_DetailGrid2::TextoExcluir() const
{
    return QStringLiteral("Deseja excluir registro?");
}
QString TF_DetailGrid2::TextoGravar() const
{
    return QStringLiteral("Dados alterados. Deseja gravar o registro?");
}

void TF_DetailGrid2::ExcluiRegistro(db::TQuery& MTable)
{
    Exclui(MTable, vcl::MessageDlg(TextoExcluir(), vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}));
}

void TF_DetailGrid2::Novo()
{
    TF_DetailGridBase::Novo();
}

void TF_DetailGrid2::Grava()
{
    ExecutaOnExit();
    TF_DetailGridBase::Grava();
}

void TF_DetailGrid2::NovoDaClasse()
{
    Novo();
}

void TF_DetailGrid2::GravaDaClasse()
{
    Grava();
}

void TF_DetailGrid2::RestauraConsulta(bool, bool)
{
    TF_DetailGridBase::RestauraConsulta(true, true);
}

void TF_DetailGrid2::FocaPrimeiroCampo()
{
    try {
        TF_DetailGridBase::FocaPrimeiroCampo();
    } catch (...) {
        // the first field's focus is a convenience; a refusal leaves the focus where it is
    }
}
