-- Statements and blocks of the receivables side: the notification queue, the instalment generator,
-- the collection instructions, the settlement screen and its dialogs, the receivable detail and
-- its slips, the receivable list and the bank register.
-- Each entry is a header line "-- Name: what it does", the text as the system sends it, and a line
-- holding only "/".

-- TF_GerarParcelasContasReceber.GerarParcelas: the key of a new receivable instalment
select nimbo_fin.sq_titulo_receber.nextval sequencial from dual
/
-- TF_Instrucao_Titulo_Detalhe.Q_Verifica_Tipo_Complemento: the complement kind of an instruction
select codigo_instrucao_cobranca,tipo_complemento from nimbo_fin.instrucao_cobranca where codigo_instrucao_cobranca = :codigo_instrucao_cobranca
/
-- TF_Instrucao_Titulo_Detalhe.b_instrucaoClick: instruction search
SELECT descricao "Descrição", codigo_instrucao_cobranca "Código" FROM NIMBO_FIN.Instrucao_Cobranca WHERE upper(descricao) like :wordsearch AND visivel_titulo_receber = 1 AND nimbo_fin.pkg_instrucao_cobranca.permissao_usuario(codigo_instrucao_cobranca) = 1
/
-- TF_Instrucao_Titulo.AtualizaMultaMora: writes a title's fine and daily interest
update nimbo_fin.titulo_receber set multa =:multa, mora_diaria =:mora_diaria where sequencial_titulo_receber =:sequencial_titulo_receber
/
-- TF_Instrucao_Titulo.b_especieClick: collection species search
SELECT id_especie_cobranca "Código", descricao "Descrição"  FROM NIMBO_FIN.ESPECIE_COBRANCA
/
-- TF_Instrucao_Titulo.SpeedButton1Click: title species search
SELECT descricao "Descrição", Codigo_especie "Código"  FROM nimbo_fin.especie_titulo
/
-- TF_Instrucao_Titulo.b_instrucaoClick: instruction search of the list
SELECT UPPER(descricao) "Descrição", codigo_instrucao_cobranca "Código" FROM NIMBO_FIN.Instrucao_Cobranca WHERE nimbo_fin.pkg_instrucao_cobranca.permissao_usuario(codigo_instrucao_cobranca) = 1
 AND codigo_instrucao_cobranca <= 50
/
-- TF_Instrucao_Titulo.ValidaEmpresaLocal: local company search
select codigo_empresa "Código", razao_social "Razão Social" from nimbo_fis.empresa order by codigo_empresa
/
-- TF_Instrucao_Titulo.OrdenaTituloPorColuna: the title grid's statement sorted by a column
SELECT * FROM (select sequencial_titulo_receber "Chave", numero_titulo from nimbo_fin.titulo_receber) X
/* Clausula ORDER BY T */
ORDER BY "Chave"
/
-- TF_Instrucao_Titulo.GravaInstrucaoDevolucao: links a written instruction to a goods return
 begin nimbo_ven.pkg_devolucao_pedido.relaciona_instrucao(:id_devolucao_pedido, :sequencial_instrucao_receber); end;
/
-- TF_Recebimento_Titulo.FormCreate.drop: drops the settlement work table
DROP table work_recebimento
/
-- TF_Recebimento_Titulo.FormCreate.create: creates the settlement work table
CREATE table work_recebimento (
  SEQUENCIAL_MOVIMENTO_BANCARIO NUMBER,
  SEQUENCIAL_CHEQUE_PRE NUMBER,
  SEQUENCIAL_TITULO_RECEBER NUMBER,
  CONTA_ACRESCIMO1 NUMBER,
  CODIGO_TIPO_BAIXA NUMBER(3),
  VALOR_BRUTO NUMBER(12,2),
  VALOR_LIQUIDO NUMBER(12,2),
  ACRESCIMO1 NUMBER(8,2),
  ACRESCIMO2 NUMBER(8,2),
  DESCONTO1 NUMBER(8,2),
  DESCONTO2 NUMBER(8,2),
  DATA DATE,
  CONTA_ACRESCIMO2 NUMBER,
  CONTA_DESCONTO1 NUMBER,
  CONTA_DESCONTO2 NUMBER,
  OBSERVACAO VARCHAR2(512))
/
-- TF_Recebimento_Titulo.FormShow: the user's right to cancel settlements
select cancelar_liquidacao from nimbo_rh.funcionario
 where username = user
/
-- TF_Recebimento_Titulo.b_clienteClick.cliente: client search
SELECT razao_social "Razão Social", codigo_cliente "Código", nome_fantazia "Fantasia" FROM NIMBO_FIN.Cliente
/
-- TF_Recebimento_Titulo.b_clienteClick.representante: agent search
SELECT razao_social "Razão Social", codigo_representante "Código", nome_fantasia "Fantasia" FROM NIMBO_FIN.Representante
/
-- TF_Recebimento_Titulo.Q_Movimento: a bank movement
select * from nimbo_fin.movimento_bancario
where sequencial_movimento_bancario = :sequencial_movimento_bancario
/
-- TF_Recebimento_Titulo.Q_Cheque_Pre: the pre-dated cheques of the base date
SELECT * FROM NIMBO_FIN.V_CHEQUE_PRE
WHERE TRUNC(DATA) = :DATA
AND SEQUENCIAL_CHEQUE_PRE > :ultima_sequence
/
-- TF_Recebimento_Titulo.HistoricoBanco: the history row of the bank hand-off
select empresa.codigo_historico_recebimento CODIGO_HISTORICO, indice.codigo_indice, indice.descricao  from nimbo_fin.indice, nimbo_fis.empresa
 where (indice.codigo_indice = empresa.codigo_indice)
   and empresa.codigo_empresa = :codigo_empresa
