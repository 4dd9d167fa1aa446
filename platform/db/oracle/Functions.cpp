/*
 * Implements Oracle's core SQL functions as SQLite scalar callbacks and keeps the one table that
 * registers them, along with the callbacks declared in FunctionCallbacks.h. Each callback reads
 * its arguments through the sqlfn helpers, so '' counts as NULL and text is converted where a
 * number or date is due, and gives its result through them, so text over the size limit raises
 * ORA-01489. registerOracleFunctions passes each table row to sqlite3_create_function_v2, wrapped
 * in guarded and with the SessionState as user data; unregisterOracleFunctions walks the same
 * table to remove them. likeMatch sits outside the anonymous namespace so code beyond ora_like can
 * call it.
 */
#include "platform/db/oracle/Functions.h"

#include "platform/db/oracle/Calendar.h"
#include "platform/db/oracle/FunctionCallbacks.h"
#include "platform/db/oracle/FunctionSupport.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace nexar::db::oracle {

namespace {

using namespace sqlfn;

// Gives the format for a date conversion: the session's date format when the call has one
// argument, else argument 1 read once per statement through formatArg. A NULL or '' format comes
// back as an empty QString, so a caller that must answer NULL for a NULL format checks argument 1
// itself before calling this.
QString dateFormatArg(sqlite3_context* ctx, int argc, Args argv) {
    if (argc < 2)
        return session(ctx).dateFormat();
    return formatArg(ctx, argv, 1).value_or(QString());
}

// ---- the functions
// Joins the UTF-8 bytes as they are: runs for several columns of every row of a report.
void concat(sqlite3_context* ctx, int argc, Args argv) {
    // Bytes are appended straight from SQLite's UTF-8 buffers, with no QString in between. NULL
    // arguments are skipped, so ora_concat(NULL, 'a') gives 'a' as Oracle's || does, and numbers
    // are written by numberText.
    QByteArray out;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            out += numberText(sqlite3_value_double(argv[i])).toUtf8();
            break;
        case SQLITE_BLOB:
            raiseOra(932, QStringLiteral("inconsistent datatypes: expected CHAR got BLOB"));
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
            out.append(text, sqlite3_value_bytes(argv[i]));
            break;
        }
        }
    }
    // Only NULL or '' arguments leave the buffer empty, and the result is then NULL, since Oracle
    // has no empty text.
    if (out.isEmpty())
        return sqlite3_result_null(ctx);
    // The limit is checked on the joined bytes, so many short pieces that add up past it still
    // raise ORA-01489.
    requireTextSize(out.size());
    sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// A text argument passes through as written. A number is taken as a stored date value and written
// in the session's date format. The table registers it without SQLITE_DETERMINISTIC because the
// session format is not one of its arguments.
void dateText(sqlite3_context* ctx, int, Args argv) {
    if (!isNumber(argv[0])) {
        resultText(ctx, textArg(argv[0]).value_or(QString()));
        return;
    }
    resultBytes(ctx, formatDateUtf8(sqlite3_value_double(argv[0]), session(ctx).dateFormat()));
}

// The characters D and G stand for: the call's NLS argument over the session's.
NumericCharacters numericArg(sqlite3_context* ctx, int argc, Args argv, int i) {
    // A missing, NULL or '' NLS argument keeps the session's characters. formatArg keeps only the
    // text across rows, so parseNlsParameters still runs on every call.
    const NumericCharacters base = session(ctx).numericCharacters();
    if (argc <= i)
        return base;
    const std::optional<QString> nls = formatArg(ctx, argv, i);
    return nls ? parseNlsParameters(*nls, base) : base;
}

