#pragma once
// What the returns' stand-ins of the ERP's screens open with: a centred window that Escape closes,
// and the list of the companies the user may see, each named "(NN) Razão social".

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Form.h"

#include <QString>

namespace returns_tela {

inline void preparaJanela(vcl::TForm* f, const QString& nome, const QString& titulo, int largura, int altura)
{
    f->setObjectName(nome);
    f->SetCaption(titulo);
    f->resize(largura, altura);
    f->Position = vcl::poScreenCenter;
    f->KeyPreview = true;
    f->OnKeyDown = [f](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Escape) f->Close();
    };
}

inline void empresasPermitidas(QObject* dono, db::TQuery*& consulta, db::TDataSource*& fonte)
{
    consulta = new db::TQuery(dono);
    consulta->setObjectName(QStringLiteral("Q_Empresa"));
    consulta->SetSQLText(QStringLiteral(
        R"(SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL
  FROM NIMBO_FIS.EMPRESA
 WHERE NIMBO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
 ORDER BY CODIGO_EMPRESA)"));
    fonte = new db::TDataSource(dono);
    fonte->SetDataSet(consulta);
}

} // namespace returns_tela
