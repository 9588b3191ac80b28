/*
 * Builds and runs the dialog that edits how a payable is paid, with one tab sheet for each paying
 * bank and layout. The constructor lays out the controls from the page descriptions, then finds
 * them by object name and hangs the handlers on them, so the tabs must exist before any wiring. On
 * showing, the dialog takes its dataset from Titulo, picks the tab, resets the slip entries and
 * fills or clears the favoured account. Leaving the paying bank's box looks up the bank's name and
 * layout and picks the tab again. The favoured bank's edits share one table and a few common
 * routines, and what they write goes through MainTable, while leiaute_pagfor decides between the
 * two Bradesco tabs.
 */
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/DBCtrlGrid.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/Types.h"
#include "src/banking/U_Banco.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/payables/ChavePix.h"
#include "src/payables/PaginasModalidade.h"
#include "src/payables/ValoresModalidade.h"

#include <QApplication>
#include <QButtonGroup>
#include <QScrollArea>
#include <QTextCursor>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace vcl;
using namespace payables;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

namespace {

// Shown by DBEdit2Exit when the paying bank has no PagFor layout, either because the bank was not
// found or because its layout is blank.
const QString BancoNaoLocalizado = u"Banco não Localizado! Por favor, verifique!"_s;
// Shown by the Recusa and Sicoob rules, which then abort the exit.
const QString BancoFornecedorNaoLocalizado = u"Banco do Fornecedor não Localizado! Por favor, verifique!"_s;
// Shown by the Bradesco rule, which warns and asks for the focus back but does not abort.
const QString BancoNaoEncontrado = u"Banco não encontrado. Verifique!"_s;

// The favoured party's columns that its own register decides.
const QStringList ColunasFavorecido = {u"CODIGO_BANCO_FORNECEDOR"_s,   u"CODIGO_AGENCIA_FORNECEDOR"_s,
                                       u"DIGITO_AGENCIA_FORNECEDOR"_s, u"CONTA_CORRENTE_FORNECEDOR"_s,
                                       u"DIGITO_CONTA_FORNECEDOR"_s,   u"RAZAO_SOCIAL_FAVORECIDO"_s,
                                       u"CNPJ_CPF_FAVORECIDO"_s};

// The columns of a favoured account, the payable's supplier's column each one defaults to.
const std::pair<const char16_t*, const char16_t*> ContaDoFornecedor[] = {
    {u"CODIGO_BANCO_FORNECEDOR", u"CODIGO_BANCO"},
    {u"CONTA_CORRENTE_FORNECEDOR", u"CONTA_CORRENTE_FORNECEDOR"},
    {u"DIGITO_CONTA_FORNECEDOR", u"DIGITO_CONTA_CORRENTE"},
    {u"CODIGO_AGENCIA_FORNECEDOR", u"CODIGO_AGENCIA"},
    {u"DIGITO_AGENCIA_FORNECEDOR", u"DIGITO_AGENCIA"}};

// One bank tab of the dialog. The position of an entry in Abas is also its position in abas_, in
// membros and in PaginasBancos(), so the four must keep the same order.
struct AbaBanco
{
    // Object name given to the tab sheet; the user sees legenda instead.
    const char16_t* nome;
    const char16_t* legenda;
    // Bank code compared with CODIGO_BANCO_MODALIDADE. It need not be unique: 237 stands on two
    // rows, and AbaDoBanco settles that case by layout before it searches.
    int banco;
};

// Adding, removing or moving a row here calls for the same change in membros inside build() and in
// PaginasBancos(). build() pairs the three by index with no check, so a mismatch would put one
// bank's fields on another bank's tab or read past the end.
const AbaBanco Abas[] = {
    {u"TabBrasil", u"Banco do Brasil", 1},
    {u"TabSantander", u"Santander", 33},
    {u"tabBanrisul", u"Banrisul", 41},
    {u"TabBradesco", u"Bradesco", 237},
    {u"TabBradescoCNAB240", u"Bradesco", 237},
    {u"TabItau", u"Itaú", 341},
    {u"TabReal", u"Banco Real", 356},
    {u"TabHSBC", u"HSBC", 399},
    {u"TabUnibanco", u"Unibanco", 409},
    {u"tabSafra", u"Safra", 422},
    {u"tabSofisa", u"Sofisa", 637},
    {u"TabCitibank", u"CitiBank", 745},
    {u"TbSSicoob", u"SICOOB", 756},
};

// The favoured-bank search buttons that the favoured party's own register locks.
const QStringList PesquisasFavorecido = {u"SpeedButton29"_s,   u"SpeedButton2"_s,  u"SpeedButton8"_s,
                                         u"psqBancoBB1"_s,     u"psqBancoReal1"_s, u"psqBancoUnb1"_s,
                                         u"psqBancoCtb1"_s,    u"psqBancoItau1"_s, u"psqBancoSantander1"_s,
                                         u"psqBancoBradesco"_s};

// The slip entries that every opening starts afresh: the plain bar-code edits, and the layout groups
// that go back to the bar code.
const QStringList EdicoesCodigoBarra = {
    u"ed_Codigo_Barra"_s, u"edtCodBarHSBC"_s,      u"edtCodBarBB"_s,
    u"edtCodBarReal"_s,   u"edtCodBarUnb"_s,       u"edtCodBarCtb"_s,
    u"edtCodBarItau"_s,   u"edtCodBarSantander"_s, u"edtCodBarBradesco"_s};
const QStringList GruposLeiaute = {u"rg_Linha_Barra"_s,
                                   u"rgTipoLayoutHSBC"_s,
                                   u"rgTipoLayoutBB"_s,
                                   u"rgTipoLayoutReal"_s,
                                   u"rgTipoLayoutUnb"_s,
                                   u"rgTipoLayoutCtb"_s,
                                   u"rgTipoLayoutItau"_s,
                                   u"rgTipoLayoutSantander"_s,
                                   u"rgTipoLayoutBradesco"_s,
                                   u"RdGTipoLayoutSicoob"_s,
                                   u"RdGTipoLayoutTributosSicoob"_s,
                                   u"rgTipoLayoutSantanderCtaTriComCodigoBarra"_s,
                                   u"rgTipoLayoutBradescoCtaTriComCodigoBarra"_s};

// The width of the labels in front of the rows, so that the controls of a tab line up.
constexpr int LarguraRotulo = 150;

// Moves the focus to a control the user can reach; one on a page not shown keeps it where it is.
void Foca(TControl* c)
{
    if (c->CanFocus()) c->SetFocus();
}

// Treats a value as absent when it is invalid, null or only blanks. So "   " counts as empty,
// while "0" does not; callers that also refuse a zero code test for it themselves.
bool valorVazio(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Builds a bank tab from its description: each control made into a slot of its own, since the
// description names more controls than the dialog keeps as members.
class MontaAba
{
public:
    // Takes the source of the edited modality row and the source of the slip's field list. The
    // object must outlive the laying out of the tabs, because the control pointers and callbacks
    // refer to its slots.
    MontaAba(db::TDataSource* fonte, db::TDataSource* campos) : ds_(fonte), campos_(campos) {}

    // Lays out a bank's tab: the top sections side by side, then the page control with one page
    // for each SubPagina. With three top sections, the first keeps its natural width and the other
    // two share the rest, each with stretch 1.
    void monta(TTabSheet* aba, const PaginaBanco& p)
    {
        ui::Box topo{Qt::Vertical};
        // front() needs at least one top section, so a PaginaBanco with an empty topo is not
        // allowed. The stretch added below the section keeps it at the top when its neighbours are
        // taller.
        topo.items.push_back(secao(p.topo.front()));
        topo.items.push_back(ui::Stretch());
        ui::Box cima{Qt::Horizontal};
        cima.items.push_back(std::move(topo));
        for (std::size_t i = 1; i < p.topo.size(); ++i)
            cima.items.push_back(secao(p.topo[i], 1));
        TPageControl*& controle = slot<TPageControl>();
        ui::Lay(aba,
                ui::Column({4, 4, 4, 4}, 6, {std::move(cima), ui::Make(controle, p.controle).Stretch(1)}));
        for (const SubPagina& sub : p.paginas)
            ui::Add(controle, {pagina(sub)});
        // Opens on the first page, so a description must hold at least one page.
        controle->SetActivePage(controle->Pages(0));
    }

private:
    // Gives ui::Make a pointer variable to fill. Each one is allocated on its own, so the
    // reference stays good when slots_ grows; pointers stored directly in the vector would move.
    // Releasing a slot frees the pointer variable, not the control it points to.
    template <class T> T*& slot()
    {
        auto p = std::make_shared<T*>(nullptr);
        slots_.push_back(p);
        return *p;
    }

    // Turns one SubPagina into a tab sheet: sections in a grid or a column, the notice, and a
    // scroll area around the whole.
    ui::Item pagina(const SubPagina& sub)
    {
        std::vector<ui::Item> secoes;
        for (const SecaoPagina& s : sub.secoes)
            secoes.push_back(secao(s));
        ui::Box coluna{Qt::Vertical};
        coluna.marginsSet = true;
        coluna.margins = {6, 6, 6, 6};
        // With colunas at 2, the sections fill a grid whose columns 0 and 1 both get stretch 1 and
        // so share the width evenly. At 1 or less they are stacked in the order described.
        if (sub.colunas > 1) {
            ui::Grid g(sub.colunas, std::move(secoes));
            for (int c = 0; c < sub.colunas; ++c)
                g.columnStretches.emplace_back(c, 1);
            coluna.items.push_back(std::move(g));
        } else {
            for (ui::Item& i : secoes)
                coluna.items.push_back(std::move(i));
        }
        // a page without fields says so at its top
        if (sub.secoes.empty() && !sub.aviso.isEmpty())
            coluna.items.push_back(ui::Make(slot<TLabel>(), u"lblAviso"_s + sub.nome, sub.aviso));
        // The stretch separates the two places a notice can take. On a page without sections the
        // notice was added before it and stays at the top; on a page with sections it is added
        // after it and is pushed to the bottom.
        coluna.items.push_back(ui::Stretch());
        if (!sub.aviso.isEmpty() && !sub.secoes.empty())
            coluna.items.push_back(
                ui::Make(slot<TLabel>(), u"lblAviso"_s + sub.nome, sub.aviso).Set([](TLabel& l) {
                    l.setWordWrap(true);
                    // Disabling the label greys the text, so that the notice reads as a remark
                    // beside the live fields.
                    l.setEnabled(false);
                }));
        // a page taller than a small screen scrolls, rather than stretching the dialog
        ui::Box rolagem{Qt::Vertical};
        rolagem.marginsSet = true;
        rolagem.items.push_back(ui::Make(slot<QScrollArea>(), u"scr"_s + sub.nome)
                                    .Set([](QScrollArea& a) {
                                        // Lets the content follow the width of the viewport.
                                        // Without it the page would stay at its own size and the
                                        // stretching edits would not grow with the dialog.
                                        a.setWidgetResizable(true);
                                        a.setFrameShape(QFrame::NoFrame);
                                        // Enter and Tab go from the page's tab to its first field
                                        a.setFocusPolicy(Qt::NoFocus);
                                    })
                                    .Holds(std::move(coluna),
                                           [](QScrollArea& a) {
                                               // The layout goes into an inner widget, as a scroll
                                               // area scrolls one widget rather than a layout.
                                               // setWidget takes ownership of it, so nothing here
                                               // deletes it.
                                               auto* conteudo = new QWidget(&a);
                                               a.setWidget(conteudo);
                                               return conteudo;
                                           })
                                    .Stretch(1));
        return ui::Make(slot<TTabSheet>(), sub.nome, sub.legenda).Holds(std::move(rolagem));
    }

    // Builds a section as bare rows, or as a group box when caixa names one. With lado the rows
    // run from left to right instead of downwards; estica is the share of spare width, used for
    // the top sections after the first.
    ui::Item secao(const SecaoPagina& s, int estica = 0)
    {
        ui::Box linhas{s.lado ? Qt::Horizontal : Qt::Vertical};
        linhas.spacing = s.lado ? 8 : 4;
        linhas.stretch = estica;
        // rows in a box and rows on the page itself start at the same place
        linhas.marginsSet = true;
        linhas.margins = s.caixa.isEmpty() ? QMargins(9, 0, 9, 0) : QMargins(9, 6, 9, 6);
        for (const LinhaPagina& l : s.linhas)
            linhas.items.push_back(linha(l));
        // Takes up the space left at the right, so that rows laid side by side stay together at
        // the left.
        if (s.lado) linhas.items.push_back(ui::Stretch());
        if (s.caixa.isEmpty()) return linhas;
        // a box beside a taller one keeps its rows at the top
        if (!s.lado) linhas.items.push_back(ui::Stretch());
        return ui::Make(slot<TGroupBox>(), s.caixa, s.legenda).Stretch(estica).Holds(std::move(linhas));
    }

    // Builds one row: an optional label, its controls, and a panel around them when painel has a
    // name. The panel gives other code one named widget with which to show or hide the whole row,
    // as DBEdit115Exit does with "Panel14".
    ui::Item linha(const LinhaPagina& l)
    {
        ui::Box row{Qt::Horizontal};
        row.spacing = 6;
        // Stays null on a row without a label, and the controls then skip the step that ties them
        // to one. Otherwise it is the address of the label's slot, not of the label, because the
        // label itself may not have been made yet.
        TLabel** rotulo = nullptr;
        if (!l.rotulo.isEmpty()) {
            TLabel*& r = slot<TLabel>();
            rotulo = &r;
            // The default label name comes from the first control, so "DBEdit5" would give
            // "lblDBEdit5". A row with a label and no nomeRotulo must therefore have at least one
            // control.
            const QString nome = l.nomeRotulo.isEmpty() ? u"lbl"_s + l.controles.front().nome : l.nomeRotulo;
            row.items.push_back(
                ui::Make(r, nome, l.rotulo).Width(LarguraRotulo).Set([](TLabel& t) { t.setWordWrap(true); }));
        }
        // Tells whether some edit, memo or bar-code entry without a fixed width already fills the
        // row. A row with just a date of width 100 leaves it false, and the stretch added below
        // keeps the date at the left instead of spreading the row.
        bool estica = false;
        for (const ControlePagina& c : l.controles) {
            row.items.push_back(controle(c, rotulo));
            estica = estica ||
                     (c.largura == 0 && (c.tipo == TipoControle::Edicao || c.tipo == TipoControle::Memo ||
                                         c.tipo == TipoControle::CodigoBarra));
        }
        if (!estica) row.items.push_back(ui::Stretch());
        if (l.painel.isEmpty()) return row;
        row.marginsSet = true;
        return ui::Make(slot<TPanel>(), l.painel)
            .Set([](TPanel& p) { p.SetBevelOuter(bvNone); })
            .Holds(std::move(row));
    }

    // The control, made on the spot; the row's label, when there is one, moves the focus to the
    // first control that takes it.
    ui::Item controle(const ControlePagina& c, TLabel** rotulo)
    {
        // The first control to call this becomes the label's buddy, and later ones find the buddy
        // set and change nothing. The slot is read when the control is set up, hence the test of
        // both pointers. Groups, boxes and buttons do not call it.
        auto rotula = [rotulo](QWidget& w) {
            if (rotulo && *rotulo && !(*rotulo)->buddy()) (*rotulo)->SetFocusControl(&w);
        };
        // A width of 0 means no fixed width, and for plain edits it also turns on the stretch
        // factor below.
        auto medidas = [c](QWidget& w) {
            if (c.largura) w.setFixedWidth(c.largura);
        };
        // the payable's own columns are bound when the dialog is shown
        db::TDataSource* fonte =
            c.nome == u"AdrockRadioGroup4"_s || c.coluna == u"OBSERVACAO_PAGFOR"_s ? nullptr : ds_;
        const int estica = c.largura == 0 ? 1 : 0;
        switch (c.tipo) {
        case TipoControle::Edicao:
            return ui::Make(slot<TDBEdit>(), c.nome)
                .Data(fonte, c.coluna)
                .Set([=](TDBEdit& e) {
                    medidas(e);
                    if (c.limite) e.SetMaxLength(c.limite);
                    // An edit left without a source here shows a column of the payable itself,
                    // which this dialog displays but does not let the user type.
                    if (!fonte) e.SetReadOnly(true);
                    rotula(e);
                })
                .Stretch(estica);
        case TipoControle::Data:
            return ui::Make(slot<TDBDateEdit>(), c.nome).Data(fonte, c.coluna).Set([=](TDBDateEdit& e) {
                medidas(e);
                rotula(e);
            });
        case TipoControle::Memo:
            return ui::Make(slot<TDBMemo>(), c.nome)
                .Data(fonte, c.coluna)
                .Height(c.coluna == u"PIX_QRCODE"_s ? 60 : 40)
                .Set([=](TDBMemo& m) {
                    if (c.limite) m.SetMaxLength(c.limite);
                    rotula(m);
                })
                .Stretch(1);
        case TipoControle::Texto:
            return ui::Make(slot<TDBText>(), c.nome).Data(fonte, c.coluna).Stretch(1);
        case TipoControle::Grupo: {
            // Columns whose name starts with TIPO_PESSOA share one list, whatever the control is
            // called. Other groups are looked up by control name, and a group without a list is
            // made with no items.
            const ListaValores* lista =
                c.coluna.startsWith(u"TIPO_PESSOA"_s) ? &ListaTipoPessoa() : ListaDoControle(c.nome);
            QStringList itens, valores;
            int maior = 0;
            if (lista)
                for (const ValorCodificado& v : lista->valores) {
                    itens << v.legenda;
                    valores << v.valor;
                    maior = std::max(maior, int(v.legenda.size()));
                }
            const int n = int(itens.size());
            // Columns follow from the number of items and the longest caption. Three items of up
            // to 12 characters stand on one line in 3 columns, while three with a caption of 20 go
            // one below the other. Fourteen items of up to 32 characters take 3 columns, and other
            // groups of more than three take 2. With no items max() still gives 1.
            const int colunas = n <= 3 ? (maior <= 12 ? std::max(n, 1) : 1) : (n > 12 && maior <= 32 ? 3 : 2);
            // groups beside each other keep their own height
            return ui::Make(slot<TDBRadioGroup>(), c.nome, c.legenda)
                .Align(Qt::AlignTop)
                .Set([=](TDBRadioGroup& g) {
                    g.SetItems(itens);
                    g.Values = valores;
                    g.SetColumns(colunas);
                    g.SetDataSource(fonte);
                    g.SetDataField(c.coluna);
                });
        }
        case TipoControle::TipoChave:
        case TipoControle::TipoChaveBanrisul: {
            QStringList itens, valores;
            // Items are added in the order of the key type's index, so the group's ItemIndex can
            // be handed straight to LimiteChavePix, TeclaChavePix and ErroChavePix. Reordering the
            // items here would apply one type's rules to another. The Banrisul group may have a
            // different number of types, hence the flag.
            for (int k = 0; k < QuantidadeTiposChave(c.tipo == TipoControle::TipoChaveBanrisul); ++k) {
                itens << TipoChaveDoIndice(k).legenda;
                valores << TipoChaveDoIndice(k).valor;
            }
            return ui::Make(slot<TDBRadioGroup>(), c.nome, c.legenda)
                .Data(fonte, c.coluna)
                .Align(Qt::AlignTop)
                .Set([=](TDBRadioGroup& g) {
                    g.SetItems(itens);
                    g.Values = valores;
                    g.SetColumns(c.tipo == TipoControle::TipoChaveBanrisul ? 2 : 3);
                });
        }
        case TipoControle::Caixa: {
            // Values for a box that CaixasPagamentoFgts() does not list. An entry with the
            // control's name replaces both the ticked and the unticked value.
            QString marcado = u"1"_s, desmarcado;
            for (const CaixaMarcacao& cx : CaixasPagamentoFgts())
                if (cx.controle == c.nome) {
                    marcado = cx.marcado;
                    desmarcado = cx.desmarcado;
                }
            return ui::Make(slot<TDBCheckBox>(), c.nome, c.legenda).Set([=](TDBCheckBox& b) {
                b.ValueChecked = marcado;
                b.ValueUnchecked = desmarcado;
                b.SetDataSource(fonte);
                b.SetDataField(c.coluna);
            });
        }
        case TipoControle::Forma:
            // shows the stored form of launching; choosing one comes with the bank's rules
            return ui::Make(slot<TDBComboBox>(), c.nome, csDropDown)
                .Data(fonte, c.coluna)
                .MinWidth(320)
                .Enabled(false)
                .Set([](TDBComboBox& b) { b.ReadOnly = true; });
        case TipoControle::Lista:
            return ui::Make(slot<TDBLookupComboBox>(), c.nome)
                .Data(fonte, c.coluna)
                .MinWidth(260)
                .Enabled(false)
                .Set([](TDBLookupComboBox& b) { b.ReadOnly = true; });
        case TipoControle::Pesquisa:
            return ui::Make(slot<TSpeedButton>(), c.nome, u"..."_s).Hint(c.legenda).Set([](TSpeedButton& b) {
                // Keeps the button out of the Tab order, so that Tab goes from field to field; the
                // searches can still be reached with F3 from their edits.
                b.SetTabStop(false);
            });
        case TipoControle::Cadastro:
            return ui::Make(slot<TSpeedButton>(), c.nome, u"+"_s).Hint(c.legenda).Set([](TSpeedButton& b) {
                b.SetTabStop(false);
            });
        case TipoControle::Limpa:
            return ui::Make(slot<TSpeedButton>(), c.nome, u"Limpar"_s)
                .Hint(c.legenda)
                .Set([](TSpeedButton& b) { b.SetTabStop(false); });
        case TipoControle::CodigoBarra:
            return ui::Make(slot<TEdit>(), c.nome)
                .Set([=](TEdit& e) {
                    e.SetMaxLength(c.limite);
                    rotula(e);
                })
                .Stretch(1);
        case TipoControle::Leiaute:
            return ui::Make(slot<TRadioGroup>(), c.nome, c.legenda).Set([](TRadioGroup& g) {
                // Index 0 must stay the bar code, since FormShow puts the groups back to index 0
                // on every opening.
                g.SetItems({u"Código de Barra"_s, u"Linha Digitável"_s});
                g.SetColumns(2);
                g.SetItemIndex(0);
            });
        case TipoControle::Rotulo:
            return ui::Make(slot<TLabel>(), c.nome, c.legenda);
        case TipoControle::CamposBoleto:
            // five rows of the slip's fields, each its caption and its value
            return ui::Make(slot<TDBCtrlGrid>(), c.legenda)
                .Set([this](TDBCtrlGrid& g) {
                    g.SetPanelHeight(26);
                    g.SetRowCount(5);
                    g.SetDataSource(campos_);
                })
                .Holds(
                    ui::Row({4, 2, 4, 2}, 6,
                            {ui::Make(slot<TDBText>(), c.nome + u"Descricao"_s)
                                 .Data(campos_, u"DESCRICAO_CAMPO"_s)
                                 .Width(LarguraRotulo + 40)
                                 .Set([](TDBText& t) { t.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }),
                             ui::Make(slot<TDBEdit>(), c.nome).Data(campos_, c.coluna).Stretch(1)}),
                    [](TDBCtrlGrid& g) { return g.Panel(); })
                .Stretch(1);
        }
        // Reached by a kind with no case above; it takes up empty space instead of making a
        // control.
        return ui::Stretch();
    }

    // Source of the modality row that most controls show. It has no dataset while the tabs are
    // built, as FormShow attaches one.
    db::TDataSource* ds_;
    // Source of the slip's fields, used by the CamposBoleto grids alone.
    db::TDataSource* campos_;
    // Keeps the pointer variables handed out by slot() alive. shared_ptr<void> lets one vector
    // hold pointers to different control types and still free each correctly.
    std::vector<std::shared_ptr<void>> slots_;
};

} // namespace

// Builds the controls before attaching FormShow, which uses the members that build() fills in.
TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(TComponent* owner)
    : TF_DetailGrid2(owner)
{
    build();
    ui::Form(this).OnShow(&TF_Titulo_Pagar_Detalhe_Modalidade::FormShow);
}

// Creates the sources, lays out the paying bank's row and the tabs, then looks controls up by name
// and wires them. The order matters: the lookups and the Liga... calls at the end find nothing
// until MontaAba has made the tabs.
void TF_Titulo_Pagar_Detalhe_Modalidade::build()
{
    setObjectName(u"F_Titulo_Pagar_Detalhe_Modalidade"_s);
    SetCaption(u"Modalidade de Pagamento"_s);
    resize(960, 700);
    DS_Titulo_Modalidade = new db::TDataSource(this);
    DS_Titulo_Modalidade->setObjectName(u"DS_Titulo_Modalidade"_s);
    Q_Grid = new db::TQuery(this);
    Q_Grid->setObjectName(u"Q_Grid"_s);
    // Changes to the slip's fields stay in memory instead of going to the database as each row is
    // posted.
    Q_Grid->CachedUpdates = true;
    // Abort raises the silent exception that cancels the insert, so the grid can change the rows
    // it was given but the user cannot add one.
    Q_Grid->BeforeInsert = [](db::TDataSet&) { Abort(); };
    DS_Grid = new db::TDataSource(this);
    DS_Grid->setObjectName(u"DS_Grid"_s);
    DS_Grid->SetDataSet(Q_Grid);

    ui::Add(ToolBar1, {UI_MAKE(B_AtualizaCadForn, u"&Atualizar Fornecedor"_s)
                           .Hint(u"Atualizar dados de conta corrente no cadastro do fornecedor"_s),
                       UI_MAKE(B_Leitor, u"&Leitor"_s)
                           .Hint(u"Possibilita configurar o Dispositivo Óptico (Leitor CodBar)"_s)});

    db::TDataSource* ds = DS_Titulo_Modalidade;
    ui::Lay(ClientArea,
            ui::Column(
                {8, 8, 8, 8}, 6,
                {ui::Row({0, 0, 0, 0}, 6,
                         {UI_MAKE(Label1, u"&Banco Pagador"_s).Width(LarguraRotulo - 4),
                          UI_MAKE(DBEdit2)
                              .Data(ds, u"CODIGO_BANCO_MODALIDADE"_s)
                              .Width(60)
                              .LabelledBy(Label1)
                              .OnExit(&TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit)
                              .OnKeyDown(&TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2KeyDown),
                          UI_MAKE(SpeedButton6, u"..."_s)
                              .Hint(u"Pesquisa Banco"_s)
                              .Set([](TSpeedButton& b) { b.SetTabStop(false); })
                              .OnClick(&TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click),
                          UI_MAKE(SpeedButton7, u"+"_s).Hint(u"Cadastrar Bancos"_s).Set([](TSpeedButton& b) {
                              b.SetTabStop(false);
                          }),
                          UI_MAKE(DBText1).Data(ds, u"BANCO_MODALIDADE"_s).Stretch(1)}),
                 UI_MAKE(PageControl1).Stretch(1)}));

    // Addresses of the tab members, in the order of Abas, so that the loop below can fill each
    // member by index.
    TTabSheet** membros[] = {&TabBrasil, &TabSantander, &tabBanrisul, &TabBradesco, &TabBradescoCNAB240,
                             &TabItau,   &TabReal,      &TabHSBC,     &TabUnibanco, &tabSafra,
                             &tabSofisa, &TabCitibank,  &TbSSicoob};
    // Declared outside the loop so that one builder, and the slots it owns, lasts until the last
    // tab is laid out.
    MontaAba monta(ds, DS_Grid);
    const std::vector<PaginaBanco>& paginas = PaginasBancos();
    for (std::size_t i = 0; i < std::size(Abas); ++i) {
        auto* aba = new TTabSheet(PageControl1, QString::fromUtf16(Abas[i].nome),
                                  QString::fromUtf16(Abas[i].legenda));
        *membros[i] = aba;
        abas_.push_back(aba);
        monta.monta(aba, paginas[i]);
    }

    // findChild gives null when the name or the type does not match, and many of these results are
    // used later with no check. Renaming a control in the page descriptions therefore means
    // changing its name here and in the Liga... methods too.
    pgFormaLancBradesco = findChild<TPageControl*>(u"pgFormaLancBradesco"_s);
    pgFormaLancItau = findChild<TPageControl*>(u"pgFormaLancItau"_s);
    pgcSofisaTipoDocumentos = findChild<TPageControl*>(u"pgcSofisaTipoDocumentos"_s);
    TabPix = findChild<TTabSheet*>(u"TabPix"_s);
    tbPIX = findChild<TTabSheet*>(u"tbPIX"_s);
    tabSofisaPIX = findChild<TTabSheet*>(u"tabSofisaPIX"_s);
    pnlBanrisulPix = findChild<TGroupBox*>(u"pnlBanrisulPix"_s);
    pnlPagadorItau = findChild<TGroupBox*>(u"pnlPagadorItau"_s);
    DBEdit19 = findChild<TDBEdit*>(u"DBEdit19"_s);
    edtObservacaoPagFor = findChild<TDBEdit*>(u"edtObservacaoPagFor"_s);
    // The lists follow the name lists, and FormShow goes through them without testing for null, so
    // each name must belong to a control that exists.
    for (const QString& n : EdicoesCodigoBarra)
        codigosBarra_.push_back(findChild<TEdit*>(n));
    for (const QString& n : GruposLeiaute)
        gruposLeiaute_.push_back(findChild<TRadioGroup*>(n));

    // PIX pages: the key type limits the key and, on the Itaú page, a new type empties it.
    auto membro = [this]<class T>(T*& m, const QString& nome) { m = findChild<T*>(nome); };
    membro(cxTipoChave, u"cxTipoChave"_s);
    membro(memoChave, u"memoChave"_s);
    membro(memoQRCode, u"memoQRCode"_s);
    membro(cxDBRG_tipo_chave_pix, u"cxDBRG_tipo_chave_pix"_s);
    membro(DBM_chave_pix, u"DBM_chave_pix"_s);
    membro(DBM_pix_qrcode, u"DBM_pix_qrcode"_s);
    membro(ckb_Sofisa_tipo_chave_pix, u"ckb_Sofisa_tipo_chave_pix"_s);
    membro(edt_Sofisa_chave_pix, u"edt_Sofisa_chave_pix"_s);
    membro(edt_sofisa_pix_qrcode, u"edt_sofisa_pix_qrcode"_s);
    membro(ckb_Banrisul_tipo_chave_pix, u"ckb_Banrisul_tipo_chave_pix"_s);
    membro(edt_Banrisul_chave_pix, u"edt_Banrisul_chave_pix"_s);
    // Pairs each bank's key type group with its key memo. The last value is limpaAoTrocar, which
    // is true for the first page alone. Keep the DBM_chave_pix pair at index 1, because
    // DBM_chave_pixExit picks it by that position.
    paginasPix_ = {{cxTipoChave, memoChave, true},
                   {cxDBRG_tipo_chave_pix, DBM_chave_pix, false},
                   {ckb_Sofisa_tipo_chave_pix, edt_Sofisa_chave_pix, false},
                   {ckb_Banrisul_tipo_chave_pix, edt_Banrisul_chave_pix, false}};
    for (const PaginaPix& p : paginasPix_) {
        // The page is captured by value, so the handlers do not depend on where paginasPix_ keeps
        // its elements.
        p.tipo->OnClick = [this, p](QObject*) {
            // The length limit follows the type on every change, including one that comes from
            // showing a stored row. Clearing the key is held to stricter conditions.
            p.chave->SetMaxLength(LimiteChavePix(p.tipo->ItemIndex()));
            // only the user's choice empties the key, not the group showing a stored row
            if (p.limpaAoTrocar && p.tipo->isAncestorOf(QApplication::focusWidget()) && MainTable &&
                MainTable->State() != db::dsBrowse && !Campo(u"CHAVE_PIX"_s).IsNull())
                Campo(u"CHAVE_PIX"_s).Clear();
        };
        // Lets TeclaChavePix work out the whole text that results from the key pressed. When that
        // equals the text already shown, the handler writes nothing and the row is not put into
        // edit.
        p.chave->OnKeyPress = [this, p](QObject*, QChar& tecla) {
            const QString texto = p.chave->Text();
            const QString novo = TeclaChavePix(p.tipo->ItemIndex(), texto, tecla);
            if (novo == texto) return;
            PoeEmEdicao();
            Campo(u"CHAVE_PIX"_s).SetAsString(novo);
            // The memo's text has just been replaced through the column, so the cursor is moved to
            // the end for the next key to continue after it.
            QTextCursor cursor = p.chave->textCursor();
            cursor.movePosition(QTextCursor::End);
            p.chave->setTextCursor(cursor);
        };
        if (p.chave == DBM_chave_pix)
            p.chave->OnExit = [this](QObject* s) { DBM_chave_pixExit(s); };
        else
            p.chave->OnExit = [this, p](QObject*) { ChecaChavePix(p); };
    }

    // the Banrisul key type, chosen by the user, decides whether the favoured account is typed
    if (auto* grupo = ckb_Banrisul_tipo_chave_pix->findChild<QButtonGroup*>())
        connect(grupo, &QButtonGroup::idClicked, this, [this](int) {
            // idClicked comes from a click by the user and not from a button checked by code, so
            // showing a stored row does not run this rule.
            Guard(ckb_Banrisul_tipo_chave_pix,
                  [this] { ckb_Banrisul_tipo_chave_pixClick(ckb_Banrisul_tipo_chave_pix); });
        });

    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
    DBEdit19->OnExit = [this](QObject* s) { DBEdit19Exit(s); };
    // the buttons that open the bank register
    const std::pair<const char16_t*, void (TF_Titulo_Pagar_Detalhe_Modalidade::*)(QObject*)> cadastros[] = {
        {u"SpeedButton5", &TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton5Click},
        {u"SpeedButton7", &TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton5Click},
        {u"SpeedButton11", &TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton11Click},
        {u"SpeedButton31", &TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton31Click},
        {u"SpeedButton36", &TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton36Click},
        {u"SpeedButton35", &TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton36Click},
        {u"btnCadastraBancoSafra", &TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton36Click},
        {u"cadBanco", &TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick},
        {u"SpeedButton15", &TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick},
        {u"SpeedButton17", &TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick},
        {u"SpeedButton19", &TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick},
        {u"SpeedButton21", &TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick},
        {u"SpeedButton14", &TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick},
        {u"SpeedButton25", &TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick},
    };
    // The member pointer is copied into the lambda, because the local table is gone by the time of
    // a click. Each name in the table must exist, as the result of findChild is used at once.
    for (const auto& [nome, handler] : cadastros)
        findChild<TSpeedButton*>(QString::fromUtf16(nome))->OnClick = [this, h = handler](QObject* s) {
            (this->*h)(s);
        };
    // These calls come last because they look up controls on any of the tabs.
    LigaCampos();
    LigaBoletos();
    LigaBancosNovos();
    LigaFormasLancamento();
    LigaLeitor();
}

// Shorthand for a column of the edited row. MainTable must already be set, as it is not tested
// here; Editando() is the check that copes with a null table.
db::TField& TF_Titulo_Pagar_Detalhe_Modalidade::Campo(const QString& nome) const
{
    return MainTable->FieldByName(nome);
}

// Starts an edit only when neither an edit nor an insert is under way, so a new row stays an
// insert. Handlers call it before writing something the user has chosen; automatic defaults use
// Editando() instead and never start an edit.
void TF_Titulo_Pagar_Detalhe_Modalidade::PoeEmEdicao()
{
    if (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert) MainTable->Edit();
}

// Finds the tab of a paying bank, or null when no tab has that code. Code 341 matches Abas[5] and
// gives abas_[5], the Itaú tab. Code 237 is settled first: "CNAB 240" gives TabBradescoCNAB240 and
// any other layout gives TabBradesco, so leiaute_pagfor must be up to date before the call.
TTabSheet* TF_Titulo_Pagar_Detalhe_Modalidade::AbaDoBanco(int banco) const
{
    if (banco == 237) return leiaute_pagfor == u"CNAB 240"_s ? TabBradescoCNAB240 : TabBradesco;
    for (std::size_t i = 0; i < abas_.size(); ++i)
        if (Abas[i].banco == banco) return abas_[i];
    return nullptr;
}

// Leaves at most one bank tab visible, the one for CODIGO_BANCO_MODALIDADE. Without an open
// dataset, or with a code that has no tab, all bank tabs are hidden.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    if (!MainTable || !MainTable->Active()) {
        for (TTabSheet* t : abas_)
            t->SetTabVisible(false);
        return;
    }
    const int banco = int(Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger());
    TTabSheet* aba = AbaDoBanco(banco);
    for (TTabSheet* t : abas_)
        t->SetTabVisible(t == aba);
    if (aba) PageControl1->SetActivePage(aba);
    // the next form of launching is new to the newer banks' routines
    V_ModalidadePagamento.clear();
    // The codes of the Banrisul, Safra, Sofisa and SICOOB tabs in Abas, whose lists are opened
    // before the page for the modality is chosen.
    if (banco == 41 || banco == 422 || banco == 637 || banco == 756) AbreListasBanco();
    MostraTabModalidade();
}