/
-- TF_Recebimento_Titulo.b_baixarClick.limpa: empties the work table
delete from work_recebimento
/
-- TF_Recebimento_Titulo.b_baixarClick.cliente: the clients of the titles being converted
select distinct t.codigo_cliente from work_recebimento w, nimbo_fin.titulo_receber t
 where t.sequencial_titulo_receber = w.sequencial_titulo_receber
/
-- TF_Recebimento_Titulo.Q_Cheque_PreNewRecord.conta: the account of a new cheque
select C.sequencial_conta_corrente
from nimbo_fin.conta_corrente C
where C.numero_conta = :conta
/
-- TF_Recebimento_Titulo.Q_Cheque_PreNewRecord.especie: the cheque species of a company
SELECT e.codigo_especie, e.descricao
  FROM nimbo_fin.parametros p,
       nimbo_fin.especie_titulo e
 WHERE p.sequencial_especie_cheque = e.sequencial_especie_titulo
   AND p.codigo_empresa = :empresa
/
-- TF_Recebimento_Titulo.Q_Soma_Liquido: count and sum of a movement's settled titles
SELECT COUNT(*) CONTADOR,
       SUM(VALOR_LIQUIDO) VALOR
FROM NIMBO_FIN.RECEBIMENTO_TITULO
WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento_bancario
/
-- TF_Recebimento_Titulo.Cancela.fatura: cancels an invoice settlement
delete from nimbo_fin.recebimento_fatura
 where sequencial_recebimento_fatura = :sequencial_recebimento_fatura
/
-- TF_Recebimento_Titulo.Cancela.recebimento: cancels the titles of a bank movement
delete from nimbo_fin.recebimento_titulo
 where sequencial_movimento_bancario = :sequencial_movimento_bancario
/
-- TF_Recebimento_Titulo.Cancela.movimento: cancels a bank movement
delete from nimbo_fin.movimento_bancario
 where sequencial_movimento_bancario = :sequencial_movimento_bancario
/
-- TF_Recebimento_Titulo.Cancela.cheque: cancels a pre-dated cheque
BEGIN
nimbo_fin.pkg_cheque_pre.excluir(:sequencial_cheque_pre);
END;
/
-- TF_Recebimento_Titulo.Cancela.conversao: cancels a conversion into new titles
BEGIN
 delete from nimbo_fin.item_conversao_receber i
  where i.sequencial_conversao = :sequencial_conversao;
 delete from nimbo_fin.conversao_titulo_receber c
  where c.sequencial_conversao = :sequencial_conversao;
END;
/
-- TF_Recebimento_Titulo.CancelaTitulo.recebimento: cancels one title of a bank movement
DELETE FROM NIMBO_FIN.RECEBIMENTO_TITULO RT
WHERE RT.SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento_bancario
AND RT.SEQUENCIAL_TITULO_RECEBER = :titulo
/
-- TF_Recebimento_Titulo.CancelaTitulo.titulo: reopens the cancelled title
UPDATE NIMBO_FIN.TITULO_RECEBER
SET VALOR_RECEBIDO=0, CODIGO_TIPO_BAIXA=NULL, DATA_BAIXA=NULL, USUARIO_BAIXA=NULL
WHERE SEQUENCIAL_TITULO_RECEBER = :titulo
/
-- TF_Recebimento_Titulo.CancelaTitulo.movimento: deletes the emptied movement
DELETE FROM NIMBO_FIN.MOVIMENTO_BANCARIO
WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento_bancario
/
-- TF_Recebimento_Titulo.CancelaTitulo.valor: the movement's remaining amount
UPDATE NIMBO_FIN.MOVIMENTO_BANCARIO
SET VALOR=:valor
WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento_bancario
/
-- TF_Recebimento_Titulo.ImprimeNotaConversao: the destination titles of a conversion
select i.sequencial_titulo_destino sequencial from nimbo_fin.item_conversao_receber i
 where i.sequencial_conversao = :sequencial_conversao
