// Field formatting, mask formatting and the character-wise text helpers.
#include "tests/support/slipengine/Apoio.h"

#include "src/slipengine/Modelo.h"
#include "src/slipengine/Texto.h"

#include <gtest/gtest.h>

#include <string>

using namespace slip;

namespace {

// Each test pushes a table of inputs through one helper or field and compares the whole result,
// streaming the input into the failure message so that the failing row can be told apart. The rows
// of this type feed the first test alone; the later tables are declared inside their own tests.
// The helpers are called directly, while the address and compact-text tests assign to an object
// and read it back. No state passes between the tests, so their order is free.
struct CasoCampo
{
    const char* texto;
    int tamanho;
    // True keeps the start of the text and pads after it, false keeps the end and pads before it:
    // "123456" in 4 gives "1234" or "3456".
    bool esquerda;
    // The padding can differ from the character given: '#' pads with blanks and 'a' with 'A',
    // although a '#' inside the text is kept.
    char fill;
    const char* esperado;
};

TEST(FormatarCampo, CutsPadsFoldsAndAligns)
{
    // Trimming comes before folding: " 1-2 " shrinks to three characters and gains one zero, while
    // the eleven letters that fold to blanks stay as blanks instead of being trimmed and replaced
    // by zeros.
    const CasoCampo casos[] = {
        {"12", 5, false, '0', "00012"},
        {"123456", 4, false, '0', "3456"},
        {"ab", 4, true, ' ', "AB  "},
        {" 1-2 ", 4, false, '0', "01-2"},
        {"Ação", 6, true, '0', "ACAO00"},
        {"Nº 5", 4, false, '0', "N  5"},
        {"7", 3, false, '#', "  7"},
        {"7", 3, true, 'a', "7AA"},
        {"", 3, false, '0', "000"},
        {"abc", 0, false, '0', ""},
        {"abc", -2, true, '0', ""},
        {"123456", 4, true, '0', "1234"},
        // Every accented capital and small letter of the folding table, and the characters that
        // become blanks.
        {"àáâãäçèéêëìíîïñòóôõöùúûü", 25, true, ' ', "AAAAACEEEEIIIINOOOOOUUUU "},
        {"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ", 24, true, ' ', "AAAAACEEEEIIIINOOOOOUUUU"},
        {"ÅÆÐ×Øåæøýþÿ", 11, true, '0', "           "},
        {"a?bºcª", 6, true, '0', "A B C "},
        {"x\ty", 3, true, '0', "X Y"},
        {"\t\r\n abc \x01\x1f", 5, false, '0', "00ABC"},
        {"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>", 31, true, ' ', "`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>"},
        // Other scripts and symbols become blanks, one per character; malformed bytes one each.
        {"€1✓", 3, true, '0', " 1 "},
        {"a\xff\xc3z", 4, true, '0', "A  Z"},
        {"\xe0\x80\x81", 3, true, '0', "   "},
        // Right alignment keeps the last characters, counted as characters, not bytes.
        {"ção1", 2, false, '0', "O1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarCampo(c.texto, c.tamanho, c.esquerda, c.fill), c.esperado)
            << '"' << c.texto << "\" " << c.tamanho;
}

TEST(RemoverZerosEsquerda, DropsEverythingBeforeTheFirstSignificantCharacter)
{
    // A letter does not stop the removal, so "0A7" loses its A as well, but a minus sign does.
    // Zeros after the first kept character stay.
    const std::pair<const char*, const char*> casos[] = {
        {"000123", "123"}, {"00-5", "-5"}, {"0000", ""},     {"0A7", "7"},
        {"", ""},          {"  90", "90"}, {"1000", "1000"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(RemoverZerosEsquerda(texto), esperado) << texto;
}

TEST(FormatarComMascara, FillsPositionsFromTheLeftOrFromTheRight)
{
    struct Caso
    {
        const char* mascara;
        const char* valor;
        const char* esperado;
    };
    // A leading "!" fills from the right, so 11 digits in 14 positions leave three blanks in front
    // and the literals still appear. Surplus characters are never dropped: they go to the end
    // without "!" ("12345-67890") and to the front with it ("1234-56").
    const Caso casos[] = {
        {"!##\\.###\\.###\\/####\\-##;0; ", "12345678000190", "12.345.678/0001-90"},
        {"!###\\.###\\.###\\.###\\-##;0; ", "12345678901", "   .123.456.789-01"},
        {"#####\\-##;0; ", "12345678", "12345-678"},
        {"#####\\-##;0; ", "1234", "1234 -  "},
        {"#####\\-##;0; ", "1234567890", "12345-67890"},
        {"!##\\-##;0; ", "123456", "1234-56"},
        {"(##) ####", "1234567", "(12) 34567"},
        {">##", "ab", "AB"},
        {"", "abc", "abc"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarComMascara(c.mascara, c.valor), c.esperado) << c.mascara;
}

TEST(Caracteres, CountAndCutByCharacterNotByte)
{
    // The word has four characters but six bytes, since ç and ã take two each in UTF-8.
    EXPECT_EQ(ContarCaracteres("ação"), 4u);
    EXPECT_EQ(PrimeirosCaracteres("ação", 2), "aç");
    EXPECT_EQ(SemUltimosCaracteres("ação", 3), "a");
    EXPECT_EQ(SemUltimosCaracteres("ab", 3), "");
    EXPECT_EQ(UltimosCaracteres("ação", 2), "ão");
    // The start counts from one: six characters from the third. A start past the end gives an
    // empty text.
    EXPECT_EQ(CaracteresDe("12345678", 3, 6), "345678");
    EXPECT_EQ(CaracteresDe("12", 3, 6), "");
    EXPECT_EQ(Aparado("\t a b \n"), "a b");
}

// A state or postal code that does not fit is refused as it was given, never cut into another one; a
// postal code may carry its hyphen, and one that lost its leading zero is kept for the slip to fill.
TEST(Endereco, StateAndPostalCodeAreTakenWholeOrRefused)
{
    const std::pair<const char*, const char*> ceps[] = {
        {"01310100", "01310100"}, {"01310-100", "01310100"}, {" 01310-100 ", "01310100"},
        {"1310100", "1310100"},   {"0131", "0131"},          {"", ""},
    };
    for (const auto& [dado, guardado] : ceps) {
        TslEndereco e;
        e.CEP = dado;
        EXPECT_EQ(e.CEP.str(), guardado) << dado;
    }
    const std::pair<const char*, const char*> estados[] = {
        {"SP", "SP"}, {"sp", "sp"}, {" MG ", "MG"}, {"", ""}};
    for (const auto& [dado, guardado] : estados) {
        TslEndereco e;
        e.Estado = dado;
        EXPECT_EQ(e.Estado.str(), guardado) << dado;
    }
    // The hyphen is accepted only between five and three digits, so "01310-10" fails although
    // seven bare digits pass.
    for (const char* cep :
         {"013101009", "01310-10", "01310-1000", "0131-0100", "01310_100", "0131O100", "01310100-"}) {
        TslEndereco e;
        // A valid value goes in first, to show that a refused assignment leaves it untouched.
        e.CEP = "04538132";
        EXPECT_EQ(apoio::erro([&] { e.CEP = cep; }),
                  std::string("O CEP \"") + cep +
                      "\" não é válido: o CEP do endereço tem 8 dígitos, com ou sem o hífen (01310-100)");
        EXPECT_EQ(e.CEP.str(), "04538132") << cep;
    }
    for (const char* estado : {"SPX", "São Paulo", "S1", "Sã"}) {
        TslEndereco e;
        e.Estado = "RJ";
        EXPECT_EQ(apoio::erro([&] { e.Estado = estado; }),
                  std::string("O estado \"") + estado +
                      "\" não é válido: o estado do endereço é a sigla de duas letras (SP)");
        EXPECT_EQ(e.Estado.str(), "RJ") << estado;
    }
}

// A field holds its text whole, inside the object or on the heap, through every copy, move and
// assignment, also from its own text.
TEST(TextoCompacto, KeepsEveryTextWholeInsideOrOnTheHeap)
{
    // Lengths 15 and 16 sit on either side of the template argument.
    const std::string casos[] = {"", "a", std::string(15, 'x'), std::string(16, 'y'),
                                 "José da Silva Conceição e Filhos"};
    for (const std::string& s : casos) {
        TextoCompacto<15> t = s;
        EXPECT_EQ(t, s);
        EXPECT_EQ(t.size(), s.size());
        EXPECT_EQ(t.empty(), s.empty());
        TextoCompacto<15> copia = t;
        TextoCompacto<15> movido = std::move(copia);
        EXPECT_EQ(movido, s);
        // A moved-from field must be empty, which is more than std::string promises.
        EXPECT_TRUE(copia.empty());
        for (const std::string& outro : casos) {
            // Starting from every other text makes the assignments replace short with long
            // contents and the reverse.
            TextoCompacto<15> a = outro;
            a = t;
            EXPECT_EQ(a, s);
            a = std::move(movido);
            EXPECT_EQ(a, s);
            // The move above emptied this one, so it is refilled for the next round.
            movido = a;
        }
        // The source is a view into the field's own storage, so the assignment must not release or
        // overwrite those bytes before copying them.
        t = t.view().substr(t.size() / 2);
        EXPECT_EQ(t, s.substr(s.size() / 2));
        t += "!";
        EXPECT_EQ(t, s.substr(s.size() / 2) + "!");
        t.clear();
        EXPECT_TRUE(t.empty());
    }
    // Any extra member in the class would stop the build here.
    static_assert(sizeof(TextoCompacto<15>) == 16 && sizeof(TextoCompacto<39>) == 40);

    TslTitulo a;
    a.NossoNumero = "0012";
    a.Sacado.Nome = "MARIA";
    EXPECT_EQ("NN " + a.NossoNumero + "/" + a.Sacado.Nome, "NN 0012/MARIA");
    EXPECT_TRUE(a.NossoNumero < a.Sacado.Nome);
    EXPECT_EQ(a.NossoNumero.substr(2), "12");
}

} // namespace
