/*
 * Opens one database session for the SQL console, on a database file or over ODBC, under a fixed
 * alias that every query and the ERP login look up. The constructor's order matters: the user is
 * settled and uppercased, the driver and server parameter are set, the database opens, the session
 * user is applied, and unless bare the ERP login steps run. Afterwards run executes each
 * statement, or answers a typed COMMIT itself on the embedded database, and listTables prints the
 * matching tables.
 */
#include "tools/nexar-sql/ConsoleSession.h"

#include "platform/core/Exception.h"
#include "platform/db/OdbcConnection.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteConnection.h"
#include "sampledb/HostSession.h"
#include "tools/nexar-sql/Bindings.h"
#include "tools/nexar-sql/TableList.h"

#include <QRegularExpression>

namespace nexar::sqlconsole {

namespace {

// The same alias names database_, each Query that run builds, and the ERP login, which is how all
// three reach the same connection.
const QString kAlias = QStringLiteral("Data_Base");

void prepare(db::Query& query, const QString& sql, const db::ParamList& params) {
    // The SQL is split into lines, and each given parameter is copied by name into the query's own
    // list.
    query.setSql(sql.split(QLatin1Char('\n')));
    for (const db::Param& p : params.all())
        query.params().byName(p.name()) = p;
}

} // namespace

ConsoleSession::ConsoleSession(const SessionOptions& options)
    : options_(options), database_(kAlias) {
    // Unless the session is bare, an empty user becomes the default ERP user. A bare session with
    // no user sets no session user at all.
    if (options_.user.isEmpty() && !options_.bare)
        options_.user = QString::fromLatin1(kDefaultErpUser);
    options_.user = options_.user.toUpper();
    if (!options_.odbc.isEmpty())
        database_.setDriverName(QStringLiteral("ODBC"));
    // The "SERVER NAME" parameter carries the database file, or the ODBC string when one is given.
    database_.setParams({QStringLiteral("SERVER NAME=") +
                         (options_.odbc.isEmpty() ? options_.database : options_.odbc)});
    database_.open();
    if (!options_.user.isEmpty())
        setSessionUser(options_.user);
    if (!options_.bare)
        logInAsErp();
}

// The login's user: what USER answers on the embedded database (on Oracle the login decides).
void ConsoleSession::setSessionUser(const QString& user) {
    // Each connection type takes the user through its own setter; a connection of any other type
    // gets none.
    if (auto* embedded = dynamic_cast<db::SqliteConnection*>(&database_.connection()))
        embedded->setSessionUser(user);
    if (auto* odbc = dynamic_cast<db::OdbcConnection*>(&database_.connection()))
        odbc->setSessionUser(user);
}

// The steps the ERP takes on every session it opens, after the login itself.
void ConsoleSession::logInAsErp() {
    try {
        sampledb::logInAsErp(kAlias, options_.company);
    } catch (const EDatabaseError& e) {
        // The login error is rethrown with a hint that --bare opens the session without the ERP
        // login.
        throw EDatabaseError(QStringLiteral("ERP log-in failed (--bare opens without it): ") +
                             e.message());
    }
}

// Dates print as the session's NLS_DATE_FORMAT says, as an Oracle console prints them; over ODBC
// the driver's own text stands.
QString ConsoleSession::sessionDateFormat() {
    if (auto* embedded = dynamic_cast<db::SqliteConnection*>(&database_.connection()))
        return embedded->sessionDateFormat();
    return {};
}

void ConsoleSession::run(const QString& statement, const db::ParamList& params, OutputStyle style,
                         std::FILE* out) {
    // the embedded database commits every statement as it ends: a typed COMMIT has nothing to do
    static const QRegularExpression commit(QStringLiteral("^\\s*COMMIT(\\s+WORK)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The match applies only on the embedded database. The whole statement must be COMMIT or
    // COMMIT WORK, in any case, and "Commit complete." is printed only in table style.
    if (options_.odbc.isEmpty() && commit.match(statement).hasMatch()) {
        if (style == OutputStyle::Table)
            std::fputs("Commit complete.\n", out);
        return;
    }
    db::Query query{kAlias};
    prepare(query, statement, params);
    // Statements that begin with SELECT or WITH are opened and printed as rows; any other
    // statement is executed, and its count of changed rows is reported.
    if (returnsRows(statement)) {
        query.open();
        printRows(query, style, out, sessionDateFormat());
        return;
    }
    const qint64 changed = query.exec();
    if (style == OutputStyle::Table) {
        // One changed row prints "(1 row affected)"; three print "(3 rows affected)". Other output
        // styles print nothing for a command.
        const QString line =
            QStringLiteral("(%1 row%2 affected)\n").arg(changed).arg(changed == 1 ? "" : "s");
        std::fputs(line.toUtf8().constData(), out);
    }
}

void ConsoleSession::listTables(const QString& pattern, OutputStyle style, std::FILE* out) {
    // The connection's tables are filtered by the LIKE pattern, formatted as a listing and printed
    // in the chosen style.
    printTable(tableListing(matching(tablesOf(database_.connection()), pattern)), style, out);
}

QString ConsoleSession::description() const {
    // Over ODBC the description says only "ODBC", so the connection string itself is never shown.
    const QString where = options_.odbc.isEmpty() ? options_.database : QStringLiteral("ODBC");
    const QString who =
        options_.user.isEmpty() ? QString() : QStringLiteral(" as ") + options_.user;
    if (options_.bare)
        return QStringLiteral("%1%2 (bare session: Oracle's defaults)").arg(where, who);
    return QStringLiteral("%1%2, company %3 (ERP session)").arg(where, who).arg(options_.company);
}

} // namespace nexar::sqlconsole
