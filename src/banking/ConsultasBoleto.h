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

// Pieces of the slip title queries of both slip roads (this one and the registration road's), each
// whole lines of the select list or of the joins of the title TR.
// The value of the slip by OPCAO_VALOR: 0 the title's, 1 what is open of it (at DATA_BASE for an
// indexed title), 2 its value brought up to DATA_BASE.
QString SqlColunaValorBoleto();
// The payer's address: the collection address when the client has one, else its own.
QString SqlColunasEnderecoSacado();
// The place of payment (the correspondent bank's when there is one), the wallet, and the slip
// account's settings.
QString SqlColunasCarteiraCedente();
// The beneficiary's address (the slip account's when it prints its own, else its company's) and
// the drawer-guarantor.
QString SqlColunasEnderecoCedente();
// The sum of the title's rebate instructions that change the amount, those the bank is not sent
// left out.
QString SqlColunaDescontoAbatimento();
// The title joined to its client, the client's city, its collection species and wallet, its
// company, its bank and the accounts: CC the bank's default, CT the title's own, A the slip account
// (CT, else CC) and EA its company, CTC the correspondent account with its agency and bank BC.
QString SqlJuncoesTituloBoleto();
