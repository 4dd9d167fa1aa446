#include "platform/oracle/translator/TranslatorImpl.h"

#include <algorithm>

namespace nexar::oracle::translator {

namespace {

// Hold what the statement's steps share: the plan of matched target rows, and the rows of a
// multi-table insert's subquery or of a merge's, read once as Oracle reads them.
const QString kMergedRows = QStringLiteral("temp.\"nexar merged rows\"");
const QString kInsertRows = QStringLiteral("temp.\"nexar insert rows\"");
const QString kMergeSource = QStringLiteral("temp.\"nexar merge source\"");

void addStep(Translation& tr, const QString& sql, const QStringList& binds, bool counted) {
    Translation::Step s;
    s.dml = {sql, binds};
    s.counted = counted;
    tr.steps.push_back(std::move(s));
}

void columnsIn(const Expr& e, std::vector<const Expr*>& out) {
    if (e.kind == Expr::Kind::Column)
        out.push_back(&e);
    for (const ExprPtr& a : e.args)
        if (a)
            columnsIn(*a, out);
}

} // namespace

QString Translator::insertSelect(const Source& target, const QStringList& columns,
                                 const std::vector<ExprPtr>& values, Scope& scope,
                                 const Source* rows) {
    std::vector<int> cols;
    if (columns.isEmpty()) {
        for (std::size_t i = 0; i < target.columns.size(); ++i)
            cols.push_back(static_cast<int>(i));
    } else {
        for (const QString& c : columns)
            cols.push_back(targetColumn(target, c));
    }
    const std::size_t given = values.empty() && rows ? rows->columns.size() : values.size();
    if (given != cols.size())
        raiseOra(given < cols.size() ? 947 : 913, given < cols.size()
                                                      ? QStringLiteral("not enough values")
                                                      : QStringLiteral("too many values"));
    QStringList names;
    QStringList items;
    std::vector<const Expr*> row;
    for (const ExprPtr& v : values)
        row.push_back(v.get());
    beginRow(row);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        Typed v;
        if (values.empty()) {
            v = {rows->columnSql(rows->columns[i].name), rows->columns[i].type};
        } else {
            // a column given DEFAULT is left to its default
            if (values[i]->kind == Expr::Kind::Default)
                continue;
            sequencesAllowed_ = !rows;
            v = expr(*values[i], scope);
            sequencesAllowed_ = false;
        }
        coerceTo(v, target.columns[cols[i]].type);
        items << v.sql;
        names << sqlite::quoteIdentifier(target.columns[cols[i]].name);
    }
    if (names.isEmpty())
        raiseOra(
            900,
            QStringLiteral(
                "invalid SQL statement: a row of defaults only is not supported by the embedded "
                "database here (name a column)"));
    return QStringLiteral("INSERT INTO ") + target.fromSql + QStringLiteral(" (") +
           names.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
           items.join(QStringLiteral(", "));
}

