#pragma once
// A form over a real database session: a small bank and title table, queries and data sources.

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Edits.h"
#include "tests/support/vcl/VclTesting.h"

#include <QVBoxLayout>

#include <memory>

class DataTest : public vcl::testing::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        dbserver::SessionOptions o;
        o.path = ":memory:";
        session = dbserver::Session::open(o);
        session->executeScript(R"(
CREATE TABLE NIMBO_FIN.BANCO (CODIGO_BANCO NUMBER(3) PRIMARY KEY, NOME VARCHAR2(40) NOT NULL);
CREATE TABLE NIMBO_FIN.TITULO (ID NUMBER PRIMARY KEY, CODIGO_BANCO NUMBER(3), VALOR NUMBER(15,2),
  VENCIMENTO DATE, OBS VARCHAR2(40), ATIVO VARCHAR2(1), SITUACAO VARCHAR2(1));
INSERT INTO NIMBO_FIN.BANCO VALUES (1, 'BANCO UM');
INSERT INTO NIMBO_FIN.BANCO VALUES (2, 'BANCO DOIS');
INSERT INTO NIMBO_FIN.BANCO VALUES (3, 'CAIXA');
INSERT INTO NIMBO_FIN.TITULO VALUES (1, 1, 1234.5, TO_DATE('10/12/2026','DD/MM/YYYY'), 'primeiro', '1', 'A');
INSERT INTO NIMBO_FIN.TITULO VALUES (2, 3, 99.99, NULL, NULL, '0', 'F');
INSERT INTO NIMBO_FIN.TITULO VALUES (3, 2, 10, TO_DATE('01/01/2027','DD/MM/YYYY'), 'terceiro', NULL, 'P');
)");
        database = std::make_unique<db::TDatabase>(QStringLiteral("Data_Base"));
        database->SetHandle(session.get());

        f = vcl::Create<vcl::TForm>(vcl::Application);
        new QVBoxLayout(f);
        Q_Titulo = new db::TQuery(f);
        Q_Titulo->setObjectName("Q_Titulo");
        Q_Titulo->SetSQLText("SELECT * FROM NIMBO_FIN.TITULO ORDER BY ID");
        Q_Titulo->CachedUpdates = true;
        DS_Titulo = new db::TDataSource(f);
        DS_Titulo->SetDataSet(Q_Titulo);
        Q_Banco = new db::TQuery(f);
        Q_Banco->SetSQLText("SELECT CODIGO_BANCO, NOME FROM NIMBO_FIN.BANCO ORDER BY CODIGO_BANCO");
        DS_Banco = new db::TDataSource(f);
        DS_Banco->SetDataSet(Q_Banco);
        other = add(new vcl::TEdit(f, "Outro"));
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        database.reset();
        session.reset();
    }
    template <class T> T* add(T* control)
    {
        f->layout()->addWidget(control);
        control->show();
        return control;
    }
    void show() { vcl::testing::ShowAndActivate(f); }

    std::unique_ptr<dbserver::Session> session;
    std::unique_ptr<db::TDatabase> database;
    vcl::TForm* f = nullptr;
    db::TQuery* Q_Titulo = nullptr;
    db::TDataSource* DS_Titulo = nullptr;
    db::TQuery* Q_Banco = nullptr;
    db::TDataSource* DS_Banco = nullptr;
    vcl::TEdit* other = nullptr;
};
