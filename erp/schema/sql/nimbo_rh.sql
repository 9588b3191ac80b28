/* NIMBO_RH: employees. The fleet's drivers are employees; the database user of an employee links
   the ERP's users to the cost objects they answer for. */

CREATE TABLE NIMBO_RH.FUNCIONARIO (
  CODIGO_FUNCIONARIO NUMBER(8)    NOT NULL,
  CODIGO_EMPRESA     NUMBER(4)    NOT NULL,
  NOME               VARCHAR2(60) NOT NULL,
  CPF                VARCHAR2(11),
  FUNCAO             VARCHAR2(40),
  NUMERO_CNH         VARCHAR2(11),
  CATEGORIA_CNH      VARCHAR2(2),
  VALIDADE_CNH       DATE,
  DATA_ADMISSAO      DATE,
  USERNAME           VARCHAR2(30),
  ATIVO              NUMBER(1)    DEFAULT 1 NOT NULL,
  CONSTRAINT PK_FUNCIONARIO PRIMARY KEY (CODIGO_FUNCIONARIO),
  CONSTRAINT FK_FUNCIONARIO_EMPRESA FOREIGN KEY (CODIGO_EMPRESA) REFERENCES NIMBO_FIS.EMPRESA (CODIGO_EMPRESA),
  CONSTRAINT CK_FUNCIONARIO_ATIVO CHECK (ATIVO IN (0, 1))
);

CREATE UNIQUE INDEX NIMBO_RH.UK_FUNCIONARIO_CPF ON NIMBO_RH.FUNCIONARIO (CPF);
CREATE INDEX NIMBO_RH.IX_FUNCIONARIO_USERNAME ON NIMBO_RH.FUNCIONARIO (USERNAME);

CREATE SEQUENCE NIMBO_RH.SQ_FUNCIONARIO START WITH 1000;

/* The business entity an employee is: its e-mail addresses are the senders the employee may choose
   for notifications, and the freight documents read the driver from it. */
ALTER TABLE NIMBO_RH.FUNCIONARIO ADD (ID_ENTIDADE NUMBER(10));

/* VISUALIZAR_TITULO_RECEBER 1: the employee's user sees every receivable title, else only those the
   user created. */
ALTER TABLE NIMBO_RH.FUNCIONARIO ADD (VISUALIZAR_TITULO_RECEBER NUMBER(1) DEFAULT 0);
/* What an employee may do with payables: VISUALIZAR_TITULO_PAGAR 0 shows only those the user
   created; ALTERAR_DISTRIBUICAO 1 changes the cost split of approved or visaed payables. */
ALTER TABLE NIMBO_RH.FUNCIONARIO ADD (
  VISUALIZAR_TITULO_PAGAR NUMBER(1) DEFAULT 1,
  ALTERAR_DISTRIBUICAO    NUMBER(1) DEFAULT 0
);

/* The INSS payment parameters (the GPS payment codes) that a payment modality of a federal tax names
   by their code. */
CREATE TABLE NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (
  ID_PARAMETRO_PAGAMENTO_INSS NUMBER(10)     NOT NULL,
  CODIGO                      NUMBER(6)      NOT NULL,
  DESCRICAO                   VARCHAR2(2000),
  CONSTRAINT PK_PARAMETRO_PAGAMENTO_INSS PRIMARY KEY (ID_PARAMETRO_PAGAMENTO_INSS)
);

CREATE UNIQUE INDEX NIMBO_RH.UK_PARAMETRO_PAGAMENTO_INSS ON NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (CODIGO);

/* PERMITE_EXCLUIR_DISTRIB_FIN 0: the employee's user may not add, change or delete the cost split of
   a payable. */
ALTER TABLE NIMBO_RH.FUNCIONARIO ADD (PERMITE_EXCLUIR_DISTRIB_FIN NUMBER(1) DEFAULT 1);
/* The employee's right to alter the head and amounts of a receivable title of another origin than
   billing, forecast or monthly fee: "1" grants it. */
ALTER TABLE NIMBO_RH.FUNCIONARIO ADD (ALTERAR_TITULO VARCHAR2(1));
/* PERMITE_EXCLUIR_INSTRUCOES 1: the employee's user may delete the collection instructions of a
   receivable title. */
ALTER TABLE NIMBO_RH.FUNCIONARIO ADD (PERMITE_EXCLUIR_INSTRUCOES NUMBER(1) DEFAULT 0);
