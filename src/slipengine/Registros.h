#pragma once
// Fixed-width records of remittance and return files: a writer that lays the fields of one record in
// position order, refusing a value that the field cannot carry, and a reader of the fields of one
// line of a return file whose failures name the file, the line and the field.

#include "src/slipengine/BancoClasse.h"
#include "src/slipengine/Datas.h"
#include "src/slipengine/Linhas.h"
#include "src/slipengine/Modelo.h"
#include "src/slipengine/Moeda.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slip::cnab {

// One remittance record. Every field is written at the position its layout gives, in order, so that
// a gap or an overlap in a layout table is a programming error found by the first test that writes
// the record. The title, when there is one, is named by the messages of refused values.
class Gravador
{
public:
    Gravador(TslLinhas& linhas, std::size_t tamanho, const TslBancoClasse& banco, const TslTitulo* titulo);

    // X: left-aligned, blank-filled, cut at the right.
    Gravador& x(int pos, int len, std::string_view v);
    // X>: right-aligned, blank-filled.
    Gravador& xd(int pos, int len, std::string_view v);
    // 9: right-aligned, zero-filled, digits only (blank is zero). A value with a character that is not a
    // digit is refused, and so is one with more characters than the field unless what the field leaves
    // out is leading zeros; campo names it in the message.
    Gravador& n(int pos, int len, std::string_view v, std::string_view campo);
    Gravador& d(int pos, int len, std::string_view v, std::string_view campo);
    // Refuses a blank value of a field that the layout requires, naming it; the field is written next.
    Gravador& exigido(std::string_view v, std::string_view campo);
    // 9<: left-aligned, zero-filled, digits only.
    Gravador& de(int pos, int len, std::string_view v, std::string_view campo);
    // A count or term written with form 9; the layouts bound them before they are written.
    Gravador& inteiro(int pos, int len, long long v);
    // The collection's file number with form 9; a negative number, or one with more digits than the
    // field, is refused.
    Gravador& numeroArquivo(int pos, int len, long long v);
    Gravador& lit(int pos, std::string_view v);
    Gravador& brancos(int pos, int len);
    Gravador& zeros(int pos, int len);
    // The amount in cents, zero-filled; a negative amount or one that needs more digits is refused.
    Gravador& valor(int pos, int len, Currency v, std::string_view campo);
    // Dates as day, month and year (two or four digits); a date that is not set is written as zeros,
    // or refused naming campo when the layout requires it. A two-digit year reads back from 1970 to
    // 2069, so a date outside those years is refused.
    Gravador& ddmmaa(int pos, TDateTime d, std::string_view campo, bool exigida = false);
    Gravador& ddmmaaaa(int pos, TDateTime d, std::string_view campo, bool exigida = false);
    // The time of day of d.
    Gravador& hhmmss(int pos, TDateTime d);

    // Checks that the record is complete.
    void fim() const;

    // The title's nosso número and seu número, as the messages name a title.
    std::string nossoNumero() const;
    std::string seuNumero() const;
    const TslBancoClasse& banco() const { return banco_; }

private:
    char* em(int pos, int len);
    // The day, month and year of a date to be written, or false when it is not set; refuses what
    // ddmmaa and ddmmaaaa refuse.
    bool data(TDateTime d, std::string_view campo, bool exigida, bool anoDoisDigitos, int& dia, int& mes,
              int& ano) const;

    char* r_;
    int tamanho_;
    int proxima_ = 1;
    const TslBancoClasse& banco_;
    const TslTitulo* titulo_;
};

// Two-digit day, month and year of a date (year last two digits), or false when it has none.
bool diaMesAno(TDateTime d, int& dia, int& mes, int& ano);
// The calendar days from a to b (b - a), or false when they do not form a count of days.
bool diasEntre(TDateTime a, TDateTime b, long long& dias);

// One line of a return file. Positions count characters from 1; a field beyond the line's end is
// cut (the sizes are checked before the fields are read).
class Leitor
{
public:
    // ascii: the caller knows the line to be plain ASCII (TslLinhas::Ascii), so it is not searched.
    Leitor(const TslCobranca& cobranca, std::string_view linha, int numero, bool ascii = false);

    int numero() const { return numero_; }
    std::size_t tamanho() const { return tamanho_; }
    std::string_view texto(int pos, int len) const
    {
        if (pos < 1 || len <= 0) return {};
        const auto inicio = static_cast<std::size_t>(pos - 1);
        if (inicio >= tamanho_) return {};
        const std::size_t n = std::min(static_cast<std::size_t>(len), tamanho_ - inicio);
        return deslocamentos_.empty() ? linha_.substr(inicio, n) : textoDe(inicio, n);
    }
    std::string_view aparado(int pos, int len) const;
    char em(int pos) const;

    // Digits only, as a number.
    long long inteiro(int pos, int len, std::string_view campo) const;
    // Blanks before the digits allowed, as a right-aligned number may have them; a blank after them is
    // not a number ("0011 " is not 11).
    long long inteiroAparado(int pos, int len, std::string_view campo) const;
    // The field holds cents.
    Currency valor(int pos, int len, std::string_view campo) const;
    Currency valorAparado(int pos, int len, std::string_view campo) const;
    // A field of zeros or blanks is a date not set (0).
    TDateTime ddmmaa(int pos, std::string_view campo) const;
    TDateTime ddmmaaaa(int pos, std::string_view campo) const;

    [[noreturn]] void erro(const std::string& detalhe) const;
    // Refuses a line whose size is not the layout's; the last line of a file that ended without a
    // line break is said to be incomplete.
    void exigirTamanho(std::size_t esperado, bool ultimaSemQuebra) const;

private:
    // The field of a line that is not plain ASCII, by the offsets of its characters.
    std::string_view textoDe(std::size_t inicio, std::size_t n) const;
    long long numeroDe(std::string_view v, int pos, int len, std::string_view campo) const;
    TDateTime data(int pos, int len, std::string_view campo) const;

    const TslCobranca& cobranca_;
    std::string_view linha_;
    int numero_;
    std::size_t tamanho_;
    // Byte offset of every character, for a line that is not plain ASCII.
    std::vector<std::uint32_t> deslocamentos_;
};

// The beneficiary or payer inscription codes of the files.
inline TTipoInscricao inscricaoDe2(std::string_view c)
{
    return c == "01" ? tiPessoaFisica : c == "02" ? tiPessoaJuridica : tiOutro;
}
inline TTipoInscricao inscricaoDe1(std::string_view c)
{
    return c == "1" ? tiPessoaFisica : c == "2" ? tiPessoaJuridica : tiOutro;
}

} // namespace slip::cnab
