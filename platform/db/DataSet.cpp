/*
 * Holds rows read one at a time from a server cursor as navigation asks for them. An edit works on
 * buffer_, and Post puts it in the row, writing it to the server at once or, with CachedUpdates,
 * marking the row for ApplyUpdates. TUpdateSQL turns a record into a bound statement, TQuery
 * supplies cursors and runs statements, and TStoredProc builds a block that calls a procedure.
 * Applying leaves the marks in place, so CommitUpdates must follow once the changes are to stand,
 * or CancelUpdates to take them back.
 */
#include "platform/db/DataSet.h"

#include "platform/db/Format.h"
#include "platform/dbserver/Engine.h"

#include <QRegularExpression>

#include <algorithm>
#include <cctype>

namespace db {

namespace {

// A kind not listed gives ftUnknown, which tells bindFields to leave the type open until fetchOne
// sees a value.
TFieldType typeOfKind(dbserver::ColumnKind k)
{
    switch (k) {
    case dbserver::ColumnKind::Number:
        return ftFloat;
    case dbserver::ColumnKind::Text:
        return ftString;
    case dbserver::ColumnKind::Date:
        return ftDateTime;
    case dbserver::ColumnKind::Blob:
        return ftBlob;
    default:
        return ftUnknown;
    }
}

// A null falls into the default and would look like text, so fetchOne calls this only for values
// that are not null.
TFieldType typeOfValue(const dbserver::Value& v)
{
    switch (v.type()) {
    case dbserver::ValueType::Integer:
    case dbserver::ValueType::Real:
        return ftFloat;
    case dbserver::ValueType::Date:
        return ftDateTime;
    case dbserver::ValueType::Blob:
        return ftBlob;
    default:
        return ftString;
    }
}

// Strips comments and blanks; what is left decides whether a statement does anything.
bool onlyComments(const QString& sql)
{
    // Block comments go before the split into lines, since one may span several of them.
    QString s = sql;
    for (;;) {
        int a = s.indexOf(QLatin1String("/*"));
        if (a < 0) break;
        int b = s.indexOf(QLatin1String("*/"), a + 2);
        s.remove(a, b < 0 ? s.size() - a : b + 2 - a);
    }
    QStringList lines = s.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        int d = l.indexOf(QLatin1String("--"));
        if (d >= 0) l.truncate(d);
        if (!l.trimmed().isEmpty()) return false;
    }
    return true;
}

bool sameValue(const dbserver::Value& a, const QVariant& b, int options)
{
    // A null matches only a null or an invalid variant; the comparisons below can then count on
    // two real values.
    if (a.isNull() || !b.isValid() || b.isNull()) return a.isNull() && (!b.isValid() || b.isNull());
    if (a.isNumber() || a.isDate()) {
        if (b.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDate)
            return a.toDouble() == fromVariant(b).toDouble();
        bool ok = false;
        // A text key may use the decimal comma: "1,5" finds 1.5. A text that is no number matches
        // nothing, because ok stays false.
        double d = b.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Int ||
            b.typeId() == QMetaType::LongLong) {
            d = b.toDouble();
            ok = true;
        }
        return ok && a.toDouble() == d;
    }
    QString av = valueToString(a), bv = b.toString();
    Qt::CaseSensitivity cs = options & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Partial matching reaches only text, as numbers and dates have returned above: the key "SIL"
    // finds "SILVA".
    if (options & loPartialKey) return av.startsWith(bv, cs);
    return av.compare(bv, cs) == 0;
}

// The statement's first word, past comments and blanks, is word (a block or a call reports no
// count of rows that a change could be checked by).
bool startsWithWord(const QString& sql, const QString& word)
{
    QString s = sql;
    for (;;) {
        s = s.trimmed();
        if (s.startsWith(QLatin1String("/*"))) {
            const int end = s.indexOf(QLatin1String("*/"), 2);
            // When the comment never closes, there is no first word to compare.
            if (end < 0) return false;
            s.remove(0, end + 2);
        } else if (s.startsWith(QLatin1String("--"))) {
            const int end = s.indexOf(QLatin1Char('\n'));
            if (end < 0) return false;
            s.remove(0, end + 1);
        } else {
            break;
        }
    }
    if (!s.startsWith(word, Qt::CaseInsensitive)) return false;
    // The word must end here: "UPDATE T" passes, while "UPDATED" and "UPDATE_X" do not.
    return s.size() == word.size() ||
           !(s[word.size()].isLetterOrNumber() || s[word.size()] == QLatin1Char('_'));
}

} // namespace

// ---- the user's input ----------------------------------------------------------------------------

namespace {
// A depth rather than a flag, so that nested scopes count as the user's input until the outermost
// one ends; each thread has its own.
thread_local int userInputDepth = 0;
}

TUserInput::TUserInput()
{
    ++userInputDepth;
}

TUserInput::~TUserInput()
{
    --userInputDepth;
}

bool TUserInput::Active()
{
    return userInputDepth > 0;
}

// Sets the depth to zero whatever the nesting, so that what handlers write meanwhile is not taken
// for the user's; the destructor puts the saved depth back, also when a handler throws.
TUserInput::Pause::Pause() : depth_(userInputDepth)
{
    userInputDepth = 0;
}

TUserInput::Pause::~Pause()
{
    userInputDepth = depth_;
}

namespace {

// Where the text after a statement's own WHERE starts (not one of a subquery, a string or a quoted
// name), npos without one.
std::size_t ownWhereEnd(const std::string& sql)
{
    int depth = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // Jumps to the closing quote. A doubled quote inside a literal reads as two literals side
        // by side, which ends at the same place.
        if (c == '\'' || c == '"') {
            const std::size_t close = sql.find(c, i + 1);
            if (close == std::string::npos) return std::string::npos;
            i = close;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && (c == 'W' || c == 'w') && i + 5 <= sql.size() &&
                   QString::fromLatin1(sql.substr(i, 5))
                           .compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0) {
            auto word = [](char x) {
                return std::isalnum(static_cast<unsigned char>(x)) || x == '_' || x == '$' || x == '#';
            };
            // Letters, digits, _, $ and # on either side make it part of a longer name. In "UPDATE
            // T SET A = :A WHERE ID = :ID" the word starts at 20 and the result is 25.
            if ((i == 0 || !word(sql[i - 1])) && (i + 5 == sql.size() || !word(sql[i + 5]))) return i + 5;
        }
    }
    return std::string::npos;
}

// Whether a condition holds the word OR anywhere (a string or a name may hold it too: then the
// condition is put in parentheses all the same, which is never wrong).
bool hasOr(const std::string& condition)
{
    auto word = [](char x) {
        return std::isalnum(static_cast<unsigned char>(x)) || x == '_' || x == '$' || x == '#';
    };
    // Both neighbours are checked, so FOR and ORDEM do not count. Adding 2 to i, rather than
    // taking 2 from the size, keeps the bound right for a condition shorter than two characters.
    for (std::size_t i = 0; i + 2 <= condition.size(); ++i)
        if ((condition[i] == 'O' || condition[i] == 'o') &&
            (condition[i + 1] == 'R' || condition[i + 1] == 'r') && (i == 0 || !word(condition[i - 1])) &&
            (i + 2 == condition.size() || !word(condition[i + 2])))
            return true;
    return false;
}

