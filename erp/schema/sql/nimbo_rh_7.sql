-- Step 7: the employee's right to delete the occurrences of payables.

/* PERMITE_EXCLUIR_OCORRENCIA 1: the employee may delete occurrences of payables. */
ALTER TABLE NIMBO_RH.FUNCIONARIO ADD (PERMITE_EXCLUIR_OCORRENCIA NUMBER(1) DEFAULT 0);
