#include "src/banking/U_Banco_Detalhe_Extrato_Bancario.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Banco_Detalhe_Extrato_Bancario* F_Banco_Detalhe_Extrato_Bancario = nullptr;

TF_Banco_Detalhe_Extrato_Bancario::TF_Banco_Detalhe_Extrato_Bancario(TComponent* owner,
                                                                     db::TDataSource* dsHistorico)
    : TF_DetailGrid2(owner), ds_(dsHistorico)
{
    build();
    ui::Form(this).OnShow(&TF_Banco_Detalhe_Extrato_Bancario::FormShow);
}

void TF_Banco_Detalhe_Extrato_Bancario::build()
{
    setObjectName(u"F_Banco_Detalhe_Extrato_Bancario"_s);
    SetCaption(u"Banco Extrato Bancário"_s);
    resize(600, 300);
    db::TDataSource* ds = ds_;
    auto rotulo = [](TLabel*& l, const QString& texto) { return ui::Make(l, u""_s, texto).Width(170); };
    auto pesquisa = [](TSpeedButton*& b, auto handler) {
        return ui::Make(b, u""_s, u"..."_s)
            .Set([](TSpeedButton& s) { s.SetTabStop(false); })
            .OnClick(handler);
    };
    ui::Lay(ClientArea,
            ui::Column(
                {10, 10, 10, 10}, 6,
                {ui::Row({0, 0, 0, 0}, 6,
                         {rotulo(Label1, u"&Descrição"_s), UI_MAKE(DBEdit1)
                                                               .Data(ds, u"HISTORICO_CORRESPONDENTE"_s)
                                                               .Set([](TDBEdit& e) { e.SetMaxLength(100); })
                                                               .Stretch(1)}),
                 ui::Row({0, 0, 0, 0}, 6,
                         {rotulo(Label2, u"Histórico Bancário &Crédito"_s),
                          UI_MAKE(DBEdit2)
                              .Data(ds, u"CODIGO_HISTORICO_BANCARIO"_s)
                              .Width(70)
                              .OnExit(&TF_Banco_Detalhe_Extrato_Bancario::DBEdit2Exit),
                          pesquisa(b_banco, &TF_Banco_Detalhe_Extrato_Bancario::b_bancoClick),
                          UI_MAKE(DBText1).Data(ds, u"DESC_HIST_CRE"_s).Stretch(1)}),
                 ui::Row({0, 0, 0, 0}, 6,
                         {rotulo(Label3, u"Histórico Bancário Dé&bito"_s),
                          UI_MAKE(DBEdit3)
                              .Data(ds, u"CODIGO_HISTORICO_BANCARIO_DEB"_s)
                              .Width(70)
                              .OnExit(&TF_Banco_Detalhe_Extrato_Bancario::DBEdit3Exit),
                          pesquisa(b_bancoDeb, &TF_Banco_Detalhe_Extrato_Bancario::b_bancoDebClick),
                          UI_MAKE(DBText2).Data(ds, u"DESC_HIST_DEB"_s).Stretch(1)}),
                 UI_MAKE(DBCheckBox1, u"&Atualiza Extrato"_s)
                     .Values(u"1"_s, u"0"_s)
                     .Data(ds, u"ATUALIZA_EXTRATO"_s),
                 UI_MAKE(rdgFormaBuscaHist, u"Forma Busca"_s).Set([ds](TDBRadioGroup& g) {
                     g.SetItems({u"Texto Exato"_s, u"Texto Iniciado Por"_s});
                     g.Values = {u"0"_s, u"1"_s};
                     g.SetColumns(2);
                     g.SetDataSource(ds);
                     g.SetDataField(u"FORMA_BUSCA_HIST_BANCARIO"_s);
                 }),
                 ui::Stretch()}));
    b_banco->setObjectName(u"b_banco"_s);
    b_bancoDeb->setObjectName(u"b_bancoDeb"_s);
    Label1->SetFocusControl(DBEdit1);
    Label2->SetFocusControl(DBEdit2);
    Label3->SetFocusControl(DBEdit3);
    for (auto [e, b] : {std::pair{DBEdit2, b_banco}, std::pair{DBEdit3, b_bancoDeb}})
        e->OnKeyDown = [b](QObject*, int& k, Qt::KeyboardModifiers) {
            if (k == Qt::Key_F3) b->Click();
        };
    B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
}

