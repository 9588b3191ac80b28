// The 27 bank classes: names, nosso-número digits, free fields, bar codes and slip boxes, and the
// checks that keep a bar code from being built on bad data.
#include "tests/support/slipengine/Apoio.h"

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Modelo.h"

#include <gtest/gtest.h>

#include <array>

using namespace slip;
using apoio::Dados;

namespace {

// Pins down, bank by bank, what a title turns into: the check digit of its nosso número, the
// 25-digit free field, the 44-digit bar code, the typeable line and the five slip boxes. Most
// tests build a title with apoio::titulo from a bank code and a few overridden fields, reach the
// bank's rules through ClasseBanco and compare the results with literal values. The later tests
// spoil a sample title and compare the error. CodigoBarra also writes the ASBACE key into the
// title, so it is called on titles that are not const. The clock counts as an input too, because
// one rule of bank 237 reads the current year.
class Bancos : public apoio::RelogioFixo
{
};

// The names are compared character by character, so the mixed capitals and the leading space of
// bank 212 are part of what is expected. Tidying a name in the bank classes breaks this test.
TEST_F(Bancos, Names)
{
    const std::pair<const char*, const char*> casos[] = {
        {"001", "Banco do Brasil SA"},
        {"004", "BANCO DO NORDESTE"},
        {"021", "BANESTES"},
        {"033", "Santander"},
        {"104", "Caixa Econ. Federal"},
        {"212", " Banco Original S/A"},
        {"224", "BANCO FIBRA"},
        {"237", "BRADESCO S.A."},
        {"246", "ABC do Brasil"},
        {"275", "Banco Real S.A."},
        {"329", "QI SCD"},
        {"341", "Banco Itaú S.A."},
        {"347", "SUDAMERIS"},
        {"356", "Banco Real ABN AMRO"},
        {"399", "HSBC"},
        {"409", "UNIBANCO"},
        {"422", "Banco Safra"},
        {"453", "BANCO RURAL"},
        {"457", "UY3"},
        {"479", "Bank Boston"},
        {"604", "BANCO INDUSTRIAL DO BRASIL"},
        {"643", "Banco Pine S/A"},
        {"653", "Banco Indusval S. A. - Voiter"},
        {"707", "DAYCOVAL"},
        {"745", "CITIBANK"},
        {"748", "SICREDI"},
        {"756", "SICOOB"},
    };
    for (const auto& [codigo, nome] : casos) {
        // A new object for each row, so the name can only come from the code set on the next line.
        TslBanco b;
        b.setCodigo(codigo);
        EXPECT_EQ(b.Nome(), nome) << codigo;
    }
}

// One title whose digit, and usually free field, can be worked out by hand from the few fields
// given.
struct Exemplo
{
    const char* banco;
    // Only the fields that matter to the row are set; the others keep the defaults of Dados. A row
    // with {} for bank 341 shows some of them: wallet 109, number 12345678, agency 1234 and
    // account 12345.
    Dados dados;
    // Text rather than a number, because a digit can be a letter, such as P for bank 237, or two
    // characters, such as 90 for bank 021.
    const char* digito;
    // Null when the row is only about the digit. The first row reads as wallet 109, number
    // 12345678, its digit 0, agency 0057, account 12345, the digit 7 of agency and account, and
    // 000, which makes 25 positions.
    const char* campoLivre;
};

// Some rows come in pairs to show two ways to one rule. For bank 104, code 123456 with digit 7 and
// the seven-digit code 1234567 with C7 give the same free field. For bank 756, Parcela is filled
// from the left, so "1" ends the field in 100 and "001" ends it in 001.
TEST_F(Bancos, WorkedDigitsAndFreeFields)
{
    // Bank 237 weighs the wallet and the eleven-digit number from the right with 2 to 7,
    // repeating. For wallet 09 and number 2 the sum is 2x2 + 9x7 = 67, which leaves 1 when divided
    // by 11, and 11 - 1 = 10 is written P. Number 7 gives 77, remainder 0 and digit 0; number 1
    // gives 65, remainder 10 and digit 1.
    const Exemplo casos[] = {
        {"341",
         {.Ag = "57", .Cta = "12345", .Cart = "109", .NN = "12345678", .CC = "12345", .DCC = "7"},
         "0",
         "1091234567800057123457000"},
        {"237", {.Cart = "09", .NN = "2"}, "P", nullptr},
        {"237", {.Cart = "09", .NN = "7"}, "0", nullptr},
        {"237", {.Ag = "3381", .Cta = "12345", .Cart = "09", .NN = "1"}, "1", "3381090000000000100123450"},
        {"033", {.Cart = "101", .NN = "1234567", .CC = "1234567"}, "9", "9123456700000123456790101"},
        {"033", {.Cart = "101", .NN = "123456789012", .CC = "1234567"}, "3", "9123456712345678901230101"},
        {"001",
         {.Cart = "17", .NN = "12345670000000001", .Conv = "1234567"},
         "3",
         "0000001234567000000000117"},
        {"001",
         {.Ag = "1234", .Cart = "18", .NN = "12345600001", .CC = "12345", .Conv = "123456"},
         "7",
         "1234560000112340001234518"},
        {"104", {.NN = "14000000000000001", .CC = "123456", .DCC = "7"}, "4", "1234567000100040000000014"},
        {"104", {.NN = "14000000000000001", .CC = "1234567", .C7 = true}, "4", "1234567000100040000000014"},
        {"021", {.Cta = "1234567", .DCta = "8", .NN = "12345678"}, "90", "1234567800012345678402103"},
        {"453",
         {.Ag = "12", .NN = "1234567", .TC = "12", .NC = "3456789", .DC = "1"},
         "5",
         "0012123456789112345675000"},
        {"399",
         {.Ag = "1234", .Cta = "12345", .DCta = "67", .NN = "1234567890"},
         "3",
         "1234567890312341234567001"},
        {"399",
         {.NN = "1234567890123456", .CC = "1234567", .Reg = 0, .Jul = "1403"},
         "5",
         "1234567123456789012314032"},
        {"756",
         {.Ag = "4321", .Cart = "1", .NN = "12", .CC = "0001234", .DCC = "5", .Parcela = "1"},
         "0",
         "1432101001234500000120100"},
        {"756",
         {.Ag = "4321", .Cart = "1", .NN = "12", .CC = "0001234", .DCC = "5", .Parcela = "001"},
         "0",
         "1432101001234500000120001"},
        {"748",
         {.Ag = "0710", .Cart = "1", .NN = "24200001", .CC = "12345", .Reg = 1, .Posto = "02"},
         "1",
         "1124200001107100212345100"},
    };
    for (const auto& c : casos) {
        const TslTitulo t = apoio::titulo(c.banco, c.dados);
        EXPECT_EQ(t.DigitoNossoNumero(), c.digito) << c.banco << ' ' << c.dados.NN;
        // The guard is needed, not just convenient: comparing a string with a null char pointer is
        // undefined behaviour.
        if (c.campoLivre) {
            EXPECT_EQ(t.ClasseBanco().GetCampoLivreCodigoBarra(t), c.campoLivre) << c.banco;
        }
    }
}

// Everything a title yields, kept together so that one row shows how the parts fit. The digit
// often reappears in the free field, the free field ends the bar code, and the typeable line
// rearranges the bar code.
struct Referencia
{
    const char* banco;
    Dados dados;
    const char* digito;
    const char* campoLivre;
    // Bank, the 9, general digit, factor 1021, amount 0000123456 and free field, in that order. In
    // the first row the other 43 digits, weighted 2 to 9 from the right, add up to 428; the
    // remainder by 11 is 10, so the general digit is 11 - 10 = 1. A change in any part of a row
    // therefore usually changes the fifth digit as well.
    const char* codigo;
    // Three fields with a Modulo 10 digit each, then the general digit, the factor and the amount.
    // The first field holds the bank, the 9 and the first five digits of the free field. For
    // 001900000 the weights 2 and 1 from the right give 9 + 2 = 11, so the digit is 9 and the
    // field reads 00190.00009.
    const char* linha;
    // Agency and account, nosso número, wallet, species and use, in the order FormatarBoleto takes
    // them. A value that still starts with IN- means that the bank left the box alone, while an
    // empty one means that the bank cleared it, as 275 does with the species.
    const char* caixas[5];
};

// Every bank, and the branches of those with several rules, on one sample title each (due
// 15 March 2025, 1,234.56, clock in 2023). The boxes start as IN-AG, IN-NN, IN-CART, IN-ESP, IN-USO.
const Referencia kReferencias[] = {
    {"001",
     {.Cart = "09"},
     "9",
     "0000000000000001234567809",
     "00191102100001234560000000000000001234567809",
     "00190.00009 00000.000000 12345.678093 1 10210000123456",
     {"1234-5/07654321-8", "00000000012345678-9", "09", "DM", "uso x"}},
    {"004",
     {.Cart = "09", .NN = "2345678"},
     "7",
     "1234001234562345678709000",
     "00496102100001234561234001234562345678709000",
     "00491.23409 01234.562344 56787.090002 6 10210000123456",
     {"1234-5/7654321-8", "2345678-7", "09", "DM", "uso x"}},
    {"021",
     {},
     "90",
     "1234567800000123456402158",
     "02192102100001234561234567800000123456402158",
     "02191.23452 67800.000126 34564.021581 2 10210000123456",
     {"1234/00007654321-8", "12345678-90", "09", "DM", "uso x"}},
    {"033",
     {},
     "9",
     "9765432100001234567890109",
     "03391102100001234569765432100001234567890109",
     "03399.76540 32100.001232 45678.901096 1 10210000123456",
     {"1234/7654321", "000012345678-9", "109", "DM", "uso x"}},
    {"104",
     {.CC = "654321"},
     "9",
     "6543218000000000123456787",
     "10491102100001234566543218000000000123456787",
     "10496.54328 18000.000002 01234.567871 1 10210000123456",
     {"1234/654321-8", "00000000012345678-9", "10", "DM", "uso x"}},
    {"212",
     {},
     "7",
     "1234109123456700123456787",
     "21291102100001234561234109123456700123456787",
     "21291.23416 09123.456700 01234.567871 1 10210000123456",
     {"01234/076543218", "12345/109/0012345678-7", "109", "DM", "uso x"}},
    {"224",
     {},
     "7",
     "1234109123456700123456787",
     "22495102100001234561234109123456700123456787",
     "22491.23411 09123.456700 01234.567871 5 10210000123456",
     {"1234/0076543218", "1234/109/0012345678-7", "109", "DM", " uso x "}},
    {"237",
     {.Cart = "09"},
     "8",
     "1234090001234567800123450",
     "23791102100001234561234090001234567800123450",
     "23791.23405 90001.234567 78001.234505 1 10210000123456",
     {"1234-5/7654321-8", "09/00012345678-8", "09", "DM", " uso x "}},
    {"246",
     {},
     "7",
     "1234109123456700123456787",
     "24696102100001234561234109123456700123456787",
     "24691.23414 09123.456700 01234.567871 6 10210000123456",
     {"01234/076543218", "12345/109/0012345678-7", "109", "DM", "uso x"}},
    {"275",
     {},
     "7",
     "1234001234560000012345678",
     "27591102100001234561234001234560000012345678",
     "27591.23405 01234.560009 00123.456782 1 10210000123456",
     {"1234/0012345-6", "000000012345678-7", "9", "", "uso x"}},
    {"329",
     {.Cart = "09"},
     "8",
     "1234090001234567800123450",
     "32995102100001234561234090001234567800123450",
     "32991.23400 90001.234567 78001.234505 5 10210000123456",
     {"1234/7654321-8", "00012345678-8", "009", "DM", "00USO X"}},
    {"341",
     {},
     "4",
     "1091234567841234123451000",
     "34191102100001234561091234567841234123451000",
     "34191.09123 34567.841233 41234.510000 1 10210000123456",
     {"1234/54321-8", "109/12345678-4", "109", "DM", "uso x"}},
    {"347",
     {},
     "6",
     "1234765432160000012345678",
     "34791102100001234561234765432160000012345678",
     "34791.23477 65432.160003 00123.456782 1 10210000123456",
     {"1234.7654321.6", "0000012345678", "10", "01", "uso x"}},
    {"356",
     {},
     "7",
     "1234001234570000012345678",
     "35694102100001234561234001234570000012345678",
     "35691.23403 01234.570008 00123.456782 4 10210000123456",
     {"1234/0012345-9", "2345678", "09", "DM", "uso x"}},
    {"399",
     {},
     "5",
     "0012345678512341234506001",
     "39993102100001234560012345678512341234506001",
     "39990.01237 45678.512349 12345.060011 3 10210000123456",
     {"1234/12345-06", "0012345678-5", "IN-CART", "", "uso x"}},
    {"409",
     {},
     "9",
     "0425031512345001234567892",
     "40998102100001234560425031512345001234567892",
     "40990.42501 31512.345005 12345.678929 8 10210000123456",
     {"1234-5/654321-8", "1/00123456789/2", "109", "DM", "uso x"}},
    {"422",
     {},
     "9",
     "7012340001234581234567892",
     "42295102100001234567012340001234581234567892",
     "42297.01232 40001.234588 12345.678929 5 10210000123456",
     {"01234/07654321-8", "12345678-9", "09", "DM", "uso x"}},
    {"453",
     {.Ag = "0234", .NN = "2345678"},
     "2",
     "0234123456789123456782000",
     "45393102100001234560234123456789123456782000",
     "45390.23418 23456.789124 34567.820005 3 10210000123456",
     {"0234 07.0012345-6", "2345678-2", "CV", "DM", "00000USO X"}},
    {"457",
     {.Cart = "09"},
     "8",
     "1234090001234567800123450",
     "45797102100001234561234090001234567800123450",
     "45791.23409 90001.234567 78001.234505 7 10210000123456",
     {"1234-5/7654321-8", "09/00012345678-8", "09", "DM", " uso x "}},
    {"479",
     {},
     "9",
     "0076543210000001234567898",
     "47998102100001234560076543210000001234567898",
     "47990.07655 43210.000006 12345.678986 8 10210000123456",
     {"1234/7654321", "      12345678-9", "109", "DM", "uso x"}},
    {"604",
     {},
     "7",
     "1234109123456700123456787",
     "60496102100001234561234109123456700123456787",
     "60491.23414 09123.456700 01234.567871 6 10210000123456",
     {"12345/076543218", "12345/109/0012345678-7", "109", "DM", "uso x"}},
    {"643",
     {},
     "7",
     "1234109123456700123456787",
     "64397102100001234561234109123456700123456787",
     "64391.23412 09123.456700 01234.567871 7 10210000123456",
     {"1234/7654321", "1234/109/00123456787", "109", "DM", " uso x "}},
    {"653",
     {},
     "2",
     "3000012345678556677880000",
     "65398102100001234563000012345678556677880000",
     "65393.00001 12345.678556 66778.800004 8 10210000123456",
     {"1234/007654321-8", "12345678", "109", "DM", "uso x"}},
    {"707",
     {},
     "7",
     "1234109123456700123456787",
     "70797102100001234561234109123456700123456787",
     "70791.23415 09123.456700 01234.567871 7 10210000123456",
     {"1234-5/7654321-8", "12345/109/0012345678-7", "109", "DM", " uso x "}},
    {"745",
     {},
     "9",
     "3109001234567000123456789",
     "74595102100001234563109001234567000123456789",
     "74593.10905 01234.567004 01234.567897 5 10210000123456",
     {"1234/001234567", "0012345678-9", "IN-CART", "DM", "uso x"}},
    {"748",
     {.Cart = "9", .CC = "54321"},
     "5",
     "1912345678512340254321103",
     "74892102100001234561912345678512340254321103",
     "74891.91234 45678.512349 02543.211037 2 10210000123456",
     {"1234.02.54321", "12/345678-5", "009", "DM", "00USO X"}},
    {"756",
     {.Cart = "9", .NN = "2345678", .CC = "654321"},
     "7",
     "9123409654321823456787100",
     "75697102100001234569123409654321823456787100",
     "75699.12343 09654.321828 34567.871008 7 10210000123456",
     {"1234/6543218", "2345678-7", "9", "DM", "uso x"}},
    {"001",
     {.Cart = "17", .NN = "12345670000000001", .Conv = "1234567", .Imp = 0},
     "3",
     "0000001234567000000000117",
     "00194102100001234560000001234567000000000117",
     "00190.00009 01234.567004 00000.001172 4 10210000123456",
     {"1234-5/07654321-8", "12345670000000001", "17", "DM", "uso x"}},
    {"033",
     {.NN = "123456789012", .CC = "3456789"},
     "3",
     "9345678912345678901230109",
     "03391102100001234569345678912345678901230109",
     "03399.34564 78912.345671 89012.301092 1 10210000123456",
     {"1234/3456789", "123456789012-3", "109", "DM", "uso x"}},
    {"104",
     {.Cart = "RG", .NN = "14000000000000001", .CC = "1234567", .C7 = true, .Esp = edRecibo},
     "4",
     "1234567000100040000000014",
     "10497102100001234561234567000100040000000014",
     "10491.23456 67000.100049 00000.000141 7 10210000123456",
     {"1234/1234567-8", "14000000000000001-4", "RG", "RC", "uso x"}},
    {"237",
     {.Cart = "09", .Corr = "422"},
     "0",
     "1234092312345678900123450",
     "23792102100001234561234092312345678900123450",
     "23791.23405 92312.345678 89001.234502 2 10210000123456",
     {"1234-5/7654321-8", "09/23123456789-0", "09", "DM", "uso x"}},
    {"237",
     {.Cart = "09", .Corr = "229"},
     "8",
     "1234090001234567876543210",
     "23791102100001234561234090001234567876543210",
     "23791.23405 90001.234567 78765.432105 1 10210000123456",
     {"1234-5/7654321-8", "09/00012345678-8", "09", "DM", " uso x "}},
    {"237",
     {.Cart = "09", .CC = "3456789", .Corr = "707"},
     "8",
     "1234090001234567834567890",
     "23795102100001234561234090001234567834567890",
     "23791.23405 90001.234567 78345.678904 5 10210000123456",
     {"1234-5/3456789-8", "09/00012345678-8", "09", "DM", " uso x "}},
    {"237",
     {.Cart = "09", .Corr = "320", .AgCorr = "4567"},
     "3",
     "1234090001234567800123450",
     "23791102100001234561234090001234567800123450",
     "23791.23405 90001.234567 78001.234505 1 10210000123456",
     {"1234-5/7654321-8", "09/00012345678-3", "09", "DM", " uso x "}},
    {"237",
     {.Cart = "9", .NN = "12345678901", .Regra = 1},
     "0",
     "1234091234567890100123450",
     "23791102100001234561234091234567890100123450",
     "23791.23405 91234.567898 01001.234507 1 10210000123456",
     {"1234-5/7654321-8", "009/1234/5678901-0", "009", "DM", "00USO X"}},
    {"237",
     {.Cart = "9", .NN = "12345678901", .Regra = 1, .Uso = ""},
     "0",
     "1234091234567890100123450",
     "23791102100001234561234091234567890100123450",
     "23791.23405 91234.567898 01001.234507 1 10210000123456",
     {"1234-5/7654321-8", "009/1234/5678901-0", "009", "DM", "IN-USO"}},
    {"399",
     {.Cta = "123456", .DCta = "7", .Corr = "637"},
     "5",
     "0012345678512341234567001",
     "39996102100001234560012345678512341234567001",
     "39990.01237 45678.512349 12345.670017 6 10210000123456",
     {"1234/123456-7", "0012345678-5", "IN-CART", "", "uso x"}},
    {"399",
     {.Cta = "12345", .DCta = "67", .Corr = "637"},
     "5",
     "0012345678512341234567001",
     "39996102100001234560012345678512341234567001",
     "39990.01237 45678.512349 12345.670017 6 10210000123456",
     {"1234/12345-67", "0012345678-5", "IN-CART", "", "uso x"}},
    {"399",
     {.NN = "1234567890123456", .CC = "1234567", .Reg = 0, .Jul = "1403"},
     "5",
     "1234567123456789012314032",
     "39991102100001234561234567123456789012314032",
     "39991.23452 67123.456781 90123.140320 1 10210000123456",
     {"IN-AG", "IN-NN", "IN-CART", "", "IN-USO"}},
    {"409",
     {.Ag = "12", .DAg = "3"},
     "9",
     "0425031500123001234567892",
     "40994102100001234560425031500123001234567892",
     "40990.42501 31500.123000 12345.678929 4 10210000123456",
     {"  12-3/654321-8", "1/00123456789/2", "109", "DM", "uso x"}},
    {"748",
     {.Cta = "54321", .Cart = "9", .CC = "", .Reg = 0},
     "5",
     "3912345678512340254321107",
     "74891102100001234563912345678512340254321107",
     "74893.91230 45678.512349 02543.211078 1 10210000123456",
     {"1234.02.00000", "12/345678-5", "009", "DM", "00USO X"}},
    {"756",
     {.Cart = "9", .NN = "2345678", .CC = "654321", .Parcela = "001", .Imp = 0},
     "7",
     "9123409654321823456787001",
     "75699102100001234569123409654321823456787001",
     "75699.12343 09654.321828 34567.870018 9 10210000123456",
     {"1234/6543218", "2345678", "9", "DM", "uso x"}},
    {"745",
     {.Conv = " 987654321 ", .Esp = edFatura},
     "9",
     "3109987654321000123456789",
     "74596102100001234563109987654321000123456789",
     "74593.10996 87654.321006 01234.567897 6 10210000123456",
     {"1234/987654321", "0012345678-9", "IN-CART", "IN-ESP", "uso x"}},
    {"347",
     {.Esp = edRecibo},
     "6",
     "1234765432160000012345678",
     "34791102100001234561234765432160000012345678",
     "34791.23477 65432.160003 00123.456782 1 10210000123456",
     {"1234.7654321.6", "0000012345678", "10", "05", "uso x"}},
};

// Walks each row from the digit to the boxes on one title object. When a rule changes on purpose,
// the row needs a new digit, free field, bar code and line together, since each goes into the
// next.
TEST_F(Bancos, ReferenceTitlesOfEveryBank)
{
    for (const auto& r : kReferencias) {
        // The bank alone would not identify a failing row, because banks such as 237 and 399 have
        // several; the free field tells most of them apart.
        SCOPED_TRACE(std::string(r.banco) + " " + r.campoLivre);
        // Not const, since CodigoBarra updates the ASBACE key stored in the title.
        TslTitulo t = apoio::titulo(r.banco, r.dados);
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), r.digito);
        EXPECT_EQ(t.ClasseBanco().GetCampoLivreCodigoBarra(t), r.campoLivre);
        const TslCobCodBar cb = t.CodigoBarra();
        EXPECT_EQ(cb.Codigo(), r.codigo);
        EXPECT_EQ(cb.LinhaDigitavel(), std::string_view(r.linha));
        // FormatarBoleto both reads and writes these strings, so each starts with a marker of its
        // own. With empty strings, a box that the bank skips could not be told from one that it
        // clears.
        std::string a = "IN-AG", n = "IN-NN", c = "IN-CART", e = "IN-ESP", u = "IN-USO";
        t.ClasseBanco().FormatarBoleto(t, a, n, c, e, u);
        EXPECT_EQ(a, r.caixas[0]);
        EXPECT_EQ(n, r.caixas[1]);
        EXPECT_EQ(c, r.caixas[2]);
        EXPECT_EQ(e, r.caixas[3]);
        EXPECT_EQ(u, r.caixas[4]);
    }
}

