// Utility and tax bar codes read as the payment modality reads them, and a slip's typeable line
// turned back into its bar code.

#include "src/data/FuncoesTexto.h"
#include "src/payables/CodigoBarraModalidade.h"
#include "src/slipengine/CodigoBarra.h"

#include <gtest/gtest.h>

using namespace payables;
using namespace Qt::Literals::StringLiterals;

namespace {

// A collection code from its 43 other digits, the general check digit put in place 4.
QString comDigito(const QString& semDigito)
{
    return semDigito.left(3) + QString::number(DigitoModulo(semDigito, ModuloContaTributo(semDigito))) +
           semDigito.mid(3);
}

TEST(UtilityBarCode, ItsDigitsAmountAndDueDateAreRead)
{
    const QDate emissao(2026, 12, 1);
    const struct
    {
        const char* semDigito; // characters 1-3 and 5-44
        double valor;
        QDate vencimento;
    } casos[] = {
        // energy, modulo 10, a date in the free field from character 20
        {"836"
         "00000012345"
         "0138"
         "20261220"
         "12345678901234567",
         123.45, QDate(2026, 12, 20)},
        // modulo 11, a free field that holds no date
        {"848"
         "00000098765"
         "0019"
         "99991399"
         "00000000000000001",
         987.65, QDate()},
        // segment 6: the company takes 8 digits and the date starts at character 24
        {"866"
         "00000001000"
         "12345678"
         "20270115"
         "1234567890123",
         10.00, QDate(2027, 1, 15)},
        // segment 6 again: read from character 20 it would be a date before the issue
        {"867"
         "00000000001"
         "19991231"
         "20261231"
         "0000000000000",
         0.01, QDate(2026, 12, 31)},
        // a due date before the payable's issue is no due date
        {"836"
         "00000012345"
         "0138"
         "20261130"
         "12345678901234567",
         123.45, QDate()},
        // an amount that is no number is 0, the date still read
        {"836"
         "0000001234X"
         "0138"
         "20261220"
         "12345678901234567",
         0, QDate(2026, 12, 20)},
    };
    for (const auto& c : casos) {
        const QString codigo = comDigito(QString::fromLatin1(c.semDigito));
        SCOPED_TRACE(codigo.toStdString());
        ASSERT_EQ(codigo.size(), 44);
        TCodBarFEBRABAN r;
        ASSERT_EQ(LeCodBarraContaTributo(codigo, emissao, r), ErroContaTributo::Nenhum);
        EXPECT_EQ(r.codigoBarra, codigo);
        EXPECT_DOUBLE_EQ(r.Valor, c.valor);
        EXPECT_EQ(r.DataVencimento, c.vencimento);
        EXPECT_EQ(VencimentoContaTributo(codigo, emissao), c.vencimento);
        // each block is 11 digits of the code and its own digit of the code's modulus
        const int modulo = codigo.at(2) == u'6' || codigo.at(2) == u'7' ? 10 : 11;
        const QString blocos[] = {r.linhaDigitavelBloco1, r.linhaDigitavelBloco2, r.linhaDigitavelBloco3,
                                  r.linhaDigitavelBloco4};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(blocos[i].left(11), codigo.mid(i * 11, 11));
            EXPECT_EQ(blocos[i].mid(11), QString::number(DigitoModulo(codigo.mid(i * 11, 11), modulo)));
        }
        // any one digit changed fails the general check digit, or moves amount and date only
        for (int i : {0, 2, 10, 30, 43}) {
            if (!codigo.at(i).isDigit()) continue;
            QString errado = codigo;
            errado[i] = QChar(u'0' + (codigo.at(i).digitValue() + 1) % 10);
            TCodBarFEBRABAN e;
            EXPECT_EQ(LeCodBarraContaTributo(errado, emissao, e), ErroContaTributo::Digito) << i;
        }
    }
    TCodBarFEBRABAN r;
    EXPECT_EQ(
        LeCodBarraContaTributo(comDigito(u"836000000123450138202612201234567890123456789"_s), emissao, r),
        ErroContaTributo::Tamanho);
    // a shorter code is not refused for its length: its digit decides
    EXPECT_EQ(LeCodBarraContaTributo(comDigito(u"8360000001234"_s), emissao, r), ErroContaTributo::Nenhum);
    EXPECT_FALSE(VencimentoContaTributo(comDigito(u"8360000001234"_s), emissao).isValid());
    // but a text without a digit, or with fewer than one block holds, is no code: its length is
    // wrong, whatever its check digit says
    for (const QString& curto : {u"ABC"_s, u"A"_s, comDigito(u"836000000"_s), u"8A6B0C0D0E0F0G0H0I0J"_s}) {
        TCodBarFEBRABAN c;
        EXPECT_EQ(LeCodBarraContaTributo(curto, emissao, c), ErroContaTributo::Tamanho)
            << curto.toStdString();
    }
    EXPECT_EQ(LeCodBarraContaTributo(comDigito(u"8360000001"_s), emissao, r), ErroContaTributo::Nenhum);
}

TEST(SlipLine, ItsBarCodeIsTheEnginesAndItsDigitsAreNotChecked)
{
    const std::string k43 = "3419"
                            "1234"
                            "0000012345"
                            "1091234567812345671234000";
    std::string codigo = k43;
    codigo.insert(4, 1, slip::detail::digitoGeral(k43));
    const QString digitos =
        SemSeparadores(QString::fromStdString(slip::TslCobCodBar(codigo).LinhaDigitavel().str()));
    ASSERT_EQ(digitos.size(), 47);
    EXPECT_EQ(LinhaDigitavelParaCodBarra(digitos), QString::fromStdString(codigo));
    QString errado = digitos;
    errado[32] = errado[32] == u'1' ? u'2' : u'1';
    EXPECT_TRUE(ValidaLinhaDigitavel(errado)); // digit 33 is not one the line checks
    EXPECT_EQ(LinhaDigitavelParaCodBarra(errado).mid(4, 1), errado.mid(32, 1));
    EXPECT_EQ(SemSeparadores(u"83640000001-1 33120138000 2"_s), u"836400000011331201380002"_s);
}

TEST(BarCodeLayout, ItsReachAndPieces)
{
    const std::vector<CampoLeiaute> campos = {{u"X"_s, 1, 3}, {u"X"_s, 10, 3}, {u"Y"_s, 40, 5}};
    EXPECT_EQ(AlcanceLeiaute(campos), 44);
    EXPECT_EQ(AlcanceLeiaute({}), 0);
    EXPECT_EQ(PedacoCampo(u"1234567890ABC"_s, campos[1]), u"0AB"_s);
    EXPECT_EQ(PedacoCampo(u"12345678901"_s, campos[1]), u"01"_s); // the text ends first
}

} // namespace
