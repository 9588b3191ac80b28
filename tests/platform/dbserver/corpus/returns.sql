-- Statements and blocks of the goods returns: the return wizard, the box transfer, the manual
-- export, the return's instructions, titles and new order, the return order entry, its items,
-- prices and closing, the return reasons and the return detail viewer.
-- Each entry is a header line "-- Name: what it does", the text as the system sends it, and a line
-- holding only "/".

-- TF_DevolucaoMercadoriaAssistente.SpeedButton17Click: return reason search
select /* PRG #5123 */ codigo_motivo_devolucao_venda "Código", descricao "Descrição" from nimbo_ven.motivo_devolucao_venda
/
-- TF_DevolucaoMercadoriaAssistente.AtualizaPedido: posts one returned item to its order
 begin /* PRG #5123 */
 nimbo_ven.pkg_devolucao_pedido.atualiza_pedido(:id_devolucao_pedido,
:sequencial_pedido,
:codigo_motivo_devolucao,
:sequencial_produto,
:tipo_devolucao,
:desconto,
:quantidade_devolvida,
:sequencial_pedido_abatimento);
 end;
/
-- TF_ExportacaoProdutosExpedidos.Transfere.consistencia: clears a box's reception checks
delete from nimbo_ven.consistencia_item_recepcao where numero_caixa = :numero_caixa
and sequencial_pedido = :sequencial_Pedido
/
-- TF_ExportacaoProdutosExpedidos.Transfere.atualiza: updates the batches of the moved items
BEGIN
for reg in (select sequencial_item_pedido
from nimbo_ven.item_pedido
where sequencial_item_pedido in (select distinct numero from nimbo.clausula_in where chave = 1) )
loop
nimbo_ven.pkg_item_pedido_lote.atualiza_item_pedido(reg.sequencial_item_pedido);
end loop;
END;
/
-- TF_ExportacaoProdutosExpedidos.Transfere.remoto: marks the moved items shipped on the master database
BEGIN
for reg in (select sequencial_item_pedido
from nimbo_ven.item_pedido@MASTER
where sequencial_item_pedido in (select distinct numero from nimbo.clausula_in where chave = 2) )
loop
update nimbo_ven.item_pedido@MASTER set expedido = 1 where sequencial_item_pedido = reg.sequencial_item_pedido;
nimbo_ven.pkg_item_pedido_lote.atualiza_item_pedido@MASTER(reg.sequencial_item_pedido);
end loop;
END;
/
-- TF_ExportacaoProdutosExpedidos.DesfazControleEtiqueta: the label-transfer log of a box
SELECT ID_CONTROLE_ETIQUETA, SEQUENCIAL_PEDIDO_ORIGEM, SEQUENCIAL_PEDIDO_DESTINO FROM NIMBO_VEN.CONTROLE_ETIQUETA WHERE NUMERO_CAIXA = :NUMERO_CAIXA
/
-- TF_ExportacaoProdutosExpedidos.DesfazControleEtiqueta.exclui: removes a box's log row
DELETE FROM NIMBO_VEN.CONTROLE_ETIQUETA WHERE ID_CONTROLE_ETIQUETA = :ID_CONTROLE_ETIQUETA
/
-- TF_DevolucaoExportacaoProdutosManual.FormShow: the orders of the return
SELECT SEQUENCIAL_PEDIDO FROM NIMBO_VEN.PEDIDO
 WHERE SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM NIMBO.CLAUSULA_IN WHERE CHAVE = 0)
/
-- TF_DevolucaoExportacaoProdutosManual.b_pedidoClick: order search of the return
 SELECT p.sequencial_pedido "Pedido", p.data_emissao "Data Emissão", c.razao_social "Cliente"
   FROM nimbo_ven.pedido p, nimbo_fin.cliente c
  WHERE c.codigo_cliente = p.codigo_cliente
    AND p.sequencial_pedido IN (SELECT numero FROM nimbo.clausula_in WHERE chave = 0)
/
-- TF_DevolucaoExportacaoProdutosManual.EditPedidoExit: the client of an order
SELECT c.razao_social FROM nimbo_ven.pedido p, nimbo_fin.cliente c
 WHERE c.codigo_cliente = p.codigo_cliente
   AND p.sequencial_pedido = :sequencial_pedido
