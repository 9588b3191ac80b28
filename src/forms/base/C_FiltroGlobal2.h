#pragma once
// The criteria filter of the newer browse lists: a grid of conditions (connector, column, operator,
// one or two values) that, on OK, rewrites the condition part of the list's statement between its
// clause markers, tests it and reopens the list's query with the parameters it had.
//
// Nothing the user typed is pasted into the statement: the column must be one of the list's own
// fields and goes in as a quoted name, the operator and the connector must be among the offered
// ones, and every value is bound as a parameter of the field's kind (a number read as "1.234,56", a
// date as dd/mm/yyyy).

#include "platform/db/DataSource.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBCtrlGrid.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>

class TF_FiltroGlobal2 : public vcl::TForm
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(vcl::TComponent* owner);
    ~TF_FiltroGlobal2() override;

    vcl::TPanel* Panel_ToolBar;
    vcl::TToolBar* ToolBar1;
    vcl::TSpeedButton* B_OK;
    vcl::TSpeedButton* B_Cancela;
    vcl::TBevel* Bevel_Panel;
    vcl::TPanel* Panel2;
    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TLabel* Label3;
    vcl::TLabel* Label4;
    vcl::TDBNavigator* DBNavigator1;
    vcl::TDBCtrlGrid* DBCtrlGrid1;
    vcl::TDBComboBox* DBComboBox3; // connector
    vcl::TDBComboBox* DBComboBox1; // column
    vcl::TDBComboBox* DBComboBox2; // operator
    vcl::TDBEdit* DBEdit1;
    vcl::TDBEdit* DBEdit2;
    db::TQuery* Q_Criterio;
    db::TDataSource* DS_Criterio;
    db::TUpdateSQL* Upd_Criterio;
    db::TQuery* QryTeste;

    // The filter was applied.
    bool OK = false;

    // Shows the dialog; on OK rewrites, tests and reopens MTable. A value that is no date for a date
    // column ends the call with a silent abort after its message.
    void Filtro(db::TQuery& MTable);
    // Opens and closes the query with what it holds; false when the database refuses it.
    bool TestaCriterio(db::TQuery& Query);

    void B_OK1Click(QObject* Sender);
    void B_Cancela1Click(QObject* Sender);
    void Q_CriterioAfterInsert(db::TDataSet& DataSet);
    void DBEdit1Click(QObject* Sender);
    void DBEdit2Click(QObject* Sender);
    void DBComboBox2Change(QObject* Sender);

    // The operators offered, as the operator box lists them.
    static const QStringList& Operadores();

private:
    void build();

    std::unique_ptr<db::TUpdateSQL> updCriterio_;
    // The list query's parameters as they were when the dialog opened.
    db::TParams ParametersValues;
    QString CampoDefault;
};
