#include "erp/demo/DemoPagar.h"

#include "platform/dbserver/Session.h"

#include <cmath>
#include <string>

namespace erp::demo {

using dbserver::Binds;
using dbserver::Session;
using dbserver::Value;

namespace {

const char* const kSettings = R"(
INSERT INTO NIMBO_FIN.VALOR_INDICE_DIA (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE) - 30, 5.4120);
INSERT INTO NIMBO_FIN.VALOR_INDICE_DIA (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE) - 1, 5.3870);
INSERT INTO NIMBO_FIN.VALOR_INDICE_DIA (CODIGO_INDICE, DATA, VALOR) VALUES (3, TRUNC(SYSDATE) - 1, 5.8915);
INSERT INTO NIMBO_FIN.VALOR_INDICE_DIA (CODIGO_INDICE, DATA, VALOR) VALUES (4, TRUNC(SYSDATE) - 1, 0.0052);

INSERT INTO NIMBO_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) VALUES (7, 'DUP', 'DUPLICATA MERCANTIL');
INSERT INTO NIMBO_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) VALUES (8, 'TIT', 'TÍTULO A PAGAR');
INSERT INTO NIMBO_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) VALUES (9, 'FOL', 'FOLHA DE PAGAMENTO');
INSERT INTO NIMBO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) SELECT SEQUENCIAL_ESPECIE_TITULO, 'NIMBO' FROM NIMBO_FIN.ESPECIE_TITULO;
INSERT INTO NIMBO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) SELECT SEQUENCIAL_ESPECIE_TITULO, 'MSANTOS' FROM NIMBO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE <> 'FOL';
INSERT INTO NIMBO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) SELECT SEQUENCIAL_ESPECIE_TITULO, 'JFERREIRA' FROM NIMBO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE IN ('RE', 'AD');

UPDATE NIMBO_FIN.PARAMETROS SET CODIGO_EMPRESA_LOCAL_TIT_PAGAR = 1, DIAS_VENCIMENTO_FUTURO_PAGAR = 365, DIAS_MINIMO_VENCIMENTO = 0, ALTERA_TITULO_PAGAR = 0 WHERE CODIGO_EMPRESA IN (1, 2);
UPDATE NIMBO_FIN.PARAMETROS SET CODIGO_EMPRESA_LOCAL_TIT_PAGAR = 3, ALTERA_TITULO_PAGAR = 1 WHERE CODIGO_EMPRESA = 3;
INSERT INTO NIMBO_FIN.PARAMETRO_LOCAL_COBRANCA (CODIGO_EMPRESA, USUARIO, CODIGO_EMPRESA_LOCAL) VALUES (2, 'MSANTOS', 1);

UPDATE NIMBO.CONFIG_NIMBO SET APROVACAO_PAGAMENTO = 1;
UPDATE NIMBO_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 1, ALTERAR_DISTRIBUICAO = 1 WHERE USERNAME = 'NIMBO';
UPDATE NIMBO_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 1, ALTERAR_DISTRIBUICAO = 0 WHERE USERNAME = 'MSANTOS';
UPDATE NIMBO_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 0 WHERE USERNAME = 'JFERREIRA';

INSERT INTO NIMBO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ_CPF, CIDADE, UF, BLOQUEADO) VALUES (112, 'FRIGOTÉCNICA REFRIGERAÇÃO INDUSTRIAL LTDA', 'FRIGOTÉCNICA', '66341820000109', 'GOIÂNIA', 'GO', 1);
INSERT INTO NIMBO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ_CPF, CIDADE, UF) VALUES (113, 'EMBALAGENS CENTRO-OESTE LTDA', 'EMBALAGENS CO', '77452931000108', 'ANÁPOLIS', 'GO');
INSERT INTO NIMBO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ_CPF, CIDADE, UF) VALUES (114, 'SAL E CONDIMENTOS DO BRASIL LTDA', 'SAL BRASIL', '88563042000107', 'CAMPINAS', 'SP');
INSERT INTO NIMBO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ_CPF, CIDADE, UF) VALUES (115, 'MEAT EQUIPMENT IMPORTS CORP', 'MEAT EQUIPMENT', NULL, 'MIAMI', 'EX');


UPDATE NIMBO_FIN.TITULO_PAGAR SET DATA_VENCIMENTO_ORIGINAL = DATA_VENCIMENTO WHERE DATA_VENCIMENTO_ORIGINAL IS NULL;
)";

