#pragma once

#include "platform/db/Database.h"
#include "platform/db/OdbcConnection.h"
#include "tools/nexar-report/Options.h"

#include <QString>
#include <functional>
#include <memory>

namespace nexar::sampledb {
class HostConnection;
}

namespace nexar::reportcli {

// How the runner reaches an ODBC data source, as the ERP would log its user in.
struct OdbcLogin {
    QString source; // data source name, or connection string when it holds '='
    QString user;   // the session's database user, unless the connection string names one
};

// Asks a person for the password; empty when nobody can be asked.
using PasswordPrompt = std::function<QString(const QString& user)>;

// Connects: the password comes from the connection string's PWD, else from NEXAR_DB_PASSWORD,
// else, when the data source refused the connection without one, from the prompt. Raises
// nexar::Exception without the password in its text.
std::unique_ptr<db::OdbcConnection> connectOdbc(const OdbcLogin& login,
                                                const PasswordPrompt& prompt);
// The user the session runs as: the connection string's UID, else the login's user.
QString sessionUser(const OdbcLogin& login);
// The source as it may be shown or stored: without its password.
QString shownSource(const QString& source);
// The database file a SQLite data source's connection string names, if any.
QString databaseFileOf(const QString& source);
// A prompt on the controlling terminal that does not echo; empty without a terminal.
QString promptOnTerminal(const QString& user);

// The host's connection a run uses, logged in as the ERP logs its users in: the embedded database
// file, or an ODBC data source.
class RunnerSession {
public:
    explicit RunnerSession(const RunOptions& o);
    ~RunnerSession();
    RunnerSession(const RunnerSession&) = delete;
    RunnerSession& operator=(const RunnerSession&) = delete;

    db::ConnectionKind kind() const;
    void* handle() const;

private:
    std::unique_ptr<sampledb::HostConnection> embedded_;
    std::unique_ptr<db::OdbcConnection> odbc_;
};

} // namespace nexar::reportcli
