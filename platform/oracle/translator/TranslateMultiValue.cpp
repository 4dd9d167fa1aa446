/*
 * Turns row-valued IN and the quantified comparisons ANY and ALL into SQLite conditions typed as
 * Number. Both methods translate the left side with expr first. A literal list is then expanded
 * into comparisons built by compared and joined by balanced. A subquery is translated with query
 * against the caller's scope and its width is checked with checkWidth. compared coerces its two
 * operands to one type before joining them around the operator, so every generated comparison is
 * made between matching types.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

namespace {

// Raises ORA-00913 when more values are given than wanted and ORA-00947 when fewer; for example,
// have 3 and want 2 gives 913, while equal widths pass.
void checkWidth(std::size_t have, std::size_t want) {
    if (have > want)
        raiseOra(913, QStringLiteral("too many values"));
    if (have < want)
        raiseOra(947, QStringLiteral("not enough values"));
}

} // namespace

// The operands are taken by value, so coerce can rewrite their SQL and types without touching the
// caller's copies. The parentheses let the result be joined with AND or OR as it stands.
QString Translator::compared(Typed a, const QString& op, Typed b) {
    coerce(a, b);
    return QLatin1Char('(') + a.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + b.sql +
           QLatin1Char(')');
}

// (a, b) [NOT] IN ((1, 2), (3, 4)) is a disjunction of conjunctions, which gives Oracle's NULL
// semantics; with a subquery SQLite's row values do the same.
Typed Translator::rowIn(const Expr& e, Scope& scope) {
    // args[0] is the left row. When there is no subquery, args[1] onward are the rows of the list.
    const Expr& row = *e.args[0];
    std::vector<Typed> left;
    for (const ExprPtr& a : row.args)
        left.push_back(expr(*a, scope));
    QString sql;
    if (e.sub) {
        std::vector<OutputColumn> cols;
        // The enclosing scope is passed as parent so the subquery may refer to outer columns.
        const QString sub = query(*e.sub, &scope, &cols);
        checkWidth(cols.size(), left.size());
        QStringList items;
        for (std::size_t i = 0; i < left.size(); ++i) {
            // Only the type of the subquery's column matters here, so its SQL is left empty;
            // coerce then fits each left value to that type before the row-value IN compares them.
            Typed column{QString(), cols[i].type};
            coerce(left[i], column);
            items << left[i].sql;
        }
        sql = QStringLiteral("((%1) IN (%2))").arg(items.join(QStringLiteral(", ")), sub);
    } else {
        QStringList alternatives;
        for (std::size_t k = 1; k < e.args.size(); ++k) {
            const Expr& values = *e.args[k];
            // Every list entry must itself be a parenthesised row; a bare value raises ORA-00920.
            if (values.kind != Expr::Kind::Row)
                raiseOra(920, QStringLiteral("invalid relational operator"));
            checkWidth(values.args.size(), left.size());
            QStringList all;
            for (std::size_t i = 0; i < left.size(); ++i)
                all << compared(left[i], QStringLiteral("="), expr(*values.args[i], scope));
            // For example, (a, b) IN ((1, 2), (3, 4)) becomes ((a = 1) AND (b = 2)) OR ((a = 3)
            // AND (b = 4)). A NULL in a then yields unknown, not false, when no alternative is
            // true.
            alternatives << QLatin1Char('(') + balanced(all, QStringLiteral(" AND ")) +
                                QLatin1Char(')');
        }
        sql = QLatin1Char('(') + balanced(alternatives, QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // NOT wraps the whole expression, so NOT IN negates the disjunction as one unknown-aware
    // value.
    return {e.negated ? QStringLiteral("(NOT ") + sql + QLatin1Char(')') : sql, OType::Number};
}

// x op ANY|ALL: over a list, a disjunction or conjunction of comparisons. Over a subquery, the
// same three-valued answer from its rows: ALL is true for no rows, false when one comparison is
// false, else unknown when one is unknown; ANY the other way round.
Typed Translator::quantified(const Expr& e, Scope& scope) {
    // path[0] holds the quantifier word, and any word other than ALL is handled as ANY. e.text
    // carries the comparison operator.
    const bool all = e.path[0] == QLatin1String("ALL");
    const Typed left = expr(*e.args[0], scope);
    if (!e.sub) {
        QStringList terms;
        // x > ALL (1, 2) becomes ((x > 1) AND (x > 2)); with ANY the terms are joined by OR
        // instead.
        for (std::size_t k = 1; k < e.args.size(); ++k)
            terms << compared(left, e.text, expr(*e.args[k], scope));
        return {QLatin1Char('(') +
                    balanced(terms, all ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
                    QLatin1Char(')'),
                OType::Number};
    }
    std::vector<OutputColumn> cols;
    const QString sub = query(*e.sub, &scope, &cols);
    checkWidth(cols.size(), 1);
    // viewCount_ supplies a fresh $Qn alias, so nested quantified subqueries never share a
    // derived-table name.
    const QString alias = QStringLiteral("$Q%1").arg(++viewCount_);
    const Typed value{sqlite::quoteIdentifier(alias) + QLatin1Char('.') +
                          sqlite::quoteIdentifier(cols[0].name),
                      cols[0].type};
    const QString test = compared(left, e.text, value);
    // truth is 1 for a true row and 0 for a false one. When the comparison is unknown neither
    // branch fires, so it is NULL.
    const QString truth = QStringLiteral("CASE WHEN %1 THEN 1 WHEN NOT %1 THEN 0 END").arg(test);
    // For ALL, a minimum of 0 means some row is false. Otherwise fewer non-NULL truths than rows
    // means some row is unknown. Otherwise the answer is 1, which includes no rows, because min is
    // NULL and both counts are 0. ANY mirrors this with max, and gives 0 over no rows.
    const QString answer =
        all ? QStringLiteral("CASE WHEN min(%1) = 0 THEN 0 WHEN count(%1) < count(*) THEN NULL "
                             "ELSE 1 END")
            : QStringLiteral("CASE WHEN max(%1) = 1 THEN 1 WHEN count(%1) < count(*) THEN NULL "
                             "ELSE 0 END");
    // The aggregate over the derived table always yields exactly one row, so the result can be
    // used as a scalar.
    return {QStringLiteral("(SELECT %1 FROM (%2) AS %3)")
                .arg(answer.arg(truth), sub, sqlite::quoteIdentifier(alias)),
            OType::Number};
}

} // namespace nexar::oracle::translator
