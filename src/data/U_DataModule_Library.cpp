#include "src/data/U_DataModule_Library.h"

#include "platform/db/DataSet.h"
#include "src/data/Implantacao.h"

#include <QRegularExpression>

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(vcl::TComponent* owner)
    : vcl::TDataModule(owner), Database1(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.DriverName = QStringLiteral("ORACLE");
    Database1.LoginPrompt = false;
    Database1.AfterConnect = [this](db::TDatabase& d) { Database1AfterConnect(d); };
    siLangDispatcher_Main = new lang::TsiLangDispatcher(this, QStringLiteral("siLangDispatcher_Main"));
    cxLocalizer = new lang::TcxLocalizer(this, QStringLiteral("cxLocalizer"));
    OnCreate = [this](QObject* s) { DataModuleCreate(s); };
}

TDataModule_Library::~TDataModule_Library()
{
    Database1.Close();
}

void TDataModule_Library::DataModuleCreate(QObject*)
{
    // the second language of the file, whatever the dispatcher's
    cxLocalizer->FileName = lang::GridTranslationFile();
    if (cxLocalizer->LoadFromFile()) {
        cxLocalizer->SetLanguageIndex(1);
        cxLocalizer->SetActive(true);
    }
}

void TDataModule_Library::Database1AfterConnect(db::TDatabase& database)
{
    db::TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    const QString senha = implantacao::senhaPapel();
    if (!senha.isEmpty()) {
        // a role password is letters and digits; anything else would change the statement
        static const QRegularExpression valida(QStringLiteral("^[A-Za-z0-9]+$"));
        if (!valida.match(senha).hasMatch())
            throw db::EDatabaseError(
                QStringLiteral("A senha do papel da implantação contém caracteres inválidos."));
        q.SetSQLText(QStringLiteral("SET ROLE NIMBO_USER IDENTIFIED BY ") + senha);
        q.ExecSQL();
    }
    q.SetSQLText(QStringLiteral("BEGIN NIMBO.SET_NLS_PARAMETERS; END;"));
    q.ExecSQL();
    bool ok = false;
    double empresa = database.param(QStringLiteral("DEFAULT COMPANY"))
                         .replace(QLatin1Char(','), QLatin1Char('.'))
                         .toDouble(&ok);
    if (!ok) empresa = 1;
    q.SetSQLText(QStringLiteral("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(:empresa); END;"));
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(empresa);
    q.ExecSQL();
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    db::TQuery q;
    q.DatabaseName = QStringLiteral("Data_Base");
    q.SetSQLText(QStringLiteral("BEGIN NIMBO.PKG_NIMBO.SET_EMPRESA(:empresa); END;"));
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigoEmpresa);
    q.ExecSQL();
}
