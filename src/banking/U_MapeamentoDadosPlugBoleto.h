#pragma once
// What goes into the slip-registration service's JSON: the mapping lists built when the library
// loads (each entry a column of the registration data set, the request field it becomes and the
// kind of value), the builder of the slips' array with the slip messages taken from the
// observation text, and the builder of the print request.

#include "src/banking/json/UDeDadosParaJSON.h"

#include <QString>
#include <QStringList>

namespace db {
class TDataSet;
class TQuery;
} // namespace db

// The slips (58 entries), the print type (1) and the service's beneficiary, account and agreement
// records, which nothing sends; they live until the library unloads.
TListaMapeamento& ListaMapeamentoBoleto();
TListaMapeamento& ListaMapeamentoTipoImpressao();
TListaMapeamento& ListaMapeamentoCedente();
TListaMapeamento& ListaMapeamentoConta();
TListaMapeamento& ListaMapeamentoConvenio();

// One object per row of the slip data set, in row order, the slip messages of each row after its
// mapped fields; the data set ends after its last row. The observation data set is reopened for
// each row (its parameters follow the slip data set's current row).
bool montarJsonBoletos(db::TDataSet& dsBoletos, const TListaMapeamento& mapeamento, QString& json,
                       db::TQuery& qryObservacao);

// The print request of the request data set's current row, with the integration ids as Boletos.
bool montarJsonImpressao(db::TDataSet& dsSolicitacao, const TListaMapeamento& mapeamento, QString& json,
                         const QStringList& idsIntegracao);

// The observation with its variables replaced for the slip data set's current row, cut into the
// slip's message lines: at most eight sentences, each up to its full stop, 70 characters at most,
// without accents; text after the eighth full stop, or without one, is not sent.
QStringList MensagensBoletoPlugBoleto(const QString& observacao, const db::TDataSet& dsBoletos);