// The columns of a modify statement's SET list that take a parameter as it is (COL = :NAME).
std::vector<std::pair<std::string, QString>> plainAssignments(const QString& text)
{
    static const QRegularExpression comments(QStringLiteral(R"(/\*.*?\*/|--[^\n]*)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression set(QStringLiteral(R"(\bSET\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral(R"(\bWHERE\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The lookahead wants a comma or the end after the parameter, and leaves the comma for the
    // next match. "A = :A, B = :B + 1, C = :C" therefore gives A and C, but not B, whose stored
    // value is not the parameter itself.
    static const QRegularExpression assignment(
        QStringLiteral(
            R"((?:^|,)\s*([A-Z0-9_$#]+(?:\.[A-Z0-9_$#]+)?|"[^"]+")\s*=\s*:([A-Z0-9_$#]+)\s*(?=,|$))"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<std::pair<std::string, QString>> out;
    QString t = text;
    t.remove(comments);
    const auto sm = set.match(t);
    if (!sm.hasMatch()) return out;
    const auto wm = where.match(t, sm.capturedEnd());
    // The length -1 takes everything to the end when the statement has no WHERE.
    const QString list =
        t.mid(sm.capturedEnd(), wm.hasMatch() ? wm.capturedStart() - sm.capturedEnd() : -1).trimmed();
    for (auto it = assignment.globalMatch(list); it.hasNext();) {
        auto a = it.next();
        out.emplace_back(a.captured(1).toStdString(), a.captured(2));
    }
    return out;
}

} // namespace

// ---- update statements ---------------------------------------------------------------------------

void TUpdateSQL::Apply(TDataSet& ds, TUpdateKind kind)
{
    // writeRow sets applying_ to the record being written, which may be a cached or deleted row
    // and not the current one; a direct call falls back on the current record.
    const TDataSet::Record* r = ds.applying_ ? ds.applying_ : ds.currentRecord();
    if (!r) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    Compiled& c = compiled_[kind];
    const QStringList& lines = SQL(kind);
    // Field indexes are positions in the open dataset, so the compiled form is kept only while the
    // text, the dataset and its fieldsGeneration are the same. The new form is built aside and
    // moved in at the end: an exception on the way leaves the former one whole.
    if (c.lines != lines || c.dataSet != &ds || c.fieldsGeneration != ds.fieldsGeneration()) {
        Compiled fresh;
        fresh.lines = lines;
        fresh.dataSet = &ds;
        fresh.fieldsGeneration = ds.fieldsGeneration();
        QString text = lines.join(QLatin1Char('\n'));
        // an object without the statement a change needs would drop the change: that is an error
        if (text.trimmed().isEmpty()) {
            static const char* const kinds[] = {"modify", "insert", "delete"};
            throw EDatabaseError(QStringLiteral("%1: No SQL statement available to %2 the record")
                                     .arg(ds.Name(), QLatin1String(kinds[kind])));
        }
        // a statement of comments only is written so on purpose: the change stays in the cache
        fresh.empty = onlyComments(text);
        fresh.plainUpdate = startsWithWord(text, QStringLiteral("UPDATE"));
        QStringList names;
        fresh.sql = TQuery::serverText(text, &names).toStdString();
        for (const QString& n : names) {
            // A parameter OLD_ID takes the value that field ID had before the change, and ID takes
            // the present one.
            bool old = n.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
            QString fieldName = old ? n.mid(4) : n;
            TField* f = ds.FindField(fieldName);
            // A field that is declared but has no column in the open dataset has index -1 and
            // could not be bound.
            if (!f || f->Index() < 0)
                throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(ds.Name(), fieldName));
            fresh.names.push_back(n.toUpper().toStdString());
            fresh.fieldIndex.push_back(f->Index());
            fresh.old.push_back(old);
        }
        if (kind == ukModify && fresh.plainUpdate) {
            fresh.whereEnd = ownWhereEnd(fresh.sql);
            for (const auto& [column, parameter] : plainAssignments(text)) {
                // An OLD_ parameter writes back a former value and blobs are not compared, so
                // neither gets a check against the value read.
                const TField* f = parameter.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)
                                      ? nullptr
                                      : ds.FindField(parameter);
                if (f && f->Index() >= 0 && f->DataType() != ftBlob)
                    fresh.assigned.emplace_back(column, f->Index());
            }
        }
        c = std::move(fresh);
    }
    if (c.empty) return;
    dbserver::Binds b;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        // A record without old values, such as an insert, gives its present values to OLD_
        // parameters too.
        const auto& source = c.old[i] && !r->old.empty() ? r->old : r->values;
        std::size_t idx = std::size_t(c.fieldIndex[i]);
        b.set(c.names[i], idx < source.size() ? source[idx] : dbserver::Value());
    }
    // A change applies only to the row as this workstation read it: each column it writes anew must
    // still hold the value read, so that a save never goes over what another workstation saved
    // meanwhile (found no row: refused below, as for a row deleted).
    std::string sql = c.sql;
    // A row this workstation inserted holds what it sent, not what the server made of it (a column's
    // default, its rounding): only a row read from the server has values to check.
    if (kind == ukModify && c.whereEnd != std::string::npos && !r->old.empty() && r->read) {
        // With "UPDATE T SET NOME = :NOME WHERE ID = :OLD_ID" and NOME changed by the user from A
        // to B, the statement gains " AND NOME = :FV_LIDO_1", bound to A. If someone has stored C
        // meanwhile, no row matches and the exception below is thrown.
        std::string guard;
        int n = 0;
        for (const auto& [column, idx] : c.assigned) {
            const std::size_t i = std::size_t(idx);
            if (i >= r->values.size() || i >= r->old.size()) continue;
            // only what the user wrote: a value the screen works out may be read in another form
            if (i >= r->userWrote.size() || !r->userWrote[i]) continue;
            if (valueToString(r->values[i]) == valueToString(r->old[i])) continue;
            // In SQL a comparison with null by = is never true, so a column read as null needs IS
            // NULL.
            if (r->old[i].isNull()) {
                guard += " AND " + column + " IS NULL";
            } else {
                const std::string bind = "FV_LIDO_" + std::to_string(++n);
                guard += " AND " + column + " = :" + bind;
                b.set(bind, r->old[i]);
            }
        }
        // the statement's own condition in parentheses only where an OR in it would bind the checks
        if (!guard.empty())
            sql = hasOr(c.sql.substr(c.whereEnd))
                      ? c.sql.substr(0, c.whereEnd) + " (" + c.sql.substr(c.whereEnd) + ")" + guard
                      : c.sql + guard;
    }
    // The whole exchange counts on the number of rows reported: zero for a plain UPDATE means that
    // the key or one of the checks found nothing.
    const std::int64_t rows = serverCall([&] { return ds.sessionForUpdates().execute(sql, b); });
    NoteStatement(sql, b);
    // A change written by key that finds no row: another workstation deleted the record (or
    // changed its key) since it was read. Saying nothing would report a save that never happened.
    if (kind == ukModify && rows == 0 && c.plainUpdate)
        throw EDatabaseError(QStringLiteral("O registro não existe mais: foi excluído ou alterado por outro "
                                            "usuário. Os dados informados continuam na tela."));
}

// ---- datasets ----------------------------------------------------------------------------------

namespace {

// The table column each parameter of an update object's insert and modify statements goes into,
// as "TABLE" and "COLUMN" in capitals. Read with plain searches: the statements of a wide table run
// to thousands of characters, and this runs each time a box is left.
QList<std::pair<QString, QString>> targetsOf(const TUpdateSQL& u, const QString& parameter)
{
    QList<std::pair<QString, QString>> out;
    static const QRegularExpression comments(QStringLiteral(R"(/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(QStringLiteral(R"(^UPDATE\s+([A-Z0-9_$#.]+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(QStringLiteral(R"(^INSERT\s+INTO\s+([A-Z0-9_$#.]+)\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression set(QStringLiteral(R"(\bSET\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral(R"(\bWHERE\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression values(QStringLiteral(R"(\bVALUES\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assignment(QStringLiteral(R"(([A-Z0-9_$#"]+)\s*=\s*:([A-Z0-9_$#]+))"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Without block comments and outer blanks, the patterns for UPDATE and INSERT can ask for the
    // word at the very start.
    auto text = [&](const QStringList& lines) {
        return lines.join(QLatin1Char('\n')).remove(comments).trimmed();
    };
    auto column = [](QString c) { return c.remove(QLatin1Char('"')).trimmed().toUpper(); };
    const QString modify = text(u.ModifySQL);
    if (auto m = update.match(modify); m.hasMatch()) {
        const auto s = set.match(modify, m.capturedEnd());
        if (s.hasMatch()) {
            const auto w = where.match(modify, s.capturedEnd());
            const QString list =
                modify.mid(s.capturedEnd(), w.hasMatch() ? w.capturedStart() - s.capturedEnd() : -1);
            // Unlike plainAssignments, this takes a parameter followed by more text as well, so "A
            // = :A + 1" still counts A as the target of parameter A.
            for (auto it = assignment.globalMatch(list); it.hasNext();) {
                auto a = it.next();
                if (a.captured(2).compare(parameter, Qt::CaseInsensitive) == 0)
                    out.append({m.captured(1).toUpper(), column(a.captured(1))});
            }
        }
    }
    const QString add = text(u.InsertSQL);
    if (auto m = insert.match(add); m.hasMatch()) {
        const int close = add.indexOf(QLatin1Char(')'), m.capturedEnd());
        const auto v = close < 0 ? QRegularExpressionMatch() : values.match(add, close);
        // The last parenthesis of the statement is taken, so that one closing a function call
        // among the values does not cut the list short.
        const int end = add.lastIndexOf(QLatin1Char(')'));
        if (v.hasMatch() && end > v.capturedEnd()) {
            const QStringList columns =
                add.mid(m.capturedEnd(), close - m.capturedEnd()).split(QLatin1Char(','));
            const QStringList given = add.mid(v.capturedEnd(), end - v.capturedEnd()).split(QLatin1Char(','));
            // Columns and values are paired by position. A call such as NVL(:A, 0) is split at its
            // comma, the counts then differ, and the insert is passed over rather than paired
            // wrongly.
            if (columns.size() == given.size())
                for (qsizetype i = 0; i < columns.size(); ++i)
                    if (given[i].trimmed().compare(QLatin1Char(':') + parameter, Qt::CaseInsensitive) == 0)
                        out.append({m.captured(1).toUpper(), column(columns[i])});
        }
    }
    return out;
}

} // namespace

bool TDataSet::WholeNumberField(const TField& f) const
{
    // The answer is true only when every column that the field is written to is a number with
    // scale 0. One target of another kind, or a number with no declared scale, is enough for
    // false.
    if (!UpdateObject || f.Calculated()) return false;
    const auto targets = targetsOf(*UpdateObject, f.FieldName());
    if (targets.isEmpty()) return false;
    try {
        dbserver::Engine& e = sessionForUpdates().engine();
        for (const auto& [table, column] : targets) {
            const dbserver::ColumnType t = e.columnType(table.toStdString(), column.toStdString());
            if (t.kind != dbserver::ColumnKind::Number || !t.scaled || t.scale != 0) return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

TDataSet::TDataSet(QObject* parent) : QObject(parent)
{
}
TDataSet::~TDataSet() = default;

void TDataSet::requireActive() const
{
    if (state_ == dsInactive)
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
}

void TDataSet::requireEditing() const
{
    if (state_ != dsEdit && state_ != dsInsert)
        throw EDatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(Name()));
}

dbserver::Session& TDataSet::sessionOf(const QString& databaseName) const
{
    return TDatabase::byName(databaseName).session();
}

dbserver::Session& TDataSet::sessionForUpdates() const
{
    // The base class has nowhere to write; TQuery overrides this with the session of its
    // DatabaseName.
    throw EDatabaseError(QStringLiteral("%1: no database to write to").arg(Name()));
}

void TDataSet::clearFieldsModified()
{
    for (TField* f : active_)
        f->setModified(false);
}

void TDataSet::notifyScroll()
{
    // a field's change belongs to the row it was made on
    clearFieldsModified();
    // While controls are disabled, the signal is only noted; EnableControls later sends one round
    // for all that was held back.
    if (disabled_) {
        pendingNotify_ = true;
        return;
    }
    Q_EMIT scrolled();
}

void TDataSet::notifyData()
{
    if (disabled_) {
        pendingNotify_ = true;
        return;
    }
    Q_EMIT dataSetChanged();
}

void TDataSet::fieldDisplayChanged(TField& f)
{
    if (!Active()) return;
    if (disabled_) {
        pendingNotify_ = true;
        return;
    }
    Q_EMIT recordChanged(&f);
}

void TDataSet::notifyState()
{
    if (disabled_) {
        pendingNotify_ = true;
        return;
    }
    Q_EMIT stateChanged();
}

void TDataSet::DisableControls()
{
    // Calls nest: the signals come back when EnableControls has been called as many times.
    ++disabled_;
}

void TDataSet::EnableControls()
{
    // A surplus call is ignored, so the count cannot go below zero and spoil the next pair.
    if (disabled_ == 0) return;
    // What was held back is not recorded by kind, so all three signals go out, state first.
    if (--disabled_ == 0 && pendingNotify_) {
        pendingNotify_ = false;
        Q_EMIT stateChanged();
        Q_EMIT dataSetChanged();
        Q_EMIT scrolled();
    }
}

void TDataSet::Open()
{
    if (Active()) return;
    if (BeforeOpen) BeforeOpen(*this);
    // Opened before anything else changes: if the server refuses, the dataset is still closed and
    // its state untouched.
    cursor_ = serverCall([&] { return openCursor(); });
    bindFields();
    rows_.clear();
    deleted_.clear();
    state_ = dsBrowse;
    // Just the first row is read here, which is enough to know whether the dataset is empty. If
    // reading fails, the state goes back to inactive so that a later Open starts afresh.
    try {
        fetchOne();
    } catch (...) {
        state_ = dsInactive;
        cursor_.reset();
        throw;
    }
    // Columns that have given neither a kind nor a value work as text for now; being provisional,
    // the type may still change when fetchOne meets the first value.
    for (TField* f : active_)
        if (f->DataType() == ftUnknown) f->setProvisionalType(ftString);
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    // Insert, Edit and Delete look at this copy, taken at opening, and not at ReadOnly.
    readOnly_ = ReadOnly;
    if (AfterOpen) AfterOpen(*this);
    if (AfterScroll) AfterScroll(*this);
    notifyState();
    notifyData();
    notifyScroll();
}

void TDataSet::Close()
{
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    // Nothing is posted: an edit under way and cached changes not yet applied are dropped with the
    // rows.
    cursor_.reset();
    rows_.clear();
    deleted_.clear();
    buffer_ = Record{};
    state_ = dsInactive;
    cur_ = -1;
    eof_ = bof_ = true;
    // The fields themselves stay in fields_ with their handlers and settings, and are bound again
    // at the next Open.
    for (TField* f : active_)
        f->bind(-1);
    active_.clear();
    if (AfterClose) AfterClose(*this);
    notifyState();
    notifyData();
}

void TDataSet::bindFields()
{
    // Tells TUpdateSQL that the indexes it has compiled may no longer hold.
    ++fieldsGeneration_;
    untyped_ = false;
    for (auto& f : fields_)
        f->bind(-1);
    active_.clear();
    columnOf_.clear();
    for (int c = 0; c < cursor_->columnCount(); ++c) {
        const auto& col = cursor_->column(c);
        QString name = QString::fromStdString(col.name);
        TField* f = nullptr;
        // A field already bound in this pass has an index of 0 or more and is skipped. With two
        // columns named ID, the first takes the existing field and the second gets one of its own.
        for (auto& existing : fields_)
            if (!existing->Calculated() && existing->Index() < 0 &&
                existing->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                f = existing.get();
                break;
            }
        if (!f) {
            fields_.push_back(std::make_unique<TField>(this, name, typeOfKind(col.kind)));
            f = fields_.back().get();
        } else if (f->DataType() == ftUnknown || f->ProvisionalType()) {
            // a column the statement does not type keeps what it had until a value comes
            if (const TFieldType t = typeOfKind(col.kind); t != ftUnknown) f->setType(t);
        }
        // a text box takes no more than the column holds
        f->SetSize(f->DataType() == ftString ? col.length : 0);
        f->bind(int(active_.size()));
        active_.push_back(f);
        columnOf_.push_back(c);
        if (f->DataType() == ftUnknown || f->ProvisionalType()) untyped_ = true;
    }
    // Calculated fields come after the columns. active_, columnOf_ and the values of each record
    // share one index, and -1 marks a value that does not come from the cursor.
    for (auto& f : fields_)
        if (f->Calculated()) {
            f->bind(int(active_.size()));
            active_.push_back(f.get());
            columnOf_.push_back(-1);
        }
}

bool TDataSet::fetchOne()
{
    // An absent cursor means that all rows have been read, or that reading failed; callers can go
    // on asking and get false.
    if (!cursor_) return false;
    bool got = false;
    try {
        got = serverCall([&] { return cursor_->next(); });
    } catch (const EDatabaseError&) {
        // After an error the cursor is not asked again; the rows read so far stay in rows_.
        cursor_.reset();
        throw;
    }
    if (!got) {
        cursor_.reset();
        return false;
    }
    Record r;
    r.values.resize(active_.size());
    for (std::size_t i = 0; i < active_.size(); ++i)
        if (columnOf_[i] >= 0) r.values[i] = cursor_->value(columnOf_[i]);
    // Bookmarks hold this number and not the position, which shifts with inserts and deletes.
    r.id = nextId_++;
    // Lets a later change check the values: TUpdateSQL compares columns only for rows that came
    // from the server.
    r.read = true;
    if (untyped_) {
        // computed columns are typed by the first value they give, in whichever row it comes
        untyped_ = false;
        for (std::size_t i = 0; i < active_.size(); ++i) {
            TField* f = active_[i];
            if (columnOf_[i] < 0 || (f->DataType() != ftUnknown && !f->ProvisionalType())) continue;
            // While some column has given nothing but nulls, the flag stays set and the next row
            // is examined again.
            if (r.values[i].isNull())
                untyped_ = true;
            else
                f->setType(typeOfValue(r.values[i]));
        }
    }
    // Calculated before the record moves into rows_, because calcRecord_ points at this local one
    // during the handler.
    computeCalc(r);
    rows_.push_back(std::move(r));
    return true;
}

void TDataSet::fetchMore(int n)
{
    if (!Active()) return;
    // Reports the new range: with 10 rows held and 5 more read, it is 10 to 14. No signal goes out
    // when nothing came.
    int first = int(rows_.size());
    for (int i = 0; i < n && fetchOne(); ++i) {
    }
    int last = int(rows_.size()) - 1;
    if (last >= first) Q_EMIT rowsFetched(first, last);
}

void TDataSet::computeCalc(Record& r)
{
    if (!OnCalcFields) return;
    bool any = std::any_of(active_.begin(), active_.end(), [](TField* f) { return f->Calculated(); });
    if (!any) return;
    // For the time of the handler, currentRecord gives r and setCurrentValue writes into it,
    // wherever the dataset stands. Done undoes this even if the handler throws; otherwise later
    // reads would go to a record that may be gone.
    calcRecord_ = &r;
    inCalc_ = true;
    struct Done
    {
        TDataSet& d;
        ~Done()
        {
            d.inCalc_ = false;
            d.calcRecord_ = nullptr;
        }
    } done{*this};
    OnCalcFields(*this);
}

const TDataSet::Record* TDataSet::currentRecord() const
{
    // The record being calculated comes first, then the edit buffer, and the stored row last, so
    // that during an edit readers see what has been entered so far.
    if (inCalc_ && calcRecord_) return calcRecord_;
    if (state_ == dsEdit || state_ == dsInsert) return &buffer_;
    if (cur_ >= 0 && cur_ < int(rows_.size())) return &rows_[std::size_t(cur_)];
    return nullptr;
}

dbserver::Value TDataSet::currentValue(int index) const
{
    const Record* r = currentRecord();
    if (!r || index < 0 || std::size_t(index) >= r->values.size()) return {};
    return r->values[std::size_t(index)];
}

const dbserver::Value* TDataSet::currentValueRef(int index) const
{
    const Record* r = currentRecord();
    if (!r || index < 0 || std::size_t(index) >= r->values.size()) return nullptr;
    return &r->values[std::size_t(index)];
}

dbserver::Value TDataSet::oldValue(int index) const
{
    const Record* r = nullptr;
    // A record being inserted has no former value. During an edit the stored row still holds the
    // values from before it, since new ones go to buffer_ until Post.
    if (cur_ >= 0 && cur_ < int(rows_.size()) && state_ != dsInsert) r = &rows_[std::size_t(cur_)];
    if (!r) return {};
    // old is filled from the first cached change on; until then the row's own values are the ones
    // read.
    const auto& src = r->old.empty() ? r->values : r->old;
    return std::size_t(index) < src.size() ? src[std::size_t(index)] : dbserver::Value();
}

void TDataSet::setCurrentValue(TField& f, dbserver::Value v)
{
    if (f.Index() < 0)
        throw EDatabaseError(
            QStringLiteral("%1: Field '%2' is not in the open dataset").arg(Name(), f.FieldName()));
    std::size_t idx = std::size_t(f.Index());
    if (inCalc_ && calcRecord_) {
        // The handler of calculated fields runs for rows that are merely being shown, so it may
        // not write to a column.
        if (!f.Calculated())
            throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(f.FieldName()));
        calcRecord_->values[idx] = std::move(v);
        return;
    }
    requireEditing();
    // Must be read before the Pause on the next line sets the depth to zero. The Pause keeps what
    // OnValidate and OnChange write into other fields from counting as the user's.
    const bool byUser = TUserInput::Active();
    TUserInput::Pause screens;
    dbserver::Value previous = buffer_.values[idx];
    // The new value is put in first, so that OnValidate reads it through the field; if it throws,
    // the former value returns and no change is noted.
    buffer_.values[idx] = std::move(v);
    if (f.OnValidate) {
        try {
            f.OnValidate(f);
        } catch (...) {
            buffer_.values[idx] = std::move(previous);
            throw;
        }
    }
    if (byUser) {
        if (buffer_.userSet.size() != buffer_.values.size()) {
            buffer_.userSet.assign(buffer_.values.size(), 0);
            buffer_.userBefore.assign(buffer_.values.size(), dbserver::Value());
        }
        // Only the value before the user's first change is kept. Typing B over A and then A again
        // compares A with A, which bufferChangedByUser takes as no change.
        if (!buffer_.userSet[idx]) {
            buffer_.userSet[idx] = 1;
            buffer_.userBefore[idx] = std::move(previous);
        }
    }
    if (f.DataType() == ftBlob || f.DataType() == ftMemo) f.setModified(true);
    modified_ = true;
    if (f.OnChange) f.OnChange(f);
    if (!disabled_) Q_EMIT recordChanged(&f);
}

bool TDataSet::bufferChangedByUser() const
{
    // a picture or file is loaded by a button the user pressed, whatever code writes it
    for (const TField* f : active_)
        if (f->DataType() == ftBlob && f->Modified()) return true;
    // userSet stays empty until the user writes something, so the loop is bounded by its size and
    // not by the number of fields.
    for (std::size_t i = 0; i < buffer_.userSet.size() && i < active_.size(); ++i) {
        if (!buffer_.userSet[i]) continue;
        if (active_[i]->DataType() == ftBlob) continue;
        // Compared as text, so a value written again with the same content is no change.
        if (valueToString(buffer_.values[i]) != valueToString(buffer_.userBefore[i])) return true;
    }
    return false;
}

bool TDataSet::UserModified() const
{
    return (state_ == dsEdit || state_ == dsInsert) && bufferChangedByUser();
}

bool TDataSet::UserUpdatesPending() const
{
    // A cached deletion counts whoever made it; changed rows count only with userChanged, while
    // UpdatesPending counts the changes made by code as well.
    if (!deleted_.empty()) return true;
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const Record& r) { return r.status != usUnmodified && r.userChanged; });
}

void TDataSet::CheckBrowseMode()
{
    requireActive();
    // An edit in progress is saved, not dropped. If Post throws, the caller's move or search does
    // not happen and the edit stays open.
    if (state_ == dsEdit || state_ == dsInsert) Post();
}

bool TDataSet::IsEmpty() const
{
    // A record being entered counts, even when no row is stored yet.
    if (state_ == dsInsert) return false;
    return rows_.empty();
}

void TDataSet::scroll(const bool* stopWhen, const std::function<void()>& move)
{
    requireActive();
    CheckBrowseMode();
    // The flag is read after the edit has been posted, so that moving on at the last row still
    // saves it. BeforeScroll and AfterScroll then stay silent.
    if (stopWhen && *stopWhen) return;
    if (BeforeScroll) BeforeScroll(*this);
    move();
    if (AfterScroll) AfterScroll(*this);
    notifyScroll();
}

void TDataSet::First()
{
    scroll(nullptr, [this] {
        cur_ = rows_.empty() ? (fetchOne() ? 0 : -1) : 0;
        bof_ = true;
        eof_ = cur_ < 0;
    });
}

void TDataSet::Next()
{
    scroll(&eof_, [this] {
        // One more row is read only when the loaded ones are used up. At the last row the position
        // stays and eof_ becomes true: with three rows, the third Next leaves cur_ at 2.
        if (cur_ + 1 < int(rows_.size()) || fetchOne()) {
            ++cur_;
            bof_ = false;
        } else {
            eof_ = true;
        }
    });
}

void TDataSet::Prior()
{
    scroll(&bof_, [this] {
        if (cur_ > 0) {
            --cur_;
            eof_ = false;
        } else {
            bof_ = true;
        }
    });
}

void TDataSet::Last()
{
    scroll(nullptr, [this] {
        int before = int(rows_.size());
        // Reads the whole remaining result, which may take long on a large one.
        while (fetchOne()) {
        }
        if (int(rows_.size()) > before) Q_EMIT rowsFetched(before, int(rows_.size()) - 1);
        cur_ = int(rows_.size()) - 1;
        eof_ = true;
        bof_ = rows_.empty();
    });
}

int TDataSet::MoveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !eof_) {
        int before = cur_;
        Next();
        // A step that only raises eof_ or bof_ is not counted. From the second of three rows,
        // MoveBy(5) makes one real move, then meets the end and returns 1.
        if (cur_ != before) ++moved;
        --distance;
    }
    while (distance < 0 && !bof_) {
        int before = cur_;
        Prior();
        if (cur_ != before) --moved;
        ++distance;
    }
    return moved;
}

int TDataSet::RecordCount()
{
    requireActive();
    int before = int(rows_.size());
    // The server gives no count in advance, so the rest of the result is read into memory to know
    // it.
    while (fetchOne()) {
    }
    if (int(rows_.size()) > before) Q_EMIT rowsFetched(before, int(rows_.size()) - 1);
    return int(rows_.size());
}

void TDataSet::SetRecNo(int n)
{
    requireActive();
    CheckBrowseMode();
    int before = int(rows_.size());
    // n counts from 1, and reading stops as soon as that row is there. A number out of range
    // leaves the position as it was, though the rows read on the way stay.
    while (int(rows_.size()) < n && fetchOne()) {
    }
    if (int(rows_.size()) > before) Q_EMIT rowsFetched(before, int(rows_.size()) - 1);
    if (n < 1 || n > int(rows_.size())) return;
    setCurrentRow(n - 1);
}

void TDataSet::setCurrentRow(int row)
{
    requireActive();
    // A row not loaded yet is ignored, not fetched. For the current row nothing happens at all: no
    // event, and an edit in progress is not posted.
    if (row < 0 || row >= int(rows_.size()) || row == cur_) return;
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    cur_ = row;
    eof_ = bof_ = false;
    if (AfterScroll) AfterScroll(*this);
    notifyScroll();
}

TBookmark TDataSet::GetBookmark() const
{
    const Record* r = cur_ >= 0 && cur_ < int(rows_.size()) ? &rows_[std::size_t(cur_)] : nullptr;
    return r ? r->id : 0;
}

TBookmark TDataSet::bookmarkAt(int row) const
{
    // A record being inserted takes place cur_ on the screen and pushes the later rows down by
    // one. With cur_ at 2, row 2 is the new record, without a bookmark, and row 3 is rows_[2].
    if (state_ == dsInsert) {
        if (row == cur_) return 0;
        if (row > cur_) --row;
    }
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)].id : 0;
}

int TDataSet::findRow(TBookmark id) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return int(i);
    return -1;
}

bool TDataSet::BookmarkValid(TBookmark b) const
{
    return b != 0 && findRow(b) >= 0;
}

void TDataSet::GotoBookmark(TBookmark b)
{
    int row = findRow(b);
    if (row < 0) throw EDatabaseError(QStringLiteral("%1: Record not found").arg(Name()));
    setCurrentRow(row);
}

bool TDataSet::Locate(const QString& keyFields, const QVariantList& values, int options)
{
    requireActive();
    CheckBrowseMode();
    QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw EDatabaseError(QStringLiteral("%1: Locate needs one value per key field").arg(Name()));
    std::vector<int> idx;
    for (const QString& n : names)
        idx.push_back(FieldByName(n.trimmed()).Index());
    int before = int(rows_.size());
    // The search starts at the first row, whatever the current one, and reads further rows only
    // until one matches; a failed search has therefore loaded everything.
    for (std::size_t i = 0;; ++i) {
        if (i >= rows_.size() && !fetchOne()) break;
        bool all = true;
        for (std::size_t k = 0; k < idx.size() && all; ++k)
            all = sameValue(rows_[i].values[std::size_t(idx[k])], values[qsizetype(k)], options);
        if (all) {
            if (int(rows_.size()) > before) Q_EMIT rowsFetched(before, int(rows_.size()) - 1);
            // setCurrentRow returns at once for the current row, so the end flags are cleared
            // here.
            if (int(i) == cur_) {
                eof_ = bof_ = false;
            } else {
                setCurrentRow(int(i));
            }
            return true;
        }
    }
    if (int(rows_.size()) > before) Q_EMIT rowsFetched(before, int(rows_.size()) - 1);
    return false;
}

QVariant TDataSet::Lookup(const QString& keyFields, const QVariantList& values, const QString& resultField)
{
    TBookmark here = GetBookmark();
    DisableControls();
    struct Restore
    {
        TDataSet& d;
        TBookmark b;
        ~Restore()
        {
            // Sets the position directly, without a second round of scroll events, and forgets the
            // held signals, as the screens should show no change. The result below is read before
            // this destructor runs, so it comes from the row found.
            if (d.BookmarkValid(b)) d.cur_ = d.findRow(b);
            d.pendingNotify_ = false;
            d.EnableControls();
        }
    } restore{*this, here};
    if (!Locate(keyFields, values, 0)) return {};
    return FieldByName(resultField).Value();
}

void TDataSet::newRecord(int at)
{
    if (readOnly_) throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    buffer_ = Record{};
    buffer_.values.resize(active_.size());
    buffer_.id = nextId_++;
    buffer_.status = usInserted;
    // On an insert cur_ is the place the record will take and may equal the number of rows, so it
    // must not be used as an index into rows_ until Post or Cancel.
    cur_ = at;
    state_ = dsInsert;
    eof_ = bof_ = false;
    clearFieldsModified();
    if (OnNewRecord) OnNewRecord(*this);
    // Cleared after OnNewRecord, so that the defaults it fills in do not count as a modification.
    modified_ = false;
    if (AfterInsert) AfterInsert(*this);
    notifyState();
    notifyData();
}

void TDataSet::Insert()
{
    requireActive();
    CheckBrowseMode();
    if (BeforeInsert) BeforeInsert(*this);
    // The new record goes before the current one, or to place 0 when there is none.
    newRecord(cur_ < 0 ? 0 : cur_);
}

void TDataSet::Append()
{
    requireActive();
    CheckBrowseMode();
    if (BeforeInsert) BeforeInsert(*this);
    // All rows must be loaded first: the new record would otherwise stand before the ones still to
    // come.
    int before = int(rows_.size());
    while (fetchOne()) {
    }
    if (int(rows_.size()) > before) Q_EMIT rowsFetched(before, int(rows_.size()) - 1);
    newRecord(int(rows_.size()));
}

void TDataSet::Edit()
{
    requireActive();
    if (state_ == dsEdit || state_ == dsInsert) return;
    // An empty dataset has no row to copy, so editing it starts a new record.
    if (rows_.empty()) {
        Insert();
        return;
    }
    if (readOnly_) throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    if (BeforeEdit) BeforeEdit(*this);
    // The copy also brings status, old and userWrote. Only the marks of a single edit are cleared:
    // userWrote must last over several cached edits, for the checks made when the row is finally
    // written.
    buffer_ = rows_[std::size_t(cur_)];
    buffer_.userSet.clear();
    buffer_.userBefore.clear();
    state_ = dsEdit;
    modified_ = false;
    clearFieldsModified();
    if (AfterEdit) AfterEdit(*this);
    notifyState();
}

void TDataSet::checkRequired() const
{
    // Looks at the buffer and throws at the first empty required field; the edit stays open for
    // correction.
    for (TField* f : active_)
        if (f->Required() && !f->Calculated() && buffer_.values[std::size_t(f->Index())].isNull())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()));
}

void TDataSet::writeRow(TUpdateKind kind, const Record& r)
{
    // TUpdateSQL reads the record through applying_. Done clears it also when the server refuses,
    // so that no pointer to a finished record remains.
    applying_ = &r;
    struct Done
    {
        TDataSet& d;
        ~Done() { d.applying_ = nullptr; }
    } done{*this};
    applyRow(kind, r);
}

void TDataSet::applyRow(TUpdateKind kind, const Record&)
{
    // Without an update object there is no statement to send, so the change is refused rather than
    // kept on the screen alone.
    if (!UpdateObject)
        throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    UpdateObject->Apply(*this, kind);
}

void TDataSet::Post()
{
    requireActive();
    requireEditing();
    // Runs before the check of required fields, so the handler can still fill them in.
    if (BeforePost) BeforePost(*this);
    checkRequired();
    // Must come before userSet is cleared below, as it is what the comparison goes by.
    const bool byUser = bufferChangedByUser();
    std::vector<char>& wrote = buffer_.userWrote;
    if (wrote.size() < buffer_.userSet.size()) wrote.resize(buffer_.userSet.size(), 0);
    for (std::size_t i = 0; i < buffer_.userSet.size(); ++i)
        if (buffer_.userSet[i]) wrote[i] = 1;
    buffer_.userSet.clear();
    buffer_.userBefore.clear();
    if (state_ == dsInsert) {
        Record r = buffer_;
        r.userChanged = byUser;
        // The row joins rows_ only after the server has taken it; a refusal leaves the dataset
        // inserting, with the buffer as it was. With cached updates the status stays usInserted
        // for ApplyUpdates.
        if (!CachedUpdates) {
            writeRow(ukInsert, r);
            r.status = usUnmodified;
            r.userWrote.clear();
        }
        computeCalc(r);
        // cur_ is -1 or past the end in some states, so it is held between 0 and the number of
        // rows before it is used as a position.
        std::size_t at = std::size_t(std::clamp(cur_, 0, int(rows_.size())));
        rows_.insert(rows_.begin() + long(at), std::move(r));
        cur_ = int(at);
    } else {
        Record& row = rows_[std::size_t(cur_)];
        // old is taken only at the first cached change. A second edit must keep the values read
        // from the server, and an inserted row must remain an insert.
        if (CachedUpdates) {
            // an edit is written by the next apply even when no value changed
            if (row.status == usUnmodified) {
                row.old = row.values;
                row.status = usModified;
            }
        } else {
            // The copy carries the row's present values as old, for the OLD_ parameters and the
            // checks in TUpdateSQL. The row itself changes only after the write succeeds.
            Record w = buffer_;
            w.old = row.values;
            writeRow(ukModify, w);
            buffer_.userWrote.clear();
        }
        row.values = buffer_.values;
        row.userWrote = buffer_.userWrote;
        if (CachedUpdates) row.userChanged = row.userChanged || byUser;
        // Run again on the stored row, since calculated values may depend on what has just been
        // changed.
        computeCalc(row);
    }
    state_ = dsBrowse;
    buffer_ = Record{};
    clearFieldsModified();
    if (AfterPost) AfterPost(*this);
    notifyState();
    notifyData();
}

void TDataSet::Cancel()
{
    if (state_ != dsEdit && state_ != dsInsert) return;
    if (BeforeCancel) BeforeCancel(*this);
    bool wasInsert = state_ == dsInsert;
    state_ = dsBrowse;
    buffer_ = Record{};
    clearFieldsModified();
    // An appended record stood one past the last row: with three rows cur_ was 3 and goes back to
    // 2, and with none it becomes -1.
    if (wasInsert) {
        if (cur_ >= int(rows_.size())) cur_ = int(rows_.size()) - 1;
        eof_ = rows_.empty();
    }
    if (AfterCancel) AfterCancel(*this);
    notifyState();
    notifyData();
}

void TDataSet::Delete()
{
    requireActive();
    // A record never posted is simply discarded, without delete events or a statement.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (state_ == dsEdit) Cancel();
    if (rows_.empty())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(Name()));
    if (readOnly_) throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    if (BeforeDelete) BeforeDelete(*this);
    Record r = rows_[std::size_t(cur_)];
    if (CachedUpdates) {
        // A row inserted but not yet applied is unknown to the server, so it vanishes without a
        // delete statement. One already modified keeps the old values it has, which hold the key
        // as read.
        if (r.status != usInserted) {
            if (r.status == usUnmodified) r.old = r.values;
            r.status = usDeleted;
            r.originalIndex = cur_;
            deleted_.push_back(std::move(r));
        }
    } else {
        r.old = r.values;
        // Sent before the row leaves rows_, so that a refusal by the server keeps it on the
        // screen.
        writeRow(ukDelete, r);
    }
    rows_.erase(rows_.begin() + cur_);
    // After the removal cur_ already points at the following row. If the last loaded row went, one
    // more is read; if none comes, the position steps back, to -1 when nothing is left.
    if (cur_ >= int(rows_.size()) && !fetchOne()) cur_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = rows_.empty();
    if (AfterDelete) AfterDelete(*this);
    if (AfterScroll) AfterScroll(*this);
    notifyData();
    notifyScroll();
}