// Steps in order, inside the block's savepoint: the check for a target row matched twice, the
// plan of rows DELETE WHERE may remove, UPDATE ... FROM, INSERT ... WHERE NOT EXISTS, DELETE. The
// UPDATE leaves every ON column as it was (ORA-38104), so the INSERT still sees which source
// rows matched; the DELETE comes last and removes only rows the UPDATE reached.
void Translator::merge(const Statement& st, Translation& tr) {
    auto fromItem = [](const Source& s) {
        return s.fromSql + QStringLiteral(" AS ") + sqlite::quoteIdentifier(s.sqlAlias);
    };
    // a subquery source is read once, before anything changes, as Oracle reads it
    Source rows;
    if (st.source->sub) {
        binds_.clear();
        rows = viewSource(*st.source, nullptr);
        addStep(tr, QStringLiteral("DROP TABLE IF EXISTS ") + kMergeSource, {}, false);
        addStep(
            tr,
            QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2").arg(kMergeSource, rows.fromSql),
            binds_, false);
        rows.fromSql = kMergeSource;
    }
    // every step is translated afresh so that it carries only its own bind values
    auto begin = [&](Scope& scope) {
        binds_.clear();
        scope.sources.clear();
        scope.sources.push_back(targetSource(st));
        scope.sources.push_back(st.source->sub ? rows : tableSource(*st.source));
        if (scope.sources[0].sqlAlias == scope.sources[1].sqlAlias)
            raiseOra(918, QStringLiteral("column ambiguously defined"));
        refuseWindows(st.on.get());
        return condition(*st.on, scope);
    };

    Scope scope;
    begin(scope);
    const Source& target = scope.sources[0];
    // columns of ON stay as they are
    std::vector<const Expr*> onColumns;
    columnsIn(*st.on, onColumns);
    for (const QString& set : st.setColumns) {
        const int c = targetColumn(target, set);
        for (const Expr* e : onColumns) {
            const Resolved r = resolveColumn(*e, scope, false);
            if (r.scope == &scope && r.source == 0 && r.column == c)
                raiseOra(38104,
                         QStringLiteral("Columns referenced in the ON Clause cannot be updated: "
                                        "%1.%2")
                             .arg(sqlite::quoteIdentifier(target.alias.toUpper()),
                                  sqlite::quoteIdentifier(target.columns[c].name.toUpper())));
        }
    }

    if (st.whenMatched) {
        auto matched = [&](Scope& s) {
            QString cond = begin(s);
            if (st.where)
                cond = QStringLiteral("(%1) AND (%2)").arg(cond, condition(*st.where, s));
            return cond;
        };
        {
            Scope s;
            const QString cond = matched(s);
            addStep(tr,
                    QStringLiteral("SELECT nexar_raise('ORA-30926: unable to get a stable set of "
                                   "rows in the source tables') FROM (SELECT 1 FROM %1, %2 WHERE "
                                   "%3 GROUP BY %4.rowid HAVING count(*) > 1 LIMIT 1)")
                        .arg(fromItem(s.sources[0]), fromItem(s.sources[1]), cond,
                             sqlite::quoteIdentifier(s.sources[0].sqlAlias)),
                    binds_, false);
        }
        if (st.deleteWhere) {
            addStep(tr, QStringLiteral("DROP TABLE IF EXISTS ") + kMergedRows, {}, false);
            Scope s;
            const QString cond = matched(s);
            addStep(tr,
                    QStringLiteral("CREATE TABLE %1 AS SELECT %2.rowid AS r FROM %3, %4 WHERE %5")
                        .arg(kMergedRows, sqlite::quoteIdentifier(s.sources[0].sqlAlias),
                             fromItem(s.sources[0]), fromItem(s.sources[1]), cond),
                    binds_, false);
        }
        {
            Scope s;
            const QString cond = matched(s);
            const Source& t = s.sources[0];
            std::vector<std::pair<int, std::size_t>> order; // column, place in SET
            for (int i = 0; i < st.setColumns.size(); ++i)
                order.emplace_back(targetColumn(t, st.setColumns[i]), i);
            // SQLite works the new values out in the table's column order
            std::sort(order.begin(), order.end());
            std::vector<const Expr*> row;
            for (const ExprPtr& v : st.values)
                row.push_back(v.get());
            beginRow(row);
            std::vector<QString> sets(order.size());
            for (const auto& [c, i] : order) {
                const Catalog::Column& column = t.columns[c];
                QString value;
                if (st.values[i]->kind == Expr::Kind::Default) {
                    value = column.defaultSql.isEmpty()
                                ? QStringLiteral("NULL")
                                : QLatin1Char('(') + column.defaultSql + QLatin1Char(')');
                } else {
                    refuseWindows(st.values[i].get());
                    sequencesAllowed_ = true;
                    Typed v = expr(*st.values[i], s);
                    sequencesAllowed_ = false;
                    coerceTo(v, column.type);
                    value = v.sql;
                }
                sets[i] = sqlite::quoteIdentifier(column.name) + QStringLiteral(" = ") + value;
            }
            QStringList setList;
            for (const QString& x : sets)
                setList << x;
            addStep(tr,
                    QStringLiteral("UPDATE %1 SET %2 FROM %3 WHERE %4")
                        .arg(fromItem(t), setList.join(QStringLiteral(", ")),
                             fromItem(s.sources[1]), cond),
                    binds_, true);
        }
    }
    if (st.whenNotMatched) {
        Scope s;
        const QString on = begin(s);
        // the values and their WHERE see the source row only
        Scope sourceOnly;
        sourceOnly.sources.push_back(s.sources[1]);
        QString sql = insertSelect(s.sources[0], st.columns, st.insertValues, sourceOnly, nullptr);
        sql += QStringLiteral(" FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %3)")
                   .arg(fromItem(s.sources[1]), fromItem(s.sources[0]), on);
        if (st.insertWhere)
            sql += QStringLiteral(" AND (%1)").arg(condition(*st.insertWhere, sourceOnly));
        addStep(tr, sql, binds_, true);
    }
    if (st.deleteWhere) {
        Scope s;
        const QString on = begin(s);
        const QString del = condition(*st.deleteWhere, s);
        addStep(tr,
                QStringLiteral("DELETE FROM %1 WHERE %2.rowid IN (SELECT r FROM %3) AND EXISTS "
                               "(SELECT 1 FROM %4 WHERE (%5) AND (%6))")
                    .arg(fromItem(s.sources[0]), sqlite::quoteIdentifier(s.sources[0].sqlAlias),
                         kMergedRows, fromItem(s.sources[1]), on, del),
                binds_, false);
        addStep(tr, QStringLiteral("DROP TABLE ") + kMergedRows, {}, false);
    }
    if (st.source->sub)
        addStep(tr, QStringLiteral("DROP TABLE ") + kMergeSource, {}, false);
}

