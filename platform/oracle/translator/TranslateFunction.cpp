/*
 * Translates function calls into SQLite SQL with an Oracle result type. function() sends PRIOR and
 * CONNECT_BY_ROOT to hierarchicalOperator and looks single-part names up in the builtin table. It
 * falls back to functions in the catalogue, and marks nested aggregates with OVER (). builtin()
 * switches on the first table row's rule for forms that need their own SQL. Otherwise it checks
 * arity, translates the arguments and picks a row by the first argument's type, then converts the
 * arguments and derives the type with convertArguments and resultType.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

namespace {

// The row of a name that takes a first argument of this type.
const FunctionDef& rowFor(std::span<const FunctionDef> rows, OType first) {
    // Returns the first row that takes any type, or whose Date flag agrees with whether the first
    // argument is a Date. Example: for rows [Date, Other], a DATE argument picks Date and a NUMBER
    // argument picks Other. If no row matches, the last row is used.
    for (const FunctionDef& def : rows) {
        if (def.when == FirstArgument::Any ||
            (def.when == FirstArgument::Date) == (first == OType::Date))
            return def;
    }
    return rows.back();
}

bool dependsOnFirstArgument(std::span<const FunctionDef> rows) {
    // Only the first row is consulted, so rows that depend on the type must come before any Any
    // row.
    return rows.front().when != FirstArgument::Any;
}

} // namespace

void Translator::arity(const Expr& e, std::size_t min, std::size_t max) {
    if (e.args.size() < min)
        raiseOra(938, QStringLiteral("not enough arguments for function"));
    if (e.args.size() > max)
        raiseOra(939, QStringLiteral("too many arguments for function"));
}

Typed Translator::function(const Expr& e, Scope& scope) {
    // Example: pkg.fn gives 'PKG.FN'. Only one-part names are looked up among the builtins, so a
    // qualified call always goes to the catalogue.
    const QString name = e.path.join(QLatin1Char('.')).toUpper();
    if (name == QLatin1String("PRIOR") || name == QLatin1String("CONNECT_BY_ROOT"))
        return hierarchicalOperator(e, scope);
    const std::span<const FunctionDef> rows =
        e.path.size() == 1 ? builtinFunctions(name) : std::span<const FunctionDef>();
    if (!rows.empty()) {
        const FunctionRule rule = rows.front().rule;
        // WITHIN GROUP and KEEP are accepted only by the Count, Aggregate and Listagg rules.
        if ((!e.within.empty() || !e.keep.isEmpty()) && rule != FunctionRule::Count &&
            rule != FunctionRule::Aggregate && rule != FunctionRule::Listagg)
            raiseOra(900, QStringLiteral("invalid SQL statement: %1 takes no WITHIN GROUP or KEEP")
                              .arg(name));
        if (e.ignoreNulls && rule != FunctionRule::Analytic)
            raiseOra(
                907,
                QStringLiteral("missing right parenthesis: %1 takes no IGNORE NULLS").arg(name));
        Typed t = builtin(rows, e, scope);
        if (!e.over && isAggregateCall(e) && aggregateDepth(e) > 1) {
            // MAX(SUM(x)): the outer aggregate runs over the groups, which give one row
            if (aggregateDepth(e) > 2)
                raiseOra(935, QStringLiteral("group function is nested too deeply"));
            if (!groupedBlock_)
                raiseOra(978, QStringLiteral("nested group function without GROUP BY"));
            t.sql += QStringLiteral(" OVER ()");
            // Tells the caller that the statement contains a nested aggregate.
            nestedAggregates_ = true;
        }
        // A rule that attached its own OVER sets windowed so that a second one is not appended.
        // The flag is cleared so it does not reach the caller.
        if (e.over && !t.windowed)
            t.sql += windowText(*e.over, scope);
        t.windowed = false;
        return t;
    }
    if (e.over)
        raiseOra(904, QStringLiteral("%1: invalid identifier").arg(sqlite::quoteIdentifier(name)));
    // Only a catalogue routine marked as a function can be called, and it is emitted under its
    // quoted catalogue name with its result type.
    const Catalog::Routine* routine = catalog_.routine(name);
    if (!routine || !routine->isFunction)
        raiseOra(904, QStringLiteral("%1: invalid identifier").arg(pathText(e.path)));
    return {call(sqlite::quoteIdentifier(routine->name), arguments(e, scope)), routine->result};
}

Typed Translator::builtin(std::span<const FunctionDef> rows, const Expr& e, Scope& scope) {
    const FunctionDef& first = rows.front();
    switch (first.rule) {
    case FunctionRule::Decode:
        return decode(e, scope);
    case FunctionRule::Count:
        if (!e.keep.isEmpty() || !e.within.empty())
            return keepAggregate(first, e, scope);
        // COUNT(*) skips the arity check.
        if (e.star)
            return {QStringLiteral("count(*)"), OType::Number};
        arity(e, first.minArgs, first.maxArgs);
        return {aggregate(first, e, scope).sql, OType::Number};
    case FunctionRule::Aggregate:
        // Example: PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY sal DESC) becomes sqliteName(sal,
        // 0.5, 1). The ordered value comes first and the direction flag comes last.
        if (first.minArgs == 3 &&
            QLatin1String(first.oracleName).startsWith(QLatin1String("PERCENTILE_"))) {
            // PERCENTILE_CONT(p) WITHIN GROUP (ORDER BY x [DESC])
            arity(e, 1, 1);
            if (e.within.size() != 1 || !e.keep.isEmpty())
                raiseOra(30491, QStringLiteral("missing ORDER BY clause"));
            const Typed p = numeric(expr(*e.args[0], scope));
            const Typed x = numeric(expr(*e.within[0].expr, scope));
            if (x.type == OType::Date || x.type == OType::Text)
                inconsistentTypes(OType::Number, x.type);
            return {QStringLiteral("%1(%2, %3, %4)")
                        .arg(QLatin1String(first.sqliteName), x.sql, p.sql,
                             e.within[0].desc ? QStringLiteral("1") : QStringLiteral("0")),
                    OType::Number};
        }
        if (!e.keep.isEmpty() || !e.within.empty())
            return keepAggregate(first, e, scope);
        arity(e, first.minArgs, first.maxArgs);
        return aggregate(first, e, scope);
    case FunctionRule::Ranking:
        arity(e, first.minArgs, first.maxArgs);
        if (!e.over)
            raiseOra(30484, QStringLiteral("missing window clause (OVER) for this function"));
        // The arguments are counted but not translated. The call is emitted without them.
        return {QString::fromLatin1(first.sqliteName) + QStringLiteral("()"), OType::Number};
    case FunctionRule::Analytic:
        return analytic(first, e, scope);
    case FunctionRule::Listagg:
        return listagg(first, e, scope);
    case FunctionRule::Grouping:
        return groupingFunction(e, scope);
    case FunctionRule::ConnectByPath:
        return hierarchicalOperator(e, scope);
    case FunctionRule::RatioToReport: {
        arity(e, 1, 1);
        if (!e.over)
            raiseOra(30484, QStringLiteral("missing window clause (OVER) for this function"));
        if (!e.over->order.empty() || e.over->hasFrame)
            raiseOra(30487, QStringLiteral("ORDER BY not allowed here"));
        const QString value = numeric(expr(*e.args[0], scope)).sql;
        // The OVER clause sits inside around ora_sum. windowed stops function() from adding
        // another one.
        Typed t{QStringLiteral("ora_div(%1, ora_sum(%1)%2)").arg(value, windowText(*e.over, scope)),
                OType::Number};
        t.windowed = true;
        return t;
    }
    case FunctionRule::Lnnvl:
        arity(e, 1, 1);
        // A NULL condition falls through to ELSE, so LNNVL gives 1 for false or unknown and 0 for
        // true.
        return {QStringLiteral("(CASE WHEN ") + expr(*e.args[0], scope).sql +
                    QStringLiteral(" THEN 0 ELSE 1 END)"),
                OType::Number};
    default:
        break;
    }
    // First checked against the widest bounds of all rows, before any argument is translated.
    // After a row is chosen, its own bounds are checked again.
    int fewest = first.minArgs, most = first.maxArgs;
    for (const FunctionDef& row : rows) {
        fewest = std::min(fewest, row.minArgs);
        most = std::max(most, row.maxArgs);
    }
    arity(e, fewest, most);
    std::vector<Typed> v = arguments(e, scope);
    const FunctionDef& def =
        dependsOnFirstArgument(rows) && !v.empty() ? rowFor(rows, v[0].type) : first;
    arity(e, def.minArgs, def.maxArgs);
    const QString sqlName = QString::fromLatin1(def.sqliteName ? def.sqliteName : "");
    switch (def.rule) {
    case FunctionRule::Nvl:
        // The second argument is converted to the first argument's type. The result takes the
        // first known type.
        coerceTo(v[1], v[0].type);
        return {call(sqlName, v), firstKnown(v)};
    case FunctionRule::Nvl2: {
        // the third argument converted to the second one's type
        std::vector<Typed> results{v[1], v[2]};
        // When the second argument is a NULL literal, the result takes the third argument's type.
        const OType type = v[1].type == OType::Null
                               ? v[2].type
                               : convertToFirst(results, {e.args[1].get(), e.args[2].get()});
        return {QStringLiteral("CASE WHEN ") + v[0].sql + QStringLiteral(" IS NOT NULL THEN ") +
                    results[0].sql + QStringLiteral(" ELSE ") + results[1].sql +
                    QStringLiteral(" END"),
                type};
    }
    case FunctionRule::Coalesce: {
        // one data type throughout: no conversion between classes
        std::vector<const Expr*> exprs;
        for (const ExprPtr& a : e.args)
            exprs.push_back(a.get());
        requireOneClass(v, exprs);
        return {call(sqlName, v), firstKnown(v)};
    }
    case FunctionRule::Nullif:
        // Both are coerced together, and the result keeps the first argument's type.
        coerce(v[0], v[1]);
        return {call(sqlName, v), v[0].type};
    case FunctionRule::GreatestLeast:
        // Oracle compares in the first argument's type: GREATEST('10', 9) is '9'
        for (std::size_t i = 1; i < v.size(); ++i) {
            // A text first argument turns every later argument into text. A Number mixed with a
            // Date raises inconsistent types. Anything else is converted to the first argument's
            // type. A single argument is returned unchanged.
            if (v[0].type == OType::Text) {
                v[i] = asText(v[i]);
            } else if ((v[0].type == OType::Number || v[0].type == OType::Date) &&
                       (v[i].type == OType::Number || v[i].type == OType::Date) &&
                       v[i].type != v[0].type) {
                inconsistentTypes(v[0].type, v[i].type);
            } else {
                coerceTo(v[i], v[0].type);
            }
        }
        if (v.size() == 1)
            return v[0];
        return {call(sqlName, v), v[0].type};
    case FunctionRule::ToChar:
        // TO_CHAR of text with no format is the text itself. Every other case falls through to the
        // generic conversion.
        if (v[0].type == OType::Text && v.size() == 1)
            return v[0];
        break;
    default:
        break;
    }
    convertArguments(def, v);
    return {call(sqlName, v), resultType(def, v)};
}

// conversionOf gives one letter per argument position: 't' for text, 'n' for number, 'd' for date.
// Any other letter leaves the argument as it is.
void Translator::convertArguments(const FunctionDef& def, std::vector<Typed>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        switch (conversionOf(def, i)) {
        case 't':
            args[i] = text(args[i]);
            break;
        case 'n':
            args[i] = numeric(args[i]);
            break;
        case 'd':
            convertTo(args[i], OType::Date);
            break;
        default:
            break;
        }
    }
}

OType Translator::resultType(const FunctionDef& def, const std::vector<Typed>& args) {
    switch (def.result) {
    case FunctionResult::Number:
        return OType::Number;
    case FunctionResult::Text:
        return OType::Text;
    case FunctionResult::Date:
        return OType::Date;
    case FunctionResult::FirstArgument:
        // With no arguments there is no first type, so the result is Unknown.
        return args.empty() ? OType::Unknown : args[0].type;
    case FunctionResult::FirstKnown:
        return firstKnown(args);
    }
    return OType::Unknown;
}

// Only the first argument is translated. Example: SUM(DISTINCT x) gives sqliteName(DISTINCT x),
// and its type comes from the row's result rule.
Typed Translator::aggregate(const FunctionDef& def, const Expr& e, Scope& scope) {
    std::vector<Typed> a{expr(*e.args[0], scope)};
    convertArguments(def, a);
    return {QString::fromLatin1(def.sqliteName) + QLatin1Char('(') +
                (e.distinct ? QStringLiteral("DISTINCT ") : QString()) + a[0].sql +
                QLatin1Char(')'),
            resultType(def, a)};
}

} // namespace nexar::oracle::translator