// Compares the banks of a group with each other rather than with literals, so a change meant for
// one bank that reaches a shared rule, or leaves it, shows up here. Only digit and free field are
// compared: the boxes differ within a group, for example 01234/076543218 for 212 against
// 1234-5/7654321-8 for 707.
TEST_F(Bancos, SharedRulesGiveTheSameDigitAndFreeField)
{
    // Three-digit codes separated by one space. The loop below relies on that: it steps by four
    // characters and takes three, so "329 457" yields 457 at position 4. A code of another length
    // would shift the rest of its group.
    for (const char* grupo : {"212 246", "707 224 604 643", "329 457"}) {
        std::string codigos = grupo;
        // Wallet 09 instead of the sample's 109, because the free fields of 329 and 457 have two
        // positions for it.
        const TslTitulo primeiro = apoio::titulo(codigos.substr(0, 3), {.Cart = "09"});
        for (std::size_t i = 4; i < codigos.size(); i += 4) {
            const TslTitulo outro = apoio::titulo(codigos.substr(i, 3), {.Cart = "09"});
            EXPECT_EQ(outro.DigitoNossoNumero(), primeiro.DigitoNossoNumero()) << grupo;
            EXPECT_EQ(outro.ClasseBanco().GetCampoLivreCodigoBarra(outro),
                      primeiro.ClasseBanco().GetCampoLivreCodigoBarra(primeiro))
                << grupo;
        }
    }
}

