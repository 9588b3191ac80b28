#pragma once
// The statements of the local slip producer: the slip title query, which gathers in one row per
// title everything a slip needs, and its companion queries.

#include <QString>

// The slip title query. Blocks: "CRITERIO-00" the titles of NIMBO.CLAUSULA_IN key 10, "CRITERIO-01"
// the titles of the invoices of key 9 (both switched off as written). Parameters OPCAO_VALOR and
// DATA_BASE.
QString SqlImpressaoBoletoLaser();
QString SqlParametros();
QString SqlParametrosFinanceiro();
QString SqlDadosCedente();
QString SqlAgenciaBoleto();
QString SqlObservacaoBanco();
// The slip e-mail of a title: its company's template and sender, its client and invoice (one row,
// none when the company does not e-mail slips); the client entity's financial addresses.
QString SqlDadosEmail();
QString SqlEntidadeEmail();
