// The bar code, its typeable line, the element pattern and the picture, the checks of codes and
// lines from outside, and a property over random titles of every bank.
#include "tests/support/slipengine/Apoio.h"

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/CodigoBarra.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Modulos.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

using namespace slip;

namespace {

// The sample title with the fields that a bank holds in fewer positions made to fit them.
TslTitulo tituloQueCabe(const std::string& banco)
{
    apoio::Dados d;
    if (banco == "001" || banco == "004" || banco == "237" || banco == "329" || banco == "457") d.Cart = "09";
    if (banco == "748" || banco == "756") d.Cart = "9";
    if (banco == "748") d.CC = "54321";
    if (banco == "104" || banco == "756") d.CC = "654321";
    if (banco == "453") d.Ag = "234";
    if (banco == "004" || banco == "453" || banco == "756") d.NN = "2345678";
    return apoio::titulo(banco, d);
}

TEST(CodigoBarra, WorkedExampleOfBank341)
{
    TslTitulo t = apoio::titulo(
        "341", {.Ag = "57", .Cta = "12345", .Cart = "109", .NN = "12345678", .CC = "12345", .DCC = "7"});
    t.DataVencimento = EncodeDate(2023, 5, 10);
    t.ValorDocumento = Currency(1234.56);
    const TslCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo(), "34196934600001234561091234567800057123457000");
    EXPECT_EQ(cb.LinhaDigitavel(),
              std::string_view("34191.09123 34567.800056 71234.570001 6 93460000123456"));
    EXPECT_EQ(cb.LinhaDigitavel().size(), 54u);
}

// A nosso número that its bank's field cannot hold would give the bar code of another title: it is
// refused, in the free field, its digit and the layouts alike; leading zeros beyond the field go.
TEST(CodigoBarra, NossoNumeroLongerThanItsFieldIsRefused)
{
    const std::string codigo = std::string(apoio::titulo("341").CodigoBarra().Codigo());
    const std::pair<const char*, const char*> casos[] = {
        {"341", "123456789012"},       // 8 positions
        {"756", "12345678"},           // 7
        {"104", "123456789012345678"}, // 17, inside the digit of the free field too
    };
    for (const auto& caso : casos) {
        const std::string banco = caso.first, nn = caso.second;
        TslTitulo t = tituloQueCabe(banco);
        t.NossoNumero = nn;
        t.SeuNumero = "NF-7";
        const std::string esperado = std::string("O campo nosso número do título (Nosso número: ") + nn +
                                     " / Seu número: NF-7) contém \"" + nn + "\", que não cabe nas ";
        const std::string e = apoio::erro([&] { t.CodigoBarra(); });
        EXPECT_TRUE(e.starts_with(esperado)) << e;
        EXPECT_TRUE(e.ends_with(std::string(" posições do código de barras do banco ") + banco)) << e;
        EXPECT_EQ(apoio::erro([&] { ProcurarBanco(banco)->GetCampoLivreCodigoBarra(t); }), e);
    }
    EXPECT_EQ(apoio::titulo("341", {.NN = "0000012345678"}).CodigoBarra().Codigo(), codigo);
    // The ASBACE key of the last bar code stays when the next is refused.
    TslTitulo t = apoio::titulo("021");
    const std::string chave = (t.CodigoBarra(), t.Boleto().ChaveASBACE);
    t.NossoNumero = "9" + std::string(20, '1');
    EXPECT_FALSE(apoio::erro([&] { t.CodigoBarra(); }).empty());
    EXPECT_EQ(t.Boleto().ChaveASBACE, chave);
}

// The fields a bar code is assembled from, each with the name its messages give it.
struct Campo
{
    const char* nome;
    void (*definir)(TslTitulo&, const std::string&);
    std::string (*ler)(const TslTitulo&);
};

