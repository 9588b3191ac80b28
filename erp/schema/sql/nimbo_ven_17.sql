-- Step 17: the items of a return order as the order entry edits them, the compositions of
-- products, the links of the orders a return produced, the prices of a price table and what a load
-- list of a return carries.

/* What an order item carries for invoicing and pricing: the invoicing unit, quantity and unit value,
   the negotiated minimum weight and minimum unit value the price check filled, how it ships. */
ALTER TABLE NIMBO_VEN.ITEM_PEDIDO ADD (
  PRECO_CUSTO                   NUMBER(15,4) DEFAULT 0,
  DESCONTO                      NUMBER(15,2) DEFAULT 0,
  DATA_VALIDADE                 DATE,
  QUANTIDADE_FATURAMENTO        NUMBER(15,3),
  UNIDADE_MEDIDA_FATURAMENTO    VARCHAR2(6),
  VALOR_UNITARIO_FATURAMENTO    NUMBER(15,4),
  PESO_MINIMO_NEGOCIADO         NUMBER(15,3),
  VALOR_UNITARIO_MINIMO         NUMBER(15,4),
  MODO_EMBARQUE                 VARCHAR2(1),
  PERMITE_CARREGAR_PRODUCAO_DIA NUMBER(1) DEFAULT 0,
  EXPEDIDO                      NUMBER(1) DEFAULT 0
);

/* The gross weight of a product in kg, its product line, and whether the day's production may load
   it. */
ALTER TABLE NIMBO_VEN.PRODUTO ADD (
  PESO_BRUTO                    NUMBER(15,3) DEFAULT 0,
  SEQUENCIAL_LINHA              NUMBER(8),
  PERMITE_CARREGAR_PRODUCAO_DIA NUMBER(1)    DEFAULT 0
);

/* The products a product is made of (a kit, a carcass into its cuts). */
CREATE TABLE NIMBO_VEN.COMPOSICAO (
  SEQUENCIAL_PRODUTO       NUMBER(10)   NOT NULL,
  SEQUENCIAL_PRODUTO_FILHO NUMBER(10)   NOT NULL,
  QUANTIDADE               NUMBER(15,3) DEFAULT 0,
  CONSTRAINT PK_COMPOSICAO PRIMARY KEY (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO)
);

/* The new orders a goods return produced (re-invoicing). */
CREATE TABLE NIMBO_VEN.DEVOLUCAO_PEDIDO_REFATURADO (
  ID_DEVOLUCAO_PEDIDO_REFATURADO NUMBER(12) NOT NULL,
  ID_DEVOLUCAO_PEDIDO            NUMBER(12) NOT NULL,
  SEQUENCIAL_PEDIDO              NUMBER(10) NOT NULL,
  CONSTRAINT PK_DEVOLUCAO_PEDIDO_REFAT PRIMARY KEY (ID_DEVOLUCAO_PEDIDO_REFATURADO)
);

CREATE INDEX NIMBO_VEN.IX_DEVOLUCAO_REFAT_PEDIDO ON NIMBO_VEN.DEVOLUCAO_PEDIDO_REFATURADO (SEQUENCIAL_PEDIDO);
CREATE SEQUENCE NIMBO_VEN.SQ_DEVOLUCAO_PEDIDO_REFATURADO;

/* The kind of a price table (TIPO_PRECO: 'CA' and 'CO' priced as cash) and, for a derived table,
   the table whose prices it starts from. */
ALTER TABLE NIMBO_VEN.TABELA_PRECO ADD (
  TIPO_PRECO             VARCHAR2(2),
  SEQUENCIAL_TABELA_BASE NUMBER(8) DEFAULT 0
);

/* The products of a price table with their levels: the minimum price, the promotion, and for an
   agent and client a released price. */
CREATE TABLE NIMBO_VEN.ITEM_PRECO (
  SEQUENCIAL_TABELA_PRECO NUMBER(8)    NOT NULL,
  SEQUENCIAL_PRODUTO      NUMBER(10)   NOT NULL,
  PRECO_MINIMO            NUMBER(15,4) DEFAULT 0,
  PRECO_PROMOCAO          NUMBER(15,4) DEFAULT 0,
  PRECO_LIBERADO          NUMBER(15,4) DEFAULT 0,
  PESO_MINIMO_NEGOCIADO   NUMBER(15,3) DEFAULT 0,
  CONSTRAINT PK_ITEM_PRECO PRIMARY KEY (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO)
);

/* What a load list of a goods return carries: departure, region, the user who saw it, the truck, its
   seal and carrier, and whether it is released. */
ALTER TABLE NIMBO_VEN.ROMANEIO ADD (
  DATA_SAIDA                DATE,
  SEQUENCIAL_REGIAO_VENDA   NUMBER(8),
  USUARIO_VISTO             VARCHAR2(30),
  OBSERVACOES               VARCHAR2(2000),
  PLACA_VEICULO             VARCHAR2(10),
  SEQUENCIAL_TRANSPORTADORA NUMBER(10),
  LIBERADO                  NUMBER(1) DEFAULT 0
);
