-- Step 20: a bank's own HTML layout of the slip, which the outside slip component prints instead of
-- its standard layout.

ALTER TABLE NIMBO_FIN.BANCO ADD (HTML_BOLETO_COBREBEMX CLOB);
