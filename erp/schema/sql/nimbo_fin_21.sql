-- Step 21: the payment lines' favoured accounts and cancelled electronic payments.

/* The person type of the party an entity's account is held in favour of ('J' or 'F'), which names
   the document a favoured payable shows; the supplier's account type for a new payment line ('1'
   current, '2' savings). */
ALTER TABLE NIMBO_FIN.CONTA_CORRENTE_ENTIDADE ADD (TIPO_PESSOA_FAVORECIDO VARCHAR2(1));
ALTER TABLE NIMBO_MAT.FORNECEDOR ADD (TIPO_CONTA VARCHAR2(1));

/* An electronic payment sent to the bank (its number and date), and the payment lines of it that
   were cancelled afterwards, with who cancelled them and when. */
CREATE TABLE NIMBO_FIN.PAGAMENTO_ELETRONICO (
  SEQUENCIAL_PAGAMENTO NUMBER(10) NOT NULL,
  NUMERO_PAGAMENTO     NUMBER(10),
  DATA_PAGAMENTO       DATE,
  CONSTRAINT PK_PAGAMENTO_ELETRONICO PRIMARY KEY (SEQUENCIAL_PAGAMENTO)
);

CREATE TABLE NIMBO_FIN.HISTORICO_CANCELAMENTO_PAGFOR (
  ID_HISTORICO_CANCELAMENTO_PAGFOR NUMBER(10)   NOT NULL,
  SEQUENCIAL_PAGAMENTO             NUMBER(10)   NOT NULL,
  SEQUENCIAL_TITULO_PAGAR          NUMBER(10)   NOT NULL,
  ID_TITULO_PAGAR_MODALIDADE       NUMBER(10)   NOT NULL,
  DATA_PAGAMENTO                   DATE,
  RETORNO                          VARCHAR2(1),
  USUARIO_CANCELAMENTO             VARCHAR2(30),
  DATA_CANCELAMENTO                DATE,
  DATA_BAIXA                       DATE,
  CONSTRAINT PK_HIST_CANCELAMENTO_PAGFOR PRIMARY KEY (ID_HISTORICO_CANCELAMENTO_PAGFOR)
);

CREATE INDEX NIMBO_FIN.IX_HIST_CANC_PAGFOR_TITULO ON NIMBO_FIN.HISTORICO_CANCELAMENTO_PAGFOR (SEQUENCIAL_TITULO_PAGAR);
