#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

namespace {

// A value that is the same for every row of the block: literals, binds and arithmetic on them.
bool isBlockConstant(const Expr& e) {
    switch (e.kind) {
    case Expr::Kind::Number:
    case Expr::Kind::String:
    case Expr::Kind::Null:
    case Expr::Kind::Bind:
    case Expr::Kind::Sysdate:
    case Expr::Kind::User:
        return true;
    case Expr::Kind::Neg:
    case Expr::Kind::Binary:
    case Expr::Kind::Func:
        if (e.over || e.star)
            return false;
        for (const ExprPtr& a : e.args)
            if (!isBlockConstant(*a))
                return false;
        return true;
    default:
        return false;
    }
}

QString flipped(const QString& op) {
    if (op == QLatin1String("<"))
        return QStringLiteral(">");
    if (op == QLatin1String(">"))
        return QStringLiteral("<");
    if (op == QLatin1String("<="))
        return QStringLiteral(">=");
    if (op == QLatin1String(">="))
        return QStringLiteral("<=");
    return op;
}

[[noreturn]] void unsupportedCondition() {
    raiseOra(900, QStringLiteral("this condition on ROWNUM is not supported by the embedded "
                                 "database (write ROWNUM < n, ROWNUM <= n or ROWNUM = 1)"));
}

} // namespace

bool Translator::mentionsRownum(const Expr& e) {
    if (e.kind == Expr::Kind::Rownum)
        return true;
    for (const ExprPtr& a : e.args)
        if (mentionsRownum(*a))
            return true;
    return false;
}

bool Translator::numbersRows(const Select& s) {
    for (const SelectItem& item : s.items)
        if (item.expr && mentionsRownum(*item.expr))
            return true;
    for (const ExprPtr& e : s.groupBy)
        if (mentionsRownum(*e))
            return true;
    for (const OrderItem& o : s.orderBy)
        if (mentionsRownum(*o.expr))
            return true;
    return (s.where && mentionsRownum(*s.where)) || (s.having && mentionsRownum(*s.having));
}

QString Translator::numberedFrom(const Select& s, Scope& scope, bool ansi) {
    // An ordered inline view keeps its order up to the numbering: SQLite may drop the ORDER BY of
    // a subquery without a LIMIT.
    for (std::size_t i = 0; i < s.from.size(); ++i) {
        Source& src = scope.sources[i];
        if (s.from[i].sub && !s.from[i].sub->orderBy.empty())
            src.fromSql.insert(src.fromSql.size() - 1, QStringLiteral(" LIMIT -1"));
    }
    std::vector<const Expr*> conditions;
    const QString from = fromClause(s, scope, ansi, QString(), &conditions);
    QStringList columns;
    for (const Source& src : scope.sources)
        for (const Catalog::Column& c : src.columns)
            columns << src.columnSql(c.name) + QStringLiteral(" AS ") +
                           sqlite::quoteIdentifier(src.sqlAlias + QLatin1Char('.') + c.name);
    columns << QStringLiteral("row_number() OVER () AS \"$RN\"");
    const QString numbered = QStringLiteral("$R%1").arg(++viewCount_);
    for (Source& src : scope.sources)
        src.numberedAs = numbered;
    scope.rownum = sqlite::quoteIdentifier(numbered) + QStringLiteral(".\"$RN\"");

    QString out = QStringLiteral("(SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + from + QStringLiteral(") AS ") +
                  sqlite::quoteIdentifier(numbered);
    QStringList where;
    for (const Expr* c : conditions)
        where << rownumCondition(*c, scope.rownum, scope);
    if (!where.isEmpty())
        out += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return out;
}

// Oracle gives a row the next number only when it passes the whole WHERE clause, so a condition
// on ROWNUM alone keeps the longest run of rows 1..n for which it holds at every number: the
// numbered row rn stays when the condition holds for each of 1..rn.
QString Translator::rownumCondition(const Expr& c, const QString& rn, Scope& scope) {
    if (c.kind == Expr::Kind::Between && !c.negated && c.args[0]->kind == Expr::Kind::Rownum &&
        isBlockConstant(*c.args[1]) && isBlockConstant(*c.args[2])) {
        const QString low = numeric(expr(*c.args[1], scope)).sql;
        const QString high = numeric(expr(*c.args[2], scope)).sql;
        return QStringLiteral("((%1) <= 1 AND %2 <= (%3))").arg(low, rn, high);
    }
    if (c.kind != Expr::Kind::Compare)
        unsupportedCondition();
    const Expr* left = c.args[0].get();
    const Expr* right = c.args[1].get();
    QString op = c.text;
    if (right->kind == Expr::Kind::Rownum) {
        std::swap(left, right);
        op = flipped(op);
    }
    if (left->kind != Expr::Kind::Rownum || !isBlockConstant(*right))
        unsupportedCondition();
    const QString v = QLatin1Char('(') + numeric(expr(*right, scope)).sql + QLatin1Char(')');
    if (op == QLatin1String("<") || op == QLatin1String("<="))
        return QLatin1Char('(') + rn + QLatin1Char(' ') + op + QLatin1Char(' ') + v +
               QLatin1Char(')');
    if (op == QLatin1String("="))
        return QStringLiteral("(%1 = 1 AND %2 = 1)").arg(rn, v);
    if (op == QLatin1String(">") || op == QLatin1String(">="))
        return QStringLiteral("(1 %1 %2)").arg(op, v);
    // <>: no number 1..rn may equal the value
    return QStringLiteral("(NOT (%1 >= 1 AND %1 <= %2 AND %1 = round(%1)))").arg(v, rn);
}

} // namespace nexar::oracle::translator
