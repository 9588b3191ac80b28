#pragma once
// The slip model: a title (one slip) with its beneficiary, payer and guarantor, the beneficiary's
// account and bank, and the list of titles of a remittance or return file. Everything the engine
// needs arrives through these properties; it reads no database and no settings.

#include "src/slipengine/CodigoBarra.h"
#include "src/slipengine/Datas.h"
#include "src/slipengine/Moeda.h"
#include "src/slipengine/Texto.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

class QImage;

namespace slip {

class TslBancoClasse;

enum TTipoInscricao : std::uint8_t
{
    tiPessoaFisica,
    tiPessoaJuridica,
    tiOutro
};
enum TAceiteDocumento : std::uint8_t
{
    adSim,
    adNao
};
enum TImprimeComprovanteEntrega : std::uint8_t
{
    aSim,
    aNao
};
enum TImprimeFichaRegistro : std::uint8_t
{
    tSim,
    tNao
};
enum TEmissaoBoleto : std::uint8_t
{
    ebBancoEmite,
    ebClienteEmite,
    ebBancoReemite,
    ebBancoNaoReemite
};
enum TLayoutArquivo : std::uint8_t
{
    laCNAB240,
    laCNAB400,
    laOutro
};
enum TTipoMovimento : std::uint8_t
{
    tmRemessa,
    tmRetorno,
    tmRemessaTeste,
    tmRetornoTeste,
    tmOutro
};

enum TEspecieDocumento : std::uint8_t
{
    edAluguel,
    edApoliceSeguro,
    edCheque,
    edContrato,
    edContribuicaoConfederativa,
    edCosseguros,
    edDividaAtivaEstado,
    edDividaAtivaMunicipio,
    edDividaAtivaUniao,
    edDuplicataMercantil,
    edDuplicataMercantialIndicacao,
    edDuplicataRural,
    edDuplicataServico,
    edDuplicataServicoIndicacao,
    edFatura,
    edLetraCambio,
    edMensalidadeEscolar,
    edNotaCreditoComercial,
    edNotaCreditoExportacao,
    edNotaCreditoIndustrial,
    edNotaCreditoRural,
    edNotaDebito,
    edNotaPromissoria,
    edNotaPromissoriaRural,
    edNotaSeguro,
    edOutros,
    edParcelaConsorcio,
    edRecibo,
    edTriplicataMercantil,
    edTriplicataServico,
    edWarrant,
};

// Remittance occurrences first, then return occurrences; the file layouts map them to bank codes.
enum TTipoOcorrencia : std::uint8_t
{
    toRemessaRegistrar,
    toRemessaBaixar,
    toRemessaDebitarEmConta,
    toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento,
    toRemessaConcederDesconto,
    toRemessaCancelarDesconto,
    toRemessaAlterarVencimento,
    toRemessaProtestar,
    toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado,
    toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado,
    toRetornoComandoRecusado,
    toRetornoLiquidado,
    toRetornoLiquidadoEmCartorio,
    toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro,
    toRetornoLiquidadoPorConta,
    toRetornoBaixaSolicitada,
    toRetornoBaixado,
    toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoFrancoPagamento,
    toRetornoBaixaPorProtesto,
    toRetornoRecebimentoInstrucaoBaixar,
    toRetornoBaixaOuLiquidacaoEstornada,
    toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto,
    toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto,
    toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento,
    toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosBaixa,
    toRetornoRecebimentoInstrucaoProtestar,
    toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto,
    toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
    toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado,
    toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio,
    toRetornoRetiradoDeCartorio,
    toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados,
    toRetornoManutencaoTituloVencido,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado,
    toRetornoDespesasProtesto,
    toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas,
    toRetornoCustasCartorioDistribuidor,
    toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado,
    toRetornoDebitoTarifas,
    toRetornoAcertoDepositaria,
    toRetornoOutrasOcorrencias,
};

// A state is the abbreviation of two letters ("SP", trimmed); a longer text or other characters are
// refused with EslErro, never cut ("SPX" is not "SP").
std::string EstadoAceito(std::string_view s);
// A postal code is 8 digits, or 5 digits, a hyphen and 3 digits as typed ("01310-100", kept as
// "01310100"); fewer digits are kept as they are (a code that lost its leading zero, which the slip
// shows zero-filled). Anything else is refused with EslErro, never cut into another code.
std::string CEPAceito(std::string_view s);
using TEstado = TextoAceito<EstadoAceito>;
using TCEP = TextoAceito<CEPAceito>;

namespace detail {

// A sub-object made the first time it is asked for through its changeable owner, and copied and moved
// with it; asked for through a const owner before then, it is the object as its constructor makes it.
template <class T> class SobDemanda
{
public:
    SobDemanda() = default;
    SobDemanda(const SobDemanda& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
    SobDemanda(SobDemanda&&) noexcept = default;
    SobDemanda& operator=(const SobDemanda& o)
    {
        if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
        return *this;
    }
    SobDemanda& operator=(SobDemanda&&) noexcept = default;

    T& get()
    {
        if (!p_) p_ = std::make_unique<T>();
        return *p_;
    }
    const T& get() const
    {
        static const T vazio;
        return p_ ? *p_ : vazio;
    }
    bool existe() const { return p_ != nullptr; }

    // Equal when the objects read alike, one not yet made reading as a new one.
    friend bool operator==(const SobDemanda& a, const SobDemanda& b)
    {
        const T& x = a.get();
        const T& y = b.get();
        return &x == &y || x == y;
    }

private:
    std::unique_ptr<T> p_;
};

// A sub-object that owners whose values read alike may hold as one object (partilhar); asking for it
// through a changeable owner that shares it first gives that owner its own copy. Copying the owner
// copies the object, as SobDemanda does, and it is not made until first asked for through a
// changeable owner.
template <class T> class Partilhado
{
public:
    Partilhado() = default;
    Partilhado(const Partilhado& o) : p_(o.p_ ? std::make_shared<T>(*o.p_) : nullptr) {}
    Partilhado(Partilhado&&) noexcept = default;
    Partilhado& operator=(const Partilhado& o)
    {
        if (this != &o) p_ = o.p_ ? std::make_shared<T>(*o.p_) : nullptr;
        return *this;
    }
    Partilhado& operator=(Partilhado&&) noexcept = default;

    T& get()
    {
        if (!p_)
            p_ = std::make_shared<T>();
        else if (p_.use_count() > 1)
            p_ = std::make_shared<T>(*p_);
        return *p_;
    }
    const T& get() const
    {
        static const T vazio;
        return p_ ? *p_ : vazio;
    }
    // Holds the very object of o when both read alike; true when they share one object then.
    bool partilhar(const Partilhado& o)
    {
        if (p_ == o.p_) return p_ != nullptr;
        if (!o.p_ || !(std::as_const(*this).get() == *o.p_)) return false;
        p_ = o.p_;
        return true;
    }
    bool mesmoObjeto(const Partilhado& o) const { return p_ && p_ == o.p_; }

private:
    std::shared_ptr<T> p_;
};

} // namespace detail

class TslEndereco
{
public:
    std::string Rua;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    TEstado Estado;
    TCEP CEP;
    std::string EMail;

