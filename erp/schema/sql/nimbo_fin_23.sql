-- Step 23: the instruction a goods return of bonus goods gives the returned order's titles.

ALTER TABLE NIMBO_FIN.PARAMETROS ADD (
  CODIGO_BONIFICACAO NUMBER(6)
);
