// The payment modality's dispatcher: for the record's paying bank and form of launching, the
// sub-page shown, the favoured-party and tax panels, captions, the options and edits the code
// allows, a few default columns, and at the end the favoured party, drawer and payer of a new
// record. Codes are compared as the exact text stored ("01" is not "1").

#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QAbstractButton>

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

namespace {

// One row of a bank's table: the codes it lists, then per sub-page 'A' active (and its tab
// shown), '+' tab shown, '-' tab hidden, ' ' unchanged; the favoured name and data panels 1 shown,
// 0 hidden, -1 unchanged.
struct LinhaDespacho
{
    const char16_t* codigos;
    const char* paginas;
    int nome;
    int dados;
};

bool listaCodigos(const char16_t* codigos, const QString& codigo)
{
    return QString::fromUtf16(codigos).split(u' ').contains(codigo);
}

// One row of a tax table: the codes, the panels ('+' shown, '-' hidden, ' ' unchanged, in the
// order of the bank's panel list), the Exercise caption (null leaves it) and the reference label and
// edit ('+' enabled, '-' disabled, ' ' unchanged).
struct LinhaTributo
{
    const char16_t* codigos;
    const char* paineis;
    const char16_t* exercicio;
    char referencia;
};

} // namespace

QVariant TF_Titulo_Pagar_Detalhe_Modalidade::ColunaTitulo(const QString& nome) const
{
    db::TDataSet* d = Titulo.DS_TituloPagar ? Titulo.DS_TituloPagar->DataSet() : nullptr;
    if (!d || !d->Active() || d->IsEmpty()) return {};
    db::TField* f = d->FindField(nome);
    return f && !f->IsNull() ? f->Value() : QVariant();
}

namespace {

class Despacho
{
public:
    explicit Despacho(QObject* dono) : dono_(dono) {}

    template <class T = QWidget> T* w(const QString& nome) const { return dono_->findChild<T*>(nome); }

