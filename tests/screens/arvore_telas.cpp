// Makes every screen of the plug-in on a fresh demo database, one after another, and writes each
// one's tree of objects as text: class, name, geometry, caption, hint, the control a label's letter
// focuses, the events bound, the order of creation and the tab chain. Two trees written before and
// after a change to the way screens are built show that the change left every screen as it was:
//
//     arvore_telas > antes.txt; (change, build) arvore_telas > depois.txt; diff antes.txt depois.txt
//
// The screens are made and laid out at their size, never shown, so that their show handlers run no
// statement; a page that is not the current one is laid out at the size of its page control.
//
// With --aceleradores it shows instead every screen in turn (its show handlers unbound), on each of
// its pages, writes each accelerator that more than one control a user sees at once shows (Alt with
// that letter then works for none of them) and each shown accelerator that, pressed, does not reach
// its control, and exits 1 when there is any: a caption's accelerator works only when it is the
// window's own.

#include "platform/db/Database.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "src/banking/U_Banco.h"
#include "src/banking/U_Banco_Detalhe.h"
#include "src/banking/U_Detalhe_Banco_Cheque.h"
#include "src/banking/U_MensagemNossoNumero.h"
#include "src/banking/U_Notify.h"
#include "src/banking/U_Titulo_Receber_Inconsistencias.h"
#include "src/forms/base/C_FiltroGlobal.h"
#include "src/forms/base/C_FiltroGlobal2.h"
#include "src/forms/base/U_Erro.h"
#include "src/forms/search/C_PesquisaGlobal.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/forms/search/C_PesquisaGlobal5.h"
#include "src/forms/search/C_PesquisaGlobal5Report.h"
#include "src/payables/U_AdiantamentoFornecedor.h"
#include "src/payables/U_AdiantamentoFornecedorDetalhe.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "src/receivables/U_GerarParcelasContasReceber.h"
#include "src/receivables/U_Instrucao_Titulo_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "src/receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "src/receivables/U_Titulo_Receber_Novo_Observacao_Instrucao.h"
#include "src/reports/U_Preview.h"
#include "src/reports/U_RelatorioExportar.h"
#include "src/trips/C_TelaPendente.h"
#include "src/trips/U_FechamentoViagem.h"
#include "src/trips/U_FechamentoViagemDetalhe.h"
#include "src/trips/U_FechamentoViagemDetalheDespesa.h"
#include "src/trips/U_FechamentoViagemDetalheReceitas.h"
#include "src/trips/U_FechamentoViagemImprimir.h"
#include "src/trips/U_Frete_CTRC_Nota.h"
#include "src/trips/U_Fretes_CTRC.h"
#include "src/trips/U_Fretes_CTRC_Detalhe.h"
#include "src/trips/U_Fretes_CTRC_Titulo.h"
#include "src/trips/U_ManifestoCarga.h"
#include "src/trips/U_ManifestoCargaDetalhe.h"
#include "tests/screens/Rotas.h"
#include "tests/support/erp/ErpSession.h"
#include "tests/support/vcl/Accelerators.h"

#include "platform/dbserver/Session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTextStream>

#include <cstdio>
#include <functional>

using namespace vcl;
using namespace Qt::StringLiterals;

