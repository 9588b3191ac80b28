/* NIMBO_FIS: companies and accounting. */

CREATE TABLE NIMBO_FIS.EMPRESA (
  CODIGO_EMPRESA               NUMBER(4)     NOT NULL,
  RAZAO_SOCIAL                 VARCHAR2(60)  NOT NULL,
  NOME_FANTASIA                VARCHAR2(60),
  TIPO_PESSOA                  VARCHAR2(1)   DEFAULT 'J' NOT NULL,
  CGC                          VARCHAR2(14),
  INSCRICAO_ESTADUAL           VARCHAR2(20),
  ENDERECO                     VARCHAR2(60),
  NUMERO                       VARCHAR2(10),
  COMPLEMENTO                  VARCHAR2(40),
  BAIRRO                       VARCHAR2(40),
  CEP                          VARCHAR2(8),
  CIDADE                       VARCHAR2(40),
  UF                           VARCHAR2(2),
  TELEFONE                     VARCHAR2(20),
  FAX                          VARCHAR2(20),
  EMAIL                        VARCHAR2(100),
  RAMO_ATIVIDADE               VARCHAR2(4),
  CODIGO_INDICE                NUMBER(4),
  CODIGO_HISTORICO_RECEBIMENTO NUMBER(6),
  LOGOTIPO                     BLOB,
  CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA),
  CONSTRAINT CK_EMPRESA_TIPO_PESSOA CHECK (TIPO_PESSOA IN ('J', 'F'))
);

CREATE UNIQUE INDEX NIMBO_FIS.UK_EMPRESA_CGC ON NIMBO_FIS.EMPRESA (CGC);

/* The accounting inconsistencies of the session's last on-line accounting check, as
   NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL records them for the inconsistency list. */
CREATE GLOBAL TEMPORARY TABLE NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA NUMBER(4),
  DATA           DATE,
  CHAVE          NUMBER,
  ESPECIE        VARCHAR2(30),
  DOCUMENTO      VARCHAR2(60),
  DESCRICAO_ERRO VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;
