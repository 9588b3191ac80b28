/*
 * Reads three flags in one query and turns each into a boolean that is true only for the value 1.
 */
#include "src/forms/base/C_Direitos.h"

#include "platform/db/DataSet.h"

TDireitosSessao LeDireitosSessao(QObject* owner)
{
    db::TQuery q(owner);
    q.DatabaseName = QStringLiteral("Data_Base");
    // NVL turns an unset flag into 0, which is not 1, so the operation is not denied.
    q.SetSQLText(QStringLiteral(
        "SELECT NVL(nimbo.pkg_nimbo.get_NO_INSERT,0) NO_INSERT, NVL(nimbo.pkg_nimbo.get_NO_UPDATE,0) "
        "NO_UPDATE, NVL(nimbo.pkg_nimbo.get_NO_DELETE,0) NO_DELETE from DUAL"));
    q.Open();
    TDireitosSessao d;
    d.NO_Insert = q.FieldByName(QStringLiteral("NO_INSERT")).AsInteger() == 1;
    d.NO_Update = q.FieldByName(QStringLiteral("NO_UPDATE")).AsInteger() == 1;
    d.NO_Delete = q.FieldByName(QStringLiteral("NO_DELETE")).AsInteger() == 1;
    return d;
}
