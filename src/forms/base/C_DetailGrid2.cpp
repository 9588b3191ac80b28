#include "src/forms/base/C_DetailGrid2.h"

#include "platform/vcl/Dialogs.h"

TF_DetailGrid2::TF_DetailGrid2(vcl::TComponent* owner) : TF_DetailGridBase(owner, Family::Older)
{
    setObjectName(QStringLiteral("F_DetailGrid2"));
}

QString TF_DetailGrid2::TextoExcluir() const
{
    return QStringLiteral("Deseja excluir registro?");
}
QString TF_DetailGrid2::TextoGravar() const
{
    return QStringLiteral("Dados alterados. Deseja gravar o registro?");
}

void TF_DetailGrid2::ExcluiRegistro(db::TQuery*& MTable)
{
    Exclui(MTable, vcl::MessageDlg(TextoExcluir(), vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}));
}
