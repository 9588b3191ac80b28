#include "src/slipengine/BancoClasse.h"

#include "src/slipengine/Bancos.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Linhas.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Texto.h"

#include <array>

namespace slip {

std::string TslBancoClasse::GetNomeBanco() const
{
    throw EslErro(Mensagem(msg::NomeBancoIndisponivel, {codigo_}));
}

std::string TslBancoClasse::CalcularDigitoNossoNumero(const TslTitulo&) const
{
    throw EslErro(Mensagem(msg::DigitoIndisponivel, {codigo_}));
}

void TslBancoClasse::MontarCampoLivre(const TslTitulo&, TslCampoLivre&) const
{
    throw EslErro(Mensagem(msg::CodigoBarraIndisponivel, {codigo_}));
}

void TslBancoClasse::CampoLivre(const TslTitulo& ATitulo, TslCampoLivre& campo) const
{
    detail::Excedente excedente{ATitulo.NossoNumero, {}, 0};
    {
        const detail::Vigia vigia(excedente);
        MontarCampoLivre(ATitulo, campo);
    }
    if (excedente.largura > 0)
        throw EslErro(Mensagem(msg::CampoExcedenteCodigoBarra,
                               {"nosso número", ATitulo.NossoNumero, ATitulo.SeuNumero, excedente.valor,
                                std::to_string(excedente.largura), codigo_}));
}

std::string TslBancoClasse::GetCampoLivreCodigoBarra(const TslTitulo& ATitulo) const
{
    TslCampoLivre campo;
    CampoLivre(ATitulo, campo);
    if (campo.excedeu())
        throw EslErro(Mensagem(msg::CampoLivreTamanho, {codigo_, std::to_string(campo.size())}));
    return std::string(campo.view());
}

void TslBancoClasse::FormatarBoleto(const TslTitulo&, std::string&, std::string&, std::string&, std::string&,
                                    std::string&) const
{
}

bool TslBancoClasse::GerarRemessa(TslCobranca&, TslLinhas& Remessa) const
{
    switch (arquivos_) {
    case TslArquivos::Nenhum:
        Remessa.Clear();
        return false;
    case TslArquivos::Recusados:
        throw EslErro(Mensagem(msg::RemessaRecusada, {codigo_, GetNomeBanco()}));
    case TslArquivos::Proprios:
        break;
    }
    throw EslErro(Mensagem(msg::RemessaIndisponivel, {codigo_}));
}

bool TslBancoClasse::LerRetorno(TslCobranca&, const TslLinhas&) const
{
    switch (arquivos_) {
    case TslArquivos::Nenhum:
        return false;
    case TslArquivos::Recusados:
        throw EslErro(Mensagem(msg::RetornoRecusado, {codigo_, GetNomeBanco()}));
    case TslArquivos::Proprios:
        break;
    }
    throw EslErro(Mensagem(msg::RetornoIndisponivel, {codigo_}));
}

namespace {

// Filled once, on first use, and only read afterwards (thread-safe initialisation).
struct Registro
{
    TslBanco001 b001;
    TslBanco004 b004;
    TslBanco021 b021;
    TslBanco033 b033;
    TslBanco104 b104;
    TslBanco212 b212;
    TslBanco224 b224;
    TslBanco237 b237;
    TslBanco246 b246;
    TslBanco275 b275;
    TslBanco329 b329;
    TslBanco341 b341;
    TslBanco347 b347;
    TslBanco356 b356;
    TslBanco399 b399;
    TslBanco409 b409;
    TslBanco422 b422;
    TslBanco453 b453;
    TslBanco457 b457;
    TslBanco479 b479;
    TslBanco604 b604;
    TslBanco643 b643;
    TslBanco653 b653;
    TslBanco707 b707;
    TslBanco745 b745;
    TslBanco748 b748;
    TslBanco756 b756;

    std::array<const TslBancoClasse*, 27> todos{
        &b001, &b004, &b021, &b033, &b104, &b212, &b224, &b237, &b246, &b275, &b329, &b341, &b347, &b356,
        &b399, &b409, &b422, &b453, &b457, &b479, &b604, &b643, &b653, &b707, &b745, &b748, &b756};
    std::array<const TslBancoClasse*, 1000> porCodigo{};

    Registro()
    {
        for (const TslBancoClasse* b : todos) {
            const std::string_view c = b->Codigo();
            porCodigo[static_cast<std::size_t>((c[0] - '0') * 100 + (c[1] - '0') * 10 + (c[2] - '0'))] = b;
        }
    }
};

const Registro& registro()
{
    static const Registro r;
    return r;
}

// Registered at load, so that the first slip does not pay for it.
[[maybe_unused]] const Registro& g_carregado = registro();

bool digitos3(const char* c)
{
    for (int i = 0; i < 3; ++i)
        if (c[i] < '0' || c[i] > '9') return false;
    return true;
}

const TslBancoClasse* porTresDigitos(const char* c)
{
    if (!digitos3(c)) return nullptr;
    return registro()
        .porCodigo[static_cast<std::size_t>((c[0] - '0') * 100 + (c[1] - '0') * 10 + (c[2] - '0'))];
}

} // namespace

const TslBancoClasse* ProcurarBanco(std::string_view codigo)
{
    if (codigo.size() == 3 && digitos3(codigo.data())) return porTresDigitos(codigo.data());
    char c[3];
    detail::formatarCampoEm(codigo, 3, false, '0', c);
    return porTresDigitos(c);
}

const TslBancoClasse* ProcurarClasse(std::string_view nome)
{
    // Class names compare without regard to letter case.
    constexpr std::string_view prefixo = "tslbanco";
    if (nome.size() != prefixo.size() + 3) return nullptr;
    for (std::size_t i = 0; i < prefixo.size(); ++i) {
        char c = nome[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefixo[i]) return nullptr;
    }
    return porTresDigitos(nome.data() + prefixo.size());
}

std::span<const TslBancoClasse* const> BancosRegistrados()
{
    return registro().todos;
}

} // namespace slip
