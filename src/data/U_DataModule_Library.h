#pragma once
// The one data module of the library: the connection every query names ("Data_Base"), the active
// user-interface language and the grid texts' translation file.

#include "platform/db/Database.h"

#include <QString>

#include <memory>

class TDataModule_Library
{
public:
    TDataModule_Library();
    ~TDataModule_Library();

    db::TDatabase Database1;
    // 1 Portuguese, 2 Spanish, 3 English.
    int ActiveLanguage() const { return language_; }
    void SetActiveLanguage(int language) { language_ = language; }
    // The grid texts' translation file beside the host program, when it was found at creation.
    const QString& GridTranslationFile() const { return gridTranslationFile_; }

    void SetEmpresa(double codigoEmpresa);

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::TDatabase& database);

    int language_ = 1;
    QString gridTranslationFile_;
};

extern TDataModule_Library* DataModule_Library;
