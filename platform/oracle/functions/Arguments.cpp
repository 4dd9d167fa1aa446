#include "platform/oracle/functions/Arguments.h"

#include "platform/oracle/Errors.h"
#include "platform/oracle/Limits.h"
#include "platform/oracle/catalog/Session.h"
#include "platform/oracle/functions/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace nexar::oracle::sqlfn {

SessionState& session(sqlite3_context* ctx) {
    return *static_cast<SessionState*>(sqlite3_user_data(ctx));
}

bool isNumber(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

QString rawText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// A value where Oracle wants text: numbers in Oracle's way, '' as null.
std::optional<QString> textArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v));
    case SQLITE_BLOB:
        raiseOra(932, QStringLiteral("inconsistent datatypes: expected CHAR got BLOB"));
    default: {
        QString s = rawText(v);
        if (s.isEmpty())
            return std::nullopt;
        return s;
    }
    }
}

namespace {

// A number as it is, a text through parse; nullopt for NULL.
template <typename Parse> std::optional<double> numberOrParsed(sqlite3_value* v, Parse parse) {
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return std::nullopt;
    if (isNumber(v))
        return sqlite3_value_double(v);
    const std::optional<QString> s = textArg(v);
    if (!s)
        return std::nullopt;
    return parse(*s);
}

} // namespace

std::optional<double> numArg(sqlite3_value* v) {
    return numberOrParsed(v, [](const QString& s) { return parseNumber(s); });
}

std::optional<double> numArgOr(int argc, Args argv, int i, double def) {
    return i < argc ? numArg(argv[i]) : std::optional<double>(def);
}

// Oracle's VARCHAR2 in SQL holds at most 4,000 bytes.
void requireTextSize(qsizetype bytes) {
    if (bytes > kMaxTextBytes)
        raiseOra(1489, QStringLiteral("result of string concatenation is too long"));
}

void resultText(sqlite3_context* ctx, const QString& s) {
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    requireTextSize(utf8.size());
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void resultBytes(sqlite3_context* ctx, QByteArrayView bytes) {
    if (bytes.isEmpty())
        return sqlite3_result_null(ctx);
    requireTextSize(bytes.size());
    sqlite3_result_text(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, std::optional<double> v) {
    if (v)
        sqlite3_result_double(ctx, *v);
    else
        sqlite3_result_null(ctx);
}

// A format argument is nearly always a literal: SQLite keeps its text with the statement while
// the argument stays the same, sparing a conversion on every row. Null when it is NULL or ''.
std::optional<QString> formatArg(sqlite3_context* ctx, Args argv, int i) {
    if (const auto* kept = static_cast<const std::optional<QString>*>(sqlite3_get_auxdata(ctx, i)))
        return *kept;
    std::optional<QString> text = textArg(argv[i]);
    sqlite3_set_auxdata(ctx, i, new std::optional<QString>(text),
                        [](void* p) { delete static_cast<std::optional<QString>*>(p); });
    return text;
}

NumberNls numericArg(sqlite3_context* ctx, int argc, Args argv, int i) {
    const NumberNls base = session(ctx).numberNls();
    if (argc <= i)
        return base;
    const std::optional<QString> nls = formatArg(ctx, argv, i);
    return nls ? parseNlsParameters(*nls, base) : base;
}

const DateLanguage& dateLanguageArg(sqlite3_context* ctx, int argc, Args argv, int i) {
    if (argc <= i)
        return session(ctx).dateLanguage();
    // the argument is nearly always a literal: read it once per statement
    if (const auto* kept = static_cast<const DateLanguage*>(sqlite3_get_auxdata(ctx, i)))
        return *kept;
    const DateLanguage* language = &session(ctx).dateLanguage();
    for (const auto& [name, value] : nlsParameterList(textArg(argv[i]).value_or(QString()))) {
        language =
            name == QLatin1String("NLS_DATE_LANGUAGE") ? oracle::dateLanguage(value) : nullptr;
        if (!language)
            raiseOra(12702, QStringLiteral("invalid NLS parameter string used in SQL function"));
    }
    // the languages live as long as the program: nothing to free
    sqlite3_set_auxdata(ctx, i, const_cast<DateLanguage*>(language), nullptr);
    return *language;
}

std::optional<DateUnit> dateUnitArg(sqlite3_context* ctx, int argc, Args argv, int i) {
    if (argc <= i)
        return DateUnit::Day;
    if (const auto* kept = static_cast<const std::optional<DateUnit>*>(sqlite3_get_auxdata(ctx, i)))
        return *kept;
    const std::optional<QString> text = textArg(argv[i]);
    const std::optional<DateUnit> unit = text ? std::optional(dateUnit(*text)) : std::nullopt;
    sqlite3_set_auxdata(ctx, i, new std::optional<DateUnit>(unit),
                        [](void* p) { delete static_cast<std::optional<DateUnit>*>(p); });
    return unit;
}

QString dateFormatArg(sqlite3_context* ctx, int argc, Args argv) {
    if (argc < 2)
        return session(ctx).dateFormat();
    return formatArg(ctx, argv, 1).value_or(QString());
}

// Session date from text or a date already.
std::optional<double> dateArg(sqlite3_context* ctx, sqlite3_value* v) {
    return numberOrParsed(v, [ctx](const QString& s) {
        return parseDate(s, session(ctx).dateFormat(), session(ctx).dateLanguage());
    });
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

// A position or count taken from a number, kept where an int holds it (a text is never longer):
// converting a huge or undefined double would be undefined behaviour.
int clampedInt(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -1e9, 1e9));
}

void raiseOutOfRange(double value) {
    raiseOra(1428, QStringLiteral("argument '%1' is out of range").arg(numberText(value)));
}

} // namespace nexar::oracle::sqlfn
