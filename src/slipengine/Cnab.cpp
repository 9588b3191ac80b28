/*
 * Holds the steps that the fixed-width bank files share, leaving each layout to add its own
 * fields. A remittance starts with iniciarRemessa, which must run before any record is written
 * because it empties the lines. For CNAB 400 the header and detail helpers then return a Gravador
 * still open, which the caller fills up to column 400 and closes with fim(), while the trailer
 * helper closes its own record. On the return side, the checks report through the Leitor of the
 * line at fault, and tituloRetorno400 adds a title to the caller's list.
 */
#include "src/slipengine/Cnab.h"

#include "src/slipengine/Erros.h"
#include "src/slipengine/Texto.h"

namespace slip::cnab {

int iniciarRemessa(const TslBancoClasse& banco, const TslCobranca& c, TslLinhas& r,
                   const LayoutRemessa& layout)
{
    r.Clear();
    const int n = c.Titulos.Count();
    if (n == 0) throw EslErro(std::string(msg::RemessaVazia));
    if (n > layout.limite)
        throw EslErro(Mensagem(msg::RemessaExcedente, {std::to_string(n), banco.Codigo(), layout.nome,
                                                       std::to_string(layout.limite)}));
    // The two extra characters for each record leave room for a line end: three titles in CNAB 240
    // make 2 * 3 + 4 = 10 records and reserve 2420 characters.
    const std::size_t registros =
        layout.registrosPorTitulo * static_cast<std::size_t>(n) + layout.registrosFixos;
    r.Reservar(registros, registros * (layout.tamanho + 2));
    return n;
}

Gravador headerRemessa400(const TslBancoClasse& banco, TslLinhas& r, const TslTitulo& p)
{
    Gravador g(r, 400, banco, &p);
    g.lit(1, "01REMESSA01")
        .x(12, 15, "COBRANCA")
        .exigido(p.Cedente().ContaBancaria().CodigoAgencia, "agência")
        .d(27, 4, p.Cedente().ContaBancaria().CodigoAgencia, "agência");
    return g;
}

Gravador detalheRemessa400(const TslBancoClasse& banco, TslLinhas& r, const TslTitulo& t)
{
    Gravador g(r, 400, banco, &t);
    g.lit(1, "1")
        .lit(2, inscricao2(t.Cedente().TipoInscricao))
        .d(4, 14, t.Cedente().NumeroCPFCGC, "CPF/CNPJ do beneficiário")
        .exigido(t.Cedente().ContaBancaria().CodigoAgencia, "agência")
        .d(18, 4, t.Cedente().ContaBancaria().CodigoAgencia, "agência");
    return g;
}

void trailerRemessa400(const TslBancoClasse& banco, TslLinhas& r, int n)
{
    // The header is record 1 and the titles are records 2 to n + 1, so with five titles the
    // trailer is number 7. It belongs to no title, hence the null pointer.
    Gravador(r, 400, banco, nullptr).lit(1, "9").brancos(2, 393).inteiro(395, 6, n + 2).fim();
}

void verificarSequencia400(const Leitor& l)
{
    const long long n = l.inteiro(395, 6, "número do registro");
    if (n != l.numero())
        l.erro(Mensagem(msg::RegistroSequencia, {std::to_string(n), std::to_string(l.numero())}));
}

void tipoInesperado(const Leitor& l, std::string_view esperado)
{
    l.erro(Mensagem(msg::RegistroTipo, {l.texto(1, 1), esperado}));
}

void verificarHeader400(const Leitor& header, const TslLinhas& retorno)
{
    // The flag is true only when the header is also the last line and ends without a line break,
    // the same test detalhes400 makes for its last line.
    header.exigirTamanho(400, retorno.Count() == 1 && retorno.UltimaSemQuebra());
    verificarSequencia400(header);
}

TslTitulo& tituloRetorno400(TslTituloList& titulos, const Leitor& l, int posicaoDataCredito)
{
    TslTitulo& t = titulos.Novo();
    t.Cedente().TipoInscricao = inscricaoDe2(l.texto(2, 2));
    t.Cedente().NumeroCPFCGC = l.texto(4, 14);
    t.Cedente().ContaBancaria().CodigoAgencia = l.texto(18, 4);
    t.ValorDocumento = l.valor(153, 13, "valor do título");
    t.ValorDespesaCobranca = l.valor(176, 13, "tarifa de cobrança");
    t.ValorIOF = l.valor(215, 13, "valor do IOF");
    t.ValorAbatimento = l.valor(228, 13, "valor do abatimento");
    t.ValorDesconto = l.valor(241, 13, "valor do desconto");
    t.ValorMoraJuros = l.valor(267, 13, "valor de mora e juros");
    t.ValorOutrosCreditos = l.valorAparado(280, 13, "valor de outros créditos");
    t.DataCredito = l.ddmmaa(posicaoDataCredito, "data do crédito");
    t.Sacado.Nome = l.texto(325, 30);
    return t;
}

std::string codigoBanco(const TslTitulo& t)
{
    return FormatarCampo(t.Cedente().ContaBancaria().Banco.Codigo(), 3, false, '0');
}

std::string_view enderecoSacado(const TslTitulo& t, std::string& buffer)
{
    const TslEndereco& e = t.Sacado.Endereco();
    // The view returned points into buffer, so it holds only until the buffer is next changed. An
    // empty complement leaves its separating space at the end.
    buffer.assign(e.Rua).append(" ").append(e.Numero).append(" ").append(e.Complemento);
    return buffer;
}

std::string_view inscricao2(TTipoInscricao t)
{
    return t == tiPessoaFisica ? "01" : t == tiPessoaJuridica ? "02" : "03";
}

} // namespace slip::cnab