// Split tables of the cost module; the fleet's table splits in thirds, so its last line takes the
// cent that rounding leaves over. JFERREIRA may not touch a payable's cost split.
const char* const kRateio = R"(
INSERT INTO NIMBO_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (1, 'FROTA - VIAGENS, COMBUSTÍVEL E MANUTENÇÃO');
INSERT INTO NIMBO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (NIMBO_GER.SQ_TABELA_RATEIO_ITEM.NEXTVAL, 1, 31101, 10, 33.333333);
INSERT INTO NIMBO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (NIMBO_GER.SQ_TABELA_RATEIO_ITEM.NEXTVAL, 1, 31102, 10, 33.333333);
INSERT INTO NIMBO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (NIMBO_GER.SQ_TABELA_RATEIO_ITEM.NEXTVAL, 1, 31103, 11, 33.333334);
INSERT INTO NIMBO_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (2, 'VIAGENS E PEDÁGIOS');
INSERT INTO NIMBO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (NIMBO_GER.SQ_TABELA_RATEIO_ITEM.NEXTVAL, 2, 31101, 10, 60);
INSERT INTO NIMBO_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (NIMBO_GER.SQ_TABELA_RATEIO_ITEM.NEXTVAL, 2, 31104, NULL, 40);
UPDATE NIMBO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 0 WHERE USERNAME = 'JFERREIRA';
)";

// Contracts: the payables of origin 'T' are instalments of the fleet's maintenance contract, which
// names no supplier; the rental of the yard is the embalagens supplier's, of a kind no payable takes.
const char* const kContratos = R"(
INSERT INTO NIMBO_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, DESCRICAO, TIPO) VALUES (1, 'PRESTAÇÃO DE SERVIÇOS', 'DP');
INSERT INTO NIMBO_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, DESCRICAO, TIPO) VALUES (2, 'FORNECIMENTO', 'FO');
INSERT INTO NIMBO_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, DESCRICAO, TIPO) VALUES (3, 'LOCAÇÃO DE IMÓVEIS', 'LO');
INSERT INTO NIMBO_FIN.CONTRATO (ID_CONTRATO, CODIGO_EMPRESA, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR, DATA, DATA_VENCIMENTO, VALOR) VALUES (1, 1, 1, NULL, TRUNC(SYSDATE) - 200, TRUNC(SYSDATE) + 165, 120000);
INSERT INTO NIMBO_FIN.CONTRATO (ID_CONTRATO, CODIGO_EMPRESA, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR, DATA, DATA_VENCIMENTO, VALOR) VALUES (2, 1, 2, 113, TRUNC(SYSDATE) - 90, TRUNC(SYSDATE) + 275, 36000);
INSERT INTO NIMBO_FIN.CONTRATO (ID_CONTRATO, CODIGO_EMPRESA, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR, DATA, DATA_VENCIMENTO, VALOR) VALUES (3, 1, 3, 113, TRUNC(SYSDATE) - 90, TRUNC(SYSDATE) + 275, 24000);
UPDATE NIMBO_FIN.TITULO_PAGAR SET ID_CONTRATO = 1 WHERE ORIGEM = 'T';
)";

// The school of company 1: enrolment 5001 signed by its contracting party, 5002 without one, 5003 in
// company 2's course.
const char* const kMatriculas = R"(
INSERT INTO NIMBO_ACAD.CURSO (ID_CURSO, DESCRICAO, CODIGO_EMPRESA) VALUES (1, 'TÉCNICO EM LOGÍSTICA', 1);
INSERT INTO NIMBO_ACAD.CURSO (ID_CURSO, DESCRICAO, CODIGO_EMPRESA) VALUES (2, 'MECÂNICA DE VEÍCULOS PESADOS', 2);
INSERT INTO NIMBO_ACAD.SERIE (ID_SERIE, ID_CURSO, DESCRICAO) VALUES (11, 1, '1º MÓDULO');
INSERT INTO NIMBO_ACAD.SERIE (ID_SERIE, ID_CURSO, DESCRICAO) VALUES (21, 2, '1º MÓDULO');
INSERT INTO NIMBO_ACAD.MATRICULA (ID_MATRICULA, ID_SERIE, ID_PESSOA_CONTRATANTE) VALUES (5001, 11, 101);
INSERT INTO NIMBO_ACAD.MATRICULA (ID_MATRICULA, ID_SERIE, ID_PESSOA_CONTRATANTE) VALUES (5002, 11, NULL);
INSERT INTO NIMBO_ACAD.MATRICULA (ID_MATRICULA, ID_SERIE, ID_PESSOA_CONTRATANTE) VALUES (5003, 21, 101);
)";

// The same numbers on every build.
struct Sequencia
{
    unsigned long long state = 20261215;
    unsigned next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return unsigned(state >> 33);
    }
    int range(int lo, int hi) { return lo + int(next() % unsigned(hi - lo + 1)); }
};