/
-- TF_DevolucaoMercadoriaAssistente.GravaTituloPagar: links the generated payable to the return
 INSERT INTO /*PRG #5123*/ nimbo_ven.devolucao_pedido_pagar
 (id_devolucao_pedido_pagar, id_devolucao_pedido, sequencial_titulo_pagar)
 VALUES (nimbo_ven.sq_devolucao_pedido_pagar.nextval, :id_devolucao_pedido, :sequencial_titulo_pagar)
/
-- TF_DevolucaoDigitacaoPedido.NovoPedido.sequencia: the order sequence of a company
 select /* PRG #5123 */ sq_pedido from nimbo_ven.parametros
  where codigo_empresa = :codigo_empresa
/
-- TF_DevolucaoDigitacaoPedido.NovoPedido.numeracao: whether order numbers are controlled
 select /* PRG #5123 */ controla_numeracao_pedido from nimbo.config_nimbo
/
-- TF_DevolucaoDigitacaoPedido.ValidaCliente.mesmoDia: the client's orders of the day
 SELECT /* PRG #5123 */ * FROM NIMBO_VEN.PEDIDO
  WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE
    AND TRUNC(DATA_EMISSAO) = TRUNC(SYSDATE)
/
-- TF_ExportacaoProdutosExpedidos.DesfazerTransferenciaPedidoOrigemDestino: batches left on the destination order
SELECT 1
  FROM NIMBO_VEN.ITEM_PEDIDO_LOTE T, NIMBO_VEN.ITEM_PEDIDO I
 WHERE T.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
   AND I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
/
-- TF_ExportacaoProdutosExpedidos.btnPsqPedOrigemClick: source order search
 SELECT /*PRG #6174*/ p.sequencial_pedido "Pedido", p.numero_pedido "Nr. Pedido", p.data_emissao "Data Emissão", c.razao_social "Cliente"
   FROM nimbo_ven.pedido p, nimbo_fin.cliente c
  WHERE p.codigo_cliente = c.codigo_cliente
  AND p.situacao <> 'F'
/
-- TF_ExportacaoProdutosExpedidos.EditPedidoOrigemExit: the client and company of the source order
SELECT /*PRG #6174*/ c.razao_social, p.codigo_empresa FROM nimbo_ven.pedido p, nimbo_fin.cliente c
 WHERE p.codigo_cliente = c.codigo_cliente
   AND p.sequencial_pedido = :sequencial_pedido
   AND p.situacao <> 'F'
/
-- TF_ExportacaoProdutosExpedidos.EditPedidoDestinoExit: the destination order on the master database
SELECT /*PRG #6174*/ c.razao_social, p.codigo_empresa FROM nimbo_ven.pedido@MASTER p, nimbo_fin.cliente@MASTER c
 WHERE p.codigo_cliente = c.codigo_cliente
   AND p.sequencial_pedido = :sequencial_pedido
   AND p.situacao NOT IN ('F', 'C')
/
-- TF_ExportacaoProdutosExpedidos.b_item_origemClick: product search of an order
 SELECT /*PRG #6174*/ p.codigo_produto "Produto", p.descricao "Descrição"
   FROM nimbo_ven.item_pedido i, nimbo_ven.produto p
  WHERE i.sequencial_produto = p.sequencial_produto
    AND i.sequencial_pedido = :sequencial_pedido
/
-- TF_ExportacaoProdutosExpedidos.EditItemOrigemExit: the order's items of a product
SELECT /*PRG #6174*/ pr.descricao, i.sequencial_item_pedido
  FROM nimbo_ven.item_pedido i, nimbo_ven.produto pr
 WHERE i.sequencial_produto = pr.sequencial_produto
   AND i.sequencial_pedido = :sequencial_pedido
   AND (pr.codigo_produto = :codigo_produto OR :codigo_produto = 0)
/
-- TF_DevolucaoDigitacaoPedido.Q_Peso: the order's total weight
select /*PRG #5122*/ sum(decode(i.tipo_unidade_medida, 'P', i.quantidade, p.peso_liquido * i.quantidade)) PESO_BRUTO
  from NIMBO_VEN.ITEM_PEDIDO i, NIMBO_VEN.PRODUTO p
 where p.sequencial_produto = i.sequencial_produto
   and i.sequencial_pedido = :sequencial_pedido