    void Assign(const TslEndereco& AEndereco);
    bool operator==(const TslEndereco&) const = default;
};

class TslBanco
{
public:
    // Three digits: 1 reads 001, 1237 reads 237; 0, 000 and the empty text leave the code empty.
    const TextoCompacto<15>& Codigo() const { return codigo_; }
    void setCodigo(std::string_view valor);
    // The bank code's check digit; empty while the code is.
    std::string Digito() const;
    // The bank's name, from its bank class.
    std::string Nome() const;

    void Assign(const TslBanco& ABanco) { setCodigo(ABanco.codigo_); }
    bool operator==(const TslBanco&) const = default;

private:
    TextoCompacto<15> codigo_;
};

// What only some accounts have: the agency post, the correspondent bank and its account, and what the
// slip's boxes show of the account.
struct TslContaBoleto
{
    std::string PostoAgencia;
    // The bank through which the account's bank collects; empty when there is none.
    std::string BancoCorrespondente;
    std::string CodigoAgenciaCorrespondente;
    std::string DigitoAgenciaCorrespondente;
    std::string NumeroContaCorrespondente;
    std::string DigitoContaCorrespondente;
    std::string CIP;
    std::string NomeCliente;
    std::string TipoConta;
    std::string UsoBanco;
    std::string TipoContrato;
    std::string NumeroContrato;
    std::string DigitoContrato;
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;
    std::string BoletoResponsabilidade;