/
-- TF_Recebimento_Titulo_Cheque_Detalhe.LeitorCMC7: the workstation's serial device parameters
SELECT /*PRG #6018 */ * FROM nimbo_pcp.parametro_balanca
/
-- TF_Titulo_Receber_Novo_Detalhe.Q_Parametros: the finance parameters of a company
SELECT /*PRG #4050*/ codigo_especie_cobranca, juros_mora, obrig_aprov_receber_manuais FROM nimbo_fin.parametros WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
/
-- TF_Titulo_Receber_Novo_Detalhe.FormShow.config: unified chart of accounts and local company
SELECT PLANO_CONTAS_UNIFICADO,
UTILIZA_EMPRESA_LOCAL
FROM NIMBO.CONFIG_NIMBO C
/
-- TF_Titulo_Receber_Novo_Detalhe.FormShow.cnpj: the client's CNPJ
SELECT /*PRG #4050*/ CGC, razao_social FROM NIMBO_FIN.Cliente
WHERE Codigo_Cliente = :cliente
/
-- TF_Titulo_Receber_Novo_Detalhe.FormShow.adiantamento: the title's advance reimbursement
select * from nimbo_fin.Adiantamento_Resarcimento where sequencial_titulo_receber = :sequencial_titulo_receber
/
-- TF_Titulo_Receber_Novo_Detalhe.Editabilidade.emitente: the emitter configuration
select /*PRG #4050*/ UTILIZA_EMITENTE_TITULO
from nimbo.config_nimbo
/
-- TF_Titulo_Receber_Novo_Detalhe.Editabilidade.instrucoes: instructions that lock fields
Select /*PRG# 4050*/ COUNT(1) liberado
From NIMBO_FIN.INSTRUCAO_TITULO IT,
NIMBO_FIN.INSTRUCAO_COBRANCA IC
Where IT.CODIGO_INSTRUCAO_COBRANCA = IC.CODIGO_INSTRUCAO_COBRANCA
And IC.CAMPO_MODIFICACAO = :campo_modificacao
And IT.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber
/
-- TF_Titulo_Receber_Novo_Detalhe.Aprovacao: sends or returns a manual title for approval
BEGIN
UPDATE NIMBO_FIN.TITULO_RECEBER T
SET T.SITUACAO_APROVACAO = :SITUACAO_APROVACAO,
T.DATA_APROVACAO = :DATA_APROVACAO,
T.USUARIO_APROVACAO = :USUARIO_APROVACAO
WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER;
COMMIT;
END;
/
-- TF_Titulo_Receber_Novo_Detalhe.b_clienteClick: client search
Select /*PRG #4050*/ razao_social "Razão Social", codigo_cliente "Código", CGC,"CGC" FROM NIMBO_FIN.Cliente, nimbo_ven.v_entidade e
WHERE razao_social like :wordsearch and cliente.id_entidade = e.id_entidade
/
-- TF_Titulo_Receber_Novo_Detalhe.b_representanteClick: agent search of the client's agents
SELECT /*PRG #4050*/ R.razao_social "Razão Social", R.codigo_representante "Código" FROM NIMBO_FIN.Representante R, nimbo_ven.v_entidade e
WHERE R.razao_social like :wordsearch and r.id_entidade = e.id_entidade
AND EXISTS(SELECT codigo_representante FROM NIMBO_FIN.Cliente_Representante
WHERE codigo_cliente = :cliente
AND R.codigo_representante = codigo_representante)
/
-- TF_Titulo_Receber_Novo_Detalhe.b_emitenteClick: emitter search
Select /*PRG #4050*/ Cliente.Razao_Social "Razão Social", Cliente.Codigo_Cliente "Código"
  FROM NIMBO_FIN.Cliente, nimbo_ven.v_entidade e
 WHERE Razao_Social like :wordsearch and cliente.id_entidade = e.id_entidade
/
-- TF_Titulo_Receber_Novo_Detalhe.b_empresaClick: company search
Select /*PRG #4050*/ razao_social "Empresa", codigo_empresa "Código" FROM NIMBO_FIS.Empresa
WHERE razao_social like :wordsearch
  AND NIMBO.PERMISSAO_EMPRESA(Empresa.Codigo_Empresa)=1
/
-- TF_Titulo_Receber_Novo_Detalhe.B_EspecieClick: title species search
SELECT /*PRG #4050*/ descricao "Descrição", Codigo_especie "Código"
  FROM NIMBO_FIN.ESPECIE_TITULO
  ORDER BY descricao
/
-- TF_Titulo_Receber_Novo_Detalhe.b_Especie_CobrancaClick: collection species search
SELECT /*PRG #4050*/ ID_ESPECIE_COBRANCA "Código", DESCRICAO "Descrição"
 FROM NIMBO_FIN.ESPECIE_COBRANCA
 WHERE DESCRICAO like :wordsearch
/
-- TF_Titulo_Receber_Novo_Detalhe.b_indiceClick: index search
SELECT /*PRG #4050*/ descricao "Descricao", codigo_indice "Código"
  FROM NIMBO_FIN.Indice
/
-- TF_Titulo_Receber_Novo_Detalhe.b_empenhoClick: commitment search
 SELECT X.* FROM(
Select /*PRG #4050*/ empenho.descricao "Descrição", empenho.codigo_empenho "Código"
  FROM NIMBO_GER.Empenho, NIMBO_GER.grupo_empenho
 WHERE empenho.codigo_grupo_empenho = grupo_empenho.codigo_grupo_empenho
 AND grupo_empenho.tipo in ('R','I')
 And empenho.ativo = 1
 And empenho.tipo_empenho_financeiro = 1
 AND empenho.descricao like :wordsearch
)X
 ORDER BY "Código"
