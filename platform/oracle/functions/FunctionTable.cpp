/*
 * Holds the fixed table of built-in function rows, each giving an Oracle name (or none, for the
 * translator's internal helpers), minimum and maximum argument counts, a per-argument conversion
 * string, result kind, translation rule, a first-argument condition, the name to call, an optional
 * guarded implementation, a flag and an optional aggregate body. functionTable hands out every
 * row, while builtinFunctions narrows the table to the rows of one Oracle name through a hash
 * index built on first use. That index depends on the table's ordering rule that rows sharing a
 * name sit next to each other, so callers can scan the returned span for the first row whose
 * FirstArgument matches. conversionOf reads one letter of a row's conversion string per argument
 * position, reusing the last letter for positions past its end.
 */
#include "platform/oracle/functions/FunctionTable.h"

#include "platform/oracle/functions/Exact.h"
#include "platform/oracle/functions/OrderedAggregates.h"
#include "platform/oracle/functions/Scalars.h"

#include <QHash>
#include <cstring>

namespace nexar::oracle {

namespace {

using R = FunctionResult;
using F = FunctionRule;
using A = FirstArgument;
using namespace sqlfn;

// Serves as the open upper bound on argument counts for the variadic rows such as DECODE,
// COALESCE, GREATEST, LEAST, GROUPING_ID and the concatenation and KEEP helpers.
constexpr int kMany = 255; // Oracle's limit on a function's arguments

// Rows of one name stay together; a name's first row whose FirstArgument matches applies.
const FunctionDef kFunctions[] = {
    // conversions
    {"TO_CHAR", 1, 3, "d*", R::Text, F::Call, A::Date, "ora_to_char_date", guarded<toCharDate>,
     false},
    {"TO_CHAR", 1, 3, "*", R::Text, F::ToChar, A::Any, "ora_to_char", guarded<toChar>, true},
    {"TO_DATE", 1, 3, "t*", R::Date, F::Call, A::Any, "ora_to_date", guarded<toDate>, false},
    {"TO_NUMBER", 1, 3, "*", R::Number, F::Call, A::Any, "ora_num", guarded<toNumber>, true},
    // null handling and choices
    {"DECODE", 3, kMany, "*", R::FirstKnown, F::Decode, A::Any, nullptr, nullptr, true},
    {"NVL", 2, 2, "*", R::FirstKnown, F::Nvl, A::Any, "coalesce", nullptr, true},
    {"NVL2", 3, 3, "*", R::FirstKnown, F::Nvl2, A::Any, nullptr, nullptr, true},
    {"COALESCE", 2, kMany, "*", R::FirstKnown, F::Coalesce, A::Any, "coalesce", nullptr, true},
    {"NULLIF", 2, 2, "*", R::FirstArgument, F::Nullif, A::Any, "nullif", nullptr, true},
    {"GREATEST", 1, kMany, "*", R::FirstArgument, F::GreatestLeast, A::Any, "max", nullptr, true},
    {"LEAST", 1, kMany, "*", R::FirstArgument, F::GreatestLeast, A::Any, "min", nullptr, true},
    // dates and numbers
    {"TRUNC", 1, 2, "dt", R::Date, F::Call, A::Date, "ora_trunc_date", guarded<truncDate>, false},
    {"TRUNC", 1, 2, "n", R::Number, F::Call, A::Any, "ora_trunc_num", guarded<truncNumber>, true},
    {"ROUND", 1, 2, "dt", R::Date, F::Call, A::Date, "ora_round_date", guarded<roundDate>, false},
    {"ROUND", 1, 2, "n", R::Number, F::Call, A::Any, "ora_round", guarded<roundNumber>, true},
    {"ABS", 1, 1, "n", R::Number, F::Call, A::Any, "ora_abs", guarded<abs>, true},
    {"SIGN", 1, 1, "n", R::Number, F::Call, A::Any, "ora_sign", guarded<sign>, true},
    {"CEIL", 1, 1, "n", R::Number, F::Call, A::Any, "ora_ceil", guarded<ceil>, true},
    {"FLOOR", 1, 1, "n", R::Number, F::Call, A::Any, "ora_floor", guarded<floor>, true},
    {"MOD", 2, 2, "n", R::Number, F::Call, A::Any, "ora_mod", guarded<mod>, true},
    {"POWER", 2, 2, "n", R::Number, F::Call, A::Any, "ora_power", guarded<power>, true},
    {"SQRT", 1, 1, "n", R::Number, F::Call, A::Any, "ora_sqrt", guarded<squareRoot>, true},
    {"LN", 1, 1, "n", R::Number, F::Call, A::Any, "ora_ln", guarded<naturalLog>, true},
    {"LOG", 2, 2, "n", R::Number, F::Call, A::Any, "ora_log", guarded<logarithm>, true},
    {"EXP", 1, 1, "n", R::Number, F::Call, A::Any, "ora_exp", guarded<exponential>, true},
    {"REMAINDER", 2, 2, "n", R::Number, F::Call, A::Any, "ora_remainder", guarded<remainder>, true},
    {"ADD_MONTHS", 2, 2, "dn", R::Date, F::Call, A::Any, "ora_add_months", guarded<addMonths>,
     false},
    {"LAST_DAY", 1, 1, "d", R::Date, F::Call, A::Any, "ora_last_day", guarded<lastDay>, false},
    {"NEXT_DAY", 2, 2, "dt", R::Date, F::Call, A::Any, "ora_next_day", guarded<nextDay>, false},
    {"MONTHS_BETWEEN", 2, 2, "d", R::Number, F::Call, A::Any, "ora_months_between",
     guarded<monthsBetween>, false},
    // text
    {"SUBSTR", 2, 3, "t*", R::Text, F::Call, A::Any, "ora_substr", guarded<substr>, true},
    {"LENGTH", 1, 1, "t", R::Number, F::Call, A::Any, "ora_length", guarded<length>, true},
    {"LTRIM", 1, 2, "t*", R::Text, F::Call, A::Any, "ora_ltrim", guarded<ltrim>, true},
    {"RTRIM", 1, 2, "t*", R::Text, F::Call, A::Any, "ora_rtrim", guarded<rtrim>, true},
    {"TRIM", 1, 1, "t", R::Text, F::Call, A::Any, "ora_trim", guarded<trim>, true},
    {"UPPER", 1, 1, "t", R::Text, F::Call, A::Any, "ora_upper", guarded<upper>, true},
    {"LOWER", 1, 1, "t", R::Text, F::Call, A::Any, "ora_lower", guarded<lower>, true},
    {"INSTR", 2, 4, "t*", R::Number, F::Call, A::Any, "ora_instr", guarded<instr>, true},
    {"REPLACE", 2, 3, "t*", R::Text, F::Call, A::Any, "ora_replace", guarded<replace>, true},
    {"LPAD", 2, 3, "t*", R::Text, F::Call, A::Any, "ora_lpad", guarded<lpad>, true},
    {"RPAD", 2, 3, "t*", R::Text, F::Call, A::Any, "ora_rpad", guarded<rpad>, true},
    {"TRANSLATE", 3, 3, "t", R::Text, F::Call, A::Any, "ora_translate", guarded<translate>, true},
    {"INITCAP", 1, 1, "t", R::Text, F::Call, A::Any, "ora_initcap", guarded<initcap>, true},
    {"CHR", 1, 1, "n", R::Text, F::Call, A::Any, "ora_chr", guarded<chr>, true},
    {"ASCII", 1, 1, "t", R::Number, F::Call, A::Any, "ora_ascii", guarded<ascii>, true},
    {"SOUNDEX", 1, 1, "t", R::Text, F::Call, A::Any, "ora_soundex", guarded<soundex>, true},
    {"UNISTR", 1, 1, "t", R::Text, F::Call, A::Any, "ora_unistr", guarded<unistr>, true},
    {"LNNVL", 1, 1, "*", R::Number, F::Lnnvl, A::Any, nullptr, nullptr, true},
    {"CONCAT", 2, 2, "t", R::Text, F::Call, A::Any, "ora_concat", guarded<concat>, true},
    // regular expressions: text, pattern, then positions, counts and match parameters
    {"REGEXP_LIKE", 2, 3, "t", R::Number, F::Call, A::Any, "ora_regexp_like", guarded<regexpLike>,
     true},
    {"REGEXP_SUBSTR", 2, 6, "ttnntn", R::Text, F::Call, A::Any, "ora_regexp_substr",
     guarded<regexpSubstr>, true},
    {"REGEXP_INSTR", 2, 7, "ttnnntn", R::Number, F::Call, A::Any, "ora_regexp_instr",
     guarded<regexpInstr>, true},
    {"REGEXP_REPLACE", 2, 6, "tttnnt", R::Text, F::Call, A::Any, "ora_regexp_replace",
     guarded<regexpReplace>, true},
    {"REGEXP_COUNT", 2, 4, "ttnt", R::Number, F::Call, A::Any, "ora_regexp_count",
     guarded<regexpCount>, true},
    // aggregates and rankings
    {"COUNT", 1, 1, "*", R::Number, F::Count, A::Any, "count", nullptr, true},
    // exact decimal sums (bodies in functions/Aggregates.cpp)
    {"SUM", 1, 1, "n", R::Number, F::Aggregate, A::Any, "ora_sum", nullptr, true, &kSumBody},
    {"AVG", 1, 1, "n", R::Number, F::Aggregate, A::Any, "ora_avg", nullptr, true, &kAvgBody},
    {"VARIANCE", 1, 1, "n", R::Number, F::Aggregate, A::Any, "ora_variance", nullptr, true,
     &kVarianceBody},
    {"VAR_SAMP", 1, 1, "n", R::Number, F::Aggregate, A::Any, "ora_var_samp", nullptr, true,
     &kVarSampBody},
    {"VAR_POP", 1, 1, "n", R::Number, F::Aggregate, A::Any, "ora_var_pop", nullptr, true,
     &kVarPopBody},
    {"STDDEV", 1, 1, "n", R::Number, F::Aggregate, A::Any, "ora_stddev", nullptr, true,
     &kStddevBody},
    {"STDDEV_SAMP", 1, 1, "n", R::Number, F::Aggregate, A::Any, "ora_stddev_samp", nullptr, true,
     &kStddevSampBody},
    {"STDDEV_POP", 1, 1, "n", R::Number, F::Aggregate, A::Any, "ora_stddev_pop", nullptr, true,
     &kStddevPopBody},
    {"MEDIAN", 1, 1, "n", R::Number, F::Aggregate, A::Any, "ora_median", nullptr, true,
     &kMedianBody},
    // (value, p, descending) as the translator writes them from PERCENTILE_xxx(p) WITHIN GROUP
    {"PERCENTILE_CONT", 3, 3, "n", R::Number, F::Aggregate, A::Any, "ora_percentile_cont", nullptr,
     true, &kPercentileContBody},
    {"PERCENTILE_DISC", 3, 3, "n", R::Number, F::Aggregate, A::Any, "ora_percentile_disc", nullptr,
     true, &kPercentileDiscBody},
    {"MIN", 1, 1, "*", R::FirstArgument, F::Aggregate, A::Any, "min", nullptr, true},
    {"MAX", 1, 1, "*", R::FirstArgument, F::Aggregate, A::Any, "max", nullptr, true},
    {"ROW_NUMBER", 0, 0, "*", R::Number, F::Ranking, A::Any, "row_number", nullptr, true},
    {"RANK", 0, 0, "*", R::Number, F::Ranking, A::Any, "rank", nullptr, true},
    {"DENSE_RANK", 0, 0, "*", R::Number, F::Ranking, A::Any, "dense_rank", nullptr, true},
    {"LAG", 1, 3, "*n*", R::FirstArgument, F::Analytic, A::Any, "lag", nullptr, true},
    {"LEAD", 1, 3, "*n*", R::FirstArgument, F::Analytic, A::Any, "lead", nullptr, true},
    {"FIRST_VALUE", 1, 1, "*", R::FirstArgument, F::Analytic, A::Any, "first_value", nullptr, true},
    {"NTH_VALUE", 2, 2, "*n", R::FirstArgument, F::Analytic, A::Any, "nth_value", nullptr, true},
    {"NTILE", 1, 1, "n", R::Number, F::Analytic, A::Any, "ntile", nullptr, true},
    {"RATIO_TO_REPORT", 1, 1, "n", R::Number, F::RatioToReport, A::Any, nullptr, nullptr, true},
    {"CUME_DIST", 0, 0, "*", R::Number, F::Ranking, A::Any, "cume_dist", nullptr, true},
    {"PERCENT_RANK", 0, 0, "*", R::Number, F::Ranking, A::Any, "percent_rank", nullptr, true},
    {"LAST_VALUE", 1, 1, "*", R::FirstArgument, F::Analytic, A::Any, "last_value", nullptr, true},
    {"LISTAGG", 1, 2, "t", R::Text, F::Listagg, A::Any, "ora_listagg", nullptr, true,
     &kListaggBody},
    {"GROUPING", 1, 1, "*", R::Number, F::Grouping, A::Any, nullptr, nullptr, true},
    {"GROUPING_ID", 1, kMany, "*", R::Number, F::Grouping, A::Any, nullptr, nullptr, true},
    {"SYS_CONNECT_BY_PATH", 2, 2, "t", R::Text, F::ConnectByPath, A::Any, nullptr, nullptr, true},
    // what the translator's rewrites call: operators, implicit conversions, routine helpers
    {nullptr, 1, kMany, "*", R::Text, F::Call, A::Any, "ora_concat", guarded<concat>, true},
    {nullptr, 1, 1, "*", R::Text, F::Call, A::Any, "ora_date_text", guarded<dateText>, false},
    {nullptr, 1, 1, "*", R::Text, F::Call, A::Any, "nexar_date_text", guarded<dateText>, false},
    {nullptr, 1, 1, "*", R::Date, F::Call, A::Any, "ora_date", guarded<checkedDateResult>, true},
    {nullptr, 2, 2, "*", R::Date, F::Call, A::Any, "ora_add_interval_months",
     guarded<addIntervalMonths>, false},
    {nullptr, 2, 2, "*", R::Number, F::Call, A::Any, "ora_div", guarded<divide>, true},
    {nullptr, 2, 2, "*", R::Number, F::Call, A::Any, "ora_add", guarded<add>, true},
    {nullptr, 2, 2, "*", R::Number, F::Call, A::Any, "ora_sub", guarded<subtract>, true},
    {nullptr, 2, 2, "*", R::Number, F::Call, A::Any, "ora_mul", guarded<multiply>, true},
    // EXTRACT(part FROM x): the part's name, the value, 'TIMESTAMP' when x is one
    {nullptr, 2, 3, "*", R::Number, F::Call, A::Any, "ora_extract", guarded<extract>, false},
    {nullptr, 2, 3, "*", R::Number, F::Call, A::Any, "ora_like", guarded<like>, true},
    {nullptr, 1, 1, "*", R::Text, F::Call, A::Any, "nexar_raise", guarded<raiseMessage>, false},
    // S.NEXTVAL and S.CURRVAL
    {nullptr, 1, 1, "*", R::Number, F::Call, A::Any, "ora_nextval", guarded<nextval>, false},
    {nullptr, 1, 1, "*", R::Number, F::Call, A::Any, "ora_currval", guarded<currval>, false},
    // the column limits' triggers: a NUMBER(p,s) column's value
    {nullptr, 3, 3, "*", R::Number, F::Call, A::Any, "ora_fit_number", guarded<fitNumber>, true},
    // aggregates of the rewrites: the one-row guard, KEEP (DENSE_RANK ...)
    {nullptr, 1, 1, "*", R::FirstArgument, F::Call, A::Any, "ora_single", nullptr, true,
     &kSingleBody},
    {nullptr, 2, kMany, "*", R::FirstArgument, F::Call, A::Any, "ora_keep", nullptr, true,
     &kKeepBody},
    {nullptr, 3, 3, "*", R::FirstArgument, F::Call, A::Any, "ora_nonnull", nullptr, true,
     &kNonNullBody},
};

} // namespace

// Returns every row, including the unnamed rows that builtinFunctions never reaches, so code that
// resolves helpers by their call name must walk this full span. The span views a static array, so
// it stays valid for the whole program.
std::span<const FunctionDef> functionTable() {
    return kFunctions;
}

// Looks a name up by exact match, so the search is case-sensitive: the table spells names in upper
// case, so "TRUNC" finds rows and "trunc" returns an empty span. A non-empty result holds the
// name's rows in table order, which is what lets the first matching row win.
std::span<const FunctionDef> builtinFunctions(QStringView oracleName) {
    // first row and count per name, built once
    static const QHash<QString, std::pair<int, int>> byName = [] {
        // The function-local static is initialised once, on the first call, and C++ makes that
        // initialisation thread-safe; later calls only read the finished hash.
        QHash<QString, std::pair<int, int>> index;
        // Scans in index order so that the first index recorded for a name is its earliest row.
        for (int i = 0; i < static_cast<int>(std::size(kFunctions)); ++i) {
            // Unnamed rows exist only to be called by their call name, so they get no entry here.
            if (!kFunctions[i].oracleName)
                continue;
            // operator[] inserts a zeroed pair the first time a name appears, which is why a count
            // of zero below marks a new name.
            auto& entry = index[QString::fromLatin1(kFunctions[i].oracleName)];
            // Only the first row of a name sets the start index. For example, TRUNC's rows are at
            // indices 11 and 12, so its entry becomes {11, 2}.
            if (entry.second == 0)
                entry.first = i;
            // The count assumes the name's rows are adjacent; the span built from start and count
            // would otherwise take in rows of other names.
            ++entry.second;
        }
        // The hash is built once and never changes afterwards, so lookups need no locking.
        return index;
    }();
    // The hash is keyed by QString, so each call converts the view into a temporary string for the
    // search.
    const auto it = byName.constFind(oracleName.toString());
    // Unknown names, and any name present only as a call name, yield an empty span rather than an
    // error.
    if (it == byName.cend())
        return {};
    // Points into the static array, so the span never dangles. For TO_CHAR (entry {0, 2}) it
    // covers the Date row followed by the Any row.
    return std::span<const FunctionDef>(kFunctions + it->first, it->second);
}

// Gives the conversion letter for argument i. Positions beyond the string reuse its last letter,
// so a one-letter string such as "n" applies to every argument, and "t*" gives 't' for the first
// argument and '*' for the rest.
char conversionOf(const FunctionDef& def, std::size_t i) {
    // Relies on a non-null, non-empty conversion string, which every row in the table supplies.
    const std::size_t n = std::strlen(def.conversions);
    // Clamps the index to the last letter. REGEXP_SUBSTR's "ttnntn" with i = 2 gives 'n'. For
    // TO_DATE's "t*" with i = 2, n is 2, so min(2, 1) = 1 and the result is '*'.
    return def.conversions[std::min(i, n - 1)];
}

} // namespace nexar::oracle
