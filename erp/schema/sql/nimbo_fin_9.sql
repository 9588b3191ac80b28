-- Step 9: what the collection-instruction list reads: the open titles as the list shows them, the
-- catalogue's remittance flag, the species' electronic collection, and the company's instruction
-- parameters of the goods returns.

/* GERA_REMESSA = 1: the instruction goes to the bank in a remittance file. */
ALTER TABLE NIMBO_FIN.INSTRUCAO_COBRANCA ADD (GERA_REMESSA NUMBER(1) DEFAULT 0);

/* COBRANCA_ELETRONICA = 1: the species' titles are collected electronically (the bank is told). */
ALTER TABLE NIMBO_FIN.ESPECIE_COBRANCA ADD (COBRANCA_ELETRONICA NUMBER(1) DEFAULT 0);

/* REMESSA_BANCARIA = 1: titles of the species go to the bank. */
ALTER TABLE NIMBO_FIN.ESPECIE_TITULO ADD (REMESSA_BANCARIA NUMBER(1) DEFAULT 0);

/* The highest instruction code the instruction list offers (none: every one), and the
   instructions a goods return gives its titles: partial and integral returns of titles collected
   electronically (CODIGO_INSTRUCAO_PARCIAL, CODIGO_INSTRUCAO_INTEGRAL) or by deposit
   (..._DEPOSITO), classification returns with and without telling the bank, and returns of goods
   sold again to another client, with and without telling the bank. */
ALTER TABLE NIMBO_FIN.PARAMETROS ADD (
  CODIGO_INSTRUCAO_COBRANCA     NUMBER(6),
  CODIGO_INSTRUCAO_PARCIAL      NUMBER(6),
  CODIGO_INSTRUCAO_INTEGRAL     NUMBER(6),
  INSTRUCAO_PARCIAL_DEPOSITO    NUMBER(6),
  INSTRUCAO_INTEGRAL_DEPOSITO   NUMBER(6),
  CLASSIFICACAO_SEM_ENVIO       NUMBER(6),
  CLASSIFICACAO_COM_ENVIO       NUMBER(6),
  DEVOLUCAO_OUTRA_VENDA_C_ENVIO NUMBER(6),
  DEVOLUCAO_OUTRA_VENDA_S_ENVIO NUMBER(6)
);

/* Whom a receivable title is from, as lists name it: its client, or else its commitment. */
CREATE VIEW NIMBO_FIN.DESCRICAO_TITULO_RECEBER AS
SELECT T.SEQUENCIAL_TITULO_RECEBER, NVL(C.RAZAO_SOCIAL, E.DESCRICAO) DESCRICAO
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.CLIENTE C, NIMBO_GER.EMPENHO E
 WHERE C.CODIGO_CLIENTE(+) = T.CODIGO_CLIENTE
   AND E.CODIGO_EMPENHO(+) = T.CODIGO_EMPENHO;

/* The receivable titles with their species' code and description as lists show them. */
CREATE VIEW NIMBO_FIN.V_TITULO_RECEBER AS
SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL,
       T.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE, SUBSTR(D.DESCRICAO, 1, 40) DESCRICAO_TITULO,
       T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR, T.VALOR_RECEBIDO, T.DATA_BAIXA, T.CODIGO_CLIENTE,
       T.ORIGEM, T.CODIGO_BANCO, T.ABATIMENTO, T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_BORDERO,
       T.ID_ESPECIE_COBRANCA, T.MULTA, T.MORA_DIARIA
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.ESPECIE_TITULO E, NIMBO_FIN.DESCRICAO_TITULO_RECEBER D
 WHERE E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO
   AND D.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER;

/* The account a species-changing instruction moves the title's collection to. */
ALTER TABLE NIMBO_FIN.INSTRUCAO_TITULO ADD (SEQ_CONTA_CORRENTE NUMBER(8));
