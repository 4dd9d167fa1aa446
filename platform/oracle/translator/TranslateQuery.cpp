/*
 * Translates Oracle queries into SQLite SELECT text and reports each output column's name and
 * type. query adds the WITH clause. compound adds OFFSET and FETCH, either as LIMIT and OFFSET or
 * through a row_number/rank filter for WITH TIES. unlimited joins the blocks of a set operation,
 * and querySpec builds one block: its sources, merged join columns, grouping, select list, HAVING
 * and ORDER BY. fromClause builds FROM and WHERE, turning (+) marks into LEFT JOINs planned by
 * planOuterJoins from the references collectRefs gathers. Member flags such as tiesColumns_,
 * singleRowItem_, sequencesAllowed_, grouping_, orderAliases_ and blocks_ are set before a nested
 * call and restored afterwards, so their order matters.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

#include <algorithm>

namespace nexar::oracle::translator {

namespace {

// Oracle names an unaliased expression by its text: upper case, blanks removed, quoted parts kept,
// cut to 30 characters. Only the first characters are read: nested subqueries would otherwise
// copy their whole text into every level's name.
QString expressionName(QStringView text) {
    // For example, max( a ) || 'x y' becomes MAX(A)||'X Y'. Characters inside double quotes keep
    // their case, characters inside single quotes are upper-cased, and blanks inside either kind
    // of quote are kept.
    QString out;
    QChar quote;
    for (QChar c : text) {
        // Reading stops once the name reaches kMaxExpressionName characters, however long the text
        // is.
        if (out.size() >= kMaxExpressionName)
            break;
        if (!quote.isNull()) {
            out += quote == QLatin1Char('\'') ? c.toUpper() : c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            out += c;
        } else if (!c.isSpace()) {
            out += c.toUpper();
        }
    }
    return out;
}

} // namespace

QString Translator::query(const Select& s, Scope* parent, std::vector<OutputColumn>* columns) {
    // The guard is held for the whole call, including nested subqueries.
    const Deeper deeper(depth_);
    if (s.with.empty())
        return compound(s, parent, columns);
    // Names added by WITH are visible only inside this query, so named_ is cut back to its earlier
    // size once the query is built.
    const std::size_t reach = named_.size();
    const QString with = withClause(s.with, parent);
    const QString out = with + compound(s, parent, columns);
    named_.resize(reach);
    return out;
}

QString Translator::compound(const Select& s, Scope* parent, std::vector<OutputColumn>* columns) {
    // WITH TIES without ORDER BY has no peers to add (Oracle: as ONLY)
    const bool ties = s.withTies && s.fetch && !s.orderBy.empty();
    if (ties && (s.setNext || s.distinct))
        raiseOra(900, QStringLiteral("FETCH ... WITH TIES on a DISTINCT or compound query is not "
                                     "supported by the embedded database"));
    std::vector<OutputColumn> own;
    // tiesColumns_ tells the block that unlimited translates first to add the $rn and $rk window
    // columns. querySpec reads and clears it at once, so nested blocks never see it.
    tiesColumns_ = ties;
    QString out = unlimited(s, parent, columns ? columns : &own);
    tiesColumns_ = false;
    if (!s.offset && !s.fetch)
        return out;
    Scope outside;
    outside.parent = parent;
    // whole rows: a fraction is cut off, a negative or NULL count is none
    auto count = [&](const Expr& e) {
        // Fractions are truncated and negatives become 0 through max, and NULL becomes 0 through
        // coalesce; for example, 2.7 gives 2 and -3 gives 0.
        return QStringLiteral("coalesce(max(0, CAST(%1 AS INTEGER)), 0)")
            .arg(numeric(expr(e, outside)).sql);
    };
    const QString offset = s.offset ? count(*s.offset) : QStringLiteral("0");
    // A SQLite LIMIT of -1 means no limit, which covers an OFFSET given without FETCH.
    QString limit = s.fetch ? count(*s.fetch) : QStringLiteral("-1");
    if (s.fetchPercent) {
        // m percent of every row the query selects, rounded up
        const QString share = QStringLiteral("((SELECT count(*) FROM (%1)) * max(0, %2) / 100.0)")
                                  .arg(out, numeric(expr(*s.fetch, outside)).sql);
        limit = QStringLiteral("coalesce(CAST(%1 AS INTEGER) + (%1 > CAST(%1 AS INTEGER)), 0)")
                    .arg(share);
    }
    if (!ties)
        return out + QStringLiteral(" LIMIT ") + limit + QStringLiteral(" OFFSET ") + offset;
    // the rows after the offset up to the last fetched one's peers; SQLite names a repeated
    // column of a derived table NAME:1, NAME:2 ...
    const std::vector<OutputColumn>& cols = columns ? *columns : own;
    // The derived table carries $rn and $rk beside the real columns, and the outer list names only
    // the real ones. A second column X is read as X:1 but still exposed as X.
    QStringList names;
    QHash<QString, int> seen;
    for (const OutputColumn& c : cols) {
        const int n = seen.value(c.name, 0);
        seen.insert(c.name, n + 1);
        const QString inner = n == 0 ? c.name : c.name + QStringLiteral(":%1").arg(n);
        names << sqlite::quoteIdentifier(inner) + QStringLiteral(" AS ") +
                     sqlite::quoteIdentifier(c.name);
    }
    // With offset 0, fetch 2 and ranks 1, 2, 2, 4, the rows with $rk <= 2 are kept, which is three
    // rows including the peer. $rn > offset skips the offset rows, and ordering by $rn keeps the
    // inner order.
    return QStringLiteral("SELECT %1 FROM (%2) WHERE \"$rn\" > %3 AND \"$rk\" <= %3 + %4 ORDER BY "
                          "\"$rn\"")
        .arg(names.join(QStringLiteral(", ")), out, offset, limit);
}

QString Translator::unlimited(const Select& s, Scope* parent, std::vector<OutputColumn>* columns) {
    std::vector<OutputColumn> first;
    // A single block is built with withOrder true, so querySpec itself emits its ORDER BY and may
    // use select aliases there.
    if (!s.setNext) {
        // ORDER BY of a single block may name its columns and its aliases
        QString out = querySpec(s, parent, &first, true);
        if (columns)
            *columns = first;
        return out;
    }
    // the blocks of a compound are no statement's own select list
    struct Compound {
        int& blocks;
        // blocks_ is raised for the lifetime of the compound, so querySpec's blocks_ == 1 test
        // fails in every branch and no branch may use sequences. The destructor lowers it again
        // even when raiseOra leaves early.
        explicit Compound(int& b) : blocks(++b) {}
        ~Compound() { --blocks; }
    } compound(blocks_);
    // Branches are built without withOrder. The compound's ORDER BY is appended once at the end
    // through compoundOrder.
    QString out = querySpec(s, parent, &first);
    for (const Select* part = &s; part->setNext; part = part->setNext.get()) {
        std::vector<OutputColumn> more;
        const QString next = querySpec(*part->setNext, parent, &more);
        if (more.size() != first.size())
            raiseOra(1789, QStringLiteral("query block has incorrect number of result columns"));
        // Names come from the first block, and unifyColumns reconciles the types of later blocks
        // with it.
        unifyColumns(first, more);
        // Oracle's MINUS is SQLite's EXCEPT; UNION, UNION ALL and INTERSECT pass through as
        // written.
        const QString op =
            part->setOp == QLatin1String("MINUS") ? QStringLiteral("EXCEPT") : part->setOp;
        out += QLatin1Char(' ') + op + QLatin1Char(' ') + next;
    }
    if (!s.orderBy.empty())
        out += QStringLiteral(" ORDER BY ") + compoundOrder(s.orderBy, first);
    if (columns)
        *columns = first;
    return out;
}

QString Translator::compoundOrder(const std::vector<OrderItem>& order,
                                  const std::vector<OutputColumn>& cols) {
    QStringList terms;
    for (const OrderItem& o : order) {
        QString term;
        const Expr& e = *o.expr;
        // A compound's ORDER BY accepts only a position number or a plain name of the first
        // block's columns. Anything else raises ORA-01785, and an unknown name raises ORA-00904.
        if (e.kind == Expr::Kind::Number) {
            term = e.text;
        } else if (e.kind == Expr::Kind::Column && e.path.size() == 1) {
            term = sqlite::quoteIdentifier(e.path[0]);
            bool found = false;
            for (const OutputColumn& c : cols)
                found = found || c.name == e.path[0];
            if (!found)
                raiseOra(904, QStringLiteral("%1: invalid identifier")
                                  .arg(sqlite::quoteIdentifier(e.path[0])));
        } else {
            raiseOra(1785, QStringLiteral(
                               "ORDER BY item must be the number of a SELECT-list expression"));
        }
        terms << term + nullsOrder(o);
    }
    return terms.join(QStringLiteral(", "));
}

QString Translator::nullsOrder(const OrderItem& o) {
    QString s = o.desc ? QStringLiteral(" DESC") : QString();
    // By default DESC puts NULLs first and ASC puts them last. The NULLS clause is always written
    // out, so SQLite follows this default.
    const bool nullsFirst =
        o.nulls == OrderItem::Nulls::Default ? o.desc : o.nulls == OrderItem::Nulls::First;
    return s + (nullsFirst ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
}

// Names are looked up in this order: a WITH query, DUAL, a catalog table, then a dictionary
// source. When none of them matches, ORA-00942 is raised.
Source Translator::tableSource(const FromItem& f) {
    Source src;
    const QString name = f.table.join(QLatin1Char('.')).toUpper();
    src.isTable = true;
    src.table = f.table;
    // Without an alias a source is named by the last part of its table name; for example, HR.EMP
    // gives EMP.
    src.alias = f.alias.isEmpty() ? f.table.last() : f.alias;
    src.sqlAlias = src.alias;
    // A WITH query shadows a table of the same name and is read by its SQL name with its own
    // column names.
    if (const NamedQuery* named = namedQuery(f.table)) {
        src.isTable = false;
        src.exactNames = true;
        src.fromSql = sqlite::quoteIdentifier(named->sqlName);
        src.columns = named->columns;
        src.index();
        return src;
    }
    if (f.table.size() == 1 && name == QLatin1String("DUAL")) {
        src.fromSql = QStringLiteral("(SELECT 'X' AS \"DUMMY\")");
        src.columns.push_back({QStringLiteral("DUMMY"), OType::Text});
        src.index();
        return src;
    }
    const Catalog::Table* t = catalog_.table(name);
    if (!t && dictionarySource(f, src))
        return src;
    if (!t)
        raiseOra(942, QStringLiteral("table or view does not exist"));
    src.fromSql = sqlite::quoteIdentifier(t->sqlName);
    src.columns = t->columns;
    src.index();
    return src;
}

Source Translator::viewSource(const FromItem& f, Scope* parent) {
    Source src;
    std::vector<OutputColumn> cols;
    src.fromSql = QLatin1Char('(') + query(*f.sub, parent, &cols) + QLatin1Char(')');
    src.alias = f.alias;
    // An unaliased subquery keeps an empty alias but gets a generated $Vn SQL alias. No qualifier
    // can name it, and the duplicate-alias check in querySpec skips it.
    src.sqlAlias = f.alias.isEmpty() ? QStringLiteral("$V%1").arg(++viewCount_) : f.alias;
    src.exactNames = true;
    for (const OutputColumn& c : cols)
        src.columns.push_back({c.name, c.type});
    src.index();
    return src;
}

QString Translator::querySpec(const Select& s, Scope* parent, std::vector<OutputColumn>* columns,
                              bool withOrder) {
    // singleRowItem_ and tiesColumns_ apply to this block only, so they are cleared here before
    // any nested block can read them.
    const bool singleRow = std::exchange(singleRowItem_, false);
    const bool ties = std::exchange(tiesColumns_, false) && withOrder;
    // groupedBlock_ records whether this block groups, and nestedAggregates_ starts false for it.
    // Both are restored on exit, even after raiseOra.
    struct GroupedBlock {
        bool& grouped;
        bool& nested;
        const bool wasGrouped, wasNested;
        GroupedBlock(bool& g, bool& n, bool now)
            : grouped(g), nested(n), wasGrouped(std::exchange(g, now)),
              wasNested(std::exchange(n, false)) {}
        ~GroupedBlock() {
            grouped = wasGrouped;
            nested = wasNested;
        }
    } groupedBlock(groupedBlock_, nestedAggregates_,
                   !s.groupBy.empty() || !s.rollup.empty() || !s.groupingSets.empty());
    // a sequence's numbers belong to the statement's own select list only (ORA-02287)
    struct BlockLevel {
        int& blocks;
        bool& allowed;
        const bool was;
        // blocks_ counts nesting depth, and sequences are forbidden inside this block until a
        // select item turns them back on.
        BlockLevel(int& b, bool& a) : blocks(++b), allowed(a), was(a) { allowed = false; }
        ~BlockLevel() {
            --blocks;
            allowed = was;
        }
    } level(blocks_, sequencesAllowed_);
    // Sequence numbers are allowed only in the outermost block, when they were not already
    // forbidden, and without DISTINCT, set operators, grouping or ORDER BY.
    const bool sequenceItems = blocks_ == 1 && level.was == false && !s.distinct && !s.setNext &&
                               s.groupBy.empty() && s.orderBy.empty() && s.rollup.empty() &&
                               s.groupingSets.empty();
    // analytic functions belong to the select list and ORDER BY only
    for (const Expr* clause : {s.where.get(), s.having.get(), s.startWith.get(), s.connectBy.get()})
        refuseWindows(clause);
    for (const ExprPtr& g : s.groupBy)
        refuseWindows(g.get());
    for (const FromItem& f : s.from)
        refuseWindows(f.on.get());
    Scope scope;
    scope.parent = parent;
    bool ansi = false;
    for (const FromItem& f : s.from) {
        // A FROM subquery gets the parent scope, not this one, so it cannot see its sibling
        // sources.
        scope.sources.push_back(f.sub ? viewSource(f, parent) : tableSource(f));
        ansi = ansi || f.join != FromItem::Join::Comma;
    }
    // Two sources with the same SQL alias raise ORA-00918; sources with an empty alias are
    // skipped.
    for (std::size_t i = 0; i < scope.sources.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (!scope.sources[i].alias.isEmpty() &&
                scope.sources[i].sqlAlias == scope.sources[j].sqlAlias)
                raiseOra(918, QStringLiteral("column ambiguously defined"));
    mergeJoinColumns(s, scope);
    Hierarchy hierarchy;
    if (s.connectBy)
        hierarchical(s, scope, hierarchy);
    else if (s.orderSiblings)
        raiseOra(30929, QStringLiteral("ORDER SIBLINGS BY clause not allowed here"));
    Grouping grouping;
    // grouping_ points at this block's grouping only while ROLLUP or GROUPING SETS apply. It is
    // reset to the outer value for FROM and WHERE and set again for GROUP BY, HAVING and ORDER BY.
    Grouping* const outerGrouping = grouping_;
    const bool rolledUp = !s.rollup.empty() || !s.groupingSets.empty();
    if (rolledUp) {
        // Cleared during beginGrouping, so the grouping being built never reads itself.
        grouping_ = nullptr;
        beginGrouping(s, scope, grouping);
        grouping_ = &grouping;
    }

    // a block that numbers its rows reads them from a numbered derived table
    const QString numbered = numbersRows(s) ? numberedFrom(s, scope, ansi) : QString();

    // select list
    QStringList items;
    std::vector<OutputColumn> outs;
    std::vector<QString> itemSql;
    // beginRow sees every item at once, so a NEXTVAL in a later item still makes the first
    // reference take the next number.
    if (sequenceItems) {
        std::vector<const Expr*> row;
        for (const SelectItem& item : s.items)
            row.push_back(item.expr.get());
        beginRow(row);
    }
    for (const SelectItem& item : s.items) {
        if (item.isStar) {
            expandStar(item, scope, items, outs, itemSql);
            continue;
        }
        sequencesAllowed_ = sequenceItems;
        // An INTERVAL literal item is emitted as its quoted text.
        Typed t = item.expr->kind == Expr::Kind::Interval
                      ? Typed{quoteText(intervalText(*item.expr)), OType::Text}
                      : expr(*item.expr, scope);
        sequencesAllowed_ = false;
        // The item is wrapped in ora_single when the caller set singleRowItem_ for this block.
        if (singleRow)
            t.sql = QStringLiteral("ora_single(") + t.sql + QLatin1Char(')');
        OutputColumn col;
        col.type = t.type;
        // An item is named by its alias, else by the last part of a column name, else from its
        // source text in sql_ between item.pos and item.end.
        if (item.hasAlias)
            col.name = item.alias;
        else if (item.expr->kind == Expr::Kind::Column)
            col.name = item.expr->path.last();
        else
            col.name = expressionName(QStringView(sql_).mid(item.pos, item.end - item.pos));
        items << t.sql + QStringLiteral(" AS ") + sqlite::quoteIdentifier(col.name);
        itemSql.push_back(t.sql);
        outs.push_back(col);
    }

    // an aggregate in HAVING alone makes the block one group too, which SQLite sees only in the
    // select list: the first item carries a count that never changes its value
    if (s.having && !rolledUp && s.groupBy.empty() && !items.isEmpty() &&
        containsAggregate(*s.having) &&
        std::none_of(s.items.begin(), s.items.end(), [](const SelectItem& item) {
            return item.expr && containsAggregate(*item.expr);
        }))
        items[0] = QStringLiteral("coalesce(%1, CASE WHEN count(*) < 0 THEN NULL END) AS %2")
                       .arg(itemSql[0], sqlite::quoteIdentifier(outs[0].name));
    QString out = QStringLiteral("SELECT ");
    if (s.distinct)
        out += QStringLiteral("DISTINCT ");
    out += items.join(QStringLiteral(", "));
    // Marks the end of the select list, where the $rn and $rk columns are inserted once ORDER BY
    // is known.
    const qsizetype tiesAt = ties ? out.size() : -1;
    if (!numbered.isEmpty() && rolledUp)
        raiseOra(900,
                 QStringLiteral("ROWNUM with ROLLUP, CUBE or GROUPING SETS is not supported by "
                                "the embedded database"));
    // WHERE and ON read the rows, not the groups
    grouping_ = outerGrouping;
    // A grouped block passes groupingLevels as an extra FROM item, which fromClause appends after
    // the joins.
    out += QStringLiteral(" FROM ") +
           (numbered.isEmpty()
                ? fromClause(s, scope, ansi, rolledUp ? groupingLevels(grouping) : QString())
                : numbered);
    if (rolledUp) {
        grouping_ = &grouping;
        out += QStringLiteral(" GROUP BY ") + groupByText(grouping);
    } else if (!s.groupBy.empty()) {
        QStringList g;
        for (const ExprPtr& e : s.groupBy)
            g << expr(*e, scope).sql;
        out += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
    }
    if (s.having) {
        // without GROUP BY the whole block is one group once it aggregates (Oracle: even over no
        // rows); a block that aggregates nothing gives no row over no rows
        bool aggregates = containsAggregate(*s.having);
        for (const SelectItem& item : s.items)
            aggregates = aggregates || (item.expr && containsAggregate(*item.expr));
        // When neither HAVING nor the select list aggregates, GROUP BY NULL makes an empty input
        // give no row. Where an aggregate does appear, SQLite already forms one group even over no
        // rows.
        if (!rolledUp && s.groupBy.empty() && !aggregates)
            out += QStringLiteral(" GROUP BY NULL");
        out += QStringLiteral(" HAVING ") + expr(*s.having, scope).sql;
    }
    if (withOrder && !s.orderBy.empty() && !s.orderSiblings) {
        QStringList terms;
        // ORDER BY may name the select list's aliases inside expressions too
        const OrderAliases aliases{&outs, &itemSql, orderAliases_};
        orderAliases_ = &aliases;
        QStringList windowTerms; // a position means its item there too
        for (const OrderItem& o : s.orderBy) {
            const QString term = orderTerm(*o.expr, scope, outs, itemSql);
            terms << term + nullsOrder(o);
            // A position such as ORDER BY 2 means nothing inside OVER, so the window uses
            // (itemSql[1]) instead.
            windowTerms << (o.expr->kind == Expr::Kind::Number
                                ? QLatin1Char('(') + itemSql[term.toInt() - 1] + QLatin1Char(')')
                                : term) +
                               nullsOrder(o);
        }
        orderAliases_ = aliases.previous;
        out += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
        if (tiesAt >= 0) {
            const QString window = QStringLiteral(" OVER (ORDER BY ") +
                                   windowTerms.join(QStringLiteral(", ")) + QLatin1Char(')');
            // Inserted after the select list and before FROM, so both window columns order rows
            // exactly as the ORDER BY does.
            out.insert(tiesAt, QStringLiteral(", row_number()") + window +
                                   QStringLiteral(" AS \"$rn\", rank()") + window +
                                   QStringLiteral(" AS \"$rk\""));
        }
    } else if (withOrder && rolledUp) {
        // A grouped block without ORDER BY is ordered by groupingOrder.
        out += QStringLiteral(" ORDER BY ") + groupingOrder(grouping);
    } else if (withOrder && s.connectBy && s.groupBy.empty()) {
        // A hierarchical query without ORDER BY or GROUP BY uses the order built by hierarchical.
        out += QStringLiteral(" ORDER BY ") + hierarchy.order; // Oracle's depth-first order
    }
    checkGrouping(s, scope, outs);
    grouping_ = outerGrouping;
    // every row then carries the same aggregates of the groups: one stands for them all
    if (nestedAggregates_) {
        // beside MAX(SUM(x)) only other such values and constants: the groups are gone
        std::function<bool(const Expr&)> single = [&](const Expr& e) {
            if (e.kind == Expr::Kind::Subquery || e.kind == Expr::Kind::Exists)
                return true;
            if (isAggregateCall(e) && !e.over)
                return aggregateDepth(e) == 2;
            if (e.kind == Expr::Kind::Column || e.over)
                return false;
            for (const ExprPtr& a : e.args)
                if (a && !single(*a))
                    return false;
            return true;
        };
        for (const SelectItem& item : s.items)
            if (item.isStar || !single(*item.expr))
                raiseOra(937, QStringLiteral("not a single-group group function"));
        out = QStringLiteral("SELECT * FROM (") + out + QStringLiteral(") LIMIT 1");
    }
    if (columns)
        *columns = outs;
    return out;
}

QString Translator::orderTerm(const Expr& e, Scope& scope, const std::vector<OutputColumn>& outs,
                              const std::vector<QString>& itemSql) {
    // A position must be an integer from 1 to the number of select items, otherwise ORA-01785 is
    // raised. It is emitted as the number itself.
    if (e.kind == Expr::Kind::Number) {
        bool ok = false;
        const int n = e.text.toInt(&ok);
        if (!ok || n < 1 || n > static_cast<int>(outs.size()))
            raiseOra(1785, QStringLiteral(
                               "ORDER BY item must be the number of a SELECT-list expression"));
        return e.text;
    }
    // A plain name equal to a select alias returns that item's SQL; any other expression is
    // translated in the block's scope.
    if (e.kind == Expr::Kind::Column && e.path.size() == 1) {
        for (std::size_t i = 0; i < outs.size(); ++i)
            if (outs[i].name == e.path[0])
                return itemSql[i];
    }
    return expr(e, scope).sql;
}

void Translator::expandStar(const SelectItem& item, Scope& scope, QStringList& items,
                            std::vector<OutputColumn>& outs, std::vector<QString>& itemSql) {
    // An unqualified star lists the merged USING or NATURAL columns first, then every source
    // column not merged. A qualified star lists all columns of the matching sources, merged ones
    // included. When no source matches, ORA-00904 is raised.
    bool any = false;
    const bool all = item.starQualifier.isEmpty();
    // the columns USING or NATURAL names once come first
    if (all) {
        for (const MergedColumn& m : scope.merged) {
            const QString sql = mergedSql(scope, m);
            items << sql + QStringLiteral(" AS ") + sqlite::quoteIdentifier(m.key);
            itemSql.push_back(sql);
            const auto [source, column] = m.parts.front();
            outs.push_back({m.key, scope.sources[source].columns[column].type});
        }
    }
    for (std::size_t si = 0; si < scope.sources.size(); ++si) {
        const Source& src = scope.sources[si];
        if (!all && !matchesQualifier(src, item.starQualifier))
            continue;
        any = true;
        for (std::size_t ci = 0; ci < src.columns.size(); ++ci) {
            const Catalog::Column& c = src.columns[ci];
            if (all && mergedOf(scope, static_cast<int>(si), static_cast<int>(ci)))
                continue;
            // Subqueries and WITH queries keep their column names exactly, while table columns are
            // shown upper-cased.
            const QString name = src.exactNames ? c.name : c.name.toUpper();
            const QString sql = src.columnSql(c.name);
            items << sql + QStringLiteral(" AS ") + sqlite::quoteIdentifier(name);
            itemSql.push_back(sql);
            outs.push_back({name, c.type});
        }
    }
    if (!any)
        raiseOra(904, QStringLiteral("%1: invalid identifier")
                          .arg(item.starQualifier.join(QLatin1Char('.'))));
}

QString Translator::fromClause(const Select& s, Scope& scope, bool ansi, const QString& extraItem,
                               std::vector<const Expr*>* rownumConjuncts) {
    std::vector<const Expr*> conjuncts;
    // The WHERE clause is flattened across nested ANDs. When the caller passes rownumConjuncts,
    // conjuncts mentioning ROWNUM go there and stay out of the WHERE clause built here.
    std::function<void(const Expr*)> split = [&](const Expr* e) {
        if (e->kind == Expr::Kind::And) {
            for (const ExprPtr& a : e->args)
                split(a.get());
        } else if (rownumConjuncts && mentionsRownum(*e)) {
            rownumConjuncts->push_back(e);
        } else {
            conjuncts.push_back(e);
        }
    };
    if (s.where)
        split(s.where.get());
    std::vector<ConjunctRefs> refs(conjuncts.size());
    bool anyMark = false;
    // The sources each conjunct touches, with and without (+), drive the outer-join planning.
    for (std::size_t i = 0; i < conjuncts.size(); ++i) {
        collectRefs(*conjuncts[i], scope, refs[i], false, false);
        anyMark = anyMark || !refs[i].marked.empty();
    }
    for (const FromItem& f : s.from)
        anyMark = anyMark || (f.on && hasOuterMark(*f.on));
    // A (+) in WHERE or in any ON cannot be combined with an explicit ANSI join, so ORA-25156 is
    // raised.
    if (anyMark && ansi)
        raiseOra(25156, QStringLiteral("old style outer join (+) cannot be used with ANSI joins"));

    QString from;
    std::vector<const Expr*> where;
    auto item = [&](int i) {
        const Source& src = scope.sources[i];
        return src.fromSql + QStringLiteral(" AS ") + sqlite::quoteIdentifier(src.sqlAlias);
    };
    // ANSI joins, or plain comma lists without (+), are emitted in FROM order and every conjunct
    // goes to WHERE.
    if (ansi || !anyMark) {
        for (std::size_t i = 0; i < s.from.size(); ++i) {
            const FromItem& f = s.from[i];
            switch (f.join) {
            case FromItem::Join::Comma:
                from += (i ? QStringLiteral(", ") : QString()) + item(static_cast<int>(i));
                break;
            case FromItem::Join::Inner:
                from += QStringLiteral(" JOIN ") + item(static_cast<int>(i));
                break;
            case FromItem::Join::Left:
                from += QStringLiteral(" LEFT JOIN ") + item(static_cast<int>(i));
                break;
            case FromItem::Join::Right:
                from += QStringLiteral(" RIGHT JOIN ") + item(static_cast<int>(i));
                break;
            case FromItem::Join::Full:
                from += QStringLiteral(" FULL JOIN ") + item(static_cast<int>(i));
                break;
            case FromItem::Join::Cross:
                from += QStringLiteral(" CROSS JOIN ") + item(static_cast<int>(i));
                break;
            }
            // An explicit ON is used first; otherwise the ON stored by mergeJoinColumns for USING
            // or NATURAL is used.
            if (f.on)
                from += QStringLiteral(" ON ") + condition(*f.on, scope);
            else if (i < scope.usingOn.size() && !scope.usingOn[i].isEmpty())
                from += QStringLiteral(" ON ") + scope.usingOn[i];
        }
        where = conjuncts;
    } else {
        // planOuterJoins takes the (+) references and decides which sources are listed plainly,
        // which are LEFT JOINed with which conjuncts as ON, and which conjuncts stay in WHERE.
        const JoinPlan plan =
            planOuterJoins(static_cast<int>(scope.sources.size()), conjuncts, refs);
        QStringList preserved;
        for (int i : plan.preserved)
            preserved << item(i);
        from = preserved.join(QStringLiteral(", "));
        for (const JoinPlan::Outer& o : plan.outer) {
            QStringList on;
            for (const Expr* c : o.on)
                on << condition(*c, scope);
            from += QStringLiteral(" LEFT JOIN ") + item(o.source) + QStringLiteral(" ON ") +
                    balanced(on, QStringLiteral(" AND "));
        }
        where = plan.where;
    }
    // The extra item is appended after all joins as a comma item.
    if (!extraItem.isEmpty())
        from += QStringLiteral(", ") + extraItem;
    if (!where.empty()) {
        QStringList w;
        for (const Expr* c : where)
            w << condition(*c, scope);
        from += QStringLiteral(" WHERE ") + conjunction(w);
    }
    return from;
}

// Searches the whole expression tree for a (+) mark.
bool Translator::hasOuterMark(const Expr& e) {
    if (e.outerMark)
        return true;
    for (const ExprPtr& a : e.args)
        if (hasOuterMark(*a))
            return true;
    return false;
}

// Records which sources of this scope a conjunct touches: marked holds those under (+) and others
// the rest. References to outer scopes only set outerRefs. Marks found under OR, IN or a subquery
// comparison set hasOr or hasInOrSubquery for planOuterJoins.
void Translator::collectRefs(const Expr& e, Scope& scope, ConjunctRefs& r, bool inOr, bool inIn) {
    switch (e.kind) {
    case Expr::Kind::Column: {
        Resolved res = resolveColumn(e, scope, false);
        if (!res.scope)
            return;
        if (res.scope != &scope) {
            r.outerRefs = true;
            return;
        }
        if (e.outerMark) {
            r.marked.insert(res.source);
            r.hasOr = r.hasOr || inOr;
            r.hasInOrSubquery = r.hasInOrSubquery || inIn;
        } else {
            r.others.insert(res.source);
        }
        return;
    }
    // Subqueries and EXISTS are not entered, so their columns never count as this conjunct's
    // references.
    case Expr::Kind::Exists:
    case Expr::Kind::Subquery:
        return;
    case Expr::Kind::Or:
        inOr = true;
        break;
    case Expr::Kind::In:
        inIn = true;
        break;
    case Expr::Kind::Compare:
        // A comparison with a subquery operand counts like IN for the marks beneath it.
        for (const ExprPtr& a : e.args)
            inIn = inIn || a->kind == Expr::Kind::Subquery;
        break;
    default:
        break;
    }
    for (const ExprPtr& a : e.args)
        collectRefs(*a, scope, r, inOr, inIn);
}

} // namespace nexar::oracle::translator
