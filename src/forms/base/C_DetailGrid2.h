#pragma once
// The record-edit dialog of the older family of screens.

#include "platform/lang/Translation.h"
#include "src/forms/base/C_DetailGridBase.h"

class TF_DetailGrid2 : public TF_DetailGridBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid2(vcl::TComponent* owner);

    // Asks "Deseja excluir registro?" and deletes the current row when the answer is Yes.
    void ExcluiRegistro(db::TQuery& MTable);

    // Attached to the language dispatcher; the older family's texts are fixed Portuguese.
    lang::TsiLang* siLang_F_DetailGrid2;

    // Virtual, as descendants replace them (the payment-modality dialog its Grava); the toolbar, the
    // keys and the close question call them through the class.
    virtual void Novo();
    // Posts the focused data edit's text first, then saves.
    virtual void Grava();

protected:
    QString TextoExcluir() const override;
    QString TextoGravar() const override;
    void NovoDaClasse() override;
    void GravaDaClasse() override;
    void RestauraConsulta(bool grava, bool novo) override;
    void FocaPrimeiroCampo() override;
};
