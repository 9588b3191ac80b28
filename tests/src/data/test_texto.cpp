// Texts, check digits, amounts in words and document numbers: tables of cases.

#include "src/data/Documentos.h"
#include "src/data/Extenso.h"
#include "src/data/FuncoesTexto.h"

#include "platform/vcl/Component.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// QString's comparison takes a null text and an empty one as equal, so the cases that expect
// QString() accept either and do not pin down which of the two a helper returns.
TEST(Texto, TrimPadAndCut)
{
    EXPECT_EQ(LTrim(QStringLiteral("   abc")), QStringLiteral("abc"));
    EXPECT_EQ(RTrim(QStringLiteral("abc   ")), QStringLiteral("abc"));
    EXPECT_EQ(LTrim(QStringLiteral("   ")), QString());
    EXPECT_EQ(RTrim(QStringLiteral("   ")), QString());
    EXPECT_EQ(AllTrim(QStringLiteral("\t a b \n")), QStringLiteral("\t a b \n")); // blanks only
    EXPECT_EQ(AllTrim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // The number is the wanted total length, not the count of zeros: "12" at 5 gets three zeros. A
    // text already longer than that comes back whole, since cutting it would change the number.
    EXPECT_EQ(StrZero(QStringLiteral("12"), 5), QStringLiteral("00012"));
    EXPECT_EQ(StrZero(QStringLiteral("1234567"), 5), QStringLiteral("1234567"));
    // The text has three characters, so 5 - 3 = 2 zeros are written, and the blank itself is then
    // gone. The result is therefore four characters long, one short of the width asked for.
    EXPECT_EQ(StrZero(QStringLiteral(" 12"), 5), QStringLiteral("0012")); // zeros counted with the blank
    EXPECT_EQ(Replicate(QLatin1Char('*'), 3), QStringLiteral("***"));
    // A negative count gives an empty text, as zero does for ReplicateStr below, so callers may
    // pass a computed width minus a length without testing its sign first.
    EXPECT_EQ(Replicate(QLatin1Char('*'), -1), QString());
    EXPECT_EQ(ReplicateStr(QStringLiteral(" *"), 3), QStringLiteral(" * * *"));
    EXPECT_EQ(ReplicateStr(QStringLiteral(" *"), 0), QString());
    // Positions count from 1: starting at 2, three characters (b, c, d) go and "aef" is left. A
    // start past the end removes nothing.
    EXPECT_EQ(DeleteStr(QStringLiteral("abcdef"), 2, 3), QStringLiteral("aef"));
    EXPECT_EQ(DeleteStr(QStringLiteral("abc"), 5, 1), QStringLiteral("abc"));
    // Months run from 1 to 12. The numbers just outside both ends, 0 and 13, give an empty name
    // instead of an error.
    EXPECT_EQ(NomeMes(3), QStringLiteral("Março"));
    EXPECT_EQ(NomeMes(0), QString());
    EXPECT_EQ(NomeMes(13), QString());
    // The seven parts all have different values, so a part copied into the wrong field cannot pass
    // unnoticed.
    const TDataHoraPartes p = DecodificaDataHora(QDateTime(QDate(2024, 12, 14), QTime(15, 30, 45, 120)));
    EXPECT_EQ(p.Ano, 2024);
    EXPECT_EQ(p.Mes, 12);
    EXPECT_EQ(p.Dia, 14);
    EXPECT_EQ(p.Hora, 15);
    EXPECT_EQ(p.Minuto, 30);
    EXPECT_EQ(p.Segundo, 45);
    EXPECT_EQ(p.Milissegundo, 120);
    EXPECT_TRUE(QFileInfo(CaminhoModulo()).isFile());
}

// The module's path is a full one even when the program was started by a name relative to its folder:
// the test starts itself so, and its copy prints what it finds.
TEST(Texto, CaminhoModuloIsFullWhenStartedByARelativeName)
{
    // The variable tells the copy from the parent. The copy prints its answer and returns here;
    // without this early return it would start another copy of itself, and so on without end.
    if (qEnvironmentVariableIsSet("FV_CAMINHO_MODULO_FILHO")) {
        std::printf("CaminhoModulo=%s\n", CaminhoModulo().toLocal8Bit().constData());
        return;
    }
    // On Linux this link leads to the running executable. Resolving it gives the expected path
    // without going through CaminhoModulo, so the two can be compared.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString exe = self.canonicalFilePath();
    QProcess child;
    // The copy keeps the parent's whole environment, which it may need to load its libraries, and
    // gets just the marker on top.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FV_CAMINHO_MODULO_FILHO"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QFileInfo(exe).absolutePath());
    // The leading "./" makes the name a path, so it is looked up in the working directory set
    // above and not in PATH. The filter keeps the copy to this one test; without it the copy would
    // run the whole program's tests.
    child.start(QStringLiteral("./") + QFileInfo(exe).fileName(),
                {QStringLiteral("--gtest_filter=Texto.CaminhoModuloIsFullWhenStartedByARelativeName")});
    // The wait is limited to 30 seconds, so a copy that hangs fails the test here, before its
    // output is read.
    ASSERT_TRUE(child.waitForFinished(30000));
    // The test framework writes its own progress to the same output, hence the search for the line
    // that begins with the printed prefix.
    const QStringList found = QString::fromLocal8Bit(child.readAllStandardOutput())
                                  .split(QLatin1Char('\n'))
                                  .filter(QRegularExpression(QStringLiteral("^CaminhoModulo=")));
    ASSERT_EQ(found.size(), 1);
    // "CaminhoModulo=" has 14 characters, so what follows index 14 is the bare path. Both sides
    // become std::string so that a failure prints readable text.
    EXPECT_EQ(found.first().mid(14).toStdString(), exe.toStdString());
}

TEST(Texto, DigitsAndCheckDigits)
{
    // The result is padded on the left to fifteen digits: a CNPJ has fourteen, so it gains one
    // zero. A text with no digits gives fifteen zeros, and one with sixteen is kept whole rather
    // than cut.
    EXPECT_EQ(SomenteDigitos15(QStringLiteral("11.222.333/0001-81")), QStringLiteral("011222333000181"));
    EXPECT_EQ(SomenteDigitos15(QStringLiteral("sem dígitos")), QStringLiteral("000000000000000"));
    EXPECT_EQ(SomenteDigitos15(QStringLiteral("0001234")), QStringLiteral("000000000001234"));
    EXPECT_EQ(SomenteDigitos15(QStringLiteral("1234567890123456")), QStringLiteral("1234567890123456"));

    // Worked case for modulus 10, with weights 2 and 1 alternating from the right and the digits
    // of each product added: 261533 gives 6+3+1+1+3+2 = 16, so the digit is 4. "1.2 3" must equal
    // "123", which shows separators are skipped. Modulus 7 is expected to give 0.
    const struct
    {
        const char* text;
        int modulo;
        int digit;
    } cases[] = {{"0", 11, 0},      {"5", 10, 9},       {"1.2 3", 10, 0}, {"123", 10, 0},
                 {"261533", 10, 4}, {"0000001", 11, 9}, {"123", 7, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DigitoModulo(QString::fromLatin1(c.text), c.modulo), c.digit)
            << c.text << " mod " << c.modulo;
    }
    // From the sum of 30 in the note beside the result: 30 mod 11 is 8, and 11 - 8 gives the digit
    // 3.
    EXPECT_EQ(DigitoModulo11Peso7(QStringLiteral("1234")),
              QStringLiteral("3")); // 0001234: 5*1+4*2+3*3+2*4 = 30
    // Unlike DigitoModulo, which skips what is not a digit, this function raises on a letter. It
    // also raises on more than seven digits, where the weights would no longer match the
    // positions.
    EXPECT_THROW(DigitoModulo11Peso7(QStringLiteral("12a4")), vcl::EConvertError);
    EXPECT_THROW(DigitoModulo11Peso7(QStringLiteral("12345678")), vcl::EConvertError);
    // Blanks around the number are not digits of it: " 12" is 0000012.
    EXPECT_EQ(DigitoModulo11Peso7(QStringLiteral(" 12")), DigitoModulo11Peso7(QStringLiteral("0000012")));
    EXPECT_EQ(DigitoModulo11Peso7(QStringLiteral(" 1234567 ")),
              DigitoModulo11Peso7(QStringLiteral("1234567")));
    // Blanks are dropped before the length is judged: " 1234567 " has nine characters and passes,
    // while this text still has eight digits after the blank and is refused.
    EXPECT_THROW(DigitoModulo11Peso7(QStringLiteral(" 12345678")), vcl::EConvertError);

    // The check digit is the fifth of the 44. The other 43, weighted 2 to 9 in turn from the
    // right, add up to 712; 712 mod 11 is 8, and 11 - 8 = 3, the digit at index 4. Writing a 4
    // there must therefore fail.
    const QString barras = QStringLiteral("00193373700000001000500940144816060680935031");
    EXPECT_TRUE(ValidaCodigoBarras(barras));
    QString errado = barras;
    errado[4] = QLatin1Char('4');
    EXPECT_FALSE(ValidaCodigoBarras(errado));
    EXPECT_FALSE(ValidaCodigoBarras(barras.left(43)));
    QString letra = barras;
    letra[10] = QLatin1Char('x');
    // A wrong digit or a wrong length answers false, but a letter raises EConvertError, so a
    // caller has to handle both outcomes.
    EXPECT_THROW(ValidaCodigoBarras(letra), vcl::EConvertError);

    // The 47 digits begin with three fields of 10, 11 and 11 digits, each closed by its own
    // modulus 10 digit. For the first, 001905009 adds up to 25, so its digit is 5. The general
    // digit follows at index 32.
    const QString linha = QStringLiteral("00190500954014481606906809350314337370000000100");
    EXPECT_TRUE(ValidaLinhaDigitavel(linha));
    QString geral = linha;
    geral[32] = QLatin1Char('9'); // the general digit is not examined here
    EXPECT_TRUE(ValidaLinhaDigitavel(geral));
    QString campo2 = linha;
    // Index 20 closes the second field. Its ten digits 4014481606 add up to 31, so the digit must
    // be 9 and a 0 there is refused.
    campo2[20] = QLatin1Char('0');
    EXPECT_FALSE(ValidaLinhaDigitavel(campo2));
    EXPECT_FALSE(ValidaLinhaDigitavel(linha.left(46)));
    EXPECT_FALSE(ValidaLinhaDigitavel(linha + QLatin1Char('0')));
}

TEST(Extenso, AmountsInWords)
{
    const struct
    {
        // A double has room for the largest amount in the table: near 9,999,999,999,999.99
        // neighbouring doubles lie about 0.002 apart, so the cents are still told apart.
        double value;
        const char* words;
    } cases[] = {
        {0.01, "um centavo"},
        {1.00, "um real"},
        {2.00, "dois reais"},
        {1000000.00, "um milhão de reais"},
        {1001.10, "mil e um reais e dez centavos"},
        {999999999.99,
         "novecentos e noventa e nove milhões, novecentos e noventa e nove mil novecentos e noventa e "
         "nove reais e noventa e nove centavos"},
        {0.00, "zero reais"},
        {0.99, "noventa e nove centavos"},
        {100.00, "cem reais"},
        {101.00, "cento e um reais"},
        {1100.00, "mil e cem reais"},
        {1234.56, "mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {2500000.00, "dois milhões e quinhentos mil reais"},
        {3000000000.00, "três bilhões de reais"},
        {21.015, "vinte e um reais e dois centavos"}, // rounded to cents
        // Groups as cheques write them: "e" before a last group below a hundred or a round
        // hundred, a comma between the greater groups, the thousands joined to the hundreds after
        // them by nothing; up to the amount columns' range, trillions.
        {1001234.56, "um milhão, mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {12345.00, "doze mil trezentos e quarenta e cinco reais"},
        {1000001.00, "um milhão e um reais"},
        {1001000.00, "um milhão e mil reais"},
        {1200000.00, "um milhão e duzentos mil reais"},
        {1320000.00, "um milhão, trezentos e vinte mil reais"},
        {1100100.00, "um milhão, cem mil e cem reais"},
        {2000050.00, "dois milhões e cinquenta reais"},
        {3000000100.00, "três bilhões e cem reais"},
        {2001000000.00, "dois bilhões e um milhão de reais"},
        {1000000000000.00, "um trilhão de reais"},
        {5000000000000.00, "cinco trilhões de reais"},
        {1000000000000.50, "um trilhão de reais e cinquenta centavos"},
        {1000000000001.00, "um trilhão e um reais"},
        {4000000000000.00 + 7000000.00, "quatro trilhões e sete milhões de reais"},
        {9999999999999.99,
         "nove trilhões, novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, "
         "novecentos e noventa e nove mil novecentos e noventa e nove reais e noventa e nove centavos"},
    };
    // One object serves all the amounts in turn, so anything it kept from one conversion would
    // show in the words of the next.
    TExtenso e;
    for (const auto& c : cases) {
        EXPECT_EQ(e.Extenso(c.value), QString::fromUtf8(c.words)) << c.value;
    }
    // Blank currency names give the bare number: the day and the year of a promissory note.
    TExtenso numero;
    // The names are a single blank, not an empty text. The expected results carry no blank at the
    // end, so the converter has to drop what the blank names leave behind.
    numero.StrMoedaSingular = numero.StrMoedaPlural = numero.StrCentSingular = numero.StrCentPlural =
        QStringLiteral(" ");
    EXPECT_EQ(numero.Extenso(1), QStringLiteral("um"));
    EXPECT_EQ(numero.Extenso(2026), QStringLiteral("dois mil e vinte e seis"));
}

TEST(Documentos, CpfAndCnpj)
{
    // Worked CPF: 529982247 weighted 10 down to 2 gives 295, 295 mod 11 = 9, so the first digit is
    // 2; with it, weights 11 down to 2 give 347, remainder 6, so the second is 5. Repeated ones
    // and the all-zero CNPJ satisfy that arithmetic and must still be refused.
    const struct
    {
        const char* doc;
        bool cpf, cnpj;
    } cases[] = {
        {"529.982.247-25", true, false},
        {"52998224725", true, false},
        {"529.982.247-26", false, false},
        {"111.111.111-11", false, false},
        {"1234567890", false, false},
        {"123.456.789-09", true, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"11.222.333/0001-82", false, false},
        {"00.000.000/0000-00", false, false},
        {"", false, false},
        {"529.982.247-2a", false, false},
        // the alphanumeric CNPJ: letters count their code minus 48, the check digits stay numeric
        {"12.ABC.345/01DE-35", false, true},
        {"12ABC34501DE35", false, true},
        {"12.ABC.345/01DE-36", false, false},
        {"12.ABC.345/01DE-3F", false, false},
        // lower-case letters are read as capitals, as the mask writes them
        {"12.abc.345/01de-35", false, true},
        {"12abC34501dE35", false, true},
        {"12.abc.345/01de-36", false, false},
        {"12.ÀBC.345/01DE-35", false, false},
        {"1A.222.333/0001-81", false, false},
        {"AB.CDE.FGH/IJKL-80", false, true},
        {"A29.982.247-25", false, false},
    };

    // Each text goes through both checks, so a row also proves that the other check refuses it. No
    // row is valid as both.
    for (const auto& c : cases) {
        EXPECT_EQ(CPFValido(QString::fromUtf8(c.doc)), c.cpf) << c.doc;
        EXPECT_EQ(CNPJValido(QString::fromUtf8(c.doc)), c.cnpj) << c.doc;
    }
    EXPECT_TRUE(TCheckCGC().Check(QStringLiteral("11.222.333/0001-81")));
    EXPECT_FALSE(TCheckCPF().Check(QStringLiteral("11.222.333/0001-81")));
    EXPECT_TRUE(TCheckCGC().Check(QStringLiteral("12.ABC.345/01DE-35")));
}

TEST(Documentos, MasksShowTheWholeDocumentOrLeaveItAsItStands)
{
    // The expected CNPJ text comes before the CPF one, the reverse of the columns in the test
    // above. A mask capitalises letters only when it applies: the lower-case CNPJ comes back
    // unchanged from FormataCPF.
    const struct
    {
        const char *in, *cnpj, *cpf;
    } cases[] = {
        {"12ABC34501DE35", "12.ABC.345/01DE-35", "12ABC34501DE35"},
        {"11222333000181", "11.222.333/0001-81", "11222333000181"},
        {"12.ABC.345/01DE-35", "12.ABC.345/01DE-35", "12.ABC.345/01DE-35"},
        {"12abc34501de35", "12.ABC.345/01DE-35", "12abc34501de35"},
        {"12.abc.345/01de-35", "12.ABC.345/01DE-35", "12.abc.345/01de-35"},
        {"52998224725", "52998224725", "529.982.247-25"},
        // a length of neither form is not padded or cut into another number
        {"1122233300018", "1122233300018", "1122233300018"},
        {"112223330001810", "112223330001810", "112223330001810"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormataCNPJ(QString::fromLatin1(c.in)), QString::fromLatin1(c.cnpj)) << c.in;
        EXPECT_EQ(FormataCPF(QString::fromLatin1(c.in)), QString::fromLatin1(c.cpf)) << c.in;
        // what the mask shows is what the check reads
        EXPECT_EQ(CNPJValido(FormataCNPJ(QString::fromLatin1(c.in))), CNPJValido(QString::fromLatin1(c.in)))
            << c.in;
    }
    EXPECT_EQ(DocumentoSemMascara(QStringLiteral("12.ABC.345/01DE-35")), QStringLiteral("12ABC34501DE35"));
}

TEST(Documentos, ANumericFieldRefusesALetterNamingTheField)
{
    EXPECT_EQ(CNPJNumerico(QStringLiteral("11.222.333/0001-81"), QStringLiteral("CGC")),
              QStringLiteral("11222333000181"));
    // A plain try is used because the message is examined as well. If nothing is thrown,
    // ADD_FAILURE reports it; the message must name both the field and the text as it was typed,
    // mask included.
    try {
        CNPJNumerico(QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("CNPJ do cedente"));
        ADD_FAILURE() << "a letter was dropped";
    } catch (const vcl::EConvertError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("CNPJ do cedente"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("12.ABC.345/01DE-35")));
    }
}

} // namespace
