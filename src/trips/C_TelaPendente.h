#pragma once
// A record dialog whose working is not built yet: it carries the components its callers drive by
// name and tells the user, in its client area, what it does not do. It never saves: "&Grava" and its
// keys say so, and closing drops whatever its caller put into edit.

#include "platform/vcl/StdCtrls.h"
#include "src/forms/base/C_DetailGrid5.h"

class TF_TelaPendente : public TF_DetailGrid5
{
    Q_OBJECT
public:
    TF_TelaPendente(vcl::TComponent* owner, const QString& aviso);

    vcl::TLabel* Label_Aviso;

protected:
    void GravaDaClasse() override;
    void CriacaoDaClasse() override;
};