    void mostra(const QString& nome, bool sim) const
    {
        if (auto* c = w(nome)) c->setVisible(sim);
    }
    void habilita(const QString& nome, bool sim) const
    {
        if (auto* c = w(nome)) c->setEnabled(sim);
    }
    void pagina(const QString& nome, char estado) const
    {
        auto* t = w<TTabSheet>(nome);
        if (!t || estado == ' ') return;
        if (estado == '-') {
            t->SetTabVisible(false);
            return;
        }
        t->SetTabVisible(true);
        if (estado == 'A')
            if (TPageControl* c = t->PageControl()) c->SetActivePage(t);
    }
    void legenda(const QString& nome, const QString& texto) const
    {
        if (auto* t = w<TTabSheet>(nome)) t->SetCaption(texto);
    }
    void rotulo(const QString& nome, const QString& texto) const
    {
        if (auto* l = w<TLabel>(nome)) l->SetCaption(texto);
    }
    // The row of the table that lists the code, applied; -1 when none does.
    int linhas(const QStringList& paginas, const QString& nome, const QString& dados,
               std::initializer_list<LinhaDespacho> tabela, const QString& codigo) const
    {
        int i = 0;
        for (const LinhaDespacho& l : tabela) {
            if (listaCodigos(l.codigos, codigo)) {
                for (int p = 0; p < paginas.size(); ++p)
                    pagina(paginas[p], l.paginas[p]);
                if (l.nome >= 0) mostra(nome, l.nome == 1);
                if (l.dados >= 0) mostra(dados, l.dados == 1);
                return i;
            }
            ++i;
        }
        return -1;
    }
    void tributos(const QStringList& paineis, const QString& exercicio, const QString& rotuloRef,
                  const QString& edicaoRef, std::initializer_list<LinhaTributo> tabela,
                  const QString& codigo) const
    {
        for (const LinhaTributo& l : tabela) {
            if (!listaCodigos(l.codigos, codigo)) continue;
            for (int p = 0; p < paineis.size(); ++p)
                if (l.paineis[p] != ' ') mostra(paineis[p], l.paineis[p] == '+');
            if (l.exercicio) rotulo(exercicio, QString::fromUtf16(l.exercicio));
            if (l.referencia != ' ') {
                habilita(rotuloRef, l.referencia == '+');
                habilita(edicaoRef, l.referencia == '+');
            }
            return;
        }
    }
    // Options of a radio group enabled for the codes of their row; the others keep their state.
    void opcoes(const QString& grupo, std::initializer_list<std::pair<int, const char16_t*>> tabela,
                const QString& codigo) const
    {
        auto* g = w<TRadioGroup>(grupo);
        if (!g) return;
        for (const auto& [i, codigos] : tabela)
            if (QAbstractButton* b = g->Buttons(i)) b->setEnabled(listaCodigos(codigos, codigo));
        g->update();
    }

private:
    QObject* dono_;
};

const QString SemCodigoBarras = u"Tributos e Impostos SEM código de barras - "_s;

QString exercicioEntreAspas(const QString& formato)
{
    return u"Exercício (\""_s + formato + u"\")"_s;
}

} // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::PageControl1Change(QObject*)
{
    MostraTabModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabModalidade()
{
    if (!MainTable || !MainTable->Active()) return;
    Despacho d(this);
    TabPix->SetTabVisible(false);
    d.mostra(u"pnlObservacao"_s, false);

    const QString codigo = Campo(u"MODALIDADE_PAGAMENTO"_s).AsString();
    switch (Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger()) {
    case 1:
        DespachaBrasil(codigo);
        break;
    case 33:
        DespachaSantander(codigo);
        break;
    case 341:
        DespachaItau(codigo);
        break;
    case 356:
        DespachaReal(codigo);
        break;
    case 409:
        DespachaUnibanco(codigo);
        break;
    case 237:
        if (leiaute_pagfor == u"CNAB 240"_s)
            DespachaBradesco(codigo);
        else
            DespachaPagFor(codigo);
        break;
    case 41:
        MostraTabBanrisul();
        LimpaCamposBanrisul();
        break;
    case 422:
        MostraTabSafra();
        LimpaCamposSafra();
        break;
    case 637:
        MostraTabSofisa();
        LimpaCamposSofisa();
        break;
    case 745:
        DespachaCitibank(codigo);
        break;
    case 756:
        MostraTabSicoob();
        LimpaCamposSicoob();
        break;
    default:
        break;
    }
    PreencheFavorecido();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DespachaBrasil(const QString& codigo)
{
    Despacho d(this);
    const QStringList paginas{u"TabCreditoCCBB"_s, u"TabDupBancariaBB"_s, u"TabTributoBB"_s};
    const bool fgts = Campo(u"PAGAMENTO_FGTS"_s).AsInteger() == 1;
    const int linha = d.linhas(paginas, u"pnlFavorecidoBB"_s, u"pnlDadosFavorecidoBB"_s,
                               {{u"01 02 03 04 05 10", "A--", 1, 1},
                                {u"30 31", "-A-", 1, 1},
                                {u"11", "-A ", 1, 0},
                                {u"16 17 18 21 22 23 24", "--A", 0, 0}},
                               codigo);
    const QStringList tributos{u"pnlParcelaTributoBB"_s, u"pnlReceitaTributoBB"_s,
                               u"pnlValorOutrasEntidadesBB"_s, u"pnlIeTributoBB"_s,
                               u"pnlDividaAtivaTributoBB"_s};
    if (linha == 1) MontaGridCamposBoleto();
    if (linha == 2) {
        d.pagina(u"TabTributoBB"_s, fgts ? '+' : '-');
        d.mostra(u"pnlFGTSBB"_s, fgts);
        for (const QString& p : tributos + QStringList{u"pnlDataExercicioBB"_s, u"pnlTipoServicoTributoBB"_s})
            d.mostra(p, false);
        if (!fgts && Editando()) Campo(u"FINALIDADE_DOC"_s).SetAsString(u"98"_s);
        MontaGridCamposBoleto();
    }
    if (linha == 3) {
        d.mostra(u"pnlFGTSBB"_s, false);
        d.mostra(u"pnlTipoServicoTributoBB"_s, false);
        d.mostra(u"pnlDataExercicioBB"_s, true);
        d.tributos(tributos, u"lblExercicioBB"_s, {}, {},
                   {{u"16", "--+--", u"Exercício (DDMMAAAA)", ' '},
                    {u"17", "--+--", u"Exercício (MMAAAA)", ' '},
                    {u"18", "-++--", u"Exercício (MMAAAA)", ' '},
                    {u"21", "---+-", u"Exercício (MMAAAA) / N° Parcela", ' '},
                    {u"22 23 24", "+-+++", u"Exercício (MMAAAA)", ' '}},
                   codigo);
    }
    d.habilita(u"dbeCodBancoForn"_s, codigo != u"10"_s);
    for (const QString& e : {u"dbAgFornBB"_s, u"dbDigAgFornBB"_s, u"dbCcFornBB"_s, u"dbDigCcFornBB"_s})
        d.habilita(e, codigo != u"02"_s && codigo != u"10"_s);
    if (auto* g = d.w<TRadioGroup>(u"rgTipoServicoBB"_s))
        if (QAbstractButton* b = g->Buttons(0)) b->setEnabled(codigo != u"05"_s);
    d.habilita(u"rgTipoServicoDupBB"_s, codigo != u"30"_s && codigo != u"31"_s);
    d.mostra(u"pnlTipoServPagBB"_s, codigo != u"04"_s);
    d.mostra(u"ckPagFGTSBB"_s, codigo == u"11"_s);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DespachaSantander(const QString& codigo)
{
    Despacho d(this);
    QString texto;
    if (auto* combo = d.w<TComboBox>(u"dbFormaLancamentoSantander"_s)) texto = combo->Text();
    if (texto.isEmpty()) texto = Campo(u"DESCRICAO_MODALIDADE"_s).AsString();
    PageControl1->SetActivePage(TabSantander);
    bool observacao = false;

    const QStringList paginas{u"TabCreditoCCSantander"_s, u"TabDupBancariaSantander"_s,
                              u"TabTributoSantander"_s, u"TabIpvaSantander"_s,
                              u"TabContasTributosComCodigoBarrasSantander"_s};
    const int linha = d.linhas(paginas, u"pnlFavorecidoSantander"_s, u"pnlDadosFavorecidoSantander"_s,
                               {{u"01 05 10", "A----", 1, 1},
                                {u"03", "A----", 1, 1},
                                {u"20", "A----", 1, 1},
                                {u"35", "A----", 1, 1},
                                {u"11", "----A", 1, 1},
                                {u"16 17 18 22 23 24", "--A--", 0, 0},
                                {u"25 26 27", "---A-", 0, 0},
                                {u"30 31", "-A---", 1, 1}},
                               codigo);
    const bool contaCamara = linha == 1;
    switch (linha) {
    case 0:
    case 1:
    case 2:
    case 3:
        d.legenda(paginas[0], texto);
        if (linha <= 1) d.mostra(u"pnlFGTSSantander"_s, false);
        d.mostra(u"pnlTipoContaSantander"_s, contaCamara);
        d.mostra(u"pnlCamaraCompensacaoSantander"_s, contaCamara);
        d.mostra(u"pnlTipoServicoSantander"_s, true);
        observacao = linha != 3;
        break;
    case 4:
        d.legenda(paginas[4], texto);
        AlternaLayoutContaTributo(u"B"_s);
        if (Editando()) Campo(u"FINALIDADE_DOC"_s).SetAsString(u"98"_s);
        MontaGridCamposBoleto();
        break;
    case 5:
        d.legenda(paginas[2], SemCodigoBarras + texto);
        d.mostra(u"pnlFGTSSantander"_s, false);
        d.mostra(u"pnlDataExercicioSantander"_s, true);
        d.mostra(u"pnlTipoServicoTributoSantander"_s, true);
        d.tributos({u"pnlParcelaTributoSantander"_s, u"pnlReceitaTributoSantander"_s,
                    u"pnlValorOutrasEntidadesSantander"_s, u"pnlIeTributoSantander"_s,
                    u"pnlDividaAtivaTributoSantander"_s},
                   u"lblExercicioSantander"_s, u"lblReferenciaTributoSantander"_s,
                   u"dbeReferenciaTributoSantander"_s,
                   {{u"16", "--+--", nullptr, '+'},
                    {u"17", "--+--", nullptr, '-'},
                    {u"18", "-++--", nullptr, ' '},
                    {u"22 23 24", "+--++", nullptr, ' '}},
                   codigo);
        d.rotulo(u"lblExercicioSantander"_s,
                 exercicioEntreAspas(codigo == u"16"_s || codigo == u"18"_s ? u"DDMMAAAA"_s : u"MMAAAA"_s));
        break;
    case 6:
        d.legenda(paginas[3], SemCodigoBarras + texto);
        break;
    case 7:
        d.legenda(paginas[1], texto);
        MontaGridCamposBoleto();
        break;
    default:
        break;
    }
    const double favorecido = ColunaTitulo(u"CODIGO_FAVORECIDO"_s).toDouble();
    const bool banco = codigo != u"01"_s && favorecido == 0;
    d.habilita(u"dbeCodBancoFornSantander"_s, banco);
    d.habilita(u"psqBancoSantander1"_s, banco);
    d.mostra(u"pnlObservacao"_s, observacao);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DespachaItau(const QString& codigo)
{
    Despacho d(this);
    const QStringList paginas{u"TabCreditoCCItau"_s, u"TabDupBancariaItau"_s, u"TabTributoItau"_s,
                              u"TabIpvaItau"_s, u"tbPIX"_s};
    const int linha = d.linhas(paginas, u"pnlFavorecidoItau"_s, u"pnlDadosFavorecidoItau"_s,
                               {{u"01 02 03 05 06 07 10 41 43 60", "A----", 1, 1},
                                {u"13 19 28 30 31", "-A---", 1, 1},
                                {u"16 17 18 22", " -A--", 1, 0},
                                {u"25 27", "---A-", 1, 0},
                                {u"45", " ---+", -1, -1},
                                {u"47", " ---+", -1, -1}},
                               codigo);
    if (linha == 1) {
        pnlPagadorItau->SetVisible(codigo == u"30"_s || codigo == u"31"_s);
        MontaGridCamposBoleto();
    } else if (linha == 2) {
        d.mostra(u"pnlDataExercicioItau"_s, true);
        d.mostra(u"pnlTipoServicoTributoItau"_s, true);
        d.tributos({u"pnlParcelaTributoItau"_s, u"pnlReceitaTributoItau"_s, u"pnlValorOutrasEntidadesItau"_s,
                    u"pnlIeTributoItau"_s, u"pnlDividaAtivaTributoItau"_s, u"pnlHonorarioItau"_s,
                    u"pnlCodigoPagamento"_s, u"pnlNumReferenciaItau"_s},
                   u"lblExercicioItau"_s, {}, {},
                   {{u"16", "--+---++", u"Exercício (DDMMAAAA)", ' '},
                    {u"17", "--+-----", u"Exercício (MMAAAA)", ' '},
                    {u"18", "-++-----", u"Exercício (DDMMAAAA)", ' '},
                    {u"22", "+--+++--", u"Exercício (MMAAAA)", ' '}},
                   codigo);
    } else if (linha == 4 || linha == 5) {
        const bool chave = linha == 4;
        cxTipoChave->setEnabled(chave);
        memoChave->setEnabled(chave);
        memoQRCode->setEnabled(!chave);
        if (Editando())
            if (auto* g = d.w<TDBRadioGroup>(u"cxDBRG_itau_pix"_s)) g->SetItemIndex(2);
    }
    for (const QString& e :
         {u"dbAgFornItau"_s, u"dbDigAgFornItau"_s, u"dbCcFornItau"_s, u"dbDigCcFornItau"_s,
          u"lblAgFornItau"_s, u"lblDigAgFornItau"_s, u"lblContaFornItau"_s, u"lblDigContaFornItau"_s})
        d.habilita(e, codigo != u"02"_s && codigo != u"10"_s);
    d.opcoes(u"rgTipoServicoItau"_s,
             {{0, u"01 02 03 05 10 41"},
              {1, u"01 02 03 10 41"},
              {2, u"01 02 03 05 06 07 10 13 30 31 41 43"},
              {3, u"16 17 18 19 21 22 25 27 28 29"},
              {4, u"01 02 03 10 41 60"},
              {5, u"01 02 03 05 10 41"},
              {6, u"01 02 03 10 41"},
              {7, u"01 02 03 10 41"},
              {8, u"01 02 03 05 06 07 10 13 30 31 41 43"}},
             codigo);
    d.opcoes(u"rgTipoServicoDupItau"_s, {{0, u"13 30 31"}, {1, u"13 30 31"}, {2, u"19 28"}}, codigo);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DespachaReal(const QString& codigo)
{
    Despacho d(this);
    const QStringList paginas{u"TabCreditoCCReal"_s, u"TabDupBancariaReal"_s, u"TabTributoReal"_s,
                              u"TabIpvaReal"_s};
    const bool fgts = Campo(u"PAGAMENTO_FGTS"_s).AsInteger() == 1;
    const int linha = d.linhas(paginas, u"pnlFavorecidoReal"_s, u"pnlDadosFavorecidoReal"_s,
                               {{u"01 02 03 10", "A---", 1, 1},
                                {u"20 41 43", "A---", 1, 1},
                                {u"11", "-A -", 1, 0},
                                {u"16 17 18 19 22 23 24", "--A-", 0, 0},
                                {u"25 26 27", "---A", 0, 0},
                                {u"30 31", "-A--", 1, 1}},
                               codigo);
    const QStringList tributos{u"pnlDataExercicio"_s,      u"pnlParcelaTributoReal"_s,
                               u"pnlReceitaTributoReal"_s, u"pnlValorOutrasEntidadesReal"_s,
                               u"pnlIeTributoReal"_s,      u"pnlDividaAtivaTributoReal"_s};
    if (linha == 0) {
        d.mostra(u"pnlDataExercicio"_s, false);
        d.mostra(u"pnlFGTSReal"_s, false);
    } else if (linha == 2) {
        d.pagina(u"TabTributoReal"_s, fgts ? '+' : '-');
        d.mostra(u"pnlFGTSReal"_s, fgts);
        for (const QString& p : tributos + QStringList{u"pnlTipoServicoTributoReal"_s})
            d.mostra(p, false);
        if (!fgts && Editando()) Campo(u"FINALIDADE_DOC"_s).SetAsString(u"98"_s);
        MontaGridCamposBoleto();
    } else if (linha == 3) {
        d.mostra(u"pnlFGTSReal"_s, false);
        d.mostra(u"pnlTipoServicoTributoReal"_s, true);
        d.tributos(tributos, u"lblExercicio"_s, u"lblReferenciaTributo"_s, u"dbeReferenciaTributo"_s,
                   {{u"16", "+--+--", nullptr, '+'},
                    {u"17", "+--+--", nullptr, '-'},
                    {u"18", "+-++--", nullptr, ' '},
                    {u"19", "------", nullptr, ' '},
                    {u"22 23 24", "++--++", nullptr, ' '}},
                   codigo);
        if (codigo != u"19"_s)
            d.rotulo(
                u"lblExercicio"_s,
                exercicioEntreAspas(codigo == u"16"_s || codigo == u"18"_s ? u"DDMMAAAA"_s : u"MMAAAA"_s));
    } else if (linha == 5) {
        MontaGridCamposBoleto();
    }
    d.mostra(u"pnlParcelaIpvaReal"_s, codigo != u"27"_s);
    d.habilita(u"dbeCodBancoFornReal"_s, codigo != u"01"_s);
    d.habilita(u"psqBancoReal1"_s, codigo != u"01"_s);
    d.habilita(u"dbCcFornReal"_s, codigo != u"02"_s && codigo != u"10"_s);
    d.habilita(u"dbDigCcFornReal"_s, codigo != u"02"_s && codigo != u"10"_s);
    d.habilita(u"rgTipoServicoDupReal"_s, codigo != u"30"_s && codigo != u"31"_s);
    d.mostra(u"ckPagFGTSReal"_s, codigo == u"11"_s);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DespachaUnibanco(const QString& codigo)
{
    Despacho d(this);
    const QStringList paginas{u"TabCreditoCCUnb"_s, u"TabDupBancariaUnb"_s, u"TabTributoUnb"_s};
    const int linha = d.linhas(
        paginas, u"pnlFavorecidoUnb"_s, u"pnlDadosFavorecidoUnb"_s,
        {{u"01 02 03 04", "A--", 1, 1}, {u"30 31", "-A-", 1, 1}, {u"05 06 07", "--A", 1, 0}}, codigo);
    if (linha == 1) MontaGridCamposBoleto();
    if (linha == 2) {
        for (const QString& p : {u"pnlFGTSUnb"_s, u"pnlParcelaTributoUnb"_s, u"pnlIeTributoUnb"_s,
                                 u"pnlDividaAtivaTributoUnb"_s})
            d.mostra(p, false);
        for (const QString& p :
             {u"pnlDataExercicioUnb"_s, u"pnlValorOutrasEntidadesUnb"_s, u"pnlTipoServicoTributoUnb"_s})
            d.mostra(p, true);
        d.tributos({u"pnlReceitaTributoUnb"_s, u"pnlTipoDocumentoTribUnb"_s}, u"lblExercicioUnb"_s,
                   u"lblReferenciaTributoUnb"_s, u"dbeReferenciaTributoUnb"_s,
                   {{u"05", "+-", u"Exercício (AAAAMMDD)", '-'},
                    {u"06", "--", u"Exercício (AAAAMMDD)", '+'},
                    {u"07", "-+", u"Exercício (AAAAMM)", '+'}},
                   codigo);
    }
    d.mostra(u"pnlReceitaTributoUnb"_s, codigo == u"05"_s);
    d.mostra(u"psqCodPagGPSUnb"_s, codigo == u"07"_s);
    d.opcoes(u"rgCamaraCompensacaoUnb"_s, {{2, u"01"}}, codigo);
    const bool ordem = codigo == u"04"_s || codigo.isEmpty();
    if (auto* g = d.w<TRadioGroup>(u"rgTipoServicoUnb"_s)) {
        for (int i = 0; i < 6; ++i)
            if (QAbstractButton* b = g->Buttons(i))
                b->setEnabled(i < 4 ? codigo == u"01"_s || codigo == u"02"_s : ordem);
        g->update();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DespachaPagFor(const QString& codigo)
{
    Despacho d(this);
    auto* controle = d.w<TPageControl>(u"PageControl2"_s);
    if (!controle) return;
    const QStringList paginas{u"TabSheet_cc"_s, u"TabSheet_doc"_s, u"TabSheet_terceiro"_s,
                              u"TabSheet_ChequeOp"_s, u"TabDDA"_s};
    const struct
    {
        const char16_t* codigo;
        bool visivel;
        const char* paginas;
        const char16_t* legenda;
    } tabela[] = {
        {u"01", false, "A----", u"Crédito em Conta Corrente"},
        {u"02", true, "---A-", nullptr},
        {u"03", true, "-A---", u"DOC - Documento de Ordem de Crédito"},
        {u"05", true, "A----", u"Crédito em Conta Corrente Real Time"},
        {u"07", true, "-A---", u"TED CIP"},
        {u"08", true, "-A---", u"TED STR"},
        {u"30", true, "----A", u"Rastreamento de Titulos (DDA)"},
        {u"31", true, "--+- ", nullptr},
    };
    for (const auto& l : tabela) {
        if (codigo != QString::fromUtf16(l.codigo)) continue;
        if (l.visivel) controle->SetVisible(true);
        for (int p = 0; p < paginas.size(); ++p) {
            d.pagina(paginas[p], l.paginas[p]);
            if (l.paginas[p] == 'A' && l.legenda) d.legenda(paginas[p], QString::fromUtf16(l.legenda));
        }
        if (MainTable->State() == db::dsInsert) {
            if (codigo == u"01"_s) Campo(u"TIPO_DOCUMENTO"_s).SetAsString(u"05"_s);
            if (codigo == u"07"_s) Campo(u"CAMPO_LIVRE"_s).SetAsString(u"C"_s);
        }
        if (codigo == u"30"_s) {
            const db::TField& banco = Campo(u"CODIGO_BANCO_FORNECEDOR"_s);
            d.mostra(u"Panel14"_s,
                     !banco.IsNull() && !banco.AsString().isEmpty() && banco.AsInteger() != 237);
        }
        return;
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DespachaBradesco(const QString& codigo)
{
    Despacho d(this);
    const QStringList paginas{
        u"TabCreditoCCBradesco"_s, u"TabDupBancariaBradesco"_s,           u"TabTributoBradesco"_s,
        u"TabIpvaBradeco"_s,       u"TabContasTributosComCodigoBarras"_s, u"TabPix"_s};
    const int linha = d.linhas(paginas, u"pnlFavorecidoBradesco"_s, u"pnlDadosFavorecidoBradesco"_s,
                               {{u"01 02 03 04 05 10 41 43", "A---- ", 1, 1},
                                {u"11", "----A ", 1, 1},
                                {u"19 30 31", "-A--- ", 1, 1},
                                {u"16 17 18 22", "--A-- ", 1, 0},
                                {u"25 27", "---A- ", 1, 0},
                                {u"45", "     +", -1, -1},
                                {u"47", "     +", -1, -1}},
                               codigo);
    if (linha == 1) AlternaLayoutContaTributo(u"B"_s);
    if (linha == 2) MontaGridCamposBoleto();
    if (linha == 3) {
        d.mostra(u"pnlDataExercicioBradesco"_s, true);
        d.mostra(u"pnlTipoServicoTributoBradesco"_s, true);
        d.tributos({u"pnlParcelaTributoBradesco"_s, u"pnlReceitaTributoBradesco"_s,
                    u"pnlValorOutrasEntidadesBradesco"_s, u"pnlIeTributoBradesco"_s,
                    u"pnlDividaAtivaTributoBradesco"_s, u"pnlHonorarioBradesco"_s,
                    u"pnlCodigoPagamentoBradesco"_s, u"pnlNumReferenciaBradesco"_s},
                   u"lblExercicioBradesco"_s, {}, {},
                   {{u"16", "--+---++", u"Exercício (DDMMAAAA)", ' '},
                    {u"17", "--+-----", u"Exercício (MMAAAA)", ' '},
                    {u"18", "-++-----", u"Exercício (DDMMAAAA)", ' '},
                    {u"22", "+--+++--", u"Exercício (MMAAAA)", ' '}},
                   codigo);
    }
    if (linha == 5 || linha == 6) {
        const bool chave = linha == 5;
        cxDBRG_tipo_chave_pix->setEnabled(chave);
        DBM_chave_pix->setEnabled(chave);
        DBM_pix_qrcode->setEnabled(!chave);
        if (Editando())
            if (auto* g = d.w<TDBRadioGroup>(u"cxDBRG_tipo_do_pagamento"_s)) g->SetItemIndex(0);
    }
    for (const QString& e : {u"dbAgFornBradesco"_s, u"dbDigAgFornBradesco"_s, u"dbCcFornBradesco"_s,
                             u"dbDigCcFornBradesco"_s, u"lblAgFornBradesco"_s, u"lblDigAgFornBradesco"_s,
                             u"lblContaFornBradesco"_s, u"lblDigContaFornBradesco"_s})
        d.habilita(e, codigo != u"02"_s && codigo != u"10"_s);
    d.opcoes(u"rgTipoServicoBradesco"_s,
             {{0, u"01 02 03 05 10 41"},
              {1, u"01 02 03 10 41"},
              {2, u"01 02 03 05 10 30 31 41 43"},
              {3, u"16 17 18 19 21 22 25 27"},
              {4, u"01 02 03 04 10 41"},
              {5, u"01 02 03 05 10 41"},
              {6, u"01 02 03 10 41"},
              {7, u"01 02 03 10 41"},
              {8, u"01 02 03 05 06 10 30 31 41 43"}},
             codigo);
    d.opcoes(u"rgTipoServicoDupBradesco"_s, {{0, u"30 31"}, {1, u"13 30 31"}, {2, u"19 28"}}, codigo);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DespachaCitibank(const QString& codigo)
{
    Despacho d(this);
    const int linha = d.linhas({u"TabCreditoCCCtb"_s, u"TabDupBancariaCtb"_s}, u"pnlFavorecidoCtb"_s,
                               u"pnlDadosFavorecidoCtb"_s,
                               {{u"071 072 073 083", "A-", 1, 1}, {u"081", "-A", 1, 1}}, codigo);
    if (linha == 1) MontaGridCamposBoleto();
    d.mostra(u"pnlFilialCCCtb"_s, codigo == u"073"_s);
    if (auto* credito = d.w<TTabSheet>(u"TabCreditoCCCtb"_s); credito && credito->TabVisible())
        dbeFilialCitiBankExit(d.w<QObject>(u"dbeFilialCitiBank"_s));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PreencheFavorecido()
{
    if (!Editando()) return;
    Despacho d(this);
    const bool insere = MainTable->State() == db::dsInsert;
    auto vazio = [this](const QString& c) {
        const db::TField& f = Campo(c);
        return f.IsNull() || f.AsString().isEmpty();
    };
    auto copia = [this](const QString& c, const QVariant& v) {
        if (v.isValid() && !v.isNull())
            Campo(c).SetAsString(v.toString());
        else
            Campo(c).Clear();
    };

    if (insere && vazio(u"RAZAO_SOCIAL_FAVORECIDO"_s))
        copia(u"RAZAO_SOCIAL_FAVORECIDO"_s, ColunaTitulo(u"RAZAO_SOCIAL_FORNECEDOR"_s));

    if (!Q_EmpresaLocal) {
        Q_EmpresaLocal = new db::TQuery(this);
        Q_EmpresaLocal->setObjectName(u"Q_EmpresaLocal"_s);
        Q_EmpresaLocal->SetSQLText(u"select e.cgc, e.razao_social, e.tipo_pessoa from nimbo_fis.empresa e "
                                   "where e.codigo_empresa = :codigo_empresa"_s);
        Q_EmpresaLocal->ParamByName(u"codigo_empresa"_s).SetDataType(db::ftFloat);
    }
    Q_EmpresaLocal->Close();
    Q_EmpresaLocal->ParamByName(u"codigo_empresa"_s)
        .SetAsFloat(ColunaTitulo(u"CODIGO_EMPRESA_LOCAL"_s).toDouble());
    Q_EmpresaLocal->Open();
    if (vazio(u"RAZAO_SOCIAL_SACADOR"_s))
        copia(u"RAZAO_SOCIAL_SACADOR"_s, Campo(u"RAZAO_SOCIAL_FAVORECIDO"_s).Value());
    if (!Q_EmpresaLocal->IsEmpty() && vazio(u"RAZAO_SOCIAL_PAGADOR"_s)) {
        copia(u"RAZAO_SOCIAL_PAGADOR"_s, Q_EmpresaLocal->FieldByName(u"razao_social"_s).Value());
        copia(u"TIPO_PESSOA_PAGADOR"_s, Q_EmpresaLocal->FieldByName(u"tipo_pessoa"_s).Value());
        copia(u"CNPJ_CPF_PAGADOR"_s, Q_EmpresaLocal->FieldByName(u"cgc"_s).Value());
    }

    if (insere && vazio(u"CNPJ_CPF_FAVORECIDO"_s)) {
        copia(u"TIPO_PESSOA_FAVORECIDO"_s, ColunaTitulo(u"TIPO_PESSOA_FORNECEDOR"_s));
        copia(u"CNPJ_CPF_FAVORECIDO"_s, ColunaTitulo(u"CGC_FORNECEDOR"_s));
    }
    if (vazio(u"CNPJ_CPF_SACADOR"_s)) {
        copia(u"TIPO_PESSOA_SACADOR"_s, Campo(u"TIPO_PESSOA_FAVORECIDO"_s).Value());
        copia(u"CNPJ_CPF_SACADOR"_s, Campo(u"CNPJ_CPF_FAVORECIDO"_s).Value());
    }

    if (insere && ColunaTitulo(u"CODIGO_FAVORECIDO"_s).toDouble() != 0) {
        copia(u"CNPJ_CPF_FAVORECIDO"_s, ColunaTitulo(u"CGC_FAVORECIDO"_s));
        copia(u"CODIGO_BANCO_FORNECEDOR"_s, ColunaTitulo(u"CODIGO_BANCO_FAVORECIDO_CCE"_s));
        copia(u"CODIGO_AGENCIA_FORNECEDOR"_s, ColunaTitulo(u"AGENCIA_FAVORECIDO_CCE"_s));
        copia(u"CONTA_CORRENTE_FORNECEDOR"_s, ColunaTitulo(u"CONTA_FAVORECIDO_CCE"_s));
        copia(u"DIGITO_AGENCIA_FORNECEDOR"_s, ColunaTitulo(u"DIGITO_AGENCIA_CCE"_s));
        copia(u"DIGITO_CONTA_FORNECEDOR"_s, ColunaTitulo(u"DIGITO_CONTA_FAVORECIDO_CCE"_s));
        copia(u"RAZAO_SOCIAL_FAVORECIDO"_s, ColunaTitulo(u"RAZAO_FAVORECIDO"_s));
        // the favoured party's own person type goes with its CNPJ/CPF; the supplier's only when
        // the favoured entry has none
        const QVariant tipo = ColunaTitulo(u"TIPO_PESSOA_FAVORECIDO_CCE"_s);
        copia(u"TIPO_PESSOA_FAVORECIDO"_s,
              tipo.toString().isEmpty() ? ColunaTitulo(u"TIPO_PESSOA_FORNECEDOR"_s) : tipo);
    }
    if (!insere) return;

    // whether the paying bank's tab shows the favoured party's name, and its CNPJ/CPF
    const int banco = Campo(u"CODIGO_BANCO_MODALIDADE"_s).AsInteger();
    auto painel = [&d](const QString& nome) {
        QWidget* p = d.w(nome);
        return !p || !p->isHidden();
    };
    bool nome = true, dados = true;
    switch (banco) {
    case 1:
        nome = painel(u"pnlFavorecidoBB"_s), dados = painel(u"pnlDadosFavorecidoBB"_s);
        break;
    case 33:
        nome = painel(u"pnlFavorecidoSantander"_s), dados = painel(u"pnlDadosFavorecidoSantander"_s);
        break;
    case 41:
        nome = dados = painel(u"PnlBanrisulFavorecido"_s);
        break;
    case 341:
        nome = painel(u"pnlFavorecidoItau"_s), dados = painel(u"pnlDadosFavorecidoItau"_s);
        break;
    case 356:
        nome = painel(u"pnlFavorecidoReal"_s), dados = painel(u"pnlDadosFavorecidoReal"_s);
        break;
    case 409:
        nome = painel(u"pnlFavorecidoUnb"_s), dados = painel(u"pnlDadosFavorecidoUnb"_s);
        break;
    case 422:
        nome = dados = painel(u"PnlSafraFavorecido"_s);
        break;
    case 637:
        nome = dados = painel(u"pnlSofisaFavorecido"_s);
        break;
    case 745:
        nome = painel(u"pnlFavorecidoCtb"_s), dados = painel(u"pnlDadosFavorecidoCtb"_s);
        break;
    case 756:
        nome = dados = painel(u"PnlFavorecidoCPF_CNPJSicoob"_s);
        break;
    case 237:
        if (leiaute_pagfor == u"CNAB 240"_s)
            nome = dados = painel(u"pnlDadosFavorecidoBradesco"_s);
        else
            nome = dados = TabBradesco->TabVisible();
        break;
    case 399:
        nome = dados = TabHSBC->TabVisible();
        break;
    default:
        break;
    }
    if (!nome && !vazio(u"RAZAO_SOCIAL_FAVORECIDO"_s)) Campo(u"RAZAO_SOCIAL_FAVORECIDO"_s).Clear();
    if (!dados && !vazio(u"CNPJ_CPF_FAVORECIDO"_s)) {
        Campo(u"TIPO_PESSOA_FAVORECIDO"_s).Clear();
        Campo(u"CNPJ_CPF_FAVORECIDO"_s).Clear();
    }
}
