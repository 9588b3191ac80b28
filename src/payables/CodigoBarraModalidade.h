#pragma once
// What the payment modality reads out of a typed slip or bill: the collection bar code of utilities
// and taxes with its four-block typeable line, the slip's typeable line turned into its bar code,
// and the cut of a text into the columns of a bar-code layout.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace payables {

// A utility or tax bar code as checked: the code, its four blocks with their check digits, the due
// date of its free field (invalid when it carries none) and its amount (0 when not a number).
struct TCodBarFEBRABAN
{
    QString codigoBarra;
    QString linhaDigitavelBloco1, linhaDigitavelBloco2, linhaDigitavelBloco3, linhaDigitavelBloco4;
    QDate DataVencimento;
    double Valor = 0;
};

enum class ErroContaTributo
{
    Nenhum,
    Tamanho, // more than 44 characters, or fewer than the 11 digits of one block
    Digito,  // the general check digit does not match
};

// The modulus of the check digits of a collection code: 10 when its value identifier (character 3)
// is 6 or 7, else 11.
int ModuloContaTributo(const QString& codigo);

// Checks a collection bar code and fills `r`; a due date before the payable's issue date is no due
// date. A code shorter than 44 characters is not refused for its length: its check digit decides.
ErroContaTributo LeCodBarraContaTributo(const QString& codigo, const QDate& emissao, TCodBarFEBRABAN& r);

// The due date a 44-character collection bar code carries, as LeCodBarraContaTributo keeps it.
QDate VencimentoContaTributo(const QString& codigo, const QDate& emissao);

// The 44-digit slip bar code of a 47-digit typeable line: bank and currency, the general check
// digit, due factor and amount, then the three pieces of the free field.
QString LinhaDigitavelParaCodBarra(const QString& linha);

// The text as a user types it from a slip or bill, without the dots, blanks and dashes that group
// its digits.
QString SemSeparadores(const QString& texto);

// One field of a bar-code layout: the piece of `tamanho` characters from the 1-based `posicao`.
struct CampoLeiaute
{
    QString nomeCampo;
    int posicao = 0;
    int tamanho = 0;
};

// The least length a text must have for a layout: the farthest position its fields reach.
int AlcanceLeiaute(const std::vector<CampoLeiaute>& campos);

// The piece of a text a field takes; shorter when the text ends first.
QString PedacoCampo(const QString& texto, const CampoLeiaute& campo);

} // namespace payables