const Campo kCampos[] = {
    {"nosso número", [](TslTitulo& t, const std::string& v) { t.NossoNumero = v; },
     [](const TslTitulo& t) { return t.NossoNumero.str(); }},
    {"carteira", [](TslTitulo& t, const std::string& v) { t.Carteira = v; },
     [](const TslTitulo& t) { return t.Carteira.str(); }},
    {"agência", [](TslTitulo& t, const std::string& v) { t.Cedente().ContaBancaria().CodigoAgencia = v; },
     [](const TslTitulo& t) { return t.Cedente().ContaBancaria().CodigoAgencia.str(); }},
    {"dígito da agência",
     [](TslTitulo& t, const std::string& v) { t.Cedente().ContaBancaria().DigitoAgencia = v; },
     [](const TslTitulo& t) { return t.Cedente().ContaBancaria().DigitoAgencia.str(); }},
    {"conta", [](TslTitulo& t, const std::string& v) { t.Cedente().ContaBancaria().NumeroConta = v; },
     [](const TslTitulo& t) { return t.Cedente().ContaBancaria().NumeroConta.str(); }},
    {"dígito da conta",
     [](TslTitulo& t, const std::string& v) { t.Cedente().ContaBancaria().DigitoConta = v; },
     [](const TslTitulo& t) { return t.Cedente().ContaBancaria().DigitoConta.str(); }},
    {"código do beneficiário", [](TslTitulo& t, const std::string& v) { t.Cedente().CodigoCedente = v; },
     [](const TslTitulo& t) { return t.Cedente().CodigoCedente.str(); }},
    {"dígito do código do beneficiário",
     [](TslTitulo& t, const std::string& v) { t.Cedente().DigitoCodigoCedente = v; },
     [](const TslTitulo& t) { return t.Cedente().DigitoCodigoCedente.str(); }},
    {"código do convênio",
     [](TslTitulo& t, const std::string& v) { t.Cedente().Convenio().CodigoConvenio = v; },
     [](const TslTitulo& t) { return t.Cedente().Convenio().CodigoConvenio; }},
    {"código da empresa no banco",
     [](TslTitulo& t, const std::string& v) { t.Cedente().Convenio().CodigoEmpresaBanco = v; },
     [](const TslTitulo& t) { return t.Cedente().Convenio().CodigoEmpresaBanco; }},
    {"posto da agência",
     [](TslTitulo& t, const std::string& v) { t.Cedente().ContaBancaria().Boleto().PostoAgencia = v; },
     [](const TslTitulo& t) { return t.Cedente().ContaBancaria().Boleto().PostoAgencia; }},
    {"tipo do contrato",
     [](TslTitulo& t, const std::string& v) { t.Cedente().ContaBancaria().Boleto().TipoContrato = v; },
     [](const TslTitulo& t) { return t.Cedente().ContaBancaria().Boleto().TipoContrato; }},
    {"número do contrato",
     [](TslTitulo& t, const std::string& v) { t.Cedente().ContaBancaria().Boleto().NumeroContrato = v; },
     [](const TslTitulo& t) { return t.Cedente().ContaBancaria().Boleto().NumeroContrato; }},
    {"dígito do contrato",
     [](TslTitulo& t, const std::string& v) { t.Cedente().ContaBancaria().Boleto().DigitoContrato = v; },
     [](const TslTitulo& t) { return t.Cedente().ContaBancaria().Boleto().DigitoContrato; }},
    {"parcela", [](TslTitulo& t, const std::string& v) { t.Boleto().Parcela = v; },
     [](const TslTitulo& t) { return t.Boleto().Parcela; }},
};

// Bank 001 reads the length of the agreement code to choose its layout, so a longer code is another
// layout rather than a longer field.
bool escolheLayout(std::string_view banco, const Campo& campo)
{
    return banco == "001" && std::string_view(campo.nome) == "código do convênio";
}

