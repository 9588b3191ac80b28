// The data classes: presence flags, defaults and ownership.
#include "src/webservices/ContratosGerados.h"
#include "src/webservices/ModulosGerados.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Shared by the tests that count destructions; each of them sets it to zero first, so the order in
// which they run does not matter.
int datasDestruidas = 0;

// Counts its own destruction. The override compiles only because the base destructor is virtual,
// which is also what makes the count work when the object is held as a soap::TXSDateTime.
struct Data : soap::TXSDateTime
{
    ~Data() override { ++datasDestruidas; }
};

} // namespace

TEST(ClassesDosContratos, NewObjectsAreEmptyAndPlainMembersAlwaysWritten)
{
    ws::WS_MDE::NFeStruct n;
    EXPECT_TRUE(n.chave.empty());
    EXPECT_EQ(n.nnf, 0);
    EXPECT_EQ(n.codnf, 0);
    EXPECT_EQ(n.eventos, 0);

    ws::WSIntegracaoRavex::Viagem v;
    EXPECT_FALSE(v.Identificador_Specified());
    EXPECT_EQ(v.IdCliente, 0);
    EXPECT_FALSE(v.EstimativaInicio);
    EXPECT_TRUE(v.Entregas().empty());

    ws::cargo::Veiculo4 veiculo;
    // An enumeration that was not set still reads as a proper value, so only the _Specified flag
    // can tell absent from Tracao.
    EXPECT_EQ(veiculo.TipoVeiculo(), ws::cargo::TipoVeiculo::Tracao); // the first value
    EXPECT_FALSE(veiculo.TipoVeiculo_Specified());
}

TEST(ClassesDosContratos, SettersMarkPresenceForEveryValue)
{
    ws::WS_PamCard::requestTO r;
    EXPECT_FALSE(r.context_Specified());
    EXPECT_FALSE(r.fields_Specified());
    // The flag follows the call, not the value: the empty string here, and the empty array, false
    // and 0 below, all count as present.
    r.Setcontext("");
    EXPECT_TRUE(r.context_Specified());
    r.Setfields({});
    EXPECT_TRUE(r.fields_Specified());

    ws::cargo::RetornoOfboolean2 ret;
    ret.SetObjeto(false);
    ret.SetCodigoMensagem(0);
    EXPECT_TRUE(ret.Objeto_Specified());
    EXPECT_TRUE(ret.CodigoMensagem_Specified());
    // Presence is kept per member, so setting Objeto and CodigoMensagem leaves Status absent.
    EXPECT_FALSE(ret.Status_Specified());
}

TEST(ClassesDosContratos, ReplacingAnObjectMemberFreesTheOldOne)
{
    // Mended: the member owns what it holds, so a replaced object is destroyed at once, not leaked.
    datasDestruidas = 0;
    {
        ws::WSIntegracaoRavex::Viagem v;
        v.EstimativaInicio = soap::Owned<soap::TXSDateTime>(new Data);
        // The first assignment replaces an empty member and destroys nothing; this one destroys
        // the first date, which gives 1.
        v.EstimativaInicio = soap::Owned<soap::TXSDateTime>(new Data);
        EXPECT_EQ(datasDestruidas, 1);
        ws::cargo::Certificado2 c;
        c.SetDataInicio(soap::Owned<soap::TXSDateTime>(new Data));
        // The same replacement through a setter brings the count to 2.
        c.SetDataInicio(soap::Owned<soap::TXSDateTime>(new Data));
        EXPECT_EQ(datasDestruidas, 2);
    }
    // The dates still held by v and c go at the end of the block: 2 replaced + 2 held = 4.
    EXPECT_EQ(datasDestruidas, 4);
}