// The subquery's rows are read once into a temporary table, then each INTO takes the rows its
// WHEN admits: INSERT FIRST only those no earlier WHEN took, ELSE those no WHEN took.
void Translator::multiInsert(const Statement& st, Translation& tr) {
    binds_.clear();
    std::vector<OutputColumn> cols;
    ++blocks_; // no sequence numbers anywhere in a multi-table insert (ORA-02287)
    const QString rowsSql = query(*st.select, nullptr, &cols);
    --blocks_;
    addStep(tr, QStringLiteral("DROP TABLE IF EXISTS ") + kInsertRows, {}, false);
    addStep(tr, QStringLiteral("CREATE TABLE %1 AS %2").arg(kInsertRows, rowsSql), binds_, false);

    Source rows;
    rows.alias = QStringLiteral("$ROWS");
    rows.sqlAlias = rows.alias;
    rows.fromSql = kInsertRows;
    rows.exactNames = true;
    for (const OutputColumn& c : cols)
        rows.columns.push_back({c.name, c.type});
    rows.index();

    for (const InsertTarget& target : st.targets) {
        binds_.clear();
        Scope scope;
        scope.sources.push_back(rows);
        std::vector<QString> whens;
        for (const ExprPtr& w : st.whens) {
            refuseWindows(w.get());
            whens.push_back(condition(*w, scope));
        }
        auto isTrue = [](const QString& c) {
            return QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END = 1").arg(c);
        };
        QStringList filter;
        if (target.isElse) {
            for (const QString& w : whens)
                filter << QStringLiteral("NOT (%1)").arg(isTrue(w));
        } else if (target.when >= 0) {
            if (st.insertFirst)
                for (int j = 0; j < target.when; ++j)
                    filter << QStringLiteral("NOT (%1)").arg(isTrue(whens[j]));
            filter << isTrue(whens[target.when]);
        }
        Statement into;
        into.table = target.table;
        into.alias = target.alias;
        const Source dest = targetSource(into);
        QString sql = insertSelect(dest, target.columns, target.values, scope, &rows);
        sql += QStringLiteral(" FROM %1 AS %2")
                   .arg(kInsertRows, sqlite::quoteIdentifier(rows.sqlAlias));
        if (!filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + filter.join(QStringLiteral(" AND "));
        addStep(tr, sql, binds_, true);
    }
    addStep(tr, QStringLiteral("DROP TABLE ") + kInsertRows, {}, false);
}

// The first of a row's references to a sequence takes its next number when the row asks for
// NEXTVAL anywhere; every later one reads it again, so the row sees one number (Oracle moves a
// sequence once per row).
void Translator::beginRow(const std::vector<const Expr*>& row) {
    rowNextvals_.clear();
    rowNumbered_.clear();
    std::vector<const Expr*> columns;
    for (const Expr* e : row)
        if (e)
            columnsIn(*e, columns);
    for (const Expr* c : columns)
        if (c->path.size() > 1 && c->path.last() == QLatin1String("NEXTVAL"))
            rowNextvals_.insert(
                c->path.mid(0, c->path.size() - 1).join(QLatin1Char('.')).toUpper());
}

} // namespace nexar::oracle::translator
