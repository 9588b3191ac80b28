#pragma once
// The record-edit dialog of the newer family of screens: its captions and its two questions follow
// the user-interface language.

#include "src/forms/base/C_DetailGridBase.h"

class TF_DetailGrid5 : public TF_DetailGridBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(vcl::TComponent* owner);

    vcl::TToolButton* Template_Separator1;
    vcl::TToolButton* Template_Separator2;

    // Asks the question when Pergunta is set; otherwise Retorno is the answer (mrYes deletes).
    void ExcluiRegistro(db::TQuery*& MTable, bool Pergunta = true, int Retorno = vcl::mrNone);

    // The keyed texts in the active language: "IDS_0" and "IDS_1".
    static QString Texto(const QString& chave, int idioma);

protected:
    QString TextoExcluir() const override;
    QString TextoGravar() const override;

private:
    void Traduz();
};
