#include "src/slipengine/Cnab.h"

#include "src/slipengine/Erros.h"
#include "src/slipengine/Texto.h"

namespace slip::cnab {

void exigirLimite(const TslBancoClasse& banco, int titulos, int limite, std::string_view layout)
{
    if (titulos > limite)
        throw EslErro(Mensagem(msg::RemessaExcedente,
                               {std::to_string(titulos), banco.Codigo(), layout, std::to_string(limite)}));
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
    header.exigirTamanho(400, retorno.Count() == 1 && retorno.UltimaSemQuebra());
    verificarSequencia400(header);
}

std::string codigoBanco(const TslTitulo& t)
{
    return FormatarCampo(t.Cedente.ContaBancaria.Banco.Codigo(), 3, false, '0');
}

std::string_view enderecoSacado(const TslTitulo& t, std::string& buffer)
{
    const TslEndereco& e = t.Sacado.Endereco;
    buffer.assign(e.Rua).append(" ").append(e.Numero).append(" ").append(e.Complemento);
    return buffer;
}

std::string_view inscricao2(TTipoInscricao t)
{
    return t == tiPessoaFisica ? "01" : t == tiPessoaJuridica ? "02" : "03";
}

} // namespace slip::cnab
