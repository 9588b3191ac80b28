#pragma once
// One cargo manifest of the manifest list, and the outgoing invoices of its freight document
// (CTRC): the manifest's fields are bound to the list's data source; the invoices the CTRC names
// are included as items at once (F8), and an item is deleted at once.

#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

#include <functional>
#include <memory>

// The manifest list that owns the detail: its query, whose current row the detail edits, the data
// source the fields bind to, and how it reads its manifests again.
struct TManifestosCarga
{
    db::TQuery* Q_ManifestoCarga = nullptr;
    db::TDataSource* DS_ManifestoCarga = nullptr;
    std::function<void()> Atualizar;
    // The company of the list's manifests: the one a new manifest takes.
    std::function<QVariant()> Empresa;
};

// The freight document of a manifest, by its number within the manifest's company: its key (0 when
// there is none) and the invoice numbers it names.
struct FreteDoManifesto
{
    double id = 0;
    QString notas;
};
FreteDoManifesto LeFreteDoManifesto(const QVariant& numero, const QVariant& empresa);

class TF_ManifestoCargaDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_ManifestoCargaDetalhe(vcl::TComponent* owner, const TManifestosCarga& lista);
    ~TF_ManifestoCargaDetalhe() override;

    vcl::TDBEdit* DBEdit1;             // Número Manifesto
    vcl::TcxDBDateEdit* cxDBDateEdit1; // Data Emissão
    vcl::TDBMemo* DBMemo1;             // Observação
    vcl::TDBEdit* DBEdit2;             // Frete CTRC
    vcl::TSpeedButton* SpeedButton1;   // CTRC search
    vcl::TSpeedButton* SpeedButton2;   // include the CTRC's invoices
    vcl::TSpeedButton* b_Exclui;
    vcl::TDBGrid* DBGrid1;

    db::TQuery* Q_ManifestoCargaItem;
    std::unique_ptr<db::TUpdateSQL> UpdateSQL1;
    db::TDataSource* DS_ManifestoCargaItem;
    // The outgoing invoices that the CTRC's list names.
    db::TQuery* Q_NotaSaida;

    // The invoice numbers of the CTRC last read, separated by commas.
    QString notas;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void b_ExcluiClick(QObject* Sender);
    void DBEdit2Exit();

private:
    void build();
    void buildConsultas();
    // Reads the CTRC of the number typed: its invoice list and key; the invoice query follows it.
    void LeFrete();
    // The company of the manifest: its own, or the list's for a new one.
    QVariant Empresa() const;
    const TManifestosCarga lista_;
};

extern TF_ManifestoCargaDetalhe* F_ManifestoCargaDetalhe;
