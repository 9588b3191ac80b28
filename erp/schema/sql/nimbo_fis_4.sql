-- Step 4: what the slips of the local producer read of a company.

ALTER TABLE NIMBO_FIS.EMPRESA ADD (EMAIL_FINANCEIRO VARCHAR2(100));
