/*
 * Asks for what the payable and receivable titles of a freight document need, and hands the
 * answers to the list form's fields when confirmed. On show, company defaults are loaded first,
 * the cargo nature then overrides and locks boxes, the exit handlers resolve codes into
 * descriptions, and the configuration decides which panels are seen. Searches end in the same exit
 * handlers as typing does. With a unified chart of accounts, the commitment on each side drives
 * the cost object on that side through Q_ContaContabil, which both sides share and which must be
 * reopened before it is read for either.
 */
#include "src/trips/U_Fretes_CTRC_Titulo.h"

#include "platform/db/DataSet.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/Consulta.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal2.h"
#include "src/trips/U_Fretes_CTRC.h"

#include <utility>

using namespace vcl;

// Points to the dialog built last; the constructor sets it and the destructor clears it.
TF_Fretes_CTRC_Titulo* F_Fretes_CTRC_Titulo = nullptr;

namespace {

// The query is created with dono as its owner, so the callers keep plain pointers and delete
// nothing.
db::TQuery* consulta(QObject* dono, const char* nome, const QString& sql)
{
    auto* q = new db::TQuery(dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SetSQLText(sql);
    return q;
}

// The captions' column of both groups, so that the boxes of the payable and of the receivable line
// up.
const int kLarguraRotulos = 100;

// The search button beside a code edit, which F3 in the edit clicks.
ui::Make<TSpeedButton> botaoPesquisa(TSpeedButton*& botao, const QString& nome)
{
    // The button is stored in the member given, which is how build can later pair it with its edit
    // and attach the click.
    return ui::Make(botao, nome, QStringLiteral("…")).Hint(QStringLiteral("Pesquisa (F3)"));
}

} // namespace

// The controls and queries must exist before FormShow can run, so build comes ahead of the OnShow
// hook.
TF_Fretes_CTRC_Titulo::TF_Fretes_CTRC_Titulo(TComponent* owner) : TFilter(owner)
{
    F_Fretes_CTRC_Titulo = this;
    build();
    ui::Form(this).OnShow(&TF_Fretes_CTRC_Titulo::FormShow);
}

TF_Fretes_CTRC_Titulo::~TF_Fretes_CTRC_Titulo()
{
    // Another dialog built in the meantime has already replaced the pointer, and destroying this
    // one must not wipe that out.
    if (F_Fretes_CTRC_Titulo == this) F_Fretes_CTRC_Titulo = nullptr;
}

TF_Fretes_CTRC& TF_Fretes_CTRC_Titulo::Lista() const
{
    // Reads the global list form at each call rather than keeping a reference. That form must
    // therefore exist whenever this dialog is shown, searched, checked or confirmed.
    return *F_Fretes_CTRC;
}

void TF_Fretes_CTRC_Titulo::build()
{
    setObjectName(QStringLiteral("F_Fretes_CTRC_Titulo"));
    SetCaption(QStringLiteral("Informações para o Título"));
    resize(560, 399);
    Position = poScreenCenter;
    buildConsultas();

    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment acima = Qt::AlignRight | Qt::AlignTop;
    const auto codigo = [](TEdit& e) { e.setMaximumWidth(90); };
    const auto observacao = [](TMemo& m) {
        m.SetMaxLength(1024);
        m.setMaximumHeight(48);
    };

    // Each side of the operation has a panel of its own, so that FormShow can hide a whole side at
    // once and then set the matching dialog height.
    QBoxLayout* l = ui::Lay(
        ClientArea,
        ui::Column(
            {4, 0, 4, 0}, 0,
            {
                UI_MAKE(Panel1).Holds(ui::Column({
                    UI_MAKE(GroupBox1, QStringLiteral("Título a Pagar"))
                        .Holds(
                            ui::Grid(
                                {
                                    ui::At(0, 0, ui::Text(QStringLiteral("Objeto de Custo"), direita)),
                                    ui::At(0, 1, UI_MAKE(Edit1).Set(codigo)),
                                    ui::At(0, 2,
                                           botaoPesquisa(SpeedButton17, QStringLiteral("SpeedButton17"))),
                                    ui::At(0, 3, UI_MAKE(Label2)),
                                    ui::At(1, 0, ui::Text(QStringLiteral("Conta Contábil"), direita)),
                                    ui::At(1, 1, UI_MAKE(Edit5).Set(codigo)),
                                    ui::At(1, 2, botaoPesquisa(SpeedButton4, QStringLiteral("SpeedButton4"))),
                                    ui::At(1, 3, UI_MAKE(Label13)),
                                    // the observation is typed before the due date below it
                                    ui::At(3, 0, ui::Text(QStringLiteral("Observação"), acima)),
                                    ui::At(3, 1, 1, 3, UI_MAKE(Memo1).Set(observacao)),
                                    ui::At(2, 0,
                                           UI_MAKE(Label8, QStringLiteral("Vencimento")).Align(direita)),
                                    ui::At(2, 1, 1, 2, UI_MAKE(Vencimento_Pagar)),
                                })
                                .ColumnMinWidth(0, kLarguraRotulos)
                                .ColumnStretch(3, 1)),
                })),
                UI_MAKE(Panel2).Holds(ui::Column({
                    UI_MAKE(GroupBox2, QStringLiteral("Título a Receber"))
                        .Holds(
                            ui::Grid(
                                {
                                    ui::At(0, 0, ui::Text(QStringLiteral("Objeto de Custo"), direita)),
                                    ui::At(0, 1, UI_MAKE(Edit2).Set(codigo)),
                                    ui::At(0, 2, botaoPesquisa(SpeedButton1, QStringLiteral("SpeedButton1"))),
                                    ui::At(0, 3, UI_MAKE(Label4)),
                                    ui::At(1, 0, ui::Text(QStringLiteral("Espécie Cobrança"), direita)),
                                    ui::At(1, 1, UI_MAKE(Edit3).Set(codigo)),
                                    ui::At(1, 2, botaoPesquisa(SpeedButton2, QStringLiteral("SpeedButton2"))),
                                    ui::At(1, 3, UI_MAKE(Label6)),
                                    ui::At(2, 0, UI_MAKE(Label11, QStringLiteral("Empenho")).Align(direita)),
                                    ui::At(2, 1, UI_MAKE(Edit4).Set(codigo)),
                                    ui::At(2, 2, botaoPesquisa(SpeedButton3, QStringLiteral("SpeedButton3"))),
                                    ui::At(2, 3, UI_MAKE(Label10)),
                                    ui::At(3, 0, ui::Text(QStringLiteral("Vencimento"), direita)),
                                    ui::At(3, 1, 1, 2, UI_MAKE(Vencimento_Receber)),
                                    ui::At(4, 0, ui::Text(QStringLiteral("Observação"), acima)),
                                    ui::At(4, 1, 1, 3, UI_MAKE(Memo2).Set(observacao)),
                                })
                                .ColumnMinWidth(0, kLarguraRotulos)
                                .ColumnStretch(3, 1)),
                })),
                ui::Stretch(),
            }));
    // the dialog takes the heights its panels ask for, even where the content would ask for more
    l->setSizeConstraint(QLayout::SetNoConstraint);
    // The form's outer layout, where there is one, would impose its own minimum size just as the
    // inner one would.
    if (layout()) layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    // Each code edit is paired with the button that searches for it. A new code box needs its pair
    // here, besides an OnClick and an OnExit below.
    for (auto [edit, botao] :
         {std::pair{Edit1, SpeedButton17}, std::pair{Edit5, SpeedButton4}, std::pair{Edit2, SpeedButton1},
          std::pair{Edit3, SpeedButton2}, std::pair{Edit4, SpeedButton3}})
        edit->SearchButton = botao;

    // The letter picks the side throughout the form: P works on Edit1 with the commitment in
    // Edit5, R on Edit2 with the commitment in Edit4.
    SpeedButton17->OnClick = [this](QObject*) { PesquisaObjetoCusto(QStringLiteral("P")); };
    SpeedButton1->OnClick = [this](QObject*) { PesquisaObjetoCusto(QStringLiteral("R")); };
    SpeedButton2->OnClick = [this](QObject*) {
        Pesquisa(Edit3,
                 QStringLiteral(R"(SELECT /*PRG# 6758*/ ID_ESPECIE_COBRANCA "Código", DESCRICAO "Descrição"
  FROM NIMBO_FIN.ESPECIE_COBRANCA
 ORDER BY "Código")"),
                 1, 2, {});
    };
    // Both commitment boxes share one search; only the edit that receives the code differs, and
    // its own OnExit then applies the rules of its side.
    SpeedButton3->OnClick = [this](QObject*) { PesquisaEmpenho(Edit4); };
    SpeedButton4->OnClick = [this](QObject*) { PesquisaEmpenho(Edit5); };
    Edit1->OnExit = [this](QObject*) { Edit1Exit(); };
    Edit2->OnExit = [this](QObject*) { Edit2Exit(); };
    Edit3->OnExit = [this](QObject*) { Edit3Exit(); };
    Edit4->OnExit = [this](QObject*) { Edit4Exit(); };
    Edit5->OnExit = [this](QObject*) { Edit5Exit(); };
    Vencimento_Pagar->OnExit = [this](QObject*) { VencimentoExit(Vencimento_Pagar); };
    Vencimento_Receber->OnExit = [this](QObject*) { VencimentoExit(Vencimento_Receber); };
}

void TF_Fretes_CTRC_Titulo::buildConsultas()
{
    Q_Parametro_Receber =
        consulta(this, "Q_Parametro_Receber",
                 QStringLiteral(R"(SELECT /*PRG# 6758*/ objeto_custo_receber_frete, especie_cobranca_frete,
       empenho_receber_de_frete, empenho_receber_fe_frete, empenho_frete
  FROM NIMBO_VEN.PARAMETROS
 WHERE codigo_empresa = :codigo_empresa)"));
    // The joins are inner ones: a freight whose sender or recipient lacks an entity, or whose UF
    // is not in ESTADO, returns no row, and FormShow then leaves Edit4 without a default from
    // here.
    Q_FreteCTRC = consulta(this, "Q_FreteCTRC", QStringLiteral(R"(SELECT /*PRG# 6758*/ f.id_frete_ctrc,
       er.codigo_regiao_uf regiao_uf_remetente, ed.codigo_regiao_uf regiao_uf_destinatario
  FROM NIMBO_PEC.FRETE_CTRC f, NIMBO_VEN.ENTIDADE r, NIMBO_VEN.ENTIDADE d, NIMBO_MAT.ESTADO er,
       NIMBO_MAT.ESTADO ed
 WHERE r.id_entidade = f.id_entidade_remetente
   AND d.id_entidade = f.id_entidade_destinatario
   AND er.uf = r.uf
   AND ed.uf = d.uf
   AND f.id_frete_ctrc = :p_id_frete_ctrc)"));
    // These columns are optional overrides: a filled one fixes its box in FormShow, a null one
    // leaves the choice to the user.
    Q_NaturezaCarga =
        consulta(this, "Q_NaturezaCarga",
                 QStringLiteral(R"(SELECT /*PRG# 6758*/ Inclui_Titulo_Pagar, codigo_empenho_pagar,
       codigo_empenho_receber, objeto_custo_pagar, objeto_custo_receber
  FROM NIMBO_PEC.NATUREZA_CARGA
 WHERE Id_Natureza_Carga = :Id_Natureza_Carga)"));
    // HAVING COUNT(*) = 1 makes the cost object and its description come back only when the
    // account has exactly one. With one link to object 57 the column holds 57; with links to 57
    // and 60 the subquery yields no row and the column is null, while possui_objeto_custo says 2.
    // The account may belong to the company itself or to a company that FILIAL ties to it.
    Q_ContaContabil = consulta(this, "Q_ContaContabil",
                               QStringLiteral(R"(SELECT /*PRG# 6758*/ e.codigo_empenho, c.possui_centro_custo,
       (SELECT COUNT(*) FROM nimbo_fis.conta_contabil_objeto_custo o
         WHERE o.codigo_conta_contabil = c.codigo_conta_contabil) possui_objeto_custo,
       (SELECT MIN(o.codigo_objeto_custo) FROM nimbo_fis.conta_contabil_objeto_custo o
         WHERE o.codigo_conta_contabil = c.codigo_conta_contabil
        HAVING COUNT(*) = 1) codigo_objeto_custo,
       c.codigo_conta_contabil, c.conta,
       (SELECT oc.descricao FROM NIMBO_GER.OBJETO_CUSTO oc
         WHERE oc.codigo_objeto_custo = (SELECT MIN(o.codigo_objeto_custo) FROM nimbo_fis.conta_contabil_objeto_custo o
                                          WHERE o.codigo_conta_contabil = c.codigo_conta_contabil
                                         HAVING COUNT(*) = 1)) descricao
  FROM NIMBO_GER.EMPENHO e, NIMBO_FIS.CONTA_CONTABIL c
 WHERE e.codigo_empenho = :codigo_empenho
   AND c.conta = e.codigo_empenho
   AND (c.codigo_empresa = :codigo_empresa
        OR c.codigo_empresa IN (SELECT fi.codigo_empresa FROM NIMBO_FIS.FILIAL fi
                                 WHERE fi.codigo_empresa_filial = :codigo_empresa)))"));
    // All the parameters of these four statements are numeric codes, so one loop types them. It
    // has to follow the SQL texts, since the parameters come from them.
    for (db::TQuery* q : {Q_Parametro_Receber, Q_FreteCTRC, Q_NaturezaCarga, Q_ContaContabil})
        for (int i = 0; i < q->Params.Count(); ++i)
            q->Params[i].SetDataType(db::ftFloat);
}

// Locks a box on the value the cargo nature dictates, or opens it when that value is null. The
// null case leaves the text alone, so a company default loaded earlier survives. Both outcomes set
// the enabled state and colour, which undoes a lock left by a freight shown before.
void TF_Fretes_CTRC_Titulo::Fixa(TEdit* edit, TSpeedButton* botao, const QVariant& valor)
{
    const bool fixo = !valor.isNull();
    if (fixo) edit->SetText(valor.toString());
    edit->SetEnabled(!fixo);
    edit->SetColor(fixo ? clMenu : clWindow);
    botao->SetEnabled(!fixo);
}

// Runs the search dialog and puts the chosen key into the edit. chave is the position, counted
// from 1, of the key column in the statement: 1 where the code is selected first, 2 in the
// commitment search, where the description comes first.
void TF_Fretes_CTRC_Titulo::Pesquisa(TEdit* edit, const QString& sql, int chave, int inicio,
                                     const QVariantMap& valores)
{
    if (!F_PesquisaGlobal2) return;
    if (edit->CanFocus()) edit->SetFocus();
    const QVariant v = F_PesquisaGlobal2->Open(sql, chave, inicio, 2, pgWordSearch, valores);
    // A null result means nothing was chosen, and the box keeps its code and description.
    if (v.isNull()) return;
    edit->SetText(v.toString());
    // Setting the text does not take the focus away, so the exit handler is called by hand to
    // fetch the description and run the checks at once.
    if (edit->OnExit) edit->OnExit(edit);
}

// Offers the active cost objects for one side. With a unified chart of accounts the list may be
// narrowed to those linked to the account typed on the same side.
void TF_Fretes_CTRC_Titulo::PesquisaObjetoCusto(const QString& tipo)
{
    const bool pagar = tipo == QLatin1String("P");
    QString sql =
        QStringLiteral(R"(SELECT /*PRG# 6758*/ O.CODIGO_OBJETO_CUSTO "Código", O.DESCRICAO "Descrição"
  FROM NIMBO_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1)");
    QVariantMap valores;
    if (plano_contas_unificado == 1) {
        TEdit* box = pagar ? Edit5 : Edit4;
        const double empenho = TypedNumber(box->Text(), CaptionBeside(box), true);
        // Q_ContaContabil may still hold the account of the other side, so it is reopened for this
        // commitment before being read. The call can also fill, clear or lock this side's cost
        // object box before the search opens.
        verifica_conta_contabil(empenho, tipo);
        // an account with several cost objects offers only its own
        if (!Q_ContaContabil->IsEmpty() &&
            Q_ContaContabil->FieldByName(QStringLiteral("possui_objeto_custo")).AsInteger() > 1) {
            sql += QStringLiteral(R"(
   AND EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO, NIMBO_FIS.CONTA_CONTABIL C
                WHERE CO.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA
                  AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
                  AND C.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL
                  AND C.CONTA = :CODIGO_EMPENHO))");
            // The two values are added only together with the clause that names them; without it
            // the statement has no such parameters.
            valores.insert(QStringLiteral("CODIGO_CONTA"),
                           Q_ContaContabil->FieldByName(QStringLiteral("codigo_conta_contabil")).Value());
            valores.insert(QStringLiteral("CODIGO_EMPENHO"), empenho);
        }
    }
    // The ordering is appended last because the optional EXISTS clause has to stay inside the
    // WHERE.
    sql += QStringLiteral(R"(
 ORDER BY "Descrição")");
    Pesquisa(pagar ? Edit1 : Edit2, sql, 1, 2, valores);
}

void TF_Fretes_CTRC_Titulo::PesquisaEmpenho(TEdit* edit)
{
    QString sql = QStringLiteral(R"(SELECT /*PRG# 6758*/ E.DESCRICAO "Descrição", E.CODIGO_EMPENHO "Código"
  FROM NIMBO_GER.EMPENHO E, NIMBO_GER.GRUPO_EMPENHO G
 WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
   AND G.TIPO IN ('R', 'I')
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1)");
    QVariantMap valores;
    if (plano_contas_unificado == 1) {
        // only commitments whose account of the company takes postings
        sql += QStringLiteral(R"(
   AND EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL C
                WHERE C.CONTA = E.CODIGO_EMPENHO
                  AND (C.CODIGO_EMPRESA = :EMPRESA
                       OR C.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL FI
                                                WHERE FI.CODIGO_EMPRESA_FILIAL = :EMPRESA))
                  AND NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0))");
        // The clause names :EMPRESA twice, for the company's own accounts and for those reached
        // through FILIAL; the one value inserted by name is meant for both.
        valores.insert(QStringLiteral("EMPRESA"),
                       Lista().Q_Empresa->FieldByName(QStringLiteral("codigo_empresa")).Value());
    }
    sql += QStringLiteral(R"(
 ORDER BY "Código")");
    Pesquisa(edit, sql, 2, 1, valores);
}

// The order of the steps matters: defaults, then the nature's overrides, then the exit handlers
// that work on the resulting codes, and the panels last.
void TF_Fretes_CTRC_Titulo::FormShow(QObject*)
{
    TF_Fretes_CTRC& lista = Lista();
    // Read on every show and ahead of the exit handlers, which use it to decide whether a
    // commitment is also checked as an account. Only the value 1 turns the unified chart on.
    plano_contas_unificado = BuscaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    Label11->SetCaption(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil")
                                                    : QStringLiteral("Empenho"));
    const QVariant empresa = lista.Q_Empresa->FieldByName(QStringLiteral("codigo_empresa")).Value();
    const QVariant frete = lista.Q_Fretes->FieldByName(QStringLiteral("id_frete_ctrc")).Value();

    ReabreConsulta(*Q_Parametro_Receber, {{QStringLiteral("codigo_empresa"), empresa}});
    // Without a parameter row for the company none of these boxes is written, the receivable due
    // date included.
    if (!Q_Parametro_Receber->IsEmpty()) {
        auto p = [this](const char* c) {
            return Q_Parametro_Receber->FieldByName(QString::fromLatin1(c)).AsString();
        };
        Edit2->SetText(p("objeto_custo_receber_frete"));
        Edit3->SetText(p("especie_cobranca_frete"));
        Vencimento_Receber->SetDate(lista.vencimento_receber);
        Edit5->SetText(p("empenho_frete"));
        ReabreConsulta(*Q_FreteCTRC, {{QStringLiteral("p_id_frete_ctrc"), frete}});
        // Only the sender's region decides. A sender whose region is DE takes
        // empenho_receber_de_frete; any other region takes empenho_receber_fe_frete.
        if (!Q_FreteCTRC->IsEmpty())
            Edit4->SetText(Q_FreteCTRC->FieldByName(QStringLiteral("regiao_uf_remetente")).AsString() ==
                                   QLatin1String("DE")
                               ? p("empenho_receber_de_frete")
                               : p("empenho_receber_fe_frete"));
    }

    ReabreConsulta(*Q_NaturezaCarga,
                   {{QStringLiteral("Id_Natureza_Carga"),
                     lista.MainTable->FieldByName(QStringLiteral("ID_NATUREZA_CARGA")).Value()}});
    // A missing nature and a null column both come back as a null QVariant, which Fixa takes as
    // "not fixed" and toInt as 0, so the callers need no test of their own.
    auto n = [this](const char* c) {
        if (Q_NaturezaCarga->IsEmpty()) return QVariant();
        db::TField& f = Q_NaturezaCarga->FieldByName(QString::fromLatin1(c));
        return f.IsNull() ? QVariant() : QVariant(f.AsString());
    };
    // This must follow the defaults, since the nature's value replaces them. Edit3 is not here
    // because the nature carries no charge kind.
    Fixa(Edit5, SpeedButton4, n("codigo_empenho_pagar"));
    Fixa(Edit1, SpeedButton17, n("objeto_custo_pagar"));
    Fixa(Edit4, SpeedButton3, n("codigo_empenho_receber"));
    Fixa(Edit2, SpeedButton1, n("objeto_custo_receber"));

    // The cost objects go before the commitments on purpose of effect: with the unified chart,
    // Edit4Exit may rewrite Edit2 and Edit5Exit may rewrite Edit1, captions included, and those
    // results must stand. A disabled commitment among the defaults raises its warning here, while
    // the dialog is opening.
    Edit1Exit();
    Edit2Exit();
    Edit3Exit();
    Edit4Exit();
    Edit5Exit();

    const bool gerar = BuscaConfiguracao(QStringLiteral("gerar_titulo_frete_ctrc")).toInt() == 1;
    // Active is tested first so that a query the list has not opened simply counts as having no
    // rows.
    auto temLinhas = [](db::TQuery* q) { return q->Active() && !q->IsEmpty(); };
    // When neither condition holds, the panels and the height stay as they were, unless the
    // third-party case below applies.
    if (gerar || temLinhas(lista.Q_Verifica_Coligada)) {
        const bool pagar = n("Inclui_Titulo_Pagar").toInt() == 1;
        Panel1->SetVisible(pagar);
        // With titles generated, a nature that includes the payable shows both panels at 399; one
        // that does not shows the receivable alone at 242.
        Altura(pagar ? 399 : 242);
        if (gerar) {
            for (QWidget* w : std::initializer_list<QWidget*>{Panel2, Label8, Vencimento_Pagar})
                w->setVisible(true);
            Vencimento_Pagar->SetDate(lista.vencimento_pagar);
            GroupBox1->SetCaption(QStringLiteral("Título a Pagar"));
        } else {
            // Here only the related-company query has rows: no title is generated, so the
            // receivable and the payable's due date go, and the first group serves the entry
            // invoice instead.
            for (QWidget* w : std::initializer_list<QWidget*>{Panel2, Label8, Vencimento_Pagar})
                w->setVisible(false);
            GroupBox1->SetCaption(QStringLiteral("Nota de Entrada"));
            // Replaces the 399 that may have been set above, as Panel2 is now hidden.
            Altura(242);
        }
    }
    // Comes last because it overrides both branches above: with rows in Q_Terceiros only the
    // receivable is shown, whatever the nature says about the payable.
    if (temLinhas(lista.Q_Terceiros)) {
        Panel1->SetVisible(false);
        Panel2->SetVisible(true);
        Altura(239);
    }
}

void TF_Fretes_CTRC_Titulo::Altura(int altura)
{
    // a dialog's frame is fixed: its height is set, not asked for
    setFixedHeight(altura);
}

// Turns a typed code into its description. A code that is not found, or whose description is null,
// is erased without a message, so a box left with text has a description beside it.
void TF_Fretes_CTRC_Titulo::Descricao(TEdit* edit, TLabel* rotulo, const QString& tabela,
                                      const QString& chave)
{
    if (edit->Text().trimmed().isEmpty()) return;
    const QVariant d = BuscaCampo(tabela, QStringLiteral("DESCRICAO"), chave, {}, edit->Text().trimmed());
    if (d.isNull()) {
        edit->SetText({});
        rotulo->SetCaption({});
    } else {
        rotulo->SetCaption(d.toString());
    }
}

void TF_Fretes_CTRC_Titulo::Edit1Exit()
{
    Descricao(Edit1, Label2, QStringLiteral("NIMBO_GER.OBJETO_CUSTO"), QStringLiteral("CODIGO_OBJETO_CUSTO"));
}

void TF_Fretes_CTRC_Titulo::Edit2Exit()
{
    Descricao(Edit2, Label4, QStringLiteral("NIMBO_GER.OBJETO_CUSTO"), QStringLiteral("CODIGO_OBJETO_CUSTO"));
}

void TF_Fretes_CTRC_Titulo::Edit3Exit()
{
    Descricao(Edit3, Label6, QStringLiteral("NIMBO_FIN.ESPECIE_COBRANCA"),
              QStringLiteral("ID_ESPECIE_COBRANCA"));
}

void TF_Fretes_CTRC_Titulo::Edit4Exit()
{
    Empenho(Edit4, Label10, QStringLiteral("R"));
}

void TF_Fretes_CTRC_Titulo::Edit5Exit()
{
    Empenho(Edit5, Label13, QStringLiteral("P"));
}

// Resolves a commitment and warns about its state. An unknown code is erased, but a disabled or
// non-financial one only raises a warning and stays in the box. The values of the record are read
// by position, in the order of the column list: description, active flag, financial type.
void TF_Fretes_CTRC_Titulo::Empenho(TEdit* edit, TLabel* rotulo, const QString& tipo)
{
    if (edit->Text().trimmed().isEmpty()) return;
    auto e = BuscaRegistro(QStringLiteral("NIMBO_GER.EMPENHO"),
                           QStringLiteral("DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO"),
                           QStringLiteral("CODIGO_EMPENHO"), {}, edit->Text().trimmed());
    if (!e) {
        edit->SetText({});
        rotulo->SetCaption({});
        return;
    }
    rotulo->SetCaption((*e)[0].AsString());
    const bool unificado = plano_contas_unificado == 1;
    // Done before the warnings, so the cost object follows the account even when the commitment
    // then turns out to be disabled.
    if (unificado) verifica_conta_contabil(edit->Text().trimmed().toDouble(), tipo);
    auto aviso = [&](const QString& texto) {
        MessageDlg(texto, mtWarning, {mbOK});
        // The payable box may be locked by the nature or sit in a hidden panel, so it is asked
        // whether it can take the focus.
        if (edit != Edit5 || edit->CanFocus()) edit->SetFocus();
    };
    // One warning at most is shown: a commitment that is both disabled and non-financial is
    // reported only as disabled.
    if ((*e)[1].AsInteger() == 0)
        aviso(unificado ? QStringLiteral("Conta Contábil Desativada!!")
                        : QStringLiteral("Empenho Desativado!!"));
    else if ((*e)[2].AsInteger() == 0)
        aviso(unificado ? QStringLiteral("Conta Contábil não ativada para Financeiro!!")
                        : QStringLiteral("Empenho não ativado para Financeiro!!"));
}

// Reopens the account behind a commitment and adjusts the cost object box of the side given by
// tipo. FormShow must have opened Q_NaturezaCarga before, since a cost object set by the nature
// takes precedence over the account.
void TF_Fretes_CTRC_Titulo::verifica_conta_contabil(double codigo_empenho, const QString& tipo)
{
    const bool pagar = tipo == QLatin1String("P");
    TEdit* edit = pagar ? Edit1 : Edit2;
    TLabel* rotulo = pagar ? Label2 : Label4;
    TSpeedButton* botao = pagar ? SpeedButton17 : SpeedButton1;
    const bool fixo =
        !Q_NaturezaCarga->IsEmpty() && !Q_NaturezaCarga
                                            ->FieldByName(pagar ? QStringLiteral("objeto_custo_pagar")
                                                                : QStringLiteral("objeto_custo_receber"))
                                            .IsNull();
    // Reopened even when the nature fixes the cost object, because PesquisaObjetoCusto reads the
    // result after this call; only the changes to the controls are skipped.
    ReabreConsulta(*Q_ContaContabil,
                   {{QStringLiteral("codigo_empenho"), codigo_empenho},
                    {QStringLiteral("codigo_empresa"),
                     Lista().Q_Empresa->FieldByName(QStringLiteral("codigo_empresa")).Value()}});
    if (fixo) return;
    const bool achou = !Q_ContaContabil->IsEmpty();
    const int centro =
        achou ? int(Q_ContaContabil->FieldByName(QStringLiteral("possui_centro_custo")).AsInteger()) : 0;
    const int objetos =
        achou ? int(Q_ContaContabil->FieldByName(QStringLiteral("possui_objeto_custo")).AsInteger()) : 0;
    // With centro 1 and one linked object there is nothing to choose, so it is filled in and
    // locked. With centro 1 and three objects the next branch leaves the choice open. With centro
    // 0, or no account found, the last branch empties the box and locks it.
    if (centro == 1 && objetos == 1) {
        edit->SetText(Q_ContaContabil->FieldByName(QStringLiteral("codigo_objeto_custo")).AsString());
        rotulo->SetCaption(Q_ContaContabil->FieldByName(QStringLiteral("descricao")).AsString());
        edit->SetReadOnly(true);
        botao->SetEnabled(false);
    } else if (centro != 0) {
        // Lifts the lock an earlier account may have set. This lock is the read-only state,
        // separate from the enabled state that Fixa controls on the edit.
        edit->SetReadOnly(false);
        botao->SetEnabled(true);
    } else {
        edit->SetText({});
        rotulo->SetCaption({});
        edit->SetReadOnly(true);
        botao->SetEnabled(false);
    }
}

// A date that is not valid is passed over here without a message.
void TF_Fretes_CTRC_Titulo::VencimentoExit(TDateEdit* vencimento)
{
    if (!vencimento->ValidDate()) return;
    // An invalid QTime makes QDateTime start at midnight, so the comparison is with the beginning
    // of the chosen day. If the server says the 10th at 09:30, the 10th counts as 00:00 and is
    // refused, while the 11th is accepted.
    if (QDateTime(vencimento->Date(), QTime()) < DataHoraServidor()) {
        MessageDlg(QStringLiteral("Data Inválida para o Vencimento"), mtInformation, {mbOK});
        vencimento->SetFocus();
    }
}

// Copies both sides into the list form, even when a panel is hidden, so the reader of those fields
// must know which side applies. The two due dates also travel the other way: FormShow takes them
// from the same fields.
void TF_Fretes_CTRC_Titulo::B_OKClick(QObject* Sender)
{
    TF_Fretes_CTRC& lista = Lista();
    lista.objeto_custo = Edit1->Text();
    lista.observacao = Memo1->Text();
    lista.observacao_receber = Memo2->Text();
    lista.vencimento_pagar = Vencimento_Pagar->Date();
    lista.objeto_custo_receber = Edit2->Text();
    lista.especie_cobranca_receber = Edit3->Text();
    lista.vencimento_receber = Vencimento_Receber->Date();
    lista.empenho_receber = Edit4->Text();
    lista.empenho_pagar = Edit5->Text();
    SetActiveControl(nullptr);
    SetModalResult(mrOk);
    TFilter::B_OKClick(Sender);
}

// Nothing is copied, so the list form keeps the values it had before the dialog was opened.
void TF_Fretes_CTRC_Titulo::B_CancelaClick(QObject* Sender)
{
    SetActiveControl(nullptr);
    SetModalResult(mrCancel);
    TFilter::B_CancelaClick(Sender);
}