    bool operator==(const TslContaBoleto&) const = default;
};

class TslContaBancaria
{
public:
    TslBanco Banco;
    TextoCompacto<15> CodigoAgencia;
    TextoCompacto<15> DigitoAgencia;
    TextoCompacto<15> NumeroConta;
    TextoCompacto<15> DigitoConta;
    // The rest of the account, made the first time it is asked for through an account that can be
    // changed; through a const account without it, every field is empty.
    TslContaBoleto& Boleto() { return boleto_.get(); }
    const TslContaBoleto& Boleto() const { return boleto_.get(); }

    // Copies the account and its bank; the correspondent fields, CIP, BoletoResponsabilidade and the
    // two presentation flags keep this account's values.
    void Assign(const TslContaBancaria& AContaBancaria);
    bool operator==(const TslContaBancaria&) const = default;

private:
    detail::SobDemanda<TslContaBoleto> boleto_;
};

// What only the slip prints of a person: the one-line address and the company name.
struct TslPessoaBoleto
{
    std::string EnderecoCedente;
    std::string RazaoSocial;

    bool operator==(const TslPessoaBoleto&) const = default;
};

class TslPessoa
{
public:
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    TextoCompacto<15> NumeroCPFCGC;
    TextoCompacto<39> Nome;
    // Made the first time it is asked for, as the address and the account below.
    TslPessoaBoleto& Boleto() { return boleto_.get(); }
    const TslPessoaBoleto& Boleto() const { return boleto_.get(); }
    // The postal address and the bank account. A payer has no account, and the titles of a return
    // file are made line by line with neither address: each is made the first time it is asked for
    // through a person that can be changed; through a const person without one, it is the object as
    // its constructor makes it.
    TslEndereco& Endereco() { return endereco_.get(); }
    const TslEndereco& Endereco() const { return endereco_.get(); }
    TslContaBancaria& ContaBancaria() { return conta_.get(); }
    const TslContaBancaria& ContaBancaria() const { return conta_.get(); }

    void Assign(const TslPessoa& APessoa);
    bool operator==(const TslPessoa&) const = default;

private:
    detail::SobDemanda<TslPessoaBoleto> boleto_;
    detail::SobDemanda<TslEndereco> endereco_;
    detail::SobDemanda<TslContaBancaria> conta_;
};

// The beneficiary's agreement with its bank, as some banks and the slip read it.
struct TslConvenioCedente
{
    std::string CodigoConvenio;
    std::string IdentificacaoEmpresa;
    std::string CodigoEmpresaBanco;
    std::string LinhaDigitavelRecibPagador;
    // Bank 104: a seven-position beneficiary code without digit.
    bool Cedente7posicoes = false;

    bool operator==(const TslConvenioCedente&) const = default;
};

class TslCedente : public TslPessoa
{
public:
    TextoCompacto<23> CodigoCedente;
    TextoCompacto<15> DigitoCodigoCedente;
    // Made the first time it is asked for through a beneficiary that can be changed.
    TslConvenioCedente& Convenio() { return convenio_.get(); }
    const TslConvenioCedente& Convenio() const { return convenio_.get(); }

    // Copies the person and the bank identifiers; IdentificacaoEmpresa and CodigoEmpresaBanco keep
    // this beneficiary's values.
    void Assign(const TslCedente& ACedente);
    using TslPessoa::Assign;
    bool operator==(const TslCedente&) const = default;

private:
    detail::SobDemanda<TslConvenioCedente> convenio_;
};

// What only a slip shows or a few banks read, which a title of a return file has no use for.
struct TslTituloBoleto
{
    // The payment-place text printed on the slip.
    std::string LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";
    std::vector<std::string> Instrucoes;
    // Instalment number (bank 756).
    std::string Parcela;
    // Due date as day of the year (three digits) and last digit of the year (bank 399 without
    // registration), supplied by the caller.
    std::string DataJuliana;
    // Written by every bar-code computation: the free field for an account of bank 021, else empty.
    std::string ChaveASBACE;
};

class TslTitulo
{
public:
    TslTitulo() = default;
    TslTitulo(const TslTitulo&) = default;
    TslTitulo(TslTitulo&&) = default;
    TslTitulo& operator=(const TslTitulo&) = default;
    TslTitulo& operator=(TslTitulo&&) = default;
    virtual ~TslTitulo() = default;

