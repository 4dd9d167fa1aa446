/*
 * Runs the SQLite-SQL bodies stored in the routines table. load() builds one Routine per row and
 * registers each function under its dotted name, with callFunction as the entry point and the
 * Routine as user data; procedures are reached only through call(). A Routine prepares its body
 * into statements on first use and steps them in order, and only the last statement supplies a
 * function's result. A thread-local CallDepth guard caps nesting. Replaced routines move to
 * retired_ so pointers already handed to SQLite stay valid.
 */
#include "platform/oracle/catalog/Routines.h"

#include "platform/core/Exception.h"
#include "platform/oracle/Errors.h"
#include "platform/oracle/Limits.h"
#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/sqlite/SqliteStatement.h"

#include <sqlite3.h>
#include <vector>

namespace nexar::oracle {

namespace {

// Routines reached from routines, on this thread: a body that calls itself ends with ORA-00036
// instead of overflowing the stack.
class CallDepth {
public:
    // The counter is undone before raising, so a refused call leaves the depth unchanged; the
    // destructor runs only for guards that were fully built.
    CallDepth() {
        if (++depth_ > kMaxRoutineDepth) {
            --depth_;
            raiseOra(36, QStringLiteral("maximum number of recursive SQL levels (%1) exceeded")
                             .arg(kMaxRoutineDepth));
        }
    }
    ~CallDepth() { --depth_; }
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;

private:
    // One counter per thread, shared by every Routines object, so nesting across different
    // routines counts together.
    static thread_local int depth_;
};

thread_local int CallDepth::depth_ = 0;

} // namespace

struct Routines::Routine {
    sqlite3* db = nullptr;
    QString name;
    bool isFunction = false;
    QByteArray body;
    std::vector<sqlite::SqliteStatement> prepared;
    bool busy = false;
    bool keepPrepared = true;

    [[noreturn]] void fail() const { throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db))); }

    std::vector<sqlite::SqliteStatement> prepare() const {
        std::vector<sqlite::SqliteStatement> out;
        const char* tail = body.constData();
        // Walks the body one statement at a time through the tail pointer. Whitespace or a
        // trailing ';' yields a null statement, which is skipped, so 'A; B;' gives two statements.
        while (tail && *tail) {
            sqlite::SqliteStatement stmt;
            const char* next = nullptr;
            if (stmt.prepare(db, tail, -1, &next) != SQLITE_OK)
                throw EDatabaseError(
                    QStringLiteral("%1: %2").arg(name, QString::fromUtf8(sqlite3_errmsg(db))));
            if (stmt)
                out.push_back(std::move(stmt));
            tail = next;
        }
        return out;
    }

    // Runs the body; a function's value goes to ctx.
    void run(int argc, sqlite3_value** argv, sqlite3_context* ctx) {
        const CallDepth depth;
        // a routine that reaches itself again gets statements of its own
        std::vector<sqlite::SqliteStatement> fresh;
        // When this routine is already running further up the stack, its cached statements are
        // mid-step. A nested call therefore prepares a set of its own instead of resetting them.
        if (busy) {
            fresh = prepare();
        } else if (prepared.empty()) {
            prepared = prepare();
        }
        std::vector<sqlite::SqliteStatement>& list = busy ? fresh : prepared;
        // wasBusy restores the outer call's flag, on success and on error alike. Only the
        // outermost call may drop the cache when keepPrepared is off.
        const bool wasBusy = busy;
        busy = true;
        try {
            // Only the last statement receives ctx, so a function's value comes from its last
            // statement.
            for (std::size_t i = 0; i < list.size(); ++i)
                step(list[i].get(), argc, argv, i + 1 == list.size() ? ctx : nullptr);
        } catch (...) {
            busy = wasBusy;
            fresh.clear();
            if (!keepPrepared && !busy)
                prepared.clear();
            throw;
        }
        busy = wasBusy;
        fresh.clear();
        // A body with no statements still gives a function a NULL result.
        if (ctx && list.empty())
            sqlite3_result_null(ctx);
        if (!keepPrepared && !busy)
            prepared.clear();
    }

    void step(sqlite3_stmt* stmt, int argc, sqlite3_value** argv, sqlite3_context* ctx) {
        sqlite3_reset(stmt);
        const int parameters = sqlite3_bind_parameter_count(stmt);
        // With two parameters and one argument, clear_bindings sets both to NULL and ?1 is then
        // bound, leaving ?2 NULL. Arguments beyond the parameter count are ignored.
        if (argc < parameters) // the ones not passed are NULL
            sqlite3_clear_bindings(stmt);
        const int count = std::min(argc, parameters);
        for (int i = 0; i < count; ++i)
            sqlite3_bind_value(stmt, i + 1, argv[i]);
        bool first = true;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // Only the first row sets the result, but the remaining rows are still stepped so that
            // the statement's effects complete.
            if (ctx && first)
                sqlite3_result_value(ctx, sqlite3_column_value(stmt, 0));
            first = false;
        }
        if (rc != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            // The statement is reset before throwing so that a kept statement is not left
            // mid-execution for the next call.
            sqlite3_reset(stmt);
            throw EDatabaseError(message);
        }
        if (ctx && first)
            sqlite3_result_null(ctx);
        sqlite3_reset(stmt);
    }
};

