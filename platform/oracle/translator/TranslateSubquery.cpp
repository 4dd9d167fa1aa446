#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

namespace {

bool hasWindow(const Expr& e) {
    if (e.over)
        return true;
    for (const ExprPtr& a : e.args)
        if (hasWindow(*a))
            return true;
    return false;
}

// ROWNUM limits the rows before an aggregate would see them: such a block keeps its own shape.
bool readsRownum(const Expr* e) {
    if (!e)
        return false;
    if (e->kind == Expr::Kind::Column && e->path.size() == 1 &&
        e->path[0] == QLatin1String("ROWNUM"))
        return true;
    for (const ExprPtr& a : e->args)
        if (readsRownum(a.get()))
            return true;
    return false;
}

} // namespace

// SQLite answers the first row of a subquery that has several; Oracle raises ORA-01427. A block
// that aggregates without GROUP BY has one row already; a plain one has its item wrapped in the
// ora_single aggregate; any other reads at most two rows through it.
Typed Translator::scalarSubquery(const Expr& e, Scope& scope) {
    const Select& s = *e.sub;
    const bool simple = !s.setNext && !s.distinct && s.groupBy.empty() && s.rollup.empty() &&
                        s.groupingSets.empty() && !s.having && s.with.empty() && !s.connectBy &&
                        s.orderBy.empty() && s.items.size() == 1 && !s.items[0].isStar &&
                        !readsRownum(s.where.get());
    const bool aggregated = simple && containsAggregate(*s.items[0].expr);
    const bool wrapItem = simple && !aggregated && !hasWindow(*s.items[0].expr);
    singleRowItem_ = wrapItem;
    std::vector<OutputColumn> cols;
    QString sub = query(s, &scope, &cols);
    singleRowItem_ = false;
    if (cols.size() != 1)
        raiseOra(913, QStringLiteral("too many values"));
    if (!simple || (!aggregated && !wrapItem))
        sub = QStringLiteral("SELECT ora_single(") + sqlite::quoteIdentifier(cols[0].name) +
              QStringLiteral(") FROM (SELECT * FROM (") + sub + QStringLiteral(") LIMIT 2)");
    return {QLatin1Char('(') + sub + QLatin1Char(')'), cols[0].type};
}

} // namespace nexar::oracle::translator
