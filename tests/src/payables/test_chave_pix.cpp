// PIX keys as the user types and leaves them, and the Banrisul rules of the save.

#include "src/payables/ChavePix.h"

#include <gtest/gtest.h>

using namespace payables;
using namespace Qt::Literals::StringLiterals;

namespace {

// Types `teclas` into a memo of a key type as the key-press rule lets them through.
QString digita(int tipo, const QString& teclas)
{
    // The typed text is built one key at a time, so a prefix or a dropped key shows up exactly at
    // the keystroke that causes it.
    QString texto;
    for (QChar t : teclas) {
        QChar tecla = t;
        // The rule takes the key by reference and returns the text to go on with. Its result
        // replaces texto before the key is appended, which is how the +55 gets in front of digits
        // already typed.
        texto = TeclaChavePix(tipo, texto, tecla);
        // A null key is one the rule swallowed, such as the "a" and "-" of "1a1-9" for a phone.
        // Only the returned text counts then.
        if (tecla.isNull()) continue;
        // Backspace is handled before the length test, so it still deletes when the text is at its
        // limit. On an empty text chop does nothing.
        if (tecla == QChar(8))
            texto.chop(1);
        else if (texto.size() < LimiteChavePix(tipo))
            texto += tecla;
    }
    return texto;
}

TEST(ChavePix, KeyTypesAndLimits)
{
    const struct
    {
        int indice;
        const char16_t* valor;
        const char16_t* legenda;
        int limite;
    } tipos[] = {{0, u"01", u"Telefone", 14},
                 {1, u"02", u"E-mail", 77},
                 {2, u"03", u"CPF/CNPJ", 14},
                 {3, u"04", u"Chave Aleatória", 36},
                 {4, u"05", u"Dados Bancários", 36}};
    for (const auto& t : tipos) {
        EXPECT_EQ(TipoChaveDoIndice(t.indice).valor, QString::fromUtf16(t.valor));
        EXPECT_EQ(TipoChaveDoIndice(t.indice).legenda, QString::fromUtf16(t.legenda));
        EXPECT_EQ(LimiteChavePix(t.indice), t.limite);
        EXPECT_EQ(IndiceTipoChave(QString::fromUtf16(t.valor)), t.indice);
    }
    EXPECT_EQ(LimiteChavePix(-1), 36); // no type chosen
    // No stored value gives -1, the same index for which the limit above falls back to 36.
    EXPECT_EQ(IndiceTipoChave(QString()), -1);
    EXPECT_EQ(QuantidadeTiposChave(false), 4);
    EXPECT_EQ(QuantidadeTiposChave(true), 5);
}

// The \b in a table string is character 8, the one digita takes as backspace: eleven digits and a
// \b leave ten.
TEST(ChavePix, TypingFiltersAndPrefixes)
{
    const struct
    {
        int tipo;
        const char16_t* teclas;
        const char16_t* chave;
    } casos[] = {
        {ChaveTelefone, u"119", u"+55119"},                    // the prefix comes with the second digit
        {ChaveTelefone, u"1a1-9", u"+55119"},                  // non-digits dropped
        {ChaveTelefone, u"11987654321999", u"+5511987654321"}, // 14 characters at most
        {ChaveTelefone, u"1", u"1"},
        {ChaveCpfCnpj, u"529.982.247-25", u"52998224725"},
        {ChaveCpfCnpj, u"12345678901\b", u"1234567890"}, // backspace passes
        {ChaveEmail, u"Ana@Exemplo.com.br", u"Ana@Exemplo.com.br"},
        {ChaveAleatoria, u"a1b2-c3", u"a1b2-c3"},
        {ChaveDadosBancarios, u"x.y", u"x.y"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(digita(c.tipo, QString::fromUtf16(c.teclas)), QString::fromUtf16(c.chave))
            << QString::fromUtf16(c.teclas).toStdString();
}

// An accepted key gives an empty message, written {} in the table. QString compares a null and an
// empty string as equal, so either result passes.
TEST(ChavePix, LeavingChecksTheKey)
{
    const QString email = u"O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."_s;
    const QString tamanho = u"Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."_s;
    const QString digito = u"Tipo Chave CPF/CNPJ com dígito verificador inválido!\r\nFavor verificar."_s;
    const struct
    {
        int tipo;
        const char16_t* chave;
        QString erro;
    } casos[] = {
        {ChaveEmail, u"ana.exemplo.com", email},
        {ChaveEmail, u"ana@exemplo.com", {}},
        {ChaveEmail, u"   ", {}},                 // empty after trimming passes
        {ChaveCpfCnpj, u"529982247250", tamanho}, // 12 digits
        {ChaveCpfCnpj, u"5299822472", tamanho},
        {ChaveCpfCnpj, u"52998224725", {}}, // CPF
        {ChaveCpfCnpj, u"52998224724", digito},
        {ChaveCpfCnpj, u"11222333000181", {}}, // CNPJ
        {ChaveCpfCnpj, u"11222333000182", digito},
        {ChaveCpfCnpj, u"11111111111", digito}, // one repeated digit
        {ChaveCpfCnpj, u"", {}},
        {ChaveTelefone, u"+5511987654321", {}},
        {ChaveAleatoria, u"123e4567-e89b-12d3-a456-426614174000", {}},
    };
    // The length is judged before the check digits, so 12 digits report the size. For 529982247
    // the weighted sums are 295 and 347; 2950 mod 11 is 2 and 3470 mod 11 is 5, so the ending 25
    // passes and 24 fails. Eleven ones satisfy that arithmetic too, and are still refused.
    for (const auto& c : casos)
        EXPECT_EQ(ErroChavePix(c.tipo, QString::fromUtf16(c.chave)), c.erro)
            << QString::fromUtf16(c.chave).toStdString();
    // Normalizing raises letters to capitals and leaves digits, hyphens and signs alone.
    EXPECT_EQ(ChavePixNormalizada(u"ana@exemplo.com"_s), u"ANA@EXEMPLO.COM"_s);
    EXPECT_EQ(ChavePixNormalizada(u"123e4567-e89b"_s), u"123E4567-E89B"_s);
}

// Modality 45 demands a key type first and then a key, whatever the clearing house: -1 gives the
// same message as 2. A key of blanks counts as missing.
TEST(ChavePix, BanrisulRulesOfTheSave)
{
    const QString soPix =
        u"Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""_s;
    const QString tipo =
        u"Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"Tipo PIX\" prenchido! Por favor verifique"_s;
    const QString chave =
        u"Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"CHAVE PIX\" prenchido! Por favor verifique"_s;
    const struct
    {
        int camara;
        const char16_t* modalidade;
        const char16_t* tipo;
        const char16_t* chave;
        QString erro;
    } casos[] = {
        {2, u"01", u"", u"", soPix}, // clearing house PIX outside a PIX transfer
        {1, u"01", u"", u"", {}},    // TED
        {2, u"45", u"", u"", tipo},
        {-1, u"45", u"", u"", tipo},
        {2, u"45", u"01", u"  ", chave},
        {2, u"45", u"04", u"", chave},
        {2, u"45", u"05", u"", {}}, // bank data need no key
        {2, u"45", u"02", u"ANA@EXEMPLO.COM", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ErroPixBanrisul(c.camara, QString::fromUtf16(c.modalidade), QString::fromUtf16(c.tipo),
                                  QString::fromUtf16(c.chave)),
                  c.erro);
    EXPECT_EQ(TituloPixBanrisul, u".:: Opção Não Disponível ::."_s);
}

} // namespace
