#pragma once
// A table model over a dataset for grids: rows are read as the view asks for them, so a query of a
// million rows shows its first screen at once; it follows the dataset's current row and edits.

#include "platform/db/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace db {

class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(TDataSet* ds, QObject* parent = nullptr);
    ~DataSetModel() override;

    // Rows read per fetch.
    int FetchBlock = 100;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    TDataSet* dataSet() const { return ds_; }
    TField* fieldAt(int column) const;

Q_SIGNALS:
    // The dataset's current row moved (or -1).
    void currentRowChanged(int row);

private:
    void reset();
    void rowsArrived(int first, int last);

    QPointer<TDataSet> ds_;
    int shown_ = 0;
    bool inserting_ = false;
    int columns_ = 0;
};

} // namespace db
