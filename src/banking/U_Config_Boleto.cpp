#include "src/banking/U_Config_Boleto.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "platform/vcl/Dialogs.h"
#include "src/data/FuncoesBanco.h"
#include "src/forms/search/C_PesquisaGlobal.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_Config_Boleto* F_Config_Boleto = nullptr;

namespace {
const QString CampoInvalido = u"Nome de Campo Inválido!"_s;
} // namespace

TF_Config_Boleto::TF_Config_Boleto(TComponent* owner, db::TDataSource* dsConfigBoleto)
    : TF_DetailGrid2(owner), ds_(dsConfigBoleto)
{
    build();
    ui::Form(this).OnCreate(&TF_Config_Boleto::FormCreate);
}

void TF_Config_Boleto::build()
{
    setObjectName(u"F_Config_Boleto"_s);
    SetCaption(u"Detalhes Pagamento Eletrônico"_s);
    resize(520, 300);
    db::TDataSource* ds = ds_;
    auto rotulo = [](TLabel*& l, const QString& texto) { return ui::Make(l, u""_s, texto).Width(80); };
    ui::Lay(
        ClientArea,
        ui::Column({10, 10, 10, 10}, 6,
                   {ui::Row({0, 0, 0, 0}, 6,
                            {rotulo(Label1, u"&Ordem"_s), UI_MAKE(DBEdit1).Data(ds, u"ORDEM"_s).Width(60),
                             ui::Stretch()}),
                    ui::Row({0, 0, 0, 0}, 6,
                            {rotulo(Label2, u"&Campo"_s),
                             UI_MAKE(DBEdit2)
                                 .Data(ds, u"NOME_CAMPO"_s)
                                 .Set([](TDBEdit& e) { e.SetMaxLength(30); })
                                 .OnExit(&TF_Config_Boleto::DBEdit2Exit)
                                 .OnKeyDown(&TF_Config_Boleto::DBEdit2KeyDown)
                                 .Stretch(1),
                             UI_MAKE(B_Campo, u"..."_s)
                                 .Hint(u"Pesquisa Proprietário"_s)
                                 .Set([](TSpeedButton& b) { b.SetTabStop(false); })
                                 .OnClick(&TF_Config_Boleto::B_CampoClick)}),
                    ui::Row({0, 0, 0, 0}, 6,
                            {rotulo(Label3, u"&Descrição"_s), UI_MAKE(DBEdit3)
                                                                  .Data(ds, u"DESCRICAO"_s)
                                                                  .Set([](TDBEdit& e) { e.SetMaxLength(60); })
                                                                  .Stretch(1)}),
                    ui::Row({0, 0, 0, 0}, 6,
                            {rotulo(Label4, u"&Posição"_s), UI_MAKE(DBEdit4).Data(ds, u"POSICAO"_s).Width(60),
                             UI_MAKE(Label5, u"&Tamanho"_s),
                             UI_MAKE(DBEdit5).Data(ds, u"TAMANHO"_s).Width(60), ui::Stretch()}),
                    UI_MAKE(DBRadioGroup1, u" Tipo "_s).Set([ds](TDBRadioGroup& g) {
                        g.SetItems({u"Código Barra"_s, u"Linha Digitável"_s});
                        g.Values = {u"0"_s, u"1"_s};
                        g.SetColumns(2);
                        g.SetDataSource(ds);
                        g.SetDataField(u"TIPO"_s);
                    }),
                    ui::Stretch()}));
    Label1->SetFocusControl(DBEdit1);
    Label2->SetFocusControl(DBEdit2);
    Label3->SetFocusControl(DBEdit3);
    Label4->SetFocusControl(DBEdit4);
    Label5->SetFocusControl(DBEdit5);
}

void TF_Config_Boleto::FormCreate(QObject* Sender)
{
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormCreate(Sender);
}

bool TF_Config_Boleto::CampoValido(const QString& nome)
{
    if (nome.isEmpty()) return false;
    try {
        std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
            R"(SELECT /*PRG# 3496*/ COLUMN_NAME
  FROM ALL_TAB_COLUMNS
 WHERE OWNER = 'NIMBO_FIN'
   AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE'
   AND COLUMN_NAME = :COLUMN_NAME)")});
        q->ParamByName(u"COLUMN_NAME"_s).SetAsString(nome);
        q->Open();
        return !q->IsEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

void TF_Config_Boleto::DBEdit2Exit(QObject*)
{
    if (!MainTable) return;
    const QString nome = MainTable->FieldByName(u"NOME_CAMPO"_s).AsString();
    if (nome.isEmpty()) return;
    if (!CampoValido(nome)) {
        MessageDlg(CampoInvalido, mtError, {mbOK});
        return;
    }
    db::TField& descricao = MainTable->FieldByName(u"DESCRICAO"_s);
    if (MainTable->State() == db::dsInsert && descricao.AsString().isEmpty()) descricao.SetAsString(nome);
}

void TF_Config_Boleto::DBEdit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3) B_Campo->Click();
}

void TF_Config_Boleto::B_CampoClick(QObject*)
{
    DBEdit2->SetFocus();
    F_PesquisaGlobal->Query->SetSQLText(QStringLiteral(R"(SELECT /*PRG# 3496*/ COLUMN_NAME "Nome do Campo"
  FROM ALL_TAB_COLUMNS
 WHERE OWNER = 'NIMBO_FIN'
   AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE')"));
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant nome = F_PesquisaGlobal->Open();
    if (nome.isNull() || nome.toString().isEmpty() || !MainTable) return;
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
    MainTable->FieldByName(u"NOME_CAMPO"_s).SetAsString(nome.toString());
}