// Prepares the dialog for the row in Titulo at each opening. The steps build on each other:
// dataset and layout, then the tab, then resets, then the supplier's defaults, then the PIX
// clearing, and at the end the locks. Moving a lock forward, or a default after the clearing,
// changes the result.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit2;
    codigoContaLido_ = false;
    // A dataset given by Titulo replaces the current one. Without it MainTable must already be
    // set, since its state is read a few lines below with no null check.
    if (Titulo.Q_Titulo_Modalidade) MainTable = Titulo.Q_Titulo_Modalidade;
    DS_Titulo_Modalidade->SetDataSet(MainTable);
    // The two controls bound here show columns of the payable, not of the modality row, which is
    // why MontaAba made them without a source.
    edtObservacaoPagFor->SetDataSource(Titulo.DS_TituloPagar);
    if (auto* finalidade = findChild<TDBRadioGroup*>(u"AdrockRadioGroup4"_s))
        finalidade->SetDataSource(Titulo.DS_TituloPagar);
    // An existing row keeps the layout it was stored with. This has to come before MostraTabBanco,
    // which uses the layout to choose between the Bradesco tabs.
    if (MainTable->State() == db::dsEdit) leiaute_pagfor = Campo(u"LEIAUTE_PAGFOR"_s).AsString();
    pnlPagadorItau->SetVisible(false);
    MostraTabBanco();
    TF_DetailGrid2::FormShow(Sender);
    // Set after the inherited FormShow, so that this value is the one that stays. Novo1 copies the
    // button so that both ways to start a new row agree.
    B_Novo->SetEnabled(Titulo.utiliza_devolucao == 0);
    Novo1->SetEnabled(B_Novo->Enabled());
    // Drops the slip fields of an earlier opening; PreparaPaginasBoleto runs at the end for the
    // current row.
    Q_Grid->Close();

    const QString modalidade = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    // Modalities 45 and 47 are the two PIX forms: 45 keeps the key and 47 keeps the QR code, as
    // the clearing further down shows.
    const bool pix = modalidade == u"45"_s || modalidade == u"47"_s;
    // Refreshes the favoured bank's name when a bank is filled in. PIX rows are left out, as the
    // account columns do not belong to them.
    if (!pix && !DBEdit19->text().isEmpty()) DBEdit19Exit(DBEdit19);
    for (TEdit* e : codigosBarra_)
        e->SetText(QString());
    // Raised only around the loop, so that code run by a group's change can tell this reset from a
    // choice made by the user.
    reiniciandoLeiautes_ = true;
    for (TRadioGroup* g : gruposLeiaute_)
        g->SetItemIndex(0);
    reiniciandoLeiautes_ = false;
    pgFormaLancBradesco->SetActivePage(pgFormaLancBradesco->Pages(0));
    // the older Bradesco PagFor and HSBC tabs choose their page from the stored form of launching
    if (TabBradesco->TabVisible() && leiaute_pagfor != u"CNAB 240"_s)
        MostraPaginaPagFor();
    else if (TabHSBC->TabVisible())
        MostraPaginaHSBC();
    TabPix->SetTabVisible(false);
    AplicaFormaLancamentoBB();
    // MostraTabBanco already ended with this call, but the bar codes, layout groups and pages have
    // been reset since then, so the modality's page is chosen again.
    MostraTabModalidade();

    // A new row takes its favoured account from the supplier's register, one column at a time. A
    // column that already has a value is kept, and a blank in the register leaves the column null.
    // The try stands inside the loop so that one failed lookup costs one column and the others are
    // still filled.
    if (MainTable->State() == db::dsInsert) {
        for (const auto& [coluna, doFornecedor] : ContaDoFornecedor) {
            db::TField& f = Campo(QString::fromUtf16(coluna));
            if (!f.IsNull()) continue;
            try {
                const QVariant v = BuscaCampo(u"NIMBO_MAT.FORNECEDOR"_s, QString::fromUtf16(doFornecedor),
                                              u"CODIGO_FORNECEDOR"_s, QString(), Titulo.codigo_fornecedor);
                if (!valorVazio(v)) f.SetAsString(v.toString());
            } catch (const std::exception&) {
                // a default that cannot be read leaves the column to the user
            }
        }
    }

    // A PIX payment carries no bank account, so the account columns are emptied, including any
    // defaults the insert step has just written for 45. For 47 this happens only on a row in edit.
    // Columns that are already null are not touched.
    if (modalidade == u"45"_s || (modalidade == u"47"_s && MainTable->State() == db::dsEdit)) {
        for (const QString& c :
             {u"CODIGO_BANCO_FORNECEDOR"_s, u"BANCO_CREDITO"_s, u"CODIGO_AGENCIA_FORNECEDOR"_s,
              u"DIGITO_AGENCIA_FORNECEDOR"_s, u"CONTA_CORRENTE_FORNECEDOR"_s, u"DIGITO_CONTA_FORNECEDOR"_s})
            if (!Campo(c).IsNull()) Campo(c).Clear();
        // Each PIX form drops what belongs to the other: 45 clears the QR code, 47 clears the key
        // and its type.
        const QStringList pixDoOutro = modalidade == u"45"_s ? QStringList{u"PIX_QRCODE"_s}
                                                             : QStringList{u"TIPO_CHAVE"_s, u"CHAVE_PIX"_s};
        for (const QString& c : pixDoOutro)
            if (!Campo(c).IsNull()) Campo(c).Clear();
    }

    // The supplier's register may be updated from here only when there is no separate favoured
    // party, whose account would not be the supplier's.
    B_AtualizaCadForn->SetEnabled(Titulo.codigo_favorecido == 0);
    AbreLeitorCodBar();

    // A closed entry is shown but not changed. This must come after the lines that enable B_Novo
    // and B_AtualizaCadForn, which would otherwise undo it.
    if (Titulo.v_nota_entrada_fechado) {
        somenteLeitura_ = true;
        HabilitaControles(PageControl1, false);
        for (QWidget* w : std::initializer_list<QWidget*>{DBEdit2, SpeedButton6, SpeedButton7, B_Novo,
                                                          B_Grava, B_AtualizaCadForn, B_Leitor})
            w->setEnabled(false);
        Novo1->SetEnabled(false);
        Grava1->SetEnabled(false);
    }

    // A favoured party with a register of its own supplies the account, so the fields are locked
    // and the searches disabled instead of letting the row differ from that register.
    if (Titulo.codigo_favorecido > 0) {
        for (const QString& n : PesquisasFavorecido)
            if (auto* b = findChild<TSpeedButton*>(n)) b->SetEnabled(false);
        // findChildren goes through every tab, so pages that are not showing are locked as well.
        // Matching by column instead of control name covers each bank's version of the same field.
        for (TDBEdit* e : findChildren<TDBEdit*>()) {
            if (ColunasFavorecido.contains(e->DataField(), Qt::CaseInsensitive)) e->SetReadOnly(true);
            // Greys every read-only edit, including those that were read-only before this step,
            // such as the payable's observation.
            if (e->ReadOnly()) e->SetColor(clBtnFace);
        }
        for (TDBRadioGroup* g : findChildren<TDBRadioGroup*>())
            if (g->DataField().compare(u"TIPO_PESSOA_FAVORECIDO"_s, Qt::CaseInsensitive) == 0)
                g->SetReadOnly(true);
    }

    // Remembers the favoured bank's code as it stands once the defaults and the PIX clearing are
    // done. Reading it earlier would keep a code that the row no longer has.
    NovoCodBanco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat();
    PreparaPaginasBoleto();
}