// Wherever a field of the title goes into the bar code, a value that its positions cannot hold is
// refused naming the field, the title and the bank; a field the bank does not use changes nothing,
// nor do leading zeros beyond the positions.
TEST(CodigoBarra, EveryFieldLongerThanItsPositionsIsRefused)
{
    int recusados = 0;
    for (const TslBancoClasse* banco : BancosRegistrados()) {
        const std::string codigo(banco->Codigo());
        const std::string base(tituloQueCabe(codigo).CodigoBarra().Codigo());
        for (const Campo& campo : kCampos) {
            if (escolheLayout(codigo, campo)) continue;
            SCOPED_TRACE(codigo + " " + campo.nome);
            TslTitulo t = tituloQueCabe(codigo);
            t.SeuNumero = "NF-7";
            const std::string longo = "9" + std::string(22, '1');
            campo.definir(t, longo);
            std::string e;
            try {
                EXPECT_EQ(t.CodigoBarra().Codigo(), base);
            } catch (const EslErro& erro) {
                e = erro.what();
            }
            if (!e.empty()) {
                ++recusados;
                const std::string nn = t.NossoNumero.str();
                EXPECT_EQ(
                    e.substr(0, e.find(" posições")),
                    std::string("O campo ") + campo.nome + " do título (Nosso número: " + nn +
                        " / Seu número: NF-7) contém \"" + longo + "\", que não cabe nas " +
                        e.substr(e.find("cabe nas ") + 9, e.find(" posições") - e.find("cabe nas ") - 9));
                EXPECT_TRUE(e.ends_with(" posições do código de barras do banco " + codigo)) << e;
            }
            // Parcela is left-aligned; bank 021 puts account and digit together, so zeros before the
            // digit stand between the account's digits.
            if (std::string_view(campo.nome) == "parcela" ||
                (codigo == "021" && std::string_view(campo.nome) == "dígito da conta"))
                continue;
            TslTitulo z = tituloQueCabe(codigo);
            const std::string valor = campo.ler(z);
            if (valor.empty()) continue;
            campo.definir(z, std::string(20, '0') + valor);
            EXPECT_EQ(z.CodigoBarra().Codigo(), base);
        }
    }
    // The nosso número of every bank, and agency, wallet, account and codes of most.
    EXPECT_GT(recusados, 27 + 40);
}

TEST(CodigoBarra, FieldsLongerThanTheirPositions)
{
    struct Caso
    {
        const char* banco;
        const char* campo;
        std::size_t indice;
        const char* valor;
        int posicoes;
    };
    const Caso casos[] = {
        {"341", "agência", 2, "12345", 4},
        {"341", "conta", 4, "123456", 5},
        {"001", "carteira", 1, "118", 2},
        {"237", "conta", 4, "12345678", 7},
        {"422", "agência", 2, "123456", 5},
        {"104", "código do beneficiário", 6, "1234567", 6},
        {"212", "código do convênio", 8, "12345678", 7},
        {"748", "código do beneficiário", 6, "123456", 5},
        {"748", "nosso número", 0, "123456789", 8},
        {"021", "conta", 4, "12345678901", 10},
        // bank 021 copies the digit beside the account: zeros before it would move into the account
        {"021", "dígito da conta", 5, "12", 1},
        {"021", "dígito da conta", 5, "0001", 1},
        {"399", "dígito da conta", 5, "123", 2},
        {"453", "número do contrato", 12, "12345678", 7},
        {"653", "código da empresa no banco", 9, "123456789", 8},
        {"756", "parcela", 14, "1234", 3},
        {"409", "dígito da agência", 3, "12", 1},
        {"479", "nosso número", 0, "123456789012345", 14},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + " " + c.campo);
        ASSERT_EQ(std::string_view(kCampos[c.indice].nome), c.campo);
        TslTitulo t = tituloQueCabe(c.banco);
        kCampos[c.indice].definir(t, c.valor);
        EXPECT_EQ(apoio::erro([&] { t.CodigoBarra(); }),
                  std::string("O campo ") + c.campo + " do título (Nosso número: " + t.NossoNumero.str() +
                      " / Seu número: ) contém \"" + c.valor + "\", que não cabe nas " +
                      std::to_string(c.posicoes) + " posições do código de barras do banco " + c.banco);
    }
    // An account digit copied beside the account as it stands: bank 021's is one character, bank 399's
    // with correspondent 637 at most two; "0001" would make 3236772-1 the account 32367720 with 001.
    const struct
    {
        const char *banco, *corr, *cta, *dig;
        int posicoes;
    } digitos[] = {{"021", "", "3236772", "0001", 1},
                   {"021", "", "3236772", "10", 1},
                   {"399", "637", "12345", "123", 2},
                   {"399", "637", "12345", "0001", 2}};
    for (const auto& d : digitos) {
        SCOPED_TRACE(std::string(d.banco) + " " + d.dig);
        TslTitulo t = apoio::titulo(d.banco, {.Cta = d.cta, .DCta = d.dig, .Corr = d.corr});
        EXPECT_EQ(apoio::erro([&] { t.CodigoBarra(); }),
                  std::string("O campo dígito da conta do título (Nosso número: ") + t.NossoNumero.str() +
                      " / Seu número: ) contém \"" + d.dig + "\", que não cabe nas " +
                      std::to_string(d.posicoes) + " posições do código de barras do banco " + d.banco);
        t.Cedente().ContaBancaria().DigitoConta = "1";
        EXPECT_EQ(t.CodigoBarra().Codigo().size(), 44u);
    }
    // Agency 2345 of bank 341 with a leading zero is the same agency; 12345 is another.
    const std::string codigo(apoio::titulo("341", {.Ag = "2345"}).CodigoBarra().Codigo());
    EXPECT_EQ(apoio::titulo("341", {.Ag = "02345"}).CodigoBarra().Codigo(), codigo);
}

