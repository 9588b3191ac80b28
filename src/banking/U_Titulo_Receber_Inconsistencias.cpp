#include "src/banking/U_Titulo_Receber_Inconsistencias.h"

#include "platform/vcl/Builder.h"

using namespace vcl;
using namespace Qt::StringLiterals;

TF_Titulo_Receber_Inconsistencias* F_Titulo_Receber_Inconsistencias = nullptr;

TF_Titulo_Receber_Inconsistencias::TF_Titulo_Receber_Inconsistencias(TComponent* owner)
    : TCF_DetailGrid7(owner)
{
    build();
    ui::Form(this).OnShow(&TF_Titulo_Receber_Inconsistencias::FormShow);
}

TF_Titulo_Receber_Inconsistencias::~TF_Titulo_Receber_Inconsistencias()
{
    if (F_Titulo_Receber_Inconsistencias == this) F_Titulo_Receber_Inconsistencias = nullptr;
}

void TF_Titulo_Receber_Inconsistencias::build()
{
    setObjectName(u"F_Titulo_Receber_Inconsistencias"_s);
    SetCaption(u"Detalhes Inconsistência"_s);
    resize(640, 360);
    // the messages are only read here
    B_Novo->SetVisible(false);
    B_Grava->SetVisible(false);
    Novo1->setVisible(false);
    Grava1->setVisible(false);

    Q_Inconsistencias = new db::TQuery(this);
    Q_Inconsistencias->setObjectName(u"Q_Inconsistencias"_s);
    Q_Inconsistencias->SetSQLText(
        uR"(select id_titulo_receb_inconsistencia, sequencial_titulo_receber, mensagem
  from nimbo_fin.titulo_receb_inconsistencia
 where sequencial_titulo_receber = :sequencial_titulo_receber
 order by id_titulo_receb_inconsistencia)"_s);
    Q_Inconsistencias->ParamByName(u"sequencial_titulo_receber"_s).SetDataType(db::ftFloat);
    DS_Inconsistencias = new db::TDataSource(this);
    DS_Inconsistencias->setObjectName(u"DS_Inconsistencias"_s);
    DS_Inconsistencias->SetDataSet(Q_Inconsistencias);

    ui::Lay(ClientArea,
            ui::Column(
                {4, 4, 4, 4}, -1,
                {
                    UI_MAKE(grd_Inconsistencias)
                        .Stretch(1)
                        .Owns({UI_MAKE(view_Inconsistencias).Set([this](TcxGridDBTableView& v) {
                            v.SetDataSource(DS_Inconsistencias);
                            v.OptionsData.Editing = false;
                            v.OptionsData.Inserting = false;
                            v.OptionsData.Deleting = false;
                            v.OptionsView.ColumnAutoWidth = true;
                            v.setAlternatingRowColors(true);
                            for (const auto& [nome, campo] :
                                 {std::pair{u"view_InconsistenciasID"_s, u"ID_TITULO_RECEB_INCONSISTENCIA"_s},
                                  std::pair{u"view_InconsistenciasTITULO"_s, u"SEQUENCIAL_TITULO_RECEBER"_s}})
                                v.CreateColumn(nome, campo).Visible = false;
                            TcxGridDBColumn& mensagem = v.CreateColumn(
                                u"view_InconsistenciasMENSAGEM"_s, u"MENSAGEM"_s, u"Inconsistência"_s, 600);
                            mensagem.Properties = TcxProperties::Memo;
                            mensagem.ReadOnly = true;
                            v.LayoutChanged();
                        })}),
                }));
}

void TF_Titulo_Receber_Inconsistencias::FormShow(QObject*)
{
    Q_Inconsistencias->Close();
    const db::TDataSet* titulo = DS_Titulo ? DS_Titulo->DataSet() : nullptr;
    Q_Inconsistencias->ParamByName(u"sequencial_titulo_receber"_s)
        .SetValue(titulo && titulo->Active() ? titulo->FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).Value()
                                             : QVariant());
    Q_Inconsistencias->Open();
}