// F3 in the paying bank's box does the same as its search button.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) SpeedButton6->Click();
}

// Runs the shared search dialog for an edit and returns the chosen code, or a null value when
// nothing was chosen. The SQL must take the typed text as its wordsearch parameter. resultado is
// the column to return, counted from 1: the bank searches select name and code and pass 2, while
// the INSS search selects the code first and passes 1.
QVariant TF_Titulo_Pagar_Detalhe_Modalidade::Pesquisa(TControl* edicao, const QString& sql, int resultado)
{
    edicao->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(sql);
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    return valorVazio(codigo) ? QVariant() : codigo;
}

// Lets the user pick a paying bank. The list holds only banks with REMESSA_PAGAMENTO_ELETRONICO
// filled in, the same condition DBEdit2Exit uses, so a bank picked here is also found there.
void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(QObject*)
{
    const QVariant codigo =
        Pesquisa(DBEdit2, QStringLiteral(R"(SELECT /*PRG #6018 */ Nome "Nome", Codigo_Banco "Código"
  FROM Nimbo_Fin.Banco
 WHERE REMESSA_PAGAMENTO_ELETRONICO is not null and Nome like :wordsearch )"),
                 2);
    if (codigo.isNull()) return;
    PoeEmEdicao();
    Campo(u"CODIGO_BANCO_MODALIDADE"_s).SetAsString(codigo.toString());
    // Writing the column does not leave the box, so the exit rule is run by hand to fetch the name
    // and the layout and to change the tab.
    DBEdit2Exit(DBEdit2);
}

