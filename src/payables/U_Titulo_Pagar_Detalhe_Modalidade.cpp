#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Types.h"
#include "src/banking/U_Banco.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/payables/ChavePix.h"
#include "src/payables/PaginasModalidade.h"
#include "src/payables/ValoresModalidade.h"

#include <QApplication>
#include <QScrollArea>
#include <QTextCursor>

#include <algorithm>
#include <memory>

using namespace vcl;
using namespace payables;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

namespace {

const QString BancoNaoLocalizado = u"Banco não Localizado! Por favor, verifique!"_s;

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

struct AbaBanco
{
    const char16_t* nome;
    const char16_t* legenda;
    int banco;
};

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

bool vazio(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Builds a bank tab from its description: each control made into a slot of its own, since the
// description names more controls than the dialog keeps as members.
class MontaAba
{
public:
    MontaAba(db::TDataSource* fonte) : ds_(fonte) {}

    void monta(TTabSheet* aba, const PaginaBanco& p)
    {
        ui::Box topo{Qt::Vertical};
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
        controle->SetActivePage(controle->Pages(0));
    }

private:
    template <class T> T*& slot()
    {
        auto p = std::make_shared<T*>(nullptr);
        slots_.push_back(p);
        return *p;
    }

    ui::Item pagina(const SubPagina& sub)
    {
        std::vector<ui::Item> secoes;
        for (const SecaoPagina& s : sub.secoes)
            secoes.push_back(secao(s));
        ui::Box coluna{Qt::Vertical};
        coluna.marginsSet = true;
        coluna.margins = {6, 6, 6, 6};
        if (sub.colunas > 1) {
            ui::Grid g(sub.colunas, std::move(secoes));
            for (int c = 0; c < sub.colunas; ++c)
                g.columnStretches.emplace_back(c, 1);
            coluna.items.push_back(std::move(g));
        } else {
            for (ui::Item& i : secoes)
                coluna.items.push_back(std::move(i));
        }
        coluna.items.push_back(ui::Stretch());
        if (!sub.aviso.isEmpty())
            coluna.items.push_back(
                ui::Make(slot<TLabel>(), u"lblAviso"_s + sub.nome, sub.aviso).Set([](TLabel& l) {
                    l.setWordWrap(true);
                    l.setEnabled(false);
                }));
        // a page taller than a small screen scrolls, rather than stretching the dialog
        ui::Box rolagem{Qt::Vertical};
        rolagem.marginsSet = true;
        rolagem.items.push_back(ui::Make(slot<QScrollArea>(), u"scr"_s + sub.nome)
                                    .Set([](QScrollArea& a) {
                                        a.setWidgetResizable(true);
                                        a.setFrameShape(QFrame::NoFrame);
                                    })
                                    .Holds(std::move(coluna),
                                           [](QScrollArea& a) {
                                               auto* conteudo = new QWidget(&a);
                                               a.setWidget(conteudo);
                                               return conteudo;
                                           })
                                    .Stretch(1));
        return ui::Make(slot<TTabSheet>(), sub.nome, sub.legenda).Holds(std::move(rolagem));
    }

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
        if (s.lado) linhas.items.push_back(ui::Stretch());
        if (s.caixa.isEmpty()) return linhas;
        // a box beside a taller one keeps its rows at the top
        if (!s.lado) linhas.items.push_back(ui::Stretch());
        return ui::Make(slot<TGroupBox>(), s.caixa, s.legenda).Stretch(estica).Holds(std::move(linhas));
    }

    ui::Item linha(const LinhaPagina& l)
    {
        ui::Box row{Qt::Horizontal};
        row.spacing = 6;
        TLabel** rotulo = nullptr;
        if (!l.rotulo.isEmpty()) {
            TLabel*& r = slot<TLabel>();
            rotulo = &r;
            const QString nome = l.nomeRotulo.isEmpty() ? u"lbl"_s + l.controles.front().nome : l.nomeRotulo;
            row.items.push_back(
                ui::Make(r, nome, l.rotulo).Width(LarguraRotulo).Set([](TLabel& t) { t.setWordWrap(true); }));
        }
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
        auto rotula = [rotulo](QWidget& w) {
            if (rotulo && *rotulo && !(*rotulo)->buddy()) (*rotulo)->SetFocusControl(&w);
        };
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
                .Height(c.coluna == u"PIX_QRCODE"_s ? 80 : 44)
                .Set([=](TDBMemo& m) {
                    if (c.limite) m.SetMaxLength(c.limite);
                    rotula(m);
                })
                .Stretch(1);
        case TipoControle::Texto:
            return ui::Make(slot<TDBText>(), c.nome).Data(fonte, c.coluna).Stretch(1);
        case TipoControle::Grupo: {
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
            const int colunas = n <= 3 ? (maior <= 12 ? std::max(n, 1) : 1) : (n > 12 && maior <= 32 ? 3 : 2);
            return ui::Make(slot<TDBRadioGroup>(), c.nome, c.legenda).Set([=](TDBRadioGroup& g) {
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
            for (int k = 0; k < QuantidadeTiposChave(c.tipo == TipoControle::TipoChaveBanrisul); ++k) {
                itens << TipoChaveDoIndice(k).legenda;
                valores << TipoChaveDoIndice(k).valor;
            }
            return ui::Make(slot<TDBRadioGroup>(), c.nome, c.legenda)
                .Data(fonte, c.coluna)
                .Set([=](TDBRadioGroup& g) {
                    g.SetItems(itens);
                    g.Values = valores;
                    g.SetColumns(3);
                });
        }
        case TipoControle::Caixa: {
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
                .MinWidth(320)
                .Enabled(false)
                .Set([](TDBLookupComboBox& b) { b.ReadOnly = true; });
        case TipoControle::Pesquisa:
            return ui::Make(slot<TSpeedButton>(), c.nome, u"..."_s).Hint(c.legenda).Set([](TSpeedButton& b) {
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
                g.SetItems({u"Código de Barra"_s, u"Linha Digitável"_s});
                g.SetColumns(2);
            });
        case TipoControle::Rotulo:
            return ui::Make(slot<TLabel>(), c.nome, c.legenda);
        }
        return ui::Stretch();
    }

    db::TDataSource* ds_;
    std::vector<std::shared_ptr<void>> slots_;
};

} // namespace

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(TComponent* owner)
    : TF_DetailGrid2(owner)
{
    build();
    FormCreate(this);
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate(QObject*)
{
    SQL_Boleto = u" SELECT /*PRG #6018 */ '/*DESCRICAO_CAMPO*/' DESCRICAO_CAMPO, '/*VALOR_CAMPO*/' "
                 "VALOR_CAMPO, '/*NOME_CAMPO*/' NOME_CAMPO    FROM DUAL "_s;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::build()
{
    setObjectName(u"F_Titulo_Pagar_Detalhe_Modalidade"_s);
    SetCaption(u"Modalidade de Pagamento"_s);
    resize(960, 700);
    DS_Titulo_Modalidade = new db::TDataSource(this);
    DS_Titulo_Modalidade->setObjectName(u"DS_Titulo_Modalidade"_s);
    Q_Grid = new db::TQuery(this);
    Q_Grid->setObjectName(u"Q_Grid"_s);
    Q_Grid->CachedUpdates = true;
    Q_Grid->BeforeInsert = [](db::TDataSet&) { Abort(); };
    DS_Grid = new db::TDataSource(this);
    DS_Grid->setObjectName(u"DS_Grid"_s);
    DS_Grid->SetDataSet(Q_Grid);

    ui::Add(ToolBar1, {ui::Make(B_AtualizaCadForn, u"B_AtualizaCadForn"_s, u"&Atualizar Fornecedor"_s),
                       ui::Make(B_Leitor, u"B_Leitor"_s, u"&Leitor"_s)});

    db::TDataSource* ds = DS_Titulo_Modalidade;
    ui::Lay(ClientArea,
            ui::Column({8, 8, 8, 8}, 6,
                       {ui::Row({0, 0, 0, 0}, 6,
                                {ui::Make(Label1, u"Label1"_s, u"&Banco Pagador"_s).Width(LarguraRotulo - 4),
                                 ui::Make(DBEdit2, u"DBEdit2"_s)
                                     .Data(ds, u"CODIGO_BANCO_MODALIDADE"_s)
                                     .Width(60)
                                     .LabelledBy(Label1),
                                 ui::Make(SpeedButton6, u"SpeedButton6"_s, u"..."_s)
                                     .Hint(u"Pesquisa Banco"_s)
                                     .Set([](TSpeedButton& b) { b.SetTabStop(false); }),
                                 ui::Make(SpeedButton7, u"SpeedButton7"_s, u"+"_s)
                                     .Hint(u"Cadastrar Bancos"_s)
                                     .Set([](TSpeedButton& b) { b.SetTabStop(false); }),
                                 ui::Make(DBText1, u"DBText1"_s).Data(ds, u"BANCO_MODALIDADE"_s).Stretch(1)}),
                        ui::Make(PageControl1, u"PageControl1"_s).Stretch(1)}));

    TTabSheet** membros[] = {&TabBrasil, &TabSantander, &tabBanrisul, &TabBradesco, &TabBradescoCNAB240,
                             &TabItau,   &TabReal,      &TabHSBC,     &TabUnibanco, &tabSafra,
                             &tabSofisa, &TabCitibank,  &TbSSicoob};
    MontaAba monta(ds);
    const std::vector<PaginaBanco>& paginas = PaginasBancos();
    for (std::size_t i = 0; i < std::size(Abas); ++i) {
        auto* aba = new TTabSheet(PageControl1, QString::fromUtf16(Abas[i].nome),
                                  QString::fromUtf16(Abas[i].legenda));
        *membros[i] = aba;
        abas_.push_back(aba);
        monta.monta(aba, paginas[i]);
    }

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
    paginasPix_ = {{cxTipoChave, memoChave, true},
                   {cxDBRG_tipo_chave_pix, DBM_chave_pix, false},
                   {ckb_Sofisa_tipo_chave_pix, edt_Sofisa_chave_pix, false},
                   {ckb_Banrisul_tipo_chave_pix, edt_Banrisul_chave_pix, false}};
    for (const PaginaPix& p : paginasPix_) {
        p.tipo->OnClick = [this, p](QObject*) {
            p.chave->SetMaxLength(LimiteChavePix(p.tipo->ItemIndex()));
            // only the user's choice empties the key, not the group showing a stored row
            if (p.limpaAoTrocar && p.tipo->isAncestorOf(QApplication::focusWidget()) && MainTable &&
                MainTable->State() != db::dsBrowse && !Campo(u"CHAVE_PIX"_s).IsNull())
                Campo(u"CHAVE_PIX"_s).Clear();
        };
        p.chave->OnKeyPress = [this, p](QObject*, QChar& tecla) {
            const QString texto = p.chave->Text();
            const QString novo = TeclaChavePix(p.tipo->ItemIndex(), texto, tecla);
            if (novo == texto) return;
            PoeEmEdicao();
            Campo(u"CHAVE_PIX"_s).SetAsString(novo);
            QTextCursor cursor = p.chave->textCursor();
            cursor.movePosition(QTextCursor::End);
            p.chave->setTextCursor(cursor);
        };
        if (p.chave == DBM_chave_pix)
            p.chave->OnExit = [this](QObject* s) { DBM_chave_pixExit(s); };
        else
            p.chave->OnExit = [this, p](QObject*) { ChecaChavePix(p); };
    }

    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
    DBEdit2->OnExit = [this](QObject* s) { DBEdit2Exit(s); };
    DBEdit2->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { DBEdit2KeyDown(s, k, m); };
    DBEdit19->OnExit = [this](QObject* s) { DBEdit19Exit(s); };
    SpeedButton6->OnClick = [this](QObject* s) { SpeedButton6Click(s); };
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
    for (const auto& [nome, handler] : cadastros)
        findChild<TSpeedButton*>(QString::fromUtf16(nome))->OnClick = [this, h = handler](QObject* s) {
            (this->*h)(s);
        };
}

db::TField& TF_Titulo_Pagar_Detalhe_Modalidade::Campo(const QString& nome) const
{
    return MainTable->FieldByName(nome);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PoeEmEdicao()
{
    if (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert) MainTable->Edit();
}

TTabSheet* TF_Titulo_Pagar_Detalhe_Modalidade::AbaDoBanco(int banco) const
{
    if (banco == 237) return leiaute_pagfor == u"CNAB 240"_s ? TabBradescoCNAB240 : TabBradesco;
    for (std::size_t i = 0; i < abas_.size(); ++i)
        if (Abas[i].banco == banco) return abas_[i];
    return nullptr;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    TTabSheet* aba = AbaDoBanco(int(Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger()));
    for (TTabSheet* t : abas_)
        t->SetTabVisible(t == aba);
    if (aba) PageControl1->SetActivePage(aba);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit2;
    if (Titulo.Q_Titulo_Modalidade) MainTable = Titulo.Q_Titulo_Modalidade;
    DS_Titulo_Modalidade->SetDataSet(MainTable);
    edtObservacaoPagFor->SetDataSource(Titulo.DS_TituloPagar);
    if (auto* finalidade = findChild<TDBRadioGroup*>(u"AdrockRadioGroup4"_s))
        finalidade->SetDataSource(Titulo.DS_TituloPagar);
    if (MainTable->State() == db::dsEdit) leiaute_pagfor = Campo(u"LEIAUTE_PAGFOR"_s).AsString();
    pnlPagadorItau->SetVisible(false);
    MostraTabBanco();
    TF_DetailGrid2::FormShow(Sender);
    B_Novo->SetEnabled(Titulo.utiliza_devolucao == 0);
    Novo1->SetEnabled(B_Novo->Enabled());
    Q_Grid->Close();

    const QString modalidade = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    const bool pix = modalidade == u"45"_s || modalidade == u"47"_s;
    if (!pix && !DBEdit19->text().isEmpty()) DBEdit19Exit(DBEdit19);
    for (TEdit* e : codigosBarra_)
        e->SetText(QString());
    for (TRadioGroup* g : gruposLeiaute_)
        g->SetItemIndex(0);
    pgFormaLancBradesco->SetActivePage(pgFormaLancBradesco->Pages(0));
    TabPix->SetTabVisible(false);

    if (MainTable->State() == db::dsInsert) {
        for (const auto& [coluna, doFornecedor] : ContaDoFornecedor) {
            db::TField& f = Campo(QString::fromUtf16(coluna));
            if (!f.IsNull()) continue;
            try {
                const QVariant v = BuscaCampo(u"NIMBO_MAT.FORNECEDOR"_s, QString::fromUtf16(doFornecedor),
                                              u"CODIGO_FORNECEDOR"_s, QString(), Titulo.codigo_fornecedor);
                if (!vazio(v)) f.SetAsString(v.toString());
            } catch (const std::exception&) {
                // a default that cannot be read leaves the column to the user
            }
        }
    }

    if (modalidade == u"45"_s || (modalidade == u"47"_s && MainTable->State() == db::dsEdit)) {
        for (const QString& c :
             {u"CODIGO_BANCO_FORNECEDOR"_s, u"BANCO_CREDITO"_s, u"CODIGO_AGENCIA_FORNECEDOR"_s,
              u"DIGITO_AGENCIA_FORNECEDOR"_s, u"CONTA_CORRENTE_FORNECEDOR"_s, u"DIGITO_CONTA_FORNECEDOR"_s})
            if (!Campo(c).IsNull()) Campo(c).Clear();
        const QStringList pixDoOutro = modalidade == u"45"_s ? QStringList{u"PIX_QRCODE"_s}
                                                             : QStringList{u"TIPO_CHAVE"_s, u"CHAVE_PIX"_s};
        for (const QString& c : pixDoOutro)
            if (!Campo(c).IsNull()) Campo(c).Clear();
    }

    B_AtualizaCadForn->SetEnabled(Titulo.codigo_favorecido == 0);

    if (Titulo.v_nota_entrada_fechado) {
        HabilitaControles(PageControl1, false);
        for (QWidget* w : std::initializer_list<QWidget*>{DBEdit2, SpeedButton6, SpeedButton7, B_Novo,
                                                          B_Grava, B_AtualizaCadForn, B_Leitor})
            w->setEnabled(false);
        Novo1->SetEnabled(false);
        Grava1->SetEnabled(false);
    }

    if (Titulo.codigo_favorecido > 0) {
        for (const QString& n : PesquisasFavorecido)
            if (auto* b = findChild<TSpeedButton*>(n)) b->SetEnabled(false);
        for (TDBEdit* e : findChildren<TDBEdit*>()) {
            if (ColunasFavorecido.contains(e->DataField(), Qt::CaseInsensitive)) e->SetReadOnly(true);
            if (e->ReadOnly()) e->SetColor(clBtnFace);
        }
        for (TDBRadioGroup* g : findChildren<TDBRadioGroup*>())
            if (g->DataField().compare(u"TIPO_PESSOA_FAVORECIDO"_s, Qt::CaseInsensitive) == 0)
                g->SetReadOnly(true);
    }

    NovoCodBanco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s).AsFloat();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) SpeedButton6->Click();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(QObject*)
{
    DBEdit2->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(
        QStringLiteral(R"(SELECT /*PRG #6018 */ Nome "Nome", Codigo_Banco "Código"
  FROM Nimbo_Fin.Banco
 WHERE REMESSA_PAGAMENTO_ELETRONICO is not null and Nome like :wordsearch )"));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    if (vazio(codigo)) return;
    PoeEmEdicao();
    Campo(u"CODIGO_BANCO_MODALIDADE"_s).SetAsString(codigo.toString());
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(QObject*)
{
    db::TField& banco = Campo(u"CODIGO_BANCO_MODALIDADE"_s);
    if (banco.IsNull() || banco.AsFloat() == 0) {
        MostraTabBanco();
        return;
    }
    if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) {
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
            const bool escreve = MainTable->State() == db::dsEdit || favorecido.IsNull();
            if (escreve && !favorecido.ReadOnly()) favorecido.SetAsString(q->Fields(0).AsString());
            MostraBancoCredito();
        }
    }
    const QVariant nome = BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s,
                                     u" REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL "_s, banco.AsFloat());
    const QVariant leiaute = BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"LEIAUTE_PAGFOR"_s, u"CODIGO_BANCO"_s,
                                        u" REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL "_s, banco.AsFloat());
    if (vazio(nome))
        Campo(u"BANCO_MODALIDADE"_s).Clear();
    else
        Campo(u"BANCO_MODALIDADE"_s).SetAsString(nome.toString());
    leiaute_pagfor = vazio(leiaute) ? QString() : leiaute.toString();
    if (leiaute_pagfor.trimmed().isEmpty()) {
        MessageDlg(BancoNaoLocalizado, mtError, {mbOK});
        for (TTabSheet* t : abas_)
            t->SetTabVisible(false);
        Abort();
    }
    MostraTabBanco();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraBancoCredito()
{
    db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
    const QVariant nome = banco.IsNull() ? QVariant()
                                         : BuscaCampo(u"NIMBO_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s,
                                                      QString(), banco.AsFloat());
    if (vazio(nome))
        Campo(u"BANCO_CREDITO"_s).Clear();
    else
        Campo(u"BANCO_CREDITO"_s).SetAsString(nome.toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit19Exit(QObject*)
{
    if (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert) MostraBancoCredito();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ChecaChavePix(const PaginaPix& pagina)
{
    const QString erro = ErroChavePix(pagina.tipo->ItemIndex(), pagina.chave->Text());
    if (!erro.isEmpty()) {
        MessageDlg(erro, mtError, {mbOK});
        Abort();
    }
    const QString chave = ChavePixNormalizada(pagina.chave->Text());
    if (chave != Campo(u"CHAVE_PIX"_s).AsString() && !(chave.isEmpty() && Campo(u"CHAVE_PIX"_s).IsNull())) {
        PoeEmEdicao();
        Campo(u"CHAVE_PIX"_s).SetAsString(chave);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBM_chave_pixExit(QObject*)
{
    ChecaChavePix(paginasPix_[1]);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    if (Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger() == 41) {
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

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(QObject* Sender)
{
    if (Campo(u"MODALIDADE_PAGAMENTO"_s).AsString() == u"45"_s) DBM_chave_pixExit(DBM_chave_pix);
    if (Titulo.utiliza_devolucao != 1) {
        TF_DetailGrid2::B_GravaClick(Sender);
        return;
    }
    DBM_chave_pixExit(DBM_chave_pix);
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
        // what is applied is written: closing must not offer to write it again
        MainTable->CommitUpdates();
    } catch (...) {
        if (MainTable->State() == db::dsBrowse) MainTable->Edit();
        throw;
    }
    Close();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos)
{
    if (!MainTable || (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert)) return;
    if (!Q_Grid->Active() || Q_Grid->IsEmpty()) return;
    auto escreve = [this] {
        const QString nome = Q_Grid->FieldByName(u"NOME_CAMPO"_s).AsString().trimmed();
        if (nome.isEmpty()) return;
        Campo(nome).SetAsString(Q_Grid->FieldByName(u"VALOR_CAMPO"_s).AsString());
    };
    if (!todosCampos) {
        escreve();
        return;
    }
    for (Q_Grid->First(); !Q_Grid->Eof(); Q_Grid->Next())
        escreve();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AbreCadastroBancos()
{
    F_Banco = Create<TF_Banco>(Application);
    struct Libera
    {
        ~Libera() { FreeAndNil(F_Banco); }
    } libera;
    F_Banco->ShowModal();
}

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
