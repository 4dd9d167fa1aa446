/*
 * Implements ora_listagg and ora_keep as SQLite aggregate and window callbacks that keep every row
 * and sort only when a result is asked for. step copies each row's arguments after the flags
 * string into a State, which SQLite's aggregate context reaches through a pointer; the flags come
 * from the first row. inverse drops the oldest kept row as a window frame slides. current and
 * final run listaggValue or keepValue, which order row indexes stably by the key columns through
 * compareKeys; final then deletes the State. guard turns exceptions from the value functions into
 * SQLite errors.
 */
#include "platform/oracle/functions/OrderedAggregates.h"

#include "platform/oracle/functions/Arguments.h"

#include "platform/oracle/Limits.h"

#include "platform/core/Exception.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <exception>
#include <numeric>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace nexar::oracle::sqlfn {

namespace {

// One row's arguments after the flags, copied: SQLite's own die with the step.
struct Row {
    std::vector<sqlite3_value*> values;
    Row(int argc, sqlite3_value** argv) {
        values.reserve(static_cast<std::size_t>(argc));
        for (int i = 0; i < argc; ++i)
            values.push_back(sqlite3_value_dup(argv[i]));
    }
    Row(Row&& other) noexcept : values(std::move(other.values)) { other.values.clear(); }
    Row& operator=(Row&&) = delete;
    Row(const Row&) = delete;
    ~Row() {
        for (sqlite3_value* v : values)
            sqlite3_value_free(v);
    }
};

// Lives on the heap; SQLite's aggregate context holds only a pointer to it, made by state and
// deleted by final.
struct State {
    std::string flags;
    std::deque<Row> rows; // a window's frame drops its oldest row first
};

// Oracle's '' is null.
bool isNull(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

// Numbers before text before blobs; text compares by its bytes (Oracle's binary sort).
int compareValues(sqlite3_value* a, sqlite3_value* b) {
    // Integers rank with floats, so 2 and 2.5 compare as numbers; other types keep SQLite's type
    // codes, which put numbers before text before blobs. The callers never pass a null here.
    const auto rank = [](int type) { return type == SQLITE_INTEGER ? SQLITE_FLOAT : type; };
    const int ta = rank(sqlite3_value_type(a)), tb = rank(sqlite3_value_type(b));
    if (ta != tb)
        return ta < tb ? -1 : 1;
    if (ta == SQLITE_FLOAT) {
        // Two integers compare as int64, so values past 2^53 that would round to the same double
        // still order correctly.
        if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
            const sqlite3_int64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int na = sqlite3_value_bytes(a), nb = sqlite3_value_bytes(b);
    const void* pa =
        ta == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
    const void* pb =
        tb == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
    // On a common prefix the shorter value comes first, so "ab" sorts before "abc"; memcmp
    // compares bytes unsigned, so UTF-8 text orders by code point.
    const int c = std::memcmp(pa, pb, static_cast<std::size_t>(std::min(na, nb)));
    return c != 0 ? c : (na < nb ? -1 : (na > nb ? 1 : 0));
}

// Compares two rows by their keys, from values[firstKey] on, as the order letters of the flags say.
int compareKeys(const Row& a, const Row& b, std::size_t firstKey, const char* order) {
    // order moves two letters per key, so the flags need a pair for every key column; rows with no
    // keys compare equal.
    for (std::size_t k = firstKey; k < a.values.size(); ++k, order += 2) {
        const bool desc = order[0] == 'D', nullsFirst = order[1] == 'F';
        const bool na = isNull(a.values[k]), nb = isNull(b.values[k]);
        // Null placement ignores A or D: with F a null key comes before any value, with L after,
        // and two nulls tie and fall through to the next key.
        if (na || nb) {
            if (na && nb)
                continue;
            return (na == nullsFirst) ? -1 : 1;
        }
        const int c = compareValues(a.values[k], b.values[k]);
        if (c != 0)
            return desc ? -c : c;
    }
    return 0;
}

State* state(sqlite3_context* ctx, bool create) {
    // With zero bytes asked for, SQLite returns null when step never ran, so current and final on
    // an empty group get no State; a new slot is zeroed, which is how a fresh group is told apart.
    auto** slot = static_cast<State**>(sqlite3_aggregate_context(ctx, create ? sizeof(State*) : 0));
    if (!slot)
        return nullptr;
    if (!*slot && create)
        *slot = new State;
    return *slot;
}

template <typename F> void guard(sqlite3_context* ctx, F body) {
    try {
        body();
    } catch (const Exception& e) {
        const QByteArray utf8 = e.message().toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void step(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guard(ctx, [&] {
        State* s = state(ctx, true);
        if (s->flags.empty())
            s->flags = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        s->rows.emplace_back(argc - 1, argv + 1);
    });
}

void inverse(sqlite3_context* ctx, int, sqlite3_value**) {
    // Rows are taken to leave the frame in arrival order, the deque's front; an empty or absent
    // State is left alone.
    if (State* s = state(ctx, false); s && !s->rows.empty())
        s->rows.pop_front();
}

// The rows' indexes in the keys' order, ties kept in arrival order.
std::vector<std::size_t> sorted(const State& s, std::size_t firstKey, const char* order) {
    std::vector<std::size_t> index(s.rows.size());
    std::iota(index.begin(), index.end(), 0);
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        return compareKeys(s.rows[a], s.rows[b], firstKey, order) < 0;
    });
    return index;
}

// Flags: DISTINCT or ALL, the overflow (E: ORA-01489, C: truncated with the count left out, W:
// without it), the order letters. Values: the value, the delimiter, the truncation indicator,
// the keys.
void listaggValue(sqlite3_context* ctx, State* s) {
    if (!s || s->rows.empty())
        return sqlite3_result_null(ctx);
    // flags[0] is DISTINCT, flags[1] the overflow letter, and the key order letters start at
    // flags[2]; the keys themselves start at values[3].
    const bool distinct = s->flags[0] == 'D';
    const char overflow = s->flags[1];
    std::set<QString> seen;
    std::vector<QByteArray> values;
    QByteArray delimiter, indicator;
    qsizetype total = 0;
    for (std::size_t i : sorted(*s, 3, s->flags.c_str() + 2)) {
        const Row& row = s->rows[i];
        const std::optional<QString> value = textArg(row.values[0]);
        // A value textArg gives nothing for is skipped; with DISTINCT the first of equal values in
        // key order is kept.
        if (!value || (distinct && !seen.insert(*value).second))
            continue;
        // Read again from each kept row, so the last kept row's delimiter and indicator serve the
        // whole result.
        delimiter = textArg(row.values[1]).value_or(QString()).toUtf8();
        indicator = textArg(row.values[2]).value_or(QString()).toUtf8();
        values.push_back(value->toUtf8());
        total += values.back().size() + (values.size() > 1 ? delimiter.size() : 0);
        if (overflow == 'E')
            requireTextSize(total);
    }
    QByteArray out;
    // truncated at a whole value, so that the kept values, a delimiter, the indicator and the
    // count of the values left out still fit
    const auto suffix = [&](std::size_t left) {
        QByteArray s = delimiter + indicator;
        if (overflow == 'C')
            s += '(' + QByteArray::number(static_cast<qulonglong>(left)) + ')';
        return s;
    };
    const bool truncate = total > kMaxTextBytes;
    std::size_t kept = 0;
    for (; kept < values.size(); ++kept) {
        const QByteArray next = (kept ? delimiter : QByteArray()) + values[kept];
        // A value is taken only if, after it, the suffix for the values still left would also fit;
        // stopping after 2 of 5 values under C appends the delimiter, the indicator and "(3)".
        // Without truncation every value is kept and no suffix is added.
        if (truncate &&
            out.size() + next.size() + suffix(values.size() - kept - 1).size() > kMaxTextBytes)
            break;
        out += next;
    }
    if (kept < values.size())
        out += suffix(values.size() - kept);
    resultBytes(ctx, out);
}

void keepValue(sqlite3_context* ctx, State* s) {
    // flags[0] is F or L, flags[1] the function letter, keys start at values[1]; an empty group
    // counts 0 and gives null for the other functions.
    const char function = s ? s->flags[1] : 'C';
    if (!s || s->rows.empty())
        return function == 'C' ? sqlite3_result_int(ctx, 0) : sqlite3_result_null(ctx);
    const char* order = s->flags.c_str() + 2;
    // the rows that rank first (or last) by the keys
    std::vector<std::size_t> index = sorted(*s, 1, order);
    const bool last = s->flags[0] == 'L';
    const Row& edge = s->rows[last ? index.back() : index.front()];
    sqlite3_value* best = nullptr;
    sqlite3_int64 count = 0, intSum = 0;
    double sum = 0;
    bool exactInt = true;
    // Every row whose keys tie with the edge row belongs to the first or last rank, so which tied
    // row sorted to the edge does not matter; null values are left out.
    for (const Row& row : s->rows) {
        sqlite3_value* v = row.values[0];
        if (compareKeys(row, edge, 1, order) != 0 || isNull(v))
            continue;
        ++count;
        sum += sqlite3_value_double(v);
        // The sum stays an exact int64 while every value is an integer and no addition overflows:
        // 2 and 3 give 5, while 2 and 3.5, or a sum past int64, give the double sum.
        exactInt = exactInt && sqlite3_value_type(v) == SQLITE_INTEGER &&
                   !__builtin_add_overflow(intSum, sqlite3_value_int64(v), &intSum);
        const int c = best ? compareValues(v, best) : 0;
        // On equal values the earliest row in arrival order stays the minimum or maximum.
        if (!best || (function == 'N' && c < 0) || (function == 'X' && c > 0))
            best = v;
    }
    switch (function) {
    case 'C':
        return sqlite3_result_int64(ctx, count);
    case 'S':
        if (count == 0)
            return sqlite3_result_null(ctx);
        return exactInt ? sqlite3_result_int64(ctx, intSum) : sqlite3_result_double(ctx, sum);
    case 'V':
        if (count == 0)
            return sqlite3_result_null(ctx);
        return sqlite3_result_double(ctx, sum / static_cast<double>(count));
    default:
        return best ? sqlite3_result_value(ctx, best) : sqlite3_result_null(ctx);
    }
}

template <void (*Value)(sqlite3_context*, State*)> void current(sqlite3_context* ctx) {
    guard(ctx, [&] { Value(ctx, state(ctx, false)); });
}

// The State is taken before guard, so it is deleted even when computing the result throws.
template <void (*Value)(sqlite3_context*, State*)> void final(sqlite3_context* ctx) {
    State* s = state(ctx, false);
    guard(ctx, [&] { Value(ctx, s); });
    delete s;
}

} // namespace

const AggregateBody kListaggBody{step, final<listaggValue>, current<listaggValue>, inverse};
const AggregateBody kKeepBody{step, final<keepValue>, current<keepValue>, inverse};

} // namespace nexar::oracle::sqlfn
