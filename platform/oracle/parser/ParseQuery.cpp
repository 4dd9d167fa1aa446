/*
 * Turns the query part of the token stream into a Select tree. selectStatement reads an optional
 * WITH list, then query terms joined by UNION, MINUS or INTERSECT, then ORDER BY and row limiting.
 * queryTerm either recurses into a parenthesised statement or reads one SELECT block through
 * querySpec, which calls the select-list, FROM, hierarchical and GROUP BY readers in clause order.
 * Every method moves the shared cursor i_ through peek, next and the accept/expect helpers.
 * Parenthesised subqueries are wrapped in enter()/leave() so nesting depth stays counted, and
 * Oracle clauses the embedded database cannot answer are refused through notSupported.
 */
#include "platform/oracle/Errors.h"
#include "platform/oracle/Limits.h"
#include "platform/oracle/parser/ParserImpl.h"
#include "platform/oracle/parser/Unsupported.h"

namespace nexar::oracle {

bool Parser::startsQuery(int ahead) const {
    // The ahead offset lets a caller look past a '(': insert asks startsQuery(1) to tell "(col,
    // ...)" from "(SELECT ...)".
    return peek(ahead).isWord("SELECT") || peek(ahead).isWord("WITH");
}

// Set operators form a chain, not a tree: each term's setOp and setNext lead to the following
// term, read left to right, so A UNION B MINUS C becomes A, B, C with ops UNION then MINUS. WITH,
// ORDER BY and row limiting attach to the head term only.
std::unique_ptr<Select> Parser::selectStatement() {
    std::vector<WithQuery> with;
    if (acceptWord("WITH")) {
        do {
            with.push_back(withQuery());
        } while (acceptSymbol(","));
    }
    auto s = queryTerm();
    s->with = std::move(with);
    // Tail of the chain, so each new term is appended after the previous one.
    Select* last = s.get();
    while (peek().isWord("UNION") || peek().isWord("MINUS") || peek().isWord("INTERSECT")) {
        QString op = next().text;
        // ALL is folded into the op text only after UNION. After MINUS or INTERSECT it stays
        // unread, and queryTerm then fails expecting SELECT or '('.
        if (op == QLatin1String("UNION") && acceptWord("ALL"))
            op += QStringLiteral(" ALL");
        last->setOp = op;
        last->setNext = queryTerm();
        last = last->setNext.get();
    }
    if (peek().isWord("ORDER")) {
        next();
        // SIBLINGS is taken before BY is required, so ORDER SIBLINGS BY and ORDER BY share this
        // path.
        s->orderSiblings = acceptWord("SIBLINGS");
        expectWord("BY");
        s->orderBy = orderList();
    }
    // FOR without a following UPDATE is not consumed here and is left for the caller's
    // end-of-statement check.
    if (peek().isWord("FOR") && peek(1).isWord("UPDATE"))
        notSupported(QStringLiteral("SELECT ... FOR UPDATE"));
    rowLimiting(*s);
    return s;
}

// OFFSET and FETCH are independent and either may be absent. FETCH counts only when FIRST or NEXT
// follows it; otherwise the method returns with both words still unread.
void Parser::rowLimiting(Select& s) {
    // Singular and plural are both accepted, so OFFSET 1 ROW and OFFSET 5 ROWS read the same.
    auto rows = [&] {
        if (!acceptWord("ROWS") && !acceptWord("ROW"))
            unexpected(QStringLiteral("ROW or ROWS expected"));
    };
    if (acceptWord("OFFSET")) {
        // The count is read at the additive level, below comparisons and AND/OR, so the ROW or
        // ROWS that follows is not swallowed.
        s.offset = additive();
        rows();
    }
    if (!peek().isWord("FETCH") || !(peek(1).isWord("FIRST") || peek(1).isWord("NEXT")))
        return;
    next();
    next();
    // No count given. FETCH FIRST ROW ONLY gets a synthetic Number node with text "1", positioned
    // at the ROW token.
    if (peek().isWord("ROW") || peek().isWord("ROWS")) {
        auto one = make(Expr::Kind::Number, peek().pos);
        one->text = QStringLiteral("1");
        s.fetch = finish(std::move(one));
    } else {
        s.fetch = additive();
        // PERCENT is only possible after an explicit count.
        s.fetchPercent = acceptWord("PERCENT");
    }
    rows();
    // The clause must close with WITH TIES or ONLY; anything else raises.
    if (peek().isWord("WITH") && peek(1).isWord("TIES")) {
        next();
        next();
        s.withTies = true;
    } else if (!acceptWord("ONLY"))
        unexpected(QStringLiteral("ONLY expected"));
}

// Reads name [(col, ...)] AS (query). The inner query goes through selectStatement, so it may
// carry its own WITH, set operators and ORDER BY.
WithQuery Parser::withQuery() {
    WithQuery w;
    w.name = name();
    if (acceptSymbol("(")) {
        do {
            w.columns << name();
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    expectWord("AS");
    expectSymbol("(");
    // Depth is raised only while the subquery is read, so sibling WITH queries do not add up to a
    // deeper nesting.
    enter();
    w.query = selectStatement();
    leave();
    expectSymbol(")");
    return w;
}

std::unique_ptr<Select> Parser::queryTerm() {
    // A leading '(' opens a whole parenthesised statement. It returns as a single term of the
    // outer chain, with its own ORDER BY or row limits kept inside it.
    if (acceptSymbol("(")) {
        enter();
        auto s = selectStatement();
        expectSymbol(")");
        leave();
        return s;
    }
    return querySpec();
}

std::unique_ptr<Select> Parser::querySpec() {
    auto s = std::make_unique<Select>();
    // The position is taken before SELECT is consumed, so errors and later references point at the
    // SELECT keyword.
    s->pos = peek().pos;
    expectWord("SELECT");
    // ALL is the default and is dropped; only DISTINCT leaves a mark.
    if (acceptWord("DISTINCT"))
        s->distinct = true;
    else
        acceptWord("ALL");
    do {
        s->items.push_back(selectItem());
    } while (acceptSymbol(","));
    // There is no FROM-less SELECT: a query of constants must still name a table, or ORA-00923 is
    // raised.
    if (!acceptWord("FROM"))
        unexpected(923, QStringLiteral("FROM keyword not found where expected"));
    fromList(*s);
    if (acceptWord("WHERE"))
        s->where = expr();
    // START WITH and CONNECT BY sit between WHERE and GROUP BY.
    hierarchicalClause(*s);
    if (peek().isWord("GROUP")) {
        next();
        expectWord("BY");
        do {
            groupByItem(*s);
        } while (acceptSymbol(","));
    }
    if (acceptWord("HAVING"))
        s->having = expr();
    if (peek().isWord("MODEL"))
        notSupported(QStringLiteral("the MODEL clause"));
    return s;
}

// Each clause is accepted at most once, because its branch is skipped once the field is set. A
// second START WITH ends the loop and is left to the caller. CONNECT BY alone is allowed, but
// START WITH alone raises.
void Parser::hierarchicalClause(Select& s) {
    for (;;) {
        if (!s.startWith && acceptWord("START")) {
            expectWord("WITH");
            s.startWith = expr();
        } else if (!s.connectBy && acceptWord("CONNECT")) {
            expectWord("BY");
            // NOCYCLE is only recognised directly after CONNECT BY.
            s.noCycle = acceptWord("NOCYCLE");
            s.connectBy = expr();
        } else {
            break;
        }
    }
    if (s.startWith && !s.connectBy)
        unexpected(QStringLiteral("CONNECT BY expected"));
}

void Parser::groupByItem(Select& s) {
    // ROLLUP or CUBE not followed by '(' is read further down as an ordinary expression.
    const bool rollup = peek().isWord("ROLLUP"), cube = peek().isWord("CUBE");
    // GROUPING alone, as in GROUPING(col), is not SETS and falls through to expr.
    const bool sets = peek().isWord("GROUPING") && peek(1).isWord("SETS");
    if (((rollup || cube) && peek(1).isSymbol("(")) || sets) {
        // Only one ROLLUP, CUBE or GROUPING SETS per GROUP BY is allowed. ROLLUP and CUBE share
        // s.rollup and differ only in s.cube, so a second one would overwrite the first.
        if (!s.rollup.empty() || !s.groupingSets.empty())
            unexpected(QStringLiteral("more than one ROLLUP, CUBE or GROUPING SETS not "
                                      "supported"));
    }
    if (sets) {
        next();
        next();
        expectSymbol("(");
        do {
            s.groupingSets.push_back(groupingSet());
        } while (acceptSymbol(","));
        expectSymbol(")");
        return;
    }
    if ((rollup || cube) && peek(1).isSymbol("(")) {
        // This skips the keyword and its '('; the matching ')' is required after the list.
        next();
        next();
        do {
            s.rollup.push_back(expr());
        } while (acceptSymbol(","));
        expectSymbol(")");
        s.cube = cube;
        return;
    }
    s.groupBy.push_back(expr());
}

std::vector<ExprPtr> Parser::groupingSet() {
    std::vector<ExprPtr> set;
    // Tries to read a parenthesised list, backtracking when the parenthesis belongs to an
    // expression. "(a, b)" gives two entries; "()" gives an empty set; "(a + b) * 2" reads a + b,
    // finds no ',', rewinds to the '(' and reads the whole text as one expression. A '(' followed
    // by SELECT is left to expr as a subquery.
    if (peek().isSymbol("(") && (peek(1).isSymbol(")") || !peek(1).isWord("SELECT"))) {
        // Saved so the cursor can be set back to the '(' when the contents turn out not to be a
        // list.
        const std::size_t start = i_;
        next();
        if (acceptSymbol(")"))
            return set;
        ExprPtr first = expr();
        // A single parenthesised entry such as "(a)" also takes this rewind and becomes one
        // expression, not a one-element list.
        if (!peek().isSymbol(",")) {
            // (a + b) * 2: an expression that starts with a parenthesis
            i_ = start;
            set.push_back(expr());
            return set;
        }
        set.push_back(std::move(first));
        while (acceptSymbol(","))
            set.push_back(expr());
        expectSymbol(")");
        return set;
    }
    set.push_back(expr());
    return set;
}

SelectItem Parser::selectItem() {
    SelectItem item;
    item.pos = peek().pos;
    // A bare * ends the item; no alias can follow it.
    if (acceptSymbol("*")) {
        item.isStar = true;
        item.end = lastEnd();
        return item;
    }
    // T.* and SCHEMA.T.*
    std::size_t k = i_;
    QStringList qualifier;
    // Scans ahead with k, leaving i_ untouched until a star is found. For A.B.*, qualifier becomes
    // [A], B is not *, k moves to B, qualifier becomes [A, B], then * follows and i_ jumps past
    // it. If the chain never reaches *, i_ is unchanged and the whole item is read by expr.
    while (isName(t_[k]) && t_[k + 1].isSymbol(".")) {
        qualifier << t_[k].text;
        if (t_[k + 2].isSymbol("*")) {
            i_ = k + 3;
            item.isStar = true;
            item.starQualifier = qualifier;
            item.end = lastEnd();
            return item;
        }
        k += 2;
    }
    item.expr = expr();
    // end is the source offset where the last consumed token ends, taken before the alias.
    item.end = lastEnd();
    // Select items may use AS before an alias; table aliases are read with allowAs false.
    item.hasAlias = optionalAlias(item.alias, true);
    return item;
}

// The FROM list is flattened: comma-separated tables and ANSI joins all go into s.from in source
// order, each with its join kind and its ON or USING. The first item is tagged Comma. The loop
// ends at the first token that starts neither a ',' nor a join.
void Parser::fromList(Select& s) {
    s.from.push_back(fromItem(FromItem::Join::Comma));
    for (;;) {
        if (acceptSymbol(",")) {
            s.from.push_back(fromItem(FromItem::Join::Comma));
            continue;
        }
        FromItem::Join join;
        // NATURAL is taken before the join keyword. If no join keyword follows, the else branch
        // raises.
        const bool natural = acceptWord("NATURAL");
        if (acceptWord("JOIN")) {
            join = FromItem::Join::Inner;
        } else if (acceptWord("INNER")) {
            expectWord("JOIN");
            join = FromItem::Join::Inner;
        } else if (acceptWord("LEFT")) {
            acceptWord("OUTER");
            expectWord("JOIN");
            join = FromItem::Join::Left;
        } else if (peek().isWord("CROSS") && peek(1).isWord("JOIN")) {
            next();
            next();
            join = FromItem::Join::Cross;
        } else if (acceptWord("RIGHT")) {
            acceptWord("OUTER");
            expectWord("JOIN");
            join = FromItem::Join::Right;
        } else if (acceptWord("FULL")) {
            acceptWord("OUTER");
            expectWord("JOIN");
            join = FromItem::Join::Full;
        } else if ((peek().isWord("CROSS") || peek().isWord("OUTER")) && peek(1).isWord("APPLY")) {
            notSupported(QStringLiteral("%1 APPLY").arg(peek().text));
        } else {
            if (natural)
                unexpected(QStringLiteral("JOIN expected"));
            return;
        }
        FromItem item = fromItem(join);
        item.natural = natural;
        // NATURAL CROSS JOIN is rejected after the joined table is read, so the error points past
        // the table.
        if (natural && join == FromItem::Join::Cross)
            unexpected(QStringLiteral("JOIN expected"));
        // Only joins that are neither NATURAL nor CROSS take a condition, either USING (cols) or
        // ON expr; ON is required when USING is absent.
        if (!natural && join != FromItem::Join::Cross) {
            if (acceptWord("USING")) {
                expectSymbol("(");
                do {
                    item.usingColumns << name();
                } while (acceptSymbol(","));
                expectSymbol(")");
            } else {
                expectWord("ON");
                item.on = expr();
            }
        }
        s.from.push_back(std::move(item));
    }
}

// A FROM item is an inline view in parentheses or a dotted table name, followed by an optional
// alias without AS. Table clauses are refused both before and after the alias.
FromItem Parser::fromItem(FromItem::Join join) {
    FromItem f;
    f.join = join;
    f.pos = peek().pos;
    if (acceptSymbol("(")) {
        enter();
        f.sub = selectStatement();
        expectSymbol(")");
        leave();
    } else {
        if (peek().isWord("LATERAL") && peek(1).isSymbol("("))
            notSupported(QStringLiteral("LATERAL inline views"));
        f.table = dottedName();
        if (peek().isSymbol("("))
            notSupported(QStringLiteral("the table function %1").arg(f.table.join('.')));
    }
    refuseTableClause();
    // Words that are not reserved would otherwise be taken as an alias. This keeps a table clause,
    // OFFSET/FETCH, a join's USING, and the NATURAL of "t NATURAL JOIN u" for the caller.
    if (!isTableClause() && !startsRowLimiting() && !peek().isWord("USING") &&
        !(peek().isWord("NATURAL") && peek(1).kind == TokenKind::Ident))
        optionalAlias(f.alias, false);
    refuseTableClause();
    return f;
}

// OFFSET and FETCH are not reserved, so they start row limiting only when the next token fits.
// OFFSET must be followed by a number, bind, '(' or '-'; otherwise, as in "FROM t offset WHERE
// ...", the word stays an alias.
bool Parser::startsRowLimiting() const {
    const Token& after = peek(1);
    return (peek().isWord("OFFSET") &&
            (after.kind == TokenKind::Number || after.kind == TokenKind::Bind ||
             after.isSymbol("(") || after.isSymbol("-"))) ||
           (peek().isWord("FETCH") && (after.isWord("FIRST") || after.isWord("NEXT")));
}

void Parser::refuseTableClause() {
    // An empty text from tableClause means no unsupported table clause starts at the cursor.
    const QString feature = tableClause();
    if (!feature.isEmpty())
        notSupported(feature);
}

std::vector<OrderItem> Parser::orderList() {
    std::vector<OrderItem> list;
    do {
        OrderItem o;
        o.expr = expr();
        // ASC is accepted and dropped; only DESC is recorded. Without NULLS, o.nulls keeps its
        // default.
        if (acceptWord("DESC"))
            o.desc = true;
        else
            acceptWord("ASC");
        if (acceptWord("NULLS")) {
            if (acceptWord("FIRST"))
                o.nulls = OrderItem::Nulls::First;
            else if (acceptWord("LAST"))
                o.nulls = OrderItem::Nulls::Last;
            else
                unexpected(QStringLiteral("FIRST or LAST expected"));
        }
        list.push_back(std::move(o));
    } while (acceptSymbol(","));
    return list;
}

} // namespace nexar::oracle
