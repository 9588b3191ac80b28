-- Statements and blocks of the payables side: the payment modality dialog, the cost lines, the
-- payable detail, the supplier advances, the payable instalments, occurrences, attachments and
-- receipts.
-- Each entry is a header line "-- Name: what it does", the text as the system sends it, and a line
-- holding only "/".

-- TF_Titulo_Pagar_Detalhe_Modalidade.SQL_Boleto: one row of the slip field list, before its place-holders are replaced
 SELECT /*PRG #6018 */  '/*DESCRICAO_CAMPO*/'  DESCRICAO_CAMPO,  '/*VALOR_CAMPO*/'  VALOR_CAMPO,  '/*NOME_CAMPO*/'  NOME_CAMPO    FROM DUAL
/
-- TF_Titulo_Pagar_Detalhe_Modalidade.SQL_TipoDocUnb: the GPS payment codes as one-row selects (two of its rows)
SELECT /*PRG #6018 */ '1007' "Código", 'Contribuinte Individual - Mensal' "Descrição", 'GPS' "Tipo documento" FROM dual
UNION ALL
SELECT /*PRG #6018 */ '2100' "Código", 'Empresas em Geral - CNPJ' "Descrição", 'GPS' "Tipo documento" FROM dual
ORDER BY "Tipo documento"
/
-- TF_Titulo_Pagar_Detalhe_Modalidade.SpeedButton6Click: search of banks with electronic payment
SELECT /*PRG #6018 */ Nome "Nome", Codigo_Banco "Código"
  FROM Nimbo_Fin.Banco
 WHERE REMESSA_PAGAMENTO_ELETRONICO is not null and Nome like :wordsearch
/
-- TF_Titulo_Pagar_Detalhe_Modalidade.SpeedButton9Click: INSS payment parameter search
SELECT /*PRG #6018 */ codigo "Código", substr(descricao,1,250) "Descrição"
FROM NIMBO_RH.PARAMETRO_PAGAMENTO_INSS WHERE
descricao Like :WordSearch
/
-- TF_Titulo_Pagar_Detalhe_Custo.FormShow: whether the history panel is shown
SELECT /*PRG #6101*/ h.valor_n visualiza
FROM NIMBO_FIS.PARAMETRO_CONTABIL h
WHERE h.nome = 'p$_visualiza_historico_titulo_pagar'
/
-- TF_Titulo_Pagar_Detalhe_Custo.btn_historicoClick: history search
 SELECT /*PRG #6101*/ codigo_historico "Código", descricao "Descrição" FROM nimbo_fis.historico order by descricao
/
-- TF_Titulo_Pagar_Detalhe_Modalidade.Q_EmpresaLocal: the paying company
select e.cgc, e.razao_social, e.tipo_pessoa from nimbo_fis.empresa e where e.codigo_empresa = :codigo_empresa
/
-- TF_Titulo_Pagar_Detalhe_Modalidade.DBEdit11Exit: an INSS payment parameter by code
SELECT /*PRG #6018 */ ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO   FROM NIMBO_RH.PARAMETRO_PAGAMENTO_INSS  WHERE CODIGO = :CODIGO_PARAMETRO_PAG_INSS
/
-- TF_Titulo_Pagar_Detalhe_Modalidade.AtualizaChavePix: writes the supplier's PIX key
UPDATE /*PRG #6018 */ nimbo_mat.fornecedor
   SET tipo_chave = :tipo_chave,
       chave_pix  = :chave_pix
 WHERE codigo_fornecedor = :fornecedor
/
-- TF_Titulo_Pagar_Detalhe_Modalidade.AtualizaDadosBancarios: writes the supplier's bank data
UPDATE /*PRG #6018 */ nimbo_mat.fornecedor
   SET codigo_banco = :banco,
       codigo_agencia = :agencia,
       digito_agencia = :digito_agencia,
       conta_corrente_fornecedor = :conta,
       digito_conta_corrente = :digito_conta
 WHERE codigo_fornecedor = :fornecedor
