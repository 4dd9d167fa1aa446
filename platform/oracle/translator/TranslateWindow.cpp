/*
 * Turns Oracle's window clauses, analytic functions, LISTAGG and KEEP aggregates into SQLite text,
 * raising Oracle's errors for forms Oracle refuses. frameText builds the ROWS or RANGE BETWEEN
 * text from a window's two bounds. analytic emits either a plain SQLite window call or, for IGNORE
 * NULLS and FROM LAST, an ora_nonnull call that carries its own OVER clause through windowText.
 * listagg and keepAggregate pack their options into a flag string whose tail orderFlags fills with
 * two letters per ORDER BY key, and the keys' SQL follows as extra arguments.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

void Translator::refuseWindows(const Expr* e) {
    if (!e)
        return;
    if (e->over)
        raiseOra(30483, QStringLiteral("window functions are not allowed here"));
    for (const ExprPtr& a : e->args)
        refuseWindows(a.get());
}

namespace {

[[noreturn]] void missingWindowOrder() {
    raiseOra(30485, QStringLiteral("missing ORDER BY expression in the window clause"));
}

// The letter ora_keep knows each aggregate by.
char keepFunction(const QString& name) {
    // The letter becomes the second character of ora_keep's flags.
    static const struct {
        const char* name;
        char letter;
    } letters[] = {{"MIN", 'N'}, {"MAX", 'X'}, {"SUM", 'S'}, {"COUNT", 'C'}, {"AVG", 'V'}};
    for (const auto& l : letters)
        if (name == QLatin1String(l.name))
            return l.letter;
    // Zero marks a name with no KEEP form, which keepAggregate answers with ORA-00900.
    return 0;
}

} // namespace

// Example: RANGE BETWEEN 2 PRECEDING AND CURRENT ROW over ORDER BY a, b raises ORA-30486, while
// over ORDER BY a alone it yields "RANGE BETWEEN 2 PRECEDING AND CURRENT ROW". An empty ORDER BY
// raises ORA-30485 before any other check.
QString Translator::frameText(const Window& w, Scope& scope) {
    if (w.order.empty())
        missingWindowOrder();
    // RANGE with an offset measures along a single ORDER BY value (Oracle: ORA-30486)
    const auto hasOffset = [](const FrameBound& b) { return b.offset != nullptr; };
    if (w.range && w.order.size() > 1 && (hasOffset(w.start) || hasOffset(w.end)))
        raiseOra(30486, QStringLiteral("invalid window aggregation group in the window clause"));
    const auto bound = [&](const FrameBound& b) -> QString {
        switch (b.kind) {
        case FrameBound::Kind::UnboundedPreceding:
            return QStringLiteral("UNBOUNDED PRECEDING");
        case FrameBound::Kind::UnboundedFollowing:
            return QStringLiteral("UNBOUNDED FOLLOWING");
        case FrameBound::Kind::CurrentRow:
            return QStringLiteral("CURRENT ROW");
        case FrameBound::Kind::Preceding:
            return numeric(expr(*b.offset, scope)).sql + QStringLiteral(" PRECEDING");
        case FrameBound::Kind::Following:
            return numeric(expr(*b.offset, scope)).sql + QStringLiteral(" FOLLOWING");
        }
        return {};
    };
    // This check runs before bound() is called, so no offset expression is translated for a frame
    // that is refused.
    if (w.start.kind == FrameBound::Kind::UnboundedFollowing ||
        w.end.kind == FrameBound::Kind::UnboundedPreceding)
        raiseOra(30486, QStringLiteral("invalid window aggregation group in the window clause"));
    return (w.range ? QStringLiteral("RANGE BETWEEN ") : QStringLiteral("ROWS BETWEEN ")) +
           bound(w.start) + QStringLiteral(" AND ") + bound(w.end);
}

Typed Translator::analytic(const FunctionDef& def, const Expr& e, Scope& scope) {
    arity(e, def.minArgs, def.maxArgs);
    if (!e.over)
        raiseOra(30484, QStringLiteral("missing window clause (OVER) for this function"));
    // Any function whose row admits more than one argument is treated as an offset function and
    // needs an ORDER BY.
    const bool offsetFunction = def.maxArgs > 1; // LAG and LEAD read a row at a distance
    if (offsetFunction && e.over->order.empty())
        missingWindowOrder();
    std::vector<Typed> v = arguments(e, scope);
    convertArguments(def, v);
    // The third argument is LAG or LEAD's default; coercing it to the value's type keeps both
    // possible results of one type.
    if (v.size() == 3)
        coerceTo(v[2], v[0].type);
    // ora_nonnull counts only non-NULL values, so each value is wrapped in a one-element JSON
    // array to make every row count; json_extract with '$[0]' unwraps the chosen value, and a NULL
    // comes back as NULL. The true field marks the OVER clause as already written.
    if (e.fromLast && !e.ignoreNulls) {
        // counted from the frame's end, NULLs included: each value travels wrapped in a JSON
        // array, which is never NULL
        return {QStringLiteral("json_extract(ora_nonnull(json_array(%1), %2, 1)%3, '$[0]')")
                    .arg(v[0].sql, v[1].sql, windowText(*e.over, scope)),
                resultType(def, v), true};
    }
    // windowed stays false here: this text carries no OVER clause yet.
    if (!e.ignoreNulls)
        return {call(QString::fromLatin1(def.sqliteName), v), resultType(def, v)};
    // IGNORE NULLS: the n-th non-null value of a frame, over the rows before (LAG) or after
    // (LEAD) the current one, or the window's own frame
    const QString name = QString::fromLatin1(def.oracleName);
    const bool lag = name == QLatin1String("LAG"), lead = name == QLatin1String("LEAD");
    // Without an offset argument the nearest non-null value is taken.
    const QString n = v.size() > 1 ? v[1].sql : QStringLiteral("1");
    // Example: LAG(x, 2) IGNORE NULLS becomes ora_nonnull(x, 2, 1) over ROWS BETWEEN UNBOUNDED
    // PRECEDING AND 1 PRECEDING, which counts back from the row just before the current one.
    const bool fromEnd = lag || name == QLatin1String("LAST_VALUE") || e.fromLast;
    // An empty frame lets windowText use the window's own frame, as FIRST_VALUE and LAST_VALUE
    // require.
    QString frame;
    if (lag)
        frame = QStringLiteral("ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING");
    else if (lead)
        frame = QStringLiteral("ROWS BETWEEN 1 FOLLOWING AND UNBOUNDED FOLLOWING");
    QString sql = QStringLiteral("ora_nonnull(%1, %2, %3)")
                      .arg(v[0].sql, n, fromEnd ? QStringLiteral("1") : QStringLiteral("0")) +
                  windowText(*e.over, scope, frame);
    // coalesce puts the default in place of a NULL result.
    if (v.size() == 3)
        sql = QStringLiteral("coalesce(%1, %2)").arg(sql, v[2].sql);
    return {sql, resultType(def, v), true};
}

// Two letters per key: A or D, then F or L for where NULLs sort. Without a NULLS clause, NULLs go
// first exactly when the key is descending. Example: ORDER BY a DESC, b NULLS FIRST gives "DFAF".
// Each key's SQL is appended to keys in the same order.
QString Translator::orderFlags(const std::vector<OrderItem>& order, Scope& scope,
                               QStringList& keys) {
    QString flags;
    for (const OrderItem& o : order) {
        keys << expr(*o.expr, scope).sql;
        const bool nullsFirst =
            o.nulls == OrderItem::Nulls::Default ? o.desc : o.nulls == OrderItem::Nulls::First;
        flags += QLatin1Char(o.desc ? 'D' : 'A');
        flags += QLatin1Char(nullsFirst ? 'F' : 'L');
    }
    return flags;
}

// Example: LISTAGG(DISTINCT x, ',' ON OVERFLOW TRUNCATE WITH COUNT) WITHIN GROUP (ORDER BY y)
// gives the flags "DCAL". A missing delimiter is passed as NULL.
Typed Translator::listagg(const FunctionDef& def, const Expr& e, Scope& scope) {
    arity(e, def.minArgs, def.maxArgs);
    if (!e.keep.isEmpty())
        raiseOra(900, QStringLiteral("invalid SQL statement: KEEP not allowed with LISTAGG"));
    // the analytic form partitions only: the order is WITHIN GROUP's (Oracle: ORA-30487)
    if (e.over && (!e.over->order.empty() || e.over->hasFrame))
        raiseOra(30487, QStringLiteral("ORDER BY not allowed here"));
    QStringList args;
    const Typed value = text(expr(*e.args[0], scope));
    const QString delimiter =
        e.args.size() > 1 ? text(expr(*e.args[1], scope)).sql : QStringLiteral("NULL");
    QStringList keys;
    // DISTINCT or ALL, what an overflow does (Error, truncate with a Count, or Without), the order
    const QChar overflow = !e.truncateOverflow ? QLatin1Char('E')
                           : e.overflowCount   ? QLatin1Char('C')
                                               : QLatin1Char('W');
    const QString flags =
        QLatin1Char(e.distinct ? 'D' : 'A') + overflow + orderFlags(e.within, scope, keys);
    // The arguments follow this fixed order: flags, value, delimiter, overflow indicator, then
    // every order key.
    args << quoteText(flags) << value.sql << delimiter << quoteText(e.overflowIndicator) << keys;
    return {QString::fromLatin1(def.sqliteName) + QLatin1Char('(') +
                args.join(QStringLiteral(", ")) + QLatin1Char(')'),
            OType::Text};
}

// COUNT(*) passes the constant 1 as its value and skips the arity check. Example: MAX(sal) KEEP
// (DENSE_RANK LAST ORDER BY hired) becomes ora_keep('LXAL', sal, hired). COUNT is typed NUMBER,
// and every other aggregate takes its type from its function row.
Typed Translator::keepAggregate(const FunctionDef& def, const Expr& e, Scope& scope) {
    const QString name = e.path[0].toUpper();
    const char function = keepFunction(name);
    if (!function || e.keep.isEmpty())
        raiseOra(900, QStringLiteral("invalid SQL statement: %1 takes no WITHIN GROUP").arg(name));
    if (e.distinct)
        raiseOra(30482, QStringLiteral("DISTINCT option not allowed for this function"));
    std::vector<Typed> v;
    if (e.star) {
        v.push_back({QStringLiteral("1"), OType::Number});
    } else {
        arity(e, def.minArgs, def.maxArgs);
        v = arguments(e, scope);
        convertArguments(def, v);
    }
    QStringList keys;
    QString flags(QLatin1Char(e.keep == QLatin1String("FIRST") ? 'F' : 'L'));
    flags += QLatin1Char(function);
    flags += orderFlags(e.within, scope, keys);
    QStringList args;
    args << quoteText(flags) << v[0].sql << keys;
    return {QStringLiteral("ora_keep(") + args.join(QStringLiteral(", ")) + QLatin1Char(')'),
            function == 'C' ? OType::Number : resultType(def, v)};
}

} // namespace nexar::oracle::translator