/
-- TF_DevolucaoDigitacaoPedido.DBEdit2Exit: whether price tables are per company
 select p.tabela_preco_descentralizada
   from NIMBO_VEN.PARAMETROS p
  where p.codigo_empresa = :empresa
/
-- TF_DevolucaoDigitacaoPedido.FormShow.faturamento: whether invoicing columns are shown
 SELECT /*PRG# 271*/ habilita_criterio_faturamento FROM nimbo_ven.parametros
  WHERE codigo_empresa = :codigo_empresa
/
-- TF_DevolucaoDigitacaoPedido.FormShow.representante: the session's agent
SELECT e.codigo_entidade, r.codigo_representante, r.tipo_agente, e.fantasia
  FROM NIMBO_FIN.REPRESENTANTE r, NIMBO_VEN.ENTIDADE e, NIMBO_RH.FUNCIONARIO f
 WHERE r.id_entidade = e.id_entidade
   AND e.id_entidade = f.id_entidade
   AND f.username = USER
/
-- TF_DevolucaoDigitacaoPedido.Visualiza_Descontos: the discounts the agent and client allow
 select /*PRG #5122*/ r.desconto_promocional, r.desconto_concedido, r.desconto_especial, c.permitir_desconto_especial cliente_permite_especial
   from NIMBO_FIN.REPRESENTANTE r, NIMBO_FIN.CLIENTE c
  where r.codigo_representante = :codigo_representante
    and c.codigo_cliente = :codigo_cliente
/
-- TF_MotivoDevolucao.Q_MotivoDevolucao: the return reasons
SELECT /*PRG#5134*/
 M.*, DECODE(M.QUEBRA_PESO, 0, 'Não', 'Sim') QUEBRA_PESO_DESCRICAO, DECODE(M.CONFIRMAR_MOTIVO,0, 'Não', 'Sim') CONFIRMAR_MOTIVO_DESCRICAO
  FROM NIMBO_VEN.MOTIVO_DEVOLUCAO_VENDA M
 WHERE M.ATIVO = :ATIVO
 ORDER BY M.CODIGO_MOTIVO_DEVOLUCAO_VENDA
/
-- TF_MotivoDevolucao.qrySetorOcorrenciaDevolucao: the occurrence sectors
select t.id_setor_ocorrencia_devolucao, t.descricao
  from nimbo_ven.setor_ocorrencia_devolucao t
 order by t.descricao
/
-- TF_AprovacaoTituloPagarDetalhe.Q_Detalhes: the title header of a return
select x.*, substr(nimbo_ven.notas_pedido(sequencial_pedido),1,100) nota_saida
  from (select distinct t.sequencial_titulo_receber, t.numero_titulo, rt.sequencial_pedido,
               to_char(t.codigo_representante,'00000000')||' - '||r.razao_social representante
          from nimbo_fin.titulo_receber t, nimbo_fin.representante r, nimbo_fin.relacionamento_titulo_receber rt
         where r.codigo_representante = t.codigo_representante
           and rt.sequencial_titulo_receber = t.sequencial_titulo_receber
           and t.sequencial_titulo_receber = :sequencial_titulo_receber) x
/
-- TF_DevolucaoDigitacaoPedido.dbEquipeVendaClick: the user's sales teams
 SELECT DISTINCT /*PRG#270*/ EQP.CODIGO_EQUIPE_VENDA "Código", EQP.DESCRICAO "Descrição"
   FROM NIMBO_VEN.EQUIPE_VENDA EQP, NIMBO_VEN.EQUIPE_VENDA_USUARIO EQP_U
  WHERE EQP_U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA
    AND EQP_U.USERNAME = USER
  ORDER BY EQP.DESCRICAO
/
-- TF_DevolucaoDigitacaoPedido.DBEdit5Click: the agent's price tables
 SELECT /*PRG #5122*/ T.descricao "Descrição", T.Numero_Tabela "Número"
   FROM NIMBO_VEN.Tabela_Preco T, NIMBO_VEN.Tabela_Preco_Representante R
  WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
    AND R.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
    AND T.Cancelado <> 1