namespace {

QTextStream saida(stdout);

// The events of the component that are bound, by name.
QStringList Eventos(QObject* o)
{
    QStringList e;
    auto marca = [&e](const char* nome, bool ligado) {
        if (ligado) e << QString::fromLatin1(nome);
    };
    if (auto* f = dynamic_cast<TForm*>(o)) {
        marca("OnCreate", bool(f->OnCreate));
        marca("OnShow", bool(f->OnShow));
        marca("OnHide", bool(f->OnHide));
        marca("OnActivate", bool(f->OnActivate));
        marca("OnDeactivate", bool(f->OnDeactivate));
        marca("OnDestroy", bool(f->OnDestroy));
        marca("OnClose", bool(f->OnClose));
        marca("OnCloseQuery", bool(f->OnCloseQuery));
    }
    if (auto* c = dynamic_cast<TControl*>(o)) {
        marca("OnClick", bool(c->OnClick));
        marca("OnDblClick", bool(c->OnDblClick));
        marca("OnEnter", bool(c->OnEnter));
        marca("OnExit", bool(c->OnExit));
        marca("OnKeyDown", bool(c->OnKeyDown));
        marca("OnKeyPress", bool(c->OnKeyPress));
    }
    if (auto* c = dynamic_cast<TCustomEdit*>(o)) marca("OnChange", bool(c->OnChange));
    if (auto* c = dynamic_cast<TSpinEdit*>(o)) marca("OnChange", bool(c->OnChange));
    if (auto* c = dynamic_cast<TComboBox*>(o)) {
        marca("OnChange", bool(c->OnChange));
        marca("OnSelect", bool(c->OnSelect));
        marca("OnDropDown", bool(c->OnDropDown));
        marca("OnCloseUp", bool(c->OnCloseUp));
    }
    if (auto* c = dynamic_cast<TCheckListBox*>(o)) marca("OnClickCheck", bool(c->OnClickCheck));
    if (auto* c = dynamic_cast<TPageControl*>(o)) {
        marca("OnChange", bool(c->OnChange));
        marca("OnChanging", bool(c->OnChanging));
    }
    if (auto* c = dynamic_cast<TNotebook*>(o)) marca("OnPageChanged", bool(c->OnPageChanged));
    if (auto* c = dynamic_cast<TDBGrid*>(o)) {
        marca("OnDrawColumnCell", bool(c->OnDrawColumnCell));
        marca("OnTitleClick", bool(c->OnTitleClick));
        marca("OnCellClick", bool(c->OnCellClick));
        marca("OnColEnter", bool(c->OnColEnter));
        marca("OnColExit", bool(c->OnColExit));
    }
    if (auto* c = dynamic_cast<TMenuItem*>(o)) marca("OnClick", bool(c->OnClick));
    if (auto* c = dynamic_cast<TPopupMenu*>(o)) marca("OnPopup", bool(c->OnPopup));
    return e;
}

// Lays out the widget and what it holds at their sizes, every page of a stack included.
void Dispoe(QWidget* w)
{
    if (w->layout()) w->layout()->activate();
    if (auto* pilha = qobject_cast<QStackedWidget*>(w))
        for (int i = 0; i < pilha->count(); ++i)
            pilha->widget(i)->setGeometry(pilha->contentsRect());
    for (QObject* o : w->children())
        if (auto* filho = qobject_cast<QWidget*>(o); filho && !filho->isWindow()) Dispoe(filho);
}

QString Texto(const QString& s)
{
    QString t = s;
    t.replace(u"\\"_s, u"\\\\"_s).replace(u"\n"_s, u"\\n"_s).replace(u"\""_s, u"\\\""_s);
    return u"\""_s + t + u"\""_s;
}

// One line for the object and, indented, its children.
void Escreve(QObject* o, const QHash<const QObject*, int>& ordem, int nivel)
{
    auto* c = dynamic_cast<TComponent*>(o);
    auto* w = qobject_cast<QWidget*>(o);
    if (o->objectName().isEmpty() && !c && !w) return;
    QString linha = QString(nivel * 2, u' ');
    linha += c ? c->ClassName() : QString::fromLatin1(o->metaObject()->className());
    linha += u" "_s + (o->objectName().isEmpty() ? u"-"_s : o->objectName());
    if (ordem.contains(o)) linha += u" #"_s + QString::number(ordem.value(o));
    if (w) {
        const QRect g = w->geometry();
        linha += u" [%1,%2 %3x%4]"_s.arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        if (w->isHidden()) linha += u" hidden"_s;
        if (!w->isEnabled()) linha += u" disabled"_s;
    }
    if (c) {
        if (!c->Caption().isEmpty()) linha += u" caption="_s + Texto(c->Caption());
        if (!c->Hint().isEmpty()) linha += u" hint="_s + Texto(c->Hint());
    }
    // Qt moves the focus only where the shown text keeps its letter
    if (auto* l = qobject_cast<QLabel*>(o); l && l->buddy() && l->text().contains(u'&'))
        linha += u" focus="_s + (l->buddy()->objectName().isEmpty() ? u"-"_s : l->buddy()->objectName());
    const QStringList eventos = Eventos(o);
    if (!eventos.isEmpty()) linha += u" events="_s + eventos.join(u","_s);
    saida << linha << '\n';
    for (QObject* filho : o->children())
        if (!(qobject_cast<QWidget*>(filho) && static_cast<QWidget*>(filho)->isWindow()))
            Escreve(filho, ordem, nivel + 1);
}

bool modoAceleradores = false;
int aceleradoresRepetidos = 0;

// The accelerators of the form that clash or that, pressed, do not reach their control.
void Aceleradores(TForm* form)
{
    form->OnShow = nullptr;
    form->OnActivate = nullptr;
    form->OnDeactivate = nullptr;
    form->OnHide = nullptr;
    for (const QString& falha : vcl::testing::AcceleratorFaults(form)) {
        ++aceleradoresRepetidos;
        saida << form->ClassName() << ": " << falha << '\n';
    }
    saida.flush();
}

void Arvore(TForm* form)
{
    if (modoAceleradores) {
        Aceleradores(form);
        return;
    }
    Dispoe(form);
    QHash<const QObject*, int> ordem;
    for (int i = 0; i < form->ComponentCount(); ++i)
        ordem.insert(form->Components(i)->Self(), i);
    saida << "== " << form->ClassName() << '\n';
    Escreve(form, ordem, 0);
    QStringList cadeia;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) cadeia << (w->objectName().isEmpty() ? u"-"_s : w->objectName());
    saida << "tab: " << cadeia.join(u" "_s) << "\n\n";
    saida.flush();
}

