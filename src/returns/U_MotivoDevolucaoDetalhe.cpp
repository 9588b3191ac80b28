#include "src/returns/U_MotivoDevolucaoDetalhe.h"

#include "platform/vcl/Builder.h"

using namespace vcl;
using namespace Qt::Literals::StringLiterals;

TF_MotivoDevolucaoDetalhe* F_MotivoDevolucaoDetalhe = nullptr;

TF_MotivoDevolucaoDetalhe::TF_MotivoDevolucaoDetalhe(TComponent* owner, db::TDataSource* dsMainTable)
    : TF_DetailGrid2(owner), DS_MainTable(dsMainTable)
{
    build();
    ui::Form(this)
        .OnShow(&TF_MotivoDevolucaoDetalhe::FormShow)
        .OnClose(&TF_MotivoDevolucaoDetalhe::FormClose);
}

void TF_MotivoDevolucaoDetalhe::build()
{
    setObjectName(u"F_MotivoDevolucaoDetalhe"_s);
    SetCaption(u"Motivo Devolução Detalhe"_s);
    resize(520, 250);

    qrySetorOcorrenciaDevolucao = new db::TQuery(this);
    qrySetorOcorrenciaDevolucao->setObjectName(u"qrySetorOcorrenciaDevolucao"_s);
    qrySetorOcorrenciaDevolucao->DatabaseName = u"Data_Base"_s;
    qrySetorOcorrenciaDevolucao->SetSQLText(
        QStringLiteral(R"(select t.id_setor_ocorrencia_devolucao, t.descricao
  from nimbo_ven.setor_ocorrencia_devolucao t
 order by t.descricao)"));
    dsSetorOcorrenciaDevolucao = new db::TDataSource(this);
    dsSetorOcorrenciaDevolucao->setObjectName(u"dsSetorOcorrenciaDevolucao"_s);
    dsSetorOcorrenciaDevolucao->SetDataSet(qrySetorOcorrenciaDevolucao);

    db::TDataSource* ds = DS_MainTable;
    ui::Lay(ClientArea,
            ui::Column({10, 10, 10, 10}, 8,
                       {ui::Row({UI_MAKE(Label1, u"Código"_s).Width(110),
                                 UI_MAKE(DBText1).Data(ds, u"CODIGO_MOTIVO_DEVOLUCAO_VENDA"_s).Width(80),
                                 ui::Stretch()}),
                        ui::Row({UI_MAKE(Label2, u"&Descrição"_s).Width(110),
                                 UI_MAKE(DBEdit1)
                                     .Data(ds, u"DESCRICAO"_s)
                                     .LabelledBy(Label2)
                                     .Set([](TDBEdit& e) { e.SetMaxLength(60); })
                                     .Stretch(1)}),
                        ui::Row({ui::Gap(116),
                                 UI_MAKE(ckbQuebraPeso, u"&Quebra de Peso"_s)
                                     .Values(u"1"_s, u"0"_s)
                                     .Data(ds, u"QUEBRA_PESO"_s),
                                 ui::Stretch()}),
                        ui::Row({ui::Gap(116),
                                 UI_MAKE(ckbConfirmar, u"&Confirmar Motivo na Recepção Física"_s)
                                     .Values(u"1"_s, u"0"_s)
                                     .Data(ds, u"CONFIRMAR_MOTIVO"_s),
                                 ui::Stretch()}),
                        ui::Row({UI_MAKE(Label3, u"&Setor Ocorrência"_s).Width(110),
                                 UI_MAKE(cmbSetorOcorrenciaDevolucao)
                                     .Set([this](TDBLookupComboBox& c) {
                                         c.KeyField = u"ID_SETOR_OCORRENCIA_DEVOLUCAO"_s;
                                         c.ListField = u"DESCRICAO"_s;
                                         c.SetListSource(dsSetorOcorrenciaDevolucao);
                                     })
                                     .Data(ds, u"ID_SETOR_OCORRENCIA_DEVOLUCAO"_s)
                                     .LabelledBy(Label3)
                                     .Stretch(1)}),
                        ui::Row({ui::Gap(116),
                                 UI_MAKE(ckbAtivo, u"&Ativo"_s).Values(u"1"_s, u"0"_s).Data(ds, u"ATIVO"_s),
                                 ui::Stretch()}),
                        ui::Stretch()}));
    FirstTabField = DBEdit1;
}

void TF_MotivoDevolucaoDetalhe::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    // a saved weight-loss reason stays one; a new reason may be flagged
    ckbQuebraPeso->ReadOnly = MainTable && MainTable->State() != db::dsInsert &&
                              MainTable->FieldByName(u"QUEBRA_PESO"_s).AsInteger() == 1;
    qrySetorOcorrenciaDevolucao->Close();
    qrySetorOcorrenciaDevolucao->Open();
    cmbSetorOcorrenciaDevolucao->RefreshList();
}

void TF_MotivoDevolucaoDetalhe::FormClose(QObject* Sender, TCloseAction& Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    if (Action == caNone) return;
    qrySetorOcorrenciaDevolucao->Close();
    if (ReabreLista) ReabreLista();
}
