/*
 * ROLLUP and CUBE are translated by joining a small table of level masks, so each source row is
 * grouped once per level. Bit i of a level's mask says whether rolled-up expression i keeps its
 * value or turns NULL there. beginGrouping translates the keys and builds the masks. The other
 * helpers print the levels table, the GROUP BY list and an ORDER BY in Oracle's subtotal order.
 * grouped and groupingFunction rewrite select-list expressions and GROUPING() calls against the
 * Grouping that grouping_ points at during the block.
 */
#include "platform/db/oracle/translator/TranslatorImpl.h"

namespace nexar::db::oracle::translator {

namespace {

// Past this many CUBE columns the levels table alone would outgrow any report.
constexpr int kMaxCubeColumns = 12;

// Column M of the levels table, joined in as "$G".
const QString kLevel = QStringLiteral("\"$G\".\"M\"");

QString kept(const Typed& value, std::size_t i) {
    // Example: for i = 1 and mask 1, bit 2 is clear, so the value is NULL on that level.
    return QStringLiteral("CASE WHEN %1 & %2 THEN %3 END").arg(kLevel).arg(1 << i).arg(value.sql);
}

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
    // Twelve CUBE columns already mean 4096 levels, and each source row is repeated once per
    // level.
    const int n = static_cast<int>(g.rolled.size());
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
    // Remembered so that GROUPING() is honoured only in the block that owns this grouping.
    g.scope = &scope;
}

QString Translator::groupingLevels(const Grouping& g) {
    QStringList levels;
    for (int mask : g.masks)
        levels << QStringLiteral("SELECT %1%2").arg(mask).arg(levels.isEmpty() ? " AS \"M\"" : "");
    return QLatin1Char('(') + levels.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") AS \"$G\"");
}

QString Translator::groupByText(const Grouping& g) {
    // The level leads the GROUP BY so that every level forms its own groups, even where the rolled
    // values would match across levels.
    QStringList terms{kLevel};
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
    for (std::size_t i = 0; i < g.rolled.size(); ++i)
        terms << QStringLiteral("(%1 & %2) = 0").arg(kLevel).arg(1 << i)
              << kept(g.rolled[i], i) + QStringLiteral(" NULLS LAST");
    return terms.join(QStringLiteral(", "));
}

Typed Translator::grouped(const Expr& e, Scope& scope) {
    const Expr* outer = grouping_->bypass;
    const bool aggregate = isAggregate(e);
    // Saves the outer value and restores it afterwards, so nested calls work; inAggregate is reset
    // to false rather than restored.
    grouping_->bypass = &e;
    grouping_->inAggregate = aggregate;
    Typed t = expr(e, scope);
    grouping_->bypass = outer;
    grouping_->inAggregate = false;
    // Aggregates keep their own SQL because their arguments read the rows, not the groups.
    if (aggregate)
        return t;
    for (std::size_t i = 0; i < grouping_->rolled.size(); ++i)
        if (grouping_->rolled[i].sql == t.sql)
            return {kept(t, i), t.type};
    return t;
}

Typed Translator::groupingFunction(const Expr& e, Scope& scope) {
    arity(e, 1, 1);
    const QString sql = expr(*e.args[0], scope).sql;
    if (grouping_ && grouping_->scope == &scope) {
        for (std::size_t i = 0; i < grouping_->rolled.size(); ++i)
            if (grouping_->rolled[i].sql == sql)
                return {
                    // GROUPING(x) is 1 on levels where x is rolled up (its bit is clear) and 0
                    // where it keeps its value.
                    QStringLiteral("(CASE WHEN %1 & %2 THEN 0 ELSE 1 END)").arg(kLevel).arg(1 << i),
                    OType::Number};
        if (grouping_->plain.contains(sql))
            return {QStringLiteral("0"), OType::Number};
    }
    // Reached for an argument that is no grouping key, or for a call made outside the grouping
    // block.
    raiseOra(979, QStringLiteral("not a GROUP BY expression"));
}

} // namespace nexar::db::oracle::translator
