#pragma once
// One invoice a freight document carries: an electronic one (own, found by its number, or another
// issuer's, by its access key) or a paper model 1A with its values. The freight detail owns it and
// drives it over its invoice query.

#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid2.h"

namespace db {
class TDataSource;
class TQuery;
} // namespace db

// The invoices of the freight detail that owns the dialog: their query, whose current row the
// dialog edits, and the data source its controls bind to.
struct TFreteCTRCNotas
{
    db::TQuery* Q_FreteCTRCNota = nullptr;
    db::TDataSource* DS_Frete_CTRC_Nota = nullptr;
};

class TF_Frete_CTRC_Nota : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Frete_CTRC_Nota(vcl::TComponent* owner, const TFreteCTRCNotas& notas);
    ~TF_Frete_CTRC_Nota() override;

    const TFreteCTRCNotas Notas;

    vcl::TcxDBRadioGroup* cxRadioEspecie;
    vcl::TPanel* panelNF;
    vcl::TcxDBDateEdit* cxDBDataEmissao;
    vcl::TDBEdit* DBEditCFOP;
    vcl::TDBEdit* DBEditSerie;
    vcl::TDBEdit* DBEditDocumento;
    vcl::TDBNumEdit* DBEditBaseICMS;
    vcl::TDBNumEdit* DBEditICMS;
    vcl::TDBNumEdit* DBEditBaseICMSST;
    vcl::TDBNumEdit* DBEditICMSST;
    vcl::TDBNumEdit* DBEditTotalProdutos;
    vcl::TDBNumEdit* DBEditTotalNF;
    vcl::TPanel* panelNFe;
    vcl::TDBCheckBox* checkNotaPropria;
    vcl::TPanel* panelPropria;
    vcl::TDBEdit* DBEditNotaSaida;
    vcl::TSpeedButton* b_nota_saida;
    vcl::TLabel* Label46;
    vcl::TPanel* panelTerceiro;
    vcl::TDBEdit* DBEditChaveAcesso;

    // Clears the issue date, CFOP, numbers, access key, series and the six amounts.
    void LimparCampos();
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, vcl::TCloseAction& Action);
    void cxRadioEspecieChange();
    void checkNotaPropriaClick();
    void DBEditNotaSaidaExit();
    // Own electronic invoices: the chosen one becomes the row's outgoing invoice and number.
    void b_nota_saidaClick();

private:
    void build();
    // The panels of the species chosen; the dialog's height follows.
    void Disposicao();
    bool mostrando_ = false;
    // the species the row had when last shown or switched
    QString especie_;
};

extern TF_Frete_CTRC_Nota* F_Frete_CTRC_Nota;
