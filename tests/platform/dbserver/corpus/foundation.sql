-- Statements and blocks of the host bridge and the shared foundation: the data module, the error
-- form, the lookup and key-list routines, the base forms, the filters and the search dialogs.
-- Each entry is a header line "-- Name: what it does", the text as the system sends it, and a line
-- holding only "/".

-- TDataModule_Library.SetEmpresa: sets the session's company
BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(:empresa); END;
/
-- TDataModule_Library.AdotaSessao: reads the host's BDE session rows
select * from nimbo.nimbo_session where name like '*BDE*%' order by n_value
/
-- TDataModule_Library.AdotaSessao.limpa: removes the host's BDE session rows
delete nimbo.nimbo_session where name like '*BDE*%'
/
-- TDataModule_Library.AdotaSessao.nls: the session's language settings
BEGIN NIMBO.SET_NLS_PARAMETERS; END;
/
-- TF_ProcessarContabilizacaoInconsistencia.Q_Inconsistencia: the accounting inconsistencies
select i.*, substr(i.descricao_erro, 1, 250) descricao
from nimbo_fis.inconsistencia_contabilizacao i
order by i.data, i.especie
/
-- TF_Erro.MensagemErro: the server's text for an error message
select nimbo.pkg_erro.mensagem_erro(:1) mensagem from dual
/
-- TF_Erro.grava_inconsistencia: records the session's accounting inconsistencies
BEGIN  NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;
/
-- TF_Erro.zera_inconsistencia: clears the accounting inconsistencies
BEGIN  NIMBO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE NIMBO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;
/
-- FuncoesBanco.EmpresaAtual: the session's company
select NIMBO.PKG_NIMBO.Get_Empresa EMPRESA from dual
/
-- FuncoesBanco.BuscaRazaoSocial: a company's name
select RAZAO_SOCIAL NOME from NIMBO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
/
-- FuncoesBanco.LogotipoEmpresa: the session company's logo
SELECT LOGOTIPO FROM NIMBO_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = NIMBO.PKG_NIMBO.GET_EMPRESA
/
-- FuncoesBanco.RamoAtividadeEmpresa: a company's line of business
SELECT RAMO_ATIVIDADE FROM NIMBO_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
/
-- FuncoesBanco.UsuarioBanco: the database user
select user "USER" from dual
/
-- FuncoesBanco.CodigoUsuarioBanco: the database user's id
select uid "CODIGO_USER" from dual
/
-- FuncoesBanco.DataHoraServidor: the server's date and time
SELECT SYSDATE "Data" FROM DUAL
/
-- FuncoesBanco.BuscaConfiguracao: one configuration column (here CALCULO_MORA)
SELECT calculo_mora FROM NIMBO.CONFIG_NIMBO
/
-- FuncoesBanco.BuscaCampo: one field by key with a condition (here the notification text)
SELECT ASSUNTO FROM nimbo.auto_texto WHERE ID_AUTO_TEXTO = :1
AND (id_processo_notificacao = 1)
/
-- FuncoesBanco.ProximaSequencia: the next value of a sequence (here the cheques')
SELECT nimbo_fin.sq_cheque_pre.NEXTVAL SEQUENCIAL FROM DUAL
/
-- FuncoesBanco.EntidadeAtiva: an entity's active flag
 select ativa
   from nimbo_ven.entidade
  where id_entidade = :id_entidade
/
-- FuncoesBanco.HomologacaoBoleto: the slip-approval record of a species and account
select hb.versao_patch
,  nvl(hb.homologado,0)homologado
,  hb.chave_boleto
from nimbo_fin.homologacao_boleto hb
where hb.id_especie_cobranca       = :id_especie_cobranca
and hb.sequencial_conta_corrente = :sequencial_conta_corrente
/
-- FuncoesSQL.LimpaClausulaIn: empties one key list
DELETE NIMBO.CLAUSULA_IN WHERE CHAVE = :Chave
/
-- FuncoesSQL.GravaClausulaIn.numero: adds a number to a key list
INSERT INTO NIMBO.CLAUSULA_IN ( CHAVE ,
NUMERO )
VALUES ( :CHAVE , :DADOS )
/
-- FuncoesSQL.GravaClausulaIn.data: adds a date to a key list
INSERT INTO NIMBO.CLAUSULA_IN ( CHAVE ,
DATA )
VALUES ( :CHAVE , :DADOS )
/
-- FuncoesSQL.GravaClausulaIn.caracter: adds a text to a key list
INSERT INTO NIMBO.CLAUSULA_IN ( CHAVE ,
CARACTER )
VALUES ( :CHAVE , :DADOS )
/
-- TF_EntryGrid2.OnCliqueTitulo: a list's statement wrapped for a new order
SELECT * FROM (select codigo_empresa, razao_social from nimbo_fis.empresa) X
/* Clausula ORDER BY */
ORDER BY "RAZAO_SOCIAL" ASC /* ORDER ASC */
/
-- TF_EntryGrid2.AtualizaValueFields: the fresh row of a saved record
SELECT * FROM ( select codigo_empresa, razao_social from nimbo_fis.empresa )
 WHERE codigo_empresa = :pChaveUnica
/
-- TF_EntryGrid2.AtualizaValueFields.modifica: the modify statement that marks the row clean
UPDATE DUAL SET DUMMY = DUMMY
/
-- TF_EntryGrid5.Q_Criterio_Filtro2: the empty criteria rows of the criteria filter
select  rpad(' ',2) conector, rpad(' ',30) campo, rpad(' ',15) operador, rpad(' ',40) valor1, rpad(' ',40) valor2
from dual
where 1 = 0
/
-- TF_Global_Form.Direitos: the user's rights on a list
SELECT NVL(nimbo.pkg_nimbo.get_NO_INSERT,0) NO_INSERT, NVL(nimbo.pkg_nimbo.get_NO_UPDATE,0) NO_UPDATE, NVL(nimbo.pkg_nimbo.get_NO_DELETE,0) NO_DELETE from DUAL
/
-- TF_FiltroGlobal.B_OKClick: the filter's test statement
SELECT * FROM ( select codigo_empresa, razao_social from nimbo_fis.empresa) X
 where razao_social like :p1 and 1 = 0
/* Clausula ORDER BY */ order by razao_social
/
-- TF_FiltroGlobal.ResultCommand: the filtered list statement
SELECT * FROM ( select codigo_empresa, razao_social from nimbo_fis.empresa) X
 where razao_social like :p1
/* Clausula ORDER BY */ order by razao_social
/
-- TF_FiltroGlobal2.Filtro: the criteria filter's test statement
SELECT * FROM ( select codigo_empresa, razao_social from nimbo_fis.empresa) X
WHERE razao_social like :p1
AND 1 = 0
/
-- TF_PesquisaGlobal.Open: the search dialog's statement
SELECT * FROM (
select codigo_empresa "Código", razao_social "Razão Social" from nimbo_fis.empresa
)
/* Clausula WHERE */
/* Clausula ORDER BY */
/
-- TF_PesquisaGlobal5.Open: the newer search dialog's statement with its order field
SELECT * FROM (
select codigo_empresa "Código", razao_social "Razão Social" from nimbo_fis.empresa
)
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY "Razão Social"
/
-- TF_PesquisaGlobal2.Predicado: the word search of the search dialog
SELECT * FROM (
select codigo_empresa "Código", razao_social "Razão Social" from nimbo_fis.empresa
)
/* Clausula WHERE */
WHERE "Razão Social" like :wordsearch
/* Clausula ORDER BY */
/
-- TF_PesquisaGlobal5Report.MontaConsultaPesquisa: the multi-select search's statement
SELECT T.*  FROM (
select codigo_empresa "Código", razao_social "Razão Social" from nimbo_fis.empresa
) T
/* Clausula WHERE */
/* Clausula ORDER BY */
/
-- TF_FiltroGlobal.ExpressaoLike: a list filtered by a text, a period and a list of codes
SELECT * FROM ( select i.*, substr(i.descricao_erro, 1, 250) descricao from nimbo_fis.inconsistencia_contabilizacao i) X
 where ( "DESCRICAO" like '%FRETE%' AND "DATA" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/01/2024', 'DD-MM-YYYY'))
/* Clausula ORDER BY */ order by "DATA" desc
/
-- TF_FiltroGlobal2.Filtro.criterios: a list filtered by criteria rows
SELECT * FROM ( select codigo_empresa, razao_social from nimbo_fis.empresa) X
/* Clausula WHERE */
WHERE "CODIGO_EMPRESA" IN (1,2,3)
OR "RAZAO_SOCIAL" IS NULL
AND "RAZAO_SOCIAL" <> 'O''BRIEN'
/* Clausula ORDER BY */
ORDER BY "RAZAO_SOCIAL"
/
