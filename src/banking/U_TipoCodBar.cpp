#include "src/banking/U_TipoCodBar.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Builder.h"
#include "src/banking/U_Config_Boleto.h"
#include "src/data/FuncoesBanco.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_TipoCodBar* F_TipoCodBar = nullptr;

TF_TipoCodBar::TF_TipoCodBar(TComponent* owner, db::TDataSource* dsTipoCodBar)
    : TF_DetailGrid2(owner), DS_TipoCodBar(dsTipoCodBar)
{
    build();
    ui::Form(this)
        .OnCreate(&TF_TipoCodBar::FormCreate)
        .OnShow(&TF_TipoCodBar::FormShow)
        .OnDestroy(&TF_TipoCodBar::FormDestroy);
}

void TF_TipoCodBar::build()
{
    setObjectName(u"F_TipoCodBar"_s);
    SetCaption(u"Tipo de CodBar"_s);
    resize(720, 460);

    Q_Config_Boleto = new db::TQuery(this);
    Q_Config_Boleto->setObjectName(u"Q_Config_Boleto"_s);
    Q_Config_Boleto->DatabaseName = u"Data_Base"_s;
    Q_Config_Boleto->SetSQLText(QStringLiteral(R"(SELECT /*PRG# 3467*/ V.*
  FROM nimbo_fin.V_Config_Boleto V
 WHERE V.ID_TIPO_CODBAR = :ID_TIPO_CODBAR
 ORDER BY V.TIPO, V.ORDEM)"));
    Q_Config_Boleto->CachedUpdates = true;
    Upd_Config_Boleto = std::make_unique<db::TUpdateSQL>();
    Upd_Config_Boleto->InsertSQL << QStringLiteral(R"(INSERT /*PRG# 3467*/ INTO NIMBO_FIN.CONFIG_BOLETO
  (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO, ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO)
VALUES
  (:SEQUENCIAL_CONFIG_BOLETO, :ID_TIPO_CODBAR, :CODIGO_BANCO, :ORDEM, :DESCRICAO, :NOME_CAMPO, :POSICAO,
   :TAMANHO, :TIPO))");
    Upd_Config_Boleto->ModifySQL << QStringLiteral(R"(UPDATE /*PRG# 3467*/ NIMBO_FIN.CONFIG_BOLETO SET
  SEQUENCIAL_CONFIG_BOLETO = :SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR = :ID_TIPO_CODBAR,
  CODIGO_BANCO = :CODIGO_BANCO, ORDEM = :ORDEM, DESCRICAO = :DESCRICAO, NOME_CAMPO = :NOME_CAMPO,
  POSICAO = :POSICAO, TAMANHO = :TAMANHO, TIPO = :TIPO
WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO)");
    Upd_Config_Boleto->DeleteSQL << QStringLiteral(
        R"(DELETE /*PRG# 3467*/ FROM NIMBO_FIN.CONFIG_BOLETO WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO)");
    Q_Config_Boleto->UpdateObject = Upd_Config_Boleto.get();
    Q_Config_Boleto->AfterInsert = [this](db::TDataSet& d) { Q_Config_BoletoAfterInsert(d); };
    Q_Config_Boleto->BeforePost = [](db::TDataSet& d) {
        if (!TF_Config_Boleto::CampoValido(d.FieldByName(u"NOME_CAMPO"_s).AsString())) {
            MessageDlg(u"Nome de Campo Inválido!"_s, mtError, {mbOK});
            Abort();
        }
    };
    DS_Config_Boleto = new db::TDataSource(this);
    DS_Config_Boleto->setObjectName(u"DS_Config_Boleto"_s);
    DS_Config_Boleto->SetDataSet(Q_Config_Boleto);

    db::TDataSource* ds = DS_TipoCodBar;
    auto botao = [this](TSpeedButton*& b, const QString& legenda) {
        return ui::Make(b, u""_s, legenda).OnClick([this](QObject* s) { ChamaCadastroConfigBoleto(s); });
    };
    ui::Lay(ClientArea,
            ui::Column({8, 8, 8, 8}, 6,
                       {ui::Row({0, 0, 0, 0}, 6,
                                {UI_MAKE(Label1, u"Código"_s).Width(70),
                                 UI_MAKE(DBText3).Data(ds, u"ID_TIPO_CODBAR"_s).Width(80), ui::Stretch()}),
                        ui::Row({0, 0, 0, 0}, 6,
                                {UI_MAKE(Label2, u"&Descrição"_s).Width(70),
                                 UI_MAKE(dbDescricaoTipo)
                                     .Data(ds, u"DESCRICAO"_s)
                                     .LabelledBy(Label2)
                                     .Set([](TDBEdit& e) { e.SetMaxLength(60); })
                                     .Stretch(1),
                                 UI_MAKE(Chk_Padrao, u"&Padrão"_s)
                                     .Values(u"1"_s, u"0"_s)
                                     .Data(ds, u"CODIGO_BARRA_PADRAO"_s)}),
                        ui::Row({0, 0, 0, 0}, 6,
                                {botao(bt_Adiciona, u"Adiciona"_s), botao(bt_Modifica, u"Modifica"_s),
                                 botao(bt_Excluir, u"Exclui"_s), ui::Stretch()}),
                        UI_MAKE(grdCfgBoleto)
                            .Set([this](TDBGrid& g) {
                                g.SetDataSource(DS_Config_Boleto);
                                g.SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect |
                                             dgAlwaysShowSelection);
                                g.AddColumn(u"DESCRICAO_TIPO"_s, u"Tipo"_s, 110);
                                g.AddColumn(u"ORDEM"_s, u"Ordem"_s, 50);
                                g.AddColumn(u"NOME_CAMPO"_s, u"Campo"_s, 170);
                                g.AddColumn(u"DESCRICAO"_s, u"Descrição Campo"_s, 170);
                                g.AddColumn(u"POSICAO"_s, u"Posição"_s, 60);
                                g.AddColumn(u"TAMANHO"_s, u"Tamanho"_s, 60);
                                g.SetReadOnly(true);
                                g.LayoutChanged();
                            })
                            .Stretch(1)}));
    bt_Adiciona->setObjectName(u"bt_Adiciona"_s);
    bt_Modifica->setObjectName(u"bt_Modifica"_s);
    bt_Excluir->setObjectName(u"bt_Excluir"_s);
}

