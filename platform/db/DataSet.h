#pragma once
// Datasets in the vocabulary the screens are written in: a query over the session, its fields and
// parameters, the edit states, the events, and cached updates applied through an update object.

#include "platform/db/Database.h"
#include "platform/db/Fields.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace db {

enum TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsCalcFields
};
enum TUpdateStatus
{
    usUnmodified,
    usModified,
    usInserted,
    usDeleted
};
enum TUpdateKind
{
    ukModify,
    ukInsert,
    ukDelete
};
enum TLocateOption
{
    loCaseInsensitive = 1,
    loPartialKey = 2
};
using TBookmark = std::int64_t; // 0 is no bookmark

class TDataSet;

// While one lives, the values written into fields are the user's: a control writing what was
// typed or chosen into it. What the screen's handlers set meanwhile (a field's validation or change
// handler, a data source's listeners) is the screen's own, as is every value set without one.
class TUserInput
{
public:
    TUserInput();
    ~TUserInput();
    TUserInput(const TUserInput&) = delete;
    TUserInput& operator=(const TUserInput&) = delete;
    static bool Active();

    // The screen's own code runs inside a user's write: what it sets is not the user's.
    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        int depth_;
    };
};

// Statements that write one cached row: :NAME is the field's new value, :OLD_NAME its value as read.
class TUpdateSQL
{
public:
    QStringList InsertSQL;
    QStringList ModifySQL;
    QStringList DeleteSQL;
    QStringList& SQL(TUpdateKind k)
    {
        return k == ukInsert ? InsertSQL : k == ukDelete ? DeleteSQL : ModifySQL;
    }
    // Runs the statement of one kind for the dataset's current row.
    void Apply(TDataSet& ds, TUpdateKind kind);

private:
    // What a statement's text gives, kept while the text and the dataset's fields stay the same.
    struct Compiled
    {
        QStringList lines;
        const TDataSet* dataSet = nullptr;
        std::uint64_t fieldsGeneration = 0;
        bool empty = false;
        bool plainUpdate = false; // an UPDATE statement, whose count of rows tells a record gone
        std::string sql;
        std::vector<std::string> names;
        std::vector<int> fieldIndex;
        std::vector<bool> old;
        // a modify: the columns its SET list gives a field's plain new value, and where the text
        // after its own WHERE starts (npos without one), for the values as read to be checked
        std::vector<std::pair<std::string, int>> assigned;
        std::size_t whereEnd = std::string::npos;
    };

    Compiled compiled_[3];
};

