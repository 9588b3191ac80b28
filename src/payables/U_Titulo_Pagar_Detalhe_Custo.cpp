#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"

#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Types.h"
#include "src/data/FuncoesBanco.h"
#include "src/data/ModoVisualizacao.h"
#include "src/forms/search/C_PesquisaGlobal2.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo = nullptr;

namespace {

const QString EmpenhoUnificado =
    u"Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
    "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta "
    "Contábil!"_s;
const QString EmpenhoNormal =
    u"Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode "
    "não estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"_s;
const QString ObjetoUnificado =
    u"Este objeto de custo pode não estar cadastrado ou então não permitido para o "
    "usuário, pode não estar ativo ou não pertencer a esta conta contábil! Verifique "
    "no cadastro de Conta Contábil!"_s;
const QString ObjetoNormal = u"Este objeto de custo pode não estar cadastrado ou então não permitido para o "
                             "usuário, pode não estar ativo ou não pertencer a este empenho! Verifique no "
                             "cadastro de empenho!"_s;

// The accounts of the company and of the companies it is a branch of.
const char* const ContasDaEmpresa = R"((C.CODIGO_EMPRESA = :CODIGO_EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))";

QString Empenhos(bool unificado)
{
    QString sql =
        QStringLiteral(R"(SELECT /*PRG #6101*/ DISTINCT E.DESCRICAO "Descrição", E.CODIGO_EMPENHO "%1"
  FROM NIMBO_GER.EMPENHO E, NIMBO_GER.GRUPO_EMPENHO G
 WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
   AND G.TIPO IN ('D', 'I')
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1)")
            .arg(unificado ? u"Conta Contábil"_s : u"Código Empenho"_s);
    if (unificado)
        sql += QStringLiteral(R"(
   AND EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL C
                WHERE C.CONTA = E.CODIGO_EMPENHO
                  AND %1
                  AND NIMBO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0))")
                   .arg(QString::fromLatin1(ContasDaEmpresa));
    else
        sql += QStringLiteral(R"(
   AND EXISTS (SELECT 1 FROM NIMBO_GER.EMPENHO_CONTA EC, NIMBO_GER.OBJETO_CUSTO_FUNCIONARIO OCF,
                      NIMBO_RH.FUNCIONARIO FU
                WHERE EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO
                  AND EC.CODIGO_EMPRESA = :CODIGO_EMPRESA
                  AND OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO
                  AND FU.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO
                  AND FU.USERNAME = USER))");
    return sql;
}

// Active cost objects of the database user's employee, narrowed as the line's destination says.
QString Objetos(bool unificado, bool daConta)
{
    QString sql =
        QStringLiteral(R"(SELECT /*PRG #6101*/ O.DESCRICAO "Descrição", O.CODIGO_OBJETO_CUSTO "Código"
  FROM NIMBO_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1
   AND EXISTS (SELECT 1 FROM NIMBO_GER.OBJETO_CUSTO_FUNCIONARIO OCF, NIMBO_RH.FUNCIONARIO FU
                WHERE OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
                  AND FU.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO
                  AND FU.USERNAME = USER))");
    if (unificado && daConta)
        sql += QStringLiteral(R"(
   AND EXISTS (SELECT 1 FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO
                WHERE CO.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA
                  AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO))");
    else if (!unificado)
        sql += QStringLiteral(R"(
   AND EXISTS (SELECT 1 FROM NIMBO_GER.EMPENHO_CONTA EC
                WHERE EC.CODIGO_EMPRESA = :CODIGO_EMPRESA
                  AND EC.CODIGO_EMPENHO = :CODIGO_EMPENHO
                  AND EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO))");
    return sql;
}