TEST_F(Bancos, BoxEdgeCases)
{
    // The boxes start empty here, so an empty result covers both a skipped box and a cleared one.
    // The reference rows, with their IN- markers, are where the two are told apart.
    auto caixas = [](const TslTitulo& t) {
        std::array<std::string, 5> b = {"", "", "", "", ""};
        t.ClasseBanco().FormatarBoleto(t, b[0], b[1], b[2], b[3], b[4]);
        return b;
    };
    // The agency is padded to four digits, 57 to 0057, and the account shown is the beneficiary
    // code 12345 with its digit 7.
    const TslTitulo itau = apoio::titulo(
        "341", {.Ag = "57", .Cta = "12345", .Cart = "109", .NN = "12345678", .CC = "12345", .DCC = "7"});
    EXPECT_EQ(caixas(itau),
              (std::array<std::string, 5>{"0057/12345-7", "109/12345678-0", "109", "DM", "uso x"}));
    // The bank's own digit of 237 shows after the standard presentation.
    TslTitulo t = apoio::titulo("237", {.Cart = "9", .NN = "12345678901", .Regra = 1, .Uso = ""});
    // The wallet 9 is padded to 009 and the eleven digits are split after the fourth, so
    // 12345678901 shows as 1234/5678901. The digit is asked of the title instead of being written
    // out, which ties the box to the digit rule.
    EXPECT_EQ(caixas(t)[1], "009/1234/5678901-" + t.DigitoNossoNumero());
    // Empty because the box was not written: the reference row with the same fields keeps its
    // IN-USO marker.
    EXPECT_EQ(caixas(t)[4], "");
    t = apoio::titulo("237", {.Corr = "422", .Uso = " "});
    // With correspondent 422 a blank use text gives CIP130. A text of the title's own wins, as the
    // reference row with "uso x" shows.
    EXPECT_EQ(caixas(t)[4], "CIP130");
    // The species tables of 104 and 347.
    EXPECT_EQ(caixas(apoio::titulo("104", {.Esp = edWarrant}))[3], "");
    // A species in the table of bank 104 gives its abbreviation, while edWarrant above gives an
    // empty box.
    EXPECT_EQ(caixas(apoio::titulo("104", {.Esp = edNotaPromissoriaRural}))[3], "NPR");
    // Bank 347 writes numbers rather than letters: 08 here, and 01 and 05 in the reference rows.
    EXPECT_EQ(caixas(apoio::titulo("347", {.Esp = edDuplicataServicoIndicacao}))[3], "08");
    EXPECT_EQ(caixas(apoio::titulo("347", {.Esp = edCheque}))[3], "");
    // Bank 745 writes DMI for this species, but leaves the box as it was for edFatura, as its
    // reference row shows.
    EXPECT_EQ(caixas(apoio::titulo("745", {.Esp = edDuplicataMercantialIndicacao}))[3], "DMI");
    // 001 and 756 show the digit only when asked to.
    EXPECT_EQ(caixas(apoio::titulo("001", {.Conv = "123456", .Imp = 0}))[1], "00012345678");
    // The sample number 12345678 has eight digits and the box shows the last seven, without the
    // dash and digit that the reference row of 756 has when Imp is left at its default.
    EXPECT_EQ(caixas(apoio::titulo("756", {.Imp = 0}))[1], "2345678");
}