// Applies a change of paying bank. In edit or insert it first settles the favoured bank, then
// reads the bank's name and layout, and finally shows the matching tab. Without a bank it only
// lets MostraTabBanco hide the tabs. A bank without a layout ends in a message and an abort.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(QObject*)
{
    db::TField& banco = Campo(u"CODIGO_BANCO_MODALIDADE"_s);
    if (banco.IsNull() || banco.AsFloat() == 0) {
        MostraTabBanco();
        return;
    }
    if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) {
        // Finds the favoured bank by falling back in three steps: the one stored on this modality,
        // then the supplier's own, then that of the supplier's active account with the lowest id.
        // With nothing stored and 237 on the supplier the result is 237, and the accounts are not
        // used.
        std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
            R"(SELECT /*PRG #6018 */ NVL(NVL((SELECT M.CODIGO_BANCO_FORNECEDOR
                              FROM NIMBO_FIN.TITULO_PAGAR_MODALIDADE M
                             WHERE M.ID_TITULO_PAGAR_MODALIDADE = :titulo_modalidade), F.CODIGO_BANCO),
                (SELECT C.CODIGO_BANCO FROM NIMBO_FIN.CONTA_CORRENTE_ENTIDADE C
                  WHERE C.ID_CONTA_CORRENTE_ENTIDADE = (SELECT MIN(A.ID_CONTA_CORRENTE_ENTIDADE)
                                                          FROM NIMBO_FIN.CONTA_CORRENTE_ENTIDADE A
                                                         WHERE A.ID_ENTIDADE = F.ID_ENTIDADE
                                                           AND A.ATIVA = 1))) CODIGO_BANCO
  FROM NIMBO_FIN.TITULO_PAGAR T, NIMBO_MAT.FORNECEDOR F
 WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
   AND T.SEQUENCIAL_TITULO_PAGAR = :titulo)")});
        q->ParamByName(u"titulo_modalidade"_s).SetAsString(Campo(u"ID_TITULO_PAGAR_MODALIDADE"_s).AsString());
        q->ParamByName(u"titulo"_s).SetAsString(Campo(u"SEQUENCIAL_TITULO_PAGAR"_s).AsString());
        q->Open();
        if (!q->IsEmpty() && !q->Fields(0).IsNull()) {
            db::TField& favorecido = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
            // On an existing row the result replaces the column's value. On a new row it only
            // fills an empty column, so a default or a typed bank is kept.
            const bool escreve = MainTable->State() == db::dsEdit || favorecido.IsNull();
            if (escreve && !favorecido.ReadOnly()) favorecido.SetAsString(q->Fields(0).AsString());
            // The name is refreshed even when the code was not written, so that it matches
            // whatever code the column now holds.
            MostraBancoCredito();
        }
    }
    const QVariant nome = BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s,
                                     u" REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL "_s, banco.AsFloat());
    const QVariant leiaute = BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"LEIAUTE_PAGFOR"_s, u"CODIGO_BANCO"_s,
                                        u" REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL "_s, banco.AsFloat());
    // a line cancelled while the box had the keyboard is left in browse: its name stays as read
    if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) {
        if (valorVazio(nome))
            Campo(u"BANCO_MODALIDADE"_s).Clear();
        else
            Campo(u"BANCO_MODALIDADE"_s).SetAsString(nome.toString());
    }
    // Read in any state, browse included, because the choice of tab depends on it. It must be set
    // before MostraTabBanco is called.
    leiaute_pagfor = valorVazio(leiaute) ? QString() : leiaute.toString();
    if (leiaute_pagfor.trimmed().isEmpty()) {
        MessageDlg(BancoNaoLocalizado, mtError, {mbOK});
        for (TTabSheet* t : abas_)
            t->SetTabVisible(false);
        // The abort also ends SpeedButton6Click when that was the caller. The tabs are hidden
        // first, so that no fields of the previous bank stay on screen.
        Abort();
    }
    MostraTabBanco();
    PreparaPaginasBoleto();
}

