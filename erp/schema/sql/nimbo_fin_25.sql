-- Step 25: a payment line's tax and DDA columns take what the dialog's pages let the user type.

/* EXERCICIO holds the fiscal year as the tax pages take it: "DDMMAAAA" for the codes by day, "MMAAAA"
   or "AAAA" for the others. RENAVAM takes the vehicle's eleven-digit register; a DDA slip's tracking
   code its 44 digits; the debt acknowledgement and the payer's allegation code their two and four
   characters. */
ALTER TABLE NIMBO_FIN.TITULO_PAGAR_MODALIDADE MODIFY (EXERCICIO VARCHAR2(8));
ALTER TABLE NIMBO_FIN.TITULO_PAGAR_MODALIDADE MODIFY (RENAVAM VARCHAR2(11));
ALTER TABLE NIMBO_FIN.TITULO_PAGAR_MODALIDADE MODIFY (CODIGO_RASTREAMENTO VARCHAR2(44));
ALTER TABLE NIMBO_FIN.TITULO_PAGAR_MODALIDADE MODIFY (RECONHECIMENTO_DIVIDA VARCHAR2(2));
ALTER TABLE NIMBO_FIN.TITULO_PAGAR_MODALIDADE MODIFY (CODIGO_MOTIVO_ALEGACAO VARCHAR2(4));
