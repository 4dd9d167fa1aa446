/*
 * Checks Oracle's grouping rules on a parsed query block before translation. checkGrouping decides
 * whether the block is grouped and splits its GROUP BY, ROLLUP and GROUPING SETS entries into
 * resolved key columns and other key expressions. It then walks the select list, HAVING and ORDER
 * BY through requireGrouped, which raises ORA-00937 or ORA-00979 on a column that is neither a key
 * nor inside an aggregate. requireGroupedInside carries the check into subqueries, and sameExpr
 * decides when an expression matches a key expression.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

#include <algorithm>

namespace nexar::oracle::translator {

namespace {

// Windows are compared by presence only: an analytic call is checked through its parts.
bool sameWindow(const Window* a, const Window* b) {
    return (a == nullptr) == (b == nullptr);
}

bool sameList(const std::vector<ExprPtr>& a, const std::vector<ExprPtr>& b,
              const std::function<bool(const Expr&, const Expr&)>& same) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(*a[i], *b[i]))
            return false;
    return true;
}

} // namespace

bool Translator::isAggregateCall(const Expr& e) {
    // A call with an OVER clause is analytic and never counts here, nor does a qualified name; the
    // name is looked up upper-cased, and only the first built-in row's rule decides.
    if (e.kind != Expr::Kind::Func || e.over || e.path.size() != 1)
        return false;
    const std::span<const FunctionDef> rows = builtinFunctions(e.path[0].toUpper());
    if (rows.empty())
        return false;
    const FunctionRule rule = rows.front().rule;
    return rule == FunctionRule::Aggregate || rule == FunctionRule::Count ||
           rule == FunctionRule::Listagg || rule == FunctionRule::Grouping;
}

bool Translator::containsAggregate(const Expr& e) {
    if (isAggregateCall(e))
        return true;
    if (e.kind == Expr::Kind::Subquery || e.kind == Expr::Kind::Exists)
        return false; // a block of its own
    for (const ExprPtr& a : e.args)
        if (containsAggregate(*a))
            return true;
    // An analytic call is not itself an aggregate, but an aggregate in its arguments, PARTITION BY
    // or ORDER BY still makes the block grouped.
    if (e.over) {
        for (const ExprPtr& p : e.over->partition)
            if (containsAggregate(*p))
                return true;
        for (const OrderItem& o : e.over->order)
            if (containsAggregate(*o.expr))
                return true;
    }
    return false;
}

// Nesting of plain aggregates: MAX(SUM(X)) gives 2 and SUM(X) + 1 gives 1; subqueries, EXISTS and
// analytic calls count 0 and hide whatever lies inside them.
int Translator::aggregateDepth(const Expr& e) {
    if (e.kind == Expr::Kind::Subquery || e.kind == Expr::Kind::Exists || e.over)
        return 0;
    int depth = 0;
    for (const ExprPtr& a : e.args)
        if (a)
            depth = std::max(depth, aggregateDepth(*a));
    return depth + (isAggregateCall(e) ? 1 : 0);
}

// The same expression as written, columns compared by what they name: T.X and X are one column.
bool Translator::sameExpr(const Expr& a, const Expr& b, Scope& scope) {
    if (a.kind != b.kind || a.text != b.text || a.negated != b.negated ||
        a.distinct != b.distinct || a.star != b.star || a.hasOperand != b.hasOperand ||
        a.hasElse != b.hasElse)
        return false;
    switch (a.kind) {
    case Expr::Kind::Column: {
        const Resolved ra = resolveColumn(a, scope, false);
        const Resolved rb = resolveColumn(b, scope, false);
        // When either side does not resolve, the written paths must be exactly equal.
        if (!ra.scope || !rb.scope)
            return a.path == b.path;
        return ra.scope == rb.scope && ra.source == rb.source && ra.column == rb.column;
    }
    case Expr::Kind::Subquery:
    case Expr::Kind::Exists:
        return false;
    case Expr::Kind::Func:
        // Function names compare case-insensitively and windows on presence only, so SUM(X) OVER
        // () matches SUM(X) OVER (PARTITION BY Y).
        if (a.path.join(QLatin1Char('.')).toUpper() != b.path.join(QLatin1Char('.')).toUpper() ||
            !sameWindow(a.over.get(), b.over.get()))
            return false;
        break;
    default:
        break;
    }
    // Any other expression carrying a subquery, such as IN (subquery), never matches.
    if (a.sub || b.sub)
        return false;
    return sameList(a.args, b.args,
                    [&](const Expr& x, const Expr& y) { return sameExpr(x, y, scope); });
}

void Translator::requireGrouped(const Expr& e, Scope& scope, const GroupKeys& keys) {
    if (e.kind == Expr::Kind::Column) {
        const Resolved r = resolveColumn(e, scope, false);
        if (r.scope != &scope)
            return; // a column of an outer block, or a routine called without parentheses
        // A column passes when it resolves to the same source and column as a grouped column,
        // however it is qualified.
        for (const Resolved& k : keys.columns)
            if (k.scope == r.scope && k.source == r.source && k.column == r.column)
                return;
        // With no keys at all, the block is grouped only by its aggregates and the single-group
        // error applies; otherwise the column is missing from GROUP BY.
        if (keys.exprs.empty() && keys.columns.empty())
            raiseOra(937, QStringLiteral("not a single-group group function"));
        raiseOra(979, QStringLiteral("not a GROUP BY expression"));
    }
    // A whole expression matching a key expression is grouped even when its columns are not, e.g.
    // GROUP BY X + 1 allows X + 1 in the select list.
    for (const Expr* k : keys.exprs)
        if (sameExpr(e, *k, scope))
            return;
    switch (e.kind) {
    case Expr::Kind::Subquery:
    case Expr::Kind::Exists:
        return requireGroupedInside(*e.sub, scope, keys, {});
    case Expr::Kind::Func:
        // An aggregate's arguments are read per row of the group, so they are not checked.
        if (isAggregateCall(e))
            return;
        if (e.over) {
            for (const ExprPtr& p : e.over->partition)
                requireGrouped(*p, scope, keys);
            for (const OrderItem& o : e.over->order)
                requireGrouped(*o.expr, scope, keys);
        }
        break;
    default:
        break;
    }
    if (e.sub) // IN (subquery)
        requireGroupedInside(*e.sub, scope, keys, {});
    // X + 1 + 2 is (X + 1) + 2: a grouped X + 1 covers the chain's first operands
    std::size_t covered = 0;
    if (e.kind == Expr::Kind::Binary) {
        for (const Expr* k : keys.exprs) {
            const std::size_t n = k->args.size();
            // With GROUP BY X + 1, the expression X + 1 + 2 has args X, 1, 2 and operators +, +;
            // the key has args X, 1 and operator +, so n is 2, the operator prefix and both
            // operands match, covered becomes 2 and only the literal 2 is checked. A key must be
            // shorter than the chain and longer than what is already covered.
            if (k->kind != Expr::Kind::Binary || n <= covered || n >= e.args.size() ||
                k->path != e.path.mid(0, static_cast<qsizetype>(n - 1)))
                continue;
            std::size_t same = 0;
            while (same < n && sameExpr(*k->args[same], *e.args[same], scope))
                ++same;
            if (same == n)
                covered = n;
        }
    }
    for (std::size_t i = covered; i < e.args.size(); ++i)
        requireGrouped(*e.args[i], scope, keys);
}

// A subquery of a grouped block sees one row per group: the block's columns it names must be
// grouped too. Those qualified by an alias of the block that the subquery does not hide are
// checked; an aggregate's arguments in the subquery are left alone.
void Translator::requireGroupedInside(const Select& sub, Scope& scope, const GroupKeys& keys,
                                      QStringList hidden) {
    for (const Select* part = &sub; part; part = part->setNext.get()) {
        QStringList partHidden = hidden;
        for (const FromItem& f : part->from)
            partHidden << (f.alias.isEmpty() && !f.table.isEmpty() ? f.table.last() : f.alias);
        std::function<void(const Expr&)> walk = [&](const Expr& e) {
            // Only qualified columns whose qualifier is not hidden and that resolve into the
            // grouped block itself are checked; unqualified names are left to the subquery's own
            // tables.
            if (e.kind == Expr::Kind::Column && e.path.size() >= 2 &&
                !partHidden.contains(e.path[e.path.size() - 2])) {
                if (resolveColumn(e, scope, false).scope == &scope)
                    requireGrouped(e, scope, keys);
                return;
            }
            if (isAggregateCall(e))
                return;
            if (e.sub)
                requireGroupedInside(*e.sub, scope, keys, partHidden);
            for (const ExprPtr& a : e.args)
                walk(*a);
        };
        for (const SelectItem& item : part->items)
            if (item.expr)
                walk(*item.expr);
        for (const FromItem& f : part->from)
            if (f.on)
                walk(*f.on);
        for (const Expr* e : {part->where.get(), part->having.get()})
            if (e)
                walk(*e);
        for (const ExprPtr& g : part->groupBy)
            walk(*g);
    }
}

void Translator::checkGrouping(const Select& s, Scope& scope,
                               const std::vector<OutputColumn>& outs) {
    // A block is grouped by any grouping clause, by HAVING, or by an aggregate in the select list;
    // ORDER BY counts only outside a compound query.
    bool grouped = !s.groupBy.empty() || !s.rollup.empty() || !s.groupingSets.empty() || s.having;
    for (const SelectItem& item : s.items)
        grouped = grouped || (item.expr && containsAggregate(*item.expr));
    if (!s.setNext)
        for (const OrderItem& o : s.orderBy)
            grouped = grouped || containsAggregate(*o.expr);
    if (!grouped)
        return;
    GroupKeys keys;
    // Keys that resolve to a column are kept resolved so T.X and X match; everything else is
    // compared as an expression through sameExpr.
    const auto addKey = [&](const ExprPtr& g) {
        const Resolved r =
            g->kind == Expr::Kind::Column ? resolveColumn(*g, scope, false) : Resolved();
        if (r.scope)
            keys.columns.push_back(r);
        else
            keys.exprs.push_back(g.get());
    };
    for (const ExprPtr& g : s.groupBy)
        addKey(g);
    for (const ExprPtr& g : s.rollup)
        addKey(g);
    for (const std::vector<ExprPtr>& set : s.groupingSets)
        for (const ExprPtr& g : set)
            addKey(g);
    for (const SelectItem& item : s.items) {
        if (!item.isStar)
            requireGrouped(*item.expr, scope, keys);
    }
    if (s.having)
        requireGrouped(*s.having, scope, keys);
    if (s.setNext)
        return; // a compound's ORDER BY names result columns only
    for (const OrderItem& o : s.orderBy) {
        const Expr& e = *o.expr;
        // A number is a select list position, and a bare name equal to an output column is an
        // alias; neither is checked again.
        if (e.kind == Expr::Kind::Number)
            continue;
        bool alias = false;
        if (e.kind == Expr::Kind::Column && e.path.size() == 1)
            for (const OutputColumn& c : outs)
                alias = alias || c.name == e.path[0];
        if (!alias)
            requireGrouped(e, scope, keys);
    }
}

} // namespace nexar::oracle::translator