    TextoCompacto<15> MotivoRejeicaoComando;
    // The payment place, instructions, instalment, Julian date and ASBACE key, made the first time they
    // are asked for through a title that can be changed; through a const title without them, they
    // are as a new title has them.
    TslTituloBoleto& Boleto() { return boleto_.get(); }
    const TslTituloBoleto& Boleto() const { return boleto_.get(); }
    // The beneficiary. The titles of a return file nearly always name one beneficiary, and a title is
    // made for every line of it, so titles whose beneficiaries read alike may hold one object
    // (PartilharCedente); asking for it through a changeable title that shares it gives that title
    // its own copy first, so a change through one title never shows in another. A reference taken
    // through a changeable title holds until that title's beneficiary is next shared.
    TslCedente& Cedente() { return cedente_.get(); }
    const TslCedente& Cedente() const { return cedente_.get(); }
    // When this title's beneficiary reads as ATitulo's, the two titles hold one object from then on,
    // and true; otherwise nothing changes, and false. A copy of a title has a beneficiary of its own.
    // A reference to either title's beneficiary taken before the call is not used to change it after.
    bool PartilharCedente(const TslTitulo& ATitulo) { return cedente_.partilhar(ATitulo.cedente_); }
    // Whether the two titles hold one beneficiary object.
    bool CedentePartilhado(const TslTitulo& ATitulo) const { return cedente_.mesmoObjeto(ATitulo.cedente_); }
    TslPessoa Sacado;
    // The guarantor. Few titles have one and a title is made for every line of a return file, so it is
    // made the first time it is asked for on a title that can be changed; on a const title without
    // one, it is a person with nothing filled in.
    TslPessoa& SacadoAvalista() { return avalista_.get(); }
    const TslPessoa& SacadoAvalista() const { return avalista_.get(); }
    TextoCompacto<31> SeuNumero;
    // The bank's title number, without its check digit.
    TextoCompacto<15> NossoNumero;
    TextoCompacto<15> NumeroDocumento;
    // The short texts beside the small fields, so that a title of a return file packs tight.
    TextoCompacto<8> Carteira;
    TextoCompacto<8> OcorrenciaOriginal;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    int TipoIdentificadorBoleto = 4;
    // 1 registered collection, 0 without registration.
    int CobrancaRegistrada = 1;
    int GeraObsevacaoPadraoVariaveis = 0;
    TDateTime DataProcessamento = 0;
    TDateTime DataDocumento = 0;
    TDateTime DataVencimento = 0;
    TDateTime DataOcorrencia = 0;
    TDateTime DataCredito = 0;
    TDateTime DataAbatimento = 0;
    TDateTime DataDesconto = 0;
    TDateTime DataMoraJuros = 0;
    TDateTime DataProtesto = 0;
    TDateTime DataBaixa = 0;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    Currency DescontoAbatimento;
    Currency ValorCobrado;

    // The bar code of the title as it is filled. Raises EslErro for a bank without slips, a due date
    // or amount that the bar code cannot carry, or missing account data; the title is then unchanged.
    TslCobCodBar CodigoBarra();
    // The nosso-número check digit, by the rule of the account's bank.
    std::string CalcularDigitoNossoNumero() const;
    std::string DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }
    // The bank class that serves this title: the account's bank, 229 served as 237. Raises
    // "Os boletos para o banco %s não estão disponíveis" when there is none.
    const TslBancoClasse& ClasseBanco() const;

    // The sum of three whole numbers written in decimal (blanks around each and a sign allowed), as
    // decimal text. A text that is not such a number, or a sum beyond 64 bits, raises EslConversao.
    static std::string ModuloHsbc(std::string_view Valor1, std::string_view Valor2, std::string_view Valor3);

    // Copies another title; DataJuliana and ChaveASBACE keep this title's values, and the sub-objects
    // copy as their own Assign says.
    void Assign(const TslTitulo& ATitulo);

