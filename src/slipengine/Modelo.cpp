/*
 * Implements the title model: checks on address fields, the lookup of a bank's class by its
 * three-character code, deep copies of titles with the people and accounts in them, and the list
 * that owns titles. A copy runs down the tree through the Assign methods, from the title to its
 * people, their accounts and the bank. A part made on demand is copied when either side has it, so
 * that data already in the target is overwritten even if the source has none. The list holds each
 * title by unique_ptr, and Add relies on Assign to fill its own copy.
 */
#include "src/slipengine/Modelo.h"

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Modulos.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace slip {

namespace {

// Brings a code to exactly three characters with '0' as the fill, the form that setCodigo stores
// and ProcurarBanco is asked for. The characters go straight into the buffer, so the length is set
// afterwards.
TextoFixo<3> tresDigitos(std::string_view codigo)
{
    TextoFixo<3> r;
    detail::formatarCampoEm(codigo, 3, false, '0', r.buffer());
    r.resize(3);
    return r;
}

// True for an empty text too, which is how CEPAceito lets a blank CEP through.
bool digitos(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Accepts up to two ASCII letters after trimming, keeping their case: " sp " gives "sp", while
// "S1" and "SPX" raise EslErro. A blank state is accepted as empty. The message quotes the text as
// it was given.
std::string EstadoAceito(std::string_view s)
{
    const std::string_view t = Aparado(s);
    const bool letras = std::all_of(t.begin(), t.end(),
                                    [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    if (t.size() > 2 || !letras) throw EslErro(Mensagem(msg::EstadoInvalido, {s}));
    return std::string(t);
}

std::string CEPAceito(std::string_view s)
{
    const std::string_view t = Aparado(s);
    // Fewer than eight digits, or none, pass as they are, without being filled up.
    if (t.size() <= 8 && digitos(t)) return std::string(t);
    // The hyphenated form loses its hyphen: "12345-678" has nine characters with the hyphen at
    // index 5 and gives "12345678". The size is tested first, so that t[5] and both substr calls
    // stay in range.
    if (t.size() == 9 && t[5] == '-' && digitos(t.substr(0, 5)) && digitos(t.substr(6)))
        return std::string(t.substr(0, 5)) + std::string(t.substr(6));
    throw EslErro(Mensagem(msg::CEPInvalido, {s}));
}

void TslEndereco::Assign(const TslEndereco& AEndereco)
{
    Rua = AEndereco.Rua;
    Numero = AEndereco.Numero;
    Complemento = AEndereco.Complemento;
    Bairro = AEndereco.Bairro;
    Cidade = AEndereco.Cidade;
    Estado = AEndereco.Estado;
    CEP = AEndereco.CEP;
    EMail = AEndereco.EMail;
}

// Keeps the stored code either empty or three characters long: "000" means no bank and is stored
// as empty, which Digito tests for before calculating.
void TslBanco::setCodigo(std::string_view valor)
{
    const TextoFixo<3> c = tresDigitos(valor);
    if (c == "000")
        codigo_.clear();
    else if (codigo_ != c.view())
        codigo_.assign(c.view());
}

std::string TslBanco::Digito() const
{
    if (codigo_.empty()) return {};
    return Modulo11(codigo_, 9, false);
}

std::string TslBanco::Nome() const
{
    // The stored code may be empty, so it is brought to three characters again before the lookup.
    const TextoFixo<3> c = tresDigitos(codigo_);
    const TslBancoClasse* classe = ProcurarBanco(c);
    if (!classe) throw EslErro(Mensagem(msg::BancoIndisponivel, {c}));
    return classe->GetNomeBanco();
}

void TslContaBancaria::Assign(const TslContaBancaria& AContaBancaria)
{
    Banco.Assign(AContaBancaria.Banco);
    CodigoAgencia = AContaBancaria.CodigoAgencia;
    DigitoAgencia = AContaBancaria.DigitoAgencia;
    NumeroConta = AContaBancaria.NumeroConta;
    DigitoConta = AContaBancaria.DigitoConta;
    // Stops here when neither account has the part, because calling Boleto() on this one would
    // make it.
    if (!AContaBancaria.boleto_.existe() && !boleto_.existe()) return;
    TslContaBoleto& d = Boleto();
    const TslContaBoleto& o = AContaBancaria.Boleto();
    d.PostoAgencia = o.PostoAgencia;
    d.NomeCliente = o.NomeCliente;
    d.TipoConta = o.TipoConta;
    d.UsoBanco = o.UsoBanco;
    d.TipoContrato = o.TipoContrato;
    d.NumeroContrato = o.NumeroContrato;
    d.DigitoContrato = o.DigitoContrato;
}

void TslPessoa::Assign(const TslPessoa& APessoa)
{
    TipoInscricao = APessoa.TipoInscricao;
    NumeroCPFCGC = APessoa.NumeroCPFCGC;
    Nome = APessoa.Nome;
    // What neither person has stays unmade.
    if (APessoa.boleto_.existe() || boleto_.existe()) Boleto() = APessoa.Boleto();
    if (APessoa.endereco_.existe() || endereco_.existe()) Endereco().Assign(APessoa.Endereco());
    if (APessoa.conta_.existe() || conta_.existe()) ContaBancaria().Assign(APessoa.ContaBancaria());
}

void TslCedente::Assign(const TslCedente& ACedente)
{
    TslPessoa::Assign(ACedente);
    CodigoCedente = ACedente.CodigoCedente;
    DigitoCodigoCedente = ACedente.DigitoCodigoCedente;
    if (ACedente.convenio_.existe() || convenio_.existe()) {
        TslConvenioCedente& d = Convenio();
        const TslConvenioCedente& o = ACedente.Convenio();
        d.CodigoConvenio = o.CodigoConvenio;
        d.LinhaDigitavelRecibPagador = o.LinhaDigitavelRecibPagador;
        d.Cedente7posicoes = o.Cedente7posicoes;
    }
}

const TslBancoClasse& TslTitulo::ClasseBanco() const
{
    TextoFixo<3> c = tresDigitos(Cedente().ContaBancaria().Banco.Codigo());
    // Titles of bank 229 are handled by the class of 237. Only the local copy changes, so the
    // account keeps its code, and TslBanco::Nome still looks up 229 itself.
    if (c == "229") c.assign("237");
    const TslBancoClasse* classe = ProcurarBanco(c);
    if (!classe) throw EslErro(Mensagem(msg::BoletosIndisponiveis, {c}));
    return *classe;
}

std::string TslTitulo::CalcularDigitoNossoNumero() const
{
    return ClasseBanco().DigitoNossoNumero(*this);
}

// Adds the three values as whole numbers and returns the sum as text: "12", " +3 " and "-5" give
// "10". A value that is blank, has other characters or does not fit in a long long raises
// EslConversao quoting it.
std::string TslTitulo::ModuloHsbc(std::string_view Valor1, std::string_view Valor2, std::string_view Valor3)
{
    long long soma = 0;
    for (const std::string_view valor : {Valor1, Valor2, Valor3}) {
        const std::string_view t = Aparado(valor);
        long long v = 0;
        // from_chars takes a minus sign but not a plus sign, so a leading plus is stepped over.
        const auto [fim, erro] =
            std::from_chars(t.data() + (t.starts_with('+') ? 1 : 0), t.data() + t.size(), v);
        // The addition comes last in the chain, so it runs only for a value that was read to its
        // end; an overflowing sum is refused like a bad value.
        if (t.empty() || erro != std::errc() || fim != t.data() + t.size() || t == "+" ||
            __builtin_add_overflow(soma, v, &soma))
            throw EslConversao(Mensagem(msg::ValorInteiroInvalido, {valor}));
    }
    return std::to_string(soma);
}

void TslTitulo::Assign(const TslTitulo& ATitulo)
{
    if (&ATitulo == this) return;
    OcorrenciaOriginal = ATitulo.OcorrenciaOriginal;
    TipoOcorrencia = ATitulo.TipoOcorrencia;
    MotivoRejeicaoComando = ATitulo.MotivoRejeicaoComando;
    Cedente().Assign(ATitulo.Cedente());
    Sacado.Assign(ATitulo.Sacado);
    // When neither title has a guarantor, this one is left without.
    if (ATitulo.avalista_.existe() || avalista_.existe()) SacadoAvalista().Assign(ATitulo.SacadoAvalista());
    SeuNumero = ATitulo.SeuNumero;
    NossoNumero = ATitulo.NossoNumero;
    NumeroDocumento = ATitulo.NumeroDocumento;
    Carteira = ATitulo.Carteira;
    AceiteDocumento = ATitulo.AceiteDocumento;
    ImprimeComprovanteEntrega = ATitulo.ImprimeComprovanteEntrega;
    ImprimeFichaRegistro = ATitulo.ImprimeFichaRegistro;
    EspecieDocumento = ATitulo.EspecieDocumento;
    DataProcessamento = ATitulo.DataProcessamento;
    DataDocumento = ATitulo.DataDocumento;
    DataVencimento = ATitulo.DataVencimento;
    DataOcorrencia = ATitulo.DataOcorrencia;
    DataCredito = ATitulo.DataCredito;
    DataAbatimento = ATitulo.DataAbatimento;
    DataDesconto = ATitulo.DataDesconto;
    DataMoraJuros = ATitulo.DataMoraJuros;
    DataProtesto = ATitulo.DataProtesto;
    DataBaixa = ATitulo.DataBaixa;
    ValorDocumento = ATitulo.ValorDocumento;
    ValorDespesaCobranca = ATitulo.ValorDespesaCobranca;
    ValorAbatimento = ATitulo.ValorAbatimento;
    ValorDesconto = ATitulo.ValorDesconto;
    ValorMoraJuros = ATitulo.ValorMoraJuros;
    ValorIOF = ATitulo.ValorIOF;
    ValorOutrasDespesas = ATitulo.ValorOutrasDespesas;
    ValorOutrosCreditos = ATitulo.ValorOutrosCreditos;
    DescontoAbatimento = ATitulo.DescontoAbatimento;
    ValorCobrado = ATitulo.ValorCobrado;
    EmissaoBoleto = ATitulo.EmissaoBoleto;
    if (ATitulo.boleto_.existe() || boleto_.existe()) {
        TslTituloBoleto& b = Boleto();
        const TslTituloBoleto& o = ATitulo.Boleto();
        b.LocalPagamento = o.LocalPagamento;
        b.Instrucoes = o.Instrucoes;
        b.Parcela = o.Parcela;
    }
    TipoIdentificadorBoleto = ATitulo.TipoIdentificadorBoleto;
    CobrancaRegistrada = ATitulo.CobrancaRegistrada;
    GeraObsevacaoPadraoVariaveis = ATitulo.GeraObsevacaoPadraoVariaveis;
}

// The limit is inclusive: Insert passes Count(), to allow the place after the last title, and the
// other callers pass Count() - 1, which is -1 for an empty list and so refuses every index.
void TslTituloList::verificar(int Index, int limite) const
{
    if (Index < 0 || Index > limite)
        throw EslIndiceLista(Mensagem(msg::IndiceLista, {std::to_string(Index)}));
}

// The title objects themselves do not move, so pointers to them stay valid under the new owner,
// and o is left empty.
TslTituloList::TslTituloList(TslTituloList&& o) noexcept : itens_(std::exchange(o.itens_, {}))
{
}

TslTituloList& TslTituloList::operator=(TslTituloList&& o) noexcept
{
    // Without this test, moving a list onto itself would destroy its own titles. Clear runs first
    // so that the old ones go in its order, last to first.
    if (&o != this) {
        Clear();
        itens_ = std::exchange(o.itens_, {});
    }
    return *this;
}

TslTituloList::~TslTituloList()
{
    Clear();
}

void TslTituloList::Clear()
{
    // The last item first, as the platform's lists free theirs.
    while (!itens_.empty())
        itens_.pop_back();
}

// Stores a copy, so the caller's title stays separate. The copy is complete before it enters the
// list, and a failure in Assign leaves the list as it was.
int TslTituloList::Add(const TslTitulo& ATitulo)
{
    auto copia = std::make_unique<TslTitulo>();
    copia->Assign(ATitulo);
    itens_.push_back(std::move(copia));
    return Count() - 1;
}

// The reference stays valid while the list grows, since only the pointers are moved, and ends when
// the title is removed or replaced.
TslTitulo& TslTituloList::Novo()
{
    itens_.push_back(std::make_unique<TslTitulo>());
    return *itens_.back();
}

void TslTituloList::Reservar(int n)
{
    // A negative n would turn into a huge size in the cast and make reserve throw.
    if (n > 0) itens_.reserve(static_cast<std::size_t>(n));
}

// Takes ownership of the title even when it raises: the argument is then destroyed with the title
// in it.
void TslTituloList::Insert(int Index, std::unique_ptr<TslTitulo> ATitulo)
{
    verificar(Index, Count());
    if (!ATitulo) throw std::invalid_argument("TslTituloList::Insert: título nulo");
    itens_.insert(itens_.begin() + Index, std::move(ATitulo));
}

TslTitulo& TslTituloList::GetItem(int Index) const
{
    verificar(Index, Count() - 1);
    return *itens_[static_cast<std::size_t>(Index)];
}

// The title that was at Index is destroyed, so references obtained for it end here.
void TslTituloList::SetItem(int Index, std::unique_ptr<TslTitulo> ATitulo)
{
    verificar(Index, Count() - 1);
    if (!ATitulo) throw std::invalid_argument("TslTituloList::SetItem: título nulo");
    itens_[static_cast<std::size_t>(Index)] = std::move(ATitulo);
}

// Compares addresses, not contents: a title given to Add is not found, because the list holds its
// copy.
int TslTituloList::IndexOf(const TslTitulo* ATitulo) const
{
    for (std::size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].get() == ATitulo) return static_cast<int>(i);
    return -1;
}

// Destroys the title found, so ATitulo must not be used after a result other than -1. Later titles
// move down one place: removing index 1 of three leaves the former index 2 at 1.
int TslTituloList::Remove(const TslTitulo* ATitulo)
{
    const int i = IndexOf(ATitulo);
    if (i >= 0) itens_.erase(itens_.begin() + i);
    return i;
}

} // namespace slip