/
-- TF_DevolucaoDigitacaoPedido.Q_Empresa: the companies the session may use
select /*PRG #5122*/ codigo_empresa "Código Empresa", '('||to_char(codigo_empresa,'09')||') '||razao_social "Razão Social"   from nimbo_fis.empresa where NIMBO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1
/
-- TF_DevolucaoDigitacaoPedido.DBEdit7Exit: the user's sales region
SELECT /*PRG #5122*/ DISTINCT RV.SEQUENCIAL_REGIAO_VENDA "Código", NOME "Nome"
  FROM NIMBO_FIN.REGIAO_VENDA RV, NIMBO_FIN.REGIAO_USUARIO RU
 WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA
   AND RU.USUARIO = USER
   AND RV.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA
/
-- TF_DevolucaoDigitacaoPedido.dbEquipeVendaExit: one of the user's sales teams
 SELECT DISTINCT /*PRG#270*/ EQP.ID_EQUIPE_VENDA, EQP.DESCRICAO
   FROM NIMBO_VEN.EQUIPE_VENDA EQP, NIMBO_VEN.EQUIPE_VENDA_USUARIO EQP_U
  WHERE EQP_U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA
    AND EQP_U.USERNAME = USER
    AND EQP.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA
/
-- TF_DevolucaoDigitacaoPedido.ValidaCliente.pedidoDia: the client's order of the server's day
 SELECT /*PRG #5122*/ * FROM NIMBO_VEN.PEDIDO
  WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE
    AND TRUNC(DATA_EMISSAO) = TRUNC(SYSDATE)
/
-- TF_DevolucaoDigitacaoPedido.ValidaCliente.bloqueio: the client's latest block state
SELECT /*PRG #5122*/ TIPO FROM NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE C1
 WHERE C1.DATA = (SELECT MAX(C2.DATA) FROM NIMBO_FIN.HISTORICO_BLOQUEIO_CLIENTE C2
                   WHERE C2.CODIGO_CLIENTE = C1.CODIGO_CLIENTE)
   AND C1.CODIGO_CLIENTE = :CLIENTE
/
-- TF_DevolucaoDigitacaoPedido.ValidaCliente.representante: the client's link to the agent
SELECT /*PRG #5122*/ * FROM NIMBO_FIN.CLIENTE_REPRESENTANTE
 WHERE CODIGO_CLIENTE = :CLIENTE
   AND CODIGO_REPRESENTANTE = :REPRESENTANTE
/
-- TF_DevolucaoDigitacaoPedido.ValidaCliente.tabela: the client's default price table
SELECT /*PRG #5122*/ T.Numero_Tabela,
       T.Descricao
  FROM NIMBO_FIN.CLIENTE C, NIMBO_VEN.TABELA_PRECO T
 WHERE C.CODIGO_CLIENTE = :CLIENTE
   AND C.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
   AND T.CANCELADO <> 1
/
-- TF_DevolucaoDigitacaoPedido.ValidaCliente.condicao: the payment conditions of the client's situation
SELECT /*PRG #5122*/ P.CODIGO_CONDICAO_PAGAMENTO, P.DESCRICAO
  FROM NIMBO_FIN.CLIENTE C, NIMBO_FIN.CONDICAO_SITUACAO S, NIMBO_VEN.CONDICAO_PAGAMENTO P
 WHERE S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE
   AND P.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO
   AND C.CODIGO_CLIENTE = :CLIENTE
/
-- TF_DevolucaoDigitacaoPedido.ValidaCliente.especie: the client's default collection species
SELECT /*PRG #5122*/ E.ID_ESPECIE_COBRANCA, E.DESCRICAO
  FROM NIMBO_FIN.ESPECIE_COBRANCA E, NIMBO_FIN.ESPECIE_COBRANCA_CLIENTE EC
 WHERE EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA
   AND EC.CODIGO_CLIENTE = :CLIENTE
   AND EC.PADRAO = 1
