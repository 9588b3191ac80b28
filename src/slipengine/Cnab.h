#pragma once
// The remittance writers and return readers of the three layouts the engine knows, for the bank
// classes that use them: the CNAB 400 of Itaú (banks 341 and 653) and the CNAB 240 and CNAB 400 of
// Caixa (bank 104). Each has the contract of TslBancoClasse::GerarRemessa and LerRetorno.

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Erros.h"
#include "src/slipengine/Linhas.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Registros.h"

#include <string>
#include <string_view>

namespace slip::cnab {

bool remessaCnab400Itau(const TslBancoClasse& banco, TslCobranca& c, TslLinhas& remessa);
bool retornoCnab400Itau(const TslBancoClasse& banco, TslCobranca& c, const TslLinhas& retorno);

bool remessaCnab240Caixa(const TslBancoClasse& banco, TslCobranca& c, TslLinhas& remessa);
bool retornoCnab240Caixa(const TslBancoClasse& banco, TslCobranca& c, const TslLinhas& retorno);

bool remessaCnab400Caixa(const TslBancoClasse& banco, TslCobranca& c, TslLinhas& remessa);
bool retornoCnab400Caixa(const TslBancoClasse& banco, TslCobranca& c, const TslLinhas& retorno);

// The most titles a layout's record counters can number, and the refusal of a larger remittance.
void exigirLimite(const TslBancoClasse& banco, int titulos, int limite, std::string_view layout);

// What the CNAB 400 readers share: the check of a header's size and record number, and the walk over
// the lines after it, which checks each line's size, record number and type and hands every detail
// (type 1) to ler; the last line must be the trailer (type 9).
void verificarHeader400(const Leitor& header, const TslLinhas& retorno);
void verificarSequencia400(const Leitor& l);
[[noreturn]] void tipoInesperado(const Leitor& l, std::string_view esperado);
template <class F> void detalhes400(const TslCobranca& c, const TslLinhas& retorno, F&& ler)
{
    const int n = retorno.Count();
    if (n < 2) ErroLinhaRetorno(c.NomeArquivo, n, "o arquivo termina aqui, sem o registro trailer (tipo 9)");
    for (int i = 1; i < n; ++i) {
        const Leitor l(c, retorno[i], i + 1, retorno.Ascii());
        const bool ultima = i == n - 1;
        l.exigirTamanho(400, ultima && retorno.UltimaSemQuebra());
        verificarSequencia400(l);
        const char tipo = l.em(1);
        if (ultima) {
            if (tipo != '9') tipoInesperado(l, "o registro trailer (tipo 9), que fecha o arquivo");
        } else if (tipo == '1') {
            ler(l);
        } else if (tipo < '1' || tipo > '8') {
            // Other record types are the bank's own and carry no title; a header or trailer here means
            // two files joined or lines lost.
            tipoInesperado(l, "um registro de detalhe (tipo 1)");
        }
    }
}

// The three-digit code of a title's bank.
std::string codigoBanco(const TslTitulo& t);
// The payer's address as one text: street, number and complement, in a buffer the caller reuses.
std::string_view enderecoSacado(const TslTitulo& t, std::string& buffer);
// The two-digit inscription code of a person in the CNAB 400 files.
std::string_view inscricao2(TTipoInscricao t);

} // namespace slip::cnab
