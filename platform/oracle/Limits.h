#pragma once

#include <cstddef>

namespace nexar::oracle {

// Limits that keep any statement, however hostile, from exhausting the stack, memory or time.
// Each sits far above what a real statement needs and raises an Oracle-worded error when crossed.

// Levels of parentheses, subqueries, function calls, CASE and unary operators the parser accepts
// (Oracle nests subqueries up to 255 levels). Deep enough for any report, shallow enough that
// parsing, translating and freeing the tree stay within a thread's stack. A chain of one operator
// (a AND b AND c, 1 + 2 + 3) is one level however long.
inline constexpr int kMaxNesting = 255;

// Depth of the expression tree the translator walks: a backstop behind the parser's limit, and
// SQLite's own expression depth limit (1000), past which the translated text would not run.
inline constexpr int kMaxTranslationDepth = 1000;

// Routines calling routines (Oracle: ORA-00036 past 50 recursive SQL levels).
inline constexpr int kMaxRoutineDepth = 50;

// Bytes of a text value computed in SQL (Oracle's VARCHAR2 limit in SQL; ORA-01489 past it).
inline constexpr int kMaxTextBytes = 4000;

// Expressions of an IN list (ORA-01795 past it).
inline constexpr std::size_t kMaxListExpressions = 1000;

// Levels a CONNECT BY walks down: a condition that always holds (CONNECT BY 1 = 1) would recurse
// for ever; Oracle runs out of memory (ORA-30009), the embedded driver stops here. A row generator
// (CONNECT BY LEVEL <= n) fits far below it.
inline constexpr int kMaxConnectByLevel = 1000000;

// Characters of the name Oracle gives an unaliased expression column.
inline constexpr int kMaxExpressionName = 30;

} // namespace nexar::oracle