/
-- TF_DevolucaoDigitacaoPedido.DBEdit9Exit: the commercial section of the client
SELECT /*PRG #5122*/ SC.descricao descricao_secao, T.numero_tabela, T.descricao descricao_tabela
  FROM nimbo_ven.secao_comercial SC, nimbo_ven.secao_comercial_cliente SCC, nimbo_ven.tabela_preco T
 WHERE SCC.id_secao_comercial = SC.id_secao_comercial
   AND SCC.codigo_cliente = :codigo_cliente
   AND SC.id_secao_comercial = :id_secao_comercial
   AND T.sequencial_tabela_preco = SCC.sequencial_tabela_preco
/
-- TF_DevolucaoDigitacaoPedido.DBEdit5Exit: whether the price table belongs to the agent
SELECT /*PRG #5122*/ 1 FROM NIMBO_VEN.TABELA_PRECO_REPRESENTANTE R, NIMBO_VEN.TABELA_PRECO T
 WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO
   AND T.NUMERO_TABELA = :NUMERO_TABELA
   AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE
   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA
/
-- TF_DevolucaoDigitacaoPedido.DBEdit6Exit: whether the client may use a payment condition
SELECT /*PRG #5122*/ S.Sequencial_Condicao_Pagamento
  FROM NIMBO_VEN.CONDICAO_PAGAMENTO P, NIMBO_FIN.CONDICAO_SITUACAO S, NIMBO_FIN.CLIENTE C
 WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO
   AND C.SEQUENCIAL_SITUACAO_CLIENTE = S.SEQUENCIAL_SITUACAO_CLIENTE
   AND P.CODIGO_CONDICAO_PAGAMENTO = :CODIGO_CONDICAO_PAGAMENTO
   AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE
/
-- TF_DevolucaoDigitacaoPedido.DBEdit8Exit.cliente: whether the client may use a collection species
SELECT /*PRG #5122*/ * FROM NIMBO_FIN.ESPECIE_COBRANCA_CLIENTE
 WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA
   AND CODIGO_CLIENTE = :CLIENTE
/
-- TF_DevolucaoDigitacaoPedido.DBEdit8Exit.representante: whether the agent may use a collection species
SELECT /*PRG #5122*/ * FROM NIMBO_FIN.ESPECIE_COBRANCA_REPRES
 WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA
   AND CODIGO_REPRESENTANTE = :REPRESENTANTE
/
-- TF_DevolucaoDigitacaoPedido.UpdQ_Item_Pedido.modifica: modifies an item
update /*PRG #5122*/ NIMBO_VEN.ITEM_PEDIDO
   set QUANTIDADE = :QUANTIDADE,
       VALOR_UNITARIO = :VALOR_UNITARIO,
       VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA,
       PRECO_CUSTO = :PRECO_CUSTO,
       TIPO_UNIDADE_MEDIDA = :TIPO_UNIDADE_MEDIDA,
       VALOR_UNITARIO_FATURAMENTO = :VALOR_UNITARIO_FATURAMENTO,
       UNIDADE_MEDIDA_FATURAMENTO = :UNIDADE_MEDIDA_FATURAMENTO,
       QUANTIDADE_FATURAMENTO = :QUANTIDADE_FATURAMENTO,
       PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO,
       VALOR_UNITARIO_MINIMO = :VALOR_UNITARIO_MINIMO
 where SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO
/
-- TF_DevolucaoDigitacaoPedido.UpdQ_Item_Pedido.exclui: deletes an item
delete /*PRG #5122*/ NIMBO_VEN.ITEM_PEDIDO
 where SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO
/
-- TF_DevolucaoDigitacaoPedido.AdicionaItens.vinculo: links the order to the return
INSERT INTO /*PRG #5122*/ nimbo_ven.devolucao_pedido_refaturado
 (id_devolucao_pedido_refaturado, id_devolucao_pedido, sequencial_pedido)
 VALUES (:id_devolucao_pedido_refaturado, :id_devolucao_pedido, :sequencial_pedido)
/
-- TF_DevolucaoDigitacaoPedido.AdicionaItens.producao: whether a product may load the day's production
 Select /*PRG #5122*/ permite_carregar_producao_dia from nimbo_ven.produto
  where sequencial_produto = :sequencial_produto
