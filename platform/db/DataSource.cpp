#include "platform/db/DataSource.h"

namespace db {

void TDataSource::SetDataSet(TDataSet* ds)
{
    if (dataSet_ == ds) return;
    for (auto* c : {&c1_, &c2_, &c3_, &c4_})
        QObject::disconnect(*c);
    dataSet_ = ds;
    if (ds) {
        auto whole = [this]() {
            if (OnDataChange) OnDataChange(*this, nullptr);
            Q_EMIT dataChanged(nullptr);
        };
        c1_ = connect(ds, &TDataSet::dataSetChanged, this, whole);
        c2_ = connect(ds, &TDataSet::scrolled, this, whole);
        c3_ = connect(ds, &TDataSet::recordChanged, this, [this](TField* f) {
            if (OnDataChange) OnDataChange(*this, f);
            Q_EMIT dataChanged(f);
        });
        c4_ = connect(ds, &TDataSet::stateChanged, this, [this]() {
            if (OnStateChange) OnStateChange(*this);
            Q_EMIT stateChanged();
        });
    }
    if (OnStateChange) OnStateChange(*this);
    Q_EMIT stateChanged();
    Q_EMIT dataChanged(nullptr);
}

void TDataSource::Edit()
{
    if (!dataSet_) return;
    if (dataSet_->State() == dsBrowse && AutoEdit) dataSet_->Edit();
}

} // namespace db
