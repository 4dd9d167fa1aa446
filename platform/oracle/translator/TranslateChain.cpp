#include "platform/oracle/translator/TranslatorImpl.h"

#include <cmath>

#include <QRegularExpression>

namespace nexar::oracle::translator {

namespace {

// Up to this many operands a chain is written as Oracle reads it, left to right; a longer one
// is written as a balanced tree, so that SQLite's expression depth (1000) grows with the
// logarithm of its length instead of the length.
constexpr std::size_t kFlatOperands = 8;
// SQLite pushes each conjunct of a WHERE down into a view of the FROM clause as a chain one level
// deeper than the last: past these many, the rest go as one conjunct (the unary plus keeps SQLite
// from splitting it), which the planner reads as a whole.
constexpr std::size_t kPlannedConjuncts = 64;
// SQLite takes at most 127 arguments in one call.
constexpr qsizetype kConcatArguments = 100;

// Dates and year-to-month intervals are taken a step at a time.
bool isDate(const Typed& v) {
    return v.type == OType::Date || v.months;
}

[[noreturn]] void invalidInterval() {
    raiseOra(1867, QStringLiteral("the interval is invalid"));
}

// ora_concat over the parts, nested in groups when there are more than one call takes.
QString concatText(QStringList parts) {
    while (parts.size() > kConcatArguments) {
        QStringList groups;
        for (qsizetype i = 0; i < parts.size(); i += kConcatArguments)
            groups << QStringLiteral("ora_concat(") +
                          parts.mid(i, kConcatArguments).join(QStringLiteral(", ")) +
                          QLatin1Char(')');
        parts = groups;
    }
    return QStringLiteral("ora_concat(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The sum of terms[lo, hi), each subtracted where minus says, read the other way round where
// flip is set; the range's first term is added (its sign read so is plus).
QString signedSum(const std::vector<Typed>& terms, const std::vector<bool>& minus, std::size_t lo,
                  std::size_t hi, bool flip) {
    if (hi - lo == 1)
        return terms[lo].sql;
    const std::size_t mid = lo + (hi - lo) / 2;
    const QString left = signedSum(terms, minus, lo, mid, flip);
    const bool subtract = minus[mid] != flip;
    return (subtract ? QStringLiteral("ora_sub(") : QStringLiteral("ora_add(")) + left +
           QStringLiteral(", ") + signedSum(terms, minus, mid, hi, minus[mid]) + QLatin1Char(')');
}

QString product(const std::vector<Typed>& factors, std::size_t lo, std::size_t hi) {
    if (hi - lo == 1)
        return factors[lo].sql;
    const std::size_t mid = lo + (hi - lo) / 2;
    return QStringLiteral("ora_mul(") + product(factors, lo, mid) + QStringLiteral(", ") +
           product(factors, mid, hi) + QLatin1Char(')');
}

} // namespace

QString Translator::balanced(const QStringList& parts, const QString& op) {
    if (static_cast<std::size_t>(parts.size()) <= kFlatOperands)
        return parts.join(op);
    const qsizetype mid = parts.size() / 2;
    return QLatin1Char('(') + balanced(parts.mid(0, mid), op) + QLatin1Char(')') + op +
           QLatin1Char('(') + balanced(parts.mid(mid), op) + QLatin1Char(')');
}

QString Translator::conjunction(const QStringList& terms) {
    if (static_cast<std::size_t>(terms.size()) <= kPlannedConjuncts)
        return balanced(terms, QStringLiteral(" AND "));
    return balanced(terms.mid(0, kPlannedConjuncts), QStringLiteral(" AND ")) +
           QStringLiteral(" AND +(") +
           balanced(terms.mid(kPlannedConjuncts), QStringLiteral(" AND ")) + QLatin1Char(')');
}

Typed Translator::logical(const Expr& e, Scope& scope) {
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(e.args.size()));
    for (const ExprPtr& a : e.args)
        parts << expr(*a, scope).sql;
    const QString op = e.kind == Expr::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    return {QLatin1Char('(') + balanced(parts, op) + QLatin1Char(')'), OType::Number};
}

Typed Translator::binary(const Expr& e, Scope& scope) {
    std::vector<Typed> v;
    v.reserve(e.args.size());
    for (const ExprPtr& a : e.args)
        v.push_back(a->kind == Expr::Kind::Interval ? interval(*a) : expr(*a, scope));
    const QStringList& ops = e.path;
    auto opBefore = [&](std::size_t k) -> const QString& { return ops[qsizetype(k - 1)]; };
    Typed acc = v[0];
    std::size_t i = 1;
    while (i < v.size()) {
        const QString& op = opBefore(i);
        if (op == QLatin1String("||")) {
            QStringList parts{text(acc).sql};
            for (; i < v.size() && opBefore(i) == QLatin1String("||"); ++i)
                parts << text(v[i]).sql;
            acc = rolledUp({concatText(parts), OType::Text}, scope);
            continue;
        }
        // the run of + and -, or of *, from here; a date inside it is taken step by step
        const bool additive = op == QLatin1String("+") || op == QLatin1String("-");
        std::size_t end = i + 1;
        std::size_t stepsUntil = isDate(v[i]) ? i + 1 : i;
        for (; end < v.size(); ++end) {
            const QString& next = opBefore(end);
            if (additive ? next != QLatin1String("+") && next != QLatin1String("-")
                         : next != QLatin1String("*") || op != QLatin1String("*"))
                break;
            if (isDate(v[end]))
                stepsUntil = end + 1;
        }
        for (; i < end && (i < stepsUntil || end - i < kFlatOperands); ++i)
            acc = rolledUp(arithmetic(acc, opBefore(i), v[i]), scope);
        if (i == end)
            continue;
        // a long run of numbers: a balanced sum or product
        std::vector<Typed> terms;
        std::vector<bool> minus;
        for (std::size_t k = i; k < end; ++k) {
            terms.push_back(numeric(v[k]));
            minus.push_back(opBefore(k) == QLatin1String("-"));
        }
        if (isDate(acc)) {
            const QString sum = signedSum(terms, minus, 0, terms.size(), minus[0]);
            acc = {QStringLiteral("ora_date(") + acc.sql +
                       (minus[0] ? QStringLiteral(" - ") : QStringLiteral(" + ")) + sum +
                       QLatin1Char(')'),
                   OType::Date};
        } else {
            terms.insert(terms.begin(), numeric(acc));
            minus.insert(minus.begin(), false);
            acc = {additive ? signedSum(terms, minus, 0, terms.size(), false)
                            : product(terms, 0, terms.size()),
                   OType::Number};
        }
        i = end;
    }
    return acc;
}

Typed Translator::interval(const Expr& e) {
    static const QStringList units = {QStringLiteral("YEAR"),   QStringLiteral("MONTH"),
                                      QStringLiteral("DAY"),    QStringLiteral("HOUR"),
                                      QStringLiteral("MINUTE"), QStringLiteral("SECOND")};
    const qsizetype first = units.indexOf(e.path[0]);
    const qsizetype last = e.path.size() > 1 ? units.indexOf(e.path[1]) : first;
    const bool months = first <= 1;
    if (last < first || (months && last > 1) || (!months && last < 2))
        raiseOra(30089, QStringLiteral("missing or invalid <datetime field>"));
    QString text = e.text.trimmed();
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    static const QRegularExpression separators(QStringLiteral("[-: ]"));
    const QStringList fields =
        text.split(months ? QRegularExpression(QStringLiteral("-")) : separators);
    if (fields.size() != last - first + 1)
        invalidInterval();
    // each field below the first within its unit: 12 months, 24 hours, 60 minutes and seconds
    static const double limits[] = {0, 12, 0, 24, 60, 60};
    static const double inDays[] = {0, 0, 1, 1.0 / 24, 1.0 / 1440, 1.0 / 86400};
    double value = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const qsizetype u = first + i;
        bool ok = false;
        const double f = fields[i].toDouble(&ok);
        const bool whole = u != 5 && fields[i].contains(QLatin1Char('.'));
        if (!ok || f < 0 || whole || (i > 0 && f >= limits[u]))
            invalidInterval();
        value += months ? (u == 0 ? f * 12 : f) : f * inDays[u];
    }
    if (negative)
        value = -value;
    Typed t{QString::number(value, 'g', 17), OType::Number};
    t.months = months;
    return t;
}

// An interval literal as Oracle prints it: its sign, the leading field padded to its precision
// (2 unless given), then the lower fields; seconds with their fraction's digits (6 unless given).
QString Translator::intervalText(const Expr& e) {
    const Typed t = interval(e);
    const double value = t.sql.toDouble();
    const QChar sign = value < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int leading = e.leadingPrecision >= 0 ? e.leadingPrecision : 2;
    auto padded = [](qint64 v, int width) {
        return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    };
    auto checkLeading = [&](qint64 v) {
        if (QString::number(v).size() > std::max(leading, 1))
            raiseOra(1873, QStringLiteral("the leading precision of the interval is too small"));
    };
    if (t.months) {
        const qint64 months = std::llround(std::fabs(value));
        // INTERVAL 'n' MONTH measures its precision in months
        checkLeading(e.path[0] == QLatin1String("MONTH") ? months : months / 12);
        return sign + padded(months / 12, leading) + QLatin1Char('-') + padded(months % 12, 2);
    }
    const bool seconds = e.path.last() == QLatin1String("SECOND");
    const int digits = seconds ? (e.secondsPrecision >= 0 ? e.secondsPrecision : 6) : 0;
    const qint64 scale = static_cast<qint64>(std::llround(std::pow(10.0, digits)));
    const qint64 scaled = std::llround(std::fabs(value) * 86400.0 * static_cast<double>(scale));
    const qint64 whole = scaled / scale;
    const qint64 days = whole / 86400;
    checkLeading(days);
    QString out = sign + padded(days, leading) + QLatin1Char(' ') +
                  padded(whole % 86400 / 3600, 2) + QLatin1Char(':') +
                  padded(whole % 3600 / 60, 2) + QLatin1Char(':') + padded(whole % 60, 2);
    if (digits > 0)
        out += QLatin1Char('.') + padded(scaled % scale, digits);
    return out;
}

Typed Translator::arithmetic(Typed a, const QString& op, Typed b) {
    if (a.months || b.months) {
        // a date plus or less a year-to-month interval, or the interval plus a date
        const bool sum = op == QLatin1String("+");
        if (b.months && a.type == OType::Date && (sum || op == QLatin1String("-")))
            return {QStringLiteral("ora_add_interval_months(%1, %2)")
                        .arg(a.sql, sum ? b.sql : QStringLiteral("-(%1)").arg(b.sql)),
                    OType::Date};
        if (a.months && b.type == OType::Date && sum)
            return {QStringLiteral("ora_add_interval_months(%1, %2)").arg(b.sql, a.sql),
                    OType::Date};
        raiseOra(30081, QStringLiteral("invalid data type for datetime/interval arithmetic"));
    }
    const bool aDate = a.type == OType::Date;
    const bool bDate = b.type == OType::Date;
    if (aDate && bDate && op == QLatin1String("+"))
        raiseOra(975, QStringLiteral("date + date not allowed"));
    // only a date plus or less days, or a date less a date, take a date
    if ((aDate || bDate) && (op == QLatin1String("*") || op == QLatin1String("/") ||
                             (op == QLatin1String("-") && bDate && !aDate)))
        inconsistentTypes(OType::Number, OType::Date);
    if (!aDate)
        a = numeric(a);
    if (!bDate)
        b = numeric(b);
    // A date plus days, or a date less days, is a date; a date less a date is days.
    const bool dateResult = (op == QLatin1String("+") && (aDate || bDate)) ||
                            (op == QLatin1String("-") && aDate && !bDate);
    const OType type = dateResult ? OType::Date : OType::Number;
    if (type == OType::Date) // Oracle refuses a date outside years 1 to 9999 (ORA-01841)
        return {QStringLiteral("ora_date(") + a.sql + QLatin1Char(' ') + op + QLatin1Char(' ') +
                    b.sql + QLatin1Char(')'),
                type};
    if (aDate && bDate) // days between two dates
        return {QLatin1Char('(') + a.sql + QStringLiteral(" - ") + b.sql + QLatin1Char(')'), type};
    // decimal results: 0.1 + 0.2 is 0.3, as Oracle's NUMBER answers
    static const QHash<QString, QString> functions = {
        {QStringLiteral("+"), QStringLiteral("ora_add(")},
        {QStringLiteral("-"), QStringLiteral("ora_sub(")},
        {QStringLiteral("*"), QStringLiteral("ora_mul(")},
        {QStringLiteral("/"), QStringLiteral("ora_div(")}};
    return {functions.value(op) + a.sql + QStringLiteral(", ") + b.sql + QLatin1Char(')'), type};
}

} // namespace nexar::oracle::translator