const int kFornecedores[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 113, 114};
const char* const kObservacoes[] = {
    "Compra de insumos para a desossa.",     "Manutenção preventiva das câmaras frias.",
    "Embalagens a vácuo, lote de dezembro.", nullptr,
    "Frete de retorno de caixas.",           nullptr,
    "Serviço de lavagem da frota.",          nullptr};

} // namespace

// Entry invoices: each payable of origin 'M' is the one instalment of an invoice of its supplier,
// entered on its issue date, whose own cost distribution is 70% travel and the rest tolls.
const char* const kNotasEntrada = R"(
INSERT INTO NIMBO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NOTA_ENTRADA, ESPECIE, SERIE, DATA_EMISSAO, DATA_ENTRADA, ORIGEM, VALOR_TOTAL) SELECT 5000 + SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, 50000 + SEQUENCIAL_TITULO_PAGAR, 'NFE', '1', DATA_EMISSAO, DATA_EMISSAO, 'M', VALOR FROM NIMBO_FIN.TITULO_PAGAR WHERE ORIGEM = 'M';
INSERT INTO NIMBO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) SELECT 2 * SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, 31101, 10, ROUND(VALOR_TOTAL * 0.7, 2) FROM NIMBO_MAT.NOTA_ENTRADA;
INSERT INTO NIMBO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) SELECT 2 * SEQUENCIAL_NOTA_ENTRADA + 1, SEQUENCIAL_NOTA_ENTRADA, 31104, NULL, VALOR_TOTAL - ROUND(VALOR_TOTAL * 0.7, 2) FROM NIMBO_MAT.NOTA_ENTRADA;
UPDATE NIMBO_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 5000 + SEQUENCIAL_TITULO_PAGAR WHERE ORIGEM = 'M';
)";

