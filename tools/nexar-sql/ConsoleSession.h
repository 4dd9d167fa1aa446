#pragma once

#include "platform/db/Database.h"
#include "platform/db/Param.h"
#include "tools/nexar-sql/ResultPrinter.h"

#include <QString>
#include <cstdio>

namespace nexar::sqlconsole {

// The user an ERP session logs in as when none is given, as the demo host does.
inline constexpr const char* kDefaultErpUser = "GERENTE";

struct SessionOptions {
    QString database; // the embedded database file
    QString odbc;     // or an ODBC data source name or connection string
    QString user;     // empty: kDefaultErpUser in an ERP session, none in a bare one
    int company = 1;
    bool bare = false;
};

// The console's database session. By default it is logged in as the ERP logs its users in: the
// session user, the application role, the ERP's date format (NEXAR.SET_NLS_PARAMETERS, so
// TO_DATE('15/03/2024') reads as in the ERP) and the current company. A bare session takes
// none of these steps and keeps Oracle's defaults (NLS_DATE_FORMAT DD-MON-RR, no role, no
// company); on the embedded database USER answers the -u user, or null without one.
class ConsoleSession {
public:
    // Opens and logs in; raises nexar::Exception.
    explicit ConsoleSession(const SessionOptions& options);

    // Runs one statement with the binds and prints its rows, or (table style) how many rows it
    // changed; raises nexar::Exception.
    void run(const QString& statement, const db::ParamList& params, OutputStyle style,
             std::FILE* out);
    // Prints the tables and views whose names match a LIKE pattern.
    void listTables(const QString& pattern, OutputStyle style, std::FILE* out);

    // "erp.db as GERENTE, company 1 (ERP session)", for the greeting.
    QString description() const;
    db::Connection& connection() { return database_.connection(); }
    QString sessionDateFormat();

private:
    void setSessionUser(const QString& user);
    void logInAsErp();

    SessionOptions options_;
    db::Database database_;
};

} // namespace nexar::sqlconsole
