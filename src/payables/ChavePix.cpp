#include "src/payables/ChavePix.h"

#include "src/data/Documentos.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace payables {

namespace {

const std::array<TipoChave, 5>& tipos()
{
    static const std::array<TipoChave, 5> t = {{{u"01"_s, u"Telefone"_s, 14},
                                                {u"02"_s, u"E-mail"_s, 77},
                                                {u"03"_s, u"CPF/CNPJ"_s, 14},
                                                {u"04"_s, u"Chave Aleatória"_s, 36},
                                                {u"05"_s, u"Dados Bancários"_s, 36}}};
    return t;
}

bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

const QString TituloPixBanrisul = u".:: Opção Não Disponível ::."_s;

const TipoChave& TipoChaveDoIndice(int indice)
{
    const auto& t = tipos();
    return t.at(static_cast<std::size_t>(indice < 0 || indice >= static_cast<int>(t.size()) ? 3 : indice));
}

int QuantidadeTiposChave(bool banrisul)
{
    return banrisul ? 5 : 4;
}

int IndiceTipoChave(const QString& valor)
{
    const auto& t = tipos();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].valor == valor) return static_cast<int>(i);
    return -1;
}

int LimiteChavePix(int indice)
{
    switch (indice) {
    case ChaveTelefone:
        return 14;
    case ChaveEmail:
        return 77;
    case ChaveCpfCnpj:
        return 14;
    default:
        return 36;
    }
}

QString TeclaChavePix(int indice, const QString& texto, QChar& tecla)
{
    if (indice != ChaveTelefone && indice != ChaveCpfCnpj) return texto;
    if (!digito(tecla) && tecla != QChar(8)) {
        tecla = QChar();
        return texto;
    }
    if (indice == ChaveTelefone && texto.size() == 1 && digito(texto.front())) return u"+55"_s + texto;
    return texto;
}

QString ErroChavePix(int indice, const QString& chave)
{
    const QString c = chave.trimmed();
    if (c.isEmpty()) return {};
    if (indice == ChaveEmail && !c.contains(u'@'))
        return u"O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."_s;
    if (indice == ChaveCpfCnpj) {
        if (c.size() != 11 && c.size() != 14)
            return u"Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."_s;
        // A document whose check digits do not hold is no key the bank's directory can know.
        if (c.size() == 11 ? !CPFValido(c) : !CNPJValido(c))
            return u"Tipo Chave CPF/CNPJ com dígito verificador inválido!\r\nFavor verificar."_s;
    }
    return {};
}

QString ChavePixNormalizada(const QString& chave)
{
    return chave.toUpper();
}

QString ErroPixBanrisul(int indiceCamara, const QString& modalidade, const QString& tipoChave,
                        const QString& chave)
{
    if (indiceCamara == 2 && modalidade != u"45"_s)
        return u"Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""_s;
    if (modalidade == u"45"_s) {
        const int tipo = IndiceTipoChave(tipoChave);
        if (tipo < 0)
            return u"Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"Tipo PIX\" prenchido! Por favor verifique"_s;
        if (tipo <= ChaveAleatoria && chave.trimmed().isEmpty())
            return u"Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"CHAVE PIX\" prenchido! Por favor verifique"_s;
    }
    return {};
}

} // namespace payables
