// The CNAB 400 remittance and return of Itaú, which bank 653 shares: one header, one detail record
// per title and one trailer, numbered in their last six positions.
#include "src/slipengine/Cnab.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Ocorrencias.h"

namespace slip::cnab {

bool remessaCnab400Itau(const TslBancoClasse& banco, TslCobranca& c, TslLinhas& r)
{
    const int n = iniciarRemessa(banco, c, r, kRemessa400);

    const TslTitulo& p = c.Titulos[0];
    const TslContaBancaria& cp = p.Cedente().ContaBancaria();
    headerRemessa400(banco, r, p)
        .lit(31, "00")
        .exigido(cp.NumeroConta, "conta")
        .d(33, 5, cp.NumeroConta, "conta")
        .x(38, 1, cp.DigitoConta)
        .brancos(39, 8)
        .x(47, 30, p.Cedente().Nome)
        .n(77, 3, cp.Banco.Codigo(), "código do banco")
        .x(80, 15, cp.Banco.Nome())
        .ddmmaa(95, c.DataArquivo, "data do arquivo")
        .brancos(101, 294)
        .lit(395, "000001")
        .fim();

    std::string endereco;
    for (int i = 0; i < n; ++i) {
        const TslTitulo& t = c.Titulos[i];
        const TslContaBancaria& ct = t.Cedente().ContaBancaria();
        if (codigoBanco(t) != banco.Codigo())
            throw EslErro(Mensagem(msg::TituloDeOutroBanco, {banco.Codigo(), banco.GetNomeBanco()}));
        const std::string_view ocorrencia = OcorrenciaRemessaCnab400Itau(t.TipoOcorrencia);
        if (ocorrencia.empty())
            throw EslErro(Mensagem(msg::OcorrenciaRemessaInvalida, {t.NossoNumero, t.SeuNumero}));
        detalheRemessa400(banco, r, t)
            .lit(22, "00")
            .exigido(ct.NumeroConta, "conta")
            .d(24, 5, ct.NumeroConta, "conta")
            .x(29, 1, ct.DigitoConta)
            .brancos(30, 8)
            .x(38, 25, t.SeuNumero)
            .exigido(t.NossoNumero, "nosso número")
            .d(63, 8, t.NossoNumero, "nosso número")
            .zeros(71, 13)
            .d(84, 3, t.Carteira, "carteira")
            .brancos(87, 21)
            .lit(108, "I")
            .lit(109, ocorrencia)
            .x(111, 10, t.NumeroDocumento)
            .ddmmaa(121, t.DataVencimento, "data de vencimento", true)
            .valor(127, 13, t.ValorDocumento, "valor do documento")
            .n(140, 3, ct.Banco.Codigo(), "código do banco")
            .zeros(143, 5)
            .lit(148, EspecieRemessaCnab400Itau(t.EspecieDocumento))
            .lit(150, t.AceiteDocumento == adSim ? "A" : "N")
            .ddmmaa(151, t.DataDocumento, "data do documento", true)
            .brancos(157, 4)
            .valor(161, 13, t.ValorMoraJuros, "valor de mora e juros")
            .ddmmaa(174, t.DataDesconto, "data do desconto")
            .valor(180, 13, t.ValorDesconto, "valor do desconto")
            .valor(193, 13, t.ValorIOF, "valor do IOF")
            .valor(206, 13, t.ValorAbatimento, "valor do abatimento")
            .lit(219, inscricao2(t.Sacado.TipoInscricao))
            .exigido(t.Sacado.NumeroCPFCGC, "CPF/CNPJ do sacado")
            .d(221, 14, t.Sacado.NumeroCPFCGC, "CPF/CNPJ do sacado")
            .exigido(t.Sacado.Nome, "nome do sacado")
            .x(235, 30, t.Sacado.Nome)
            .brancos(265, 10)
            .x(275, 40, enderecoSacado(t, endereco))
            .x(315, 12, t.Sacado.Endereco().Bairro)
            .exigido(t.Sacado.Endereco().CEP, "CEP do sacado")
            .de(327, 8, t.Sacado.Endereco().CEP, "CEP do sacado")
            .x(335, 15, t.Sacado.Endereco().Cidade)
            .xd(350, 2, t.Sacado.Endereco().Estado)
            .brancos(352, 43)
            .inteiro(395, 6, i + 2)
            .fim();
    }

    trailerRemessa400(banco, r, n);
    return true;
}

namespace {

// The trailer counts the file's titles (positions 213-220) and sums their values (221-234): a
// detail lost or damaged on the way shows there.
void verificarTrailerItau(const TslCobranca& c, const TslLinhas& r, const TslTituloList& titulos)
{
    const int n = r.Count();
    const Leitor l(c, r[n - 1], n, r.Ascii());
    const long long contados = l.inteiro(213, 8, "quantidade de títulos do trailer");
    if (contados != titulos.Count())
        l.erro(Mensagem(msg::TrailerTitulos, {std::to_string(contados), std::to_string(titulos.Count())}));
    Currency soma;
    for (int i = 0; i < titulos.Count(); ++i)
        soma += titulos[i].ValorDocumento;
    const Currency total = l.valor(221, 14, "valor total do trailer");
    if (total != soma) l.erro(Mensagem(msg::TrailerValor, {total.Formatado(), soma.Formatado()}));
}

} // namespace

bool retornoCnab400Itau(const TslBancoClasse& banco, TslCobranca& c, const TslLinhas& r)
{
    c.Titulos.Clear();
    if (r.Vazia()) throw EslErro(std::string(msg::RetornoVazio));

    const Leitor h(c, r[0], 1);
    if (h.texto(1, 19) != "02RETORNO01COBRANCA") throw EslErro(c.NomeArquivo + std::string(msg::NaoERetorno));
    if (h.texto(77, 3) != banco.Codigo())
        throw EslErro(Mensagem(msg::RetornoDeOutroBanco, {banco.Codigo(), banco.GetNomeBanco()}));
    verificarHeader400(h, r);
    const std::string codigo(h.texto(77, 3));
    const std::string nome(h.aparado(47, 30));
    c.DataArquivo = h.ddmmaa(95, "data do arquivo");
    c.NumeroArquivo = static_cast<int>(h.inteiroAparado(109, 5, "número do arquivo"));

    TslTituloList titulos;
    detalhes400(c, r, titulos, [&](const Leitor& l) {
        TslTitulo& t = tituloRetorno400(titulos, l, 296);
        TslContaBancaria& cb = t.Cedente().ContaBancaria();
        cb.NumeroConta = l.texto(24, 5);
        t.Cedente().CodigoCedente = cb.NumeroConta;
        cb.DigitoConta = l.texto(29, 1);
        t.Cedente().DigitoCodigoCedente = cb.DigitoConta;
        t.SeuNumero = l.texto(38, 25);
        t.NossoNumero = l.texto(63, 8);
        t.Carteira = l.texto(83, 3);
        t.TipoOcorrencia = OcorrenciaRetornoCnab400Itau(l.inteiro(109, 2, "código de ocorrência"));
        t.EspecieDocumento =
            l.aparado(174, 2).empty() ? edOutros : EspecieRetornoCnab400Itau(l.inteiro(174, 2, "espécie"));
        cb.Banco.setCodigo(codigo);
        t.Cedente().Nome = nome;
        t.Sacado.TipoInscricao = tiOutro;
        partilharCedente(titulos);
    });
    verificarTrailerItau(c, r, titulos);
    c.Titulos = std::move(titulos);
    return true;
}

} // namespace slip::cnab