// Looks up the name for the favoured bank's code and writes it to BANCO_CREDITO, clearing it when
// the code is null or has no name. It writes without checking the state, so callers must make sure
// the row is in edit or insert; EscreveBancoCredito makes that check itself.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraBancoCredito()
{
    db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
    const QVariant nome = banco.IsNull() ? QVariant()
                                         : BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s,
                                                      QString(), banco.AsFloat());
    if (valorVazio(nome))
        Campo(u"BANCO_CREDITO"_s).Clear();
    else
        Campo(u"BANCO_CREDITO"_s).SetAsString(nome.toString());
}

// Outside edit and insert this does nothing, which lets FormShow call it for a row that is only
// being looked at.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit19Exit(QObject*)
{
    if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) MostraBancoCredito();
}

// Checks the key against the chosen type and then stores its normalised form. An invalid key gives
// a message and an abort, so callers such as B_GravaClick go no further.
void TF_Titulo_Pagar_Detalhe_Modalidade::ChecaChavePix(const PaginaPix& pagina)
{
    const QString erro = ErroChavePix(pagina.tipo->ItemIndex(), pagina.chave->Text());
    if (!erro.isEmpty()) {
        MessageDlg(erro, mtError, {mbOK});
        Abort();
    }
    const QString chave = ChavePixNormalizada(pagina.chave->Text());
    // Writes only on a real difference, because PoeEmEdicao would otherwise turn a mere pass
    // through the field into a change. An empty key over a null column counts as no difference.
    if (chave != Campo(u"CHAVE_PIX"_s).AsString() && !(chave.isEmpty() && Campo(u"CHAVE_PIX"_s).IsNull())) {
        PoeEmEdicao();
        Campo(u"CHAVE_PIX"_s).SetAsString(chave);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckb_Banrisul_tipo_chave_pixClick(QObject*)
{
    // a key of the types "01" to "04" pays without the favoured account; "Dados Bancários" is that account
    const int tipo = ckb_Banrisul_tipo_chave_pix->ItemIndex();
    // Gives 1, account open for typing, when the group is disabled, when no type is chosen (index
    // -1) or when the type is the bank account itself. Any other type gives 0, and the five
    // account edits and the bank search are locked.
    const int edita =
        !ckb_Banrisul_tipo_chave_pix->Enabled() || tipo < 0 || tipo == ChaveDadosBancarios ? 1 : 0;
    for (const char16_t* nome : {u"edtBanrisulBancoFornecedor", u"edtBanrisulAgenciaFornecedor",
                                 u"edtBanrisulDigitoAgenciaFornecedor", u"edtBanrisulContaCorrenteFornecedor",
                                 u"edtBanrisulDigitoContaCorrenteFornecedor"})
        ModoVisualizacaoCampo(findChild<TDBEdit*>(QString::fromUtf16(nome)), edita);
    if (auto* pesquisa = findChild<TSpeedButton*>(u"btnBanrisulBancoFornecedor"_s))
        pesquisa->SetEnabled(edita == 1);
}

// Index 1 is the page of DBM_chave_pix in the list filled by build().
void TF_Titulo_Pagar_Detalhe_Modalidade::DBM_chave_pixExit(QObject*)
{
    ChecaChavePix(paginasPix_[1]);
}

// Adds the Banrisul PIX check in front of the inherited save. For bank 41 the clearing house,
// modality, key type and key are judged together, and an error aborts before anything is saved.
void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    if (Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger() == 41) {
        // Turns the stored clearing code into its position in the list of that control. A code
        // that is not in the list becomes -1 in the check below.
        const std::optional<int> camara =
            IndiceDoValor(u"rgpBanrisulCamaraCompensacao"_s, Campo(u"CODIGO_COMPENSACAO"_s).AsString());
        const QString erro =
            ErroPixBanrisul(camara.value_or(-1), Campo(u"MODALIDADE_PAGAMENTO"_s).AsString(),
                            Campo(u"TIPO_CHAVE"_s).AsString(), Campo(u"CHAVE_PIX"_s).AsString());
        if (!erro.isEmpty()) {
            MessageDlgCaption(TituloPixBanrisul, erro, mtInformation, {mbOK});
            Abort();
        }
    }
    TF_DetailGrid2::Grava();
}

// Saves from the toolbar. When utiliza_devolucao is 1 the row is posted, applied and committed
// here and the dialog closes; otherwise the inherited click does the work.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(QObject* Sender)
{
    // Saving may start while the key's memo still has the focus, so the check made on leaving it
    // is run here as well. An invalid key aborts the save.
    if (Campo(u"MODALIDADE_PAGAMENTO"_s).AsString() == u"45"_s) DBM_chave_pixExit(DBM_chave_pix);
    if (Titulo.utiliza_devolucao != 1) {
        TF_DetailGrid2::B_GravaClick(Sender);
        return;
    }
    // In this branch the key is checked whatever the modality, before the row is posted.
    DBM_chave_pixExit(DBM_chave_pix);
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
        // what is applied is written: closing must not offer to write it again
        MainTable->CommitUpdates();
    } catch (...) {
        // When Post succeeded but applying failed, the row is already back in browse, so it is put
        // into edit again for the user to correct. When Post itself failed, the state is left as
        // it is. The exception goes on, and Close is not reached.
        if (MainTable->State() == db::dsBrowse) MainTable->Edit();
        throw;
    }
    Close();
}