void TF_Banco_Detalhe_Extrato_Bancario::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

void TF_Banco_Detalhe_Extrato_Bancario::B_NovoClick(QObject* Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    if (DBEdit1->CanFocus()) DBEdit1->SetFocus();
}

void TF_Banco_Detalhe_Extrato_Bancario::PesquisaHistorico(TDBEdit* edicao, const QString& coluna,
                                                          const QString& tipo)
{
    edicao->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(QStringLiteral(
        R"(SELECT /*PRG# 3467*/ H.DESCRICAO "Descrição", H.CODIGO_HISTORICO_BANCARIO "Código"
  FROM NIMBO_FIN.HISTORICO_BANCARIO H, NIMBO_FIN.ESPECIE_MOVIMENTO E
 WHERE E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO
   AND E.TIPO = :TIPO
   AND H.DESCRICAO like :wordsearch)"));
    F_PesquisaGlobal->Query->ParamByName(u"TIPO"_s).SetAsString(tipo);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    if (codigo.isNull() || codigo.toString().isEmpty()) return;
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
    MainTable->FieldByName(coluna).SetAsString(codigo.toString());
    if (coluna == u"CODIGO_HISTORICO_BANCARIO"_s)
        DBEdit2Exit(DBEdit2);
    else
        DBEdit3Exit(DBEdit3);
}

void TF_Banco_Detalhe_Extrato_Bancario::b_bancoClick(QObject*)
{
    PesquisaHistorico(DBEdit2, u"CODIGO_HISTORICO_BANCARIO"_s, u"C"_s);
}

void TF_Banco_Detalhe_Extrato_Bancario::b_bancoDebClick(QObject*)
{
    PesquisaHistorico(DBEdit3, u"CODIGO_HISTORICO_BANCARIO_DEB"_s, u"D"_s);
}

void TF_Banco_Detalhe_Extrato_Bancario::SaiHistorico(TDBEdit* edicao, const QString& coluna,
                                                     const QString& descricao, const QString& tipo)
{
    if (!MainTable || (MainTable->State() != db::dsEdit && MainTable->State() != db::dsInsert)) return;
    db::TField& codigo = MainTable->FieldByName(coluna);
    if (codigo.IsNull() || codigo.AsString().isEmpty()) {
        MainTable->FieldByName(descricao).Clear();
        return;
    }
    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
        R"(SELECT /*PRG# 3467*/ H.DESCRICAO, E.TIPO
  FROM NIMBO_FIN.HISTORICO_BANCARIO H, NIMBO_FIN.ESPECIE_MOVIMENTO E
 WHERE E.CODIGO_ESPECIE_MOVIMENTO(+) = H.CODIGO_ESPECIE_MOVIMENTO
   AND H.CODIGO_HISTORICO_BANCARIO = :CODIGO)")});
    q->ParamByName(u"CODIGO"_s).SetAsString(codigo.AsString());
    q->Open();
    QString erro;
    if (q->IsEmpty())
        erro = u"Histórico Bancário Inexistente."_s;
    else if (q->Fields(1).AsString() != tipo)
        erro = tipo == u"C"_s ? u"Histórico Bancário não é do tipo 'Crédito'."_s
                              : u"Histórico Bancário não é do tipo 'Débito'."_s;
    if (!erro.isEmpty()) {
        MessageDlg(erro, mtInformation, {mbOK});
        if (edicao->CanFocus()) edicao->SetFocus();
        Abort();
    }
    MainTable->FieldByName(descricao).SetAsString(q->Fields(0).AsString());
}

void TF_Banco_Detalhe_Extrato_Bancario::DBEdit2Exit(QObject*)
{
    SaiHistorico(DBEdit2, u"CODIGO_HISTORICO_BANCARIO"_s, u"DESC_HIST_CRE"_s, u"C"_s);
}

void TF_Banco_Detalhe_Extrato_Bancario::DBEdit3Exit(QObject*)
{
    SaiHistorico(DBEdit3, u"CODIGO_HISTORICO_BANCARIO_DEB"_s, u"DESC_HIST_DEB"_s, u"D"_s);
}
