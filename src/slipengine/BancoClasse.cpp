/*
 * Wraps each bank's rules in common checks and keeps the registry that finds a bank by code or
 * class name. DigitoNossoNumero and CampoLivre run the virtual rule under a watch that notes which
 * title fields were assembled, so that a failure can name the field; GetCampoLivreCodigoBarra then
 * checks the assembled whole. The virtual methods here are defaults: those for name, digit and
 * free field raise an error with the bank's code, while the file methods follow the bank's
 * TslArquivos setting.
 */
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

namespace {

// The title's fields that bank rules assemble, by their names in the messages.
struct CamposVigiados
{
    // The size counts the entries listed below and must change with them.
    std::array<detail::Vigiado, 17> campos;

    explicit CamposVigiados(const TslTitulo& t)
    {
        const TslContaBancaria& cb = t.Cedente().ContaBancaria();
        const TslContaBoleto& b = cb.Boleto();
        const TslConvenioCedente& cv = t.Cedente().Convenio();
        // The order decides which field an error names, because the scans go by index: if nosso
        // número and carteira were both used and both hold letters, nosso número is named. The
        // index is also the field's bit number in usados.
        campos = {{
            {"nosso número", t.NossoNumero},
            {"carteira", t.Carteira},
            {"agência", cb.CodigoAgencia},
            {"dígito da agência", cb.DigitoAgencia},
            {"conta", cb.NumeroConta},
            {"dígito da conta", cb.DigitoConta},
            {"código do beneficiário", t.Cedente().CodigoCedente},
            {"dígito do código do beneficiário", t.Cedente().DigitoCodigoCedente},
            {"código do convênio", cv.CodigoConvenio},
            {"código da empresa no banco", cv.CodigoEmpresaBanco},
            {"posto da agência", b.PostoAgencia},
            {"agência do correspondente", b.CodigoAgenciaCorrespondente},
            {"tipo do contrato", b.TipoContrato},
            {"número do contrato", b.NumeroContrato},
            {"dígito do contrato", b.DigitoContrato},
            {"parcela", t.Boleto().Parcela},
            {"data juliana", t.Boleto().DataJuliana},
        }};
    }
};

// An empty text passes, so an empty field is not blamed for a conversion failure.
bool campoSoDigitos(std::string_view v)
{
    for (const char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

// Runs f under a watch of the title's fields. A value that is not a number where a rule needs one is
// told by the field it came from, the first one assembled that holds something else than digits.
template <class F> void vigiando(const TslTitulo& t, std::string_view banco, detail::Excedente& e, F&& f)
{
    try {
        // The guard ends with the try block, before the handler runs. The record e belongs to the
        // caller, so its usados bits can still be read there.
        const detail::Vigia vigia(&e);
        f();
    } catch (const EslConversao& erro) {
        for (std::size_t i = 0; i < e.vigiados.size(); ++i) {
            const detail::Vigiado& v = e.vigiados[i];
            // Bit i tells that field i was assembled; a field with letters that the rule did not
            // use is passed over. Trimming keeps blanks around a number from counting against it.
            if ((e.usados & (1u << i)) && !campoSoDigitos(Aparado(v.valor)))
                throw EslConversao(Mensagem(msg::CampoNaoNumericoCodigoBarra,
                                            {v.nome, t.NossoNumero, t.SeuNumero, v.valor, banco}));
        }
        // No used field explains the failure, so the original text is kept and the bank's code
        // added.
        throw EslConversao(Mensagem(msg::ConversaoNoBanco, {erro.what(), banco}));
    }
}

} // namespace

std::string TslBancoClasse::DigitoNossoNumero(const TslTitulo& ATitulo) const
{
    const CamposVigiados campos(ATitulo);
    detail::Excedente excedente{campos.campos};
    std::string r;
    // Only conversion failures are translated here; excedente.campo is not examined, as it is in
    // CampoLivre.
    vigiando(ATitulo, codigo_, excedente, [&] { r = CalcularDigitoNossoNumero(ATitulo); });
    return r;
}

void TslBancoClasse::CampoLivre(const TslTitulo& ATitulo, TslCampoLivre& campo) const
{
    const CamposVigiados campos(ATitulo);
    detail::Excedente excedente{campos.campos};
    // Must come before the rule runs: it marks the builder as bar code content, so that fields too
    // long for their positions are noted while they are appended.
    campo.noCodigoBarra();
    vigiando(ATitulo, codigo_, excedente, [&] { MontarCampoLivre(ATitulo, campo); });
    // Every free field holds the nosso número; a code without it would name no title.
    if (Aparado(ATitulo.NossoNumero).empty())
        throw EslErro(Mensagem(msg::NossoNumeroNaoInformado, {codigo_}));
    // The excess is noted during assembly but raised only now, so the rule's own errors and a
    // missing nosso número are reported first.
    if (excedente.campo)
        throw EslErro(Mensagem(msg::CampoExcedenteCodigoBarra,
                               {excedente.campo->nome, ATitulo.NossoNumero, ATitulo.SeuNumero,
                                excedente.valor, std::to_string(excedente.largura), codigo_}));
    // A field copied into the bar code without a check digit over it brings its letters along: the
    // free field is refused naming that field, as a check digit's failure names it.
    if (!campoSoDigitos(campo.view()))
        for (std::size_t i = 0; i < excedente.vigiados.size(); ++i) {
            const detail::Vigiado& v = excedente.vigiados[i];
            if ((excedente.usados & (1u << i)) && !campoSoDigitos(Aparado(v.valor)))
                throw EslConversao(
                    Mensagem(msg::CampoNaoNumericoCodigoBarra,
                             {v.nome, ATitulo.NossoNumero, ATitulo.SeuNumero, v.valor, codigo_}));
        }
}

std::string TslBancoClasse::GetCampoLivreCodigoBarra(const TslTitulo& ATitulo) const
{
    TslCampoLivre campo;
    CampoLivre(ATitulo, campo);
    if (campo.excedeu())
        throw EslErro(Mensagem(msg::CampoLivreTamanho, {codigo_, std::to_string(campo.size())}));
    // The builder is local, so its text has to be copied out before it is destroyed.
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
        // Emptied so that lines from an earlier call are not taken for records of this bank.
        Remessa.Clear();
        return false;
    case TslArquivos::Recusados:
        throw EslErro(Mensagem(msg::RemessaRecusada, {codigo_, GetNomeBanco()}));
    // A class with layouts of its own is meant to override this method; one that does not ends at
    // the throw after the switch.
    case TslArquivos::Proprios:
        break;
    }
    throw EslErro(Mensagem(msg::RemessaIndisponivel, {codigo_}));
}

bool TslBancoClasse::LerRetorno(TslCobranca&, const TslLinhas&) const
{
    // The same three outcomes as in GerarRemessa, but with nothing to empty: the collection is
    // left untouched.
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

    // These pointers refer to members of this same object, so they hold only while it stays in
    // place. A new bank needs a member above, an entry here in code order and a larger count.
    std::array<const TslBancoClasse*, 27> todos{
        &b001, &b004, &b021, &b033, &b104, &b212, &b224, &b237, &b246, &b275, &b329, &b341, &b347, &b356,
        &b399, &b409, &b422, &b453, &b457, &b479, &b604, &b643, &b653, &b707, &b745, &b748, &b756};
    // One slot for each code from 000 to 999; the empty initialiser makes them null, which is how
    // an unregistered code is told.
    std::array<const TslBancoClasse*, 1000> porCodigo{};

    Registro()
    {
        for (const TslBancoClasse* b : todos) {
            const std::string_view c = b->Codigo();
            // The code's digits form the index, so "341" lands in slot 341. Nothing is checked
            // here: each Codigo() must be three digits.
            porCodigo[static_cast<std::size_t>((c[0] - '0') * 100 + (c[1] - '0') * 10 + (c[2] - '0'))] = b;
        }
    }
};

const Registro& registro()
{
    // Being local to the function, the registry is built even if another file's start-up code asks
    // for a bank before g_carregado is initialised.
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
    // A code already in three digits skips the formatting below.
    if (codigo.size() == 3 && digitos3(codigo.data())) return porTresDigitos(codigo.data());
    char c[3];
    // Shorter codes are padded with zeros on the left, so "1" finds bank 001. The buffer has no
    // terminator; porTresDigitos reads exactly three characters.
    detail::formatarCampoEm(codigo, 3, false, '0', c);
    return porTresDigitos(c);
}

const TslBancoClasse* ProcurarClasse(std::string_view nome)
{
    // Class names compare without regard to letter case.
    constexpr std::string_view prefixo = "tslbanco";
    // Eight letters and three digits make 11 characters. Checking the length first keeps the loop
    // and the final read of three digits inside the name.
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
    // The registry is static, so the span stays valid after the call.
    return registro().todos;
}

} // namespace slip
