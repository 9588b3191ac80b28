#pragma once
// Links controls to a dataset, also a dataset of another form, and tells them what changed.

#include "platform/db/DataSet.h"

#include <QObject>
#include <QPointer>

namespace db {

class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr) : QObject(parent) {}

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* ds);
    // A control that changes a value of a dataset in browse state puts it in edit first.
    bool AutoEdit = true;
    bool Enabled = true;
    TDataSetState State() const { return dataSet_ && Enabled ? dataSet_->State() : dsInactive; }
    // What a control calls before writing a field: edit when allowed, else the dataset's error.
    void Edit();

    std::function<void(TDataSource&, TField*)> OnDataChange;
    std::function<void(TDataSource&)> OnStateChange;

Q_SIGNALS:
    void dataChanged(db::TField* field); // null: the record or the dataset as a whole
    void stateChanged();

private:
    QPointer<TDataSet> dataSet_;
    QMetaObject::Connection c1_, c2_, c3_, c4_;
};

} // namespace db