void TF_TipoCodBar::FormCreate(QObject* Sender)
{
    FirstTabField = dbDescricaoTipo;
    TF_DetailGrid2::FormCreate(Sender);
    F_Config_Boleto = Create<TF_Config_Boleto>(this, DS_Config_Boleto);
}

void TF_TipoCodBar::FormDestroy(QObject*)
{
    FreeAndNil(F_Config_Boleto);
    if (F_TipoCodBar == this) F_TipoCodBar = nullptr;
}

void TF_TipoCodBar::FormShow(QObject* Sender)
{
    FirstTabField = dbDescricaoTipo;
    TF_DetailGrid2::FormShow(Sender);
    Q_Config_Boleto->Close();
    Q_Config_Boleto->ParamByName(u"ID_TIPO_CODBAR"_s)
        .SetAsFloat(MainTable ? MainTable->FieldByName(u"ID_TIPO_CODBAR"_s).AsFloat() : 0);
    Q_Config_Boleto->Open();
}

void TF_TipoCodBar::ChamaCadastroConfigBoleto(QObject* Sender)
{
    if (Sender == bt_Excluir) {
        if (Q_Config_Boleto->IsEmpty()) return;
        F_Config_Boleto->ExcluiRegistro(*Q_Config_Boleto);
        if (MainTable->State() == db::dsBrowse) MainTable->Edit();
        return;
    }
    // the type is stored before its fields, which name it
    if (MainTable->State() == db::dsInsert || MainTable->State() == db::dsEdit) Grava();
    if (MainTable->State() == db::dsBrowse) MainTable->Edit();
    const QVariant atual = Q_Config_Boleto->IsEmpty()
                               ? QVariant()
                               : Q_Config_Boleto->FieldByName(u"SEQUENCIAL_CONFIG_BOLETO"_s).Value();
    if (Sender == bt_Adiciona)
        F_Config_Boleto->NovoRegistro(*Q_Config_Boleto);
    else if (!Q_Config_Boleto->IsEmpty())
        F_Config_Boleto->AlteraRegistro(*Q_Config_Boleto);
    Q_Config_Boleto->Close();
    Q_Config_Boleto->ParamByName(u"ID_TIPO_CODBAR"_s)
        .SetAsFloat(MainTable->FieldByName(u"ID_TIPO_CODBAR"_s).AsFloat());
    Q_Config_Boleto->Open();
    if (atual.isValid() && !atual.isNull()) Q_Config_Boleto->Locate(u"SEQUENCIAL_CONFIG_BOLETO"_s, atual);
}

void TF_TipoCodBar::Q_Config_BoletoAfterInsert(db::TDataSet& DataSet)
{
    const double tipo = MainTable->FieldByName(u"ID_TIPO_CODBAR"_s).AsFloat();
    DataSet.FieldByName(u"SEQUENCIAL_CONFIG_BOLETO"_s)
        .SetAsFloat(ProximaSequencia(u"NIMBO_FIN.SQ_CONFIG_BOLETO"_s));
    DataSet.FieldByName(u"ID_TIPO_CODBAR"_s).SetAsFloat(tipo);
    DataSet.FieldByName(u"TIPO"_s).SetAsFloat(DataSet.FieldByName(u"TIPO"_s).AsFloat());
    std::unique_ptr<db::TQuery> q = NovaConsulta(QStringList{QStringLiteral(
        R"(SELECT /*PRG# 3467*/ nvl(max(ordem),0)+1 ORDEM
  FROM NIMBO_FIN.CONFIG_BOLETO
 WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR
   AND TIPO = :TIPO)")});
    q->ParamByName(u"ID_TIPO_CODBAR"_s).SetAsFloat(tipo);
    q->ParamByName(u"TIPO"_s).SetAsFloat(0);
    q->Open();
    DataSet.FieldByName(u"ORDEM"_s).SetAsFloat(q->Fields(0).AsFloat());
}
