#pragma once
// The field search dialog: the caller hands over a complete SELECT, the user filters its rows by a
// column, a comparison and a value, and Open returns one value of the confirmed row.

#include "src/forms/search/C_PesquisaCampo.h"

class TF_PesquisaGlobal2 : public TF_PesquisaCampo
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(vcl::TComponent* owner);

    vcl::TDBGrid* DBGrid1;
    vcl::TSpeedButton* B_Pesquisa;

    // SQL: a SELECT whose column aliases are the titles; ResultField: the 1-based column returned;
    // DefaultField and DefaultOperator: the 1-based column and operator word first chosen.
    // Valores: values for the parameters of the caller's own statement, bound by name. Returns
    // Null when the user cancels or confirms an empty list.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QVariantMap& Valores = {});

    void FormShow(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    void Localizar1Click(QObject* Sender);
    void DBGrid1TitleClick(vcl::TColumn& Column);

private:
    void build();
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
