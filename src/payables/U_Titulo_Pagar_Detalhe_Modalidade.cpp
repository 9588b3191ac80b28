#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Types.h"
#include "src/banking/U_Banco.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/payables/ChavePix.h"
#include "src/payables/ValoresModalidade.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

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
    const char16_t* sufixo;   // of the favoured-account edits' names
    const char16_t* pesquisa; // the favoured-bank search button
};

const AbaBanco Abas[] = {
    {u"TabBrasil", u"Banco do Brasil", 1, u"BB", u"psqBancoBB1"},
    {u"TabSantander", u"Santander", 33, u"Santander", u"psqBancoSantander1"},
    {u"tabBanrisul", u"Banrisul", 41, u"Banrisul", u"btnBanrisulBancoFornecedor"},
    {u"TabBradesco", u"Bradesco", 237, u"PagFor", u"SpeedButton29"},
    {u"TabBradescoCNAB240", u"Bradesco", 237, u"Bradesco", u"psqBancoBradesco"},
    {u"TabItau", u"Itaú", 341, u"Itau", u"psqBancoItau1"},
    {u"TabReal", u"Banco Real", 356, u"Real", u"psqBancoReal1"},
    {u"TabHSBC", u"HSBC", 399, u"HSBC", u"SpeedButton2"},
    {u"TabUnibanco", u"Unibanco", 409, u"Unb", u"psqBancoUnb1"},
    {u"tabSafra", u"Safra", 422, u"Safra", u"btnSafraBancoFornecedor"},
    {u"tabSofisa", u"Sofisa", 637, u"Sofisa", u"btnSofisaBancoFornecedor"},
    {u"TabCitibank", u"CitiBank", 745, u"Ctb", u"psqBancoCtb1"},
    {u"TbSSicoob", u"SICOOB", 756, u"Sicoob", u"SpeedButton8"},
};

// The slip entry of each bank page: its bar-code edit (none where the page reads only the line) and
// the layout groups that choose between the bar code and the typeable line.
struct EntradaBoleto
{
    const char16_t* aba;
    const char16_t* edicao;
    const char16_t* grupo;
};

const EntradaBoleto Boletos[] = {
    {u"TabBradesco", u"ed_Codigo_Barra", u"rg_Linha_Barra"},
    {u"TabHSBC", u"edtCodBarHSBC", u"rgTipoLayoutHSBC"},
    {u"TabBrasil", u"edtCodBarBB", u"rgTipoLayoutBB"},
    {u"TabReal", u"edtCodBarReal", u"rgTipoLayoutReal"},
    {u"TabUnibanco", u"edtCodBarUnb", u"rgTipoLayoutUnb"},
    {u"TabCitibank", u"edtCodBarCtb", u"rgTipoLayoutCtb"},
    {u"TabItau", u"edtCodBarItau", u"rgTipoLayoutItau"},
    {u"TabSantander", u"edtCodBarSantander", u"rgTipoLayoutSantander"},
    {u"TabBradescoCNAB240", u"edtCodBarBradesco", u"rgTipoLayoutBradesco"},
    {u"TbSSicoob", nullptr, u"RdGTipoLayoutSicoob"},
    {u"TbSSicoob", nullptr, u"RdGTipoLayoutTributosSicoob"},
    {u"TabSantander", nullptr, u"rgTipoLayoutSantanderCtaTriComCodigoBarra"},
    {u"TabBradescoCNAB240", nullptr, u"rgTipoLayoutBradescoCtaTriComCodigoBarra"},
};