/
-- TF_Titulo_Receber_Novo_Detalhe.b_empenhoClick.unificado: commitment search over last-level ledger accounts
 SELECT X.* FROM(
Select /*PRG #4050*/ empenho.descricao "Descrição", empenho.codigo_empenho "Código"
  FROM NIMBO_GER.Empenho, NIMBO_GER.grupo_empenho
 WHERE empenho.codigo_grupo_empenho = grupo_empenho.codigo_grupo_empenho
 AND grupo_empenho.tipo in ('R','I')
 And empenho.ativo = 1
 And empenho.tipo_empenho_financeiro = 1
 AND empenho.descricao like :wordsearch
)X
     ,nimbo_fis.conta_contabil cc
WHERE x."Código" = cc.conta
  AND nimbo_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0
 ORDER BY "Código"
/
-- TF_Titulo_Receber_Novo_Detalhe.b_objeto_custoClick: cost-object search of a ledger account
 select /*PRG #4050*/ o.descricao "Descrição", o.codigo_objeto_custo "Código"  from   nimbo_ger.objeto_custo o  where  o.ativo = 1
 and exists (select 1 from nimbo_fis.conta_contabil_objeto_custo co
    where co.codigo_objeto_custo = O.codigo_objeto_custo
      and co.codigo_conta_contabil = 1101 )
/
-- TF_Titulo_Receber_Novo_Detalhe.DBEdit2Exit: the client's CNPJ
SELECT /*PRG #4050*/ CGC FROM NIMBO_FIN.Cliente
WHERE Codigo_Cliente = :cliente
/
-- TF_Titulo_Receber_Novo_Detalhe.DBEdit15Exit: the cost object's active flag
 select /*PRG #4050*/ ativo from nimbo_ger.objeto_custo
 where codigo_objeto_custo = :codigo_objeto_custo
/
-- TF_Titulo_Receber_Novo_Detalhe.verifica_conta_contabil: a ledger account's level and flags
 Select /*PRG #4050*/ nimbo_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) possui_filho, e.ativo, e.tipo_empenho_financeiro from nimbo_ger.empenho e, nimbo_fis.conta_contabil cc
 Where e.codigo_empenho = cc.conta and e.codigo_empenho = :codigo_empenho
/
-- TF_Titulo_Receber_Novo_Detalhe.verifica_empenho: a commitment's flags
 Select /*PRG #4050*/ e.ativo, e.tipo_empenho_financeiro from nimbo_ger.empenho e
 Where e.codigo_empenho = :codigo_empenho
/
-- TF_Titulo_Receber_Novo_Detalhe.pesquisaContaCorrente: account search of the title's bank
SELECT /*PRG #6025*/ C.NUMERO_CONTA "Conta",
C.NOME "Nome",
B.NOME "Banco",
A.NOME "Agência",
C.SEQUENCIAL_CONTA_CORRENTE "ID"
FROM NIMBO_FIN.CONTA_CORRENTE C,
NIMBO_FIN.AGENCIA A,
NIMBO_FIN.BANCO B
 WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
AND A.CODIGO_BANCO = B.CODIGO_BANCO
AND B.CODIGO_BANCO = :CODIGO_BANCO
AND C.NOME LIKE :WORDSEARCH
/
-- TF_Titulo_Receber_Novo_Detalhe.BuscarDadosConta: an account with its agency and bank
SELECT C.nome nome_conta,
B.codigo_banco,
B.nome nome_banco,
A.codigo_agencia,
A.nome nome_agencia
FROM nimbo_fin.conta_corrente C,
nimbo_fin.agencia A,
nimbo_fin.banco B
 WHERE C.sequencial_conta_corrente = :sequencial_conta_corrente
AND A.sequencial_agencia = C.sequencial_agencia
AND B.codigo_banco = A.codigo_banco
/
-- TF_Titulo_Receber_Novo_Detalhe.b_bancoClick: bank search
Select /*PRG #4050*/ Nome "Nome", codigo_banco "Código" FROM NIMBO_FIN.Banco
WHERE nome like :wordsearch
/
-- TF_Titulo_Receber_Novo_Detalhe.DBEdit3Exit: the bank's default account
SELECT /*PRG #4050*/
CC.SEQUENCIAL_CONTA_CORRENTE,
CC.NUMERO_CONTA
FROM NIMBO_FIN.CONTA_CORRENTE CC,
NIMBO_FIN.BANCO B
 WHERE CC.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE
AND B.CODIGO_BANCO = :CODIGO_BANCO
/
-- TF_Titulo_Receber_Novo_Detalhe.DBEdit21Exit: accounts of the bank with a number
SELECT /*PRG #4050*/ COUNT(1) QTDE
FROM NIMBO_FIN.CONTA_CORRENTE C,
NIMBO_FIN.AGENCIA A
 WHERE C.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA
AND A.CODIGO_BANCO = :CODIGO_BANCO
AND C.NUMERO_CONTA IN (:CONTA)
/
-- TF_Titulo_Receber_Novo_Detalhe.ValidaConta: the account with its bank and correspondent
select /*PRG #4049*/ c.nome,
c.sequencial_conta_corrente,
c.numero_conta,
a.codigo_banco,
b.banco_correspondente correspondente,
c.seq_conta_correspondente,
cc.numero_conta nro_correspondente,
aa.codigo_banco banco_correspondente,
c.codigo_empresa
from nimbo_fin.conta_corrente c, nimbo_fin.conta_corrente cc,
nimbo_fin.agencia a, nimbo_fin.agencia aa,
nimbo_fin.banco b
where a.sequencial_agencia = c.sequencial_agencia
and b.codigo_banco = a.codigo_banco
and c.seq_conta_correspondente = cc.sequencial_conta_corrente(+)
and cc.sequencial_agencia = aa.sequencial_agencia(+)
and c.sequencial_conta_corrente = :sequencial_conta_corrente
and a.codigo_banco = :codigo_banco
/
-- TF_Titulo_Receber_Novo_Detalhe.ValidaConta.ativa: the account's active flag
Select /*PRG #4049*/ ativa from nimbo_fin.conta_corrente
 where sequencial_conta_corrente = :sequencial_conta_corrente