/
-- TF_DevolucaoDigitacaoPedido.AdicionaItens.item: adds a returned product to the order
 insert into /*PRG #5122*/ nimbo_ven.item_pedido
 (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA,
  MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA, EXPEDIDO, UNIDADE_MEDIDA_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO,
  QUANTIDADE_FATURAMENTO)
 values (:SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO,
  :TIPO_UNIDADE_MEDIDA, 'B', :PERMITE_CARREGAR_PRODUCAO_DIA, 1, :UNIDADE_MEDIDA_FATURAMENTO,
  :VALOR_UNITARIO_FATURAMENTO, :QUANTIDADE_FATURAMENTO)
/
-- TF_DevolucaoDigitacaoPedido.Q_Composicao: the components of a product
SELECT /*PRG #5122*/ C.SEQUENCIAL_PRODUTO_FILHO, C.QUANTIDADE
  FROM NIMBO_VEN.COMPOSICAO C
 WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
/
-- TF_DevolucaoDigitacaoPedido.Composicao.item: adds a component to the order
 INSERT INTO /*PRG #5122*/ NIMBO_VEN.ITEM_PEDIDO
 (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA,
  MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA)
 VALUES (NIMBO_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, 0, 0, :TIPO_UNIDADE_MEDIDA, 'B',
  :PERMITE_CARREGAR_PRODUCAO_DIA)
/
-- TF_DevolucaoDigitacaoPedido.Q_PPL_TABELA_PRECO: the price levels of a product in a table
SELECT PPL.*
  FROM TABLE(NIMBO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(:SEQ_TABELA_PRECO,
:SEQ_PRODUTO, :CODIGO_EMPRESA, :CODIGO_CLIENTE, :SEQ_CONDICAO_PAGAMENTO, :DATA, :SEQUENCIAL_LINHA,
:SEQUENCIAL_REGIAO_VENDA, :CODIGO_REPRESENTANTE, :SEQ_ESPECIE_COBRANCA, :ID_SECAO_COMERCIAL, :PESO)) PPL
/
-- TF_DevolucaoDigitacaoPedido.VerificaPreco.tabela: whether the product is in the order's table
 select /*PRG #5122*/ * from nimbo_ven.item_preco
  where sequencial_produto = :sequencial_produto
    and sequencial_tabela_preco = :sequencial_tabela_preco
/
-- TF_DevolucaoDigitacaoPedido.VerificaPreco.vista: the cash condition of the order's table
select /*PRG #5122*/ t.tipo_preco, t.sequencial_tabela_base, c.condicao_pagamento_vista
  from nimbo_ven.tabela_preco t, nimbo.config_nimbo c
 where t.sequencial_tabela_preco = :sequencial_tabela_preco
/
-- TF_DevolucaoDigitacaoPedido.VerificaPreco.comissao: the agent's commission type
select /*PRG #5122*/ t.composicao
  from nimbo_fin.tipo_comissao t, nimbo_fin.representante r
 where r.id_tipo_comissao = t.id_tipo_comissao
   and r.codigo_representante = :codigo_representante
/
-- TF_DevolucaoDigitacaoPedido.VerificaPreco.valorTabela: the table price of an item
SELECT /*PRG #5122*/ NIMBO_VEN.PKG_TABELA_PRECO.valor_unitario_tabela(:SEQUENCIAL_TABELA_PRECO,
:SEQUENCIAL_PRODUTO, :SEQUENCIAL_LINHA, :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_CLIENTE, :SEQUENCIAL_REGIAO_VENDA) valor_tabela
  FROM DUAL
/
-- TF_DevolucaoDigitacaoPedido.LimiteItens: the order's stored items
select /*PRG#4189*/ count(*) QTD_ITENS
  from NIMBO_VEN.ITEM_PEDIDO
 where SEQUENCIAL_PEDIDO = :PEDIDO
/
-- TF_DevolucaoDigitacaoPedido.FormClose.vazio: removes an order left without items
BEGIN     DECLARE  BEGIN
DELETE /*PRG #5122*/ NIMBO_VEN.DEVOLUCAO_PEDIDO_REFATURADO
 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND ID_DEVOLUCAO_PEDIDO = :ID_DEVOLUCAO_PEDIDO;
DELETE /*PRG #5122*/ NIMBO_VEN.PEDIDO
 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;
