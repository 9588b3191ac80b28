#pragma once
// A table model over a dataset for grids: rows are read as the view asks for them, so a query of a
// million rows shows its first screen at once; it follows the dataset's current row and edits.

#include "platform/db/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>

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
    // Reads up to `rows` more rows (fetchMore reads FetchBlock of them), failing as fetchMore does.
    void fetchRows(int rows);

    TDataSet* dataSet() const { return ds_; }
    TField* fieldAt(int column) const;

    // Whether the last read of more rows failed: no more are read until the dataset opens again.
    bool fetchFailed() const { return failed_; }

Q_SIGNALS:
    // The dataset's current row moved (or -1).
    void currentRowChanged(int row);
    // Reading more rows failed (a lost connection, a row the server refused): the rows read so far
    // stay shown. Emitted after the view's call has returned, never inside it; the grid hands it to
    // the application's exception handler. The server's text and number, as EDatabaseError's.
    void fetchError(const QString& message, int serverCode);

private:
    void reset();
    void rowsArrived(int first, int last);

    QPointer<TDataSet> ds_;
    int shown_ = 0;
    bool inserting_ = false;
    bool failed_ = false;
    int columns_ = 0;
};

} // namespace db
