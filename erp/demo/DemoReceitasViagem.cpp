#include "erp/demo/DemoReceitasViagem.h"

#include "platform/dbserver/Session.h"

#include <cstdint>
#include <vector>

namespace erp::demo {

using dbserver::Binds;
using dbserver::Session;
using dbserver::Value;

void addDemoTripRevenues(Session& s)
{
    // a type kept for the record only: the nights in the cab are counted, never paid, and have no group
    Binds tipo{{"ID", Value(s.nextValue("NIMBO_FRO.SQ_TIPO_DESPESA"))}};
    s.execute(
        "INSERT INTO NIMBO_FRO.TIPO_DESPESA (SEQUENCIAL_TIPO_DESPESA, CODIGO_DESPESA, DESCRICAO, "
        "TIPO_DESPESA, ID_GRUPO_DESPESA, SOLICITA_QUANTIDADE, SOLICITA_VALOR, COMBUSTIVEL) VALUES (:ID, "
        "602, 'PERNOITE NA CABINE (CONTROLE)', 'M', NULL, 1, 0, 0)",
        tipo);
    for (const std::int64_t company : {1, 3}) {
        Binds e{{"E", Value(company)}};
        auto trip = s.query("SELECT PLACA_VEICULO, CODIGO_MOTORISTA, CODIGO_VEICULO "
                            "FROM NIMBO_VEN.VIAGEM_TRANSPORTADORA WHERE CODIGO_EMPRESA = :E "
                            "AND OBSERVACOES = 'Carga cancelada pelo cliente.'",
                            e);
        if (!trip->next()) continue;
        const Value plate = trip->value(0), driver = trip->value(1), truck = trip->value(2);
        Binds other{{"E", Value(company)}, {"PLACA", plate}, {"MOTORISTA", driver}};
        const Value otherPlate = s.scalar("SELECT MIN(NUMERO_PLACA) FROM NIMBO_FRO.EQUIPAMENTO "
                                          "WHERE CODIGO_EMPRESA = :E AND NUMERO_PLACA <> :PLACA",
                                          other);
        const Value otherDriver = s.scalar(
            "SELECT MIN(CODIGO_FUNCIONARIO) FROM NIMBO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO <> :MOTORISTA",
            other);
        std::vector<Value> documents;
        auto c =
            s.query("SELECT ID_FRETE_CTRC FROM NIMBO_PEC.FRETE_CTRC "
                    "WHERE CODIGO_EMPRESA = :E AND ID_VIAGEM_TRANSPORTADORA IS NULL ORDER BY ID_FRETE_CTRC",
                    e);
        while (c->next())
            documents.push_back(c->value(0));
        for (std::size_t i = 0; i < documents.size(); ++i) {
            // three of every six on the trip's truck and driver, then another truck, another driver
            // and a document that names neither
            const std::size_t k = i % 6;
            Binds b{{"ID", documents[i]},
                    {"PLACA", k == 5   ? Value()
                              : k == 3 ? otherPlate
                                       : plate},
                    {"MOTORISTA", k == 5   ? Value()
                                  : k == 4 ? otherDriver
                                           : driver},
                    {"VEICULO", k == 5 || k == 3 ? Value() : truck}};
            s.execute("UPDATE NIMBO_PEC.FRETE_CTRC SET PLACA = :PLACA, CODIGO_MOTORISTA = :MOTORISTA, "
                      "CODIGO_VEICULO = :VEICULO WHERE ID_FRETE_CTRC = :ID",
                      b);
        }
    }
}

} // namespace erp::demo
