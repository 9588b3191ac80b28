-- Statements and blocks of the trip closing and the freight documents: the trip list and its
-- closing, the freight document list, detail, save rules, prices, invoicing and manifests.
-- Each entry is a header line "-- Name: what it does", the text as the system sends it, and a line
-- holding only "/".

-- TF_FechamentoViagem.FecharViagem: closes a trip, posting its titles
Begin
  nimbo_ven.pkg_viagem_transportadora.fechar_viagem(:id_viagem_transportadora,
:data_vencimento,
:codigo_empenho,
:codigo_objeto_custo,
:sequencial_especie_titulo,
:codigo_historico,
:sequencial_conta_corrente,
:data);
Commit;
End;
/
-- TF_FechamentoViagem.DesfazerFechamento: undoes a trip's closing
Begin
Nimbo_Ven.Pkg_viagem_transportadora.defazer_fechamento_viagem(:id_viagem_transportadora);
Commit;
End;
/
-- TF_Fretes_CTRC_Detalhe.Q_FreteCTRCNotaBeforePost: the model of the document's first invoice
 SELECT /*PRG# 5129*/ T.MODELO_NF,
        T.MODELO_DESCRICAO
   FROM NIMBO_PEC.FRETE_CTRC_NOTA T
  WHERE T.ID_FRETE_CTRC = :ID_FRETE_CTRC
/
-- TF_Fretes_CTRC_Detalhe.ValidaGravacao.situacao: whether a tax situation exists
SELECT /*PRG# 14960*/ 1
  FROM NIMBO_FIS.SITUACAO_TRIBUTARIA
 WHERE CODIGO_SITUACAO_TRIBUTARIA = :CODIGO_SITUACAO_TRIBUTARIA
/
-- TF_Fretes_CTRC_Detalhe.ValidaGravacao.cfop: the document's outgoing CFOP
SELECT /*PRG# 14960*/ TIPO_NATUREZA, NOME
  FROM NIMBO_MAT.NATUREZA_OPERACAO
 WHERE CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO
   AND OPERACAO = 'S'
/
-- TF_Fretes_CTRC_Detalhe.ValidaGravacao.viagem: the trip of the document's driver and plate
 SELECT /*PRG# 5129*/ v.id_viagem_transportadora
   FROM NIMBO_VEN.viagem_transportadora v
  WHERE v.codigo_motorista = :codigo_motorista
    AND v.placa_veiculo = :placa
    AND v.id_viagem_transportadora = :id_viagem_transportadora
/
-- TF_Fretes_CTRC_Detalhe.Q_PrecoFrete: the freight price of a price-table row
SELECT /*PRG# 5129*/ PF.VALOR_FRETE,
       NVL(PF.VALOR_PEDAGIO,0) VALOR_PEDAGIO
  FROM NIMBO_PEC.PRECO_FRETE PF
 WHERE PF.ID_PRECO_FRETE = :ID_PRECO_FRETE
   AND PF.CODIGO_EMPRESA = :CODIGO_EMPRESA
/
-- TF_Fretes_CTRC.Q_LiberaCTRC: returns a document to pending
UPDATE /*PRG# 14960*/ NIMBO_PEC.FRETE_CTRC
   SET SITUACAO = 'P',
       ALTERADO = 1
 WHERE ID_FRETE_CTRC = :ID_FRETE_CTRC
/
-- TF_Fretes_CTRC.Faturar: invoices a printed document
begin
  nimbo_pec.pkg_frete_ctrc.gera_nota(:id_frete_ctrc, :objeto_custo_pagar, :observacao, :vencimento_pagar, :objeto_custo_receber, :especie_cobranca_receber,:vencimento_receber,:observacao_receber, :empenho_receber, :empenho_pagar);
commit;
end;
/
-- TF_Fretes_CTRC.Faturar.situacao: marks the document printed
 UPDATE /*PRG# 14960*/ nimbo_pec.frete_ctrc
    SET situacao = 'I'
  WHERE id_frete_ctrc = :id_frete_ctrc
/
-- TF_Fretes_CTRC.B_CancelaClick: cancels a document
 begin
 nimbo_pec.pkg_frete_ctrc.cancela_frete(:id_frete_ctrc);
 commit;
 end;
/
-- TF_Fretes_CTRC.B_LiberaClick: undoes a document's invoicing
 begin
 nimbo_pec.pkg_frete_ctrc.desfazer_nota(:id_frete_ctrc);
 commit;
 end;
/
-- TF_Fretes_CTRC.LiberaEmissao: releases a document for electronic emission
 UPDATE /*PRG# 14960*/ nimbo_pec.frete_ctrc
    SET liberado = 1
      , situacao_cte = 'D'
  WHERE id_frete_ctrc = :id_frete_ctrc
/
-- TF_Fretes_CTRC.LiberaAlteracao.situacao: the document's electronic state
 SELECT /*PRG# 5129*/ T.SITUACAO_CTE
   FROM NIMBO_PEC.FRETE_CTRC T
  WHERE T.ID_FRETE_CTRC = :ID_FRETE_CTRC
/
-- TF_Fretes_CTRC.LiberaAlteracao: releases a document for change
 UPDATE /*PRG# 14960*/ nimbo_pec.frete_ctrc
    SET liberado = 0
  WHERE id_frete_ctrc = :id_frete_ctrc
/
-- TF_Fretes_CTRC.Q_Imprime: marks the document's manifests printed
UPDATE /*PRG# 14960*/ NIMBO_PEC.MANIFESTO_CARGA
   SET SITUACAO = 'I'
 WHERE ID_FRETE_CTRC = :ID_FRETE_CTRC
/