// Bank 479's free field holds a nosso número of 14 positions; its digit is computed over eight.
TEST(CodigoBarra, Bank479TakesNossoNumerosOfUpToFourteenDigits)
{
    for (const char* nn : {"123456789", "12345678901234"}) {
        TslTitulo t = apoio::titulo("479", {.NN = nn});
        const std::string codigo(t.CodigoBarra().Codigo());
        EXPECT_EQ(codigo.substr(19 + 9, 14), FormatarCampo(nn, 14, false, '0')) << nn;
    }
}

// A free field that needs the nosso número or the wallet does not take them empty.
TEST(CodigoBarra, EmptyNossoNumeroOrWalletIsRefused)
{
    int carteiras = 0;
    for (const TslBancoClasse* banco : BancosRegistrados()) {
        const std::string codigo(banco->Codigo());
        TslTitulo t = tituloQueCabe(codigo);
        const std::string base(t.CodigoBarra().Codigo());
        t.NossoNumero = "";
        EXPECT_EQ(apoio::erro([&] { t.CodigoBarra(); }),
                  "O nosso número não foi informado para o boleto do banco " + codigo);
        t = tituloQueCabe(codigo);
        t.Carteira = " ";
        try {
            EXPECT_EQ(t.CodigoBarra().Codigo(), base) << codigo;
        } catch (const EslErro& e) {
            EXPECT_EQ(std::string(e.what()), "A carteira não foi informada para o boleto do banco " + codigo);
            ++carteiras;
        }
    }
    EXPECT_EQ(carteiras, 16);
}

// A value that a rule must read as a number is named with its field and bank.
TEST(CodigoBarra, ConversionFailuresNameTheFieldAndTheBank)
{
    TslTitulo t = apoio::titulo("341", {.Ag = "307X6"});
    t.SeuNumero = "NF-7";
    const std::string esperado =
        "O campo agência do título (Nosso número: 12345678 / Seu número: NF-7) contém "
        "\"307X6\", que não é um valor inteiro válido para o boleto do banco 341";
    try {
        t.CodigoBarra();
        ADD_FAILURE() << "nenhum erro";
    } catch (const EslConversao& e) {
        EXPECT_EQ(std::string(e.what()), esperado);
    }
    try {
        t.DigitoNossoNumero();
        ADD_FAILURE() << "nenhum erro";
    } catch (const EslConversao& e) {
        EXPECT_EQ(std::string(e.what()), esperado);
    }
}

