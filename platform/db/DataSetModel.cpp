#include "platform/db/DataSetModel.h"

#include <QMetaObject>

#include <exception>

namespace db {

DataSetModel::DataSetModel(TDataSet* ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds)
{
    if (!ds) return;
    ds->addBrowser();
    connect(ds, &TDataSet::dataSetChanged, this, &DataSetModel::reset);
    connect(ds, &TDataSet::stateChanged, this, &DataSetModel::reset);
    connect(ds, &TDataSet::rowsFetched, this, &DataSetModel::rowsArrived);
    connect(ds, &TDataSet::recordChanged, this, [this](TField*) {
        int row = ds_->currentRow();
        if (row >= 0 && row < shown_ && columns_ > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columns_ - 1));
    });
    connect(ds, &TDataSet::scrolled, this,
            [this]() { Q_EMIT currentRowChanged(ds_ && ds_->Active() ? ds_->currentRow() : -1); });
    reset();
}

DataSetModel::~DataSetModel()
{
    if (ds_) ds_->removeBrowser();
}

void DataSetModel::reset()
{
    inserting_ = true;
    beginResetModel();
    failed_ = false;
    if (ds_ && ds_->Active()) {
        shown_ = ds_->fetchedCount() + (ds_->insertRow() >= 0 ? 1 : 0);
        columns_ = 0;
        for (int i = 0; i < ds_->FieldCount(); ++i)
            if (ds_->Fields(i).Visible()) ++columns_;
    } else {
        shown_ = 0;
        columns_ = 0;
    }
    endResetModel();
    inserting_ = false;
}

void DataSetModel::rowsArrived(int, int)
{
    int now = ds_->fetchedCount() + (ds_->insertRow() >= 0 ? 1 : 0);
    if (now <= shown_) return;
    // views may ask for more rows while they hear of these; they wait for the next call
    inserting_ = true;
    beginInsertRows({}, shown_, now - 1);
    shown_ = now;
    endInsertRows();
    inserting_ = false;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_;
}
int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

TField* DataSetModel::fieldAt(int column) const
{
    if (!ds_ || !ds_->Active()) return nullptr;
    int seen = 0;
    for (int i = 0; i < ds_->FieldCount(); ++i) {
        TField& f = ds_->Fields(i);
        if (!f.Visible()) continue;
        if (seen++ == column) return &f;
    }
    return nullptr;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown_) return {};
    TField* f = fieldAt(index.column());
    if (!f) return {};
    switch (role) {
    case Qt::DisplayRole:
        return f->displayTextOf(ds_->rowValue(index.row(), f->Index()));
    case Qt::EditRole:
        return toVariant(ds_->rowValue(index.row(), f->Index()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(f->Alignment());
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return section + 1;
    TField* f = fieldAt(section);
    return f ? QVariant(f->DisplayLabel()) : QVariant();
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !inserting_ && !failed_ && ds_ && ds_->Active() && !ds_->allFetched();
}

// The view calls this from inside Qt, which no exception may cross: a failure stops the reading,
// shows the rows that came before it, and is reported once the view's call has returned.
void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    fetchRows(FetchBlock);
}

void DataSetModel::fetchRows(int rows)
{
    if (!canFetchMore({}) || rows <= 0) return;
    QString message;
    int code = 0;
    try {
        ds_->fetchMore(rows);
        return;
    } catch (const EDatabaseError& e) {
        message = e.message();
        code = e.serverCode();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erro desconhecido ao ler os registros");
    }
    failed_ = true;
    if (ds_) rowsArrived(0, 0);
    QMetaObject::invokeMethod(
        this, [this, message, code] { Q_EMIT fetchError(message, code); }, Qt::QueuedConnection);
}

} // namespace db