namespace {

// The callback of every registered function. Errors of the Exception family become the SQL error
// text of the calling statement.
void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* routine = static_cast<Routines::Routine*>(sqlite3_user_data(ctx));
    try {
        routine->run(argc, argv, ctx);
    } catch (const Exception& e) {
        const QByteArray utf8 = e.message().toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
    }
}

} // namespace

Routines::~Routines() {
    unregister();
}

// Each function is deleted by registering it again with null callbacks. The Routine objects move
// to retired_ instead of being freed.
void Routines::unregister() {
    for (const auto& r : std::as_const(routines_))
        if (r->isFunction)
            sqlite3_create_function_v2(db_, r->name.toUtf8().constData(), -1, SQLITE_UTF8, nullptr,
                                       nullptr, nullptr, nullptr, nullptr);
    for (const auto& r : std::as_const(routines_))
        retired_.push_back(r);
    routines_.clear();
}

void Routines::load() {
    unregister();
    sqlite::SqliteStatement statement;
    const QByteArray sql = QStringLiteral("SELECT upper(name), upper(kind), body FROM \"%1\"")
                               .arg(QLatin1String(kRoutinesTable))
                               .toUtf8();
    // When the table is missing, the prepare fails and the connection has no routines, since the
    // old ones were unregistered above.
    if (statement.prepare(db_, sql.constData()) != SQLITE_OK)
        return;
    sqlite3_stmt* stmt = statement.get();
    // Names and kinds are upper-cased in SQL, which lets call() look names up with toUpper(). Any
    // kind other than FUNCTION is treated as a procedure. Two names that differ only in case
    // collapse into the one read last.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto r = std::make_shared<Routine>();
        r->db = db_;
        r->name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        r->isFunction =
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), "FUNCTION") == 0;
        r->body = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
        r->keepPrepared = keepPrepared_;
        routines_.insert(r->name, r);
    }
    // no statement may be open while functions are registered
    statement.reset();
    // nArg -1 lets any number of arguments reach the body, where missing ones are bound as NULL.
    for (const auto& r : std::as_const(routines_))
        if (r->isFunction)
            sqlite3_create_function_v2(db_, r->name.toUtf8().constData(), -1, SQLITE_UTF8, r.get(),
                                       callFunction, nullptr, nullptr, nullptr);
}

// Unlike unregister, this makes no SQLite call. It clears each routine's handle and drops both the
// current and the retired routines.
void Routines::abandon() {
    for (const auto& r : std::as_const(routines_))
        r->db = nullptr;
    routines_.clear();
    retired_.clear();
}

void Routines::call(const QString& name, int argc, sqlite3_value** argv) {
    // An unknown name, or the name of a function, raises ORA-06550 with PLS-00201. The procedure
    // then runs with a null ctx, so its rows produce no result.
    auto it = routines_.constFind(name.toUpper());
    if (it == routines_.constEnd() || (*it)->isFunction)
        raiseOra(6550, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    (*it)->run(argc, argv, nullptr);
}

} // namespace nexar::oracle
