#pragma once
// The record-edit dialog of the newer family of screens: its captions and its two questions follow
// the user-interface language.

#include "platform/lang/Translation.h"
#include "platform/vcl/DBGrids.h"
#include "src/forms/base/C_DetailGridBase.h"

class TF_DetailGrid5 : public TF_DetailGridBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(vcl::TComponent* owner);

    vcl::TToolButton* Template_Separator1;
    vcl::TToolButton* Template_Separator2;
    lang::TsiLang* siLang_F_DetailGrid5;

    // Asks the question when Pergunta is set; otherwise Retorno is the answer (mrYes deletes).
    void ExcluiRegistro(db::TQuery& MTable, bool Pergunta = true, int Retorno = vcl::mrNone);
    // Sorts a detail grid's query by the clicked column, ascending; descendants bind it to their grids.
    void CliqueTitulo(vcl::TColumn& Column);

protected:
    QString TextoExcluir() const override;
    QString TextoGravar() const override;
    void ConfirmaEdicao() override;
    void PreparaNovoRegistro(db::TQuery& MTable) override;
    void CriacaoDaClasse() override;
};
