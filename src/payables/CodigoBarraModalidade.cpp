#include "src/payables/CodigoBarraModalidade.h"

#include "src/data/FuncoesTexto.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace payables {

int ModuloContaTributo(const QString& codigo)
{
    const QChar identificador = codigo.size() >= 3 ? codigo.at(2) : QChar();
    return identificador == u'6' || identificador == u'7' ? 10 : 11;
}

namespace {

// The free field's first eight characters read as YYYYMMDD; none before the issue date.
QDate vencimento(const QString& codigo, const QDate& emissao)
{
    const int inicio = codigo.size() >= 2 && codigo.at(1) == u'6' ? 23 : 19;
    const QString texto = codigo.mid(inicio, 8);
    if (texto.size() != 8) return {};
    bool ok = true;
    for (QChar c : texto)
        ok = ok && c.isDigit();
    if (!ok) return {};
    const QDate data(texto.left(4).toInt(), texto.mid(4, 2).toInt(), texto.mid(6, 2).toInt());
    if (!data.isValid() || (emissao.isValid() && data < emissao)) return {};
    return data;
}

int digitoDe(QChar c)
{
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

ErroContaTributo LeCodBarraContaTributo(const QString& codigo, const QDate& emissao, TCodBarFEBRABAN& r)
{
    if (codigo.size() > 44) return ErroContaTributo::Tamanho;
    // the check digit skips what is not a digit, so a text without enough digits for one block
    // would pass it: it is no code
    if (std::count_if(codigo.begin(), codigo.end(), [](QChar c) { return c.isDigit(); }) < 11)
        return ErroContaTributo::Tamanho;
    r = TCodBarFEBRABAN{};
    r.codigoBarra = codigo;
    bool numero = false;
    const QString valor = codigo.mid(4, 11);
    const qlonglong centavos = valor.toLongLong(&numero);
    r.Valor = numero && !valor.isEmpty() ? double(centavos) / 100 : 0;
    r.DataVencimento = vencimento(codigo, emissao);
    const int modulo = ModuloContaTributo(codigo);
    const QChar geral = codigo.size() >= 4 ? codigo.at(3) : QChar();
    if (DigitoModulo(codigo.left(3) + codigo.mid(4), modulo) != digitoDe(geral))
        return ErroContaTributo::Digito;
    QString* blocos[] = {&r.linhaDigitavelBloco1, &r.linhaDigitavelBloco2, &r.linhaDigitavelBloco3,
                         &r.linhaDigitavelBloco4};
    for (int i = 0; i < 4; ++i) {
        const QString parte = codigo.mid(i * 11, 11);
        *blocos[i] = parte + QString::number(DigitoModulo(parte, modulo));
    }
    return ErroContaTributo::Nenhum;
}

QDate VencimentoContaTributo(const QString& codigo, const QDate& emissao)
{
    return codigo.size() == 44 ? vencimento(codigo, emissao) : QDate();
}

QString LinhaDigitavelParaCodBarra(const QString& linha)
{
    return linha.mid(0, 3) + linha.mid(3, 1) + linha.mid(32, 1) + linha.mid(33, 14) + linha.mid(4, 5) +
           linha.mid(10, 10) + linha.mid(21, 10);
}

QString SemSeparadores(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c != u'.' && c != u' ' && c != u'-') r += c;
    return r;
}

int AlcanceLeiaute(const std::vector<CampoLeiaute>& campos)
{
    int alcance = 0;
    for (const CampoLeiaute& c : campos)
        alcance = std::max(alcance, c.posicao + c.tamanho - 1);
    return alcance;
}

QString PedacoCampo(const QString& texto, const CampoLeiaute& campo)
{
    return texto.mid(std::max(campo.posicao - 1, 0), std::max(campo.tamanho, 0));
}

} // namespace payables
