#pragma once
// PIX keys of a payment modality: the key types the key-type groups offer, the typing and leaving
// rules of the key memos, and the Banrisul PIX rules checked before a modality is saved. The rules
// work on the group's item index and the memo's text, so that every PIX page of the dialog applies
// the same ones.

#include <QChar>
#include <QString>

namespace payables {

// Item indexes of the key-type groups.
enum TipoChavePix : int
{
    ChaveTelefone = 0,
    ChaveEmail = 1,
    ChaveCpfCnpj = 2,
    ChaveAleatoria = 3,
    ChaveDadosBancarios = 4, // Banrisul only
};

struct TipoChave
{
    QString valor;   // stored in TIPO_CHAVE
    QString legenda; // the group's item
    int limite;      // the key memo's length limit
};

// The five key types in item order; the Banrisul group offers all five, the others the first four.
const TipoChave& TipoChaveDoIndice(int indice);
int QuantidadeTiposChave(bool banrisul);
// The item index of a stored TIPO_CHAVE, -1 when none.
int IndiceTipoChave(const QString& valor);

// The key memo's length limit for a key-type index: 14, 77, 14, and 36 for any other index.
int LimiteChavePix(int indice);

// A key pressed in a key memo holding `texto`: phone and CPF/CNPJ keys take digits and backspace
// only (any other key becomes QChar() and is dropped); a phone key's first digit becomes "+55" and
// that digit, so the key pressed next follows the prefix. Returns the memo's text after the rule.
QString TeclaChavePix(int indice, const QString& texto, QChar& tecla);

// What leaving a key memo refuses: the message of the error box, or an empty text when the key
// passes. An empty key always passes.
QString ErroChavePix(int indice, const QString& chave);

// The key as leaving the memo stores it.
QString ChavePixNormalizada(const QString& chave);

// The Banrisul PIX rules of the save, with the clearing-house group's item index (2 is PIX), the
// form of launching, the stored key type and the key: the message of the information box (caption
// `TituloPixBanrisul`), or an empty text when the row may be saved.
QString ErroPixBanrisul(int indiceCamara, const QString& modalidade, const QString& tipoChave,
                        const QString& chave);
extern const QString TituloPixBanrisul;

} // namespace payables