class TDataSet : public QObject
{
    Q_OBJECT
public:
    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // ---- state ----
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != dsInactive; }
    void Open();
    void Close();
    void SetActive(bool a) { a ? Open() : Close(); }

    // ---- navigation ----
    void First();
    void Next();
    void Prior();
    void Last();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    // Reads every row that is still to come.
    int RecordCount();
    int RecNo() const { return cur_ + 1; }
    void SetRecNo(int n);
    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark b);
    bool BookmarkValid(TBookmark b) const;
    void FreeBookmark(TBookmark) {}
    // keyFields "A;B"; one value per field.
    bool Locate(const QString& keyFields, const QVariantList& values, int options = 0);
    bool Locate(const QString& keyField, const QVariant& value, int options = 0)
    {
        return Locate(keyField, QVariantList{value}, options);
    }
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disabled_ > 0; }

    // ---- editing ----
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit; what the screens call before leaving a record.
    void CheckBrowseMode();
    bool CanModify() const { return !readOnly_; }
    bool ReadOnly = false;
    // A value of the row in edit or insert was set since it went into that state (the new row's
    // own defaults do not count).
    bool Modified() const { return (state_ == dsEdit || state_ == dsInsert) && modified_; }
    // The row in edit or insert holds a value that the user changed (TUserInput): a value set by the
    // screen's code does not count, nor one the user changed back to what it was.
    bool UserModified() const;

    // ---- fields ----
    int FieldCount() const { return int(active_.size()); }
    TField& Fields(int i) const;
    TField& FieldByName(const QString& name) const;
    TField* FindField(const QString& name) const;
    // A calculated field, filled by OnCalcFields; declared before Open.
    TField& AddCalcField(const QString& name, TFieldType type);
    // A field declared before Open keeps its display properties across opens.
    TField& AddField(const QString& name, TFieldType type);
    QStringList FieldNames() const;
    // A field that its update object writes into a table column declared as a whole number
    // (NUMBER(p) or NUMBER(p, 0)): a code, a key, a count.
    bool WholeNumberField(const TField& f) const;
    // Grows whenever the fields are bound anew (each open).
    std::uint64_t fieldsGeneration() const { return fieldsGeneration_; }

    // ---- cached updates ----
    bool CachedUpdates = false;
    TUpdateSQL* UpdateObject = nullptr;
    bool UpdatesPending() const;
    // Cached rows that hold a change of the user's: rows posted with one (UserModified) and deleted
    // rows.
    bool UserUpdatesPending() const;
    TUpdateStatus UpdateStatus() const;
    void ApplyUpdates();
    void CommitUpdates();
    void CancelUpdates();
    // The current row takes the values that the current row of source holds for the fields of the
    // same names, as read from the database now: no change of its own, nothing for a save to write.
    // A row in edit takes them too, in place of what was set for those fields.
    void RefreshRecord(const TDataSet& source);

    // ---- events ----
    using Event = std::function<void(TDataSet&)>;
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, OnCalcFields;

    QString Name() const { return objectName(); }
    int Tag = 0;

    // ---- for fields, data sources and grid models ----
    dbserver::Value currentValue(int index) const;
    // The same value where it is held, without a copy (a blob of many megabytes); null when none.
    const dbserver::Value* currentValueRef(int index) const;
    dbserver::Value oldValue(int index) const;
    void setCurrentValue(TField& f, dbserver::Value v);
    bool settingCalcFields() const { return inCalc_; }
    // Rows read so far (the model shows these and asks for more).
    int fetchedCount() const { return int(rows_.size()); }
    bool allFetched() const { return !cursor_; }
    void fetchMore(int n);
    // The value of a row for a model: the edit buffer for the row being edited.
    dbserver::Value rowValue(int row, int index) const;
    // The bookmark of a row as rowValue counts them; 0 for the row being inserted.
    TBookmark bookmarkAt(int row) const;
    int currentRow() const { return cur_; }
    void setCurrentRow(int row);
    // The row being inserted is not yet among the rows when this is >= 0.
    int insertRow() const { return state_ == dsInsert ? cur_ : -1; }
    // A grid shows the rows: it reads a screen at a time and may stay open long, so the query is
    // opened as one that a server reads in batches. Counted by the grids' models.
    bool Browsed() const { return browsers_ > 0; }
    void addBrowser() { ++browsers_; }
    void removeBrowser()
    {
        if (browsers_ > 0) --browsers_;
    }

Q_SIGNALS:
    void stateChanged();
    void dataSetChanged();                 // rows came or went, or the whole dataset changed
    void recordChanged(db::TField* field); // a value of the current row; null for many
    void scrolled();                       // the current row moved
    void rowsFetched(int first, int last);

protected:
    struct Record
    {
        std::vector<dbserver::Value> values;
        std::vector<dbserver::Value> old;
        TUpdateStatus status = usUnmodified;
        TBookmark id = 0;
        int originalIndex = -1;      // where a deleted row stood
        bool userChanged = false;    // posted with a change of the user's, not yet applied
        bool read = false;           // its values came from the server (not inserted here)
        std::vector<char> userWrote; // the fields the user wrote since it was last written
        // the row in edit or insert: which fields the user wrote, and what each held before
        std::vector<char> userSet;
        std::vector<dbserver::Value> userBefore;
    };

    // What a subclass provides: the rows and their columns.
    virtual std::unique_ptr<dbserver::Cursor> openCursor() = 0;
    virtual void applyRow(TUpdateKind kind, const Record& r);
    // The session that cached rows are written to.
    virtual dbserver::Session& sessionForUpdates() const;
    dbserver::Session& sessionOf(const QString& databaseName) const;

    void notifyScroll();
    // Every move of the current row: browse mode first (unless *stopWhen), the scroll events around it.
    void scroll(const bool* stopWhen, const std::function<void()>& move);
    void notifyData();
    void notifyState();

