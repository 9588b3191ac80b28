#pragma once
// The newer field search dialog: like the older one, with an initial order, a hidden ROWID column,
// and a search that finds exactly one row confirming the dialog by itself.

#include "src/forms/search/C_PesquisaCampo.h"

class TF_PesquisaGlobal5 : public TF_PesquisaCampo
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(vcl::TComponent* owner);

    vcl::TDBGrid* DBGrid1;
    vcl::TSpeedButton* B_Localiza;

    // As the older dialog's Open; OrderField names a column for the first list's order (or is
    // empty). DefaultField counts a ROWID column, which is neither shown nor offered.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField, const QVariantMap& Valores = {});

    void FormShow(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    void Localizar1Click(QObject* Sender);
    void Word_SearchChange(QObject* Sender);
    void DBGrid1TitleClick(vcl::TColumn& Column);
    void QueryAfterOpen(db::TDataSet& DataSet);

private:
    void build();
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
