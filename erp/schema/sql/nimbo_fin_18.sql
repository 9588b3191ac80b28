-- Step 18: the Serasa PEFIN remittances, their items as far as a communication with a slip, and the
-- receivable titles each item includes.

/* A remittance of negative registrations to Serasa; closed once it has a closing date or user. */
CREATE TABLE NIMBO_FIN.SERASA_PEFIN (
  ID_SERASA_PEFIN    NUMBER(10)   NOT NULL,
  CODIGO_EMPRESA     NUMBER(4)    NOT NULL,
  NUMERO_REMESSA     NUMBER(10)   NOT NULL,
  DATA_CRIACAO       DATE,
  USUARIO_CRIACAO    VARCHAR2(30),
  DATA_FECHAMENTO    DATE,
  USUARIO_FECHAMENTO VARCHAR2(30),
  CONSTRAINT PK_SERASA_PEFIN PRIMARY KEY (ID_SERASA_PEFIN)
);
CREATE SEQUENCE NIMBO_FIN.SQ_SERASA_PEFIN;

/* The item's remittance and communication ('B': the notice goes with a payment slip), the slip's
   data (number, nosso número, dates, value, collection species and account), the base date of its
   value, and the temporary title its slip is being made from (empty once it is made). */
ALTER TABLE NIMBO_FIN.SERASA_PEFIN_ITEM ADD (
  ID_SERASA_PEFIN           NUMBER(10),
  CODIGO_EMPRESA            NUMBER(4),
  INDICADOR_TIPO_COMUNICADO VARCHAR2(1),
  NUMERO_TITULO             VARCHAR2(20),
  NUMERO_TITULO_BANCO       VARCHAR2(20),
  DATA_EMISSAO              DATE,
  DATA_VENCIMENTO           DATE,
  DATA_BASE                 DATE,
  VALOR_BOLETO              NUMBER(15,2),
  ID_ESPECIE_COBRANCA       NUMBER(6),
  SEQUENCIAL_CONTA_CORRENTE NUMBER(10),
  SEQUENCIAL_TITULO_GERADO  NUMBER(10)
);

/* The receivable titles an item of a remittance includes. */
CREATE TABLE NIMBO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO (
  ID_SERASA_PEFIN_ITEM_DOCUMENTO NUMBER(10) NOT NULL,
  ID_SERASA_PEFIN_ITEM           NUMBER(10) NOT NULL,
  SEQUENCIAL_TITULO_RECEBER      NUMBER(10) NOT NULL,
  CONSTRAINT PK_SERASA_PEFIN_ITEM_DOCUMENTO PRIMARY KEY (ID_SERASA_PEFIN_ITEM_DOCUMENTO)
);
CREATE SEQUENCE NIMBO_FIN.SQ_SERASA_PEFIN_ITEM_DOCUMENTO;
CREATE INDEX NIMBO_FIN.IX_SERASA_PEFIN_ITEM_DOC_TIT ON NIMBO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO (SEQUENCIAL_TITULO_RECEBER);
