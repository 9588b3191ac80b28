// The collection report: labels aligned with blanks to a colon, one fact per line, a fact listed only
// when it holds a value.
#include "src/slipengine/Datas.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Ocorrencias.h"
#include "src/slipengine/Texto.h"

namespace slip {

namespace {

bool branco(std::string_view s)
{
    return Aparado(s).empty();
}

// A CNPJ of the form in force since July 2026: twelve digits or capital letters, then two check digits.
bool cnpjAlfanumerico(std::string_view d)
{
    return d.size() == 14 &&
           d.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos &&
           d.substr(12).find_first_not_of("0123456789") == std::string_view::npos;
}

// A CPF or CNPJ made of digits is brought to its own length before the mask is laid on it: the
// files carry these numbers zero-filled to 14 or 15 positions, and a number kept as an integer loses
// its leading zeros. A CNPJ of letters and digits takes the mask as it is; anything else is listed as
// it stands.
std::string inscricao(std::string_view valor, std::size_t tamanho, std::string_view mascara)
{
    std::string_view d = Aparado(valor);
    if (tamanho == 14 && cnpjAlfanumerico(d)) return FormatarComMascara(mascara, d);
    if (d.empty() || d.find_first_not_of("0123456789") != std::string_view::npos) return std::string(valor);
    while (d.size() > tamanho && d.front() == '0')
        d.remove_prefix(1);
    if (d.size() > tamanho) return std::string(valor);
    return FormatarComMascara(mascara, std::string(tamanho - d.size(), '0') + std::string(d));
}

void pessoa(std::vector<std::string>& r, const TslPessoa& p, const TslCedente* cedente)
{
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        r.push_back(" Nome / CPF      : " + p.Nome + " / " +
                    inscricao(p.NumeroCPFCGC, 11, "!###\\.###\\.###\\-##;0; "));
        break;
    case tiPessoaJuridica:
        r.push_back(" Nome / CNPJ     : " + p.Nome + " / " +
                    inscricao(p.NumeroCPFCGC, 14, "!##\\.###\\.###\\/####\\-##;0; "));
        break;
    default:
        r.push_back(" Nome / Inscrição: " + p.Nome + " / " + p.NumeroCPFCGC);
        break;
    }
    const TslEndereco& e = p.Endereco();
    if (!branco(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado.str() + e.CEP.str()))
        r.push_back(" Endereço        : " + e.Rua + " " + e.Numero + " " + e.Complemento + " - " + e.Bairro +
                    " - " + e.Cidade + " - " + e.Estado.str() + " - " +
                    FormatarComMascara("#####\\-##;0; ", e.CEP.str()));
    const TslContaBancaria& cb = p.ContaBancaria();
    if (!branco(cb.Banco.Codigo()))
        r.push_back(" Banco/Ag./Conta : " + cb.Banco.Codigo() + "-" + cb.Banco.Digito() + " - " +
                    cb.Banco.Nome() + " / " + std::string(Aparado(cb.CodigoAgencia)) + " / " +
                    std::string(Aparado(cb.NumeroConta)) + "-" + std::string(Aparado(cb.DigitoConta)));
    if (cedente && !branco(cedente->CodigoCedente + cedente->DigitoCodigoCedente))
        r.push_back(" Código cedente  : " + std::string(Aparado(cedente->CodigoCedente)) + "-" +
                    std::string(Aparado(cedente->DigitoCodigoCedente)));
}

void titulo(std::vector<std::string>& r, const TslTitulo& t)
{
    const Currency zero;
    auto texto = [&](std::string_view rotulo, std::string_view v) {
        if (!branco(v)) r.push_back(std::string(rotulo).append(v));
    };
    auto data = [&](std::string_view rotulo, TDateTime d) {
        if (d != 0) r.push_back(std::string(rotulo) + FormatarData(d));
    };
    auto valor = [&](std::string_view rotulo, Currency v) {
        if (v > zero) r.push_back(std::string(rotulo) + v.Formatado());
    };

    r.emplace_back();
    r.push_back("Tipo ocorrência  : " + std::string(TextoOcorrencia(t.TipoOcorrencia)));
    texto("Motivo rejeição  : ", t.MotivoRejeicaoComando);
    texto("Seu número       : ", t.SeuNumero);
    if (!branco(t.NossoNumero)) {
        std::string nn = "Nosso número     : " + t.NossoNumero;
        if (t.Cedente().ContaBancaria().Boleto().ImprimirDigitoBoleto == 1)
            nn += "-" + t.CalcularDigitoNossoNumero();
        r.push_back(std::move(nn));
    }
    texto("Carteira         : ", t.Carteira);
    texto("Número documento : ", t.NumeroDocumento);
    data("Data documento   : ", t.DataDocumento);
    data("Data vencimento  : ", t.DataVencimento);
    data("Data ocorrência  : ", t.DataOcorrencia);
    data("Data crédito     : ", t.DataCredito);
    r.push_back("Valor documento  : " + t.ValorDocumento.Formatado());
    valor("Despesa cobrança : ", t.ValorDespesaCobranca);
    data("Abatimento até   : ", t.DataAbatimento);
    valor("Valor abatimento : ", t.ValorAbatimento);
    if (t.ValorDesconto > zero) {
        if (t.DataDesconto != 0) {
            data("Desconto até     : ", t.DataDesconto);
            valor("Vr. desconto/dia : ", t.ValorDesconto);
        } else {
            valor("Valor desconto   : ", t.ValorDesconto);
        }
    }
    if (t.ValorMoraJuros > zero) {
        if (t.DataMoraJuros != 0) {
            data("Juros a partir de: ", t.DataMoraJuros);
            valor("Valor juros/dia  : ", t.ValorMoraJuros);
        } else {
            valor("Valor mora/juros : ", t.ValorMoraJuros);
        }
    }
    valor("Outros acréscimos: ", t.ValorOutrosCreditos);
    valor("Valor IOF        : ", t.ValorIOF);
    if (t.DataCredito != 0) {
        const Currency credito = t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento -
                                 t.ValorDesconto + t.ValorMoraJuros + t.ValorOutrosCreditos -
                                 t.ValorOutrasDespesas;
        r.push_back("Valor do crédito : " + credito.Formatado());
    }
    data("Protestar em     : ", t.DataProtesto);
    data("Baixar em        : ", t.DataBaixa);
    r.emplace_back("CEDENTE");
    pessoa(r, t.Cedente(), &t.Cedente());
    r.emplace_back("SACADO");
    pessoa(r, t.Sacado, nullptr);
    std::string instrucoes;
    for (const std::string& linha : t.Boleto().Instrucoes)
        instrucoes += linha + "\n";
    if (!branco(instrucoes)) {
        r.emplace_back("<INSTRUÇÕES>     :");
        r.push_back(std::move(instrucoes));
    }
    r.emplace_back();
    r.emplace_back(80, '-');
}

} // namespace

