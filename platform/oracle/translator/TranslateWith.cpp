/*
 * Turns a WITH clause into SQLite common table expressions and records each named query so that
 * later references find it. withClause translates each query in turn, checks its column list,
 * prints it under a numbered name and appends a NamedQuery to named_. Because that entry is
 * appended only after its query is translated, a query sees the earlier queries of its clause but
 * not its own name. namedQuery searches named_ from its newest entry, so an inner WITH name hides
 * an outer one with the same name.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

QString Translator::withClause(const std::vector<WithQuery>& with, Scope* parent) {
    QStringList parts;
    for (const WithQuery& w : with) {
        std::vector<OutputColumn> outs;
        QString body = query(*w.query, parent, &outs);
        if (!w.columns.isEmpty() && w.columns.size() != static_cast<qsizetype>(outs.size()))
            raiseOra(32038, QStringLiteral("number of WITH clause column names does not match "
                                           "number of elements in select list"));
        // an ordered named query keeps its order for ROWNUM: SQLite may drop it without a LIMIT
        if (!w.query->orderBy.empty())
            body += QStringLiteral(" LIMIT -1");
        NamedQuery named;
        named.name = w.name;
        // The counter rises once per named query, so printed names within one translation are $W1,
        // $W2 and so on, with no repeats.
        named.sqlName = QStringLiteral("$W%1").arg(++viewCount_);
        QStringList names;
        for (std::size_t i = 0; i < outs.size(); ++i) {
            // A column list replaces the query's output names position by position, but the types
            // still come from the query.
            const QString column =
                w.columns.isEmpty() ? outs[i].name : w.columns[static_cast<qsizetype>(i)];
            named.columns.push_back({column, outs[i].type});
            names << sqlite::quoteIdentifier(column);
        }
        parts << sqlite::quoteIdentifier(named.sqlName) + QLatin1Char('(') +
                     names.join(QStringLiteral(", ")) + QStringLiteral(") AS (") + body +
                     QLatin1Char(')');
        named_.push_back(std::move(named));
    }
    return QStringLiteral("WITH ") + parts.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

const NamedQuery* Translator::namedQuery(const QStringList& table) const {
    if (table.size() != 1)
        return nullptr;
    for (auto it = named_.rbegin(); it != named_.rend(); ++it)
        if (it->name == table[0])
            return &*it;
    return nullptr;
}

} // namespace nexar::oracle::translator
