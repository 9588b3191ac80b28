#pragma once
// The session's denials of the current screen, as the ERP's rights package gives them: read when a
// browse list is shown and when a record dialog opens a row.

#include <QObject>

struct TDireitosSessao
{
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Runs the rights statement on "Data_Base"; a database error goes up as it came.
TDireitosSessao LeDireitosSessao(QObject* owner);
