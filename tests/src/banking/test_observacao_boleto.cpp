// The slip observation's variables: their values and formats, the two flags, the order in which a
// failing group leaves its variable and the next group goes on.

#include "src/banking/ObservacaoBoleto.h"
#include "src/slipengine/Datas.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A slip row with a value for each variable that is not a lookup. The discount date is given as a
// date and the protest date as text, since both forms must come out as dd/mm/yyyy. 1.6235 has more
// than two decimals so that the cut to 1,62 can be seen.
TLinhaBoleto linha()
{
    TLinhaBoleto l;
    l.define(u"DESCONTO_ABATIMENTO"_s, 1500.0);
    l.define(u"VALOR_MULTA"_s, 97.41);
    l.define(u"DIAS_PROTESTO"_s, 5.0);
    l.define(u"MULTA"_s, 2.0);
    l.define(u"MORA_DIARIA"_s, 1.6235);
    l.define(u"PERCENTUAL_MORA_DIARIA"_s, 0.33);
    l.define(u"VALOR_DESCONTO"_s, 1234.5);
    l.define(u"DESCONTO"_s, 2.5);
    l.define(u"DATA_DESCONTO"_s, slip::EncodeDate(2027, 1, 5));
    l.define(u"DATA_PROTESTO"_s, u"20/01/2027"_s);
    return l;
}

// The lookups are functions, so a test can replace one with a function that throws. Client and
// agent come from a single call, as a pair.
TBuscasObservacao buscas()
{
    TBuscasObservacao b;
    b.numeroNota = [] { return u"58812"_s; };
    b.numeroPedido = [] { return u"20871"_s; };
    b.clienteAgente = [] { return std::pair(u"101"_s, u"7"_s); };
    return b;
}

TEST(ObservacaoBoleto, VariablesAndFlags)
{
    struct Caso
    {
        const char* caso;
        QString texto;
        int opcao;
        int padrao;
        QString esperado;
        int abatimento, protesto;
    };
    // For the abatement, opcao and padrao decide together: 0 and 1 give the full sentence, 1 and 1
    // give nothing, 1 and 0 give the bare value 1.500,00. For the protest days, padrao 1 gives the
    // sentence and 0 the number. The flags report that the variable occurred in the text, so the
    // abatement flag is 1 even where it was replaced by nothing.
    const Caso casos[] = {
        {"lookups", u"NF <numero nota>, pedido <numero pedido>, cliente <codigo cliente>/<codigo agente>"_s,
         0, 0, u"NF 58812, pedido 20871, cliente 101/7"_s, 0, 0},
        {"percentages with the decimal comma", u"Mora de <percentual mora diaria>% ao dia, multa <multa>%"_s,
         0, 0, u"Mora de 0,33% ao dia, multa 2,00%"_s, 0, 0},
        {"values without thousands, every occurrence",
         u"<valor desconto> <valor desconto> <valor mora diaria>"_s, 0, 0, u"1234,50 1234,50 1,62"_s, 0, 0},
        {"both spellings of the fine's value",
         u"<valor_multa>/<valor multa>/<percentual multa>/<percentual desconto>"_s, 0, 0,
         u"97,41/97,41/2,00/2,50"_s, 0, 0},
        {"dates", u"Desconto até <data desconto>, protesto em <data protesto>"_s, 0, 0,
         u"Desconto até 05/01/2027, protesto em 20/01/2027"_s, 0, 0},
        {"abatement as a sentence, value of the title", u"Obs:<valor abatimento>."_s, 0, 1,
         u"Obs: Conceder Abatimento de R$1.500,00 sobre o Valor do Título."_s, 1, 0},
        {"abatement sentence only for the title's value", u"Obs:<valor abatimento>."_s, 1, 1, u"Obs:."_s, 1,
         0},
        {"abatement as a bare value", u"Abatimento <valor abatimento>"_s, 1, 0, u"Abatimento 1.500,00"_s, 1,
         0},
        {"protest days as a sentence", u"<dias protesto>."_s, 0, 1,
         u"Sujeito a Protesto após 5 dias do Vencimento."_s, 0, 1},
        {"protest days bare", u"Protesto em <dias protesto> dias"_s, 0, 0, u"Protesto em 5 dias"_s, 0, 1},
        {"no variable", u"Não aceitar cheques."_s, 0, 1, u"Não aceitar cheques."_s, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const TObservacaoBoleto o =
            SubstituiVariaveisObservacao(c.texto, linha(), c.opcao, c.padrao, buscas());
        EXPECT_EQ(o.texto, c.esperado);
        EXPECT_EQ(o.ObservacaoValorAbatimento, c.abatimento);
        EXPECT_EQ(o.ObservacaoDiasProtesto, c.protesto);
    }
}

TEST(ObservacaoBoleto, EmptyValuesAndFailingGroups)
{
    // With no values defined, the variables still disappear from the text and both flags are still
    // set. With padrao 1 the protest sentence is dropped as a whole, while with padrao 0 the bare
    // form prints the missing number as 0.
    TLinhaBoleto vazia;
    const TObservacaoBoleto o = SubstituiVariaveisObservacao(
        u"[<dias protesto>][<data desconto>][<valor abatimento>]"_s, vazia, 0, 1, buscas());
    EXPECT_EQ(o.texto, u"[][][]"_s);
    EXPECT_EQ(o.ObservacaoDiasProtesto, 1);
    EXPECT_EQ(o.ObservacaoValorAbatimento, 1);

    EXPECT_EQ(SubstituiVariaveisObservacao(u"[<dias protesto>]"_s, vazia, 0, 0, buscas()).texto, u"[0]"_s);

    // a lookup that fails and a date that cannot be read leave their variables; the others go on
    TBuscasObservacao falha = buscas();
    // The return type is written out because a lambda that only throws would otherwise be deduced
    // as returning void.
    falha.numeroNota = []() -> QString { throw std::runtime_error("ORA-00942"); };
    TLinhaBoleto l = linha();
    // Replaces the valid date set by linha() with text whose day and month are both out of range.
    l.define(u"DATA_DESCONTO"_s, u"32/13/2027"_s);
    const TObservacaoBoleto f = SubstituiVariaveisObservacao(
        u"<numero nota> <numero pedido> <data desconto> <data protesto>"_s, l, 0, 0, falha);
    // The failing lookup comes first and the bad date third, so each has a working variable after
    // it that must still be replaced. The failed ones stay in the text exactly as written, and the
    // exception does not reach the caller.
    EXPECT_EQ(f.texto, u"<numero nota> 20871 <data desconto> 20/01/2027"_s);
}

} // namespace