/
-- TF_Titulo_Pagar_Detalhe.AtualizaTitulo.modifica: the modify statement that marks the row clean
INSERT INTO nimbo.clausula_in(numero)VALUES(NULL)
/
-- TF_Titulo_Pagar_Detalhe.Edit2Click: split table search
SELECT /*PRG #4044*/ t.id_tabela_rateio "Tabela", t.descricao "Descrição" FROM nimbo_ger.tabela_rateio t
/
-- TF_Titulo_Pagar_Detalhe.SpeedButton5Click: the cost lines of a split table
begin
nimbo_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar(p_id_tabela_rateio => :p_id_tabela_rateio, p_sequencial_titulo_pagar => :p_sequencial_titulo_pagar);
commit;
end;
/
-- TF_AdiantamentoFornecedor.MainTableBeforePost: whether a payable exists
select 1 from nimbo_fin.titulo_pagar where sequencial_titulo_pagar = :sequencial_titulo_pagar
/
-- TF_AdiantamentoFornecedor.B_ExcluiClick: the payables of an advance
SELECT T.*
  FROM NIMBO_FIN.TITULO_PAGAR T
 WHERE T.ID_ADIANTAMENTO_FORNECEDOR = :ID_ADIANTAMENTO_FORNECEDOR
/
-- TF_AdiantamentoFornecedor.MainTableBeforeDelete: the advance's reimbursement links
delete /*PRG#8152*/ from nimbo_fin.adiantamento_resarcimento where  id_adiantamento_fornecedor = :id_adiantamento_fornecedor
/
-- TF_AdiantamentoFornecedorDetalhe.Upd_TituloPagar: deletes a payable of the advance
delete from NIMBO_FIN.TITULO_PAGAR
where SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR
/
-- TF_AdiantamentoFornecedorDetalhe.FormShow: the user's rights on the advance's titles
SELECT /*PRG#8152*/ F.VISUALIZAR_TITULO_PAGAR,
       F.VISUALIZAR_TITULO_RECEBER
  FROM NIMBO_RH.FUNCIONARIO F
 WHERE F.USERNAME = USER
/
-- TF_AdiantamentoFornecedorDetalhe.b_add_TituloPagarClick: the user's right on a title species
SELECT 1
  FROM NIMBO_FIN.ESPECIE_TITULO_USUARIO E
 WHERE E.USUARIO = :USUARIO
   AND E.ID_ESPECIE_TITULO = :ESPECIE
/
-- TF_AdiantamentoFornecedorDetalhe.b_del_TituloPagarClick: unlinks and deletes the advance's payable
begin
update NIMBO_FIN.ADIANTAMENTO_FORNECEDOR
   set SEQUENCIAL_TITULO_PAGAR = null
 where ID_ADIANTAMENTO_FORNECEDOR = :OLD_ID_ADIANTAMENTO_FORNECEDOR;
 delete from NIMBO_FIN.TITULO_PAGAR
 where SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR;
end;
/
-- TF_AdiantamentoFornecedorDetalhe.b_add_tituloReceberClick: the supplier as a client
SELECT /*PRG#8152*/ C.CODIGO_CLIENTE, C.RAZAO_SOCIAL
  FROM NIMBO_MAT.FORNECEDOR F, NIMBO_FIN.CLIENTE C
 WHERE C.ID_ENTIDADE = F.ID_ENTIDADE
   AND F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR
/
-- TF_AdiantamentoFornecedorDetalhe.b_add_tituloReceberClick.titulo: the saved receivable
SELECT *
  FROM NIMBO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :P_SEQUENCIAL_TITULO_RECEBER
/
-- TF_AdiantamentoFornecedorDetalhe.b_add_tituloReceberClick.link: links the receivable to the advance
insert /*PRG#8152*/ into nimbo_fin.adiantamento_resarcimento (id_adiantamento_resarcimento, id_adiantamento_fornecedor, sequencial_titulo_receber)
values (:id_adiantamento_resarcimento, :id_adiantamento_fornecedor, :sequencial_titulo_receber)
/
-- TF_AdiantamentoFornecedorDetalhe.b_del_tituloReceberClick: removes a reimbursement link
delete /*PRG#8152*/ from nimbo_fin.adiantamento_resarcimento where  sequencial_titulo_receber = :sequencial_titulo_receber
/
-- TF_GerarParcelasContasPagar.GerarParcelas.vencimento: a due date on a fixed day of the month
select TO_CHAR(ADD_MONTHS(:data,:parcela),'DD/MM/YYYY') data_vendimento from dual
/
-- TF_GerarParcelasContasPagar.GerarParcelas.chave: the key of a new instalment
select nimbo_fin.sq_titulo_pagar.nextval sequencial from dual
/
-- TF_GerarParcelasContasPagar.GerarParcelas.ultima: the rest of the entry invoice for the last instalment
 SELECT /*PRG#6123*/  NVL((N.VALOR_TOTAL - SUM(NVL(T.VALOR,0))),0) Valor_UtilmaParcela
   FROM NIMBO_MAT.NOTA_ENTRADA N, NIMBO_FIN.TITULO_PAGAR T
  WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
    AND N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
  GROUP BY N.VALOR_TOTAL