// Runs make, which writes the trees of the screens it makes, and frees the form it returns.
void Grupo(const char* nome, const std::function<TForm*()>& make)
{
    try {
        make()->Free();
    } catch (const std::exception& e) {
        saida << "== " << nome << ": not made: " << ExceptionMessage(e) << "\n\n";
    }
}

// Makes the screen as make says, writes its tree and frees it.
void Tela(const char* nome, const std::function<TForm*()>& make)
{
    Grupo(nome, [&make] {
        TForm* f = make();
        Arvore(f);
        return f;
    });
}

// A detail made by its list: the list's tree, then the detail's. The detail reads its list through
// what holder gives of it (the list itself where it implements the detail's interface).
template <class Lista, class Detalhe, class Holder> void ListaEDetalhe(const char* nome, Holder holder)
{
    Grupo(nome, [&holder] {
        auto* lista = Create<Lista>(Application);
        Arvore(lista);
        Arvore(Create<Detalhe>(lista, holder(*lista)));
        return lista;
    });
}

// The list as the detail's holder.
constexpr auto aPropria = [](auto& lista) -> auto&
{
    return lista;
};

} // namespace

int main(int argc, char** argv)
{
    modoAceleradores =
        telas::RotaPedida(
            argc, argv, "arvore_telas", "a árvore de objetos de cada tela, como texto",
            {{"arvore", "as árvores das telas"},
             {"--aceleradores", "os aceleradores repetidos de cada tela (sai com 1 quando há)"}}) ==
        "--aceleradores";
    QApplication app(argc, argv);
    auto session = testsupport::openErpSession();
    db::TDatabase database(u"Data_Base"_s);
    database.SetHandle(session.get());
    Application->CreateForm(F_Erro);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->OnException = [](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); };
    session->execute("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(1); END;");

    Arvore(F_Erro);
    Arvore(F_PesquisaGlobal);
    Arvore(F_PesquisaGlobal2);
    Arvore(F_PesquisaGlobal5);
    Tela("TF_PesquisaGlobal5Report", [] { return Create<TF_PesquisaGlobal5Report>(Application); });
    Tela("TF_ProcessarContabilizacaoInconsistencia",
         [] { return Create<TF_ProcessarContabilizacaoInconsistencia>(Application); });
    Tela("TF_FiltroGlobal", [] { return Create<TF_FiltroGlobal>(Application); });
    Tela("TF_FiltroGlobal2", [] { return Create<TF_FiltroGlobal2>(Application); });
    Tela("TF_Preview", [] { return Create<TF_Preview>(Application); });
    Tela("TF_RelatorioExportar", [] { return Create<TF_RelatorioExportar>(Application); });

    ListaEDetalhe<TF_Banco, TF_Banco_Detalhe>("TF_Banco", [](TF_Banco& l) { return l.DS_Banco; });
    Grupo("TF_Detalhe_Banco_Cheque", [] {
        auto* banco = Create<TF_Banco>(Application);
        db::TDataSource* fonte = banco->DS_Banco;
        Arvore(Create<TF_Detalhe_Banco_Cheque_Valores>(banco, fonte));
        Arvore(Create<TF_Detalhe_Banco_Cheque_Extenso>(banco, fonte));
        Arvore(Create<TF_Detalhe_Banco_Cheque_Extenso2>(banco, fonte));
        Arvore(Create<TF_Detalhe_Banco_Cheque_Nominal>(banco, fonte));
        Arvore(Create<TF_Detalhe_Banco_Cheque_Data>(banco, fonte));
        Arvore(Create<TF_Detalhe_Banco_Cheque_Ano>(banco, fonte));
        Arvore(Create<TF_Detalhe_Banco_Cheque_Vencimento>(banco, fonte));
        return banco;
    });
    Tela("TF_MensagemNossoNumero", [] { return Create<TF_MensagemNossoNumero>(Application); });
    Tela("TF_Notify", [] { return Create<TF_Notify>(Application); });
    Tela("TF_Titulo_Receber_Inconsistencias",
         [] { return Create<TF_Titulo_Receber_Inconsistencias>(Application); });

    ListaEDetalhe<TF_AdiantamentoFornecedor, TF_AdiantamentoFornecedorDetalhe>(
        "TF_AdiantamentoFornecedor", [](TF_AdiantamentoFornecedor& l) {
            return TAdiantamentoFornecedorLista{l.MainTable, l.DS_MainTable};
        });
    ListaEDetalhe<TF_Titulo_Pagar, TF_Titulo_Pagar_Detalhe>("TF_Titulo_Pagar", aPropria);
    Tela("TF_Titulo_Pagar_Detalhe_Custo", [] { return Create<TF_Titulo_Pagar_Detalhe_Custo>(Application); });
    Tela("TF_Titulo_Pagar_Detalhe_Modalidade",
         [] { return Create<TF_Titulo_Pagar_Detalhe_Modalidade>(Application); });

    ListaEDetalhe<TF_Titulo_Receber_Novo, TF_Titulo_Receber_Novo_Detalhe>("TF_Titulo_Receber_Novo", aPropria);
    Tela("TF_GerarParcelasContasReceber", [] { return Create<TF_GerarParcelasContasReceber>(Application); });
    Tela("TF_Instrucao_Titulo_Detalhe", [] { return Create<TF_Instrucao_Titulo_Detalhe>(Application); });
    Tela("TF_Titulo_Receber_Novo_Detalhe_Instrucao",
         [] { return Create<TF_Titulo_Receber_Novo_Detalhe_Instrucao>(Application); });
    Tela("TF_Titulo_Receber_Novo_Observacao_Instrucao",
         [] { return Create<TF_Titulo_Receber_Novo_Observacao_Instrucao>(Application); });

    Grupo("TF_FechamentoViagem", [] {
        auto* lista = Create<TF_FechamentoViagem>(Application);
        Arvore(lista);
        Arvore(Create<TF_FechamentoViagemDetalhe>(
            lista, TFechamentoViagemLista{lista->Q_ViagemTransportadora, lista->DS_ViagemTransportadora}));
        Arvore(Create<TF_FechamentoViagemDetalheDespesa>(lista));
        Arvore(Create<TF_FechamentoViagemDetalheReceitas>(lista));
        Arvore(Create<TF_FechamentoViagemImprimir>(lista));
        Arvore(Create<TF_TelaPendente>(lista, u"Tela pendente"_s));
        return lista;
    });
    Grupo("TF_Fretes_CTRC", [] {
        auto* lista = Create<TF_Fretes_CTRC>(Application);
        Arvore(lista);
        auto* detalhe = Create<TF_Fretes_CTRC_Detalhe>(lista, *lista);
        Arvore(detalhe);
        Arvore(Create<TF_Frete_CTRC_Nota>(
            detalhe, TFreteCTRCNotas{detalhe->Q_FreteCTRCNota, detalhe->DS_Frete_CTRC_Nota}));
        Arvore(Create<TF_Fretes_CTRC_Titulo>(lista));
        return lista;
    });
    Grupo("TF_ManifestoCarga", [] {
        auto* lista = Create<TF_ManifestoCarga>(Application);
        Arvore(lista);
        Arvore(Create<TF_ManifestoCargaDetalhe>(lista, TManifestosCarga{lista->Q_ManifestoCarga,
                                                                        lista->DS_ManifestoCarga, [] {},
                                                                        [] { return QVariant(1); }}));
        return lista;
    });
    return aceleradoresRepetidos ? 1 : 0;
}
