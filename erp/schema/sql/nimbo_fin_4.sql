-- Step 4: what a slip of the local producer reads of a title, its payer, its collection species and
-- portfolio, and the account that issues it.

/* The billing address of a client, when it differs from its address, and its own daily interest. */
ALTER TABLE NIMBO_FIN.CLIENTE ADD (
  ENDERECO               VARCHAR2(60),
  NUMERO                 VARCHAR2(10),
  BAIRRO                 VARCHAR2(40),
  ENDERECO_COBRANCA      VARCHAR2(60),
  NUMERO_COBRANCA        VARCHAR2(10),
  BAIRRO_COBRANCA        VARCHAR2(40),
  CEP_COBRANCA           VARCHAR2(8),
  UTILIZA_MORA_DIARIA    NUMBER(1)     DEFAULT 0,
  PERCENTUAL_MORA_DIARIA NUMBER(15,4)
);

/* A portfolio of a bank: the portfolio printed on the slip, the species of document and the days
   after which the title is protested. TIPO_COBRANCA 0 lets bank 399 print CSB or CNR. */
CREATE TABLE NIMBO_FIN.CARTEIRA (
  CODIGO_BANCO       NUMBER(3)    NOT NULL,
  CODIGO_CARTEIRA    VARCHAR2(5)  NOT NULL,
  DESCRICAO          VARCHAR2(60) NOT NULL,
  CARTEIRA_IMPRESSAO VARCHAR2(10),
  ESPECIE_BOLETO     VARCHAR2(5),
  DIAS_PROTESTO      NUMBER(3),
  TIPO_COBRANCA      NUMBER(1),
  CONSTRAINT PK_CARTEIRA PRIMARY KEY (CODIGO_BANCO, CODIGO_CARTEIRA),
  CONSTRAINT FK_CARTEIRA_BANCO FOREIGN KEY (CODIGO_BANCO) REFERENCES NIMBO_FIN.BANCO (CODIGO_BANCO)
);

/* How a collection species prints its slips. */
ALTER TABLE NIMBO_FIN.ESPECIE_COBRANCA ADD (
  CODIGO_CARTEIRA              VARCHAR2(5),
  VALOR_MINIMO_BOLETO          NUMBER(15,2),
  TAXA_ADICIONAL               NUMBER(15,2),
  IMPRESSAO_VENCIMENTO_FAT     VARCHAR2(1),
  NAO_EMITE_BOLETO_FATURAMENTO NUMBER(1),
  TIPO_IDENTIFICADOR_BOLETO    NUMBER(2),
  COBRANCA_REGISTRADA          NUMBER(1)
);

/* The slip settings of an account: the beneficiary as the bank knows it, the agreement, the
   drawer-guarantor, its own observation (used instead of the bank's when UTILIZA_OBSERVACAO_BOLETO
   is 1), its address, and the road its slips take (TIPO_REMESSA 'PM' or 'PA': the registration
   service; UTILIZA_COBREBEMX 1: the outside slip component). */
ALTER TABLE NIMBO_FIN.CONTA_CORRENTE ADD (
  ID_TIPO_CONTA                  VARCHAR2(2),
  CODIGO_CEDENTE                 VARCHAR2(20),
  DIGITO_CEDENTE                 VARCHAR2(2),
  CODIGO_EMPRESA_BANCO           VARCHAR2(20),
  IDENTIFICACAO_EMPRESA_COBRANCA VARCHAR2(20),
  CODIGO_CONVENIO_PAGAMENTO      VARCHAR2(20),
  CODIGO_OPERACAO                VARCHAR2(10),
  NOME_BENEFICIARIO              VARCHAR2(60),
  IMPRIME_ENDERECO_CEDENTE       NUMBER(1)     DEFAULT 0,
  USO_BANCO_COBRANCA             VARCHAR2(20),
  IMPRIME_DIGITO_VERIFICADOR     NUMBER(1)     DEFAULT 0,
  NOSSO_NUMERO_REGRA_PADRAO      NUMBER(1)     DEFAULT 0,
  ACEITE_COBRANCA                VARCHAR2(1)   DEFAULT 'N',
  CIP                            VARCHAR2(3),
  BOLETO_RESPONSABILIDADE        VARCHAR2(1),
  LINHA_DIGITAVEL_RECIB_PAGADOR  NUMBER(1)     DEFAULT 0,
  PREFIXO_BOLETO                 VARCHAR2(10),
  POSTO_AGENCIA                  VARCHAR2(5),
  IMPRIME_SACADOR_AVALISTA       NUMBER(1)     DEFAULT 0,
  SACADOR_AVALISTA               VARCHAR2(60),
  CPF_CNPJ_AVALISTA              VARCHAR2(18),
  OBSERVACAO_BOLETO              VARCHAR2(2000),
  UTILIZA_OBSERVACAO_BOLETO      NUMBER(1)     DEFAULT 0,
  GERAR_OBS_PADRAO_VARIAVEIS     NUMBER(1)     DEFAULT 0,
  TIPO_IMPRESSAO_PLUGBOLETO      NUMBER(1)     DEFAULT 0,
  TIPO_REMESSA                   VARCHAR2(2),
  UTILIZA_COBREBEMX              NUMBER(1)     DEFAULT 0,
  ENDERECO                       VARCHAR2(60),
  NUMERO                         VARCHAR2(10),
  BAIRRO                         VARCHAR2(40),
  CIDADE                         VARCHAR2(40),
  UF                             VARCHAR2(2),
  CEP                            VARCHAR2(8)
);

/* A title's relationship may name the order it came from. */
ALTER TABLE NIMBO_FIN.RELACIONAMENTO_TITULO_RECEBER ADD (SEQUENCIAL_PEDIDO NUMBER(10));

/* An instruction that changes a field adds to it ('S' subtracts) by its complement. */
ALTER TABLE NIMBO_FIN.INSTRUCAO_COBRANCA ADD (TIPO_MODIFICACAO VARCHAR2(1));

/* A client's standing instruction, whose complement the slip carries. */
CREATE TABLE NIMBO_FIN.INSTRUCAO_CLIENTE (
  CODIGO_CLIENTE NUMBER(10)    NOT NULL,
  COMPLEMENTO    VARCHAR2(100),
  CONSTRAINT PK_INSTRUCAO_CLIENTE PRIMARY KEY (CODIGO_CLIENTE)
);

/* The code of an instruction at one bank; NAO_ENVIAR 1: the bank is not told of it. */
CREATE TABLE NIMBO_FIN.INSTRUCAO_BANCO (
  CODIGO_INSTRUCAO_COBRANCA NUMBER(6)  NOT NULL,
  CODIGO_BANCO              NUMBER(3)  NOT NULL,
  CODIGO_INSTRUCAO_BANCO    VARCHAR2(3),
  NAO_ENVIAR                NUMBER(1)  DEFAULT 0,
  CONSTRAINT PK_INSTRUCAO_BANCO PRIMARY KEY (CODIGO_INSTRUCAO_COBRANCA, CODIGO_BANCO)
);

/* A company's slips: whether they carry the delivery receipt, and where the outside slip component
   finds its pictures. */
ALTER TABLE NIMBO_FIN.PARAMETROS ADD (
  IMPRIME_COMPROVANTE_ENTREGA NUMBER(1)     DEFAULT 0,
  CAMINHO_IMAGENS_COBREBEMX   VARCHAR2(200)
);
