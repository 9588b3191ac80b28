-- Step 5: how an employee's user gets the slips merged at the end of a production.

/* MODO_EMISSAO_DOCUMENTO_EDOC 'V': the merged slips are opened, never printed. */
ALTER TABLE NIMBO_RH.FUNCIONARIO ADD (MODO_EMISSAO_DOCUMENTO_EDOC VARCHAR2(1));
