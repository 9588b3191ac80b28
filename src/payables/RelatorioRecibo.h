#pragma once
// One copy of a payment receipt drawn on a band: the company block under its logo, the figure
// received, the declaration with the payer's name, the amount in words, what was paid (titles,
// issue and due dates, the means of payment and their observations), the place and date, the
// closing sentence and the signature block of the party who received. The payables list's receipts
// and the supplier advance's receipts draw their copies with it, each saying which parts it shows;
// the texts are written before the band prints, from the row being printed.

#include "platform/report/Report.h"
#include "src/data/Extenso.h"

#include <QDate>
#include <QStringList>

// The parts a copy shows besides the ones every copy has.
struct TFormatoViaRecibo
{
    QString declaracao;         // "DECLARO, ... ter recebido da firma"
    QString via;                // "1ª Via"; empty: none
    bool vencimentos = false;   // "Vencimento(s):"
    bool formas = false;        // "Através das formas de pagamento:" with the descriptions
    int linhasFormas = 4;       // lines the descriptions' box holds (0: all, the box stretches)
    bool formasCrescem = false; // the box shows linhasFormas lines at least and stretches to all
    bool observacoes = false;   // "Observações:" with the title beside each title's first one
    bool estiloF = false;       // the company block with two address lines and the "Observação:" line
};

// What one copy prints.
struct TDadosViaRecibo
{
    QString empresa, filial, endereco, inscricao, cnpj, fone;
    QString firma;     // the payer named by the declaration
    double valor = 0;  // the figure
    QString extenso;   // "(" words ")"
    QString referente; // the phrase of the payment history; empty: none
    QString titulos, emissoes, vencimentos;
    bool mostraFormas = false;
    QStringList formas, observacoes, titulosObservacoes;
    QString observacao; // the titles' observations (the "Observação:" line)
    QString localData;  // "CIDADE, 1 de janeiro de 2026"
    QString fecho;      // the closing sentence
    QString nome, enderecoFavorecido, cidade, cpfCnpj;
};

class TViaRecibo
{
public:
    // Lays the copy out on the band from `topo` millimetres, `largura` wide.
    TViaRecibo(rpt::TppBand& banda, double topo, double largura, const TFormatoViaRecibo& formato);
    void Preenche(const TDadosViaRecibo& dados);

    rpt::TppImage* Logo = nullptr;
    rpt::TppLabel* ValorRecebido = nullptr;
    rpt::TppLabel* Importancia = nullptr;
    rpt::TppLabel* Extenso = nullptr;
    rpt::TppLabel* Referente = nullptr;
    rpt::TppLabel* LabelFormas = nullptr;
    rpt::TppMemo* Formas = nullptr;
    // The other columns of the payment lines of the second style (document, date, value): the
    // lines' parts are then separated by tabs.
    rpt::TppMemo* FormasColunas[3] = {};
    rpt::TppMemo* Observacoes = nullptr;
    rpt::TppMemo* TitulosObservacoes = nullptr;
    rpt::TppLabel* Fecho = nullptr;
    // Height the copy takes.
    double Altura = 0;
    // The copy's lowest component, which moves down with the descriptions' box as it grows.
    rpt::TppComponent* Ultimo = nullptr;

private:
    TFormatoViaRecibo formato_;
    rpt::TppLabel *empresa_ = nullptr, *filial_ = nullptr, *endereco_ = nullptr, *inscricao_ = nullptr,
                  *cnpj_ = nullptr, *fone_ = nullptr, *firma_ = nullptr, *titulos_ = nullptr,
                  *emissoes_ = nullptr, *vencimentos_ = nullptr, *observacao_ = nullptr,
                  *localData_ = nullptr, *nome_ = nullptr, *enderecoFavorecido_ = nullptr, *cidade_ = nullptr,
                  *cpfCnpj_ = nullptr;
};

// Texts the receipts share.
namespace recibo {
extern const QString kFechoQuitacao; // the full release
extern const QString kFechoSimples;  // a title not settled
// "1.234,56"
QString Valor(double v);
// "1 de janeiro de 2026"; with maiusculas "1 DE JANEIRO DE 2026"
QString DataPorExtenso(const QDate& d, bool maiusculas = false);
// "(" the words ")"
QString Extenso(const TExtenso& e, double v);
// The phrase of a payment history from its first row: the number of the title's settlements and
// whether the settlement day differs from the payment's.
QString Referente(int qtdBaixas, bool datasDiferem);
// The company's logo loaded once into each image.
void CarregaLogo(std::initializer_list<rpt::TppImage*> imagens, bool& carregado);
} // namespace recibo
