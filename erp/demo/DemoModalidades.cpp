#include "erp/demo/DemoModalidades.h"

#include "platform/dbserver/Session.h"

namespace erp::demo {

namespace {

// The forms of launching of each bank, as its CNAB 240 remittance names them.
const char* const kForms = R"(
INSERT INTO NIMBO_FIN.MODALIDADE_PAGTO_BANCO (CODIGO_BANCO, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, TIPO, EVIAR_OBSERVACAO)
SELECT B.CODIGO_BANCO, F.MODALIDADE, F.DESCRICAO, F.TIPO, F.OBSERVACAO
  FROM NIMBO_FIN.BANCO B,
       (SELECT '01' MODALIDADE, 'Crédito em Conta Corrente' DESCRICAO, 'C' TIPO, 1 OBSERVACAO, 'BRSV' BANCOS FROM DUAL
        UNION ALL SELECT '03', 'DOC/TED', 'C', 1, 'BRSV' FROM DUAL
        UNION ALL SELECT '04', 'Cartão Salário', 'C', 0, 'S' FROM DUAL
        UNION ALL SELECT '05', 'Crédito em Conta Poupança', 'C', 0, 'BRSV' FROM DUAL
        UNION ALL SELECT '10', 'OP à Disposição', 'C', 0, 'B' FROM DUAL
        UNION ALL SELECT '11', 'Pagamento de Contas e Tributos com Código de Barras', 'A', 0, 'BSV' FROM DUAL
        UNION ALL SELECT '16', 'Tributo - DARF Normal', 'T', 0, 'BSV' FROM DUAL
        UNION ALL SELECT '17', 'Tributo - GPS (Guia da Previdência Social)', 'T', 0, 'BSV' FROM DUAL
        UNION ALL SELECT '18', 'Tributo - DARF Simples', 'T', 0, 'BSV' FROM DUAL
        UNION ALL SELECT '19', 'Tributo - IPTU/Prefeituras', 'T', 0, 'S' FROM DUAL
        UNION ALL SELECT '20', 'Pagamento com Autenticação', 'B', 0, 'B' FROM DUAL
        UNION ALL SELECT '20', 'Tributo - DARJ', 'T', 0, 'S' FROM DUAL
        UNION ALL SELECT '21', 'Tributo - GARE-SP ICMS', 'T', 0, 'S' FROM DUAL
        UNION ALL SELECT '22', 'Tributo - GARE-SP DR', 'T', 0, 'S' FROM DUAL
        UNION ALL SELECT '23', 'Tributo - GARE-SP ITCMD', 'T', 0, 'S' FROM DUAL
        UNION ALL SELECT '24', 'Tributo - IPVA', 'T', 0, 'S' FROM DUAL
        UNION ALL SELECT '25', 'Tributo - Licenciamento', 'T', 0, 'S' FROM DUAL
        UNION ALL SELECT '26', 'Tributo - DPVAT', 'T', 0, 'S' FROM DUAL
        UNION ALL SELECT '27', 'Tributo - GNRE', 'T', 0, 'S' FROM DUAL
        UNION ALL SELECT '30', 'Liquidação de Títulos do Próprio Banco', 'B', 0, 'BSV' FROM DUAL
        UNION ALL SELECT '31', 'Pagamento de Títulos de Outros Bancos', 'B', 0, 'BSV' FROM DUAL
        UNION ALL SELECT '41', 'TED - Outra Titularidade', 'C', 1, 'BSV' FROM DUAL
        UNION ALL SELECT '43', 'TED - Mesma Titularidade', 'C', 1, 'BSV' FROM DUAL
        UNION ALL SELECT '44', 'TED para Transferência de Conta Investimento', 'C', 0, 'S' FROM DUAL
        UNION ALL SELECT '45', 'Transferências via PIX', 'P', 0, 'BS' FROM DUAL
        UNION ALL SELECT '47', 'PIX QR Code', 'P', 0, 'S' FROM DUAL
        UNION ALL SELECT '50', 'Débito em Conta Corrente', 'C', 0, 'S' FROM DUAL
        UNION ALL SELECT '70', 'Crédito em Conta Corrente Salário', 'C', 0, 'S' FROM DUAL
        UNION ALL SELECT 'CC', 'Crédito em Conta Corrente Safra', 'C', 1, 'F' FROM DUAL
        UNION ALL SELECT 'DOC', 'DOC - Documento de Crédito', 'C', 1, 'F' FROM DUAL
        UNION ALL SELECT 'TED', 'TED - Transferência Eletrônica Disponível', 'C', 1, 'F' FROM DUAL
        UNION ALL SELECT 'CHQ', 'Cheque Administrativo', 'C', 0, 'F' FROM DUAL
        UNION ALL SELECT 'CAB', 'Liquidação de Títulos de Cobrança Safra', 'B', 0, 'F' FROM DUAL
        UNION ALL SELECT 'COB', 'Liquidação de Títulos de Cobrança de Outros Bancos', 'B', 0, 'F' FROM DUAL) F
 WHERE INSTR(F.BANCOS, DECODE(B.CODIGO_BANCO, 41, 'B', 422, 'F', 637, 'S', 756, 'V')) > 0
   AND B.CODIGO_BANCO IN (41, 422, 637, 756);
)";

// The service types, their complements and the TED purposes, alike for the four banks.
const char* const kServices = R"(
INSERT INTO NIMBO_FIN.FINALIDADE_DOC_PAGTO_BANCO (CODIGO_BANCO, FINALIDADE_DOC, DESCRICAO_FINALIDADE_DOC)
SELECT B.CODIGO_BANCO, F.CODIGO, F.DESCRICAO
  FROM NIMBO_FIN.BANCO B,
       (SELECT '3' CODIGO, 'Boleto de Pagamento Eletrônico' DESCRICAO FROM DUAL
        UNION ALL SELECT '10', 'Pagamento de Dividendos' FROM DUAL
        UNION ALL SELECT '14', 'Consulta de Tributos a Pagar' FROM DUAL
        UNION ALL SELECT '20', 'Pagamento a Fornecedores' FROM DUAL
        UNION ALL SELECT '22', 'Pagamento de Contas, Tributos e Impostos' FROM DUAL
        UNION ALL SELECT '30', 'Pagamento de Salários' FROM DUAL
        UNION ALL SELECT '50', 'Pagamento de Sinistros Segurados' FROM DUAL
        UNION ALL SELECT '60', 'Pagamento de Despesas de Viajante em Trânsito' FROM DUAL
        UNION ALL SELECT '70', 'Pagamento Autorizado' FROM DUAL
        UNION ALL SELECT '80', 'Pagamento de Representantes / Vendedores Autorizados' FROM DUAL
        UNION ALL SELECT '90', 'Pagamento de Benefícios' FROM DUAL
        UNION ALL SELECT '98', 'Pagamentos Diversos' FROM DUAL) F
 WHERE B.CODIGO_BANCO IN (41, 422, 637, 756);
INSERT INTO NIMBO_FIN.COMP_TIPO_SERVICO_PAGTO_BANCO (CODIGO_BANCO, COMP_TIPO_SERVICO, DESCRICAO_COMP_TIPO_SERVICO)
SELECT B.CODIGO_BANCO, C.CODIGO, C.DESCRICAO
  FROM NIMBO_FIN.BANCO B,
       (SELECT '01' CODIGO, 'Crédito em Conta' DESCRICAO FROM DUAL
        UNION ALL SELECT '02', 'Pagamento de Aluguel/Condomínio' FROM DUAL
        UNION ALL SELECT '03', 'Pagamento de Duplicata/Títulos' FROM DUAL
        UNION ALL SELECT '04', 'Pagamento de Dividendos' FROM DUAL
        UNION ALL SELECT '05', 'Pagamento de Mensalidade Escolar' FROM DUAL
        UNION ALL SELECT '06', 'Pagamento de Salários' FROM DUAL
        UNION ALL SELECT '07', 'Pagamento a Fornecedores' FROM DUAL
        UNION ALL SELECT '08', 'Operações de Câmbio/Fundos/Bolsa de Valores' FROM DUAL
        UNION ALL SELECT '09', 'Repasse de Arrecadação/Pagamento de Tributos' FROM DUAL
        UNION ALL SELECT '10', 'Transferência Internacional em Real' FROM DUAL
        UNION ALL SELECT '11', 'DOC para Poupança' FROM DUAL
        UNION ALL SELECT '12', 'DOC para Depósito Judicial' FROM DUAL
        UNION ALL SELECT '13', 'Outros' FROM DUAL
        UNION ALL SELECT '16', 'Pagamento de Bolsa Auxílio' FROM DUAL
        UNION ALL SELECT '17', 'Remuneração a Cooperado' FROM DUAL
        UNION ALL SELECT '18', 'Pagamento de Honorários' FROM DUAL) C
 WHERE B.CODIGO_BANCO IN (41, 422, 637, 756);
INSERT INTO NIMBO_FIN.FINALIDADE_TED_PAGTO_BANCO (CODIGO_BANCO, FINALIDADE_TED, DESCRICAO_FINALIDADE_TED)
SELECT B.CODIGO_BANCO, T.CODIGO, T.DESCRICAO
  FROM NIMBO_FIN.BANCO B,
       (SELECT '1' CODIGO, 'Pagamento de Impostos, Tributos e Taxas' DESCRICAO FROM DUAL
        UNION ALL SELECT '2', 'Pagamento a Concessionárias de Serviço Público' FROM DUAL
        UNION ALL SELECT '3', 'Pagamento de Dividendos' FROM DUAL
        UNION ALL SELECT '4', 'Pagamento de Salários' FROM DUAL
        UNION ALL SELECT '5', 'Pagamento de Fornecedores' FROM DUAL
        UNION ALL SELECT '6', 'Pagamento de Honorários' FROM DUAL
        UNION ALL SELECT '7', 'Pagamento de Aluguéis e Taxas de Condomínio' FROM DUAL
        UNION ALL SELECT '8', 'Pagamento de Duplicatas e Títulos' FROM DUAL
        UNION ALL SELECT '9', 'Pagamento de Mensalidade Escolar' FROM DUAL
        UNION ALL SELECT '10', 'Crédito em Conta' FROM DUAL
        UNION ALL SELECT '100', 'Depósito Judicial' FROM DUAL
        UNION ALL SELECT '101', 'Pensão Alimentícia' FROM DUAL
        UNION ALL SELECT '99999', 'Outros' FROM DUAL) T
 WHERE B.CODIGO_BANCO IN (41, 422, 637, 756);
)";

// The INSS payment codes the company pays its social security by.
const char* const kInss = R"(
INSERT INTO NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) VALUES (1, 2100, 'Empresas em Geral - CNPJ');
INSERT INTO NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) VALUES (2, 2208, 'Empresas em Geral - CEI');
INSERT INTO NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) VALUES (3, 2631, 'Contribuição Retida sobre a NF/Fatura da Empresa Prestadora de Serviço - CNPJ');
INSERT INTO NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) VALUES (4, 2607, 'Recolhimento sobre a Comercialização de Produto Rural - CNPJ');
INSERT INTO NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) VALUES (5, 2909, 'Reclamatória Trabalhista - CNPJ');
INSERT INTO NIMBO_RH.PARAMETRO_PAGAMENTO_INSS (ID_PARAMETRO_PAGAMENTO_INSS, CODIGO, DESCRICAO) VALUES (6, 1007, 'Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP');
)";

} // namespace

void addDemoPaymentLists(dbserver::Session& session)
{
    session.executeScript(kForms);
    session.executeScript(kServices);
    session.executeScript(kInss);
}

} // namespace erp::demo
