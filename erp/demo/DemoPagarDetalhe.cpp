#include "erp/demo/DemoPagarDetalhe.h"

#include "platform/dbserver/Session.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace erp::demo {

using dbserver::Binds;
using dbserver::Session;
using dbserver::Value;

namespace {

// Kind 7 is MSANTOS's alone; 8 marks an advance compensated by hand in every company.
const char* const kOcorrencias = R"(
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES (2, 2, 'ALTERAR NÚMERO DO TÍTULO', 'C', 'U', NULL, 1, 1);
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES (3, 3, 'ALTERAR NÚMERO NO BANCO', 'C', 'R', NULL, 1, 1);
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES (4, 4, 'CONTATO COM O FORNECEDOR', 'C', NULL, NULL, 0, 1);
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES (5, 5, 'TÍTULO CONFERIDO', NULL, NULL, NULL, 0, 0);
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES (6, 6, 'AGUARDANDO NOTA FISCAL', 'V', NULL, NULL, 0, 1);
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES (7, 7, 'PRORROGAÇÃO DE VENCIMENTO', 'D', NULL, NULL, 1, 1);
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR (CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, TIPO_MODIFICACAO, ATUALIZA_TITULO, COMPLEMENTO) VALUES (8, 8, 'ADIANTAMENTO COMPENSADO', NULL, NULL, NULL, 0, 0);
INSERT INTO NIMBO_FIN.OCORRENCIA_PAGAR_USUARIO (ID_OCORRENCIA_PAGAR, USUARIO) VALUES (7, 'MSANTOS');
UPDATE NIMBO_FIN.PARAMETROS SET OCORRENCIA_ADIANTAMENTO = 8;
UPDATE NIMBO_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = 1 WHERE USERNAME = 'NIMBO';
INSERT INTO NIMBO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO) VALUES (1, 'MATERIAIS DE CONSUMO');
INSERT INTO NIMBO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO) VALUES (2, 'EMBALAGENS');
UPDATE NIMBO_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 1 + MOD(SEQUENCIAL_NOTA_ENTRADA, 2);
INSERT INTO NIMBO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, NUMERO_ORDEM_COMPRA) SELECT SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, 7000 + MOD(SEQUENCIAL_NOTA_ENTRADA, 900) FROM NIMBO_MAT.NOTA_ENTRADA;
INSERT INTO NIMBO_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, SEQUENCIAL_NOTA_ENTRADA, NUMERO_ORDEM_COMPRA) SELECT 100000 + SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, 7900 + MOD(SEQUENCIAL_NOTA_ENTRADA, 90) FROM NIMBO_MAT.NOTA_ENTRADA WHERE MOD(SEQUENCIAL_NOTA_ENTRADA, 3) = 0;
)";

Value bytes(const std::string& s)
{
    return Value(dbserver::Blob{std::vector<std::uint8_t>(s.begin(), s.end())});
}

void anexo(Session& s, const char* tabela, const char* chave, const Value& titulo, const char* descricao,
           const char* nome, const std::string& conteudo)
{
    const std::string t = tabela;
    const bool nota = t.find("NOTA") != std::string::npos;
    Binds b{{"ID", Value(s.nextValue(nota ? "NIMBO_MAT.SQ_NOTA_ENTRADA_ANEXOS"
                                          : "NIMBO_FIN.SQ_TITULO_PAGAR_ANEXOS"))},
            {"CHAVE", titulo},
            {"DESCRICAO", Value(descricao)},
            {"NOME", Value(nome)},
            {"ARQUIVO", bytes(conteudo)}};
    s.execute("INSERT INTO " + t + " (" + (nota ? "ID_NOTA_ENTRADA_ANEXOS" : "ID_TITULO_PAGAR_ANEXOS") +
                  ", " + chave +
                  ", DESCRICAO, NOME_ARQUIVO, ARQUIVO) VALUES (:ID, :CHAVE, :DESCRICAO, :NOME, :ARQUIVO)",
              b);
}

void ocorrencia(Session& s, const Value& titulo, int kind, double dias, const char* complemento,
                const char* observacao, const char* usuario)
{
    // the days are taken off on this side: a bind subtracted from a date reads as a number on the
    // shared server
    const Value hoje = s.scalar("SELECT SYSDATE FROM DUAL");
    const double agora = hoje.isDate() ? hoje.days() : hoje.real();
    Binds b{{"ID", Value(s.nextValue("NIMBO_FIN.SQ_HISTORICO_OCORRENCIA"))},
            {"TITULO", titulo},
            {"KIND", Value(kind)},
            {"DIA", Value::date(std::floor(agora) - dias)},
            {"MOMENTO", Value::date(agora - dias)},
            {"COMPLEMENTO", Value(complemento)},
            {"OBS", observacao ? Value(observacao) : Value()},
            {"USUARIO", Value(usuario)}};
    s.execute(R"(INSERT INTO NIMBO_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, SEQUENCIAL_TITULO_PAGAR,
  CODIGO_OCORRENCIA, ID_OCORRENCIA_PAGAR, DATA, DATA_CRIACAO, COMPLEMENTO, OBSERVACAO, USUARIO)
VALUES (:ID, :TITULO, :KIND, :KIND, :DIA, :MOMENTO, :COMPLEMENTO, :OBS, :USUARIO))",
              b);
}

} // namespace

