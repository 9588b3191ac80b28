// The collection's remittance and return files: finding the bank class that writes or reads them,
// and the files themselves.
#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Linhas.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Registros.h"
#include "src/slipengine/Texto.h"

namespace slip {

namespace {

const TslBancoClasse& classeArquivos(std::string_view codigo)
{
    const TslBancoClasse* classe = ProcurarClasse("TslBanco" + std::string(codigo));
    if (!classe) throw EslErro(Mensagem(msg::ArquivosIndisponiveis, {codigo}));
    return *classe;
}

} // namespace

bool TslCobranca::GerarRemessa(TslLinhas& Remessa)
{
    Remessa.Clear();
    if (Titulos.Count() == 0) throw EslErro(std::string(msg::RemessaSemTitulos));
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste) TipoMovimento = tmRemessa;
    const std::string codigo =
        FormatarCampo(Titulos[0].Cedente().ContaBancaria().Banco.Codigo(), 3, false, '0');
    const TslBancoClasse& classe = classeArquivos(codigo);
    try {
        if (classe.GerarRemessa(*this, Remessa)) return true;
    } catch (...) {
        Remessa.Clear();
        throw;
    }
    Remessa.Clear();
    return false;
}

bool TslCobranca::GerarRemessa()
{
    // Records go to the file a megabyte at a time; the file replaces NomeArquivo only once complete.
    TslArquivoGravado arquivo(NomeArquivo);
    TslLinhas remessa;
    remessa.DescarregarEm([&](std::string_view texto) { arquivo.Escrever(texto); }, 1 << 20);
    if (!GerarRemessa(remessa)) return false;
    arquivo.Escrever(remessa.Texto());
    arquivo.Confirmar();
    return true;
}

bool TslCobranca::LerRetorno()
{
    Titulos.Clear();
    // The lines are read once, in order: the file's bytes need not all be in memory at once.
    return lerLinhas(TslLinhas::DoArquivoEmPedacos(NomeArquivo));
}

bool TslCobranca::LerConteudoRetorno(std::string Conteudo)
{
    Titulos.Clear();
    return lerLinhas(TslLinhas::DoConteudo(std::move(Conteudo), NomeArquivo));
}

bool TslCobranca::lerLinhas(const TslLinhas& linhas)
{
    if (linhas.Vazia()) {
        if (Aparado(NomeArquivo).empty()) throw EslErro("O arquivo retorno está vazio");
        throw EslErro(Mensagem(msg::ArquivoRetornoVazio, {NomeArquivo}));
    }
    return LerRetorno(linhas);
}

bool TslCobranca::LerRetorno(const TslLinhas& Retorno)
{
    Titulos.Clear();
    if (Retorno.Count() < 3) return false;
    const cnab::Leitor primeira(*this, Retorno[0], 1);
    std::string codigo;
    if (primeira.tamanho() == 240) {
        LayoutArquivo = laCNAB240;
        if (primeira.em(143) != '2') throw EslErro(NomeArquivo + std::string(msg::NaoERetornoCNAB240));
        codigo = primeira.texto(1, 3);
    } else if (primeira.tamanho() == 400) {
        LayoutArquivo = laCNAB400;
        if (primeira.texto(1, 19) != "02RETORNO01COBRANCA")
            throw EslErro(NomeArquivo + std::string(msg::NaoERetornoCNAB400));
        codigo = primeira.texto(77, 3);
    } else {
        LayoutArquivo = laOutro;
        throw EslErro(NomeArquivo + std::string(msg::NaoERetornoCNAB));
    }
    TipoMovimento = tmRetorno;
    const TslBancoClasse& classe = classeArquivos(codigo);
    // A bank that reads no return files leaves the collection unread, which the caller must see.
    try {
        return classe.LerRetorno(*this, Retorno);
    } catch (...) {
        Titulos.Clear();
        throw;
    }
}

} // namespace slip