// FormatarBoleto writes straight into the caller's strings and does not roll back. A caller that
// catches the error must expect some boxes to be new and others old.
TEST_F(Bancos, BoxesWrittenBeforeAFailingDigitKeepTheirNewValues)
{
    // The letter is in the nosso número, which the agency box does not need. That box is finished
    // before the digit is computed and the conversion fails.
    const TslTitulo t = apoio::titulo("341", {.NN = "12A45678"});
    std::string a = "a", n = "n", c = "c", e = "e", u = "u";
    EXPECT_THROW(t.ClasseBanco().FormatarBoleto(t, a, n, c, e, u), EslConversao);
    EXPECT_EQ(a, "1234/54321-8");
    // One comparison for the four boxes that must be untouched; a change in any of them changes
    // the joined text.
    EXPECT_EQ(n + c + e + u, "nceu");
}

// The year's last two digits open the eleven-digit number inside the free field, after agency 1234
// and wallet 09, at positions 6 and 7. A slip built again in another year therefore gets a
// different bar code.
TEST_F(Bancos, CurrentYearEntersTheCorrespondent422Rules)
{
    const TslTitulo t = apoio::titulo("237", {.Cart = "09", .Corr = "422"});
    const std::string em2023 = t.ClasseBanco().GetCampoLivreCodigoBarra(t);
    // The title stays the same and only the clock moves, which shows that the year is read on each
    // call and not stored when the title is built.
    DefinirRelogio([] { return EncodeDate(2031, 1, 2); });
    const std::string em2031 = t.ClasseBanco().GetCampoLivreCodigoBarra(t);
    EXPECT_EQ(em2023.substr(6, 2), "23");
    EXPECT_EQ(em2031.substr(6, 2), "31");
    // With the two year digits cut out, the rest must be equal, so the digit that follows the
    // number inside this field does not depend on the year.
    EXPECT_EQ(em2023.substr(0, 6) + em2023.substr(8), em2031.substr(0, 6) + em2031.substr(8));
}