void addDemoPayableDetail(Session& session)
{
    session.executeScript(kOcorrencias);
    // the open payable typed by hand with the highest key of the head office: its history and files
    const Value titulo = session.scalar(R"(SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM NIMBO_FIN.TITULO_PAGAR
 WHERE CODIGO_EMPRESA = 1 AND ORIGEM = 'D' AND DATA_BAIXA IS NULL AND SITUACAO_APROVACAO = 'N'
   AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL)");
    if (!titulo.isNull()) {
        ocorrencia(session, titulo, 4, 6, "Fornecedor confirmou a entrega",
                   "Falei com o setor financeiro do fornecedor por telefone; a entrega das embalagens foi "
                   "confirmada para a próxima semana e o boleto será reenviado por e-mail.",
                   "NIMBO");
        ocorrencia(session, titulo, 5, 3, ".", nullptr, "MSANTOS");
        ocorrencia(session, titulo, 6, 1, ".", "Nota fiscal ainda não recebida.", "NIMBO");
        anexo(session, "NIMBO_FIN.TITULO_PAGAR_ANEXOS", "SEQUENCIAL_TITULO_PAGAR", titulo,
              "Orçamento aprovado", "orcamento_embalagens.txt",
              "Orçamento 118/2026\nEmbalagens a vácuo, 4.000 unidades\nValor: R$ 12.480,00\n");
        anexo(session, "NIMBO_FIN.TITULO_PAGAR_ANEXOS", "SEQUENCIAL_TITULO_PAGAR", titulo,
              "Planilha de entregas", "entregas.csv", "Data;Quantidade\n01/12/2026;2000\n08/12/2026;2000\n");
    }
    // the first invoice payable's invoice: its scanned copy, and the payable's own receipt
    const Value nota = session.scalar(R"(SELECT MIN(T.SEQUENCIAL_NOTA_ENTRADA) FROM NIMBO_FIN.TITULO_PAGAR T
 WHERE T.ORIGEM = 'M' AND T.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL)");
    if (!nota.isNull()) {
        anexo(session, "NIMBO_MAT.NOTA_ENTRADA_ANEXOS", "SEQUENCIAL_NOTA_ENTRADA", nota, "DANFE digitalizado",
              "danfe.txt", "DANFE - documento auxiliar da nota fiscal eletrônica\n");
        Binds n{{"NOTA", nota}};
        const Value doTitulo = session.scalar("SELECT MIN(SEQUENCIAL_TITULO_PAGAR) FROM "
                                              "NIMBO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA",
                                              n);
        anexo(session, "NIMBO_FIN.TITULO_PAGAR_ANEXOS", "SEQUENCIAL_TITULO_PAGAR", doTitulo,
              "Canhoto de entrega", "canhoto.txt", "Recebido em boas condições.\n");
    }
    // two open payables of company 4 converted into one new payable
    auto origens =
        session.query(R"(SELECT SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_FORNECEDOR FROM NIMBO_FIN.TITULO_PAGAR
 WHERE CODIGO_EMPRESA = 4 AND ORIGEM = 'D' AND DATA_BAIXA IS NULL AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL
   AND CODIGO_INDICE = 1
 ORDER BY SEQUENCIAL_TITULO_PAGAR DESC)");
    std::vector<std::pair<Value, double>> itens;
    Value fornecedor;
    while (itens.size() < 2 && origens->next()) {
        itens.emplace_back(origens->value(0), origens->value(1).toDouble());
        fornecedor = origens->value(2);
    }
    if (itens.size() == 2) {
        const double conversao = 9000;
        const double destino = session.nextValue("NIMBO_FIN.SQ_TITULO_PAGAR");
        // the second origin taken in half
        const double meio = std::floor(itens[1].second * 50) / 100;
        Binds c{{"CONV", Value(conversao)},
                {"DEST", Value(destino)},
                {"FORN", fornecedor},
                {"VALOR", Value(itens[0].second + meio)}};
        session.execute(
            "INSERT INTO NIMBO_FIN.CONVERSAO_TITULO_PAGAR (SEQUENCIAL_CONVERSAO, CODIGO_EMPRESA, DATA) "
            "VALUES (:CONV, 4, TRUNC(SYSDATE) - 2)",
            c);
        session.execute(
            R"(INSERT INTO NIMBO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,
  CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, DATA_VENCIMENTO,
  DATA_VENCIMENTO_ORIGINAL, VALOR, CODIGO_INDICE, SITUACAO_APROVACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO,
  USUARIO_CRIACAO, DATA_CRIACAO, CODIGO_USUARIO)
VALUES (:DEST, 4, 4, :FORN, 'CONV-' || TO_CHAR(:CONV), 8, 'O', TRUNC(SYSDATE) - 2, TRUNC(SYSDATE) + 45,
  TRUNC(SYSDATE) + 45, :VALOR, 1, 'N', '00', 'P', 'NIMBO', TRUNC(SYSDATE) - 2, 0))",
            c);
        for (std::size_t i = 0; i < itens.size(); ++i) {
            // keys far above what the sequence gives
            Binds it{{"ITEM", Value(double(9001 + i))},
                     {"CONV", Value(conversao)},
                     {"ORIG", itens[i].first},
                     {"DEST", Value(destino)},
                     {"VALOR", Value(i == 0 ? itens[0].second : meio)}};
            session.execute(
                R"(INSERT INTO NIMBO_FIN.ITEM_CONVERSAO_PAGAR (SEQUENCIAL_ITEM_CONVERSAO, SEQUENCIAL_CONVERSAO,
  SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO, VALOR) VALUES (:ITEM, :CONV, :ORIG, :DEST, :VALOR))",
                it);
        }
    }
}

} // namespace erp::demo
