#pragma once
// The bank classes and their registry. A bank class holds no state; it knows one bank's rules: its
// name, the nosso-número check digit, the bar code's free field, the texts of the slip's boxes and
// the remittance and return files.
// The 27 classes are registered once under "TslBanco" followed by the three-digit code.

#include "src/slipengine/Montador.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace slip {

class TslTitulo;
class TslCobranca;
class TslLinhas;

// The free field as a rule assembles it: 25 characters when the title's fields fit their widths.
using TslCampoLivre = Montador<64>;

// What a bank does with remittance and return files.
enum class TslArquivos : std::uint8_t
{
    // Both refused with a message that names the bank.
    Recusados,
    // Neither written nor read: no records, and false.
    Nenhum,
    // The class writes and reads layouts of its own.
    Proprios,
};

class TslBancoClasse
{
public:
    constexpr TslBancoClasse(std::string_view codigo, TslArquivos arquivos)
        : codigo_(codigo), arquivos_(arquivos)
    {
    }
    virtual ~TslBancoClasse() = default;
    TslBancoClasse(const TslBancoClasse&) = delete;
    TslBancoClasse& operator=(const TslBancoClasse&) = delete;

    // Three digits.
    std::string_view Codigo() const { return codigo_; }
    // "TslBanco" + the code.
    std::string ClassName() const { return "TslBanco" + std::string(codigo_); }
    TslArquivos Arquivos() const { return arquivos_; }

    // The operations a class lacks raise the registry's messages for its code.
    virtual std::string GetNomeBanco() const;
    virtual std::string CalcularDigitoNossoNumero(const TslTitulo& ATitulo) const;
    virtual void MontarCampoLivre(const TslTitulo& ATitulo, TslCampoLivre& campo) const;
    std::string GetCampoLivreCodigoBarra(const TslTitulo& ATitulo) const;
    // MontarCampoLivre, refusing a field of the title that its positions in the bar code cannot hold
    // without losing more than leading zeros (the bar code would name another title or account, which
    // the payment would be credited to) and a title without nosso número. A value that a rule cannot
    // read as a number is refused naming its field.
    void CampoLivre(const TslTitulo& ATitulo, TslCampoLivre& campo) const;
    // CalcularDigitoNossoNumero, whose conversion failures name the field and the bank.
    std::string DigitoNossoNumero(const TslTitulo& ATitulo) const;
    // The five box texts come in with the caller's values and leave with the bank's; a box that the
    // bank does not format keeps what came in.
    virtual void FormatarBoleto(const TslTitulo& ATitulo, std::string& AAgenciaCodigoCedente,
                                std::string& ANossoNumero, std::string& ACarteira,
                                std::string& AEspecieDocumento, std::string& AUsoBanco) const;
    // The records of the remittance file of the collection's titles: empties Remessa, appends every
    // record and returns true; returns false without records when the bank writes no remittance; or
    // raises. What the class does unless it has layouts of its own follows Arquivos().
    virtual bool GerarRemessa(TslCobranca& ACobranca, TslLinhas& Remessa) const;
    // Reads the lines of a return file into the collection's titles. False when the bank reads no
    // return file.
    virtual bool LerRetorno(TslCobranca& ACobranca, const TslLinhas& Retorno) const;

private:
    std::string_view codigo_;
    TslArquivos arquivos_;
};

// The class registered for a code (written with three digits first), or nullptr.
const TslBancoClasse* ProcurarBanco(std::string_view codigo);
// The class registered under a name such as "TslBanco341", or nullptr.
const TslBancoClasse* ProcurarClasse(std::string_view nome);
// Every registered class, by code.
std::span<const TslBancoClasse* const> BancosRegistrados();

} // namespace slip
