-- Step 16: a payment line's form of launching takes three characters.

/* MODALIDADE_PAGAMENTO holds the paying bank's form of launching as the bank numbers it: two digits
   for most banks, three for Citibank ("071" to "083"), three letters for Safra ("DOC", "TED", "CHQ",
   "CAB", "COB"). */
ALTER TABLE NIMBO_FIN.TITULO_PAGAR_MODALIDADE MODIFY (MODALIDADE_PAGAMENTO VARCHAR2(3));
ALTER TABLE NIMBO_FIN.TITULO_PAGAR MODIFY (MODALIDADE_PAGAMENTO VARCHAR2(3));