bool vazio(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

TDBEdit* edita(QWidget* pai, const QString& nome, db::TDataSource* ds, const QString& campo, int largura)
{
    auto* e = new TDBEdit(pai, nome);
    e->SetDataSource(ds);
    e->SetDataField(campo);
    if (largura) e->setFixedWidth(largura);
    return e;
}

TSpeedButton* botao(QWidget* pai, const QString& nome, const QString& dica)
{
    auto* b = new TSpeedButton(pai, nome, u"..."_s);
    b->SetHint(dica);
    b->SetTabStop(false);
    return b;
}

TDBRadioGroup* grupo(QWidget* pai, const QString& nome, const QString& legenda, db::TDataSource* ds,
                     const QString& campo, const QStringList& itens, const QStringList& valores)
{
    auto* g = new TDBRadioGroup(pai, nome, legenda);
    g->SetItems(itens);
    g->Values = valores;
    int maior = 0;
    for (const QString& i : itens)
        maior = std::max(maior, int(i.size()));
    g->SetColumns(itens.size() > 3 && maior <= 24 ? 2 : 1);
    g->SetDataSource(ds);
    g->SetDataField(campo);
    return g;
}

// A page's contents scroll, so that the tallest bank page fits a small screen.
QWidget* conteudoRolavel(QWidget* pagina)
{
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(2, 2, 2, 2);
    auto* rolagem = new QScrollArea(pagina);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = new QWidget(rolagem);
    rolagem->setWidget(conteudo);
    l->addWidget(rolagem);
    return conteudo;
}

QString legendaDaColuna(const QString& coluna)
{
    static const QHash<QString, QString> legendas = {
        {u"TIPO_CONTA"_s, u"Tipo de Conta"_s},
        {u"TIPO_DOCUMENTO"_s, u"Tipo de Documento"_s},
        {u"CAMPO_LIVRE"_s, u"DOC/TED"_s},
        {u"FINALIDADE_DOC"_s, u"Finalidade"_s},
        {u"CODIGO_COMPENSACAO"_s, u"Câmara de Compensação"_s},
        {u"TIPO_CONTRIBUINTE"_s, u"Tipo Contribuinte"_s},
        {u"NUMERO_PARCELA_NOTIFICACAO"_s, u"Parcela"_s},
        {u"INDICATIVO_FORMA_PAGAMENTO"_s, u"Forma de Pagamento"_s},
        {u"COMP_TIPO_SERVICO"_s, u"Tipo de Serviço"_s},
        {u"FINALIDADE_TED"_s, u"Finalidade TED"_s},
    };
    return legendas.value(coluna, coluna);
}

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
    resize(900, 620);
    DS_Titulo_Modalidade = new db::TDataSource(this);
    DS_Titulo_Modalidade->setObjectName(u"DS_Titulo_Modalidade"_s);
    Q_Grid = new db::TQuery(this);
    Q_Grid->setObjectName(u"Q_Grid"_s);
    Q_Grid->CachedUpdates = true;
    Q_Grid->BeforeInsert = [](db::TDataSet&) { Abort(); };
    DS_Grid = new db::TDataSource(this);
    DS_Grid->setObjectName(u"DS_Grid"_s);
    DS_Grid->SetDataSet(Q_Grid);

    B_AtualizaCadForn = new TSpeedButton(ToolBar1, u"B_AtualizaCadForn"_s, u"&Atualizar Fornecedor"_s);
    B_Leitor = new TSpeedButton(ToolBar1, u"B_Leitor"_s, u"&Leitor"_s);

    db::TDataSource* ds = DS_Titulo_Modalidade;
    QWidget* area = ClientArea;
    auto* topo = new QHBoxLayout();
    Label1 = new TLabel(area, u"Label1"_s, u"&Banco Pagador"_s);
    DBEdit2 = edita(area, u"DBEdit2"_s, ds, u"CODIGO_BANCO_MODALIDADE"_s, 60);
    Label1->SetFocusControl(DBEdit2);
    SpeedButton6 = botao(area, u"SpeedButton6"_s, u"Pesquisa Banco"_s);
    SpeedButton7 = botao(area, u"SpeedButton7"_s, u"Cadastrar Bancos"_s);
    SpeedButton7->SetCaption(u"+"_s);
    DBText1 = new TDBText(area, u"DBText1"_s);
    DBText1->SetDataSource(ds);
    DBText1->SetDataField(u"BANCO_MODALIDADE"_s);
    topo->addWidget(Label1);
    topo->addWidget(DBEdit2);
    topo->addWidget(SpeedButton6);
    topo->addWidget(SpeedButton7);
    topo->addWidget(DBText1, 1);

    PageControl1 = new TPageControl(area, u"PageControl1"_s);
    TTabSheet** membros[] = {&TabBrasil, &TabSantander, &tabBanrisul, &TabBradesco, &TabBradescoCNAB240,
                             &TabItau,   &TabReal,      &TabHSBC,     &TabUnibanco, &tabSafra,
                             &tabSofisa, &TabCitibank,  &TbSSicoob};
    QHash<QString, QWidget*> conteudos;
    QHash<QString, QGridLayout*> campos, grades;
    int i = 0;
    for (const AbaBanco& a : Abas) {
        auto* aba = new TTabSheet(PageControl1, QString::fromUtf16(a.nome), QString::fromUtf16(a.legenda));
        *membros[i++] = aba;
        abas_.push_back(aba);
        QWidget* pagina = aba;
        // The tabs with sub-pages keep the favoured party's data on the first one.
        if (aba == TabBradescoCNAB240 || aba == TabItau || aba == tabSofisa) {
            auto* l = new QVBoxLayout(aba);
            l->setContentsMargins(2, 2, 2, 2);
            auto* sub = new TPageControl(aba, u"PageControl"_s + QString::fromUtf16(a.sufixo));
            l->addWidget(sub);
            pagina = new TTabSheet(sub, u"tabCredito"_s + QString::fromUtf16(a.sufixo), u"Crédito"_s);
            if (aba == TabBradescoCNAB240) {
                PageControlBradescoCNAB240 = sub;
                TabPix = new TTabSheet(sub, u"TabPix"_s, u"Pix"_s);
            } else if (aba == TabItau) {
                PageControlItau = sub;
                tbPIX = new TTabSheet(sub, u"tbPIX"_s, u"Pix"_s);
            } else {
                PageControlSofisa = sub;
                tabSofisaPIX = new TTabSheet(sub, u"tabSofisaPIX"_s, u"PIX"_s);
            }
        }
        QWidget* c = conteudoRolavel(pagina);
        auto* coluna = new QVBoxLayout(c);
        auto* g = new QGridLayout();
        auto* grupos = new QGridLayout();
        grupos->setColumnStretch(0, 1);
        grupos->setColumnStretch(1, 1);
        coluna->addLayout(g);
        coluna->addLayout(grupos);
        coluna->addStretch(1);
        const QString s = QString::fromUtf16(a.sufixo);
        auto* lValor = new TLabel(c, u"lbl"_s + s + u"Valor"_s, u"Valor"_s);
        auto* eValor = edita(c, u"edt"_s + s + u"Valor"_s, ds, u"VALOR"_s, 120);
        lValor->SetFocusControl(eValor);
        auto* lNome = new TLabel(c, u"lbl"_s + s + u"Favorecido"_s, u"Favorecido"_s);
        auto* eNome = edita(c, u"edt"_s + s + u"Favorecido"_s, ds, u"RAZAO_SOCIAL_FAVORECIDO"_s, 0);
        eNome->SetMaxLength(60);
        lNome->SetFocusControl(eNome);
        const ListaValores& pessoa = ListaTipoPessoa();
        QStringList itens, valores;
        for (const ValorCodificado& v : pessoa.valores) {
            itens << v.legenda;
            valores << v.valor;
        }
        auto* gPessoa =
            grupo(c, u"rg"_s + s + u"TipoPessoa"_s, u"Tipo Pessoa"_s, ds, pessoa.coluna, itens, valores);
        gPessoa->SetColumns(2);
        auto* lDoc = new TLabel(c, u"lbl"_s + s + u"CnpjCpf"_s, u"CNPJ/CPF"_s);
        auto* eDoc = edita(c, u"edt"_s + s + u"CnpjCpfFavorecido"_s, ds, u"CNPJ_CPF_FAVORECIDO"_s, 140);
        eDoc->SetMaxLength(14);
        lDoc->SetFocusControl(eDoc);
        auto* lBanco = new TLabel(c, u"lbl"_s + s + u"Banco"_s, u"Banco"_s);
        auto* eBanco = edita(c, aba == TabBradesco ? u"DBEdit19"_s : u"edt"_s + s + u"BancoFornecedor"_s, ds,
                             u"CODIGO_BANCO_FORNECEDOR"_s, 60);
        if (aba == TabBradesco) DBEdit19 = eBanco;
        lBanco->SetFocusControl(eBanco);
        auto* bBanco = botao(c, QString::fromUtf16(a.pesquisa), u"Pesquisa Banco"_s);
        auto* tBanco = new TDBText(c, u"txt"_s + s + u"BancoCredito"_s);
        tBanco->SetDataSource(ds);
        tBanco->SetDataField(u"BANCO_CREDITO"_s);
        auto* lAg = new TLabel(c, u"lbl"_s + s + u"Agencia"_s, u"Agência"_s);
        auto* eAg = edita(c, u"edt"_s + s + u"AgenciaFornecedor"_s, ds, u"CODIGO_AGENCIA_FORNECEDOR"_s, 80);
        auto* eAgD =
            edita(c, u"edt"_s + s + u"DigitoAgenciaFornecedor"_s, ds, u"DIGITO_AGENCIA_FORNECEDOR"_s, 30);
        eAgD->SetMaxLength(2);
        lAg->SetFocusControl(eAg);
        auto* lCc = new TLabel(c, u"lbl"_s + s + u"Conta"_s, u"Conta Corrente"_s);
        auto* eCc =
            edita(c, u"edt"_s + s + u"ContaCorrenteFornecedor"_s, ds, u"CONTA_CORRENTE_FORNECEDOR"_s, 120);
        auto* eCcD =
            edita(c, u"edt"_s + s + u"DigitoContaCorrenteFornecedor"_s, ds, u"DIGITO_CONTA_FORNECEDOR"_s, 30);
        eCcD->SetMaxLength(2);
        lCc->SetFocusControl(eCc);

        g->addWidget(lValor, 0, 0);
        g->addWidget(eValor, 0, 1, 1, 2);
        g->addWidget(lNome, 1, 0);
        g->addWidget(eNome, 1, 1, 1, 4);
        g->addWidget(lDoc, 2, 0);
        g->addWidget(eDoc, 2, 1, 1, 2);
        g->addWidget(gPessoa, 2, 3, 2, 1, Qt::AlignLeft);
        gPessoa->setMinimumWidth(200);
        g->addWidget(lBanco, 3, 0);
        g->addWidget(eBanco, 3, 1);
        g->addWidget(bBanco, 3, 2);
        g->addWidget(tBanco, 4, 3, 1, 2);
        g->addWidget(lAg, 4, 0);
        g->addWidget(eAg, 4, 1);
        g->addWidget(eAgD, 4, 2);
        g->addWidget(lCc, 5, 0);
        g->addWidget(eCc, 5, 1);
        g->addWidget(eCcD, 5, 2);
        g->setColumnStretch(4, 1);
        bBanco->setObjectName(QString::fromUtf16(a.pesquisa));
        conteudos.insert(aba->objectName(), c);
        campos.insert(aba->objectName(), g);
        grades.insert(aba->objectName(), grupos);
    }
    pnlPagadorItau = new TPanel(conteudos.value(u"TabItau"_s), u"pnlPagadorItau"_s);
    campos.value(u"TabItau"_s)->addWidget(pnlPagadorItau, 6, 0, 1, 5);
    edtObservacaoPagFor = edita(conteudos.value(u"TabSantander"_s), u"edtObservacaoPagFor"_s, nullptr,
                                u"OBSERVACAO_PAGFOR"_s, 0);
    {
        QGridLayout* g = campos.value(u"TabSantander"_s);
        auto* l = new TLabel(conteudos.value(u"TabSantander"_s), u"lblObservacaoPagFor"_s, u"Observação"_s);
        l->SetFocusControl(edtObservacaoPagFor);
        g->addWidget(l, 6, 0);
        g->addWidget(edtObservacaoPagFor, 6, 1, 1, 4);
    }

    QHash<QString, int> posicao;
    for (const EntradaBoleto& b : Boletos) {
        const QString aba = QString::fromUtf16(b.aba);
        QWidget* c = conteudos.value(aba);
        auto* caixa = new TGroupBox(c, u"gb_"_s + QString::fromUtf16(b.grupo), u"Boleto"_s);
        auto* h = new QHBoxLayout(caixa);
        auto* g = new TRadioGroup(caixa, QString::fromUtf16(b.grupo), u"Leiaute"_s);
        g->SetItems({u"Código de Barra"_s, u"Linha Digitável"_s});
        g->SetColumns(2);
        h->addWidget(g);
        if (b.edicao) {
            auto* e = new TEdit(caixa, QString::fromUtf16(b.edicao));
            e->SetMaxLength(48);
            h->addWidget(e, 1);
            codigosBarra_.push_back(e);
        }
        gruposLeiaute_.push_back(g);
        const int n = posicao[aba]++;
        grades.value(aba)->addWidget(caixa, n / 2, n % 2);
    }

    // The coded columns' groups, each on its bank's first page, two to a row.
    for (const ListaValores& lista : ListasValoresModalidade()) {
        if (lista.valores.empty()) continue;
        QStringList itens, valores;
        for (const ValorCodificado& v : lista.valores) {
            itens << v.legenda;
            valores << v.valor;
        }
        for (int k = 0; k < lista.controles.size(); ++k) {
            const QString& aba = lista.abas[k];
            QWidget* c = conteudos.value(aba);
            if (!c || c->findChild<QWidget*>(lista.controles[k])) continue;
            // The second purpose of the PagFor DOC page is the payable's own column, bound at show.
            db::TDataSource* fonte = lista.controles[k] == u"AdrockRadioGroup4"_s ? nullptr : ds;
            auto* gr = grupo(c, lista.controles[k], legendaDaColuna(lista.coluna), fonte, lista.coluna, itens,
                             valores);
            const int n = posicao[aba]++;
            grades.value(aba)->addWidget(gr, n / 2, n % 2);
        }
    }
    for (const CaixaMarcacao& cx : CaixasPagamentoFgts()) {
        QWidget* c = conteudos.value(cx.aba);
        if (!c) continue;
        auto* b = new TDBCheckBox(c, cx.controle, u"Pagamento FGTS"_s);
        b->ValueChecked = cx.marcado;
        b->ValueUnchecked = cx.desmarcado;
        b->SetDataSource(ds);
        b->SetDataField(u"PAGAMENTO_FGTS"_s);
        const int n = posicao[cx.aba]++;
        grades.value(cx.aba)->addWidget(b, n / 2, n % 2);
    }

    // PIX pages: the key type, the key and, where the bank reads one, the QR code.
    QStringList tipos, codigos;
    for (int k = 0; k < QuantidadeTiposChave(true); ++k) {
        tipos << TipoChaveDoIndice(k).legenda;
        codigos << TipoChaveDoIndice(k).valor;
    }
    auto paginaPix = [&](QWidget* pagina, const QString& nTipo, const QString& nChave, const QString& nQr,
                         bool banrisul) {
        QWidget* c = pagina;
        QGridLayout* g = nullptr;
        if (banrisul) {
            g = new QGridLayout(pagina);
        } else {
            c = conteudoRolavel(pagina);
            g = new QGridLayout(c);
        }
        const int quantos = QuantidadeTiposChave(banrisul);
        auto* tipo = grupo(c, nTipo, u"Tipo Chave"_s, ds, u"TIPO_CHAVE"_s, tipos.mid(0, quantos),
                           codigos.mid(0, quantos));
        tipo->SetColumns(3);
        auto* lChave = new TLabel(c, u"lbl_"_s + nChave, u"Chave PIX"_s);
        auto* chave = new TDBMemo(c, nChave);
        chave->SetDataSource(ds);
        chave->SetDataField(u"CHAVE_PIX"_s);
        chave->setFixedHeight(44);
        lChave->SetFocusControl(chave);
        g->addWidget(tipo, 0, 0, 1, 2);
        g->addWidget(lChave, 1, 0, Qt::AlignTop);
        g->addWidget(chave, 1, 1);
        TDBMemo* qr = nullptr;
        if (!nQr.isEmpty()) {
            auto* lQr = new TLabel(c, u"lbl_"_s + nQr, u"PIX QR Code"_s);
            qr = new TDBMemo(c, nQr);
            qr->SetDataSource(ds);
            qr->SetDataField(u"PIX_QRCODE"_s);
            qr->SetMaxLength(500);
            qr->setFixedHeight(80);
            lQr->SetFocusControl(qr);
            g->addWidget(lQr, 2, 0, Qt::AlignTop);
            g->addWidget(qr, 2, 1);
        }
        g->setRowStretch(3, 1);
        g->setColumnStretch(1, 1);
        return std::tuple{tipo, chave, qr};
    };
    std::tie(cxTipoChave, memoChave, memoQRCode) =
        paginaPix(tbPIX, u"cxTipoChave"_s, u"memoChave"_s, u"memoQRCode"_s, false);
    std::tie(cxDBRG_tipo_chave_pix, DBM_chave_pix, DBM_pix_qrcode) =
        paginaPix(TabPix, u"cxDBRG_tipo_chave_pix"_s, u"DBM_chave_pix"_s, u"DBM_pix_qrcode"_s, false);
    std::tie(ckb_Sofisa_tipo_chave_pix, edt_Sofisa_chave_pix, edt_sofisa_pix_qrcode) =
        paginaPix(tabSofisaPIX, u"ckb_Sofisa_tipo_chave_pix"_s, u"edt_Sofisa_chave_pix"_s,
                  u"edt_sofisa_pix_qrcode"_s, false);
    pnlBanrisulPix = new TPanel(conteudos.value(u"tabBanrisul"_s), u"pnlBanrisulPix"_s);
    grades.value(u"tabBanrisul"_s)->addWidget(pnlBanrisulPix, 40, 0, 1, 2);
    TDBMemo* semQr = nullptr;
    std::tie(ckb_Banrisul_tipo_chave_pix, edt_Banrisul_chave_pix, semQr) = paginaPix(
        pnlBanrisulPix, u"ckb_Banrisul_tipo_chave_pix"_s, u"edt_Banrisul_chave_pix"_s, QString(), true);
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

    auto* l = new QVBoxLayout(area);
    l->setContentsMargins(8, 8, 8, 8);
    l->addLayout(topo);
    l->addWidget(PageControl1, 1);

    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
    DBEdit2->OnExit = [this](QObject* s) { DBEdit2Exit(s); };
    DBEdit2->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { DBEdit2KeyDown(s, k, m); };
    DBEdit19->OnExit = [this](QObject* s) { DBEdit19Exit(s); };
    SpeedButton6->OnClick = [this](QObject* s) { SpeedButton6Click(s); };
    SpeedButton7->OnClick = [this](QObject* s) { SpeedButton5Click(s); };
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
    PageControlBradescoCNAB240->SetActivePage(PageControlBradescoCNAB240->Pages(0));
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
        for (const AbaBanco& a : Abas)
            if (auto* b = findChild<TSpeedButton*>(QString::fromUtf16(a.pesquisa))) b->SetEnabled(false);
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
