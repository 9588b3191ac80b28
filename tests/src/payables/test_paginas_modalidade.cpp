// The bank tabs' description: every coded control lies once on the tab its list names, the FGTS
// boxes on theirs, no group without choices, one favoured party per tab, and no name twice.

#include "src/payables/PaginasModalidade.h"
#include "src/payables/ValoresModalidade.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include <functional>

using namespace payables;
using namespace Qt::Literals::StringLiterals;

namespace {

// Walks every control of a tab with the name of the sub-page it lies on (empty above the sub-pages).
void cadaControle(const PaginaBanco& p,
                  const std::function<void(const ControlePagina&, const QString& subPagina)>& f)
{
    // The sub-page name is fixed for a whole list of sections, so f learns where a control lies
    // without the control itself having to know it.
    auto secoes = [&](const std::vector<SecaoPagina>& lista, const QString& sub) {
        for (const SecaoPagina& s : lista)
            for (const LinhaPagina& l : s.linhas)
                for (const ControlePagina& c : l.controles)
                    f(c, sub);
    };
    // The sections above the sub-pages come first and carry an empty name; the tests take
    // sub.isEmpty() to mean "above the sub-pages".
    secoes(p.topo, QString());
    for (const SubPagina& sub : p.paginas)
        secoes(sub.secoes, sub.nome);
}

TEST(BankPages, EveryCodedControlLiesOnceOnItsTab)
{
    // A list and not a set, so a control placed twice on the same tab gives two entries and fails
    // the comparison with a list of one.
    QHash<QString, QStringList> onde; // control -> tabs it lies on
    for (const PaginaBanco& p : PaginasBancos())
        cadaControle(p, [&](const ControlePagina& c, const QString&) {
            // Only groups and check boxes are recorded. A coded control described as any other
            // kind counts as lying nowhere.
            if (c.tipo == TipoControle::Grupo || c.tipo == TipoControle::Caixa) onde[c.nome] << p.aba;
        });
    // controles and abas run in parallel: the control at index i belongs on the tab at index i.
    // value() gives an empty list for a control that was not found, so a missing one fails like a
    // misplaced one.
    for (const ListaValores& l : ListasValoresModalidade())
        for (qsizetype i = 0; i < l.controles.size(); ++i)
            EXPECT_EQ(onde.value(l.controles[i]), QStringList{l.abas[i]}) << l.controles[i].toStdString();
    for (const CaixaMarcacao& cx : CaixasPagamentoFgts())
        EXPECT_EQ(onde.value(cx.controle), QStringList{cx.aba}) << cx.controle.toStdString();
}

TEST(BankPages, EveryGroupOffersItsColumnsChoices)
{
    for (const PaginaBanco& p : PaginasBancos())
        cadaControle(p, [&](const ControlePagina& c, const QString&) {
            // Leaves the lambda only; the walk goes on with the next control.
            if (c.tipo != TipoControle::Grupo) return;
            EXPECT_FALSE(c.legenda.isEmpty()) << c.nome.toStdString();
            // Groups on the person type columns need a caption but are not looked up among the
            // value lists.
            if (c.coluna.startsWith(u"TIPO_PESSOA"_s)) return;
            const ListaValores* l = ListaDoControle(c.nome);
            // The assertion guards the pointer used below. On failure it ends this call of the
            // lambda only, so the remaining controls are still checked.
            ASSERT_TRUE(l) << c.nome.toStdString();
            EXPECT_FALSE(l->valores.empty()) << c.nome.toStdString();
            EXPECT_EQ(l->coluna, c.coluna) << c.nome.toStdString();
        });
}

TEST(BankPages, EachTabShowsOneFavouredPartyAboveItsPages)
{
    ASSERT_EQ(PaginasBancos().size(), 13u);
    for (const PaginaBanco& p : PaginasBancos()) {
        // The counters start again for each tab, since the rule is one per tab and not one over
        // all of them.
        int nomes = 0, pessoas = 0, formas = 0;
        cadaControle(p, [&](const ControlePagina& c, const QString& sub) {
            if (c.coluna == u"RAZAO_SOCIAL_FAVORECIDO"_s) {
                ++nomes;
                EXPECT_TRUE(sub.isEmpty()) << c.nome.toStdString();
            }
            if (c.coluna == u"TIPO_PESSOA_FAVORECIDO"_s) ++pessoas;
            // The payment form is known by its kind or by its column. A control that meets both
            // conditions still counts once.
            if (c.tipo == TipoControle::Forma || c.coluna == u"MODALIDADE_PAGAMENTO"_s) {
                ++formas;
                EXPECT_TRUE(sub.isEmpty()) << c.nome.toStdString();
            }
        });
        EXPECT_EQ(nomes, 1) << p.aba.toStdString();
        EXPECT_EQ(pessoas, 1) << p.aba.toStdString();
        EXPECT_EQ(formas, 1) << p.aba.toStdString();
        EXPECT_FALSE(p.paginas.empty()) << p.aba.toStdString();
        for (const SubPagina& sub : p.paginas)
            EXPECT_FALSE(sub.legenda.trimmed().isEmpty()) << sub.nome.toStdString();
    }
}

TEST(BankPages, NoNameIsGivenTwice)
{
    // One set serves all the tabs, so a name used on one tab may not come back on another.
    QSet<QString> vistos;
    auto nome = [&](const QString& n) {
        // Unnamed boxes and panels are allowed any number of times.
        if (n.isEmpty()) return;
        EXPECT_FALSE(vistos.contains(n)) << n.toStdString();
        vistos.insert(n);
    };
    for (const PaginaBanco& p : PaginasBancos()) {
        nome(p.controle);
        auto secoes = [&](const std::vector<SecaoPagina>& lista) {
            for (const SecaoPagina& s : lista) {
                nome(s.caixa);
                for (const LinhaPagina& l : s.linhas) {
                    nome(l.painel);
                    // A caption without a name of its own is called "lbl" plus the name of the
                    // row's first control, so the derived name must be free too. Such a row needs
                    // at least one control, as front() has no meaning on an empty list.
                    if (!l.rotulo.isEmpty())
                        nome(l.nomeRotulo.isEmpty() ? u"lbl"_s + l.controles.front().nome : l.nomeRotulo);
                    for (const ControlePagina& c : l.controles)
                        nome(c.nome);
                }
            }
        };
        secoes(p.topo);
        for (const SubPagina& sub : p.paginas) {
            nome(sub.nome);
            secoes(sub.secoes);
        }
    }
}

TEST(BankPages, TheSlipBoxesAreNamedGrpBoleto)
{
    QStringList caixas;
    for (const PaginaBanco& p : PaginasBancos())
        for (const SubPagina& sub : p.paginas)
            for (const SecaoPagina& s : sub.secoes)
                if (s.legenda == u"Boleto"_s) caixas << s.caixa;
    // Without this the loop below would pass when no box was found.
    EXPECT_FALSE(caixas.isEmpty());
    for (const QString& c : caixas)
        EXPECT_TRUE(c.startsWith(u"grpBoleto"_s)) << c.toStdString();
    EXPECT_TRUE(caixas.contains(u"grpBoletoBanrisul"_s)) << caixas.join(u' ').toStdString();
}

} // namespace
