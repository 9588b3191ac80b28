#include "platform/db/Database.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace db {

namespace {
// Never destroyed, so that a database freed by a program's static objects at exit still finds it.
std::vector<TDatabase*>& registry()
{
    static auto* r = new std::vector<TDatabase*>;
    return *r;
}
} // namespace

TDatabase::TDatabase(const QString& databaseName) : name_(databaseName)
{
    registry().push_back(this);
}

TDatabase::~TDatabase()
{
    Close();
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void TDatabase::SetDatabaseName(const QString& n)
{
    if (Connected())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
    name_ = n;
}

QString TDatabase::param(const QString& name) const
{
    for (const QString& line : Params) {
        int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return {};
}

void TDatabase::Open()
{
    if (Connected()) return;
    dbserver::SessionOptions o;
    o.path = param(QStringLiteral("DATABASE NAME")).toStdString();
    if (o.path.empty()) o.path = param(QStringLiteral("SERVER NAME")).toStdString();
    QString user = param(QStringLiteral("USER NAME"));
    if (!user.isEmpty()) o.user = user.toStdString();
    o.createUser = false;
    if (o.path.empty())
        throw EDatabaseError(QStringLiteral("Database '%1': no database file in the parameters").arg(name_));
    owned_ = serverCall([&] { return dbserver::Session::open(o); });
    session_ = owned_.get();
    if (AfterConnect) AfterConnect(*this);
}

void TDatabase::CloseDataSets()
{
    QList<QPointer<TQuery>> open;
    for (TQuery* q : TQuery::Instances())
        if (q->Active() && find(q->DatabaseName) == this) open.append(q);
    // a query's close handler may free another query
    for (const QPointer<TQuery>& q : open)
        if (q) q->Close();
}

void TDatabase::Close()
{
    CloseDataSets();
    if (!Connected()) return;
    if (BeforeDisconnect) BeforeDisconnect(*this);
    session_ = nullptr;
    owned_.reset();
}

void TDatabase::SetHandle(dbserver::Session* handle)
{
    if (session_ == handle) return;
    if (owned_) Close();
    session_ = handle;
}

dbserver::Session& TDatabase::session() const
{
    if (!session_) throw EDatabaseError(QStringLiteral("Database '%1' is not connected").arg(name_));
    return *session_;
}

void TDatabase::StartTransaction()
{
    serverCall([&] { session().startTransaction(); });
}

void TDatabase::Commit()
{
    serverCall([&] { session().commit(); });
}

void TDatabase::Rollback()
{
    serverCall([&] { session().rollback(); });
}

bool TDatabase::InTransaction() const
{
    return session_ && session_->inTransaction();
}

TDatabase* TDatabase::find(const QString& databaseName)
{
    for (TDatabase* d : registry())
        if (d->name_.compare(databaseName, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

TDatabase& TDatabase::byName(const QString& databaseName)
{
    if (TDatabase* d = find(databaseName)) return *d;
    throw EDatabaseError(QStringLiteral("Unknown database: %1").arg(databaseName));
}

namespace {
StatementMonitor& statementMonitor()
{
    static StatementMonitor m;
    return m;
}
} // namespace

void SetStatementMonitor(StatementMonitor monitor)
{
    statementMonitor() = std::move(monitor);
}

void NoteStatement(const std::string& sql, const dbserver::Binds& binds)
{
    if (const auto& m = statementMonitor()) m(sql, binds);
}

} // namespace db