/
-- TF_Titulo_Receber_Novo_Detalhe.ValorIndiceDia: an index's value of the day
SELECT NIMBO_FIN.VALOR_INDICE(:INDICE, :DATA) FROM DUAL
/
-- TF_Titulo_Receber_Novo_Detalhe.CifraMoeda: a currency's symbol
SELECT CIFRA FROM NIMBO_FIN.INDICE WHERE CODIGO_INDICE = :CODIGO_MOEDA
/
-- TF_Titulo_Receber_Novo_Detalhe.OrigemDiversos: the collection species' defaults
SELECT /*PRG #4050*/ tipo, codigo_banco, percentual_mora_diaria, multa
  FROM NIMBO_FIN.ESPECIE_COBRANCA
 WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA
/
-- TF_Titulo_Receber_Novo_Detalhe.Q_Cotacao: the exchange contract amounts of a title
SELECT NVL(SUM(MC.VALOR), 0) VALOR_LIQUIDADO_CONVERSAO,
NVL((:VALOR_TOTAL - SUM(MC.VALOR)), 0) VALOR_ABERTO_CONVERSAO,
NVL(ROUND((:VALOR_TOTAL - SUM(MC.VALOR)) * :COTACAO_HOJE, 2),0) VALOR_LIQUIDADO,
NVL(ROUND((NVL(:VALOR_LIQUIDO_E1, 0) * :COTACAO_HOJE),2), 0) VALOR_LIQE1_CONVERSAO,
NVL(ROUND((NVL(:VALOR_LIQUIDO_E2, 0) * :COTACAO_HOJE),2), 0) VALOR_LIQE2_CONVERSAO,
DECODE(:ORIGEM, 'F', NVL(:VALOR, NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE)), NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE)) VALOR_CAMBIO,
DECODE(NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE), 0, NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,TRUNC(SYSDATE-1)), NIMBO_FIN.VALOR_INDICE(:CODIGO_INDICE,:HOJE)) COTACAO_HOJE
FROM NIMBO_FIN.CONTRATO_CAMBIO C,
NIMBO_FIN.MOVIMENTO_CONTRATO_CAMBIO MC,
NIMBO_FIN.RECEBIMENTO_FATURA R
WHERE C.ID_CONTRATO_CAMBIO = MC.ID_CONTRATO_CAMBIO (+)
AND R.ID_MOVIMENTO_CONTRATO_CAMBIO = MC.ID_MOVIMENTO_CONTRATO_CAMBIO
AND R.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
/
-- TF_Titulo_Receber_Novo_Detalhe.CotacaoDia: the index's quotation of the day as text
SELECT /*PRG #4050*/ trunc(sysdate) || ' - R$ ' || TO_CHAR(nimbo_fin.valor_indice(:codigo_indice,TRUNC(SYSDATE)),'FM9999D00000') Cotacao_Dia From dual
/
-- TF_Titulo_Receber_Novo_Detalhe.DBLookupComboBox3Exit: the open amount in the profit/loss index
SELECT /*PRG #4050*/ (NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(SEQUENCIAL_TITULO_RECEBER) *
NIMBO_FIN.VALOR_INDICE(:codigo_indice,DATA_VENCIMENTO) ) VALOR_CONVERTIDO
  FROM Nimbo_Fin.Titulo_Receber
 WHERE sequencial_titulo_receber = :sequencial
/
-- TF_Titulo_Receber_Novo_Detalhe.AtualizaTitulo: the title read again after saving
 SELECT /*PRG #4050*/
Titulo_Receber.*,
B.NOME NOME_BANCO,
CC.NUMERO_CONTA,
CC.NOME NOME_CONTA_CORRENTE,
BC.NOME NOME_BANCO_CORRESPONDENTE,
CCC.NUMERO_CONTA NUMERO_CONTA_CORRES,
CCC.NOME NOME_CONTA_CORRES,
ESPECIE_COBRANCA.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,
NIMBO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:sequencial) VALOR_ATUALIZADO
FROM NIMBO_FIN.Titulo_Receber
,NIMBO_FIN.BANCO B
,NIMBO_FIN.CONTA_CORRENTE CC
,NIMBO_FIN.BANCO BC
,NIMBO_FIN.CONTA_CORRENTE CCC
,NIMBO_FIN.ESPECIE_COBRANCA
 WHERE B.CODIGO_BANCO(+) = TITULO_RECEBER.CODIGO_BANCO
