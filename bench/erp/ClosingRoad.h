#pragma once
// The closing road on the demo database, shared by the closing benchmark and the many-clients run:
// a database on the file or on the shared server, trips of the transport company with their
// advances and cash expenses, and the closing, undo and list statements as the trip screens send them.

#include "erp/demo/DemoDatabase.h"
#include "erp/packages/Packages.h"
#include "platform/dbserver/Engine.h"
#include "platform/dbserver/Session.h"

#include <filesystem>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace closingroad {

using namespace dbserver;

// The trip list's statement, as the list sends it.
inline const char* const kTripList = R"(SELECT * FROM (
SELECT /*PRG# 8241*/ V.CODIGO_EMPRESA, TO_NUMBER(NULL) SEQUENCIAL_ROMANEIO, V.ID_VIAGEM_TRANSPORTADORA, V.DATA,
       V.SEQUENCIAL_TRANSPORTADORA, V.CODIGO_VEICULO, V.PLACA_VEICULO, V.CODIGO_MOTORISTA, V.KM_INICIAL, V.KM_FINAL,
       V.DATA_SAIDA, V.HORA_SAIDA, V.DATA_RETORNO, V.HORA_RETORNO, V.KM_FINAL - V.KM_INICIAL KM_RODADOS,
       V.VALOR_FRETE, V.DATA_FECHAMENTO_FRETE, V.ID_CATEGORIA_VIAGEM, C.CODIGO COD_CATEGORIA, C.DESCRICAO CATEGORIA,
       T.RAZAO_SOCIAL, SUBSTR(NIMBO_FRO.DESCRICAO_EQUIPAMENTO(V.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO,
       F.NOME MOTORISTA_NOME, 0 ENTREGAS, V.NUMERO_VALE, V.OBSERVACOES, V.CODIGO_EMPRESA_LOCAL
  FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA V, NIMBO_VEN.TRANSPORTADORA T, NIMBO_RH.FUNCIONARIO F,
       NIMBO_FRO.CATEGORIA_VIAGEM C
 WHERE T.SEQUENCIAL_TRANSPORTADORA = V.SEQUENCIAL_TRANSPORTADORA
   AND F.CODIGO_FUNCIONARIO(+) = V.CODIGO_MOTORISTA
   AND C.ID_CATEGORIA_VIAGEM(+) = V.ID_CATEGORIA_VIAGEM
   AND V.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL
   AND V.CODIGO_EMPRESA = :EMPRESA
   AND (:SITUACAO = 'A'
        OR (:SITUACAO = 'P' AND V.DATA_FECHAMENTO_FRETE IS NULL)
        OR (:SITUACAO = 'F' AND V.DATA_FECHAMENTO_FRETE IS NOT NULL))
))";

inline const char* const kClose =
    "Begin \n  nimbo_ven.pkg_viagem_transportadora.fechar_viagem(:id_viagem_transportadora,  \n"
    ":data_vencimento,\n:codigo_empenho,\n:codigo_objeto_custo,\n:sequencial_especie_titulo,\n"
    ":codigo_historico,\n:sequencial_conta_corrente,\n:data);\nCommit; \nEnd; ";
inline const char* const kUndo =
    "Begin \nNimbo_Ven.Pkg_viagem_transportadora.defazer_fechamento_viagem(:id_viagem_transportadora); "
    "\nCommit; \nEnd; ";

// A database of the demo: a temporary file, or a database of this run on the server that
// FV_TEST_POSTGRESQL names (scripts/with-postgresql). `available` is false without that server.
struct Database
{
    std::string where;
    std::string name;
    std::unique_ptr<Engine> admin;
    bool available = false;

