// The CNAB 400 remittance and return of Caixa: one header, one detail record per title and one
// trailer, numbered in their last six positions. The remittance registers every title as a plain
// registration, without interest, discount or abatement.
#include "src/slipengine/Cnab.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Ocorrencias.h"

namespace slip::cnab {

namespace {

constexpr std::string_view kNomeCaixa400 = "Caixa Econ. Federal";

// The instruction lines as one text, in a buffer the caller reuses.
std::string_view instrucoes(const TslTitulo& t, std::string& r)
{
    r.clear();
    for (std::size_t i = 0; i < t.Boleto().Instrucoes.size(); ++i) {
        if (i > 0) r += "\r\n";
        r += t.Boleto().Instrucoes[i];
    }
    return r;
}

} // namespace

bool remessaCnab400Caixa(const TslBancoClasse& banco, TslCobranca& c, TslLinhas& r)
{
    const int n = iniciarRemessa(banco, c, r, kRemessa400);

    const TslTitulo& p = c.Titulos[0];
    const TslContaBancaria& cp = p.Cedente().ContaBancaria();
    headerRemessa400(banco, r, p)
        .exigido(cp.NumeroConta, "conta")
        .d(31, 11, cp.NumeroConta, "conta")
        .x(42, 1, cp.DigitoConta)
        .brancos(43, 4)
        .x(47, 30, p.Cedente().Nome)
        .n(77, 3, cp.Banco.Codigo(), "código do banco")
        .x(80, 15, "C ECON FEDERAL")
        .ddmmaa(95, c.DataArquivo, "data do arquivo")
        .brancos(101, 289)
        .numeroArquivo(390, 5, c.NumeroArquivo)
        .lit(395, "000001")
        .fim();

    std::string endereco, texto;
    for (int i = 0; i < n; ++i) {
        const TslTitulo& t = c.Titulos[i];
        const TslContaBancaria& ct = t.Cedente().ContaBancaria();
        if (codigoBanco(t) != "104") throw EslErro(Mensagem(msg::TituloDeOutroBanco, {"104", kNomeCaixa400}));
        Gravador g = detalheRemessa400(banco, r, t);
        g.exigido(ct.NumeroConta, "conta")
            .d(22, 11, ct.NumeroConta, "conta")
            .x(33, 1, ct.DigitoConta)
            .brancos(34, 2)
            .lit(36, "00")
            .x(38, 25, t.SeuNumero)
            .exigido(t.NossoNumero, "nosso número")
            .d(63, 10, t.NossoNumero, "nosso número");
        // The digit is computed once the nosso número is known to be made of digits.
        g.n(73, 1, t.CalcularDigitoNossoNumero(), "dígito do nosso número")
            .brancos(74, 3)
            .x(77, 30, instrucoes(t, texto))
            .d(107, 2, t.Carteira, "carteira")
            .lit(109, "01")
            .x(111, 10, t.SeuNumero)
            .ddmmaa(121, t.DataVencimento, "data de vencimento", true)
            .valor(127, 13, t.ValorDocumento, "valor do documento")
            .n(140, 3, ct.Banco.Codigo(), "código do banco")
            .zeros(143, 5)
            .lit(148, "09")
            .lit(150, "N")
            .ddmmaa(151, t.DataDocumento, "data do documento", true)
            .brancos(157, 4)
            .zeros(161, 13)
            .zeros(174, 6)
            .zeros(180, 13)
            .zeros(193, 13)
            .zeros(206, 13)
            .lit(219, inscricao2(t.Sacado.TipoInscricao))
            .exigido(t.Sacado.NumeroCPFCGC, "CPF/CNPJ do sacado")
            .d(221, 14, t.Sacado.NumeroCPFCGC, "CPF/CNPJ do sacado")
            .exigido(t.Sacado.Nome, "nome do sacado")
            .x(235, 40, t.Sacado.Nome)
            .x(275, 40, enderecoSacado(t, endereco))
            .x(315, 12, t.Sacado.Endereco().Bairro)
            .exigido(t.Sacado.Endereco().CEP, "CEP do sacado")
            .de(327, 8, t.Sacado.Endereco().CEP, "CEP do sacado")
            .x(335, 15, t.Sacado.Endereco().Cidade)
            .xd(350, 2, t.Sacado.Endereco().Estado)
            .zeros(352, 6)
            .zeros(358, 10)
            .brancos(368, 22)
            .lit(390, "00")
            .lit(392, "00")
            .lit(394, "1")
            .inteiro(395, 6, i + 2)
            .fim();
    }

    trailerRemessa400(banco, r, n);
    return true;
}

bool retornoCnab400Caixa(const TslBancoClasse&, TslCobranca& c, const TslLinhas& r)
{
    c.Titulos.Clear();
    if (r.Vazia()) throw EslErro(std::string(msg::RetornoVazio));

    const Leitor h(c, r[0], 1);
    if (h.tamanho() != 400) {
        c.LayoutArquivo = laOutro;
        throw EslErro(Mensagem(msg::TamanhoDiferente400, {std::to_string(h.tamanho())}));
    }
    c.LayoutArquivo = laCNAB400;
    if (h.texto(1, 19) != "02RETORNO01COBRANCA")
        throw EslErro(c.NomeArquivo + std::string(msg::NaoERetornoCNAB400));
    if (h.texto(77, 3) != "104") throw EslErro(Mensagem(msg::RetornoDeOutroBanco, {"104", kNomeCaixa400}));
    verificarHeader400(h, r);
    const std::string nome(h.aparado(47, 30));
    c.DataArquivo = h.ddmmaa(95, "data do arquivo");
    c.NumeroArquivo = static_cast<int>(h.inteiroAparado(390, 5, "número do arquivo"));

    TslTituloList titulos;
    detalhes400(c, r, titulos, [&](const Leitor& l) {
        TslTitulo& t = tituloRetorno400(titulos, l, 294);
        TslContaBancaria& cb = t.Cedente().ContaBancaria();
        cb.NumeroConta = l.texto(22, 11);
        cb.DigitoConta = l.texto(33, 1);
        t.SeuNumero = l.texto(38, 25);
        t.NossoNumero = l.texto(63, 10);
        // The bank's layout puts the rejection motive at 80-82, blank when there is none, and the
        // occurrence at 109-110.
        t.MotivoRejeicaoComando = l.texto(80, 3);
        t.Carteira = l.texto(107, 2);
        t.TipoOcorrencia = OcorrenciaRetornoCnab400Caixa(l.inteiro(109, 2, "código de ocorrência"));
        cb.Banco.setCodigo("104");
        t.Cedente().Nome = nome;
        partilharCedente(titulos);
    });
    c.Titulos = std::move(titulos);
    return true;
}

} // namespace slip::cnab