bool vazio(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(TComponent* owner) : TF_DetailGrid2(owner)
{
    build();
    ui::Form(this)
        .OnShow(&TF_Titulo_Pagar_Detalhe_Custo::FormShow)
        .OnClose(&TF_Titulo_Pagar_Detalhe_Custo::FormClose);
}

void TF_Titulo_Pagar_Detalhe_Custo::build()
{
    setObjectName(u"F_Titulo_Pagar_Detalhe_Custo"_s);
    SetCaption(u"Distribuição Financeira"_s);
    resize(620, 340);
    DS_Custo_Titulo_Pagar = new db::TDataSource(this);
    DS_Custo_Titulo_Pagar->setObjectName(u"DS_Custo_Titulo_Pagar"_s);
    DS_Total_Custo = new db::TDataSource(this);
    DS_Total_Custo->setObjectName(u"DS_Total_Custo"_s);
    Q_ContaContabil = new db::TQuery(this);
    Q_ContaContabil->setObjectName(u"Q_ContaContabil"_s);
    Q_ContaContabil->SetSQLText(
        QStringLiteral(R"(SELECT /*PRG #4046*/ C.CONTA CODIGO_EMPENHO, C.POSSUI_CENTRO_CUSTO,
       (SELECT COUNT(*) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
         WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,
       (SELECT MIN(O.CODIGO_OBJETO_CUSTO) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
         WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL HAVING COUNT(*) = 1) CODIGO_OBJETO_CUSTO,
       C.CODIGO_CONTA_CONTABIL, C.CONTA,
       (SELECT MIN(OC.DESCRICAO) FROM NIMBO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O, NIMBO_GER.OBJETO_CUSTO OC
         WHERE O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL
           AND OC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO HAVING COUNT(*) = 1) DESCRICAO
  FROM NIMBO_FIS.CONTA_CONTABIL C
 WHERE C.CONTA = :CODIGO_EMPENHO
   AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))"));

    using C = TF_Titulo_Pagar_Detalhe_Custo;
    db::TDataSource* ds = DS_Custo_Titulo_Pagar;
    auto total = [](TDBText& t) {
        t.setMinimumWidth(110);
        t.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t.setFrameShape(QFrame::StyledPanel);
    };
    auto pesquisa = [](TSpeedButton& b) { b.SetTabStop(false); };

    ui::Lay(
        ClientArea,
        ui::Column(
            {8, 8, 8, 8}, -1,
            {
                ui::Row({
                    UI_MAKE(Label5, u"Distribuído"_s),
                    UI_MAKE(DBText_Distribuido).Data(DS_Total_Custo, u"VALOR_DISTRIBUIDO"_s).Set(total),
                    ui::Gap(16),
                    UI_MAKE(Label6, u"A Distribuir"_s),
                    UI_MAKE(DBText_ADistribuir).Data(DS_Total_Custo, u"A_DISTRIBUIR"_s).Set(total),
                    ui::Stretch(),
                }),
                ui::Row({
                    UI_MAKE(Label1, u"&Valor"_s),
                    UI_MAKE(DBEdit1).Data(ds, u"VALOR"_s).Width(120).LabelledBy(Label1),
                    ui::Stretch(),
                }),
                UI_MAKE(GroupBox1, u"Destino"_s)
                    .Holds(ui::Grid({
                                        ui::At(0, 0, UI_MAKE(Label2, u"Empenho"_s)),
                                        ui::At(0, 1,
                                               UI_MAKE(DBEdit3)
                                                   .Data(ds, u"CODIGO_EMPENHO"_s)
                                                   .Width(110)
                                                   .LabelledBy(Label2)
                                                   .OnExit(&C::DBEdit3Exit)
                                                   .OnKeyDown(&C::DBEdit3KeyDown)),
                                        ui::At(0, 2,
                                               UI_MAKE(b_empenho, u"..."_s)
                                                   .Hint(u"Pesquisa Empenho"_s)
                                                   .Set(pesquisa)
                                                   .OnClick(&C::b_empenhoClick)),
                                        ui::At(0, 3, UI_MAKE(DBText1).Data(ds, u"DESCRICAO_EMPENHO"_s)),
                                        ui::At(1, 0, UI_MAKE(Label3, u"Objeto Custo"_s)),
                                        ui::At(1, 1,
                                               UI_MAKE(DBEdit2)
                                                   .Data(ds, u"CODIGO_OBJETO_CUSTO"_s)
                                                   .Width(110)
                                                   .LabelledBy(Label3)
                                                   .OnExit(&C::DBEdit2Exit)
                                                   .OnKeyDown(&C::DBEdit2KeyDown)),
                                        ui::At(1, 2,
                                               UI_MAKE(b_objeto, u"..."_s)
                                                   .Hint(u"Pesquisa Objeto de Custo"_s)
                                                   .Set(pesquisa)
                                                   .OnClick(&C::b_objetoClick)),
                                        ui::At(1, 3, UI_MAKE(DBText2).Data(ds, u"DESCRICAO_OBJETO_CUSTO"_s)),
                                        ui::At(2, 1, 1, 3, UI_MAKE(L_Conta_Contabil).Set([](TLabel& l) {
                                            l.SetFontColor(QColor(0, 0, 160));
                                        })),
                                        ui::At(3, 0, UI_MAKE(Label4, u"Observaçâo"_s).Align(Qt::AlignTop)),
                                        ui::At(3, 1, 1, 3,
                                               UI_MAKE(DBMemo1)
                                                   .Height(70)
                                                   .Data(ds, u"OBSERVACAO"_s)
                                                   .Set([](TDBMemo& m) { m.SetMaxLength(500); })),
                                    })
                               .ColumnStretch(3, 1)),
                UI_MAKE(Panelhistorico)
                    .Holds(ui::Row({0, 0, 0, 0}, -1,
                                   {
                                       UI_MAKE(Label7, u"Histórico Contábil"_s),
                                       UI_MAKE(DBEdit4)
                                           .Data(ds, u"CODIGO_HISTORICO"_s)
                                           .Width(80)
                                           .LabelledBy(Label7)
                                           .OnExit(&C::DBEdit4Exit)
                                           .OnKeyDown(&C::DBEdit4KeyDown),
                                       UI_MAKE(btn_historico, u"..."_s)
                                           .Hint(u"Pesquisa Histórico"_s)
                                           .Set(pesquisa)
                                           .OnClick(&C::btn_historicoClick),
                                       UI_MAKE(DBText3).Data(ds, u"DESCRICAO_HISTORICO"_s).Stretch(1),
                                   })),
                ui::Stretch(),
            }));

    B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
}

db::TField& TF_Titulo_Pagar_Detalhe_Custo::Campo(const QString& nome) const
{
    return MainTable->FieldByName(nome);
}

void TF_Titulo_Pagar_Detalhe_Custo::PoeEmEdicao()
{
    if (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert) MainTable->Edit();
}

void TF_Titulo_Pagar_Detalhe_Custo::FormShow(QObject* Sender)
{
    if (!MainTable) MainTable = Titulo.Q_Custo_Titulo_Pagar;
    DS_Custo_Titulo_Pagar->SetDataSet(MainTable);
    DS_Total_Custo->SetDataSet(Titulo.Q_Total_Custo);
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    B_Grava->SetEnabled(true);
    Grava1->SetEnabled(true);
    B_Novo->SetEnabled(Titulo.utiliza_devolucao == 0);
    plano_contas_unificado = BuscaConfiguracao(u"PLANO_CONTAS_UNIFICADO"_s).toInt();

    const bool automatica = Campo(u"ORIGEM"_s).AsString() == u"A"_s;
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit3, DBEdit2, b_objeto, b_empenho})
        w->setEnabled(!automatica);

    if (MainTable->State() == db::dsInsert)
        L_Conta_Contabil->SetCaption(QString());
    else
        DBEdit2Exit(DBEdit2);
    if (MainTable->State() == db::dsEdit && plano_contas_unificado == 1)
        verifica_conta_contabil(Campo(u"CODIGO_EMPENHO"_s).AsFloat());

    const bool unificado = plano_contas_unificado == 1;
    Label2->SetCaption(unificado ? u"Conta Contábil"_s : u"Empenho"_s);
    L_Conta_Contabil->SetVisible(!unificado);

    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
        R"(SELECT /*PRG #6101*/ h.valor_n visualiza FROM NIMBO_FIS.PARAMETRO_CONTABIL h WHERE h.nome = 'p$_visualiza_historico_titulo_pagar')")});
    q->Open();
    Panelhistorico->SetVisible(!q->IsEmpty() && q->FieldByName(u"VISUALIZA"_s).AsInteger() == 1);

    if (Titulo.v_nota_entrada_fechado) {
        HabilitaControles(GroupBox1, false);
        DBEdit1->setEnabled(false);
        B_Novo->SetEnabled(false);
        B_Grava->SetEnabled(false);
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(double codigo_empenho)
{
    Q_ContaContabil->Close();
    Q_ContaContabil->ParamByName(u"CODIGO_EMPENHO"_s).SetAsFloat(codigo_empenho);
    Q_ContaContabil->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(Titulo.codigo_empresa);
    Q_ContaContabil->Open();
    PoeEmEdicao();
    const int centro = Q_ContaContabil->IsEmpty()
                           ? 0
                           : int(Q_ContaContabil->FieldByName(u"POSSUI_CENTRO_CUSTO"_s).AsInteger());
    const int objetos = Q_ContaContabil->IsEmpty()
                            ? 0
                            : int(Q_ContaContabil->FieldByName(u"POSSUI_OBJETO_CUSTO"_s).AsInteger());
    if (centro == 1 && objetos == 1) {
        Campo(u"CODIGO_OBJETO_CUSTO"_s)
            .SetAsFloat(Q_ContaContabil->FieldByName(u"CODIGO_OBJETO_CUSTO"_s).AsFloat());
        Campo(u"DESCRICAO_OBJETO_CUSTO"_s)
            .SetAsString(Q_ContaContabil->FieldByName(u"DESCRICAO"_s).AsString());
        b_objeto->SetEnabled(false);
        DBEdit2->SetReadOnly(true);
    } else if (centro != 0) {
        if (Campo(u"ORIGEM"_s).AsString() != u"A"_s) {
            b_objeto->SetEnabled(true);
            DBEdit2->SetReadOnly(false);
        }
    } else {
        Campo(u"CODIGO_OBJETO_CUSTO"_s).Clear();
        Campo(u"DESCRICAO_OBJETO_CUSTO"_s).Clear();
        b_objeto->SetEnabled(false);
        DBEdit2->SetReadOnly(true);
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(QObject*)
{
    if (!DBEdit3->isEnabled() || DBEdit3->text().trimmed().isEmpty()) return;
    const bool unificado = plano_contas_unificado == 1;
    if (unificado) verifica_conta_contabil(Campo(u"CODIGO_EMPENHO"_s).AsFloat());
    std::unique_ptr<db::TQuery> q =
        NovaConsulta(QStringList{Empenhos(unificado) + u"\n   AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO"_s});
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(Titulo.codigo_empresa);
    q->ParamByName(u"CODIGO_EMPENHO"_s).SetAsFloat(Campo(u"CODIGO_EMPENHO"_s).AsFloat());
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg(unificado ? EmpenhoUnificado : EmpenhoNormal, mtWarning, {mbOK});
        DBEdit3->SetFocus();
        Abort();
    }
    PoeEmEdicao();
    Campo(u"DESCRICAO_EMPENHO"_s)
        .SetAsString(u"("_s + q->Fields(1).AsString().trimmed() + u") "_s +
                     q->Fields(0).AsString().trimmed());
}

void TF_Titulo_Pagar_Detalhe_Custo::MostraContaContabil(const QVariant& empenho, const QVariant& objeto)
{
    std::unique_ptr<db::TQuery> q = NovaConsulta(
        QStringList{QStringLiteral(R"(SELECT /*PRG #6101*/ MIN(C.CONTA || ' - ' || C.DESCRICAO) CONTA
  FROM NIMBO_FIS.CONTA_CONTABIL C
 WHERE C.CONTA = NIMBO_FIN.PROCURA_CONTA_EMPENHO(:CODIGO_EMPENHO, :CODIGO_EMPRESA, :OBJETO_CUSTO)
   AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NIMBO_FIS.FILIAL F
                                 WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)))")});
    q->ParamByName(u"CODIGO_EMPENHO"_s).SetAsFloat(empenho.toDouble());
    q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(Titulo.codigo_empresa);
    q->ParamByName(u"OBJETO_CUSTO"_s).SetAsFloat(objeto.toDouble());
    q->Open();
    L_Conta_Contabil->SetCaption(q->Fields(0).IsNull() ? QString() : q->Fields(0).AsString());
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(QObject*)
{
    const bool unificado = plano_contas_unificado == 1;
    if (!DBEdit2->isEnabled()) {
        // the commitment comes from the cost object's link for the company
        std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
            R"(SELECT /*PRG #6101*/ MIN(EC.CODIGO_EMPENHO) FROM NIMBO_GER.EMPENHO_CONTA EC
 WHERE EC.CODIGO_EMPRESA = :CODIGO_EMPRESA AND EC.CODIGO_OBJETO_CUSTO = :OBJETO_CUSTO)")});
        q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(Titulo.codigo_empresa);
        q->ParamByName(u"OBJETO_CUSTO"_s).SetAsFloat(Campo(u"CODIGO_OBJETO_CUSTO"_s).AsFloat());
        q->Open();
        MostraContaContabil(q->Fields(0).Value(), Campo(u"CODIGO_OBJETO_CUSTO"_s).Value());
        return;
    }
    if (DBEdit2->text().trimmed().isEmpty()) return;
    if (unificado) verifica_conta_contabil(Campo(u"CODIGO_EMPENHO"_s).AsFloat());
    const bool daConta = unificado && Q_ContaContabil->Active() && !Q_ContaContabil->IsEmpty() &&
                         Q_ContaContabil->FieldByName(u"POSSUI_OBJETO_CUSTO"_s).AsInteger() > 1;
    std::unique_ptr<db::TQuery> q = NovaConsulta(
        QStringList{Objetos(unificado, daConta) + u"\n   AND O.CODIGO_OBJETO_CUSTO = :OBJETO_CUSTO"_s});
    q->ParamByName(u"OBJETO_CUSTO"_s).SetAsFloat(Campo(u"CODIGO_OBJETO_CUSTO"_s).AsFloat());
    if (daConta)
        q->ParamByName(u"CODIGO_CONTA"_s)
            .SetAsFloat(Q_ContaContabil->FieldByName(u"CODIGO_CONTA_CONTABIL"_s).AsFloat());
    if (!unificado) {
        q->ParamByName(u"CODIGO_EMPRESA"_s).SetAsFloat(Titulo.codigo_empresa);
        q->ParamByName(u"CODIGO_EMPENHO"_s).SetAsFloat(Campo(u"CODIGO_EMPENHO"_s).AsFloat());
    }
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg(unificado ? ObjetoUnificado : ObjetoNormal, mtWarning, {mbOK});
        DBEdit2->SetFocus();
        Abort();
    }
    PoeEmEdicao();
    Campo(u"DESCRICAO_OBJETO_CUSTO"_s).SetAsString(q->Fields(0).AsString());
    MostraContaContabil(Campo(u"CODIGO_EMPENHO"_s).Value(), Campo(u"CODIGO_OBJETO_CUSTO"_s).Value());
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) b_empenho->Click();
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3 && b_objeto->isEnabled()) b_objeto->Click();
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3 && btn_historico->isEnabled()) btn_historico->Click();
}

void TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick(QObject*)
{
    DBEdit3->SetFocus();
    const QVariant v = F_PesquisaGlobal2->Open(Empenhos(plano_contas_unificado == 1), 2, 1, 1, pgWordSearch,
                                               {{u"CODIGO_EMPRESA"_s, Titulo.codigo_empresa}});
    if (vazio(v)) return;
    PoeEmEdicao();
    Campo(u"CODIGO_EMPENHO"_s).SetAsString(v.toString());
    DBEdit3Exit(DBEdit3);
}

void TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick(QObject*)
{
    DBEdit2->SetFocus();
    const bool unificado = plano_contas_unificado == 1;
    if (unificado) verifica_conta_contabil(Campo(u"CODIGO_EMPENHO"_s).AsFloat());
    const bool daConta = unificado && !Q_ContaContabil->IsEmpty() &&
                         Q_ContaContabil->FieldByName(u"POSSUI_OBJETO_CUSTO"_s).AsInteger() > 1;
    QVariantMap valores;
    if (daConta)
        valores[u"CODIGO_CONTA"_s] = Q_ContaContabil->FieldByName(u"CODIGO_CONTA_CONTABIL"_s).AsFloat();
    if (!unificado) {
        valores[u"CODIGO_EMPRESA"_s] = Titulo.codigo_empresa;
        valores[u"CODIGO_EMPENHO"_s] = Campo(u"CODIGO_EMPENHO"_s).AsFloat();
    }
    const QVariant v = F_PesquisaGlobal2->Open(Objetos(unificado, daConta), 2, 1, 1, pgWordSearch, valores);
    if (vazio(v)) return;
    PoeEmEdicao();
    Campo(u"CODIGO_OBJETO_CUSTO"_s).SetAsString(v.toString());
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick(QObject*)
{
    const QVariant v = F_PesquisaGlobal2->Open(
        QStringLiteral(
            R"( SELECT /*PRG #6101*/ codigo_historico "Código", descricao "Descrição" FROM nimbo_fis.historico order by descricao)"),
        1, 2, 3, pgWordSearch);
    if (vazio(v)) return;
    PoeEmEdicao();
    Campo(u"CODIGO_HISTORICO"_s).SetAsString(v.toString());
    DBEdit4Exit(DBEdit4);
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(QObject*)
{
    db::TField& codigo = Campo(u"CODIGO_HISTORICO"_s);
    QVariant id, descricao;
    if (!codigo.IsNull()) {
        id = BuscaCampo(u"NIMBO_FIS.HISTORICO"_s, u"ID_HISTORICO"_s, u"CODIGO_HISTORICO"_s, QString(),
                        codigo.AsFloat());
        descricao = BuscaCampo(u"NIMBO_FIS.HISTORICO"_s, u"DESCRICAO"_s, u"CODIGO_HISTORICO"_s, QString(),
                               codigo.AsFloat());
    }
    if (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert) return;
    if (vazio(id))
        Campo(u"ID_HISTORICO"_s).Clear();
    else
        Campo(u"ID_HISTORICO"_s).SetAsFloat(id.toDouble());
    if (vazio(descricao))
        Campo(u"DESCRICAO_HISTORICO"_s).Clear();
    else
        Campo(u"DESCRICAO_HISTORICO"_s).SetAsString(descricao.toString());
}

void TF_Titulo_Pagar_Detalhe_Custo::GravaDevolucao()
{
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
    } catch (...) {
        if (MainTable->State() == db::dsBrowse) MainTable->Edit();
        throw;
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(QObject* Sender)
{
    if (DBEdit3->text().trimmed().isEmpty()) {
        MessageDlg(u"Cadastre um empenho válido!"_s, mtInformation, {mbOK});
        DBEdit3->SetFocus();
        Abort();
    }
    if (Titulo.utiliza_devolucao != 1) {
        TF_DetailGrid2::B_GravaClick(Sender);
        return;
    }
    ExecutaOnExit();
    GravaDevolucao();
    Close();
}

void TF_Titulo_Pagar_Detalhe_Custo::FormClose(QObject* Sender, TCloseAction& Action)
{
    struct Totais
    {
        TTituloPagarCusto& t;
        ~Totais()
        {
            if (!t.Q_Total_Custo) return;
            t.Q_Total_Custo->Close();
            t.Q_Total_Custo->ParamByName(u"SEQUENCIAL_TITULO_PAGAR"_s).SetAsFloat(t.sequencial_titulo_pagar);
            t.Q_Total_Custo->Open();
        }
    } totais{Titulo};
    if (Titulo.utiliza_devolucao != 0) {
        if (AlteradoPeloUsuario() && MessageDlg(TextoGravar(), mtConfirmation, {mbYes, mbNo}) == mrYes)
            GravaDevolucao();
        return;
    }
    TF_DetailGrid2::FormClose(Sender, Action);
}