bool TDataSet::UpdatesPending() const
{
    if (!deleted_.empty()) return true;
    return std::any_of(rows_.begin(), rows_.end(), [](const Record& r) { return r.status != usUnmodified; });
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    if (state_ == dsInsert) return usInserted;
    if (cur_ < 0 || cur_ >= int(rows_.size())) return usUnmodified;
    return rows_[std::size_t(cur_)].status;
}

void TDataSet::ApplyUpdates()
{
    requireActive();
    if (!CachedUpdates) throw EDatabaseError(QStringLiteral("%1: Cached updates not enabled").arg(Name()));
    CheckBrowseMode();
    // Deletions go first, so that a new row may reuse the key of a deleted one. Statuses are left
    // alone: if a statement fails, the same changes can be applied again after a rollback.
    for (const Record& r : deleted_)
        writeRow(ukDelete, r);
    for (const Record& r : rows_) {
        if (r.status == usInserted)
            writeRow(ukInsert, r);
        else if (r.status == usModified)
            writeRow(ukModify, r);
    }
}

void TDataSet::CommitUpdates()
{
    requireActive();
    CheckBrowseMode();
    // Sends nothing to the server; it only forgets what was pending. Calling it without
    // ApplyUpdates first would leave the changes on the screen but not in the database.
    deleted_.clear();
    for (Record& r : rows_) {
        r.status = usUnmodified;
        r.old.clear();
        r.userChanged = false;
        r.userWrote.clear();
    }
    clearFieldsModified();
}

