-- Step 13: the slip-registration road: what a receivable title keeps of its registered slip.

/* ID_INTEGRACAO_PLUGBOLETO: the registration service's id of the title's slip (set when the service
   took it in: the title is then registered); TIPO_REMESSA: the remittance type of the title's account
   at that registration. */
ALTER TABLE NIMBO_FIN.TITULO_RECEBER ADD (
  ID_INTEGRACAO_PLUGBOLETO VARCHAR2(100),
  TIPO_REMESSA             VARCHAR2(2)
);