// The replacement reaches the printed code, not just the choice of rules: the bar code starts with
// 237. Error messages name 237 as well, as the row for 229 in the table of bad titles shows.
TEST_F(Bancos, AccountsOfBank229AreServedAs237)
{
    TslTitulo t229 = apoio::titulo("229", {.Cart = "09"});
    TslTitulo t237 = apoio::titulo("237", {.Cart = "09"});
    EXPECT_EQ(t229.CodigoBarra().Codigo(), t237.CodigoBarra().Codigo());
    EXPECT_EQ(t229.CodigoBarra().Codigo().substr(0, 3), "237");
    EXPECT_EQ(t229.DigitoNossoNumero(), t237.DigitoNossoNumero());
}

TEST_F(Bancos, AsbaceKeyIsKeptForBank021Only)
{
    TslTitulo t = apoio::titulo("021");
    const TslCobCodBar cb = t.CodigoBarra();
    // The key is the free field itself: the 25 digits from position 19, after bank, 9, general
    // digit, factor and amount.
    EXPECT_EQ(t.Boleto().ChaveASBACE, cb.Codigo().substr(19));
    // The same title is moved to another bank on purpose. It still holds the key of bank 021, and
    // the next CodigoBarra has to clear it, or the slip of bank 341 would carry a key from the
    // earlier code.
    t.Cedente().ContaBancaria().Banco.setCodigo("341");
    t.CodigoBarra();
    EXPECT_EQ(t.Boleto().ChaveASBACE, "");
}

