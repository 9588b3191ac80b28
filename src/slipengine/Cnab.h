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

// What the start of a remittance needs to know of its layout: the record size, the records of each
// title and those of the file around them, and the most titles its record counters can number.
struct LayoutRemessa
{
    std::string_view nome;
    std::size_t tamanho;
    std::size_t registrosPorTitulo;
    std::size_t registrosFixos;
    int limite;
};
inline constexpr LayoutRemessa kRemessa400{"CNAB400", 400, 1, 2, 999998};
// The record number inside the lot has five digits and each title takes two records.
inline constexpr LayoutRemessa kRemessa240{"CNAB240", 240, 2, 4, 49999};

// The start of every remittance: empties the lines, refuses an empty collection and one of more titles
// than the layout numbers, and makes room for the whole file. The number of titles.
int iniciarRemessa(const TslBancoClasse& banco, const TslCobranca& c, TslLinhas& remessa,
                   const LayoutRemessa& layout);
// The first fields of a CNAB 400 remittance's header (to the agency, position 30) and of a detail
// record (to the agency, position 21), which the layouts go on writing.
Gravador headerRemessa400(const TslBancoClasse& banco, TslLinhas& remessa, const TslTitulo& primeiro);
Gravador detalheRemessa400(const TslBancoClasse& banco, TslLinhas& remessa, const TslTitulo& t);
// The trailer of a CNAB 400 remittance of n titles.
void trailerRemessa400(const TslBancoClasse& banco, TslLinhas& remessa, int n);

// What the CNAB 400 readers share: the check of a header's size and record number, and the walk over
// the lines after it, which checks each line's size, record number and type and hands every detail
// (type 1) to ler; the last line must be the trailer (type 9).
void verificarHeader400(const Leitor& header, const TslLinhas& retorno);
void verificarSequencia400(const Leitor& l);
[[noreturn]] void tipoInesperado(const Leitor& l, std::string_view esperado);
template <class F>
void detalhes400(const TslCobranca& c, const TslLinhas& retorno, TslTituloList& titulos, F&& ler)
{
    const int n = retorno.Count();
    // Every line between header and trailer is a detail in the files that banks write.
    titulos.Reservar(n - 2);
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
        } else {
            // The layouts define no other record between header and trailer: a header or trailer
            // here means two files joined or lines lost, and any other type a damaged detail whose
            // title would go missing.
            tipoInesperado(l, "um registro de detalhe (tipo 1)");
        }
    }
}

// A new title of a CNAB 400 return detail, with the fields that both CNAB 400 readers read at the same
// positions: the beneficiary's inscription, CPF/CNPJ and agency, the amounts, and the payer's name.
TslTitulo& tituloRetorno400(TslTituloList& titulos, const Leitor& l, int posicaoDataCredito);

// The titles of a return file nearly always name one beneficiary: the last title of the list holds one
// beneficiary object with the title before it when the two read alike, so that a file of many titles
// keeps one beneficiary instead of one for each line.
inline void partilharCedente(TslTituloList& titulos)
{
    const int n = titulos.Count();
    if (n > 1) titulos[n - 1].PartilharCedente(titulos[n - 2]);
}

// The three-digit code of a title's bank.
std::string codigoBanco(const TslTitulo& t);
// The payer's address as one text: street, number and complement, in a buffer the caller reuses.
std::string_view enderecoSacado(const TslTitulo& t, std::string& buffer);
// The two-digit inscription code of a person in the CNAB 400 files.
std::string_view inscricao2(TTipoInscricao t);

} // namespace slip::cnab