void TDataSet::CancelUpdates()
{
    requireActive();
    // The edit in progress goes first, so that the bookmark taken next belongs to a stored row.
    Cancel();
    TBookmark here = GetBookmark();
    rows_.erase(
        std::remove_if(rows_.begin(), rows_.end(), [](const Record& r) { return r.status == usInserted; }),
        rows_.end());
    for (Record& r : rows_)
        if (r.status == usModified) {
            r.values = r.old;
            r.old.clear();
            r.status = usUnmodified;
            r.userChanged = false;
            r.userWrote.clear();
            computeCalc(r);
        }
    // Each originalIndex counts in the list as it stood at that deletion, so they are undone last
    // to first. From A, B, C, deleting A and then B notes 0 twice; putting back B and then A
    // restores the order.
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        Record r = *it;
        r.values = r.old;
        r.old.clear();
        r.status = usUnmodified;
        r.userChanged = false;
        r.userWrote.clear();
        // Rows inserted meanwhile are already gone, so an index may lie past the end and is held
        // within the list.
        std::size_t at = std::size_t(std::clamp(r.originalIndex, 0, int(rows_.size())));
        rows_.insert(rows_.begin() + long(at), std::move(r));
    }
    deleted_.clear();
    // Finds the same row by its number, as positions have shifted; if it was an insert now
    // removed, the first row becomes current.
    int row = findRow(here);
    cur_ = row >= 0 ? row : (rows_.empty() ? -1 : 0);
    eof_ = bof_ = rows_.empty();
    notifyData();
    notifyScroll();
}