// The amount takes ten digits of cents, rounded to the nearest cent with halves going up.
// DeEscalado counts ten-thousandths, so 50 is 0.005 and becomes one cent, while 49 is 0.0049 and
// becomes none; 1234.5678 becomes 123457 cents. An amount of zero is accepted.
TEST_F(Bancos, AmountsInCents)
{
    struct Caso
    {
        Currency valor;
        const char* campo;
    };
    const Caso casos[] = {
        {Currency(0.01), "0000000001"},           {Currency(0), "0000000000"},
        {Currency(99999999.99), "9999999999"},    {Currency::DeEscalado(50), "0000000001"},
        {Currency::DeEscalado(49), "0000000000"}, {Currency(1234.5678), "0000123457"},
    };
    for (const auto& c : casos) {
        TslTitulo t = apoio::titulo("341");
        t.ValorDocumento = c.valor;
        const TslCobCodBar cb = t.CodigoBarra();
        // Position 9 comes after three digits of bank, the 9, the general digit and four digits of
        // factor.
        EXPECT_EQ(cb.Codigo().substr(9, 10), c.campo);
        // The general digit covers the amount, so each amount needs its own digit and the code is
        // checked again as a whole.
        EXPECT_TRUE(CodigoBarraValido(cb.Codigo()));
    }
}