// Opens the bank register as a modal window and waits for it. The row being edited is not changed
// on return, so a bank just registered still has to be typed or searched for.
void TF_Titulo_Pagar_Detalhe_Modalidade::AbreCadastroBancos()
{
    F_Banco = Create<TF_Banco>(Application);
    // Frees the form and sets F_Banco to null on every way out, also when ShowModal throws.
    struct Libera
    {
        ~Libera() { FreeAndNil(F_Banco); }
    } libera;
    F_Banco->ShowModal();
}

// One of five handlers with the same body; the cadastros table in build() decides which button
// uses which.
void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton5Click(QObject*)
{
    AbreCadastroBancos();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton11Click(QObject*)
{
    AbreCadastroBancos();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton31Click(QObject*)
{
    AbreCadastroBancos();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton36Click(QObject*)
{
    AbreCadastroBancos();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick(QObject*)
{
    AbreCadastroBancos();
}

// True while the row can be written. A missing table counts as not editing, so handlers may call
// this before any dataset is attached.
bool TF_Titulo_Pagar_Detalhe_Modalidade::Editando() const
{
    return MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert);
}

// Writes or clears the credited bank's name, and quietly does nothing outside edit and insert.
// Exit rules can therefore call it just because the user passed through a field.
void TF_Titulo_Pagar_Detalhe_Modalidade::EscreveBancoCredito(const QVariant& nome)
{
    if (!Editando()) return;
    if (valorVazio(nome))
        Campo(u"BANCO_CREDITO"_s).Clear();
    else
        Campo(u"BANCO_CREDITO"_s).SetAsString(nome.toString());
}

// Searches any registered bank, without the electronic-remittance condition of the paying bank's
// search. A chosen code is written to the row, and then the same rule as on leaving the edit is
// applied, since the focus has not left it.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoFavorecido(TDBEdit* edicao, SaidaBanco saida)
{
    const QVariant codigo =
        Pesquisa(edicao, QStringLiteral(R"(SELECT /*PRG #6018 */ NOME "Nome", CODIGO_BANCO "Código"
FROM NIMBO_FIN.BANCO WHERE
Nome Like :WordSearch)"),
                 2);
    if (codigo.isNull()) return;
    PoeEmEdicao();
    Campo(u"CODIGO_BANCO_FORNECEDOR"_s).SetAsFloat(codigo.toDouble());
    SaiBancoFavorecido(edicao, saida);
}

// Applies the rule for leaving a favoured-bank edit. The pages share the column but differ in what
// an empty or unknown bank does: clear the name, keep it, warn, or refuse with an abort. saida
// names the rule, and the last three kinds pass on to handlers that do more than look up a name.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaiBancoFavorecido(TDBEdit* edicao, SaidaBanco saida)
{
    db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
    // The name is looked up only when the lambda is called, with the code the column holds at that
    // moment, so the branches that do not need it make no query.
    auto nome = [&banco] {
        return BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s, QString(), banco.AsFloat());
    };
    switch (saida) {
    case SaidaBanco::Simples:
    case SaidaBanco::Brasil:
    case SaidaBanco::Bradesco:
        if (banco.AsString().isEmpty()) {
            // On the Banco do Brasil page an emptied code leaves the old name; the Simples and
            // Bradesco pages clear it.
            if (saida != SaidaBanco::Brasil) EscreveBancoCredito(QVariant());
        } else {
            EscreveBancoCredito(nome());
            // A credit to Banco do Brasil itself (code 1) drops the clearing code.
            if (saida == SaidaBanco::Brasil && banco.AsInteger() == 1 && Editando())
                Campo(u"CODIGO_COMPENSACAO"_s).Clear();
        }
        // Judged by the name just written, so an unknown bank and an empty code both give the
        // message. There is no abort: the focus is asked back but the row keeps the code.
        if (saida == SaidaBanco::Bradesco && Editando() && Campo(u"BANCO_CREDITO"_s).AsString().isEmpty()) {
            MessageDlg(BancoNaoEncontrado, mtError, {mbOK});
            Foca(edicao);
        }
        break;
    case SaidaBanco::Recusa:
    case SaidaBanco::Sicoob: {
        // Looks at the text of the edit, not at the column. A blank text ends the rule with the
        // name unchanged and no message.
        if (edicao->Text().trimmed().isEmpty()) return;
        const QVariant n = nome();
        if (valorVazio(n)) {
            MessageDlg(BancoFornecedorNaoLocalizado, mtError, {mbOK});
            EscreveBancoCredito(QVariant());
            // Refuses the exit after clearing the name, so the row does not show the name of the
            // previous bank beside an unknown code.
            Abort();
        }
        EscreveBancoCredito(n);
        break;
    }
    case SaidaBanco::PagFor:
        DBEdit19Exit(edicao);
        break;
    case SaidaBanco::PagForDoc:
        // Depends on the text of the credit page's DBEdit19, not on the edit that was passed in;
        // when that is empty the name is left as it is.
        if (!DBEdit19->Text().isEmpty()) DBEdit19Exit(DBEdit19);
        break;
    case SaidaBanco::Rastreamento:
        DBEdit115Exit(edicao);
        break;
    case SaidaBanco::HSBC:
        DBEdit6Exit(edicao);
        break;
    }
}

// Refreshes the name, then shows Panel14 only for a bank other than Bradesco. Code 341 shows it,
// while 237 or a null code hides it.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit115Exit(QObject* Sender)
{
    DBEdit19Exit(Sender);
    db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
    if (auto* p = findChild<QWidget*>(u"Panel14"_s))
        p->setVisible(!banco.IsNull() && banco.AsInteger() != 237);
}

// The HSBC rule changes the name only when a new one is found. An empty or zero code, an unknown
// bank or a failed lookup leaves the name already there, unlike the rules that clear it.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit6Exit(QObject*)
{
    db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
    if (banco.IsNull() || banco.AsFloat() == 0) return;
    try {
        const QVariant nome =
            BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s, QString(), banco.AsFloat());
        if (!valorVazio(nome) && Editando()) Campo(u"BANCO_CREDITO"_s).SetAsString(nome.toString());
    } catch (const std::exception&) {
        // a name that cannot be read leaves the one shown
    }
}

// Uses the edit that raised the event, and falls back on DBEdit156 when it is called with some
// other sender.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit156Exit(QObject* Sender)
{
    SaiBancoFavorecido(qobject_cast<TDBEdit*>(Sender) ? qobject_cast<TDBEdit*>(Sender)
                                                      : findChild<TDBEdit*>(u"DBEdit156"_s),
                       SaidaBanco::Sicoob);
}

// Searches the INSS payment parameters, writes the chosen code and runs the exit rule by hand to
// fill in the description and the id.
void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton9Click(QObject*)
{
    auto* edicao = findChild<TDBEdit*>(u"DBEdit11"_s);
    const QVariant codigo = Pesquisa(
        edicao, QStringLiteral(R"(SELECT /*PRG #6018 */ codigo "Código", substr(descricao,1,250) "Descrição"  
FROM NIMBO_RH.PARAMETRO_PAGAMENTO_INSS WHERE 
descricao Like :WordSearch)"),
        1);
    if (codigo.isNull()) return;
    PoeEmEdicao();
    Campo(u"CODIGO_PARAMETRO_PAG_INSS"_s).SetAsString(codigo.toString());
    DBEdit11Exit(edicao);
}

// Completes an INSS code with its description and its id, both from one record so that they belong
// together. An empty or zero code, or a row not being edited, is left alone.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit11Exit(QObject*)
{
    db::TField& codigo = Campo(u"CODIGO_PARAMETRO_PAG_INSS"_s);
    if (codigo.IsNull() || codigo.AsFloat() == 0 || !Editando()) return;
    try {
        std::unique_ptr<db::TParams> p =
            BuscaRegistro(u"NIMBO_RH.PARAMETRO_PAGAMENTO_INSS"_s, u"DESCRICAO, ID_PARAMETRO_PAGAMENTO_INSS"_s,
                          u"CODIGO"_s, QString(), codigo.AsString());
        // No record has the code: the description and id stay as they were, the same as after a
        // failed read.
        if (!p) return;
        Campo(u"DESCRICAO_PARAMETRO_PAG_INSS"_s).SetAsString(p->ParamByName(u"DESCRICAO"_s).AsString());
        Campo(u"ID_PARAMETRO_PAGAMENTO_INSS"_s)
            .SetAsFloat(p->ParamByName(u"ID_PARAMETRO_PAGAMENTO_INSS"_s).AsFloat());
    } catch (const std::exception&) {
        // a parameter that cannot be read leaves both columns as they were
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockRadioGroup2Click(QObject*)
{
    // the same holder's DOC/TED takes the payable's own purpose
    auto* tipo = findChild<TDBRadioGroup*>(u"AdrockRadioGroup2"_s);
    // Index 1 is the same holder. No choice (-1) counts as another holder and shows
    // AdrockRadioGroup3, so exactly one of the two purpose groups is set visible.
    const bool mesma = tipo->ItemIndex() == 1;
    findChild<QWidget*>(u"AdrockRadioGroup3"_s)->setVisible(!mesma);
    findChild<QWidget*>(u"AdrockRadioGroup4"_s)->setVisible(mesma);
}

// Wires the favoured-bank edits, the INSS field, the defaults written on leaving a field and the
// clear buttons. Controls are looked up by name and used without a null check, so this can run
// only after the tabs are built, and a renamed control would fail here.
void TF_Titulo_Pagar_Detalhe_Modalidade::LigaCampos()
{
    for (const BancoCredito& b : BancosCredito()) {
        auto* edicao = findChild<TDBEdit*>(QString::fromUtf16(b.edicao));
        auto* botao = findChild<TSpeedButton*>(QString::fromUtf16(b.botao));
        // A row with its own search method uses that; the others go to the common search under the
        // name of their edit. The captured name points at a literal in the static table, so it is
        // still good when the click comes.
        botao->OnClick = b.pesquisa
                             ? TNotifyEvent(std::bind_front(b.pesquisa, this))
                             : TNotifyEvent([this, e = b.edicao](QObject*) { PesquisaBancoCredito(e); });
        // bind_front fixes the dialog as the object, and the event's own arguments follow when the
        // key is pressed.
        edicao->OnKeyDown = std::bind_front(b.tecla, this);
        // the DOC page's edit has no exit of its own: its search runs the credit page's
        if (b.sai)
            edicao->OnExit = std::bind_front(b.sai, this);
        else if (b.saida != SaidaBanco::PagForDoc)
            edicao->OnExit = [this, e = b.edicao](QObject*) { SaiBancoCredito(e); };
    }

    auto* inss = findChild<TDBEdit*>(u"DBEdit11"_s);
    auto* pesquisaInss = findChild<TSpeedButton*>(u"SpeedButton9"_s);
    pesquisaInss->OnClick = [this](QObject* s) { SpeedButton9Click(s); };
    inss->OnKeyDown = [pesquisaInss](QObject*, int& tecla, Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_F3) pesquisaInss->Click();
    };
    inss->OnExit = [this](QObject* s) { DBEdit11Exit(s); };

    // defaults that leaving a field writes
    auto valor = [this](const QString& coluna) { return Campo(coluna).AsString(); };
    // Writes a default only when the row is already in edit or insert. Passing through a field of
    // a row being viewed thus changes nothing.
    auto escreve = [this](const QString& coluna, const QString& v) {
        if (Editando()) Campo(coluna).SetAsString(v);
    };
    auto* docTed = findChild<TDBRadioGroup*>(u"AdrockRadioGroup2"_s);
    auto* finalidade = findChild<TDBRadioGroup*>(u"AdrockRadioGroup3"_s);
    auto* finalidadeTitulo = findChild<TDBRadioGroup*>(u"AdrockRadioGroup4"_s);
    auto* tipoConta = findChild<TDBRadioGroup*>(u"AdrockDBRadioGroup1"_s);
    docTed->OnClick = [this](QObject* s) { AdrockRadioGroup2Click(s); };
    docTed->OnExit = [=, this](QObject*) {
        // The default and the move of the focus apply only to a purpose never filled in; with one
        // stored, the normal order of fields is kept.
        if (!Campo(u"FINALIDADE_DOC"_s).IsNull()) return;
        escreve(u"FINALIDADE_DOC"_s, u"1"_s);
        // Goes to whichever purpose group AdrockRadioGroup2Click has left visible.
        Foca(finalidade->isVisible() ? finalidade : finalidadeTitulo);
    };
    finalidade->OnExit = [=](QObject*) {
        const QString t = valor(u"TIPO_CONTA"_s);
        // An account type that is empty, "1" or "2" becomes "01" and the focus goes to its group
        // to be confirmed. A value such as "02" is kept and the focus is not moved.
        if (t.isEmpty() || t == u"1"_s || t == u"2"_s) {
            escreve(u"TIPO_CONTA"_s, u"01"_s);
            Foca(tipoConta);
        }
    };
    findChild<TDBEdit*>(u"AdrockDBDateTimeEdit4"_s)->OnExit = [=](QObject*) {
        const QString c = valor(u"CAMPO_LIVRE"_s);
        // CAMPO_LIVRE is held to "C" or "D" here, and anything else, empty included, becomes "C".
        // The focus goes on to the DOC/TED group in either case.
        if (c != u"C"_s && c != u"D"_s) escreve(u"CAMPO_LIVRE"_s, u"C"_s);
        Foca(docTed);
    };
    auto* tipoDocumentoDda = findChild<TDBRadioGroup*>(u"cxDBRadioGroup18"_s);
    findChild<TDBRadioGroup*>(u"cxDBRadioGroup10"_s)->OnExit = [=](QObject*) {
        // The default belongs to a group that not every form shows, so while it is hidden the
        // document type is neither written nor given the focus.
        if (!tipoDocumentoDda->isVisible()) return;
        if (valor(u"TIPO_DOCUMENTO"_s).isEmpty()) escreve(u"TIPO_DOCUMENTO"_s, u"01"_s);
        Foca(tipoDocumentoDda);
    };
    // Two fields share this default, so the purpose becomes "20" whichever of them is left first;
    // a purpose already filled in is kept.
    auto finalidadeHsbc = [=](QObject*) {
        if (valor(u"FINALIDADE_DOC"_s).isEmpty()) escreve(u"FINALIDADE_DOC"_s, u"20"_s);
    };
    findChild<TDBEdit*>(u"DBEdit5"_s)->OnExit = finalidadeHsbc;
    findChild<TDBRadioGroup*>(u"AdrockDBRadioGroup6"_s)->OnExit = finalidadeHsbc;
    for (const QString& n : {u"DBEdit32"_s, u"edtSofisaFavorecido"_s, u"edtBanrisulFavorecido"_s,
                             u"edtSafraFavorecido"_s, u"DBEdit4"_s})
        findChild<TDBEdit*>(n)->OnExit = [=](QObject*) {
            if (!valor(u"RAZAO_SOCIAL_FAVORECIDO"_s).isEmpty()) escreve(u"TIPO_PESSOA_FAVORECIDO"_s, u"F"_s);
        };

    // the clear buttons of the bar codes and typeable lines: the plain edit, or the data edit and its
    // column; the typeable line's buttons leave the focus where it is
    const std::pair<const char16_t*, const char16_t*> limpaEdicao[] = {
        {u"SpeedButton1", u"ed_Codigo_Barra"},     {u"SpeedButton12", u"edtCodBarHSBC"},
        {u"SpeedButton16", u"edtCodBarReal"},      {u"SpeedButton18", u"edtCodBarUnb"},
        {u"SpeedButton20", u"edtCodBarCtb"},       {u"SpeedButton22", u"edtCodBarItau"},
        {u"SpeedButton23", u"edtCodBarSantander"}, {u"SpeedButton26", u"edtCodBarBradesco"},
        {u"btnApagaCodBarBB", u"edtCodBarBB"},
    };
    // These are unbound entries, so emptying the text is enough and the row is not touched.
    for (const auto& [b, e] : limpaEdicao) {
        auto* edicao = findChild<TEdit*>(QString::fromUtf16(e));
        findChild<TSpeedButton*>(QString::fromUtf16(b))->OnClick = [edicao](QObject*) {
            edicao->SetText(QString());
            Foca(edicao);
        };
    }
    const std::pair<const char16_t*, const char16_t*> limpaCodigo[] = {
        {u"SpeedButton27", u"edtCodBarraBradescoCtaTriComCodigoBarra"},
        {u"SpeedButton24", u"edtCodBarraSantanderCtaTriComCodigoBarra"},
        {u"SpeedButton39", u"EdtCodBarraBanrisulCtaTriComCodigoBarra"},
        {u"btnCodBarraSofisaCtaTriComCodigoBarra", u"EdtCodBarraSofisaCtaTriComCodigoBarra"},
        {u"SpeedButton30", u"EdtCodBarraSicoobCtaTriComCodigoBarra"},
    };
    // These edits show CODIGO_BARRA_BOLETO, so the column is cleared as well, but only while the
    // row is being edited. Emptying the text alone would leave the stored code in the row.
    for (const auto& [b, e] : limpaCodigo) {
        auto* edicao = findChild<TDBEdit*>(QString::fromUtf16(e));
        findChild<TSpeedButton*>(QString::fromUtf16(b))->OnClick = [this, edicao](QObject*) {
            if (Editando()) Campo(u"CODIGO_BARRA_BOLETO"_s).Clear();
            edicao->SetText(QString());
            Foca(edicao);
        };
    }
}

// ---------------------------------------------------------------- the credit pages' favoured bank

std::span<const TF_Titulo_Pagar_Detalhe_Modalidade::BancoCredito>
TF_Titulo_Pagar_Detalhe_Modalidade::BancosCredito()
{
    using C = TF_Titulo_Pagar_Detalhe_Modalidade;
    // One row for each favoured-bank edit: the edit, its search button, its exit rule, and the
    // handlers for exit, search and key. Where exit or search is null, LigaCampos uses the common
    // routines with the row's edit name. The array is static because the returned span and the
    // captured names point into it after the call. A new page needs its row here, and both
    // controls must exist.
    static const BancoCredito bancos[] = {
        {u"dbeCodBancoForn", u"psqBancoBB1", SaidaBanco::Brasil, &C::dbeCodBancoFornExit,
         &C::psqBancoBB1Click, &C::dbeCodBancoFornKeyDown},
        {u"dbeCodBancoFornReal", u"psqBancoReal1", SaidaBanco::Simples, &C::dbeCodBancoFornRealExit,
         &C::psqBancoReal1Click, &C::dbeCodBancoFornRealKeyDown},
        {u"dbeCodBancoFornUnb", u"psqBancoUnb1", SaidaBanco::Simples, &C::dbeCodBancoFornUnbExit,
         &C::psqBancoUnb1Click, &C::dbeCodBancoFornUnbKeyDown},
        {u"dbeCodBancoFornCtb", u"psqBancoCtb1", SaidaBanco::Simples, &C::dbeCodBancoFornCtbExit,
         &C::psqBancoCtb1Click, &C::dbeCodBancoFornCtbKeyDown},
        {u"dbeCodBancoFornItau", u"psqBancoItau1", SaidaBanco::Simples, &C::dbeCodBancoFornItauExit,
         &C::psqBancoItau1Click, &C::dbeCodBancoFornItauKeyDown},
        {u"dbeCodBancoFornSantander", u"psqBancoSantander1", SaidaBanco::Simples,
         &C::dbeCodBancoFornSantanderExit, &C::psqBancoSantander1Click, &C::dbeCodBancoFornSantanderKeyDown},
        {u"dbeCodBancoFornBradesco", u"psqBancoBradesco", SaidaBanco::Bradesco,
         &C::dbeCodBancoFornBradescoExit, &C::psqBancoBradescoClick, &C::dbeCodBancoFornBradescoKeyDown},
        {u"edtBanrisulBancoFornecedor", u"btnBanrisulBancoFornecedor", SaidaBanco::Recusa,
         &C::edtBanrisulBancoFornecedorExit, &C::btnBanrisulBancoFornecedorClick,
         &C::edtBanrisulBancoFornecedorKeyDown},
        {u"edtSafraBancoFornecedor", u"btnSafraBancoFornecedor", SaidaBanco::Recusa,
         &C::edtSafraBancoFornecedorExit, &C::btnSafraBancoFornecedorClick,
         &C::edtSafraBancoFornecedorKeyDown},
        {u"edtSofisaBancoFornecedor", u"btnSofisaBancoFornecedor", SaidaBanco::Recusa,
         &C::edtSofisaBancoFornecedorExit, &C::btnSofisaBancoFornecedorClick,
         &C::edtSofisaBancoFornecedorKeyDown},
        {u"DBEdit19", u"SpeedButton2", SaidaBanco::PagFor, nullptr, nullptr, &C::DBEdit19KeyDown},
        {u"DBEdit26", u"SpeedButton3", SaidaBanco::PagForDoc, nullptr, nullptr, &C::DBEdit26KeyDown},
        {u"DBEdit115", u"SpeedButton4", SaidaBanco::Rastreamento, nullptr, nullptr, &C::DBEdit115KeyDown},
        {u"DBEdit6", u"SpeedButton8", SaidaBanco::HSBC, nullptr, nullptr, &C::DBEdit6KeyDown},
        {u"DBEdit156", u"SpeedButton29", SaidaBanco::Sicoob, nullptr, nullptr, &C::DBEdit156KeyDown},
    };
    return bancos;
}

// Finds the table row of an edit by its name. The comparison is by text, because equal literals in
// different places need not share an address.
const TF_Titulo_Pagar_Detalhe_Modalidade::BancoCredito&
TF_Titulo_Pagar_Detalhe_Modalidade::BancoCreditoDe(const char16_t* edicao)
{
    for (const BancoCredito& b : BancosCredito())
        if (QStringView(b.edicao) == QStringView(edicao)) return b;
    // Reached only when a handler passes a name that the table lacks, a mistake in the code rather
    // than in the user's input, so it is not answered with a message box.
    throw std::logic_error("no credit page's bank edit " + QString::fromUtf16(edicao).toStdString());
}

// Common exit: the table gives the rule and SaiBancoFavorecido applies it.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaiBancoCredito(const char16_t* edicao)
{
    SaiBancoFavorecido(findChild<TDBEdit*>(QString::fromUtf16(edicao)), BancoCreditoDe(edicao).saida);
}

// Common search, followed by the edit's own exit rule once a bank is chosen.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoCredito(const char16_t* edicao)
{
    PesquisaBancoFavorecido(findChild<TDBEdit*>(QString::fromUtf16(edicao)), BancoCreditoDe(edicao).saida);
}

// F3 clicks the search button listed beside the edit instead of calling the search directly, so
// keyboard and mouse run the same handler. Other keys pass unchanged.
void TF_Titulo_Pagar_Detalhe_Modalidade::TeclaBancoCredito(const char16_t* edicao, int& key)
{
    if (key == Qt::Key_F3)
        findChild<TSpeedButton*>(QString::fromUtf16(BancoCreditoDe(edicao).botao))->Click();
}

// Rule Brasil: bank 1 also clears the clearing code, and an emptied code keeps the name shown.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornExit(QObject*)
{
    SaiBancoCredito(u"dbeCodBancoForn");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqBancoBB1Click(QObject*)
{
    PesquisaBancoCredito(u"dbeCodBancoForn");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"dbeCodBancoForn", Key);
}

// Rule Simples, as on the Unibanco, Citibank, Itaú and Santander edits below: the name follows the
// code, an empty or unknown code clears it, and nothing stops the user from leaving.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornRealExit(QObject*)
{
    SaiBancoCredito(u"dbeCodBancoFornReal");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqBancoReal1Click(QObject*)
{
    PesquisaBancoCredito(u"dbeCodBancoFornReal");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornRealKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"dbeCodBancoFornReal", Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornUnbExit(QObject*)
{
    SaiBancoCredito(u"dbeCodBancoFornUnb");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqBancoUnb1Click(QObject*)
{
    PesquisaBancoCredito(u"dbeCodBancoFornUnb");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornUnbKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"dbeCodBancoFornUnb", Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornCtbExit(QObject*)
{
    SaiBancoCredito(u"dbeCodBancoFornCtb");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqBancoCtb1Click(QObject*)
{
    PesquisaBancoCredito(u"dbeCodBancoFornCtb");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornCtbKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"dbeCodBancoFornCtb", Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornItauExit(QObject*)
{
    SaiBancoCredito(u"dbeCodBancoFornItau");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqBancoItau1Click(QObject*)
{
    PesquisaBancoCredito(u"dbeCodBancoFornItau");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornItauKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"dbeCodBancoFornItau", Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornSantanderExit(QObject*)
{
    SaiBancoCredito(u"dbeCodBancoFornSantander");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqBancoSantander1Click(QObject*)
{
    PesquisaBancoCredito(u"dbeCodBancoFornSantander");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornSantanderKeyDown(QObject*, int& Key,
                                                                         Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"dbeCodBancoFornSantander", Key);
}

// Rule Bradesco: as Simples, but a code that yields no name brings a warning and the focus back.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornBradescoExit(QObject*)
{
    SaiBancoCredito(u"dbeCodBancoFornBradesco");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqBancoBradescoClick(QObject*)
{
    PesquisaBancoCredito(u"dbeCodBancoFornBradesco");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodBancoFornBradescoKeyDown(QObject*, int& Key,
                                                                        Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"dbeCodBancoFornBradesco", Key);
}

// Rule Recusa, shared with Safra and Sofisa: an unknown bank aborts the exit after the message,
// while a blank edit may be left freely.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtBanrisulBancoFornecedorExit(QObject*)
{
    SaiBancoCredito(u"edtBanrisulBancoFornecedor");
}

// The button for this search is switched off by ckb_Banrisul_tipo_chave_pixClick while the key
// type makes the account unnecessary.
void TF_Titulo_Pagar_Detalhe_Modalidade::btnBanrisulBancoFornecedorClick(QObject*)
{
    PesquisaBancoCredito(u"edtBanrisulBancoFornecedor");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtBanrisulBancoFornecedorKeyDown(QObject*, int& Key,
                                                                           Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"edtBanrisulBancoFornecedor", Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtSafraBancoFornecedorExit(QObject*)
{
    SaiBancoCredito(u"edtSafraBancoFornecedor");
}

// The search lists any registered bank; Recusa then looks the name up again and aborts if it is
// blank.
void TF_Titulo_Pagar_Detalhe_Modalidade::btnSafraBancoFornecedorClick(QObject*)
{
    PesquisaBancoCredito(u"edtSafraBancoFornecedor");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtSafraBancoFornecedorKeyDown(QObject*, int& Key,
                                                                        Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"edtSafraBancoFornecedor", Key);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtSofisaBancoFornecedorExit(QObject*)
{
    SaiBancoCredito(u"edtSofisaBancoFornecedor");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::btnSofisaBancoFornecedorClick(QObject*)
{
    PesquisaBancoCredito(u"edtSofisaBancoFornecedor");
}

// Only the key handler differs from a plain field here: F3 clicks btnSofisaBancoFornecedor, which
// leads back to PesquisaBancoCredito with this same edit name.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtSofisaBancoFornecedorKeyDown(QObject*, int& Key,
                                                                         Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"edtSofisaBancoFornecedor", Key);
}

// F3 clicks SpeedButton2. The table gives that button no search method, so the lambda set by
// LigaCampos runs the common search and then DBEdit19Exit through rule PagFor.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit19KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"DBEdit19", Key);
}

// F3 leads to SpeedButton3 and rule PagForDoc. As this edit gets no exit handler from the table,
// the search is the way its bank's name is refreshed.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit26KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"DBEdit26", Key);
}

// F3 leads to SpeedButton4 and rule Rastreamento, so choosing a bank also decides whether Panel14
// is shown.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit115KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"DBEdit115", Key);
}

// F3 leads to SpeedButton8 and the HSBC rule, which keeps the old name when the lookup gives none.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit6KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"DBEdit6", Key);
}

// F3 leads to SpeedButton29 and rule Sicoob, which aborts on a bank without a name. FormShow
// disables that button when the favoured party has its own register.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit156KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    TeclaBancoCredito(u"DBEdit156", Key);
}
