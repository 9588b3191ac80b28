#pragma once
// The one data module of the library: the connection every query names ("Data_Base"), the
// language dispatcher the screens' translations follow, and the grid texts' localizer.

#include "platform/db/Database.h"
#include "platform/lang/Localizer.h"
#include "platform/lang/Translation.h"
#include "platform/vcl/Form.h"

class TDataModule_Library : public vcl::TDataModule
{
    Q_OBJECT
public:
    explicit TDataModule_Library(vcl::TComponent* owner);
    ~TDataModule_Library() override;

    db::TDatabase Database1;
    // 1 Portuguese, 2 Spanish, 3 English.
    lang::TsiLangDispatcher* siLangDispatcher_Main;
    lang::TcxLocalizer* cxLocalizer;

    void SetEmpresa(double codigoEmpresa);

private:
    void DataModuleCreate(QObject* Sender);
    void Database1AfterConnect(db::TDatabase& database);
};

extern TDataModule_Library* DataModule_Library;
