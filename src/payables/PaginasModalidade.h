#pragma once
// How the payment-modality dialog lays out each paying bank's tab: the form of launching and the
// value at the top, the favoured party's box, and the bank's sub-pages, one per kind of payment
// (credit to an account, slips, taxes without bar code, vehicle taxes, bills with bar code, PIX),
// each holding boxes of rows of labelled controls. The description is data, so that the dialog
// builds every tab the same way and tests can check that each coded control lies where it should.

#include <QString>

#include <vector>

namespace payables {

enum class TipoControle
{
    Edicao,      // data edit
    Data,        // data date edit
    Memo,        // data memo
    Texto,       // data text (a name looked up for a code)
    Grupo,       // data radio group of a coded column
    Caixa,       // data check box of the FGTS payment
    Forma,       // the form of launching, as stored
    Lista,       // a look-up list of the paying bank
    Pesquisa,    // search button
    Cadastro,    // button that opens the bank register
    Limpa,       // button that empties a bar-code or typeable-line entry
    CodigoBarra, // plain edit where a slip's bar code is typed or read
    Leiaute,     // plain group: bar code or typeable line
    TipoChave,   // data group of the PIX key types
    TipoChaveBanrisul,
    Rotulo,       // a label of its own
    CamposBoleto, // the slip's fields cut from its bar code, each a caption and an edit of its value
};

struct ControlePagina
{
    TipoControle tipo;
    QString nome;
    QString coluna;
    int largura = 0; // fixed width; 0 takes the room left
    int limite = 0;  // most characters typed; 0 leaves the field's
    QString legenda; // a group's or a check box's caption, a button's hint, a label's text
};

// One row: a label in the first column and its controls beside it; a row without a label starts
// at the left edge. A row wrapped in a panel is shown or hidden with it.
struct LinhaPagina
{
    QString painel;
    QString rotulo;
    QString nomeRotulo;
    std::vector<ControlePagina> controles;
};

// A box of rows, with a caption, or rows standing on the page itself when it has no name.
struct SecaoPagina
{
    QString caixa;
    QString legenda;
    std::vector<LinhaPagina> linhas;
    // The rows stand side by side (groups of choices that fit beside each other).
    bool lado = false;
};

struct SubPagina
{
    QString nome;
    QString legenda;
    // Boxes side by side in this many columns, filled row by row.
    int colunas = 1;
    std::vector<SecaoPagina> secoes;
    // What is still to come on the page, said at its foot.
    QString aviso;
};

struct PaginaBanco
{
    QString aba;
    QString sufixo;
    // Above the sub-pages: the form of launching, the value and the favoured party.
    std::vector<SecaoPagina> topo;
    QString controle;
    std::vector<SubPagina> paginas;
};

// The thirteen bank tabs, in the order of the dialog's page control.
const std::vector<PaginaBanco>& PaginasBancos();

} // namespace payables
