#pragma once

#include "platform/oracle/functions/GuardedCall.h"

#include <QStringView>
#include <span>

namespace nexar::oracle {

// How the translator writes a call to a built-in function.
enum class FunctionRule : char {
    Call,          // the SQLite function over the converted arguments
    Decode,        // CASE over null-safe comparisons
    Nvl,           // coalesce, the second argument converted to the first one's type
    Nvl2,          // CASE WHEN first IS NOT NULL
    Coalesce,      // SQLite's coalesce
    Nullif,        // SQLite's nullif over comparable arguments
    ToChar,        // a text alone is itself
    GreatestLeast, // later arguments converted to the first one's type
    Count,         // COUNT(*) or COUNT([DISTINCT] x)
    Aggregate,     // [DISTINCT] over one argument
    Ranking,       // needs an OVER clause, takes no arguments
    Analytic,      // needs an OVER clause; LAG/LEAD's default takes the value's type
    Listagg,       // WITHIN GROUP (ORDER BY ...): an aggregate that sorts its rows
    Grouping,      // GROUPING(x): 1 on the subtotal rows of a ROLLUP or CUBE where x is rolled up
    ConnectByPath, // SYS_CONNECT_BY_PATH: carried down a hierarchical query
    Lnnvl,         // LNNVL(condition): true where the condition is false or unknown
    RatioToReport, // RATIO_TO_REPORT(x) OVER (PARTITION BY ...): x over the partition's sum
};

// The type of the call's value.
enum class FunctionResult : char { Number, Text, Date, FirstArgument, FirstKnown };

// Which row of a name applies, by the type of the first argument.
enum class FirstArgument : char { Any, Date, NotDate };

// One built-in function: what Oracle calls it, what it takes, what it answers, and the SQLite
// function that implements it. The translator and the registration read the same rows.
struct FunctionDef {
    const char* oracleName; // nullptr: called only by the translator's own rewrites
    int minArgs;
    int maxArgs;
    // Per argument before the call: 't' text (dates in the session's format), 'n' number (text
    // converted), 'd' date (text in the session's format), '*' as it is. The last letter repeats.
    const char* conversions;
    FunctionResult result;
    FunctionRule rule;
    FirstArgument when;
    const char* sqliteName;
    sqlfn::ScalarFn impl; // nullptr: one of SQLite's own functions, or an aggregate
    bool deterministic;
    const sqlfn::AggregateBody* aggregate = nullptr; // set for our own aggregates
};

std::span<const FunctionDef> functionTable();

// The rows for an Oracle name (upper case), consecutive in the table; empty when it names none.
std::span<const FunctionDef> builtinFunctions(QStringView oracleName);

// The conversion for argument i of a call.
char conversionOf(const FunctionDef& def, std::size_t i);

} // namespace nexar::oracle
