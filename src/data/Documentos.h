#pragma once
// CPF and CNPJ check digits, as the payment screens' validators check a favoured party's document,
// and the documents written under their usual masks.
//
// A CNPJ is 14 characters: 12 of "0"-"9" and "A"-"Z" (the alphanumeric form in force since July
// 2026; older numbers are all digits) and two numeric check digits, modulo 11 over each character's
// code minus 48, so "A" counts 17 and a numeric CNPJ keeps its digits. A CPF is 11 digits.
// Punctuation ("123.456.789-09", "12.ABC.345/01DE-35") is ignored and a lower-case letter is read as
// its capital, by the check and the mask alike; a wrong length, a run of one repeated character, a
// letter where the form has none or a wrong check digit is not valid.

#include <QString>

bool CPFValido(const QString& cpf);
bool CNPJValido(const QString& cnpj);

// The document without its punctuation (".", "/", "-" and blanks); letters are kept as written.
QString DocumentoSemMascara(const QString& documento);
// "12.ABC.345/01DE-35" and "529.982.247-25": a document of 14 (11) characters under the CNPJ (CPF)
// mask, its letters in capitals ("12abc34501de35" is the CNPJ that CNPJValido accepts); any other
// text is given back as it stands, never cut or padded into another number.
QString FormataCNPJ(const QString& cnpj);
QString FormataCPF(const QString& cpf);
// The CNPJ for a column or a file field that keeps it as a number: its digits, punctuation
// ignored. A letter (an alphanumeric CNPJ) cannot be kept there and raises vcl::EConvertError
// naming the field, instead of being dropped and leaving another CNPJ.
QString CNPJNumerico(const QString& cnpj, const QString& campo);

// The validator components of the payment screens (CheckCPF1, CheckCGC1).
class TCheckCPF
{
public:
    bool Check(const QString& text) const { return CPFValido(text); }
};
class TCheckCGC
{
public:
    bool Check(const QString& text) const { return CNPJValido(text); }
};