AND ESPECIE_COBRANCA.ID_ESPECIE_COBRANCA(+)  = TITULO_RECEBER.ID_ESPECIE_COBRANCA
AND CC.SEQUENCIAL_CONTA_CORRENTE(+) = TITULO_RECEBER.SEQUENCIAL_CONTA_CORRENTE
AND BC.CODIGO_BANCO(+) = TITULO_RECEBER.BANCO_CORRESPONDENTE
AND CCC.SEQUENCIAL_CONTA_CORRENTE(+) = TITULO_RECEBER.SEQ_CONTA_CORRESPONDENTE
AND sequencial_titulo_receber = :sequencial
/
-- TF_Titulo_Receber_Novo_Detalhe.AtualizaTitulo.modifica: the modify statement that marks the row clean
INSERT INTO nimbo.clausula_in(chave, numero) VALUES (43,1)
/
-- TF_Titulo_Receber_Novo_Detalhe.Upd_Instrucao: modifies an instruction's observation
UPDATE /*PRG #4050*/ NIMBO_FIN.INSTRUCAO_TITULO
SET OBSERVACAO = :OBSERVACAO
 WHERE SEQUENCIAL_INSTRUCAO_RECEBER =
:OLD_SEQUENCIAL_INSTRUCAO_RECEBER
/
-- TF_Titulo_Receber_Novo_Detalhe.NovaInstrucao: the kind of a new instruction
 SELECT ic.campo_modificacao,
ic.descricao,
nimbo_fin.pkg_instrucao_cobranca.permissao_usuario(ic.codigo_instrucao_cobranca) permissao_usuario
FROM nimbo_fin.instrucao_cobranca ic
WHERE ic.codigo_instrucao_cobranca = :codigo_instrucao_cobranca
/
-- TF_Titulo_Receber_Novo_Detalhe.ExcluiInstrucao.atualiza: whether an instruction updates the title
 SELECT /*PRG #4050*/ atualiza_titulo
FROM nimbo_fin.instrucao_cobranca
 WHERE codigo_instrucao_cobranca = :codigo
/
-- TF_Titulo_Receber_Novo_Detalhe.ExcluiInstrucao.direitos: the user's right to delete instructions
SELECT PERMITE_EXCLUIR_INSTRUCOES,
NIMBO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(:CODIGO_INSTRUCAO_COBRANCA) PERMISSAO_USUARIO
FROM NIMBO_RH.FUNCIONARIO
WHERE USERNAME = TRIM(USER)
/
-- TF_Titulo_Receber_Novo_Detalhe.Q_Observacao: the title's observations
SELECT /*PRG #4050*/
T.ID_TITULO_RECEBER_OBSERVACAO,
T.SEQUENCIAL_TITULO_RECEBER,
T.OBSERVACAO1 DIA,
T.OBSERVACAO2 N_NOTA,
T.OBSERVACAO3 SERIE,
T.OBSERVACAO4 VALOR
FROM NIMBO_FIN.TITULO_RECEBER_OBSERVACAO T
WHERE T.SEQUENCIAL_TITULO_RECEBER =:SEQUENCIAL
/
-- TF_Titulo_Receber_Novo_Detalhe.QParametroVenda: the comment rights of the user
SELECT P.BO_PERMITE_USUARIO_EXCLUIR, P.BO_PERMITE_OUTROS_EXCLUIR, PU.USUARIO
FROM NIMBO_VEN.PARAMETROS P
LEFT JOIN NIMBO_VEN.PARAMETROS_USUARIO_COBRANCA PU ON P.CODIGO_EMPRESA = PU.CODIGO_EMPRESA
AND PU.USUARIO = :USUARIO
WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
/
-- TF_Titulo_Receber_Novo_Detalhe_Boleto.qryParametrosFinanceiro: whether slips go by e-mail
SELECT p.enviar_email_boleto FROM nimbo_fin.parametros p, nimbo_fin.titulo_receber tr WHERE tr.codigo_empresa = p.codigo_empresa AND tr.sequencial_titulo_receber = :sequencial_titulo_receber
/
-- TF_Titulo_Receber_Novo_Detalhe_Boleto.TipoRemessa: the remittance road of the title's account
SELECT CR.TIPO_REMESSA, CR.NOME, CR.NUMERO_CONTA FROM NIMBO_FIN.CONTA_CORRENTE CR,NIMBO_FIN.TITULO_RECEBER TR WHERE TR.SEQUENCIAL_CONTA_CORRENTE = CR.SEQUENCIAL_CONTA_CORRENTE AND TR.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
/
-- TF_Titulo_Receber_Novo_Detalhe_Boleto.Q_Obs_Banco: the slip observation of the account or bank
SELECT NVL((SELECT C.OBSERVACAO_BOLETO FROM NIMBO_FIN.CONTA_CORRENTE C WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE AND C.UTILIZA_OBSERVACAO_BOLETO = 1), B.OBSERVACAO_BOLETO) OBSERVACAO_BOLETO FROM NIMBO_FIN.BANCO B WHERE B.CODIGO_BANCO = :BANCO
/
-- TF_Titulo_Receber_Novo_Detalhe_Boleto.Q_SolicitaPlugBoleto: the title for the registration client
SELECT TR.SEQUENCIAL_TITULO_RECEBER, TR.VALOR, TR.ID_INTEGRACAO_PLUGBOLETO FROM NIMBO_FIN.TITULO_RECEBER TR WHERE TR.SEQUENCIAL_TITULO_RECEBER = :TITULO_RECEBER
/
-- TF_Titulo_Receber_Novo_Detalhe_Boleto.GeraNossoNumero: the nosso número of a title
begin nimbo_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber); end;
/
-- TF_eDocImpressaoBoleto.GeraNossoNumero: the nosso número, one word a line
begin
nimbo_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber);
end;
/
-- TF_Titulo_Receber_Novo_Detalhe.Q_VerficaConversao: whether the title came from a substitute slip
select * from nimbo_fin.item_conversao_receber c where c.sequencial_titulo_destino = :sequencial_titulo_receber and c.origem = 'B'
/
-- TF_Titulo_Receber_Novo_Detalhe.Q_RetiradaBanco: whether the title has the bank-withdrawal instruction
SELECT nimbo_fin.pkg_titulo_receber.possui_retirada_banco(:sequencial_titulo_receber) possui_retirada_banco
from dual
/
-- TF_eDocImpressaoBoleto.FormCreate: the billing method
SELECT /*PRG# 9070*/ calculo_faturamento FROM nimbo.config_nimbo
/
-- TF_eDocImpressaoBoleto.ExisteBoletoGerado: whether a title has a stored slip
SELECT 1
  FROM NIMBO_FIN.TITULO_RECEBER_BOLETO
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ_BOLETO
/
-- TF_eDocImpressaoBoleto.GravaBoleto.linha: the typeable line of the title
UPDATE nimbo_fin.titulo_receber
   SET LINHA_DIGITAVEL_BOLETO = :LINHA_DIGITAVEL
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
/
-- TF_Titulo_Receber_Novo.Bloqueios: the user's right to view every title
SELECT visualizar_titulo_receber FROM nimbo_rh.funcionario WHERE username = trim(user)
/
-- TF_Titulo_Receber_Novo.Usuario: the database user id
SELECT /*PRG #4049*/ uid usuario FROM DUAL
/
-- TF_TipoCodBar.bt_ExcluirTpCodBarClick: deletes the layout fields of a bar-code type
 DELETE NIMBO_FIN.CONFIG_BOLETO
  WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR
