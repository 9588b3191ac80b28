#pragma once
// The root of the minimal pair of screens: the toolbar with its strip, Enter that moves through the
// controls (a grid's next column, wrapping; memos too move on), and two helpers that set which
// fields the update statements write and by which fields they find a row.

#include "platform/db/DataSet.h"
#include "platform/vcl/Form.h"
#include "src/forms/base/C_Layout.h"

class TCF_Global_Form7 : public vcl::TForm, public TLayoutBase
{
    Q_OBJECT
public:
    explicit TCF_Global_Form7(vcl::TComponent* owner);

    vcl::TToolButton* Template_Separator1;

    void FormKeyPress(QObject* Sender, QChar& Key);
    // Each named field gets exactly the provider flags Flags and is no longer required.
    void SetFlagField(db::TDataSet& DataSet, const QStringList& Field, int Flags);
    // The named fields become the key (in update, in where, key); every other field leaves the
    // where clause and keeps its other flags.
    void SetFlagKey(db::TDataSet& DataSet, const QStringList& Keys);

private:
    void build();
};

// The insert, modify and delete statements of a dataset's rows in `tabela`, from its fields'
// provider flags: the fields "in update" are written, the fields "in where" find the row (by their
// values as read, a null matching a null); hidden and calculated fields take no part. A field whose
// name cannot be a parameter's is refused.
void GeraInstrucoesAtualizacao(const db::TDataSet& DataSet, const QString& tabela, db::TUpdateSQL& upd);