/
-- TF_GerarParcelasContasPagar.GerarParcelas.duplicado: a payable with the same number
select /*PRG#6123*/ count(1) contador
  from nimbo_fin.titulo_pagar
 where numero_titulo = :numero_titulo
   and codigo_empresa = :codigo_empresa
   and sequencial_especie_titulo = :sequencial_especie_titulo
   and codigo_fornecedor = :codigo_fornecedor
/
-- TF_GerarParcelasContasPagar.GerarParcelas.insere: a copy of the source payable as a new instalment
begin
insert into /*PRG#6123*/ nimbo_fin.titulo_pagar
 (SEQUENCIAL_TITULO_PAGAR, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, ORIGEM,
  CODIGO_USUARIO, USUARIO_CRIACAO, CODIGO_EMPRESA_LOCAL, CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA)
 select :NOVO_SEQUENCIAL, DECODE(:ORIGEM,'P',:DATA_EMISSAO,DATA_EMISSAO), :DATA_VENCIMENTO, :DATA_VENCIMENTO, :VALOR,
  :NUMERO_TITULO, :ORIGEM, UID, USER, DECODE(:ORIGEM,'P',:CODIGO_EMPRESA_LOCAL,CODIGO_EMPRESA_LOCAL), CODIGO_EMPENHO,
  CODIGO_FORNECEDOR, MULTA, MORA_DIARIA
   from nimbo_fin.titulo_pagar
  WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL;
 COMMIT;
end;
/
-- TF_Titulo_Pagar_Ocorrencia.b_ocorrenciaClick: occurrence search
SELECT descricao "Descrição", id_ocorrencia_pagar "Código" FROM nimbo_fin.ocorrencia_pagar
 WHERE descricao like :wordsearch
/
-- TF_Titulo_Pagar_Detalhe.AbreAnexo.nota: an attachment of the entry invoice
SELECT NOME_ARQUIVO, ARQUIVO FROM NIMBO_MAT.NOTA_ENTRADA_ANEXOS WHERE ID_NOTA_ENTRADA_ANEXOS = :ID_ANEXO
/
-- TF_Titulo_Pagar_Detalhe.AbreAnexo.titulo: an attachment of the payable
SELECT NOME_ARQUIVO, ARQUIVO FROM NIMBO_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID_ANEXO
/
-- TF_Titulo_Pagar_Detalhe.Q_ConfigNimbo: the foreign currencies of the title's first two payments
SELECT /*PRG #4044*/ C.CONTA_MOEDA_INTERNACIONAL,
       (SELECT X.MOEDA_PAGAMENTO
          FROM (SELECT ROWNUM NUMERO, P.MOEDA_PAGAMENTO
                  FROM NIMBO_FIN.PAGAMENTO_TITULO P, NIMBO.CONFIG_NIMBO N
                 WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar
                   AND P.MOEDA_PAGAMENTO <> N.MOEDA_NACIONAL
                 ORDER BY P.SEQUENCIAL_MOVIMENTO_BANCARIO) X
         WHERE X.NUMERO = 1) MOEDA_INTERNACIONAL1,
       (SELECT X.MOEDA_PAGAMENTO
          FROM (SELECT ROWNUM NUMERO, P.MOEDA_PAGAMENTO
                  FROM NIMBO_FIN.PAGAMENTO_TITULO P, NIMBO.CONFIG_NIMBO N
                 WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar
                   AND P.MOEDA_PAGAMENTO <> N.MOEDA_NACIONAL
                 ORDER BY P.SEQUENCIAL_MOVIMENTO_BANCARIO) X
         WHERE X.NUMERO = 2) MOEDA_INTERNACIONAL2
  FROM NIMBO.CONFIG_NIMBO C
/
-- TF_Titulo_Pagar.Q_TituloPagar: the payable list's conditions as marker blocks, one on and one off
SELECT T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.VALOR, T.DATA_VENCIMENTO
  FROM NIMBO_FIN.TITULO_PAGAR T
 WHERE T.CODIGO_EMPRESA = :EMPRESA
 /*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/
 /*CRITERIO-00(R) AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE CRITERIO-00(R)*/
/* Clausula WHERE */
/* Clausula ORDER BY */
/