// TO_CHAR of a number. With one argument the value becomes text as textArg writes it. With a
// format, the value must read as a number, and the format and the NLS argument decide how it is
// written.
void toChar(sqlite3_context* ctx, int argc, Args argv) {
    // The NULL format is checked before the value is read, so TO_CHAR('x', NULL) gives NULL rather
    // than a conversion error on 'x'.
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (argc == 1)
        return resultText(ctx, textArg(argv[0]).value_or(QString()));
    const std::optional<double> v = numArg(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    const std::optional<QString> format = formatArg(ctx, argv, 1);
    if (!format) // an empty text format is NULL too
        return sqlite3_result_null(ctx);
    // A NULL NLS argument gives NULL. It is checked here because numericArg would otherwise fall
    // back to the session's characters.
    if (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, formatNumber(*v, *format, numericArg(ctx, argc, argv, 2)));
}

void toCharDate(sqlite3_context* ctx, int argc, Args argv) {
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // dateArg accepts a stored date number, or text parsed with the session's date format, even
    // when the call gives a format of its own for the output.
    const std::optional<double> d = dateArg(ctx, argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    resultBytes(ctx, formatDateUtf8(*d, dateFormatArg(ctx, argc, argv)));
}

void toDate(sqlite3_context* ctx, int argc, Args argv) {
    // A number argument reaches parseDate as the text numberText writes for it, so the digits are
    // parsed against the format like any other text.
    const std::optional<QString> s = textArg(argv[0]);
    if (!s || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, parseDate(*s, dateFormatArg(ctx, argc, argv)));
}

// Date arithmetic: the result, refused outside Oracle's years.
void checkedDateResult(sqlite3_context* ctx, int, Args argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // checkedDate refuses values outside Oracle's years. A NULL argument stays NULL and is never
    // converted.
    sqlite3_result_double(ctx, checkedDate(sqlite3_value_double(argv[0])));
}

void toNumber(sqlite3_context* ctx, int argc, Args argv) {
    // With one argument, or a value that is already a number, the format is never read: numArg
    // passes numbers through and parses text without a format.
    if (argc == 1 || isNumber(argv[0]))
        return resultNumber(ctx, numArg(argv[0]));
    const std::optional<QString> s = textArg(argv[0]);
    // argc is at least 2 here, because the one-argument case has returned, so argument 1 exists.
    const std::optional<QString> format = formatArg(ctx, argv, 1);
    if (!s || !format || (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, parseNumber(*s, *format, numericArg(ctx, argc, argv, 2)));
}

void divide(sqlite3_context* ctx, int, Args argv) {
    const auto a = numArg(argv[0]);
    const auto b = numArg(argv[1]);
    if (!a || !b)
        return sqlite3_result_null(ctx);
    // The zero test runs only after the NULL test, so NULL / 0 is NULL while 5 / 0 raises
    // ORA-01476.
    if (*b == 0)
        raiseOra(1476, QStringLiteral("divisor is equal to zero"));
    sqlite3_result_double(ctx, *a / *b);
}

void dateTrunc(sqlite3_context* ctx, int argc, Args argv) {
    const std::optional<double> d = dateArg(ctx, argv[0]);
    // The unit is read before the NULL test on the date, so an unknown unit raises its error from
    // dateUnit even on rows whose date is NULL.
    const std::optional<DateUnit> unit = dateUnitArg(ctx, argc, argv, 1);
    if (!d || !unit)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, truncDate(*d, *unit));
}

// Scales by 10^n, rounds or truncates, then scales back. A negative n works on the left of the
// point: n = -2 gives hundreds. The nudge moves x away from zero by a billionth of its size (at
// least 1e-9). For ROUND(2.675, 2), x = 267.4999..., x + nudge is about 267.5000003, std::round
// gives 268 (it rounds halves away from zero), and the result is 2.68.
double scaled(double v, double n, bool round) {
    const double p = std::pow(10.0, n);
    const double x = v * p;
    // decimal values such as 2.675 are stored a hair below; Oracle computes in decimal
    const double nudge = std::copysign(1e-9 * std::max(1.0, std::fabs(x)), x);
    return (round ? std::round(x + nudge) : std::trunc(x + nudge)) / p;
}

void truncNumber(sqlite3_context* ctx, int argc, Args argv) {
    const auto v = numArg(argv[0]);
    const auto n = argc > 1 ? numArg(argv[1]) : std::optional<double>(0);
    if (!v || !n)
        return sqlite3_result_null(ctx);
    // The place count is truncated toward zero first. TRUNC(1.999, 1.9) uses one place: x = 19.99,
    // trunc gives 19, and the result is 1.9.
    sqlite3_result_double(ctx, scaled(*v, std::trunc(*n), false));
}

void roundNumber(sqlite3_context* ctx, int argc, Args argv) {
    const auto v = numArg(argv[0]);
    const auto n = argc > 1 ? numArg(argv[1]) : std::optional<double>(0);
    if (!v || !n)
        return sqlite3_result_null(ctx);
    // ROUND(-1.5): the nudge is negative, so x is -1.5000000015 and std::round gives -2, which
    // matches Oracle rounding halves away from zero.
    sqlite3_result_double(ctx, scaled(*v, std::trunc(*n), true));
}

// The text as UTF-8 bytes when it is stored text of ASCII only, where bytes are characters.
std::optional<QByteArrayView> asciiText(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const QByteArrayView bytes(text, sqlite3_value_bytes(v));
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
    return bytes;
}

// Oracle's start and length over a text of size characters: the first index and the count, or
// nothing when the result is NULL.
std::optional<std::pair<qint64, qint64>> substrRange(qint64 size, double start, double len) {
    // Over "HELLO" (size 5): start -3 gives from = 5 - 3 + 1 = 3 and index 2, so "LLO". Start 0 is
    // read as 1. Start 6 or -6, or a length below 1, gives NULL. The count is not cut to what
    // remains; callers do that.
    qint64 from = clampedInt(start);
    if (from == 0)
        from = 1;
    if (from < 0)
        from = size + from + 1;
    const qint64 count = clampedInt(len);
    if (from < 1 || from > size || count < 1)
        return std::nullopt;
    return std::pair(from - 1, count);
}

void substr(sqlite3_context* ctx, int argc, Args argv) {
    const std::optional<QByteArrayView> ascii = asciiText(argv[0]);
    const auto s = ascii ? std::optional<QString>() : textArg(argv[0]);
    const auto start = numArg(argv[1]);
    // With no length, 1e9 stands for "to the end". clampedInt keeps it, and the range is cut to
    // the text below.
    const auto len = argc > 2 ? numArg(argv[2]) : std::optional<double>(1e9);
    if ((!ascii && !s) || !start || !len)
        return sqlite3_result_null(ctx);
    const auto range = substrRange(ascii ? ascii->size() : s->size(), *start, *len);
    if (!range)
        return sqlite3_result_null(ctx);
    // The byte slice is cut to the bytes left after the start, because substrRange returns the
    // asked-for count unchanged.
    if (ascii)
        return resultBytes(ctx, ascii->sliced(range->first)
                                    .first(std::min(range->second, ascii->size() - range->first)));
    resultText(ctx, s->mid(range->first, range->second));
}

void length(sqlite3_context* ctx, int, Args argv) {
    const auto s = textArg(argv[0]);
    // A number argument is measured as the text numberText writes for it. NULL and '' both give
    // NULL, not 0.
    resultNumber(ctx, s ? std::optional<double>(s->size()) : std::nullopt);
}

// Moves inward from each requested end while the character is in set. Because b never passes a, a
// text made only of set characters becomes empty, which resultText turns into NULL.
// trimSet("xxaxx", "x", true, false) gives "axx".
QString trimSet(const QString& s, const QString& set, bool left, bool right) {
    int a = 0;
    int b = static_cast<int>(s.size());
    while (left && a < b && set.contains(s[a]))
        ++a;
    while (right && b > a && set.contains(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

void trimFunction(sqlite3_context* ctx, int argc, Args argv, bool left, bool right) {
    // The byte fast path covers only one text argument. Numbers, blobs and calls that give a set
    // all take the QString path.
    if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // blanks only: a blank byte is never part of a longer UTF-8 character
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        qsizetype a = 0, b = sqlite3_value_bytes(argv[0]);
        while (left && a < b && text[a] == ' ')
            ++a;
        while (right && b > a && text[b - 1] == ' ')
            --b;
        // An all-blank text leaves an empty view, which resultBytes turns into NULL.
        return resultBytes(ctx, QByteArrayView(text + a, b - a));
    }
    const auto s = textArg(argv[0]);
    // Without a second argument, the set is a single blank. A NULL or '' set gives NULL, as does a
    // NULL text.
    const auto set = argc > 1 ? textArg(argv[1]) : std::optional<QString>(QStringLiteral(" "));
    if (!s || !set)
        return sqlite3_result_null(ctx);
    resultText(ctx, trimSet(*s, *set, left, right));
}
void ltrim(sqlite3_context* ctx, int argc, Args argv) {
    trimFunction(ctx, argc, argv, true, false);
}
void rtrim(sqlite3_context* ctx, int argc, Args argv) {
    trimFunction(ctx, argc, argv, false, true);
}
void trim(sqlite3_context* ctx, int argc, Args argv) {
    trimFunction(ctx, argc, argv, true, true);
}

void upper(sqlite3_context* ctx, int, Args argv) {
    // A NULL argument becomes an empty QString, which resultText turns back into NULL.
    resultText(ctx, textArg(argv[0]).value_or(QString()).toUpper());
}
void lower(sqlite3_context* ctx, int, Args argv) {
    resultText(ctx, textArg(argv[0]).value_or(QString()).toLower());
}

// Oracle's INSTR: a negative start counts from the end and searches backwards from there.
void instr(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    const auto sub = textArg(argv[1]);
    const auto pos = numArgOr(argc, argv, 2, 1);
    const auto occ = numArgOr(argc, argv, 3, 1);
    if (!s || !sub || !pos || !occ)
        return sqlite3_result_null(ctx);
    // An occurrence below 1, including 0 or a fraction such as 0.5, raises ORA-01428. A NULL
    // occurrence has already returned NULL.
    const int occurrence = clampedInt(*occ);
    if (occurrence < 1)
        raiseOutOfRange(*occ);
    const int from = clampedInt(*pos);
    const auto size = static_cast<int>(s->size());
    qsizetype at = -1;
    // A start of 0, or one past either end, skips the search, and the result is 0.
    if (from > 0 && from <= size) {
        // at starts at from - 2 so that the first indexOf searches from from - 1, the 0-based
        // start. Each further search starts one past the last match, so matches may overlap:
        // INSTR('aaa', 'aa', 1, 2) gives 2.
        at = from - 2;
        for (int k = 0; k < occurrence; ++k)
            if ((at = s->indexOf(*sub, at + 1)) < 0)
                break;
    } else if (from < 0 && -from <= size) {
        // INSTR('abcabc', 'bc', -3): last = 6 - 3 = 3, and lastIndexOf searches backwards from
        // index 3 to find 1, giving 2. With -1, last is 5, and the match at 4 gives 5.
        qsizetype last = size + from; // the last place a match may start
        int found = 0;
        while (found < occurrence && last >= 0 && (at = s->lastIndexOf(*sub, last)) >= 0) {
            ++found;
            // The next backward search may start only before the match just found, so each
            // occurrence is counted once.
            last = at - 1;
        }
        if (found < occurrence)
            at = -1;
    }
    sqlite3_result_double(ctx, static_cast<double>(at < 0 ? 0 : at + 1));
}

void replace(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    const auto from = textArg(argv[1]);
    const auto to = argc > 2 ? textArg(argv[2]) : std::nullopt;
    if (!s)
        return sqlite3_result_null(ctx);
    // A NULL or '' search string leaves the text unchanged, as Oracle's REPLACE does.
    if (!from)
        return resultText(ctx, *s);
    QString out = *s;
    // With no third argument, or a NULL one, every occurrence is removed: REPLACE('abc', 'b')
    // gives 'ac'. A result that becomes empty is NULL.
    resultText(ctx, out.replace(*from, to.value_or(QString())));
}

void pad(sqlite3_context* ctx, int argc, Args argv, bool left) {
    const auto s = textArg(argv[0]);
    const auto n = numArg(argv[1]);
    const auto with = argc > 2 ? textArg(argv[2]) : std::optional<QString>(QStringLiteral(" "));
    // A '' pad string is NULL through textArg, so the fill loop below never spins on an empty
    // piece.
    if (!s || !n || !with)
        return sqlite3_result_null(ctx);
    if (std::isnan(*n) || *n < 1)
        return sqlite3_result_null(ctx);
    // a width past the limit can only give too long a text: refused before it is built
    requireTextSize(*n > kMaxTextBytes ? kMaxTextBytes + 1 : 0);
    const int width = static_cast<int>(*n);
    // A text already as wide or wider is cut to its first width characters, for both LPAD and
    // RPAD.
    if (s->size() >= width)
        return resultText(ctx, s->left(width));
    QString fill;
    // The pad string is repeated, then cut to the exact gap. LPAD('ab', 7, 'xyz') needs 5
    // characters: 'xyzxyz' is cut to 'xyzxy', giving 'xyzxyab'. A fractional width is truncated:
    // 3.7 pads to 3.
    while (fill.size() < width - s->size())
        fill += *with;
    fill.truncate(width - s->size());
    resultText(ctx, left ? fill + *s : *s + fill);
}
void lpad(sqlite3_context* ctx, int argc, Args argv) {
    pad(ctx, argc, argv, true);
}
void rpad(sqlite3_context* ctx, int argc, Args argv) {
    pad(ctx, argc, argv, false);
}

void like(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    const auto p = textArg(argv[1]);
    if (!s || !p)
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc > 2) {
        const auto e = textArg(argv[2]);
        // A NULL or '' escape raises ORA-01425 rather than giving NULL, as does one of more than
        // one character.
        if (!e || e->size() != 1)
            raiseOra(1425, QStringLiteral("escape character must be character string of length 1"));
        escape = (*e)[0];
    }
    sqlite3_result_int(ctx, likeMatch(*s, *p, escape) ? 1 : 0);
}

// Each instantiation is its own plain function, so the table can wrap it in guarded. Text is
// converted by numArg, and NULL gives NULL.
template <double (*F)(double)> void unaryMath(sqlite3_context* ctx, int, Args argv) {
    const auto v = numArg(argv[0]);
    resultNumber(ctx, v ? std::optional<double>(F(*v)) : std::nullopt);
}
double signOf(double v) {
    // Both comparisons are false for NaN, so NaN gives 0, as zero does.
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
double absOf(double v) {
    return std::fabs(v);
}
double ceilOf(double v) {
    return std::ceil(v);
}
double floorOf(double v) {
    return std::floor(v);
}

void mod(sqlite3_context* ctx, int, Args argv) {
    const auto a = numArg(argv[0]);
    const auto b = numArg(argv[1]);
    if (!a || !b)
        return sqlite3_result_null(ctx);
    // The quotient is truncated, so the remainder keeps the dividend's sign: MOD(-7, 3) = -7 - 3 *
    // trunc(-2.33) = -7 + 6 = -1. A zero divisor returns the dividend, with no error, unlike
    // ora_div.
    sqlite3_result_double(ctx, *b == 0 ? *a : *a - *b * std::trunc(*a / *b));
}

void raiseMessage(sqlite3_context*, int, Args argv) {
    // The argument is the whole error message. A NULL or '' argument gives the default ORA-20000
    // text.
    throw EDatabaseError(textArg(argv[0]).value_or(QStringLiteral("ORA-20000: error")));
}

// One row of the function table. An args value of -1 lets SQLite pass any number of arguments, so
// each such callback checks argc itself. pure sets SQLITE_DETERMINISTIC; rows that read the
// session's formats leave it false.
struct Registration {
    const char* name;
    int args; // -1: any
    Fn fn;
    bool pure; // depends on its arguments only
};

} // namespace

// Works in two passes. The first compiles the pattern into pieces, resolving the escape: an escape
// that ends the pattern, or is followed by anything but %, _ or itself, raises ORA-01424. The
// second matches with the pieces, comparing characters case-sensitively.
bool likeMatch(const QString& text, const QString& pattern, QChar escape) {
    struct Piece {
        enum { Any, One, Char } kind;
        QChar c;
    };
    std::vector<Piece> p;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!escape.isNull() && c == escape) {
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
    // star is the index of the last % piece seen, and mark is the text position it has absorbed up
    // to. On a mismatch, the % takes one more character and matching resumes after it. Only the
    // latest % needs remembering, since an earlier % can never gain by taking more.
    std::size_t s = 0, k = 0, star = std::string::npos, mark = 0;
    const std::size_t n = static_cast<std::size_t>(text.size());
    // "abcd" against "a%d": a matches; % sets star = 1 and mark = 1; d fails on b and c, so mark
    // moves to 2, then 3; d matches at 3; every piece is used, giving true.
    while (s < n) {
        if (k < p.size() &&
            (p[k].kind == Piece::One || (p[k].kind == Piece::Char && p[k].c == text[s]))) {
            ++s;
            ++k;
        } else if (k < p.size() && p[k].kind == Piece::Any) {
            star = k++;
            mark = s;
        } else if (star != std::string::npos) {
            k = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    // Trailing % pieces match the empty rest of the text, so 'ab' LIKE 'ab%' is true.
    while (k < p.size() && p[k].kind == Piece::Any)
        ++k;
    return k == p.size();
}

// Declared here so that the two public functions above the table can use it.
const Registration* registrations(std::size_t& count);

// The session pointer becomes every function's user data, which session(ctx) reads back, so it
// must stay valid for as long as the functions stay registered. Registering a name with the same
// argument count again replaces the earlier definition.
void registerOracleFunctions(sqlite3* db, SessionState* session) {
    std::size_t count = 0;
    const Registration* list = registrations(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Registration& r = list[i];
        const int flags = SQLITE_UTF8 | (r.pure ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, r.name, r.args, flags, session, r.fn, nullptr, nullptr,
                                   nullptr);
    }
}

// SQLite deletes a function when it is given the same name, argument count and text encoding with
// null callbacks, so this walks the same table that registration used.
void unregisterOracleFunctions(sqlite3* db) {
    std::size_t count = 0;
    const Registration* list = registrations(count);
    for (std::size_t i = 0; i < count; ++i)
        sqlite3_create_function_v2(db, list[i].name, list[i].args, SQLITE_UTF8, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
}

const Registration* registrations(std::size_t& count) {
    // Built once on first call. Every callback is wrapped in guarded, so a raised Oracle error
    // becomes an SQL error with its text rather than leaving the callback as an exception.
    // ora_date_text and nexar_date_text share one callback.
    static const Registration functions[] = {
        {"ora_concat", -1, guarded<concat>, true},
        {"ora_date_text", 1, guarded<dateText>, false},
        {"nexar_date_text", 1, guarded<dateText>, false},
        {"ora_to_char", -1, guarded<toChar>, true},
        {"ora_to_char_date", -1, guarded<toCharDate>, false},
        {"ora_to_date", -1, guarded<toDate>, false},
        {"ora_num", -1, guarded<toNumber>, true},
        {"ora_date", 1, guarded<checkedDateResult>, true},
        {"ora_div", 2, guarded<divide>, true},
        {"ora_trunc_date", -1, guarded<dateTrunc>, false},
        {"ora_trunc_num", -1, guarded<truncNumber>, true},
        {"ora_round", -1, guarded<roundNumber>, true},
        {"ora_substr", -1, guarded<substr>, true},
        {"ora_length", 1, guarded<length>, true},
        {"ora_ltrim", -1, guarded<ltrim>, true},
        {"ora_rtrim", -1, guarded<rtrim>, true},
        {"ora_trim", 1, guarded<trim>, true},
        {"ora_upper", 1, guarded<upper>, true},
        {"ora_lower", 1, guarded<lower>, true},
        {"ora_instr", -1, guarded<instr>, true},
        {"ora_replace", -1, guarded<replace>, true},
        {"ora_lpad", -1, guarded<lpad>, true},
        {"ora_rpad", -1, guarded<rpad>, true},
        {"ora_like", -1, guarded<like>, true},
        {"ora_abs", 1, guarded<unaryMath<absOf>>, true},
        {"ora_sign", 1, guarded<unaryMath<signOf>>, true},
        {"ora_ceil", 1, guarded<unaryMath<ceilOf>>, true},
        {"ora_floor", 1, guarded<unaryMath<floorOf>>, true},
        {"ora_mod", 2, guarded<mod>, true},
        {"nexar_raise", 1, guarded<raiseMessage>, false},
        // TEMPORARY until the function table
        {"ora_add_months", 2, guarded<sqlfn::addMonths>, false},
        {"ora_last_day", 1, guarded<sqlfn::lastDay>, false},
        {"ora_months_between", 2, guarded<sqlfn::monthsBetween>, false},
        {"ora_round_date", -1, guarded<sqlfn::roundDate>, false},
        {"ora_extract", -1, guarded<sqlfn::extract>, false},
        {"ora_translate", 3, guarded<sqlfn::translate>, true},
        {"ora_initcap", 1, guarded<sqlfn::initcap>, true},
        {"ora_chr", 1, guarded<sqlfn::chr>, true},
        {"ora_power", 2, guarded<sqlfn::power>, true},
        {"ora_regexp_like", -1, guarded<sqlfn::regexpLike>, true},
        {"ora_regexp_substr", -1, guarded<sqlfn::regexpSubstr>, true},
        {"ora_regexp_replace", -1, guarded<sqlfn::regexpReplace>, true},
        {"ora_regexp_instr", -1, guarded<sqlfn::regexpInstr>, true},
        {"ora_regexp_count", -1, guarded<sqlfn::regexpCount>, true},
    };
    // The count comes from the array's size, so adding a row needs no other change.
    count = sizeof(functions) / sizeof(functions[0]);
    return functions;
}

} // namespace nexar::db::oracle