std::vector<std::string> TslCobranca::GerarRelatorio() const
{
    std::vector<std::string> r;
    r.emplace_back(80, '=');
    r.emplace_back();
    r.push_back("Nome do arquivo  : " + NomeArquivo);
    r.push_back("Número do arquivo: " + std::to_string(NumeroArquivo));
    r.push_back("Data do arquivo  : " + FormatarDataHora(DataArquivo));
    r.emplace_back(LayoutArquivo == laCNAB240   ? "Layout do arquivo: CNAB240"
                   : LayoutArquivo == laCNAB400 ? "Layout do arquivo: CNAB400"
                                                : "Layout do arquivo: Outro");
    switch (TipoMovimento) {
    case tmRemessa:
        r.emplace_back("Tipo de movimento: Remessa");
        break;
    case tmRetorno:
        r.emplace_back("Tipo de movimento: Retorno");
        break;
    case tmRemessaTeste:
        r.emplace_back("Tipo de movimento: Remessa - Teste");
        break;
    case tmRetornoTeste:
        r.emplace_back("Tipo de movimento: Retorno - Teste");
        break;
    default:
        r.emplace_back("Tipo de movimento: Outro");
        break;
    }
    r.emplace_back();
    r.emplace_back(80, '=');
    for (int i = 0; i < Titulos.Count(); ++i)
        titulo(r, Titulos[i]);
    return r;
}

} // namespace slip