// Each row spoils a sample title and expects the full message, which names the bank and, where
// there is one, the field. The limits are tested from just outside: 99,999,999.995 is refused
// because it rounds to 100,000,000.00, and 6 October 1997 because it is one day before the base
// date. An unknown bank is reported when the code is built, not when the title is, and an empty
// bank code reads as 000.
TEST_F(Bancos, BadTitlesRaiseClearErrorsAndLeaveTheTitleUnchanged)
{
    struct Caso
    {
        const char* banco;
        // A plain function pointer, so the lambdas in the table cannot capture anything and may
        // only work on the title they are given.
        void (*estragar)(TslTitulo&);
        const char* mensagem;
    };
    const Caso casos[] = {
        {"999", [](TslTitulo&) {}, "Os boletos para o banco 999 não estão disponíveis"},
        {"", [](TslTitulo&) {}, "Os boletos para o banco 000 não estão disponíveis"},
        {"341", [](TslTitulo& t) { t.ValorDocumento = Currency(-0.01); },
         "O valor -0,01 do boleto do banco 341 é negativo"},
        {"341", [](TslTitulo& t) { t.ValorDocumento = Currency(100000000.00); },
         "O valor 100.000.000,00 do boleto do banco 341 não cabe no código de barras (máximo de "
         "99.999.999,99)"},
        {"341", [](TslTitulo& t) { t.ValorDocumento = Currency(99999999.995); },
         "O valor 100.000.000,00 do boleto do banco 341 não cabe no código de barras (máximo de "
         "99.999.999,99)"},
        {"341", [](TslTitulo& t) { t.DataVencimento = 0; },
         "A data de vencimento do boleto do banco 341 não foi informada"},
        {"237", [](TslTitulo& t) { t.DataVencimento = EncodeDate(1997, 10, 6); },
         "O vencimento 06/10/1997 do boleto do banco 237 é anterior a 07/10/1997, data base do fator de "
         "vencimento"},
        {"237", [](TslTitulo& t) { t.DataVencimento = 1e9; },
         "A data de vencimento do boleto do banco 237 não é uma data válida"},
        {"341", [](TslTitulo& t) { t.Cedente().ContaBancaria().CodigoAgencia = " "; },
         "A agência da conta do beneficiário não foi informada para o boleto do banco 341"},
        {"341", [](TslTitulo& t) { t.Cedente().ContaBancaria().NumeroConta = ""; },
         "O número da conta do beneficiário não foi informado para o boleto do banco 341"},
        {"229", [](TslTitulo& t) { t.Cedente().ContaBancaria().NumeroConta = ""; },
         "O número da conta do beneficiário não foi informado para o boleto do banco 237"},
        {"237",
         [](TslTitulo& t) {
             // With this correspondent the free field of 237 ends in the beneficiary code instead
             // of the account: 3456789 and 0 in the reference row, against 0012345 and 0 without a
             // correspondent. That makes the empty code on the next line an error.
             t.Cedente().ContaBancaria().Boleto().BancoCorrespondente = "707";
             t.Cedente().CodigoCedente = "";
         },
         "O código do beneficiário não foi informado para o boleto do banco 237"},
        {"033", [](TslTitulo& t) { t.Cedente().CodigoCedente = ""; },
         "O código do beneficiário não foi informado para o boleto do banco 033"},
        {"707", [](TslTitulo& t) { t.Cedente().Convenio().CodigoConvenio = ""; },
         "O código do convênio não foi informado para o boleto do banco 707"},
        {"653", [](TslTitulo& t) { t.Cedente().Convenio().CodigoEmpresaBanco = ""; },
         "O código da empresa no banco não foi informado para o boleto do banco 653"},
        {"453", [](TslTitulo& t) { t.Cedente().ContaBancaria().Boleto().NumeroContrato = ""; },
         "O número do contrato não foi informado para o boleto do banco 453"},
        {"399",
         [](TslTitulo& t) {
             // Bank 399 has two layouts. The Julian date goes into the one for titles without
             // registration, where 1403 stands before the final 2, so clearing the date only
             // matters once registration is off.
             t.CobrancaRegistrada = 0;
             t.Boleto().DataJuliana = "";
         },
         "A data juliana do vencimento não foi informada para o boleto do banco 399"},
        {"748",
         [](TslTitulo& t) {
             // A beneficiary code of zero counts as absent and bank 748 falls back to the account
             // number, as its reference row with an empty code does with 54321. Both have to go
             // for the error to appear, and the message names the last one tried.
             t.Cedente().CodigoCedente = "0";
             t.Cedente().ContaBancaria().NumeroConta = "";
         },
         "O número da conta do beneficiário não foi informado para o boleto do banco 748"},
        {"653", [](TslTitulo& t) { t.Cedente().Convenio().CodigoEmpresaBanco = "AB12"; },
         "O campo código da empresa no banco do título (Nosso número: 12345678 / Seu número: ) contém "
         "\"AB12\", que não é um valor inteiro válido para o boleto do banco 653"},
        {"399",
         [](TslTitulo& t) {
             // With this correspondent bank 399 joins account and digit in seven positions: 123456
             // with 7 and 12345 with 67 both give 1234567. The digit may therefore have two
             // characters, and 123 is one too many.
             t.Cedente().ContaBancaria().Boleto().BancoCorrespondente = "637";
             t.Cedente().ContaBancaria().DigitoConta = "123";
         },
         "O campo dígito da conta do título (Nosso número: 12345678 / Seu número: ) contém \"123\", que não "
         "cabe nas 2 posições do código de barras do banco 399"},
    };
    for (const auto& c : casos) {
        TslTitulo t = apoio::titulo(c.banco);
        c.estragar(t);
        // Set after the title is spoilt, as a marker. A successful call for a bank other than 021
        // would empty the key, so finding "antes" afterwards shows that the title is written only
        // once all checks have passed.
        t.Boleto().ChaveASBACE = "antes";
        EXPECT_EQ(apoio::erro([&] { t.CodigoBarra(); }), c.mensagem) << c.banco;
        EXPECT_EQ(t.Boleto().ChaveASBACE, "antes");
    }
}

