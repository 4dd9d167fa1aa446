// A loadable SQLite extension that gives a connection opened by someone else (an ODBC driver for
// SQLite) what the embedded driver gives its own: the Oracle functions the translated statements
// call, the session state, the routines of "NEXAR$ROUTINES", and entry points for the steps that
// a translated statement cannot express in SQL:
//   nexar_call(name, args...)        runs a procedure of "NEXAR$ROUTINES"
//   nexar_set_role(role, password)   SET ROLE, the password checked against its hash
//   nexar_dialect()                  the version of this extension: tells that it is loaded
// Load it with the driver's LoadExt attribute; it lives as long as the connection. Routines are
// read when it loads (SQLite cannot register functions while a statement runs): routines changed
// later count from the next connection on.
#include "platform/core/Exception.h"
#include "platform/oracle/catalog/Roles.h"
#include "platform/oracle/catalog/Routines.h"
#include "platform/oracle/catalog/Session.h"
#include "platform/oracle/functions/RegisterFunctions.h"

#include <sqlite3.h>
#include <vector>

namespace nexar::oracle {

namespace {

struct Dialect {
    explicit Dialect(sqlite3* db) : db(db), session(db), routines(db, false) {}
    sqlite3* db;
    SessionState session;
    Routines routines;
};

Dialect& dialect(sqlite3_context* ctx) {
    return *static_cast<Dialect*>(sqlite3_user_data(ctx));
}

QString textOf(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

template <void (*F)(sqlite3_context*, int, sqlite3_value**)>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        F(ctx, argc, argv);
    } catch (const Exception& e) {
        const QByteArray utf8 = e.message().toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
    }
}

void callProcedure(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    dialect(ctx).routines.call(textOf(argv[0]).toUpper(), argc - 1, argv + 1);
    sqlite3_result_null(ctx);
}

void setRole(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Dialect& d = dialect(ctx);
    enableRole(d.db, d.session, textOf(argv[0]), textOf(argv[1]));
    sqlite3_result_null(ctx);
}

void version(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, 1);
}

// Runs when the connection closes: nothing of it may be touched any more.
void destroy(void* p) {
    auto* d = static_cast<Dialect*>(p);
    d->routines.abandon();
    delete d;
}

int install(sqlite3* db, char** error) {
    auto* d = new Dialect(db);
    try {
        d->session.install();
        registerOracleFunctions(db, &d->session);
        d->routines.load();
    } catch (const Exception& e) {
        *error = sqlite3_mprintf("%s", e.message().toUtf8().constData());
        d->routines.abandon();
        delete d;
        return SQLITE_ERROR;
    }
    const struct {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    } entries[] = {{"nexar_call", -1, guarded<callProcedure>},
                   {"nexar_set_role", 2, guarded<setRole>}};
    for (const auto& e : entries)
        sqlite3_create_function_v2(db, e.name, e.args, SQLITE_UTF8, d, e.fn, nullptr, nullptr,
                                   nullptr);
    // the last one owns the state: SQLite frees it when the connection closes
    sqlite3_create_function_v2(db, "nexar_dialect", 0, SQLITE_UTF8, d, version, nullptr, nullptr,
                               destroy);
    return SQLITE_OK;
}

} // namespace

} // namespace nexar::oracle

extern "C" __attribute__((visibility("default"))) int
sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines*) {
    return nexar::oracle::install(db, error);
}
