/*
 * Translates ROLLUP, CUBE and GROUPING SETS into plain grouped SQL. beginGrouping or groupingSets
 * lists the rolled expressions and one bitmask per grouping level, bit i meaning rolled expression
 * i is kept. groupingLevels turns the masks into a derived table "$G" of level numbers and masks,
 * groupByText groups by the level and by each rolled expression masked to NULL where dropped, and
 * groupingOrder sorts subtotals after details. grouped, rolledUp and groupingFunction apply the
 * same masks while the select list is translated.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

namespace {

// Past this many CUBE columns the levels table alone would outgrow any report.
constexpr int kMaxCubeColumns = 12;
// Each expression of GROUPING SETS is a bit of the level's mask.
constexpr std::size_t kMaxGroupingColumns = 30;

const QString kLevel = QStringLiteral("\"$G\".\"M\"");

// The value where the current level keeps expression i, NULL where it rolls it up; e.g. i = 1
// tests M & 2.
QString kept(const Typed& value, std::size_t i) {
    return QStringLiteral("CASE WHEN %1 & %2 THEN %3 END").arg(kLevel).arg(1 << i).arg(value.sql);
}

// Unlike isAggregateCall, the name is looked up as written and analytic calls count too.
bool isAggregate(const Expr& e) {
    if (e.kind != Expr::Kind::Func || e.path.size() != 1)
        return false;
    const std::span<const FunctionDef> rows = builtinFunctions(e.path[0]);
    if (rows.empty())
        return false;
    const FunctionRule rule = rows.front().rule;
    return rule == FunctionRule::Count || rule == FunctionRule::Aggregate ||
           rule == FunctionRule::Listagg || rule == FunctionRule::Grouping;
}

} // namespace

void Translator::beginGrouping(const Select& s, Scope& scope, Grouping& g) {
    for (const ExprPtr& e : s.groupBy)
        g.plain << expr(*e, scope).sql;
    for (const ExprPtr& e : s.rollup)
        g.rolled.push_back(expr(*e, scope));
    g.scope = &scope;
    if (!s.groupingSets.empty()) {
        groupingSets(s, scope, g);
        return;
    }
    const int n = static_cast<int>(g.rolled.size());
    // ROLLUP's limit keeps every bit within the int mask.
    if (g.rolled.size() > kMaxGroupingColumns)
        raiseOra(900, QStringLiteral("invalid SQL statement: ROLLUP of more than %1 expressions "
                                     "not supported")
                          .arg(kMaxGroupingColumns));
    // CUBE is capped lower because it makes 2^n levels. Below, n = 2 gives CUBE masks 3, 2, 1, 0
    // and ROLLUP masks 3, 1, 0; bit 0 is the first expression, so ROLLUP drops the last
    // expressions first.
    if (s.cube && n > kMaxCubeColumns)
        raiseOra(900, QStringLiteral("invalid SQL statement: CUBE of more than %1 expressions not "
                                     "supported")
                          .arg(kMaxCubeColumns));
    // ROLLUP(a, b): (a, b), (a), (); CUBE(a, b): every subset, the fullest first
    if (s.cube)
        for (int mask = (1 << n) - 1; mask >= 0; --mask)
            g.masks.push_back(mask);
    else
        for (int kept = n; kept >= 0; --kept)
            g.masks.push_back((1 << kept) - 1);
}

void Translator::groupingSets(const Select& s, Scope& scope, Grouping& g) {
    for (const std::vector<ExprPtr>& set : s.groupingSets) {
        int mask = 0;
        for (const ExprPtr& e : set) {
            const Typed t = expr(*e, scope);
            std::size_t i = 0;
            // Expressions are matched by translated SQL, so one repeated across sets takes one
            // bit: GROUPING SETS ((A, B), (A), ()) gives rolled A, B and masks 3, 1, 0.
            while (i < g.rolled.size() && g.rolled[i].sql != t.sql)
                ++i;
            if (i == g.rolled.size()) {
                if (i >= kMaxGroupingColumns)
                    raiseOra(900, QStringLiteral("invalid SQL statement: GROUPING SETS of more "
                                                 "than %1 expressions not supported")
                                      .arg(kMaxGroupingColumns));
                g.rolled.push_back(t);
            }
            mask |= 1 << i;
        }
        g.masks.push_back(mask);
    }
}

// One row per grouping level: its number and its mask. Grouping by the number keeps a repeated
// grouping set apart, so its rows come twice, as in Oracle.
QString Translator::groupingLevels(const Grouping& g) {
    QStringList levels;
    // Masks 3, 1, 0 give (SELECT 0 AS "I", 3 AS "M" UNION ALL SELECT 1, 1 UNION ALL SELECT 2, 0)
    // AS "$G"; only the first row names the columns.
    for (std::size_t i = 0; i < g.masks.size(); ++i)
        levels << (i == 0 ? QStringLiteral("SELECT 0 AS \"I\", %1 AS \"M\"").arg(g.masks[0])
                          : QStringLiteral("SELECT %1, %2").arg(i).arg(g.masks[i]));
    return QLatin1Char('(') + levels.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") AS \"$G\"");
}

QString Translator::groupByText(const Grouping& g) {
    // The level number comes first so levels never merge; a rolled expression turned NULL by kept
    // makes all rows of that level one group for it.
    QStringList terms{QStringLiteral("\"$G\".\"I\"")};
    terms << g.plain;
    for (std::size_t i = 0; i < g.rolled.size(); ++i)
        terms << kept(g.rolled[i], i);
    return terms.join(QStringLiteral(", "));
}

// Oracle's usual output: each group's detail rows, then its subtotal; the grand total last.
QString Translator::groupingOrder(const Grouping& g) {
    QStringList terms;
    for (const QString& p : g.plain)
        terms << p + QStringLiteral(" NULLS LAST");
    // (M & bit) = 0 is false on levels keeping the expression, and false sorts first, so detail
    // rows precede the subtotal that drops it.
    for (std::size_t i = 0; i < g.rolled.size(); ++i)
        terms << QStringLiteral("(%1 & %2) = 0").arg(kLevel).arg(1 << i)
              << kept(g.rolled[i], i) + QStringLiteral(" NULLS LAST");
    return terms.join(QStringLiteral(", "));
}

Typed Translator::grouped(const Expr& e, Scope& scope) {
    // bypass points at e during its translation and is restored to the enclosing value afterwards;
    // inAggregate is set only while an aggregate itself is translated.
    const Expr* outer = grouping_->bypass;
    const bool aggregate = isAggregate(e);
    grouping_->bypass = &e;
    grouping_->inAggregate = aggregate;
    Typed t = expr(e, scope);
    grouping_->bypass = outer;
    grouping_->inAggregate = false;
    if (aggregate)
        return t;
    return rolledUp(t, scope);
}

Typed Translator::rolledUp(Typed t, Scope& scope) {
    // Only the block being grouped is masked, and never inside an aggregate's arguments, which see
    // the detail rows.
    if (!grouping_ || grouping_->scope != &scope || grouping_->inAggregate)
        return t;
    for (std::size_t i = 0; i < grouping_->rolled.size(); ++i)
        if (grouping_->rolled[i].sql == t.sql)
            return {kept(t, i), t.type};
    return t;
}

Typed Translator::groupingFunction(const Expr& e, Scope& scope) {
    if (e.path[0].toUpper() != QLatin1String("GROUPING_ID")) {
        arity(e, 1, 1);
        return {groupingBit(*e.args[0], scope), OType::Number};
    }
    // GROUPING of each argument as one bit, the first argument's the highest
    arity(e, 1, kMaxGroupingColumns);
    QStringList bits;
    // GROUPING_ID(A, B) is bit(A) * 2 + bit(B); the cap of 30 arguments keeps 1 << 29 within int.
    for (std::size_t i = 0; i < e.args.size(); ++i)
        bits << QStringLiteral("%1 * %2")
                    .arg(groupingBit(*e.args[i], scope))
                    .arg(1 << (e.args.size() - 1 - i));
    return {QLatin1Char('(') + bits.join(QStringLiteral(" + ")) + QLatin1Char(')'), OType::Number};
}

QString Translator::groupingBit(const Expr& arg, Scope& scope) {
    const QString sql = expr(arg, scope).sql;
    // A rolled expression gives 1 on levels that drop it and 0 where kept; a plain GROUP BY
    // expression is always kept, so 0. Anything else, or a call outside the grouped block, is
    // ORA-00979.
    if (grouping_ && grouping_->scope == &scope) {
        for (std::size_t i = 0; i < grouping_->rolled.size(); ++i)
            if (grouping_->rolled[i].sql == sql)
                return QStringLiteral("(CASE WHEN %1 & %2 THEN 0 ELSE 1 END)")
                    .arg(kLevel)
                    .arg(1 << i);
        if (grouping_->plain.contains(sql))
            return QStringLiteral("0");
    }
    raiseOra(979, QStringLiteral("not a GROUP BY expression"));
}

} // namespace nexar::oracle::translator