void TDataSet::RefreshRecord(const TDataSet& source)
{
    requireActive();
    if (state_ == dsInsert || cur_ < 0 || cur_ >= int(rows_.size()))
        throw EDatabaseError(QStringLiteral("%1: Cannot refresh a record not read").arg(Name()));
    if (!source.Active() || source.IsEmpty())
        throw EDatabaseError(QStringLiteral("%1: The record is no longer there").arg(Name()));
    Record& row = rows_[std::size_t(cur_)];
    // A row inserted here now holds what the server holds, so its next change can be checked like
    // that of a row read.
    row.read = true;
    if (state_ == dsEdit) buffer_.read = true;
    for (TField* f : active_) {
        if (f->Calculated()) continue;
        // Matched by name, so the source may have other columns or another order; columns it lacks
        // keep their values.
        const TField* from = source.FindField(f->FieldName());
        if (!from || from->Index() < 0) continue;
        const std::size_t i = std::size_t(f->Index());
        const dbserver::Value v = source.currentValue(from->Index());
        row.values[i] = v;
        // old is renewed too: the next save then compares with the fresh values and does not
        // refuse because of the former ones.
        if (!row.old.empty()) row.old[i] = v;
        if (state_ == dsEdit) {
            buffer_.values[i] = v;
            if (!buffer_.old.empty()) buffer_.old[i] = v;
        }
    }
    computeCalc(row);
    if (state_ == dsEdit) computeCalc(buffer_);
    notifyData();
}

