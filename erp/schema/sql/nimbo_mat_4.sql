-- Step 4: the order an outgoing invoice was made for.

ALTER TABLE NIMBO_MAT.NOTA_SAIDA ADD (SEQUENCIAL_PEDIDO NUMBER(10));