END; END;
/
-- TF_DevolucaoDigitacaoPedido.FormClose.semPreco.itens: removes the items of an order without prices
 DELETE /*PRG #5122*/ NIMBO_VEN.ITEM_PEDIDO
  WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
/
-- TF_DevolucaoDigitacaoPedido.FormClose.semPreco.pedido: removes an order without prices
 DELETE /*PRG #5122*/ NIMBO_VEN.PEDIDO
  WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
/
-- TF_DevolucaoDigitacaoPedido.FormClose.romaneio: the load list of the return's orders
Insert Into /*PRG #5122*/ Nimbo_Ven.Romaneio
 (Sequencial_Romaneio, Codigo_Empresa, Data, Data_Saida, Sequencial_Regiao_Venda, Usuario_visto, Observacoes,
  placa_veiculo, numero_lacre, sequencial_transportadora, liberado)
values(:Sequencial_Romaneio, :Codigo_Empresa, SYSDATE, :Data_Saida, :Sequencial_Regiao_Venda, :Usuario_visto, :obs, :placa_veiculo, :numero_lacre, :sequencial_transportadora, 1)
/
-- TF_DevolucaoDigitacaoPedido.FormClose.pedidos: puts the return's orders on the load list
update /*PRG #5122*/ nimbo_ven.pedido set ordem_carregamento = :ordem_carregamento, sequencial_romaneio = :sequencial_romaneio
where sequencial_pedido in (select numero from nimbo.clausula_in where chave = 0)
/
-- TF_AprovacaoTituloPagarDetalhe.Q_Instrucao: the collection instructions of a return's title
SELECT INSTRUCAO_TITULO.DATA, INSTRUCAO_TITULO.CODIGO_INSTRUCAO_COBRANCA, INSTRUCAO_TITULO.USUARIO,
       INSTRUCAO_TITULO.COMPLEMENTO, INSTRUCAO_TITULO.SEQUENCIAL_INSTRUCAO_RECEBER,
       INSTRUCAO_TITULO.SEQUENCIAL_TITULO_RECEBER, INSTRUCAO_TITULO.usuario_criacao username,
       INSTRUCAO_COBRANCA.DESCRICAO, REMESSA.NUMERO_REMESSA, REMESSA.DATA_REMESSA, RETORNO.DATA_RETORNO,
       RETORNO.SEQUENCIAL_RETORNO, SUBSTR(INSTRUCAO_TITULO.OBSERVACAO, 1, 250) OBSERVACAO_mostrar,
       INSTRUCAO_TITULO.OBSERVACAO
  FROM NIMBO_FIN.INSTRUCAO_TITULO, NIMBO_FIN.INSTRUCAO_COBRANCA, NIMBO_FIN.REMESSA, NIMBO_FIN.RETORNO, ALL_USERS
 WHERE INSTRUCAO_COBRANCA.CODIGO_INSTRUCAO_COBRANCA = INSTRUCAO_TITULO.CODIGO_INSTRUCAO_COBRANCA
   AND REMESSA.SEQUENCIAL_REMESSA(+) = INSTRUCAO_TITULO.SEQUENCIAL_REMESSA
   AND RETORNO.SEQUENCIAL_RETORNO(+) = INSTRUCAO_TITULO.SEQUENCIAL_RETORNO
   AND ALL_USERS.USER_ID(+) = INSTRUCAO_TITULO.USUARIO
   AND INSTRUCAO_TITULO.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
/
-- TF_DevolucaoMercadoriaAssistente.Q_ValidaPedido: an order of the client and agent with an open title
SELECT /* PRG #5123 */ p.sequencial_pedido "Pedido", p.codigo_empresa "Empresa", p.sequencial_romaneio "Romaneio", p.data_emissao "Emissão" FROM nimbo_ven.pedido p
 WHERE EXISTS (SELECT 1 FROM nimbo_fin.relacionamento_titulo_receber r, nimbo_fin.titulo_receber t
                WHERE r.sequencial_pedido = p.sequencial_pedido
                  AND t.sequencial_titulo_receber = r.sequencial_titulo_receber
                  AND t.Data_Baixa IS NULL)
   AND p.codigo_cliente = :codigo_cliente
   AND p.codigo_representante = :codigo_representante
   AND p.sequencial_pedido = :sequencial_pedido
