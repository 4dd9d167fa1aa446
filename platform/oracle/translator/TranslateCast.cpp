/*
 * Translates Oracle datetime literals, CAST and EXTRACT into SQLite expressions. A date literal
 * becomes a numeric constant, produced by parseDate and typed Date. CAST picks a target class from
 * the type name and wraps the value in ora_ helpers. Its CASE guards call nexar_raise at run time
 * when a value does not fit. Type mismatches that can be seen during translation raise at once.
 * EXTRACT checks the field, converts its source to a date and passes a TIMESTAMP hint when the
 * source is written as one.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

#include "platform/oracle/functions/DateFormat.h"

#include <QRegularExpression>

namespace nexar::oracle::translator {

namespace {

enum class Target { Number, Text, FixedText, Date, Unknown };

// The lookup is exact; cast uppercases the name first, and any unlisted name gives Unknown, which
// cast reports as ORA-00902.
Target targetOf(const QString& type) {
    static const QHash<QString, Target> types = {
        {QStringLiteral("NUMBER"), Target::Number},
        {QStringLiteral("INTEGER"), Target::Number},
        {QStringLiteral("INT"), Target::Number},
        {QStringLiteral("SMALLINT"), Target::Number},
        {QStringLiteral("DECIMAL"), Target::Number},
        {QStringLiteral("NUMERIC"), Target::Number},
        {QStringLiteral("FLOAT"), Target::Number},
        {QStringLiteral("BINARY_DOUBLE"), Target::Number},
        {QStringLiteral("BINARY_FLOAT"), Target::Number},
        {QStringLiteral("VARCHAR2"), Target::Text},
        {QStringLiteral("VARCHAR"), Target::Text},
        {QStringLiteral("NVARCHAR2"), Target::Text},
        {QStringLiteral("CHAR"), Target::FixedText},
        {QStringLiteral("NCHAR"), Target::FixedText},
        {QStringLiteral("DATE"), Target::Date},
        {QStringLiteral("TIMESTAMP"), Target::Date},
    };
    return types.value(type, Target::Unknown);
}

// The value when the condition holds, else the failure Oracle reports.
QString failingWhen(const QString& condition, const QString& value, const QString& error) {
    // With condition "x > 5" and value "x" this gives CASE WHEN x > 5 THEN nexar_raise('...') ELSE
    // x END, so the value's SQL appears twice.
    return QStringLiteral("CASE WHEN %1 THEN nexar_raise(%2) ELSE %3 END")
        .arg(condition, quoteText(error), value);
}

// The path holds the type name, then its arguments: for NUMBER(5,2) it is {"NUMBER","5","2"}, and
// intPart(path, 1, 38) is 5; an absent or non-numeric entry such as "*" gives otherwise.
int intPart(const QStringList& path, int i, int otherwise) {
    bool ok = false;
    const int v = i < path.size() ? path[i].toInt(&ok) : 0;
    return ok ? v : otherwise;
}

[[noreturn]] void inconsistent(const char* expected, OType got) {
    // Callers pass only Date or Number, and any type other than Date prints as NUMBER.
    raiseOra(932, QStringLiteral("inconsistent datatypes: expected %1 got %2")
                      .arg(QLatin1String(expected),
                           QLatin1String(got == OType::Date ? "DATE" : "NUMBER")));
}

} // namespace

// "Literals: Datetime Literals": DATE 'YYYY-MM-DD' has no time; TIMESTAMP 'YYYY-MM-DD
// HH24:MI:SS[.FF]' is kept to the second, the precision of this database's dates.
Typed Translator::dateLiteral(const Expr& e) {
    static const QRegularExpression dateShape(QStringLiteral("^\\d{1,4}-\\d{1,2}-\\d{1,2}$"));
    static const QRegularExpression timestampShape(QStringLiteral(
        "^\\d{1,4}-\\d{1,2}-\\d{1,2}( \\d{1,2}:\\d{1,2}(:\\d{1,2}(\\.\\d{1,9})?)?)?$"));
    const bool timestamp = e.path[0] == QLatin1String("TIMESTAMP");
    QString text = e.text.trimmed();
    // A DATE literal with a time part fails here with ORA-01861, because the date shape allows no
    // time.
    if (!(timestamp ? timestampShape : dateShape).match(text).hasMatch())
        raiseOra(1861, QStringLiteral("literal does not match format string"));
    double days = 0;
    if (!timestamp) {
        days = parseDate(text, QStringLiteral("YYYY-MM-DD"));
    } else {
        const qsizetype fraction = text.indexOf(QLatin1Char('.'));
        // The fraction is dropped, so 10:20:30.75 is kept as 10:20:30.
        if (fraction > 0)
            text.truncate(fraction);
        const int colons = static_cast<int>(text.count(QLatin1Char(':')));
        // The colon count picks the format, and a single colon means hours and minutes only.
        days = parseDate(text, colons == 2   ? QStringLiteral("YYYY-MM-DD HH24:MI:SS")
                               : colons == 1 ? QStringLiteral("YYYY-MM-DD HH24:MI")
                                             : QStringLiteral("YYYY-MM-DD"));
    }
    // Seventeen significant digits are enough to write the double back exactly.
    return {QString::number(days, 'g', 17), OType::Date};
}

// "CAST": numbers round to the scale and must fit the precision (ORA-01438); texts must fit the
// length (ORA-25137) and CHAR pads with blanks; a text becomes a date in the session's format.
Typed Translator::cast(const Expr& e, Scope& scope) {
    const QString type = e.path[0].toUpper();
    const Target target = targetOf(type);
    Typed v = expr(*e.args[0], scope);
    switch (target) {
    case Target::Number: {
        if (v.type == OType::Date)
            inconsistent("NUMBER", OType::Date);
        v = numeric(v);
        // INTEGER, INT and SMALLINT round to scale 0 even without arguments.
        const bool whole = type == QLatin1String("INTEGER") || type == QLatin1String("INT") ||
                           type == QLatin1String("SMALLINT");
        const bool hasPrecision = e.path.size() > 1 && e.path[1] != QLatin1String("*");
        // Any argument implies a scale, defaulting to 0: NUMBER(5) rounds to whole numbers, while
        // a plain NUMBER is not rounded.
        const bool hasScale = whole || e.path.size() > 1;
        const int scale = whole ? 0 : intPart(e.path, 2, 0);
        // FLOAT neither rounds nor checks its precision.
        if (hasScale && type != QLatin1String("FLOAT"))
            v.sql = QStringLiteral("ora_round(%1, %2)").arg(v.sql).arg(scale);
        // For NUMBER(5,2) the value rounds to 2 places and then fails if abs is at least 1e3, so
        // 999.99 passes and 1000 raises ORA-01438; NUMBER(*,2) only rounds.
        if (hasPrecision && type != QLatin1String("FLOAT")) {
            const int precision = intPart(e.path, 1, 38);
            v.sql = failingWhen(
                QStringLiteral("abs(%1) >= 1e%2").arg(v.sql).arg(precision - scale), v.sql,
                QStringLiteral("ORA-01438: value larger than specified precision allowed for "
                               "this column"));
        }
        return {v.sql, OType::Number};
    }
    case Target::Text:
    case Target::FixedText: {
        // VARCHAR2 without a length raises ORA-00906, while CHAR defaults to length 1.
        if (target == Target::Text && e.path.size() < 2)
            raiseOra(906, QStringLiteral("missing left parenthesis"));
        const int length = intPart(e.path, 1, 1);
        // Numbers are wrapped in ora_to_char, and dates become text through text() below.
        if (v.type == OType::Number)
            v = {QStringLiteral("ora_to_char(") + v.sql + QLatin1Char(')'), OType::Text};
        v = text(v);
        // CAST('abc' AS VARCHAR2(2)) raises ORA-25137 when the statement runs.
        QString sql = failingWhen(QStringLiteral("ora_length(%1) > %2").arg(v.sql).arg(length),
                                  v.sql, QStringLiteral("ORA-25137: Data value out of range"));
        if (target == Target::FixedText)
            sql = QStringLiteral("ora_rpad(%1, %2)").arg(sql).arg(length);
        return {sql, OType::Text};
    }
    case Target::Date:
        if (v.type == OType::Number)
            inconsistent("DATE", OType::Number);
        // A null keeps its SQL unchanged but is now typed as a date.
        if (v.type == OType::Null)
            return {v.sql, OType::Date};
        // Text or unknown values go through ora_to_date, and a date passes unchanged.
        convertTo(v, OType::Date);
        return v;
    case Target::Unknown:
        break;
    }
    // Only the Unknown target reaches this point; every other case has already returned or raised.
    raiseOra(902, QStringLiteral("invalid datatype"));
}

// EXTRACT(part FROM value): a DATE has no HOUR, MINUTE or SECOND; a TIMESTAMP has.
Typed Translator::extract(const Expr& e, Scope& scope) {
    static const QStringList parts = {QStringLiteral("YEAR"),   QStringLiteral("MONTH"),
                                      QStringLiteral("DAY"),    QStringLiteral("HOUR"),
                                      QStringLiteral("MINUTE"), QStringLiteral("SECOND")};
    const QString part = e.text.toUpper();
    Typed v = expr(*e.args[0], scope);
    // A number source is refused, while text is accepted and converted to a date just below.
    if (!parts.contains(part) || v.type == OType::Number)
        raiseOra(30076, QStringLiteral("invalid extract field for extract source"));
    convertTo(v, OType::Date);
    const Expr& source = *e.args[0];
    // The hint is given only when the source is written as a TIMESTAMP literal or as CAST AS
    // TIMESTAMP; a column or any other expression counts as a DATE.
    const bool timestamp =
        (source.kind == Expr::Kind::DateLiteral || source.kind == Expr::Kind::Cast) &&
        source.path[0].toUpper() == QLatin1String("TIMESTAMP");
    // EXTRACT(HOUR FROM TIMESTAMP '...') becomes ora_extract('HOUR', <number>, 'TIMESTAMP').
    return {
        QStringLiteral("ora_extract(%1, %2%3)")
            .arg(quoteText(part), v.sql, timestamp ? QStringLiteral(", 'TIMESTAMP'") : QString()),
        OType::Number};
}

} // namespace nexar::oracle::translator