    explicit Database(bool postgresql)
    {
        name = "fv_bench_fecha_" + std::to_string(::getpid());
        if (!postgresql) {
            where = (std::filesystem::temp_directory_path() / (name + ".db")).string();
            removeFiles();
        } else {
            const char* server = std::getenv("FV_TEST_POSTGRESQL");
            if (!server || !isConnectionString(server)) return;
            SessionOptions a;
            a.path = server;
            admin = openPgEngine(nullptr, a);
            admin->exec("DROP DATABASE IF EXISTS " + name);
            admin->exec("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
            const std::string s = server;
            const std::size_t slash = s.find('/', s.find("//") + 2);
            const std::size_t query = s.find('?', slash);
            where = s.substr(0, slash + 1) + name + (query == std::string::npos ? "" : s.substr(query));
        }
        erp::demo::buildDemoDatabase(where);
        available = true;
    }
    ~Database()
    {
        if (admin)
            admin->exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        else
            removeFiles();
    }
    void removeFiles() const
    {
        for (const char* suffix :
             {"", "-wal", "-shm", "-journal", "-queue", "-sequences", "-sequences-wal", "-sequences-shm"})
            std::remove((where + suffix).c_str());
    }
    std::unique_ptr<Session> open(const std::string& user = "NIMBO") const
    {
        SessionOptions o;
        o.path = where;
        o.user = user;
        auto s = Session::open(o);
        erp::packages::registerPackages(*s);
        return s;
    }
};

// What a closing with a positive TOTAL needs, read from the demo: the transport company's account
// and a history of money in.
struct CashParameters
{
    Value conta, historico;
    explicit CashParameters(Session& s)
    {
        conta = s.scalar("SELECT MIN(SEQUENCIAL_CONTA_CORRENTE) FROM NIMBO_FIN.CONTA_CORRENTE "
                         "WHERE CODIGO_EMPRESA = 3 AND ATIVA = 'S'");
        historico = s.scalar("SELECT MIN(CODIGO_HISTORICO_BANCARIO) FROM NIMBO_FIN.HISTORICO_BANCARIO "
                             "WHERE TRANSFERENCIA = 0 AND CODIGO_ESPECIE_MOVIMENTO = 'C'");
    }
};

// A pending trip of the transport company with an advance of `advance` and `items` cash expenses
// of 1,00 each (no advance for 0): its TOTAL is advance - items.
inline std::int64_t addTrip(Session& s, double advance, int items)
{
    const std::int64_t id = s.nextValue("NIMBO_VEN.SQ_VIAGEM_TRANSPORTADORA");
    const double today = std::floor(s.now());
    s.startTransaction();
    Binds t{{"ID", Value(id)}, {"DATA", Value::date(today)}};
    s.execute(
        "INSERT INTO NIMBO_VEN.VIAGEM_TRANSPORTADORA (ID_VIAGEM_TRANSPORTADORA, CODIGO_EMPRESA, "
        "CODIGO_EMPRESA_LOCAL, DATA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, PLACA_VEICULO, "
        "CODIGO_MOTORISTA, KM_INICIAL, KM_FINAL, DATA_SAIDA, DATA_RETORNO, VALOR_FRETE) "
        "SELECT :ID, 3, 3, :DATA, 3, CODIGO_EQUIPAMENTO, NUMERO_PLACA, 1, 1000, 2000, :DATA - 2, :DATA, 0 "
        "FROM NIMBO_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 101",
        t);
    Binds h{{"ID", Value(id)}};
    const Value controle = s.scalar(
        "SELECT SEQUENCIAL_CONTROLE FROM NIMBO_FRO.LANCAMENTO_DESPESA WHERE ID_VIAGEM_TRANSPORTADORA = :ID",
        h);
    const Value tipo =
        s.scalar("SELECT MIN(SEQUENCIAL_TIPO_DESPESA) FROM NIMBO_FRO.TIPO_DESPESA WHERE TIPO_DESPESA = 'D'");
    const Value grupo =
        s.scalar("SELECT ID_GRUPO_DESPESA FROM NIMBO_FRO.TIPO_DESPESA WHERE SEQUENCIAL_TIPO_DESPESA = :T",
                 Binds{{"T", tipo}});
    const Value fornecedor = s.scalar("SELECT MIN(CODIGO_FORNECEDOR) FROM NIMBO_MAT.FORNECEDOR");
    for (int i = 0; i < items; ++i) {
        Binds b{{"ID", Value(s.nextValue("NIMBO_FRO.SQ_ITEM_LANCAMENTO_DESPESA"))},
                {"CONTROLE", controle},
                {"TIPO", tipo},
                {"GRUPO", grupo},
                {"FORNECEDOR", fornecedor}};
        s.execute(
            "INSERT INTO NIMBO_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, "
            "SEQUENCIAL_TIPO_DESPESA, CODIGO_FORNECEDOR, QUANTIDADE, VALOR_DESPESA, ID_GRUPO_DESPESA, "
            "VALOR_UNITARIO) VALUES (:ID, :CONTROLE, :TIPO, :FORNECEDOR, 1, 1, :GRUPO, 1)",
            b);
    }
    if (advance > 0) {
        const std::int64_t adiantamento = s.nextValue("NIMBO_FIN.SQ_ADIANTAMENTO_FORNECEDOR");
        Binds a{{"ID", Value(adiantamento)},
                {"VALOR", Value(advance)},
                {"VIAGEM", Value(id)},
                {"FORNECEDOR", fornecedor}};
        s.execute(
            "INSERT INTO NIMBO_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, CODIGO_EMPRESA, "
            "CODIGO_FORNECEDOR, DATA_CRIACAO, USUARIO_CRIACAO, VALOR_ADIANTAMENTO) VALUES (:ID, 3, "
            ":FORNECEDOR, "
            "SYSDATE, USER, :VALOR)",
            a);
        s.execute(
            "INSERT INTO NIMBO_VEN.ADIANTAMENTO_VIAGEM (ID_ADIANTAMENTO_VIAGEM, ID_VIAGEM_TRANSPORTADORA, "
            "ID_ADIANTAMENTO_FORNECEDOR) VALUES (NIMBO_VEN.SQ_ADIANTAMENTO_VIAGEM.NEXTVAL, :VIAGEM, :ID)",
            a);
    }
    s.commit();
    return id;
}

// The closing block's binds for a positive TOTAL, the others typed NULLs, as the trip detail binds them.
inline Binds closingBinds(std::int64_t trip, const CashParameters& p, double today)
{
    return Binds{{"id_viagem_transportadora", Value(trip)},
                 {"data_vencimento", Value()},
                 {"codigo_empenho", Value()},
                 {"codigo_objeto_custo", Value()},
                 {"sequencial_especie_titulo", Value()},
                 {"codigo_historico", p.historico},
                 {"sequencial_conta_corrente", p.conta},
                 {"data", Value::date(today)}};
}

} // namespace closingroad