/
-- TF_ExportacaoProdutosExpedidos.MoveCaixa.localLocal: moves a box to an item of a local order
BEGIN
UPDATE nimbo_ven.item_pedido_lote SET sequencial_item_pedido = :seq_item_pedido_destino WHERE id_item_pedido_lote = :id_item_pedido_lote;
nimbo_ven.pkg_item_pedido_lote.atualiza_consist_item_recepcao(:id_item_pedido_lote);
END;
/
-- TF_ExportacaoProdutosExpedidos.MoveCaixa.remotoRemoto: moves a box between orders of the master database
BEGIN
BEGIN
NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER;
UPDATE nimbo_ven.item_pedido_lote@MASTER SET sequencial_item_pedido = :seq_item_pedido_destino WHERE id_item_pedido_lote = :id_item_pedido_lote;
nimbo_ven.pkg_item_pedido_lote.atualiza_consist_item_recepcao@master(:id_item_pedido_lote);
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
EXCEPTION WHEN OTHERS THEN
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
RAISE;
END;
END;
/
-- TF_ExportacaoProdutosExpedidos.MoveCaixa.localRemoto: copies a box to an order of the master database
BEGIN
BEGIN
NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE;
NIMBO.PKG_RPL.ENABLE_REPLICATION_MODE@MASTER;
INSERT INTO nimbo_ven.item_pedido_lote@MASTER
  (id_item_pedido_lote, sequencial_item_pedido, id_lote, peso, numero_caixa, data_producao, sequencial_produto,
   quantidade, data_movimentacao, peso_embalagem, distribuido, id_lote_validade, id_item_prateleira,
   codigo_almoxarifado, sequencial_conta_corrente, data_devolucao, id_item_recepcao_produto, id_item_saida_produto,
   conta_corrente_cancelada, liberado, usuario_criacao)
SELECT nimbo_ven.sq_item_pedido_lote.nextval@MASTER, :seq_item_pedido_destino, id_lote, peso, numero_caixa,
       data_producao, sequencial_produto, quantidade, data_movimentacao, peso_embalagem, distribuido, id_lote_validade,
       id_item_prateleira, codigo_almoxarifado, NULL, NULL, NULL, NULL, NULL, 1, user
  FROM nimbo_ven.item_pedido_lote
 WHERE id_item_pedido_lote = :id_item_pedido_lote;
DELETE FROM nimbo_ven.item_pedido_lote WHERE id_item_pedido_lote = :id_item_pedido_lote;
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE;
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
EXCEPTION WHEN OTHERS THEN
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE;
NIMBO.PKG_RPL.DISABLE_REPLICATION_MODE@MASTER;
RAISE;
END;
END;
/
-- TF_ExportacaoProdutosExpedidos.Q_Item_Pedido_DestinoLocal: the destination items that ship a box's product
SELECT ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido ip
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND ip.sequencial_produto = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido))
UNION
SELECT ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido ip, nimbo_ven.composicao c
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND c.sequencial_produto = ip.sequencial_produto
   AND c.sequencial_produto_filho = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido))
UNION
SELECT ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido ip, nimbo_ven.composicao c, nimbo_ven.composicao n
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND c.sequencial_produto = ip.sequencial_produto
   AND n.sequencial_produto = c.sequencial_produto_filho
   AND n.sequencial_produto_filho = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido))
/
-- TF_ExportacaoProdutosExpedidos.Q_Item_Pedido_DestinoRemoto: the same items on the master database
SELECT ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido@MASTER ip
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND ip.sequencial_produto = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido))
UNION
SELECT ip.sequencial_item_pedido
  FROM nimbo_ven.item_pedido@MASTER ip, nimbo_ven.composicao@MASTER c
 WHERE ip.sequencial_pedido = :sequencial_pedido
   AND c.sequencial_produto = ip.sequencial_produto
   AND c.sequencial_produto_filho = :sequencial_produto_expedido
   AND ((:sequencial_item_pedido = 0) or (ip.sequencial_item_pedido = :sequencial_item_pedido))
/