void addDemoPayables(Session& session)
{
    session.executeScript(kSettings);
    const double today = std::floor(session.scalar("SELECT TRUNC(SYSDATE) FROM DUAL").toDouble());
    Sequencia rng;
    for (int i = 0; i < 320; ++i) {
        const int estado = i % 10;
        const int empresa = 1 + i % 4;
        const int fornecedor = kFornecedores[std::size_t(rng.range(0, 11))];
        const bool dolar = i % 25 == 7;
        const char* origem = i % 40 == 13   ? "L"
                             : i % 30 == 11 ? "T"
                             : i % 12 == 5  ? "M"
                             : i % 17 == 3  ? "P"
                                            : "D";
        const int especie = origem[0] == 'L' ? 9 : i % 3 == 0 ? 8 : 7;
        const double emissao = today - rng.range(5, 120);
        double vencimento = estado <= 3 || estado >= 8 ? today + rng.range(1, 60) : today - rng.range(1, 45);
        if (estado == 6 || estado == 7) vencimento = emissao + rng.range(10, 40);
        const double valor = dolar ? rng.range(800, 9000) : rng.range(150, 48000) + rng.range(0, 99) / 100.0;
        const bool liquidado = estado == 6 || estado == 7;
        const double pago = liquidado ? valor : estado == 5 ? std::round(valor * 0.4 * 100) / 100 : 0;
        const char* situacao = estado == 8 ? "A" : estado == 9 ? "V" : "N";
        const double multa = estado == 4 || estado == 5 ? std::round(valor * 2) / 100 : 0;
        const double mora = estado == 4 || estado == 5 ? std::round(valor * 0.033) / 100 : 0;
        const double seq = session.nextValue("NIMBO_FIN.SQ_TITULO_PAGAR");
        const char* obs = kObservacoes[std::size_t(i % 8)];
        Binds b{{"SEQ", Value(seq)},
                {"EMPRESA", Value(empresa)},
                {"LOCAL", Value(empresa == 2 ? 1 : empresa)},
                {"FORNECEDOR", Value(fornecedor)},
                {"NUMERO", Value(std::to_string(10000 + i * 7) + (i % 3 == 1 ? "/1" : ""))},
                {"ESPECIE", Value(especie)},
                {"ORIGEM", Value(origem)},
                {"EMISSAO", Value::date(emissao)},
                {"VENCIMENTO", Value::date(vencimento)},
                {"VALOR", Value(valor)},
                {"PAGO", Value(liquidado ? valor : 0.0)},
                {"BAIXA", liquidado ? Value::date(vencimento - rng.range(0, 3)) : Value()},
                {"MULTA", Value(multa)},
                {"JUROS_MULTA", Value(multa > 0 ? 2.0 : 0.0)},
                {"MORA", Value(mora)},
                {"JUROS_MORA", Value(mora > 0 ? 0.033 : 0.0)},
                {"INDICE", Value(dolar ? 2 : 1)},
                {"SITUACAO", Value(situacao)},
                {"OBS", obs ? Value(obs) : Value()},
                {"TRIBUTACAO", i % 50 == 21 ? Value(9000 + i) : Value()},
                {"PEDIDO", Value(i == 42 ? 1 : 0)},
                {"BANCO_TITULO", i % 6 == 0 ? Value("34191" + std::to_string(700000 + i)) : Value(".")}};
        session.execute(
            R"(INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,
  CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO,
  DATA_VENCIMENTO_ORIGINAL, VALOR, VALOR_PAGO, DATA_BAIXA, MULTA, JUROS_MULTA, MORA_DIARIA, JUROS_MORA,
  CODIGO_INDICE, SITUACAO_APROVACAO, OBSERVACAO, SEQUENCIAL_TRIBUTACAO_ENTRADA, PEDIDO_CHEQUE,
  NUMERO_TITULO_BANCO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, USUARIO_CRIACAO, DATA_CRIACAO, CODIGO_USUARIO)
VALUES (:SEQ, :EMPRESA, :LOCAL, :FORNECEDOR, :NUMERO, :ESPECIE, :ORIGEM, :EMISSAO, :VENCIMENTO,
  :VENCIMENTO, :VALOR, :PAGO, :BAIXA, :MULTA, :JUROS_MULTA, :MORA, :JUROS_MORA, :INDICE, :SITUACAO, :OBS,
  :TRIBUTACAO, :PEDIDO, :BANCO_TITULO, '00', 'P', DECODE(MOD(:SEQ, 3), 0, 'MSANTOS', 'NIMBO'), :EMISSAO, 0))",
            b);
        if (pago > 0) {
            Binds p{{"SEQ", Value(seq)},
                    {"DATA", liquidado ? Value::date(vencimento) : Value::date(today - 2)},
                    {"VALOR", Value(pago)},
                    {"INDICE", Value(dolar ? 2 : 1)}};
            session.execute(
                R"(INSERT INTO NIMBO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO, SEQUENCIAL_TITULO_PAGAR,
  DATA, VALOR, CODIGO_TIPO_BAIXA, MOEDA_PAGAMENTO)
VALUES (NIMBO_FIN.SQ_PAGAMENTO_TITULO.NEXTVAL, :SEQ, :DATA, :VALOR, 'B', :INDICE))",
                p);
        }
        if (estado == 8 || estado == 9) {
            Binds a{{"SEQ", Value(seq)}, {"TIPO", Value(situacao)}, {"DATA", Value::date(emissao + 1.4)}};
            session.execute(R"(INSERT INTO NIMBO_FIN.TITULO_PAGAR_APROVACAO (SEQUENCIAL_TITULO_PAGAR, USUARIO,
  DATA_APROVACAO, TIPO) VALUES (:SEQ, 'NIMBO', :DATA, :TIPO))",
                            a);
        }
        if (estado == 9 && i % 20 == 9) {
            Binds e{{"SEQ", Value(seq)}, {"DATA", Value::date(today - 1)}};
            session.execute(R"(INSERT INTO NIMBO_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO,
  SEQUENCIAL_TITULO_PAGAR, DATA_ENVIO, RETORNO)
VALUES (NIMBO_FIN.SQ_ITEM_PAGAMENTO_ELETRONICO.NEXTVAL, :SEQ, :DATA, NULL))",
                            e);
        }
    }
    session.executeScript(kContratos);
    session.executeScript(kMatriculas);
    // a quarter of the payables come split over costs by one of the tables, those split already
    // keeping their lines
    session.executeScript(kRateio);
    for (auto c = session.query(R"(SELECT SEQUENCIAL_TITULO_PAGAR FROM NIMBO_FIN.TITULO_PAGAR T
 WHERE MOD(SEQUENCIAL_TITULO_PAGAR, 4) = 0 AND ORIGEM <> 'L' AND VALOR > 0
   AND NOT EXISTS (SELECT 1 FROM NIMBO_FIN.CUSTO_TITULO_PAGAR C
                    WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
 ORDER BY SEQUENCIAL_TITULO_PAGAR)");
         c->next();) {
        Binds r{{"TABELA", Value(std::fmod(c->value(0).toDouble(), 8) == 0 ? 2 : 1)},
                {"TITULO", c->value(0)}};
        session.execute(R"(BEGIN NIMBO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(
  P_ID_TABELA_RATEIO => :TABELA, P_SEQUENCIAL_TITULO_PAGAR => :TITULO); END;)",
                        r);
    }
    session.executeScript(kNotasEntrada);
}

} // namespace erp::demo