/
-- TF_Recebimento_Titulo.b_baixarClick.especie: titles whose species refuses the settlement type
SELECT DISTINCT tr.sequencial_titulo_receber, tb.codigo_tipo_baixa, tr.id_especie_cobranca, tr.numero_titulo
  FROM nimbo_fin.titulo_receber tr, nimbo_fin.tipo_baixa_especie_cobranca tb
 WHERE tb.id_especie_cobranca = tr.id_especie_cobranca
   AND tb.codigo_tipo_baixa      = :codigo_tipo_baixa
   AND tr.sequencial_titulo_receber IN (SELECT numero FROM nimbo.clausula_in WHERE chave = 1)
/
-- TF_RRelatorioNotaPromissoria.Q_Titulos: the titles settled by a promissory note
select t.numero_titulo,
       t.valor,
       r.valor_liquido
  from nimbo_fin.titulo_receber t, nimbo_fin.recebimento_titulo r, nimbo_fin.link_recebimento_nota lr
 where lr.sequencial_titulo_receber = :sequencial_titulo_receber
   and r.id_recebimento_titulo = lr.id_recebimento_titulo
   and t.sequencial_titulo_receber = r.sequencial_titulo_receber
/
-- TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.ExcluiTemporario: deletes the temporary title
delete from nimbo_fin.titulo_receber
 where sequencial_titulo_receber = :sequencial_titulo_gerado
/
-- TF_Titulo_Receber_Inconsistencias.Q_Inconsistencias: the slip inconsistencies of a title
select id_titulo_receb_inconsistencia, sequencial_titulo_receber, mensagem
  from nimbo_fin.titulo_receb_inconsistencia
 where sequencial_titulo_receber = :sequencial_titulo_receber
 order by id_titulo_receb_inconsistencia
/
-- TF_eDocImpressaoBoleto.VariavelNumeroNota: the outgoing invoice of a title
SELECT /*PRG# 9070*/ nvl(ns.nota_saida,'')nota_saida
  FROM nimbo_fin.relacionamento_titulo_receber r, nimbo_mat.nota_saida ns
 WHERE ns.sequencial_nota_saida = r.sequencial_nota_saida
   AND r.sequencial_titulo_receber = :sequencial_titulo_receber
/
-- TF_eDocImpressaoBoleto.EnviaEmail.empresa: whether the title's company sends slips by e-mail
SELECT 1
  FROM NIMBO_FIN.TITULO_RECEBER T, NIMBO_FIN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = T.CODIGO_EMPRESA
   AND P.ENVIAR_EMAIL_BOLETO = 1
   AND T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
/
-- TF_eDocImpressaoBoleto.ComponenteExterno.layout: the bank's own receipt layout
SELECT B.HTML_BOLETO_COBREBEMX
  FROM NIMBO_FIN.BANCO B
 WHERE B.CODIGO_BANCO = :CODIGO_BANCO
   AND B.HTML_BOLETO_COBREBEMX IS NOT NULL
/
-- TF_Banco_Detalhe.Q_TipoCodBar: the bar-code types of a bank
SELECT t.* --PRG# 3467
  FROM nimbo_fin.tipo_codbar t
 WHERE t.codigo_banco = :codigo_banco
 ORDER BY t.id_tipo_codbar
