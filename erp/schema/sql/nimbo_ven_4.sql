-- Step 4: the sales orders behind receivable titles, as far as a slip names them, and the slip
-- settings of a company's sales parameters.

/* A sales order: its number and the agent who took it, which slips print beside the invoice. */
CREATE TABLE NIMBO_VEN.PEDIDO (
  SEQUENCIAL_PEDIDO    NUMBER(10)  NOT NULL,
  CODIGO_EMPRESA       NUMBER(4)   NOT NULL,
  NUMERO_PEDIDO        NUMBER(10)  NOT NULL,
  CODIGO_CLIENTE       NUMBER(10),
  CODIGO_REPRESENTANTE NUMBER(8),
  DATA_PEDIDO          DATE,
  CONSTRAINT PK_PEDIDO PRIMARY KEY (SEQUENCIAL_PEDIDO)
);

CREATE SEQUENCE NIMBO_VEN.SQ_PEDIDO;

ALTER TABLE NIMBO_VEN.PARAMETROS ADD (
  VALOR_MINIMO_BOLETO NUMBER(15,2),
  TAXA_ADICIONAL      NUMBER(15,2)
);
