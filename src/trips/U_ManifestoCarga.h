#pragma once
// The cargo manifests of one company by state: each lists the outgoing invoices carried under one
// freight document and is printed on a pre-printed form. New, alter and delete go through the
// manifest dialog; a manifest is cancelled, brought back to generated and printed from here. The
// freight list creates it unshown to start a new manifest for its current document.

#include "platform/db/DataSource.h"
#include "platform/textprint/RDprint.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_EntryGrid2.h"

#include <memory>

class TF_ManifestoCarga : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_ManifestoCarga(vcl::TComponent* owner);
    ~TF_ManifestoCarga() override;

    db::TQuery* Q_ManifestoCarga;
    std::unique_ptr<db::TUpdateSQL> UpdateSQL1;
    db::TDataSource* DS_ManifestoCarga;
    db::TQuery* Q_Empresa;
    db::TDataSource* DS_Empresa;
    db::TQuery* Q_Relatorio;
    textprint::TRDprint RDprint1;

    vcl::TSpeedButton* B_Cancela;
    vcl::TSpeedButton* B_Libera;
    vcl::TPanel* Panel1;
    vcl::TDBLookupComboBox* DBLookupComboBox1;
    vcl::TCheckBox* cbGeradas;
    vcl::TCheckBox* cbImpressos;
    vcl::TCheckBox* cbCancelados;
    vcl::TDBGrid* DBGrid1;

    // Set by the freight list before it starts a new manifest, which then takes its document.
    bool frete = false;
    QVariant numero_ctrc;

    // Reopens the list for the company and the states checked.
    void Atualizar();
    void FormShow(QObject* Sender);
    // New, alter and delete: a new manifest dialog for each action.
    void B_NovoClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void B_LiberaClick(QObject* Sender);
    void Q_ManifestoCargaAfterScroll(db::TDataSet& DataSet);
    void Q_ManifestoCargaAfterInsert(db::TDataSet& DataSet);
    void Q_ManifestoCargaBeforePost(db::TDataSet& DataSet);

private:
    void build();
    void buildConsultas();
    void AlteraSituacao(const QStringList& sql);
};

// The manifest page of a CTRC's items (the rows of a Q_Relatorio), a new page after each 33 detail
// lines, the footer naming the city given.
void ImprimeManifestoCarga(textprint::TRDprint& job, db::TDataSet& relatorio, const QString& cidade);

extern TF_ManifestoCarga* F_ManifestoCarga;