    // The slip's output, defined with the page layouts in src/slipengine/boleto/ and linked where that
    // library is. Each call makes the layout that serves the title, fills it and frees it, also when
    // it fails; the errors of filling reach the caller unchanged.
    // The preview window; returns when it is closed.
    void Visualizar() const;
    // A printout on the layout's printer.
    void Imprimir() const;
    // Writes the slip to the temporary folder as NomeArquivoPDF and returns the file's full path;
    // Operacao starting with "I" then prints it and with "V" previews it, anything else does no more;
    // an OrigemGeracao other than "A" moves the layout to the first printer whose name holds "PDF".
    // MensagemInstrucao is cleared and receives the slip's instruction lines.
    std::string GerarPDF(std::string_view Operacao, std::string_view OrigemGeracao,
                         std::vector<std::string>& MensagemInstrucao) const;
    // Page 1 of the generic layout as a monochrome picture, one pixel per design unit (1/96 inch).
    QImage ImagemBoleto() const;
    // The compensation sheet cut from that picture, as wide as the page and 719 pixels less high.
    QImage ImagemFichaCompensacao() const;
    // "Tit" + NossoNumero + NumeroDocumento + the digits of the engine's date and time + ".pdf"; a
    // character no file name may hold (folder separators, control characters) becomes "_".
    std::string NomeArquivoPDF() const;

private:
    detail::Partilhado<TslCedente> cedente_;
    detail::SobDemanda<TslPessoa> avalista_;
    detail::SobDemanda<TslTituloBoleto> boleto_;
};

// An owning list of titles.
class TslTituloList
{
public:
    TslTituloList() = default;
    TslTituloList(TslTituloList&& o) noexcept;
    TslTituloList& operator=(TslTituloList&& o) noexcept;
    ~TslTituloList();

    int Count() const { return static_cast<int>(itens_.size()); }
    // Appends a copy (by Assign) of the title; the caller keeps its own. What Assign leaves out (the
    // Julian due date, the ASBACE key, the account's correspondent and presentation fields) the copy
    // has as a new title has it.
    int Add(const TslTitulo& ATitulo);
    // Appends a new title, with the values of a title just created, and returns it.
    TslTitulo& Novo();
    // Makes room for n titles in all, so that a list filled title by title grows once.
    void Reservar(int n);
    // The list takes the title itself; Index may be Count.
    void Insert(int Index, std::unique_ptr<TslTitulo> ATitulo);
    TslTitulo& GetItem(int Index) const;
    TslTitulo& operator[](int Index) const { return GetItem(Index); }
    // Stores the title itself at Index; the one it replaces is freed.
    void SetItem(int Index, std::unique_ptr<TslTitulo> ATitulo);
    // Position of that very object, -1 when absent.
    int IndexOf(const TslTitulo* ATitulo) const;
    // Removes and frees that object; its former index, or -1.
    int Remove(const TslTitulo* ATitulo);
    // First index from AStartAt on whose item is of class T (AExact) or derives from it; -1 if none.
    template <class T> int FindInstanceOf(bool AExact, int AStartAt = 0) const
    {
        for (int i = AStartAt < 0 ? 0 : AStartAt; i < Count(); ++i) {
            const TslTitulo& t = *itens_[static_cast<std::size_t>(i)];
            if (AExact ? typeid(t) == typeid(T) : dynamic_cast<const T*>(&t) != nullptr) return i;
        }
        return -1;
    }
    void Clear();

private:
    void verificar(int Index, int limite) const;
    std::vector<std::unique_ptr<TslTitulo>> itens_;
};

class TslLinhas;

// The titles of one remittance or return file.
class TslCobranca
{
public:
    std::string NomeArquivo;
    int NumeroArquivo = 0;
    TDateTime DataArquivo = 0;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TslTituloList Titulos;

    // Writes the remittance file NomeArquivo (records ended by CR LF) through the bank class of the
    // first title. False, and no file, when that bank writes no remittance. Raises EslErro, writing
    // no file, for an empty collection, a bank without files, or a title or value the layout refuses.
    bool GerarRemessa();
    // The same records into Remessa instead of a file; Remessa is left empty when it raises.
    bool GerarRemessa(TslLinhas& Remessa);

    // Reads the return file NomeArquivo into Titulos, recognising its layout by the size of its first
    // line and its bank by the bank code there. True when the bank class read it; false when the file
    // has fewer than three lines or its bank reads no return files. A file that cannot be read raises
    // EslErro (EslLinhaRetorno naming the line where one line is at fault) and leaves Titulos empty,
    // as does a file that another program cuts short while it is read.
    bool LerRetorno();
    // The same from the file's bytes; NomeArquivo only names the file in messages.
    bool LerConteudoRetorno(std::string Conteudo);
    // The same from lines already split.
    bool LerRetorno(const TslLinhas& Retorno);

    // The collection report: a file section and one section per title, one fact per line, ready to be
    // shown or printed as it stands. Never changes the collection.
    std::vector<std::string> GerarRelatorio() const;
    std::vector<std::string> Relatorio() const { return GerarRelatorio(); }

private:
    bool lerLinhas(const TslLinhas& linhas);
};

} // namespace slip