public:
    // The way a field shows changed (its display format): the controls that show it show it again.
    void fieldDisplayChanged(TField& f);

private:
    void requireActive() const;
    void requireEditing() const;
    bool fetchOne();
    void bindFields();
    void computeCalc(Record& r);
    void newRecord(int at);
    void checkRequired() const;
    // The fields' modified flags, which hold for the row in edit or insert only.
    void clearFieldsModified();
    // The user's writes into the row in edit or insert left a value other than it found.
    bool bufferChangedByUser() const;
    const Record* currentRecord() const;
    int findRow(TBookmark id) const;
    void writeRow(TUpdateKind kind, const Record& r);

    std::vector<std::unique_ptr<TField>> fields_; // every field ever declared, by creation order
    std::vector<TField*> active_;                 // the fields of the open dataset, by index
    std::vector<Record> rows_;
    std::vector<Record> deleted_;
    std::unique_ptr<dbserver::Cursor> cursor_;
    std::vector<int> columnOf_; // field index -> cursor column, -1 for calculated
    Record buffer_;             // the row in edit or insert
    TDataSetState state_ = dsInactive;
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    bool readOnly_ = false;
    bool modified_ = false;
    int disabled_ = 0;
    bool pendingNotify_ = false;
    bool inCalc_ = false;
    TBookmark nextId_ = 1;
    std::uint64_t fieldsGeneration_ = 0;
    bool untyped_ = false; // some column still waits for a value to learn its type
    int browsers_ = 0;
    Record* calcRecord_ = nullptr;     // the row whose calculated fields are being filled
    const Record* applying_ = nullptr; // the row an update statement is written for

    friend class TUpdateSQL;
};

class TQuery : public TDataSet
{
    Q_OBJECT
public:
    explicit TQuery(QObject* parent = nullptr);
    ~TQuery() override;
    // Every query of the process, for a database that closes the ones open on it.
    static QList<TQuery*> Instances();

    QString DatabaseName = QStringLiteral("Data_Base");
    // The statement as lines; parameters are derived from the text whenever it changes.
    QStringList SQL() const { return sql_; }
    void SetSQL(const QStringList& lines);
    void SetSQLText(const QString& text);
    void ClearSQL() { SetSQL({}); }
    void AddSQL(const QString& line);
    QString SQLText() const { return sql_.join(QLatin1Char('\n')); }

    TParams Params;
    TParam& ParamByName(const QString& name) { return Params.ParamByName(name); }
    bool ParamCheck = true;
    void Prepare();
    void UnPrepare() {}
    bool Prepared() const { return prepared_; }
    // Runs a statement that returns no rows (or a block); OUT binds come back in Params.
    void ExecSQL();
    qint64 RowsAffected() const { return rowsAffected_; }

    // The statement as the server receives it ("::" a literal colon) and its parameter names.
    static QString serverText(const QString& text, QStringList* names);

protected:
    std::unique_ptr<dbserver::Cursor> openCursor() override;
    dbserver::Session& sessionForUpdates() const override;

private:
    dbserver::Binds binds() const;
    QStringList sql_;
    QString server_;
    bool prepared_ = false;
    qint64 rowsAffected_ = 0;
};

class TStoredProc
{
public:
    QString DatabaseName = QStringLiteral("Data_Base");
    QString StoredProcName; // SCHEMA.PACKAGE.NAME
    TParams Params;
    TParam& ParamByName(const QString& name) { return Params.ParamByName(name); }
    void Prepare();
    void ExecProc();
};

} // namespace db