/
-- TF_Recebimento_Titulo.Q_Tipo_Baixa: the settlement types the user may use
SELECT codigo_tipo_baixa, descricao
  FROM nimbo_fin.tipo_baixa
 WHERE Tipo in ('C', 'B', 'N', 'D', 'F', 'V' )
   AND RECEBER = 1
   AND nimbo_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1
UNION
SELECT 0, '<Todos>' FROM dual
ORDER BY 1
/
-- TF_Recebimento_Titulo.Q_Baixa: the settled movements of a period with their total
SELECT V.*, SUM( V.VALOR ) OVER() VALOR_TOTAL, COUNT( 1 )     OVER() QUANTIDADE_TOTAL FROM (
SELECT DISTINCT RECEBIMENTO_FATURA.DATA, RECEBIMENTO_FATURA.CODIGO_TIPO_BAIXA, 'T I T' ESPECIE,
       TITULO_RECEBER.NUMERO_TITULO DOCUMENTO, TIPO_BAIXA.DESCRICAO DESCRICAO_HISTORICO,
       RECEBIMENTO_FATURA.VALOR_LIQUIDO VALOR, RECEBIMENTO_FATURA.SEQUENCIAL_RECEBIMENTO_FATURA,
       TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER TITULO, 0 MOVIMENTO_BANCARIO, 0 CHEQUE_PRE
  FROM NIMBO_FIN.RECEBIMENTO_FATURA, NIMBO_FIN.TITULO_RECEBER, NIMBO_FIN.TIPO_BAIXA
 WHERE RECEBIMENTO_FATURA.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER
   AND TIPO_BAIXA.CODIGO_TIPO_BAIXA = RECEBIMENTO_FATURA.CODIGO_TIPO_BAIXA
   AND TIPO_BAIXA.TIPO <> 'V'
   AND TIPO_BAIXA.RECEBER = 1
   AND nimbo_fin.pkg_tipo_baixa.permissao_usuario(TIPO_BAIXA.CODIGO_TIPO_BAIXA) = 1
   AND TITULO_RECEBER.CODIGO_EMPRESA = decode(:EMPRESA, 0, TITULO_RECEBER.CODIGO_EMPRESA, :EMPRESA)
   AND TITULO_RECEBER.CODIGO_EMPRESA_LOCAL = :LOCAL
   AND RECEBIMENTO_FATURA.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL
UNION
SELECT DISTINCT TRUNC(MOVIMENTO_BANCARIO.DATA), RECEBIMENTO_TITULO.CODIGO_TIPO_BAIXA,
       MOVIMENTO_BANCARIO.CODIGO_ESPECIE_MOVIMENTO, MOVIMENTO_BANCARIO.DOCUMENTO, HISTORICO_BANCARIO.DESCRICAO,
       MOVIMENTO_BANCARIO.VALOR, 0, 0, MOVIMENTO_BANCARIO.SEQUENCIAL_MOVIMENTO_BANCARIO, 0
  FROM NIMBO_FIN.MOVIMENTO_BANCARIO, NIMBO_FIN.RECEBIMENTO_TITULO, NIMBO_FIN.TITULO_RECEBER,
       NIMBO_FIN.HISTORICO_BANCARIO, NIMBO_FIN.TIPO_BAIXA
 WHERE RECEBIMENTO_TITULO.SEQUENCIAL_MOVIMENTO_BANCARIO = MOVIMENTO_BANCARIO.SEQUENCIAL_MOVIMENTO_BANCARIO
   AND RECEBIMENTO_TITULO.SEQUENCIAL_TITULO_RECEBER = TITULO_RECEBER.SEQUENCIAL_TITULO_RECEBER
   AND HISTORICO_BANCARIO.CODIGO_HISTORICO_BANCARIO = MOVIMENTO_BANCARIO.CODIGO_HISTORICO
   AND TIPO_BAIXA.CODIGO_TIPO_BAIXA = RECEBIMENTO_TITULO.CODIGO_TIPO_BAIXA
   AND TIPO_BAIXA.RECEBER = 1
   AND nimbo_fin.pkg_tipo_baixa.permissao_usuario(TIPO_BAIXA.CODIGO_TIPO_BAIXA) = 1
   AND (TITULO_RECEBER.VALOR_RECEBIDO <> 0 OR TITULO_RECEBER.VALOR_RECEBIDO IS NOT NULL)
   AND TITULO_RECEBER.CODIGO_EMPRESA = decode(:EMPRESA, 0, TITULO_RECEBER.CODIGO_EMPRESA, :EMPRESA)
   AND TITULO_RECEBER.CODIGO_EMPRESA_LOCAL = :LOCAL
   AND RECEBIMENTO_TITULO.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL
) V
 WHERE CODIGO_TIPO_BAIXA = DECODE(:TIPO_BAIXA,0,CODIGO_TIPO_BAIXA,:TIPO_BAIXA)
 ORDER BY DATA
/
-- TF_Config_Boleto.Q_ConfigBoletoNewRecord: the order of a new layout field
select nvl(max(ordem),0)+1 ordem
  from nimbo_fin.config_boleto
 where id_tipo_codbar = :id_tipo_codbar
   and tipo = :tipo
/
