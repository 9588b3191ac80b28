#pragma once
// The one connection of the process, found by its alias ("Data_Base" in any letter case). It adopts
// the session that the host opened, or opens one of its own from its parameter list.

#include "platform/dbserver/Session.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

namespace db {

class TDatabase
{
public:
    explicit TDatabase(const QString& databaseName = QStringLiteral("Data_Base"));
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    QString DatabaseName() const { return name_; }
    void SetDatabaseName(const QString& n);
    QString AliasName;
    QString DriverName = QStringLiteral("ORACLE");
    bool LoginPrompt = false;
    // name=value lines. They may hold secrets: they are never written to a log.
    QStringList Params;

    bool Connected() const { return session_ != nullptr; }
    // Opens a session of its own from the parameters ("DATABASE NAME" the file, "USER NAME") and runs
    // AfterConnect.
    void Open();
    // Closes the datasets open on it first, also when it holds no session.
    void Close();
    void CloseDataSets();

    // Adopts a session opened by the host; AfterConnect does not run. The session stays the host's.
    void SetHandle(dbserver::Session* handle);
    dbserver::Session* Handle() const { return session_; }
    dbserver::Session& session() const;

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    std::function<void(TDatabase&)> AfterConnect;
    std::function<void(TDatabase&)> BeforeDisconnect;

    // The parameter's value, or an empty text.
    QString param(const QString& name) const;

    // The database of this alias, or null.
    static TDatabase* find(const QString& databaseName);
    // As find(), raising the client's error when there is none.
    static TDatabase& byName(const QString& databaseName);

private:
    QString name_;
    dbserver::Session* session_ = nullptr;
    std::unique_ptr<dbserver::Session> owned_;
};

// Each statement the client sent and the server ran passes here, as its text and its binds: a
// screen test's fixture collects them, so that a test of the server can prepare every statement the
// screens ran on each engine. No monitor (the default): nothing is noted.
using StatementMonitor = std::function<void(const std::string& sql, const dbserver::Binds& binds)>;
void SetStatementMonitor(StatementMonitor monitor);
void NoteStatement(const std::string& sql, const dbserver::Binds& binds);

} // namespace db
