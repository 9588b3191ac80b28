#pragma once
// The registration data set of the slip-registration road: the slip data of one receivable title
// (one row per invoice related to it), the slip observation of its account or bank, and the title
// as the query and print requests need it. The column names are the mapping's contract
// (U_MapeamentoDadosPlugBoleto).

#include <QString>

// Parameters TITULO_RECEBER, OPCAO_VALOR and DATA_BASE. somenteCobranca keeps only titles of a
// collection species (TIPO 'CO'), as the complementary slips ask.
QString SqlParametrosPlugBoleto(bool somenteCobranca = false);
// Parameters SEQUENCIAL_CONTA_CORRENTE and BANCO.
QString SqlObsBanco();
// Parameter TITULO_RECEBER.
QString SqlSolicitaPlugBoleto();
// The same, its VALOR the slip's value by the value option at the base date (:OPCAO_VALOR,
// :DATA_BASE), as the registration data set computes it: what the stored slip holds is what was sent.
QString SqlSolicitaPlugBoletoValorBoleto();
