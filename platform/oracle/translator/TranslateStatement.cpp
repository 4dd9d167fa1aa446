/*
 * Translates Oracle DML and anonymous-block steps into SQLite text. dmlText resolves the target
 * through targetSource, checks named columns with targetColumn, translates values with expr and
 * coerceTo, and returns the SQL with the binds gathered in binds_. INSERT and UPDATE values are
 * translated in the table's column order, with sequences enabled only for that call, while the
 * clauses keep the order the statement wrote them. block turns each non-null step into either a
 * DML translation or a call to a catalog procedure whose arguments become a SELECT.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

#include <algorithm>

namespace nexar::oracle::translator {

Source Translator::targetSource(const Statement& st) {
    FromItem f;
    f.table = st.table;
    f.alias = st.alias;
    Source src = tableSource(f);
    // A single-column source whose SQL is a parenthesised subquery is refused as a DML target with
    // ORA-00942.
    if (src.columns.size() == 1 && src.fromSql.startsWith(QLatin1Char('(')))
        raiseOra(942, QStringLiteral("table or view does not exist"));
    return src;
}

int Translator::targetColumn(const Source& src, const QString& name) {
    const int c = findColumn(src, name);
    if (c < 0)
        raiseOra(904, QStringLiteral("%1: invalid identifier").arg(sqlite::quoteIdentifier(name)));
    return c;
}

SqlText Translator::dmlText(const Statement& st) {
    // binds_ fills as expressions are translated; clearing it first means the returned pair holds
    // only this statement's binds.
    binds_.clear();
    Scope scope;
    scope.sources.push_back(targetSource(st));
    // src refers into scope.sources, so nothing may be pushed to that vector while it is in use.
    const Source& src = scope.sources[0];
    QString out;
    switch (st.kind) {
    case Statement::Kind::Insert: {
        std::vector<int> cols;
        if (st.columns.isEmpty()) {
            for (std::size_t i = 0; i < src.columns.size(); ++i)
                cols.push_back(static_cast<int>(i));
        } else {
            for (const QString& c : st.columns)
                cols.push_back(targetColumn(src, c));
        }
        QStringList names;
        // The query's output goes into the listed columns as it is, with no per-column coerceTo.
        if (st.select) {
            for (int c : cols)
                names << sqlite::quoteIdentifier(src.columns[c].name);
            out = QStringLiteral("INSERT INTO ") + src.fromSql + QStringLiteral(" (") +
                  names.join(QStringLiteral(", ")) + QStringLiteral(") ");
            out += query(*st.select, nullptr, nullptr);
            break;
        }
        // Too few values give ORA-00947, too many ORA-00913; three columns with two values is 947.
        if (st.values.size() != cols.size())
            raiseOra(st.values.size() < cols.size() ? 947 : 913,
                     st.values.size() < cols.size() ? QStringLiteral("not enough values")
                                                    : QStringLiteral("too many values"));
        QStringList values;
        // Values are translated in an empty scope, so an INSERT value cannot name a column of the
        // target.
        Scope empty;
        std::vector<const Expr*> row;
        for (const ExprPtr& v : st.values)
            row.push_back(v.get());
        beginRow(row);
        // SQLite works the values out in the table's column order: sequences are numbered so
        std::vector<std::pair<int, std::size_t>> order;
        // Pairs of (column index, value position), sorted by column index, set the translation
        // order. With b at index 1 and a at index 0, INSERT INTO t (b, a) gives cols [1, 0] and
        // order [(0,1), (1,0)], so a's value, written second, is translated first; valueSql keeps
        // each result at its written position.
        for (std::size_t i = 0; i < cols.size(); ++i)
            order.emplace_back(cols[i], i);
        std::sort(order.begin(), order.end());
        std::vector<QString> valueSql(cols.size());
        for (const auto& [c, i] : order) {
            if (st.values[i]->kind == Expr::Kind::Default)
                continue;
            // Sequences are accepted only inside this expr call; resetting the flag keeps them out
            // of every other expression of the statement.
            sequencesAllowed_ = true;
            Typed v = expr(*st.values[i], empty);
            sequencesAllowed_ = false;
            coerceTo(v, src.columns[c].type);
            valueSql[i] = v.sql;
        }
        for (std::size_t i = 0; i < cols.size(); ++i) {
            // a column given DEFAULT is left to its default
            if (st.values[i]->kind == Expr::Kind::Default)
                continue;
            values << valueSql[i];
            names << sqlite::quoteIdentifier(src.columns[cols[i]].name);
        }
        // When every value is DEFAULT, names stays empty and the statement becomes DEFAULT VALUES,
        // since an empty column list is not valid SQL.
        out = QStringLiteral("INSERT INTO ") + src.fromSql;
        out += names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                               : QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                                     QStringLiteral(") VALUES (") +
                                     values.join(QStringLiteral(", ")) + QLatin1Char(')');
        break;
    }
    case Statement::Kind::Update: {
        QStringList sets;
        std::vector<const Expr*> row;
        for (const ExprPtr& v : st.values)
            row.push_back(v.get());
        beginRow(row);
        // SQLite works the new values out in the table's column order: sequences are numbered so
        std::vector<std::pair<int, int>> order;
        // Each SET column is resolved while pairing, so an unknown column raises ORA-00904 before
        // any value is translated.
        for (int i = 0; i < st.setColumns.size(); ++i)
            order.emplace_back(targetColumn(src, st.setColumns[i]), i);
        std::sort(order.begin(), order.end());
        // setSql is indexed by written position i, so SET clauses come out in statement order
        // though filled in column order.
        std::vector<QString> setSql(order.size());
        for (const auto& [c, i] : order) {
            const Catalog::Column& column = src.columns[c];
            if (st.values[i]->kind == Expr::Kind::Default) {
                setSql[i] = sqlite::quoteIdentifier(column.name) + QStringLiteral(" = ") +
                            (column.defaultSql.isEmpty()
                                 ? QStringLiteral("NULL")
                                 : QLatin1Char('(') + column.defaultSql + QLatin1Char(')'));
                continue;
            }
            sequencesAllowed_ = true;
            // Unlike INSERT, UPDATE values use the target scope, so they may read the row's
            // current columns.
            Typed v = expr(*st.values[i], scope);
            sequencesAllowed_ = false;
            coerceTo(v, column.type);
            setSql[i] = sqlite::quoteIdentifier(column.name) + QStringLiteral(" = ") + v.sql;
        }
        for (const QString& set : setSql)
            sets << set;
        // (a, b) = (subquery): one row, or ORA-01427
        for (const auto& [columns, sub] : st.rowSets) {
            QStringList targets;
            for (const QString& name : columns)
                targets << sqlite::quoteIdentifier(src.columns[targetColumn(src, name)].name);
            std::vector<OutputColumn> cols;
            const QString q = query(*sub->sub, &scope, &cols);
            if (cols.size() != static_cast<std::size_t>(columns.size()))
                raiseOra(cols.size() < static_cast<std::size_t>(columns.size()) ? 947 : 913,
                         cols.size() < static_cast<std::size_t>(columns.size())
                             ? QStringLiteral("not enough values")
                             : QStringLiteral("too many values"));
            // The subquery text q appears twice: the outer read supplies the row, and the inner
            // count makes every row call nexar_raise with ORA-01427 when there is more than one;
            // with zero or one row the CASE is 1. Row-valued SETs follow all single-column SETs.
            sets << QStringLiteral("(%1) = (SELECT * FROM (%2) WHERE CASE WHEN (SELECT count(*) "
                                   "FROM (%2)) > 1 THEN nexar_raise(%3) ELSE 1 END)")
                        .arg(targets.join(QStringLiteral(", ")), q,
                             quoteText(QStringLiteral("ORA-01427: single-row subquery returns "
                                                      "more than one row")));
        }
        // The alias lets the translated SET and WHERE expressions refer to the target row through
        // it.
        out = QStringLiteral("UPDATE ") + src.fromSql + QStringLiteral(" AS ") +
              sqlite::quoteIdentifier(src.sqlAlias) + QStringLiteral(" SET ") +
              sets.join(QStringLiteral(", "));
        if (st.where)
            out += QStringLiteral(" WHERE ") + expr(*st.where, scope).sql;
        break;
    }
    default:
        // Every kind other than Insert and Update is translated as DELETE.
        out = QStringLiteral("DELETE FROM ") + src.fromSql + QStringLiteral(" AS ") +
              sqlite::quoteIdentifier(src.sqlAlias);
        if (st.where)
            out += QStringLiteral(" WHERE ") + expr(*st.where, scope).sql;
        break;
    }
    return {out, binds_};
}

void Translator::block(const Statement& st, Translation& tr) {
    for (const BlockStep& step : st.steps) {
        if (step.isNull)
            continue;
        Translation::Step out;
        if (step.dml) {
            out.dml = dmlText(*step.dml);
        } else {
            // Names are joined with dots and upper-cased before lookup, so pkg.proc is looked up
            // as "PKG.PROC".
            const QString name = step.routine.join(QLatin1Char('.')).toUpper();
            const Catalog::Routine* routine = catalog_.routine(name);
            // Only procedures may be steps; an unknown name and a function both raise ORA-06550
            // with PLS-00201.
            if (!routine || routine->isFunction)
                raiseOra(6550,
                         QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
            out.routine = routine->name;
            if (!step.args.empty()) {
                // Arguments become one SELECT in an empty scope, with binds cleared first so
                // out.args carries only theirs; a call without arguments leaves out.args default.
                binds_.clear();
                Scope empty;
                QStringList args;
                for (const ExprPtr& a : step.args)
                    args << expr(*a, empty).sql;
                out.args = {QStringLiteral("SELECT ") + args.join(QStringLiteral(", ")), binds_};
            }
        }
        tr.steps.push_back(std::move(out));
    }
}

} // namespace nexar::oracle::translator