// A letter in any field of any bank either changes nothing (the bank does not put the field in its
// bar code) or is refused naming the field and the bank, whether a check digit reads the field or the
// field is copied into the bar code as it stands.
TEST(CodigoBarra, ALetterInAnyFieldNamesTheFieldAndTheBank)
{
    int recusados = 0;
    for (const TslBancoClasse* banco : BancosRegistrados()) {
        const std::string codigo(banco->Codigo());
        const std::string base(tituloQueCabe(codigo).CodigoBarra().Codigo());
        for (const Campo& campo : kCampos) {
            SCOPED_TRACE(codigo + " " + campo.nome);
            TslTitulo t = tituloQueCabe(codigo);
            std::string valor = campo.ler(t);
            if (valor.empty()) continue;
            valor.back() = 'X';
            campo.definir(t, valor);
            try {
                EXPECT_EQ(t.CodigoBarra().Codigo(), base);
            } catch (const EslConversao& e) {
                ++recusados;
                EXPECT_EQ(std::string(e.what()),
                          std::string("O campo ") + campo.nome + " do título (Nosso número: " +
                              t.NossoNumero.str() + " / Seu número: ) contém \"" + valor +
                              "\", que não é um valor inteiro válido para o boleto do banco " + codigo);
            } catch (const EslErro& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    EXPECT_GT(recusados, 27 * 3);
    // The Julian date that bank 399 copies into the code of a title without registration.
    TslTitulo t = apoio::titulo("399", {.CC = "1234567", .Reg = 0, .Jul = "14X3"});
    EXPECT_EQ(
        apoio::erro([&] { t.CodigoBarra(); }),
        "O campo data juliana do título (Nosso número: 12345678 / Seu número: ) contém \"14X3\", que não é "
        "um valor inteiro válido para o boleto do banco 399");
}

TEST(CodigoBarra, GeneralDigitIsNeverZero)
{
    // Amounts chosen so that the remainder of the other 43 digits runs through 0 and 1.
    int uns = 0;
    for (int centavos = 0; centavos < 200; ++centavos) {
        TslTitulo t = apoio::titulo("341");
        t.ValorDocumento = Currency::DeCentavos(centavos);
        const std::string codigo(t.CodigoBarra().Codigo());
        std::string k = codigo.substr(0, 4) + codigo.substr(5);
        const std::string resto = Modulo11(k, 9, true);
        EXPECT_NE(codigo[4], '0');
        if (resto == "0" || resto == "1") {
            EXPECT_EQ(codigo[4], '1');
            ++uns;
        }
    }
    EXPECT_GT(uns, 0);
}

TEST(LinhaDigitavel, OnlyFromFortyFourDigits)
{
    for (const char* c :
         {"", "123", "3419693460000123456109123456780005712345700",
          "3419693460000123456109123456780005712345700A", "341969346000012345610912345678000571234570000"}) {
        EXPECT_THROW(TslCobCodBar(c).LinhaDigitavel(), EslErro) << c;
    }
}

TEST(Padrao, InterleavedTwoOfFive)
{
    EXPECT_EQ(TslCobCodBar("12").Padrao(), "00001001000011100");
    EXPECT_EQ(TslCobCodBar("123").Padrao(), TslCobCodBar("0123").Padrao());
    EXPECT_EQ(TslCobCodBar("").Padrao(), "0000100");
    EXPECT_EQ(TslCobCodBar("12a4").Padrao(), "Erro");
    EXPECT_EQ(TslCobCodBar("12 4").Padrao(), "Erro");
    // Each digit pair spreads over ten elements, bars from the first digit and spaces from the second.
    const std::string p = TslCobCodBar("90").Padrao();
    EXPECT_EQ(p, "0000"
                 "0010011100"
                 "100");
}

TEST(Imagem, WidthsAndColoursFollowThePattern)
{
    for (const char* codigo : {"12", "123", "34196934600001234561091234567800057123457000"}) {
        const TslCobCodBar cb(codigo);
        const std::string padrao = cb.Padrao();
        const TslImagem img = cb.Imagem();
        std::vector<std::uint8_t> esperado;
        for (std::size_t i = 0; i < padrao.size(); ++i)
            esperado.insert(esperado.end(), padrao[i] == '1' ? 3 : 1, i % 2 == 0 ? 1 : 0);
        ASSERT_EQ(img.Largura, static_cast<int>(esperado.size())) << codigo;
        ASSERT_EQ(img.Altura, 50);
        ASSERT_EQ(img.Pixels.size(), esperado.size() * 50);
        for (int y = 0; y < img.Altura; ++y)
            for (int x = 0; x < img.Largura; ++x)
                ASSERT_EQ(img.Preto(x, y), esperado[x] == 1) << codigo << ' ' << x;
    }
    EXPECT_EQ(TslCobCodBar("34196934600001234561091234567800057123457000").Imagem().Largura, 405);
}

TEST(Imagem, ErrorPictureShowsTextAndNoBars)
{
    const TslImagem img = TslCobCodBar("12X4").Imagem();
    ASSERT_GT(img.Largura, 0);
    ASSERT_EQ(img.Altura, 50);
    int pretos = 0;
    for (int y = 0; y < img.Altura; ++y)
        for (int x = 0; x < img.Largura; ++x)
            if (img.Preto(x, y)) {
                ++pretos;
                EXPECT_LT(y, 10) << "text only at the top";
            }
    EXPECT_GT(pretos, 20);
    // The picture of a later valid code reuses the storage and has no trace of the text.
    TslImagem reusada = img;
    TslCobCodBar("12").Imagem(reusada);
    EXPECT_EQ(reusada.Pixels, TslCobCodBar("12").Imagem().Pixels);
}

TEST(DeLinhaDigitavel, ReadsTheBarCodeBackAndChecksEveryDigit)
{
    const char* linha = "34191.09123 34567.800056 71234.570001 6 93460000123456";
    const char* codigo = "34196934600001234561091234567800057123457000";
    EXPECT_EQ(TslCobCodBar::DeLinhaDigitavel(linha).Codigo(), codigo);
    EXPECT_EQ(TslCobCodBar::DeLinhaDigitavel("34191091233456780005671234570001693460000123456").Codigo(),
              codigo);
    EXPECT_TRUE(LinhaDigitavelValida(linha));

    struct Caso
    {
        const char* linha;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"34191.09124 34567.800056 71234.570001 6 93460000123456",
         "O dígito verificador do campo 1 da linha digitável \"34191.09124 34567.800056 71234.570001 6 "
         "93460000123456\" não confere"},
        {"34191.09123 34567.800057 71234.570001 6 93460000123456",
         "O dígito verificador do campo 2 da linha digitável \"34191.09123 34567.800057 71234.570001 6 "
         "93460000123456\" não confere"},
        {"34191.09123 34567.800056 71234.570002 6 93460000123456",
         "O dígito verificador do campo 3 da linha digitável \"34191.09123 34567.800056 71234.570002 6 "
         "93460000123456\" não confere"},
        {"34191.09123 34567.800056 71234.570001 7 93460000123456",
         "O dígito verificador geral da linha digitável \"34191.09123 34567.800056 71234.570001 7 "
         "93460000123456\" não confere"},
        {"34191.09123 34567.800056 71234.570001 6 93460000123457",
         "O dígito verificador geral da linha digitável \"34191.09123 34567.800056 71234.570001 6 "
         "93460000123457\" não confere"},
        {"34191.09123 34567.800056 71234.570001 6 9346000012345",
         "A linha digitável \"34191.09123 34567.800056 71234.570001 6 9346000012345\" não tem 47 dígitos"},
        {"34191-09123 34567.800056 71234.570001 6 93460000123456",
         "A linha digitável \"34191-09123 34567.800056 71234.570001 6 93460000123456\" contém caracteres "
         "inválidos"},
        {"", "A linha digitável \"\" não tem 47 dígitos"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(apoio::erro([&] { TslCobCodBar::DeLinhaDigitavel(c.linha); }), c.mensagem);
        EXPECT_FALSE(LinhaDigitavelValida(c.linha));
    }
}

TEST(ValidarCodigoBarra, LengthDigitsAndGeneralDigit)
{
    EXPECT_NO_THROW(ValidarCodigoBarra("34196934600001234561091234567800057123457000"));
    EXPECT_EQ(
        apoio::erro([] { ValidarCodigoBarra("34197934600001234561091234567800057123457000"); }),
        "O dígito verificador geral do código de barras \"34197934600001234561091234567800057123457000\" não "
        "confere");
    EXPECT_EQ(apoio::erro([] { ValidarCodigoBarra("3419"); }),
              "O código de barras \"3419\" não tem 44 dígitos");
    EXPECT_FALSE(CodigoBarraValido("3419693460000123456109123456780005712345700x"));
    EXPECT_FALSE(CodigoBarraValido("34196934600001234561091234567800057123457001"));
}

// Check digits computed the plain way, to hold the engine's against.
int modulo10Simples(const std::string& v)
{
    int soma = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        int p = (v[v.size() - 1 - i] - '0') * (i % 2 == 0 ? 2 : 1);
        soma += p / 10 + p % 10;
    }
    return (10 - soma % 10) % 10;
}

int digitoGeralSimples(const std::string& codigo)
{
    const std::string k = codigo.substr(0, 4) + codigo.substr(5);
    int soma = 0;
    for (std::size_t i = 0; i < k.size(); ++i)
        soma += (k[k.size() - 1 - i] - '0') * static_cast<int>(2 + i % 8);
    const int d = 11 - soma % 11;
    return d == 0 || d > 9 ? 1 : d;
}

class Propriedade : public apoio::RelogioFixo
{
};

TEST_F(Propriedade, TypeableLineAndBarCodeAgreeForRandomTitlesOfEveryBank)
{
    std::mt19937_64 gerador(20250222);
    auto numero = [&](int minimo, int maximo) {
        std::string s(std::uniform_int_distribution<int>(minimo, maximo)(gerador), '0');
        for (char& c : s)
            c = static_cast<char>('0' + gerador() % 10);
        return s;
    };
    const char* correspondentes[] = {"", "320", "422", "229", "707", "637"};
    const TDateTime inicio = EncodeDate(2000, 7, 3);
    for (const TslBancoClasse* banco : BancosRegistrados()) {
        for (int n = 0; n < 300; ++n) {
            apoio::Dados d;
            d.Ag = numero(1, 5);
            d.DAg = numero(1, 1);
            d.Cta = numero(1, 9);
            d.DCta = numero(1, 2);
            d.Cart = numero(1, 3);
            d.NN = numero(1, 17);
            d.CC = numero(1, 9);
            d.DCC = numero(1, 1);
            d.Conv = numero(6, 9);
            d.Corr = correspondentes[gerador() % 6];
            d.AgCorr = numero(1, 4);
            d.Reg = static_cast<int>(gerador() % 2);
            d.Jul = numero(4, 4);
            d.Posto = numero(1, 2);
            d.TC = numero(1, 2);
            d.NC = numero(1, 7);
            d.DC = numero(1, 1);
            d.CEB = numero(1, 8);
            d.Parcela = numero(1, 3);
            d.C7 = gerador() % 2 == 0;
            TslTitulo t = apoio::titulo(std::string(banco->Codigo()), d);
            const auto dias = static_cast<int>(gerador() % 18000);
            t.DataVencimento = inicio + dias;
            const auto centavos = static_cast<std::int64_t>(gerador() % 10000000000ULL);
            t.ValorDocumento = Currency::DeCentavos(centavos);

            // A nosso número longer than its bank's field is refused; every other title has its code.
            std::optional<TslCobCodBar> lido;
            try {
                lido = t.CodigoBarra();
            } catch (const EslErro& e) {
                ASSERT_TRUE(std::string_view(e.what()).starts_with("O campo ")) << e.what();
                ASSERT_TRUE(std::string_view(e.what()).ends_with("do código de barras do banco " +
                                                                 std::string(banco->Codigo())))
                    << e.what();
                continue;
            }
            const TslCobCodBar& cb = *lido;
            const std::string codigo(cb.Codigo());
            const std::string linha(cb.LinhaDigitavel().view());
            SCOPED_TRACE(codigo + " " + linha);
            ASSERT_EQ(codigo.size(), 44u);
            ASSERT_EQ(codigo.find_first_not_of("0123456789"), std::string::npos);
            EXPECT_EQ(codigo.substr(0, 3), banco->Codigo());
            EXPECT_EQ(codigo[3], '9');
            EXPECT_EQ(codigo[4] - '0', digitoGeralSimples(codigo));
            EXPECT_EQ(codigo.substr(5, 4),
                      FormatarCampo(CalcularFatorVencimento(t.DataVencimento), 4, false, '0'));
            EXPECT_EQ(std::stoll(codigo.substr(9, 10)), centavos);
            EXPECT_EQ(codigo.substr(19), banco->GetCampoLivreCodigoBarra(t));

            // The line: its three fields end in their Modulo 10 digits, then the general digit, the
            // factor and the amount of the bar code.
            std::string digitos;
            for (char c : linha)
                if (c != '.' && c != ' ') digitos += c;
            ASSERT_EQ(digitos.size(), 47u);
            EXPECT_EQ(digitos[9] - '0', modulo10Simples(digitos.substr(0, 9)));
            EXPECT_EQ(digitos[20] - '0', modulo10Simples(digitos.substr(10, 10)));
            EXPECT_EQ(digitos[31] - '0', modulo10Simples(digitos.substr(21, 10)));
            EXPECT_EQ(digitos.substr(0, 4) + digitos.substr(4, 5),
                      codigo.substr(0, 4) + codigo.substr(19, 5));
            EXPECT_EQ(digitos[32], codigo[4]);
            EXPECT_EQ(digitos.substr(33), codigo.substr(5, 14));
            EXPECT_EQ(TslCobCodBar::DeLinhaDigitavel(linha).Codigo(), codigo);
        }
    }
}

} // namespace