// The dash takes the place of a digit, so the number keeps its eight characters. The digit rule
// must fail on the conversion and not compute with the dash as if it had a value.
TEST_F(Bancos, NonDigitsInValuesThatADigitReadsAreConversionErrors)
{
    for (const char* banco : {"001", "004", "021", "033", "104", "212", "237", "275", "341", "347",
                              "356", "399", "409", "422", "453", "479", "653", "745", "748", "756"}) {
        TslTitulo t = apoio::titulo(banco, {.NN = "1234-678"});
        // Wider than the type expected on the next line, because the bar code checks more than the
        // number. The sample's wallet 109 alone is too long for the two positions of bank 001, and
        // eight characters do not fit the seven of bank 756.
        EXPECT_THROW(t.CodigoBarra(), EslErro) << banco;
        EXPECT_THROW(t.DigitoNossoNumero(), EslConversao) << banco;
    }
}

// Asking for the digit looks up the bank on its own, without going through CodigoBarra, and has to
// fail with the same message.
TEST_F(Bancos, UnknownBankForTheDigit)
{
    const TslTitulo t = apoio::titulo("998");
    EXPECT_EQ(apoio::erro([&] { t.DigitoNossoNumero(); }),
              "Os boletos para o banco 998 não estão disponíveis");
}

} // namespace