TField& TDataSet::Fields(int i) const
{
    if (i < 0 || i >= int(active_.size()))
        throw EDatabaseError(QStringLiteral("%1: List index out of bounds (%2)").arg(Name()).arg(i));
    return *active_[std::size_t(i)];
}

TField* TDataSet::FindField(const QString& name) const
{
    // The names are in the order of TUpdateKind, which is used as the index.
    for (TField* f : active_)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f;
    // A field without a column in the open dataset, or of a closed one, is still found here; its
    // Index() is then negative, which callers must check before using it.
    for (const auto& f : fields_)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const
{
    if (TField* f = FindField(name)) return *f;
    throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(Name(), name));
}

TField& TDataSet::AddCalcField(const QString& name, TFieldType type)
{
    // Fields get their place in bindFields, at opening, so one added later would have no index and
    // no room in the rows already read.
    if (Active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    fields_.push_back(std::make_unique<TField>(this, name, type, true));
    return *fields_.back();
}

TField& TDataSet::AddField(const QString& name, TFieldType type)
{
    if (Active())
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    fields_.push_back(std::make_unique<TField>(this, name, type));
    return *fields_.back();
}

QStringList TDataSet::FieldNames() const
{
    QStringList out;
    for (TField* f : active_)
        out << f->FieldName();
    return out;
}

dbserver::Value TDataSet::rowValue(int row, int index) const
{
    const Record* r = nullptr;
    // The same shift as in bookmarkAt: places after the new record show the stored row one
    // position earlier.
    if (state_ == dsInsert) {
        if (row == cur_)
            r = &buffer_;
        else if (row > cur_ && row - 1 < int(rows_.size()))
            r = &rows_[std::size_t(row - 1)];
        else if (row < cur_ && row < int(rows_.size()))
            r = &rows_[std::size_t(row)];
    } else if (state_ == dsEdit && row == cur_) {
        r = &buffer_;
    } else if (row >= 0 && row < int(rows_.size())) {
        r = &rows_[std::size_t(row)];
    }
    if (!r || index < 0 || std::size_t(index) >= r->values.size()) return {};
    return r->values[std::size_t(index)];
}

// ---- queries -----------------------------------------------------------------------------------

namespace {
// Never destroyed, so that a query freed by a program's static objects at exit still finds it.
QList<TQuery*>& queries()
{
    static auto* q = new QList<TQuery*>;
    return *q;
}
} // namespace

TQuery::TQuery(QObject* parent) : TDataSet(parent)
{
    // Instances gives out this list, so the destructor must take the query off it again.
    queries().append(this);
}

TQuery::~TQuery()
{
    queries().removeOne(this);
}

QList<TQuery*> TQuery::Instances()
{
    return queries();
}

QString TQuery::serverText(const QString& text, QStringList* names)
{
    // The text comes back with its parameters as written, apart from "::", which becomes a single
    // colon. "A = :ID OR B = :id" adds one name, ID, as case does not matter.
    QString out;
    out.reserve(text.size());
    auto isNameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
               c == QLatin1Char('#');
    };
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < text.size()) {
                if (text[j] == QLatin1Char('\'')) {
                    // Two apostrophes stand for one inside the literal, so the search goes on past
                    // them; a colon within a literal is thus never taken for a parameter.
                    if (j + 1 < text.size() && text[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += text.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char(':')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char(':')) {
                out += QLatin1Char(':');
                ++i;
                continue;
            }
            // The := of a block is an assignment, not a parameter.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('=')) {
                out += c;
                continue;
            }
            int j = i + 1;
            while (j < text.size() && isNameChar(text[j]))
                ++j;
            if (j > i + 1) {
                QString name = text.mid(i + 1, j - i - 1);
                if (names) {
                    bool seen = false;
                    for (const QString& n : *names)
                        seen |= n.compare(name, Qt::CaseInsensitive) == 0;
                    if (!seen) names->append(name);
                }
                out += text.mid(i, j - i);
                // Steps back by one because the loop adds one.
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void TQuery::SetSQL(const QStringList& lines)
{
    // An open cursor belongs to the former text, so it is closed first.
    if (Active()) Close();
    sql_ = lines;
    prepared_ = false;
    QStringList names;
    server_ = serverText(sql_.join(QLatin1Char('\n')), ParamCheck ? &names : nullptr);
    // The parameters are made anew from the text, then take over the former values, so that
    // changing the SQL need not lose what was set.
    TParams old = Params;
    Params.Clear();
    for (const QString& n : names)
        Params.CreateParam(ftUnknown, n, ptInput);
    Params.AssignValues(old);
}

void TQuery::SetSQLText(const QString& text)
{
    SetSQL(text.split(QLatin1Char('\n')));
}

void TQuery::AddSQL(const QString& line)
{
    // Goes through SetSQL, so each added line closes the query and builds the parameters again.
    QStringList l = sql_;
    l << line;
    SetSQL(l);
}

void TQuery::Prepare()
{
    if (sql_.join(QString()).trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("%1: No SQL statement available").arg(Name()));
    prepared_ = true;
}

dbserver::Binds TQuery::binds() const
{
    dbserver::Binds b;
    for (const TParam& p : Params.items()) {
        // Only a pure output is registered as one here; the other kinds go in as plain inputs.
        if (p.ParamType() == ptOutput)
            b.out(p.Name().toStdString(), p.raw());
        else
            b.set(p.Name().toStdString(), p.raw());
    }
    return b;
}

dbserver::Session& TQuery::sessionForUpdates() const
{
    return sessionOf(DatabaseName);
}

std::unique_ptr<dbserver::Cursor> TQuery::openCursor()
{
    Prepare();
    dbserver::Session& s = sessionOf(DatabaseName);
    const dbserver::Binds b = binds();
    auto c = Browsed() ? s.browse(server_.toStdString(), b) : s.query(server_.toStdString(), b);
    NoteStatement(server_.toStdString(), b);
    return c;
}

void TQuery::ExecSQL()
{
    Prepare();
    dbserver::Session& s = sessionOf(DatabaseName);
    dbserver::Binds b;
    // a blob goes to the statement itself, not a copy of it (a file of tens of megabytes), and
    // comes back to its parameter however the statement ends
    std::vector<TParam*> lent;
    // With a name that occurs twice, the later parameter would replace the bind holding the lent
    // blob, and the first could not get it back; such blobs are copied.
    auto unique = [this](const TParam& p) {
        int n = 0;
        for (const TParam& o : Params.items())
            n += o.Name().compare(p.Name(), Qt::CaseInsensitive) == 0;
        return n == 1;
    };
    for (TParam& p : Params.items()) {
        if (p.ParamType() == ptOutput) {
            b.out(p.Name().toStdString(), p.raw());
        } else if (p.raw().type() == dbserver::ValueType::Blob && unique(p)) {
            lent.push_back(&p);
            // The parameter is empty from here until GiveBack returns its value.
            b.set(p.Name().toStdString(), std::move(p.value_));
        } else {
            b.set(p.Name().toStdString(), p.raw());
        }
    }
    struct GiveBack
    {
        std::vector<TParam*>& lent;
        dbserver::Binds& b;
        void now()
        {
            for (TParam* p : lent)
                if (dbserver::Value* v = b.find(p->Name().toStdString())) p->value_ = std::move(*v);
            lent.clear();
        }
        // Covers the case where the statement throws. After a normal end now() has already emptied
        // the list, and this second call does nothing.
        ~GiveBack() { now(); }
    } giveBack{lent, b};
    rowsAffected_ = serverCall([&] { return s.execute(server_.toStdString(), b); });
    NoteStatement(server_.toStdString(), b);
    // lent holds pointers into Params, which CreateParam may move when the list grows.
    giveBack.now(); // before any parameter is added below
    for (const auto& e : b.entries()) {
        if (!e.output) continue;
        QString name = QString::fromStdString(e.name);
        TParam* p = Params.FindParam(name);
        // An output that was not declared is added, so that its value is not lost.
        if (!p) p = &Params.CreateParam(ftUnknown, name, ptOutput);
        p->setRaw(e.value, p->DataType());
    }
}

// ---- stored procedures -------------------------------------------------------------------------

void TStoredProc::Prepare()
{
    // The name becomes part of the block's text and cannot be bound, so it must be one to three
    // identifiers joined by dots, as in PROC, PKG.PROC or OWNER.PKG.PROC.
    static const QRegularExpression valid(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*){0,2}$"));
    if (!valid.match(StoredProcName).hasMatch())
        throw EDatabaseError(QStringLiteral("Invalid stored procedure name: '%1'").arg(StoredProcName));
}

void TStoredProc::ExecProc()
{
    Prepare();
    // Arguments are passed by name, so their order does not matter. With a result R and an input
    // A, procedure P gives "BEGIN :R := P(A => :A); END;".
    QString call = StoredProcName + QLatin1Char('(');
    QString result;
    bool first = true;
    dbserver::Binds b;
    // Parameter names go into the block as written: each must be an identifier and nothing more.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]{0,127}$"));
    for (const TParam& p : Params.items()) {
        if (!identifier.match(p.Name()).hasMatch())
            throw EDatabaseError(QStringLiteral("Invalid parameter name: '%1'").arg(p.Name()));
        if (p.ParamType() == ptResult) {
            // The result is assigned in front of the call and must not appear among the arguments.
            result = p.Name();
            b.out(p.Name().toStdString());
            continue;
        }
        if (!first) call += QStringLiteral(", ");
        first = false;
        call += p.Name() + QStringLiteral(" => :") + p.Name();
        if (p.ParamType() == ptOutput || p.ParamType() == ptInputOutput)
            b.out(p.Name().toStdString(), p.raw());
        else
            b.set(p.Name().toStdString(), p.raw());
    }
    call += QLatin1Char(')');
    QString block = QStringLiteral("BEGIN ") +
                    (result.isEmpty() ? QString() : QLatin1Char(':') + result + QStringLiteral(" := ")) +
                    call + QStringLiteral("; END;");
    serverCall([&] { return TDatabase::byName(DatabaseName).session().execute(block.toStdString(), b); });
    NoteStatement(block.toStdString(), b);
    // Outputs return to the parameters by name, each keeping the data type declared for it.
    for (const auto& e : b.entries())
        if (e.output)
            if (TParam* p = Params.FindParam(QString::fromStdString(e.name)))
                p->setRaw(e.value, p->DataType());
}

} // namespace db
