/*
 * Resolves Oracle column references against scopes of FROM sources and renders them as SQLite SQL.
 * resolveColumn walks from the innermost scope outward through parent. In each scope it checks
 * columns merged by USING or NATURAL for unqualified names, then every source through
 * matchesQualifier and findColumn. column turns the result into SQL; when nothing resolves it
 * falls back to select-list aliases, package functions and sequence pseudocolumns.
 * mergeJoinColumns fills scope.merged and scope.usingOn, which column, expandStar and fromClause
 * read later, so it must run after the sources are in the scope.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

// A one-part qualifier is compared with the alias. A two-part one matches only a table source
// named in two parts whose alias is still that name's last part, so an aliased table cannot be
// reached by its schema-qualified name.
bool Translator::matchesQualifier(const Source& src, const QStringList& q) {
    if (q.size() == 1)
        return src.alias == q[0];
    if (q.size() == 2 && src.isTable && src.table.size() == 2)
        return src.table[0].toUpper() == q[0] && src.table[1].toUpper() == q[1] &&
               src.alias == src.table[1];
    return false;
}

// Searches the keys built by Source::index. -2 means not found, because -1 is kept for ROWID.
int Translator::findColumn(const Source& src, const QString& name) {
    for (std::size_t i = 0; i < src.keys.size(); ++i)
        if (src.keys[i] == name)
            return static_cast<int>(i);
    return -2;
}

Resolved Translator::resolveColumn(const Expr& e, Scope& scope, bool mustExist) {
    // The last part of the path is the column and the rest is the qualifier; for example, T.X
    // gives column X with qualifier [T].
    const QString column = e.path.last();
    const QStringList qualifier = e.path.mid(0, e.path.size() - 1);
    // Inner scopes are searched first, so a source in a subquery shadows an outer one with the
    // same column.
    for (Scope* s = &scope; s; s = s->parent) {
        // An unqualified name of a merged column resolves to its first part, the leftmost source
        // that has it.
        if (qualifier.isEmpty())
            for (const MergedColumn& m : s->merged)
                if (m.key == column)
                    return {s, m.parts.front().first, m.parts.front().second};
        Resolved found;
        for (std::size_t i = 0; i < s->sources.size(); ++i) {
            const Source& src = s->sources[i];
            if (!qualifier.isEmpty() && !matchesQualifier(src, qualifier))
                continue;
            int col = findColumn(src, column);
            // A qualified ROWID on a table source without a real ROWID column becomes the rowid
            // pseudocolumn, -1.
            if (col == -2 && column == QLatin1String("ROWID") && src.isTable &&
                !qualifier.isEmpty())
                col = -1;
            if (col == -2)
                continue;
            // Two sources of the same scope offering the name raise ORA-00918. A match in an outer
            // scope is never reached once an inner scope matches.
            if (found.scope)
                raiseOra(918, QStringLiteral("column ambiguously defined"));
            found = {s, static_cast<int>(i), col};
        }
        if (found.scope)
            return found;
        // ROWID of the only table, unqualified
        if (qualifier.isEmpty() && column == QLatin1String("ROWID") && s->sources.size() == 1 &&
            s->sources[0].isTable)
            return {s, 0, -1};
    }
    // With mustExist false the caller gets an empty Resolved whose scope is null, and can try
    // other meanings of the name.
    if (mustExist)
        raiseOra(904, QStringLiteral("%1: invalid identifier").arg(pathText(e.path)));
    return {};
}

QString Translator::pathText(const QStringList& path) {
    QStringList q;
    for (const QString& p : path)
        q << sqlite::quoteIdentifier(p);
    return q.join(QLatin1Char('.'));
}

Typed Translator::column(const Expr& e, Scope& scope) {
    // pseudoColumn is given the name before any source is searched.
    if (Typed pseudo; pseudoColumn(e, scope, pseudo))
        return pseudo;
    Resolved r = resolveColumn(e, scope, false);
    // An ORDER BY alias is tried only for a one-part name that no scope resolves; it returns that
    // select item's SQL in parentheses.
    if (!r.scope && orderAliases_ && e.path.size() == 1) {
        const std::vector<OutputColumn>& outs = *orderAliases_->outs;
        for (std::size_t i = 0; i < outs.size(); ++i)
            if (outs[i].name == e.path[0])
                return {QLatin1Char('(') + (*orderAliases_->itemSql)[i] + QLatin1Char(')'),
                        outs[i].type};
    }
    if (!r.scope) {
        // a package function called without parentheses
        const Catalog::Routine* routine = catalog_.routine(e.path.join(QLatin1Char('.')).toUpper());
        if (routine && routine->isFunction && e.path.size() > 1)
            return {sqlite::quoteIdentifier(routine->name) + QStringLiteral("()"), routine->result};
        if (e.path.size() > 1 && (e.path.last() == QLatin1String("NEXTVAL") ||
                                  e.path.last() == QLatin1String("CURRVAL"))) {
            if (!sequencesAllowed_)
                raiseOra(2287, QStringLiteral("sequence number not allowed here"));
            // The sequence name is the path without its last part, upper-cased.
            const QString name = e.path.mid(0, e.path.size() - 1).join(QLatin1Char('.')).toUpper();
            // For SELECT s.CURRVAL, s.NEXTVAL, beginRow has put S in rowNextvals_. The first
            // reference, CURRVAL, therefore takes ora_nextval and marks S as numbered, and the
            // second reads ora_currval, so both see the same number.
            const bool next =
                (e.path.last() == QLatin1String("NEXTVAL") || rowNextvals_.contains(name)) &&
                !rowNumbered_.contains(name);
            if (next)
                rowNumbered_.insert(name);
            return {(next ? QStringLiteral("ora_nextval(") : QStringLiteral("ora_currval(")) +
                        quoteText(name) + QLatin1Char(')'),
                    OType::Number};
        }
        // Nothing else matched, so this call raises ORA-00904 with the path text.
        resolveColumn(e, scope, true);
    }
    const Source& src = r.scope->sources[r.source];
    // Column -1 is the rowid, which is returned as text. It is refused on a source that is
    // numbered for ROWNUM.
    if (r.column == -1) {
        if (!src.numberedAs.isEmpty())
            raiseOra(900, QStringLiteral("ROWID beside ROWNUM is not supported by the embedded "
                                         "database"));
        return {QStringLiteral("CAST(") + sqlite::quoteIdentifier(src.sqlAlias) +
                    QStringLiteral(".rowid AS TEXT)"),
                OType::Text};
    }
    const Catalog::Column& c = src.columns[r.column];
    // A merged USING or NATURAL column must be named without a qualifier, otherwise ORA-25154 is
    // raised.
    if (const MergedColumn* m = mergedOf(*r.scope, r.source, r.column)) {
        if (e.path.size() > 1)
            raiseOra(25154, QStringLiteral("column part of USING clause cannot have qualifier"));
        return {mergedSql(*r.scope, *m), c.type};
    }
    return {src.columnSql(c.name), c.type};
}

const MergedColumn* Translator::mergedOf(const Scope& scope, int source, int column) {
    for (const MergedColumn& m : scope.merged)
        for (const auto& part : m.parts)
            if (part.first == source && part.second == column)
                return &m;
    return nullptr;
}

// A merged column normally reads its first, left part. Once a RIGHT or FULL join is involved, the
// left side may be NULL, so coalesce takes the first non-NULL part.
QString Translator::mergedSql(const Scope& scope, const MergedColumn& m) {
    QStringList parts;
    for (const auto& [source, column] : m.parts) {
        const Source& src = scope.sources[source];
        parts << src.columnSql(src.columns[column].name);
    }
    if (!m.coalesced)
        return parts.front();
    return QStringLiteral("coalesce(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// For each FROM item with USING or NATURAL, the shared names are recorded in scope.merged and the
// item's ON text is stored in scope.usingOn at the item's index.
void Translator::mergeJoinColumns(const Select& s, Scope& scope) {
    for (std::size_t i = 0; i < s.from.size(); ++i) {
        const FromItem& f = s.from[i];
        if (f.usingColumns.isEmpty() && !f.natural)
            continue;
        // usingOn is sized to the FROM list, so its indices line up with scope.sources; repeated
        // resizes to the same size change nothing.
        scope.usingOn.resize(s.from.size());
        const int right = static_cast<int>(i);
        const Source& src = scope.sources[i];
        QStringList names = f.usingColumns;
        // NATURAL adds each column of the right source that any source to its left also has, once.
        if (f.natural) {
            // the names the right side shares with a source on its left
            for (const QString& key : src.keys)
                for (std::size_t j = 0; j < i; ++j)
                    if (findColumn(scope.sources[j], key) >= 0 && !names.contains(key))
                        names << key;
        }
        QStringList terms;
        for (const QString& name : names) {
            const int rightColumn = findColumn(src, name);
            if (rightColumn < 0)
                raiseOra(
                    904,
                    QStringLiteral("%1: invalid identifier").arg(sqlite::quoteIdentifier(name)));
            // When an earlier join already merged this name, the new join compares with the merged
            // expression. For example, in A JOIN B USING (id) JOIN C USING (id), C's id is
            // compared with A's id, or with coalesce(A, B) after an outer join.
            MergedColumn* merged = nullptr;
            for (MergedColumn& m : scope.merged)
                merged = m.key == name ? &m : merged;
            QString left;
            if (merged) {
                left = mergedSql(scope, *merged);
            } else {
                // Otherwise exactly one source to the left must have the column; two raise
                // ORA-00918 and none raises ORA-00904.
                int found = -1, foundColumn = -1;
                for (int j = 0; j < right; ++j) {
                    const int c = findColumn(scope.sources[j], name);
                    if (c < 0)
                        continue;
                    if (found >= 0)
                        raiseOra(918, QStringLiteral("column ambiguously defined"));
                    found = j;
                    foundColumn = c;
                }
                if (found < 0)
                    raiseOra(904, QStringLiteral("%1: invalid identifier")
                                      .arg(sqlite::quoteIdentifier(name)));
                scope.merged.push_back({name, {{found, foundColumn}}, false});
                merged = &scope.merged.back();
                left = mergedSql(scope, *merged);
            }
            terms << QStringLiteral("(%1 = %2)")
                         .arg(left, src.columnSql(src.columns[rightColumn].name));
            merged->parts.push_back({right, rightColumn});
            // The coalesced flag sticks once any RIGHT or FULL join takes part in the name.
            merged->coalesced = merged->coalesced || f.join == FromItem::Join::Right ||
                                f.join == FromItem::Join::Full;
        }
        // A NATURAL join sharing no columns gets 1 = 1, which behaves as a cross join.
        scope.usingOn[i] =
            terms.isEmpty() ? QStringLiteral("1 = 1") : terms.join(QStringLiteral(" AND "));
    }
}

} // namespace nexar::oracle::translator
