#pragma once
// The 27 bank classes, one source file each, and the check-digit routines that belong to single
// banks. Callers normally reach the classes through the registry (BancoClasse.h); the declarations
// are here for the routines that one bank adds.

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Datas.h"

#include <string>
#include <string_view>

namespace slip {

// The operations of the slip that a bank class has of its own.
#define FV_SLIP_OPERACOES_BOLETO                                                                             \
    std::string GetNomeBanco() const override;                                                               \
    std::string CalcularDigitoNossoNumero(const TslTitulo& ATitulo) const override;                          \
    void MontarCampoLivre(const TslTitulo& ATitulo, TslCampoLivre& campo) const override;                    \
    void FormatarBoleto(const TslTitulo& ATitulo, std::string& AAgenciaCodigoCedente,                        \
                        std::string& ANossoNumero, std::string& ACarteira, std::string& AEspecieDocumento,   \
                        std::string& AUsoBanco) const override;

// Declares a bank class whose code is fixed; ARQUIVOS says what it does with remittance and return
// files (TslArquivos).
#define FV_SLIP_BANCO(NOME, CODIGO, BASE, ARQUIVOS)                                                          \
    class NOME : public BASE                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        NOME() : BASE(CODIGO, TslArquivos::ARQUIVOS) {}                                                      \
        FV_SLIP_OPERACOES_BOLETO                                                                             \
                                                                                                             \
    protected:                                                                                               \
        NOME(std::string_view codigo, TslArquivos arquivos) : BASE(codigo, arquivos) {}                      \
    }

FV_SLIP_BANCO(TslBanco001, "001", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco004, "004", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco033, "033", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco237, "237", TslBancoClasse, Nenhum);
FV_SLIP_BANCO(TslBanco275, "275", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco347, "347", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco356, "356", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco409, "409", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco422, "422", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco453, "453", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco479, "479", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco745, "745", TslBancoClasse, Recusados);
FV_SLIP_BANCO(TslBanco748, "748", TslBancoClasse, Nenhum);

// The banks that write and read files of their own layouts.
#define FV_SLIP_BANCO_ARQUIVOS(NOME, CODIGO)                                                                 \
    class NOME : public TslBancoClasse                                                                       \
    {                                                                                                        \
    public:                                                                                                  \
        NOME() : TslBancoClasse(CODIGO, TslArquivos::Proprios) {}                                            \
        FV_SLIP_OPERACOES_BOLETO                                                                             \
        bool GerarRemessa(TslCobranca& ACobranca, TslLinhas& Remessa) const override;                        \
        bool LerRetorno(TslCobranca& ACobranca, const TslLinhas& Retorno) const override;                    \
    }

FV_SLIP_BANCO_ARQUIVOS(TslBanco341, "341");
FV_SLIP_BANCO_ARQUIVOS(TslBanco653, "653");

// A bank that computes digit and free field as BASE does, with a name and boxes of its own.
#define FV_SLIP_BANCO_COMO(NOME, CODIGO, BASE, ARQUIVOS)                                                     \
    class NOME : public BASE                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        NOME() : BASE(CODIGO, TslArquivos::ARQUIVOS) {}                                                      \
        std::string GetNomeBanco() const override;                                                           \
        void FormatarBoleto(const TslTitulo& ATitulo, std::string& AAgenciaCodigoCedente,                    \
                            std::string& ANossoNumero, std::string& ACarteira,                               \
                            std::string& AEspecieDocumento, std::string& AUsoBanco) const override;          \
    }

FV_SLIP_BANCO(TslBanco212, "212", TslBancoClasse, Recusados);
FV_SLIP_BANCO_COMO(TslBanco224, "224", TslBanco212, Nenhum);
FV_SLIP_BANCO_COMO(TslBanco246, "246", TslBanco212, Recusados);
FV_SLIP_BANCO_COMO(TslBanco604, "604", TslBanco212, Recusados);
FV_SLIP_BANCO_COMO(TslBanco643, "643", TslBanco212, Recusados);
FV_SLIP_BANCO_COMO(TslBanco707, "707", TslBanco212, Nenhum);

FV_SLIP_BANCO(TslBanco329, "329", TslBancoClasse, Nenhum);
FV_SLIP_BANCO_COMO(TslBanco457, "457", TslBanco329, Nenhum);

// Caixa writes and reads a CNAB 240 or a CNAB 400 file, as the collection's layout or the size of
// the return's first record says.
class TslBanco104 : public TslBancoClasse
{
public:
    TslBanco104() : TslBancoClasse("104", TslArquivos::Proprios) {}
    FV_SLIP_OPERACOES_BOLETO
    bool GerarRemessa(TslCobranca& ACobranca, TslLinhas& Remessa) const override;
    bool LerRetorno(TslCobranca& ACobranca, const TslLinhas& Retorno) const override;

private:
    bool GerarRemessaCNAB240(TslCobranca& ACobranca, TslLinhas& Remessa) const;
    bool GerarRemessaCNAB400(TslCobranca& ACobranca, TslLinhas& Remessa) const;
    bool LerRetornoCNAB240(TslCobranca& ACobranca, const TslLinhas& Retorno) const;
    bool LerRetornoCNAB400(TslCobranca& ACobranca, const TslLinhas& Retorno) const;
};

class TslBanco021 : public TslBancoClasse
{
public:
    TslBanco021() : TslBancoClasse("021", TslArquivos::Recusados) {}
    FV_SLIP_OPERACOES_BOLETO

    // The two check digits of the ASBACE key K (23 digits): the first by Modulo 10 with products above
    // 9 less 9, the second by Modulo 11 with weights 2 to 7, the first raised by one while the
    // remainder is 1.
    static std::string DuploDigitoAsbace(std::string_view K);
    static unsigned PrimeiroDigitoAsbace(std::string_view K);
    // Adjusts d1 where the rule requires it and returns the second digit.
    static unsigned SegundoDigitoAsbace(std::string_view K, unsigned& d1);
};

class TslBanco399 : public TslBancoClasse
{
public:
    TslBanco399() : TslBancoClasse("399", TslArquivos::Recusados) {}
    FV_SLIP_OPERACOES_BOLETO

    // The due date in the form the bank's collection without registration uses: the day of the year
    // followed by the last digit of the year (14 May 2023, day 134, gives 1343).
    static int DataJuliano(TDateTime DT);
};

class TslBanco756 : public TslBancoClasse
{
public:
    TslBanco756() : TslBancoClasse("756", TslArquivos::Nenhum) {}
    FV_SLIP_OPERACOES_BOLETO

    // Agencia:4 + Cliente:10 + NossoNumero:7 weighted 3, 1, 9, 7, ... from the left; 0 for the
    // remainders 0 and 1, else 11 - remainder.
    static std::string CalcularDigitoSicoob(std::string_view Agencia, std::string_view Cliente,
                                            std::string_view NossoNumero);
};

#undef FV_SLIP_OPERACOES_BOLETO
#undef FV_SLIP_BANCO
#undef FV_SLIP_BANCO_ARQUIVOS
#undef FV_SLIP_BANCO_COMO

// Modulo 11 of bank 422 (also used by 237 for its correspondent 422): Resto gives the remainder;
// otherwise remainder 0 gives 1, 1 gives 0, any other 11 - remainder.
std::string Modulo11Safra(std::string_view Valor, int Base, bool Resto);
// Bank 453: the digits from the left weighted 0, then 1, 9, 7, 3 repeated; the sum mod 10.
std::string Modulo10Rural(std::string_view Valor);

} // namespace slip
