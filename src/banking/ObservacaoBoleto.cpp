#include "src/banking/ObservacaoBoleto.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Format.h"
#include "src/data/FuncoesBanco.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

QString primeiraLinha(const QString& sql, double titulo, const QString& coluna)
{
    auto q = NovaConsulta(QStringList{});
    q->SetSQLText(sql);
    q->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetDataType(db::ftFloat);
    q->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetValue(titulo);
    q->Open();
    return q->IsEmpty() ? QString() : q->FieldByName(coluna).AsString();
}

QString formato(const QString& picture, double valor)
{
    return db::FormatFloat(picture, valor);
}

QString dataOuVazio(const TLinhaBoleto& linha, const QString& coluna)
{
    if (linha.nulo(coluna)) return {};
    return db::FormatDateTime(u"dd/mm/yyyy"_s, db::dateTimeFromDays(linha.data(coluna)));
}

} // namespace

TBuscasObservacao BuscasObservacaoTitulo(double sequencialTitulo)
{
    TBuscasObservacao b;
    b.numeroNota = [sequencialTitulo] {
        return primeiraLinha(uR"(SELECT /*PRG# 9070*/ nvl(ns.nota_saida,'')nota_saida
  FROM nimbo_fin.relacionamento_titulo_receber r, nimbo_mat.nota_saida ns
 WHERE ns.sequencial_nota_saida = r.sequencial_nota_saida
   AND r.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)"_s,
                             sequencialTitulo, u"NOTA_SAIDA"_s);
    };
    b.numeroPedido = [sequencialTitulo] {
        return primeiraLinha(uR"(SELECT /*PRG# 9070*/ p.numero_pedido
  FROM nimbo_fin.relacionamento_titulo_receber r, nimbo_ven.pedido p
 WHERE p.sequencial_pedido = r.sequencial_pedido
   AND r.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)"_s,
                             sequencialTitulo, u"NUMERO_PEDIDO"_s);
    };
    b.clienteAgente = [sequencialTitulo] {
        auto q = NovaConsulta(QStringList{});
        q->SetSQLText(uR"(SELECT /*PRG# 9070*/ t.codigo_cliente, t.codigo_representante
  FROM nimbo_fin.titulo_receber t
 WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER)"_s);
        q->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetDataType(db::ftFloat);
        q->ParamByName(u"SEQUENCIAL_TITULO_RECEBER"_s).SetValue(sequencialTitulo);
        q->Open();
        if (q->IsEmpty()) return std::pair<QString, QString>();
        return std::pair(q->FieldByName(u"CODIGO_CLIENTE"_s).AsString(),
                         q->FieldByName(u"CODIGO_REPRESENTANTE"_s).AsString());
    };
    return b;
}

TObservacaoBoleto SubstituiVariaveisObservacao(const QString& observacao, const TLinhaBoleto& linha,
                                               int opcaoValor, int padraoVariaveis,
                                               const TBuscasObservacao& buscas)
{
    TObservacaoBoleto r;
    r.texto = observacao;
    QString& t = r.texto;
    // One group: its replacements are made on a copy, which becomes the text only when all succeed.
    const auto grupo = [&t](const auto& substitui) {
        try {
            QString copia = t;
            substitui(copia);
            t = copia;
        } catch (const std::exception&) {
        }
    };
    const auto troca = [](QString& s, const QString& variavel, const auto& valor) {
        if (s.contains(variavel)) s.replace(variavel, valor());
    };

    grupo([&](QString& s) { troca(s, u"<numero nota>"_s, [&] { return buscas.numeroNota(); }); });
    grupo([&](QString& s) { troca(s, u"<numero pedido>"_s, [&] { return buscas.numeroPedido(); }); });
    grupo([&](QString& s) {
        if (!s.contains(u"<codigo cliente>"_s) && !s.contains(u"<codigo agente>"_s)) return;
        const auto [cliente, agente] = buscas.clienteAgente();
        s.replace(u"<codigo cliente>"_s, cliente);
        s.replace(u"<codigo agente>"_s, agente);
    });
    grupo([&](QString& s) {
        if (!s.contains(u"<valor abatimento>"_s)) return;
        r.ObservacaoValorAbatimento = 1;
        const double abatimento = linha.numero(u"DESCONTO_ABATIMENTO"_s);
        QString valor;
        if (padraoVariaveis == 1) {
            if (abatimento > 0 && opcaoValor == 0)
                valor = u" Conceder Abatimento de R$"_s + formato(u",0.00"_s, abatimento) +
                        u" sobre o Valor do Título"_s;
        } else {
            valor = formato(u",0.00"_s, abatimento);
        }
        s.replace(u"<valor abatimento>"_s, valor);
    });
    grupo([&](QString& s) {
        troca(s, u"<valor_multa>"_s, [&] { return formato(u"####0.00"_s, linha.numero(u"VALOR_MULTA"_s)); });
    });
    grupo([&](QString& s) {
        if (!s.contains(u"<dias protesto>"_s)) return;
        r.ObservacaoDiasProtesto = 1;
        const double dias = linha.numero(u"DIAS_PROTESTO"_s);
        QString valor;
        if (padraoVariaveis == 1) {
            if (dias > 0)
                valor = u"Sujeito a Protesto após "_s + db::FloatToStr(dias) + u" dias do Vencimento"_s;
        } else {
            valor = db::FloatToStr(dias);
        }
        s.replace(u"<dias protesto>"_s, valor);
    });
    const auto numerico = [&](const QString& variavel, const QString& coluna) {
        grupo([&](QString& s) {
            troca(s, variavel, [&] { return formato(u"####0.00"_s, linha.numero(coluna)); });
        });
    };
    numerico(u"<valor multa>"_s, u"VALOR_MULTA"_s);
    grupo([&](QString& s) {
        const auto multa = [&] { return formato(u"####0.00"_s, linha.numero(u"MULTA"_s)); };
        troca(s, u"<multa>"_s, multa);
        troca(s, u"<percentual multa>"_s, multa);
    });
    numerico(u"<valor mora diaria>"_s, u"MORA_DIARIA"_s);
    numerico(u"<percentual mora diaria>"_s, u"PERCENTUAL_MORA_DIARIA"_s);
    numerico(u"<valor desconto>"_s, u"VALOR_DESCONTO"_s);
    numerico(u"<percentual desconto>"_s, u"DESCONTO"_s);
    grupo([&](QString& s) {
        troca(s, u"<data desconto>"_s, [&] { return dataOuVazio(linha, u"DATA_DESCONTO"_s); });
    });
    grupo([&](QString& s) {
        troca(s, u"<data protesto>"_s, [&] { return dataOuVazio(linha, u"DATA_PROTESTO"_s); });
    });
    return r;
}
