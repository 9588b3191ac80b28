-- Step 10: the client an outgoing invoice is made out to, which the cargo manifests print.

ALTER TABLE NIMBO_MAT.NOTA_SAIDA ADD (CODIGO_CLIENTE NUMBER(10));
