/*
 * Registers each function-table entry with SQLite on one connection and removes it again, and also
 * holds the matcher behind Oracle's LIKE. An entry with impl becomes a scalar function, and one
 * with an aggregate body becomes a window function through step, final, value and inverse; both
 * get the session pointer as user data. Unregistering passes null callbacks under the same name
 * and arity. It must therefore run before that session is destroyed.
 */
#include "platform/oracle/functions/RegisterFunctions.h"

#include "platform/oracle/Errors.h"
#include "platform/oracle/functions/FunctionTable.h"

#include <sqlite3.h>
#include <string>
#include <vector>

namespace nexar::oracle {

// Turns the pattern into pieces, then matches greedily, returning to the most recent '%' on a
// mismatch. Example: "abcbd" against "%bd" first fails at 'c', lets '%' take "abc", then matches
// "bd".
bool likeMatch(const QString& text, const QString& pattern, QChar escape) {
    struct Piece {
        enum { Any, One, Char } kind;
        QChar c;
    };
    std::vector<Piece> p;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!escape.isNull() && c == escape) {
            // After the escape only '%', '_' or the escape itself may follow, otherwise ORA-01424;
            // with escape '\', "a\%" gives the literal pieces 'a' and '%'.
            if (i + 1 >= pattern.size() ||
                (pattern[i + 1] != QLatin1Char('%') && pattern[i + 1] != QLatin1Char('_') &&
                 pattern[i + 1] != escape))
                raiseOra(1424, QStringLiteral(
                                   "missing or illegal character following the escape character"));
            p.push_back({Piece::Char, pattern[++i]});
        } else if (c == QLatin1Char('%')) {
            p.push_back({Piece::Any, c});
        } else if (c == QLatin1Char('_')) {
            p.push_back({Piece::One, c});
        } else {
            p.push_back({Piece::Char, c});
        }
    }
    // star is the index of the last '%' piece, or npos before any; mark is the text position where
    // that '%' started.
    std::size_t s = 0, k = 0, star = std::string::npos, mark = 0;
    const std::size_t n = static_cast<std::size_t>(text.size());
    while (s < n) {
        if (k < p.size() &&
            (p[k].kind == Piece::One || (p[k].kind == Piece::Char && p[k].c == text[s]))) {
            ++s;
            ++k;
        } else if (k < p.size() && p[k].kind == Piece::Any) {
            star = k++;
            mark = s;
        } else if (star != std::string::npos) {
            // Lets the last '%' swallow one more character and retries the pieces after it.
            k = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    // Trailing '%' pieces match nothing, so "ab" matches "ab%".
    while (k < p.size() && p[k].kind == Piece::Any)
        ++k;
    return k == p.size();
}

namespace {

// An exact count when minArgs equals maxArgs, otherwise -1, which SQLite takes as any number of
// arguments.
int sqliteArity(const FunctionDef& def) {
    return def.minArgs == def.maxArgs ? def.minArgs : -1;
}

} // namespace

void registerOracleFunctions(sqlite3* db, SessionState* session) {
    for (const FunctionDef& def : functionTable()) {
        const int flags = SQLITE_UTF8 | (def.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (def.impl)
            sqlite3_create_function_v2(db, def.sqliteName, sqliteArity(def), flags, session,
                                       def.impl, nullptr, nullptr, nullptr);
        else if (const sqlfn::AggregateBody* a = def.aggregate)
            sqlite3_create_window_function(db, def.sqliteName, sqliteArity(def), flags, session,
                                           a->step, a->final, a->value, a->inverse, nullptr);
    }
}

void unregisterOracleFunctions(sqlite3* db) {
    // Entries with neither body were never registered and are skipped; the arity must equal the
    // one used when registering.
    for (const FunctionDef& def : functionTable())
        if (def.impl || def.aggregate)
            sqlite3_create_window_function(db, def.sqliteName, sqliteArity(def), SQLITE_UTF8,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace nexar::oracle
