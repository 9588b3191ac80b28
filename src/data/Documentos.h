#pragma once
// CPF and CNPJ check digits, as the payment screens' validators check a favoured party's document:
// punctuation ("123.456.789-09", "11.222.333/0001-81") is ignored; a wrong number of digits, a
// run of one repeated digit or a wrong check digit is not valid.

#include <QString>

bool CPFValido(const QString& cpf);
bool CNPJValido(const QString& cnpj);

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
