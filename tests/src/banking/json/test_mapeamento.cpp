// The column-to-JSON mapping entry and the release of a mapping list.

#include "src/banking/json/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Mapeamento, EntriesKeepWhatTheyWereMadeWith)
{
    auto* lista = new TListaMapeamento;
    lista->AddObject(u"VALOR"_s, std::make_unique<TDeDadosParaJSON>(u"VALOR"_s, u"TituloValor"_s, tpMoney));
    // a request field that no column feeds
    lista->AddObject(QString(),
                     std::make_unique<TDeDadosParaJSON>(QString(), u"TituloLocalPagamento"_s, tpString));
    lista->AddObject(u"SEM_ENTRADA"_s, nullptr);

    EXPECT_EQ(lista->Count(), 3);
    EXPECT_EQ(lista->IndexOf(u"valor"_s), 0);
    EXPECT_EQ(lista->IndexOf(u"FALTA"_s), -1);
    const TDeDadosParaJSON* vazio = lista->Objects(lista->IndexOf(QString()));
    EXPECT_EQ(vazio->NomeColunaAPI(), u"TituloLocalPagamento"_s);
    EXPECT_EQ(vazio->TipoDoCampoJSON(), tpString);
    EXPECT_TRUE(vazio->NomeColunaDataSet().isEmpty());
    EXPECT_EQ(int(tpMoney), 6);

    liberarListaMapeamento(lista);
    EXPECT_EQ(lista, nullptr);
    // a list never filled is skipped
    liberarListaMapeamento(lista);
    EXPECT_EQ(lista, nullptr);
}

} // namespace
