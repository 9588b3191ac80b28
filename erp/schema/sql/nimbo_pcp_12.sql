-- Step 12: the devices of each workstation: the serial readers of cheques and bar codes.

/* One row per company and workstation (ESTACAO, the upper-cased computer or remote client name).
   TIPO_LEITOR 'S' a reader on a serial port, 'L' a reader that types into the field; the port's
   name and settings (speed, data bits, stop bits, parity "Nenhum", "Par", "Ímpar", "Marca", flow
   control "Nenhum", "Hardware", "Software"). */
CREATE TABLE NIMBO_PCP.PARAMETRO_BALANCA (
  CODIGO_EMPRESA        NUMBER(4)    NOT NULL,
  ESTACAO               VARCHAR2(60) NOT NULL,
  TIPO_LEITOR           VARCHAR2(1),
  PORTA_LEITOR          VARCHAR2(60),
  BITS_SEGUNDOS_LEITOR  NUMBER(6),
  BITS_DADOS_LEITOR     NUMBER(1),
  BITS_PARADA_LEITOR    NUMBER(3,1),
  PARIDADE_LEITOR       VARCHAR2(10),
  CONTROLE_FLUXO_LEITOR VARCHAR2(10),
  CONSTRAINT PK_PARAMETRO_BALANCA PRIMARY KEY (CODIGO_EMPRESA, ESTACAO)
);