TEST(ClassesDosContratos, DestroyingATripDestroysWhatItOwns)
{
    datasDestruidas = 0;
    {
        ws::WSIntegracaoRavex::Viagem v;
        soap::ObjectArray<ws::WSIntegracaoRavex::Entrega> entregas;
        // The raw pointer serves to fill the delivery; ownership passes to the array at push_back,
        // so nothing here may delete it.
        auto* e = new ws::WSIntegracaoRavex::Entrega;
        e->EstimativaFim = soap::Owned<soap::TXSDateTime>(new Data);
        soap::ObjectArray<ws::WSIntegracaoRavex::NotaFiscal> notas;
        auto* nf = new ws::WSIntegracaoRavex::NotaFiscal;
        nf->EstimativaInicio = soap::Owned<soap::TXSDateTime>(new Data);
        notas.push_back(soap::Owned<ws::WSIntegracaoRavex::NotaFiscal>(nf));
        notas.push_back({}); // an absent element is skipped
        e->SetNotasFiscais(std::move(notas));
        entregas.push_back(soap::Owned<ws::WSIntegracaoRavex::Entrega>(e));
        v.SetEntregas(std::move(entregas));
        v.InicioCarregamento = soap::Owned<soap::TXSDateTime>(new Data);
    }
    // One date each in the trip, its delivery and the delivery's invoice: 1 + 1 + 1, reached
    // through two nested arrays.
    EXPECT_EQ(datasDestruidas, 3);
}

TEST(ClassesDosContratos, DocumentReferenceOutlivesTheContract)
{
    auto doc = std::make_shared<soap::IXMLDocument>();
    {
        auto r = std::make_unique<ws::WSIntegracaoRavex::sgrAdicionarProgramacaoResult>();
        auto ds = std::make_unique<ws::WSIntegracaoRavex::ReturnDataset>();
        ds->schema = doc;
        r->SetReturnDataset(soap::Owned<ws::WSIntegracaoRavex::ReturnDataset>(std::move(ds)));
        // One reference is the local doc, the other the schema member. Handing the data set over
        // to the result moves it and adds no reference.
        EXPECT_EQ(doc.use_count(), 2);
    }
    EXPECT_EQ(doc.use_count(), 1);
}

TEST(ClassesDosContratos, ElementClassesDeriveFromTheirTypeClasses)
{
    // The first argument is the base. The inner parentheses are needed because the macro would
    // otherwise split its argument at the template's comma.
    EXPECT_TRUE((std::is_base_of_v<ws::WSIntegracaoRavex::Retorno2, ws::WSIntegracaoRavex::Retorno>));
    EXPECT_TRUE((std::is_base_of_v<ws::cargo::Veiculo4, ws::WSCargas::Veiculo2>));
    EXPECT_TRUE((std::is_same_v<ws::WSNFe::Veiculo2, ws::cargo::Veiculo4>));
    EXPECT_TRUE((std::is_base_of_v<ws::cargo::Veiculo4, ws::WSNFe::Veiculo>));
    // the CT-e service exchanges the names of the two result centres
    EXPECT_TRUE((std::is_same_v<ws::WSCTe::CentroResultado4, ws::cargo::CentroResultado3>));
    EXPECT_TRUE((std::is_same_v<ws::WSCTe::CentroResultado3, ws::cargo::CentroResultado4>));
    // A shared name with a number added proves no kinship: these two classes are unrelated, unlike
    // Retorno and Retorno2 above.
    EXPECT_FALSE(
        (std::is_base_of_v<ws::WSIntegracaoRavex::ReturnDataset, ws::WSIntegracaoRavex::ReturnDataset2>));
}

TEST(ClassesDosContratos, EnumerationValuesKeepTheServicesSpelling)
{
    // The accented enumerators must compile as written, and the numbers fix their positions. The
    // catch-all value has no common place: it is 15, 0 and 1 in the three enumerations below.
    EXPECT_EQ(static_cast<int>(ws::cargo::TipoContaBanco::Poupança), 2);
    EXPECT_EQ(static_cast<int>(ws::cargo::TipoEmbarcacao::LançamentoDeLinhas), 50);
    EXPECT_EQ(static_cast<int>(ws::cargo::SituacaoCarga::Todas), 15);
    EXPECT_EQ(static_cast<int>(ws::cargo::StatusMDFe::Todos), 0);
    EXPECT_EQ(static_cast<int>(ws::cargo::TipoModeloVeicularCarga::Todos), 1);
}
