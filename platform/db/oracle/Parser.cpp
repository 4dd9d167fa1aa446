/*
 * Turns one Oracle SQL statement into a Statement tree by recursive descent over the lexer's
 * tokens. parseStatement first tries readSetRole, which reads SET ROLE from the raw text, and
 * otherwise builds a Parser and calls statement(). A Parser holds the token vector, a cursor that
 * peek and next move along, and a nesting depth that enter and leave keep within kMaxNesting.
 * Expressions descend from expr() through OR, AND, NOT, predicates, additive, multiplicative and
 * unary to primary. Errors carry ORA codes, the token found and its position; Oracle features the
 * embedded database lacks are refused by name with ORA-00900.
 */
#include "platform/db/oracle/Parser.h"

#include "platform/db/oracle/Errors.h"
#include "platform/db/oracle/Lexer.h"
#include "platform/db/oracle/Limits.h"
#include "platform/db/oracle/Unsupported.h"

#include <QSet>

namespace nexar::db::oracle {

namespace {

// Words that end an expression or a name, so they are never taken as aliases.
const QSet<QString>& reservedWords() {
    // Built on first use. A plain identifier in this set is never a name or an alias. primary()
    // refuses it as an expression, except for NULL, CASE and PRIOR, which it checks first.
    static const QSet<QString> words = {
        QStringLiteral("FROM"),    QStringLiteral("WHERE"),     QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),   QStringLiteral("HAVING"),    QStringLiteral("UNION"),
        QStringLiteral("MINUS"),   QStringLiteral("INTERSECT"), QStringLiteral("AND"),
        QStringLiteral("OR"),      QStringLiteral("NOT"),       QStringLiteral("ON"),
        QStringLiteral("JOIN"),    QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),
        QStringLiteral("INNER"),   QStringLiteral("OUTER"),     QStringLiteral("CROSS"),
        QStringLiteral("FULL"),    QStringLiteral("AS"),        QStringLiteral("SELECT"),
        QStringLiteral("IS"),      QStringLiteral("IN"),        QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("CONNECT"),   QStringLiteral("START"),
        QStringLiteral("SET"),     QStringLiteral("VALUES"),    QStringLiteral("THEN"),
        QStringLiteral("WHEN"),    QStringLiteral("ELSE"),      QStringLiteral("END"),
        QStringLiteral("FOR"),     QStringLiteral("BY"),        QStringLiteral("DISTINCT"),
        QStringLiteral("ASC"),     QStringLiteral("DESC"),      QStringLiteral("NULLS"),
        QStringLiteral("CASE"),    QStringLiteral("NULL"),      QStringLiteral("INTO"),
        QStringLiteral("WITH"),    QStringLiteral("OVER"),      QStringLiteral("PARTITION"),
        QStringLiteral("ESCAPE"),  QStringLiteral("PRIOR"),     QStringLiteral("EXISTS"),
        QStringLiteral("ALL"),     QStringLiteral("ANY"),       QStringLiteral("SOME"),
        QStringLiteral("DEFAULT")};
    return words;
}

class Parser {
public:
    // Only a reference to sql is kept, so the text must outlive the parser. The parser reads it
    // again only to quote found text and positions in errors.
    explicit Parser(const QString& sql) : sql_(sql), t_(tokenize(sql)) {
        // looked up once per word: the parser asks of most words several times
        for (Token& t : t_)
            t.reserved = t.kind == TokenKind::Ident && reservedWords().contains(t.text);
    }

    Statement statement() {
        Statement st;
        const Token& first = peek();
        // A statement that opens with a parenthesis is a parenthesised query, with its own set
        // operators, ORDER BY and row limits.
        if (first.isWord("SELECT") || first.isWord("WITH") || first.isSymbol("(")) {
            st.kind = Statement::Kind::Select;
            st.select = selectStatement();
        } else if (first.isWord("INSERT")) {
            insert(st);
        } else if (first.isWord("UPDATE")) {
            update(st);
        } else if (first.isWord("DELETE")) {
            deleteStatement(st);
        } else if (first.isWord("ALTER") && peek(1).isWord("SESSION")) {
            alterSession(st);
        } else if (first.isWord("BEGIN")) {
            block(st);
            // Returns at once: block() has already checked the optional ';' and the end, so the
            // RETURNING and end checks below do not apply.
            return st;
        } else if ((first.isWord("CREATE") || first.isWord("DROP")) && peek(1).isWord("SEQUENCE")) {
            sequence(st);
        } else if (const QString feature = unsupportedStatement(first); !feature.isEmpty()) {
            notSupported(feature);
        } else if (first.isWord("CREATE") || first.isWord("DROP") || first.isWord("ALTER")) {
            const Token& object = peek(1);
            // Other DDL is not parsed: only its first two words are checked. next() moves onto the
            // object word so that notSupported reports its position, and CREATE OR REPLACE is
            // named as such.
            if (object.kind == TokenKind::Ident && !sqliteKnowsDdl(first.text, object.text)) {
                next();
                const QString what =
                    object.isWord("OR") ? QStringLiteral("OR REPLACE") : object.text;
                notSupported(first.text + QLatin1Char(' ') + what);
            }
            st.kind = Statement::Kind::Ddl;
            // Returns before the common tail below, because DDL is passed through whole and the
            // ';' rule for it lives in refuseSecondStatement.
            refuseSecondStatement();
            return st;
        } else {
            unexpected(900, QStringLiteral("invalid SQL statement"));
        }
        // These clauses would otherwise fail as ORA-00933 at their first word; naming them tells
        // the user what is refused.
        if (peek().isWord("RETURNING") || peek().isWord("RETURN"))
            notSupported(QStringLiteral("RETURNING ... INTO"));
        if (peek().isWord("LOG") && peek(1).isWord("ERRORS"))
            notSupported(QStringLiteral("LOG ERRORS"));
        // At most one trailing ';' is taken. Any token after it, or any left over by the readers,
        // is ORA-00933.
        acceptSymbol(";");
        if (peek().kind != TokenKind::End)
            unexpected(933, QStringLiteral("SQL command not properly ended"));
        return st;
    }

private:
    // ---- token helpers
    const Token& peek(int ahead = 0) const {
        // Clamped to the last token, so a lookahead past the end keeps seeing that token instead
        // of reading out of bounds.
        const std::size_t k = std::min(i_ + static_cast<std::size_t>(ahead), t_.size() - 1);
        return t_[k];
    }
    // Returns the current token and advances, except on the last token, which is never passed. The
    // reference stays valid because t_ is never resized after construction.
    const Token& next() {
        const Token& t = t_[i_];
        if (i_ + 1 < t_.size())
            ++i_;
        return t;
    }
    // End offset of the token just consumed, or 0 before any. finish and the select items use it
    // to mark where a node's written text ends.
    int lastEnd() const { return i_ > 0 ? t_[i_ - 1].end : 0; }
    bool acceptWord(const char* w) {
        if (!peek().isWord(w))
            return false;
        next();
        return true;
    }
    bool acceptSymbol(const char* s) {
        if (!peek().isSymbol(s))
            return false;
        next();
        return true;
    }
    void expectWord(const char* w) {
        // BY gets Oracle's ORA-00924. Every other word gets a generic ORA-00900 of the form "X
        // expected".
        if (QLatin1String(w) == QLatin1String("BY") && !peek().isWord("BY"))
            unexpected(924, QStringLiteral("missing BY keyword"));
        if (!acceptWord(w))
            unexpected(QStringLiteral("%1 expected").arg(QLatin1String(w)));
    }
    void expectSymbol(const char* s) {
        if (!acceptSymbol(s)) {
            if (QLatin1String(s) == QLatin1String(")"))
                unexpected(907, QStringLiteral("missing right parenthesis"));
            if (QLatin1String(s) == QLatin1String("("))
                unexpected(906, QStringLiteral("missing left parenthesis"));
            unexpected(QStringLiteral("\"%1\" expected").arg(QLatin1String(s)));
        }
    }
    [[noreturn]] void unexpected(const QString& what) { unexpected(900, what); }
    // Oracle syntax the embedded database does not answer, named for what it is.
    [[noreturn]] void notSupported(const QString& feature) {
        raiseOra(900, QStringLiteral("%1 is not supported by the embedded database (%2)")
                          .arg(feature, positionText(sql_, peek().pos)));
    }
    // Quotes at most 40 characters of the found token's source text, or "end of statement", along
    // with its position.
    [[noreturn]] void unexpected(int code, const QString& what) {
        const Token& t = peek();
        const QString found =
            t.kind == TokenKind::End
                ? QStringLiteral("end of statement")
                : QStringLiteral("\"%1\"").arg(sql_.mid(t.pos, t.end - t.pos).left(40));
        raiseOra(code,
                 QStringLiteral("%1: found %2 at %3").arg(what, found, positionText(sql_, t.pos)));
    }

    // One more level of nesting; the caller gives it back with leave() on its way out.
    void enter(int levels = 1) {
        depth_ += levels;
        if (depth_ > kMaxNesting) {
            const Token& t = peek();
            raiseOra(900, QStringLiteral("invalid SQL statement: nested more than %1 levels deep "
                                         "at %2")
                              .arg(kMaxNesting)
                              .arg(positionText(sql_, t.pos)));
        }
    }
    void leave(int levels = 1) { depth_ -= levels; }

    // DDL passes through as written, so a ';' may only end it (Oracle: ORA-00911). A trigger's
    // body holds statements of its own; the driver refuses text after it.
    void refuseSecondStatement() {
        // Any BEGIN anywhere skips the check, because a trigger body's ';' is its own.
        for (const Token& t : t_)
            if (t.isWord("BEGIN"))
                return;
        // The cursor is moved onto the ';' so that the error points at it. "DROP TABLE a; DROP
        // TABLE b" raises ORA-00911 at the ';', while one trailing ';' passes.
        for (std::size_t k = 0; k + 1 < t_.size(); ++k) {
            if (t_[k].isSymbol(";") && t_[k + 1].kind != TokenKind::End) {
                i_ = k;
                unexpected(911, QStringLiteral("invalid character"));
            }
        }
    }

    bool isName(const Token& t) const {
        // A quoted identifier is always a name, even when it spells a reserved word.
        return t.kind == TokenKind::QuotedIdent || (t.kind == TokenKind::Ident && !t.reserved);
    }
    QString name() {
        if (!isName(peek()))
            unexpected(904, QStringLiteral("invalid identifier"));
        return next().text;
    }
    // name { . name }
    QStringList dottedName() {
        QStringList parts{name()};
        while (peek().isSymbol(".") && isName(peek(1))) {
            next();
            parts << next().text;
        }
        return parts;
    }
    // allowAs is false for tables, where Oracle takes no AS. Because AS is reserved it is then no
    // name, so it is left for the next reader to refuse.
    bool optionalAlias(QString& alias, bool allowAs) {
        if (allowAs && acceptWord("AS")) {
            alias = name();
            return true;
        }
        if (isName(peek())) {
            alias = next().text;
            return true;
        }
        return false;
    }

    // ---- queries
    bool startsQuery(int ahead = 0) const {
        return peek(ahead).isWord("SELECT") || peek(ahead).isWord("WITH");
    }

    // The WITH list belongs to the first term. Set operators chain terms left to right through
    // setNext, with no precedence between them. ORDER BY and row limits go on the first Select and
    // apply to the whole chain: "SELECT a FROM t UNION ALL SELECT a FROM u ORDER BY 1" gives
    // s.setOp "UNION ALL", s.setNext the second query, and s.orderBy.
    std::unique_ptr<Select> selectStatement() {
        std::vector<WithQuery> with;
        if (acceptWord("WITH")) {
            do {
                with.push_back(withQuery());
            } while (acceptSymbol(","));
        }
        auto s = queryTerm();
        s->with = std::move(with);
        Select* last = s.get();
        while (peek().isWord("UNION") || peek().isWord("MINUS") || peek().isWord("INTERSECT")) {
            QString op = next().text;
            if (op == QLatin1String("UNION") && acceptWord("ALL"))
                op += QStringLiteral(" ALL");
            last->setOp = op;
            last->setNext = queryTerm();
            last = last->setNext.get();
        }
        if (peek().isWord("ORDER")) {
            next();
            s->orderSiblings = acceptWord("SIBLINGS");
            expectWord("BY");
            s->orderBy = orderList();
        }
        if (peek().isWord("FOR") && peek(1).isWord("UPDATE"))
            notSupported(QStringLiteral("SELECT ... FOR UPDATE"));
        rowLimiting(*s);
        return s;
    }

    // [OFFSET n ROW[S]] [FETCH FIRST|NEXT [m [PERCENT]] ROW[S] ONLY]
    void rowLimiting(Select& s) {
        // OFFSET and FETCH counts are read with additive(), so they can be arithmetic but not
        // comparisons.
        auto rows = [&] {
            if (!acceptWord("ROWS") && !acceptWord("ROW"))
                unexpected(QStringLiteral("ROW or ROWS expected"));
        };
        if (acceptWord("OFFSET")) {
            s.offset = additive();
            rows();
        }
        if (!peek().isWord("FETCH") || !(peek(1).isWord("FIRST") || peek(1).isWord("NEXT")))
            return;
        next();
        next();
        // With no count, as in "FETCH FIRST ROW ONLY", the count is a literal 1, placed at the ROW
        // word.
        if (peek().isWord("ROW") || peek().isWord("ROWS")) {
            auto one = make(Expr::Kind::Number, peek().pos);
            one->text = QStringLiteral("1");
            s.fetch = finish(std::move(one));
        } else {
            s.fetch = additive();
            s.fetchPercent = acceptWord("PERCENT");
        }
        rows();
        if (peek().isWord("WITH") && peek(1).isWord("TIES"))
            notSupported(QStringLiteral("FETCH ... WITH TIES (write RANK() over an inline view)"));
        if (!acceptWord("ONLY"))
            unexpected(QStringLiteral("ONLY expected"));
    }

    WithQuery withQuery() {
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
        // The named query counts as one level of nesting, like any parenthesised query.
        enter();
        w.query = selectStatement();
        leave();
        expectSymbol(")");
        return w;
    }

    // A parenthesised term is a full selectStatement, so it may carry its own WITH, set operators,
    // ORDER BY and row limits.
    std::unique_ptr<Select> queryTerm() {
        if (acceptSymbol("(")) {
            enter();
            auto s = selectStatement();
            expectSymbol(")");
            leave();
            return s;
        }
        return querySpec();
    }

    // The clauses are read in a fixed order: select items, FROM (required, ORA-00923, as in
    // Oracle's SELECT ... FROM DUAL), WHERE, the hierarchical clause, GROUP BY, then HAVING. A
    // clause out of that order is left over and raises ORA-00933 in statement().
    std::unique_ptr<Select> querySpec() {
        auto s = std::make_unique<Select>();
        s->pos = peek().pos;
        expectWord("SELECT");
        if (acceptWord("DISTINCT"))
            s->distinct = true;
        else
            acceptWord("ALL");
        do {
            s->items.push_back(selectItem());
        } while (acceptSymbol(","));
        if (!acceptWord("FROM"))
            unexpected(923, QStringLiteral("FROM keyword not found where expected"));
        fromList(*s);
        if (acceptWord("WHERE"))
            s->where = expr();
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

    // START WITH and CONNECT BY, in either order.
    void hierarchicalClause(Select& s) {
        // Each clause is taken at most once. A repeated clause ends the loop and stays for a later
        // reader to refuse. CONNECT BY may stand alone; START WITH may not.
        for (;;) {
            if (!s.startWith && acceptWord("START")) {
                expectWord("WITH");
                s.startWith = expr();
            } else if (!s.connectBy && acceptWord("CONNECT")) {
                expectWord("BY");
                s.noCycle = acceptWord("NOCYCLE");
                s.connectBy = expr();
            } else {
                break;
            }
        }
        if (s.startWith && !s.connectBy)
            unexpected(QStringLiteral("CONNECT BY expected"));
    }

    // An expression, or ROLLUP(...) / CUBE(...) / GROUPING SETS (...) once per GROUP BY.
    void groupByItem(Select& s) {
        const bool rollup = peek().isWord("ROLLUP"), cube = peek().isWord("CUBE");
        const bool sets = peek().isWord("GROUPING") && peek(1).isWord("SETS");
        // A second ROLLUP, CUBE or GROUPING SETS anywhere in one GROUP BY list is refused, because
        // each Select holds one of them.
        if (((rollup || cube) && peek(1).isSymbol("(")) || sets) {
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
        // ROLLUP and CUBE share s.rollup, and s.cube tells them apart. The two next() calls take
        // the word and its "(". ROLLUP without "(" falls through and is read as an expression.
        if ((rollup || cube) && peek(1).isSymbol("(")) {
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

    // expr, (expr, ...) or (); a parenthesised single expression reads as itself
    std::vector<ExprPtr> groupingSet() {
        std::vector<ExprPtr> set;
        // A "(" that opens a subquery, as in "(SELECT ...)", is left to expr(), which reads it as
        // a scalar subquery.
        if (peek().isSymbol("(") && (peek(1).isSymbol(")") || !peek(1).isWord("SELECT"))) {
            const std::size_t start = i_;
            next();
            if (acceptSymbol(")"))
                return set;
            ExprPtr first = expr();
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

    SelectItem selectItem() {
        SelectItem item;
        item.pos = peek().pos;
        if (acceptSymbol("*")) {
            item.isStar = true;
            item.end = lastEnd();
            return item;
        }
        // T.* and SCHEMA.T.*
        std::size_t k = i_;
        QStringList qualifier;
        // Looks ahead with k without moving the cursor. For "s.t.*", k passes s and '.', finds no
        // '*' after t, steps 2, then finds '*' after "t." and sets i_ past it with qualifier [s,
        // t]. Without a '*', the cursor has not moved and expr() reads the names.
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
        // end is taken before the alias, so the item's written text covers the expression only.
        item.end = lastEnd();
        item.hasAlias = optionalAlias(item.alias, true);
        return item;
    }

    // Comma items and ANSI joins go into one flat list, each item carrying how it joins the items
    // before it. NATURAL may stand before any join word except CROSS. A join that is neither
    // NATURAL nor CROSS needs USING (...) or ON.
    void fromList(Select& s) {
        s.from.push_back(fromItem(FromItem::Join::Comma));
        for (;;) {
            if (acceptSymbol(",")) {
                s.from.push_back(fromItem(FromItem::Join::Comma));
                continue;
            }
            FromItem::Join join;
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
            } else if ((peek().isWord("CROSS") || peek().isWord("OUTER")) &&
                       peek(1).isWord("APPLY")) {
                notSupported(QStringLiteral("%1 APPLY").arg(peek().text));
            } else {
                // A NATURAL with no join word after it is an error. Any other word ends the FROM
                // list.
                if (natural)
                    unexpected(QStringLiteral("JOIN expected"));
                return;
            }
            FromItem item = fromItem(join);
            item.natural = natural;
            if (natural && join == FromItem::Join::Cross)
                unexpected(QStringLiteral("JOIN expected"));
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

    FromItem fromItem(FromItem::Join join) {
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
        // Checked both before and after the alias, so a refused clause is named whether or not an
        // alias stands between.
        refuseTableClause();
        // OFFSET, FETCH, USING and NATURAL are not reserved, so without these tests they would be
        // taken as an alias: "FROM t NATURAL JOIN u" must not alias t as NATURAL.
        if (!isTableClause() && !startsRowLimiting() && !peek().isWord("USING") &&
            !(peek().isWord("NATURAL") && peek(1).kind == TokenKind::Ident))
            optionalAlias(f.alias, false);
        refuseTableClause();
        return f;
    }

    // OFFSET n ROWS or FETCH FIRST|NEXT after the last table, not an alias
    bool startsRowLimiting() const {
        const Token& after = peek(1);
        // OFFSET starts row limiting only when a number, bind, "(" or "-" follows, so in "FROM t
        // offset WHERE ..." it is still read as an alias.
        return (peek().isWord("OFFSET") &&
                (after.kind == TokenKind::Number || after.kind == TokenKind::Bind ||
                 after.isSymbol("(") || after.isSymbol("-"))) ||
               (peek().isWord("FETCH") && (after.isWord("FIRST") || after.isWord("NEXT")));
    }

    // Gives the name of an unsupported clause at the cursor, or empty when there is none.
    QString tableClause() const { return unsupportedTableClause(peek(), peek(1)); }
    bool isTableClause() const { return !tableClause().isEmpty(); }
    void refuseTableClause() {
        const QString feature = tableClause();
        if (!feature.isEmpty())
            notSupported(feature);
    }

    std::vector<OrderItem> orderList() {
        std::vector<OrderItem> list;
        do {
            OrderItem o;
            o.expr = expr();
            // ASC is accepted and dropped. Without NULLS FIRST or LAST, nulls stays as the
            // OrderItem was built.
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

    // ---- expressions, loosest binding first
    ExprPtr make(Expr::Kind k, int pos) {
        // Every node records where its text starts; finish records where it ends, so sql.mid(pos,
        // end - pos) is the node's written text.
        auto e = std::make_unique<Expr>(k);
        e->pos = pos;
        return e;
    }
    ExprPtr finish(ExprPtr e) {
        e->end = lastEnd();
        return e;
    }

    // Nesting is counted where the grammar recurses: parentheses, subqueries, function calls,
    // CASE, unary operators and NOT. A chain of one operator (a AND b AND c, 1 + 2 - 3) is one
    // node however long, read in a loop: it is no nesting.
    ExprPtr expr() { return orExpr(); }

    // Operands joined by AND or OR: one node whose arguments are the operands.
    template <typename Next> ExprPtr logicalChain(const char* word, Expr::Kind kind, Next operand) {
        // "a AND b AND c" gives one And node with three arguments. A lone operand is returned as
        // it is, with no wrapper.
        ExprPtr first = operand();
        if (!peek().isWord(word))
            return first;
        auto e = make(kind, first->pos);
        e->args.push_back(std::move(first));
        while (acceptWord(word))
            e->args.push_back(operand());
        return finish(std::move(e));
    }

    ExprPtr orExpr() {
        return logicalChain("OR", Expr::Kind::Or, [this] { return andExpr(); });
    }

    ExprPtr andExpr() {
        return logicalChain("AND", Expr::Kind::And, [this] { return notExpr(); });
    }

    ExprPtr notExpr() {
        // Each NOT counts as a level, so "NOT NOT a" nests two Not nodes.
        if (peek().isWord("NOT")) {
            const int pos = next().pos;
            enter();
            auto e = make(Expr::Kind::Not, pos);
            e->args.push_back(notExpr());
            leave();
            return finish(std::move(e));
        }
        return predicate();
    }

    ExprPtr predicate() {
        if (peek().isWord("EXISTS")) {
            const int pos = next().pos;
            auto e = make(Expr::Kind::Exists, pos);
            expectSymbol("(");
            enter();
            e->sub = selectStatement();
            leave();
            expectSymbol(")");
            return finish(std::move(e));
        }
        // Both sides of a comparison are read with additive(), so "a = b = c" leaves "= c" for
        // statement() to refuse.
        ExprPtr left = additive();
        const Token& t = peek();
        if (t.kind == TokenKind::Symbol &&
            (t.text == QLatin1String("=") || t.text == QLatin1String("<>") ||
             t.text == QLatin1String("!=") || t.text == QLatin1String("^=") ||
             t.text == QLatin1String("<") || t.text == QLatin1String(">") ||
             t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
            QString op = next().text;
            // Oracle's three spellings of not-equal are all stored as "<>".
            if (op == QLatin1String("!=") || op == QLatin1String("^="))
                op = QStringLiteral("<>");
            if (peek().isWord("ANY") || peek().isWord("ALL") || peek().isWord("SOME"))
                return quantified(std::move(left), op);
            auto e = make(Expr::Kind::Compare, left->pos);
            e->text = op;
            e->args.push_back(std::move(left));
            e->args.push_back(additive());
            return finish(std::move(e));
        }
        bool negated = false;
        // NOT is taken here only before BETWEEN, IN or LIKE, so "a NOT b" fails below.
        if (t.isWord("NOT") &&
            (peek(1).isWord("BETWEEN") || peek(1).isWord("IN") || peek(1).isWord("LIKE"))) {
            next();
            negated = true;
        }
        // The bounds are read with additive(), so the AND that follows is BETWEEN's own. "a
        // BETWEEN 1 AND 2 AND b = 3" gives Between(a, 1, 2) joined by an And node to b = 3.
        if (acceptWord("BETWEEN")) {
            auto e = make(Expr::Kind::Between, left->pos);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(additive());
            expectWord("AND");
            e->args.push_back(additive());
            return finish(std::move(e));
        }
        if (acceptWord("IN")) {
            auto e = make(Expr::Kind::In, left->pos);
            e->negated = negated;
            e->args.push_back(std::move(left));
            listOrSubquery(*e);
            return finish(std::move(e));
        }
        if (acceptWord("LIKE")) {
            auto e = make(Expr::Kind::Like, left->pos);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(additive());
            if (acceptWord("ESCAPE"))
                e->args.push_back(additive());
            return finish(std::move(e));
        }
        if (negated)
            unexpected(QStringLiteral("BETWEEN, IN or LIKE expected"));
        if (acceptWord("IS")) {
            auto e = make(Expr::Kind::IsNull, left->pos);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(std::move(left));
            return finish(std::move(e));
        }
        return left;
    }

    // left op ANY|SOME|ALL (list or subquery)
    ExprPtr quantified(ExprPtr left, const QString& op) {
        // SOME is stored as ANY. The comparison operator goes in text and the quantifier in path.
        auto e = make(Expr::Kind::Quantified, left->pos);
        e->text = op;
        e->path << (next().text == QLatin1String("ALL") ? QStringLiteral("ALL")
                                                        : QStringLiteral("ANY"));
        e->args.push_back(std::move(left));
        listOrSubquery(*e);
        return finish(std::move(e));
    }

    // ( subquery ) or ( expr, ... ) after IN, ANY, SOME or ALL
    void listOrSubquery(Expr& e) {
        expectSymbol("(");
        enter();
        if (startsQuery()) {
            e.sub = selectStatement();
        } else {
            do {
                // args[0] is the left operand and the size is checked before each push, so the
                // list may hold kMaxListExpressions items and the next one raises ORA-01795.
                if (e.args.size() > kMaxListExpressions)
                    raiseOra(1795, QStringLiteral("maximum number of expressions in a list is "
                                                  "%1 (%2)")
                                       .arg(kMaxListExpressions)
                                       .arg(positionText(sql_, peek().pos)));
                e.args.push_back(expr());
            } while (acceptSymbol(","));
        }
        leave();
        expectSymbol(")");
    }

    // Operands joined by operators of one precedence: one Binary node, the operators in path.
    template <typename IsOperator, typename Next>
    ExprPtr operatorChain(IsOperator isOperator, Next operand) {
        // "1 + 2 - 3" gives one Binary node with args [1, 2, 3], path ["+", "-"] and text "+ -".
        // Its consumer applies the operators left to right.
        ExprPtr first = operand();
        if (!isOperator(peek()))
            return first;
        auto e = make(Expr::Kind::Binary, first->pos);
        e->args.push_back(std::move(first));
        while (isOperator(peek())) {
            e->path << next().text;
            e->args.push_back(operand());
        }
        e->text = e->path.join(QLatin1Char(' '));
        return finish(std::move(e));
    }

    ExprPtr additive() {
        // || shares the precedence of binary + and -, as in Oracle.
        return operatorChain(
            [](const Token& t) { return t.isSymbol("+") || t.isSymbol("-") || t.isSymbol("||"); },
            [this] { return multiplicative(); });
    }

    ExprPtr multiplicative() {
        return operatorChain([](const Token& t) { return t.isSymbol("*") || t.isSymbol("/"); },
                             [this] { return unary(); });
    }

    ExprPtr unary() {
        // A unary plus is dropped and returns its operand. Each sign still counts as a level, so
        // "- -5" gives Neg(Neg(5)).
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            const Token& op = next();
            const int pos = op.pos;
            const bool minus = op.text == QLatin1String("-");
            enter();
            ExprPtr operand = unary();
            leave();
            if (!minus)
                return operand;
            auto e = make(Expr::Kind::Neg, pos);
            e->args.push_back(std::move(operand));
            return finish(std::move(e));
        }
        return primary();
    }

    ExprPtr primary() {
        const Token& t = peek();
        const int pos = t.pos;
        switch (t.kind) {
        case TokenKind::Number: {
            auto e = make(Expr::Kind::Number, pos);
            e->text = next().text;
            return finish(std::move(e));
        }
        case TokenKind::String: {
            // Oracle's text literal holds at most 4,000 bytes
            if (t.text.size() * 3 > kMaxTextBytes && t.text.toUtf8().size() > kMaxTextBytes)
                raiseOra(
                    1704,
                    QStringLiteral("string literal too long (%1)").arg(positionText(sql_, t.pos)));
            auto e = make(Expr::Kind::String, pos);
            e->text = next().text;
            return finish(std::move(e));
        }
        case TokenKind::Bind: {
            auto e = make(Expr::Kind::Bind, pos);
            e->text = next().text;
            return finish(std::move(e));
        }
        case TokenKind::Symbol:
            if (t.isSymbol("(")) {
                next();
                enter();
                if (startsQuery()) {
                    auto e = make(Expr::Kind::Subquery, pos);
                    e->sub = selectStatement();
                    expectSymbol(")");
                    leave();
                    return finish(std::move(e));
                }
                ExprPtr inner = expr();
                // "(a, b)" becomes a Row node, as used by IN lists and row comparisons. A lone
                // parenthesised expression stays as itself.
                if (peek().isSymbol(",")) {
                    auto row = make(Expr::Kind::Row, pos);
                    row->args.push_back(std::move(inner));
                    while (acceptSymbol(","))
                        row->args.push_back(expr());
                    inner = std::move(row);
                }
                expectSymbol(")");
                leave();
                // The node's start moves back to the "(", so its written text includes the
                // parentheses.
                inner->pos = pos; // the parentheses belong to the written text
                return finish(std::move(inner));
            }
            unexpected(936, QStringLiteral("missing expression"));
        case TokenKind::Ident:
            if (t.text == QLatin1String("NULL")) {
                next();
                return finish(make(Expr::Kind::Null, pos));
            }
            if (t.text == QLatin1String("CASE"))
                return caseExpr();
            if (t.text == QLatin1String("PRIOR") || (t.text == QLatin1String("CONNECT_BY_ROOT") &&
                                                     (isName(peek(1)) || peek(1).isSymbol("("))))
                return hierarchicalOperator();
            if (t.reserved)
                unexpected(936, QStringLiteral("missing expression"));
            return nameExpr();
        case TokenKind::QuotedIdent:
            return nameExpr();
        case TokenKind::End:
            unexpected(936, QStringLiteral("missing expression"));
        }
        unexpected(936, QStringLiteral("missing expression"));
    }

    // PRIOR x and CONNECT_BY_ROOT x: a call of the operator's name on its operand.
    ExprPtr hierarchicalOperator() {
        auto e = make(Expr::Kind::Func, peek().pos);
        e->path = QStringList{next().text};
        enter();
        // The operand is read with unary(), so "PRIOR a = b" applies PRIOR to a only and gives
        // Compare(PRIOR(a), b).
        e->args.push_back(unary());
        leave();
        return finish(std::move(e));
    }

    ExprPtr caseExpr() {
        // args hold, in order: the operand when hasOperand is set, then WHEN and THEN pairs, then
        // ELSE when hasElse is set. CASE x WHEN 1 THEN 'a' ELSE 'b' END gives [x, 1, 'a', 'b'].
        auto e = make(Expr::Kind::Case, next().pos);
        enter();
        if (!peek().isWord("WHEN")) {
            e->hasOperand = true;
            e->args.push_back(expr());
        }
        if (!peek().isWord("WHEN"))
            unexpected(QStringLiteral("WHEN expected"));
        while (acceptWord("WHEN")) {
            e->args.push_back(expr());
            expectWord("THEN");
            e->args.push_back(expr());
        }
        if (acceptWord("ELSE")) {
            e->hasElse = true;
            e->args.push_back(expr());
        }
        expectWord("END");
        leave();
        return finish(std::move(e));
    }

    ExprPtr nameExpr() {
        const Token& first = peek();
        const int pos = first.pos;
        const bool plain = first.kind == TokenKind::Ident;
        QStringList path = dottedName();
        // These words are special only unquoted, as one part and with no "(" after, so "t.SYSDATE"
        // and "SYSDATE" in double quotes are columns.
        if (plain && path.size() == 1 && !peek().isSymbol("(")) {
            if (path[0] == QLatin1String("SYSDATE"))
                return finish(make(Expr::Kind::Sysdate, pos));
            if (path[0] == QLatin1String("USER"))
                return finish(make(Expr::Kind::User, pos));
            if (path[0] == QLatin1String("ROWNUM"))
                return finish(make(Expr::Kind::Rownum, pos));
            // the session's time zone is the local one: CURRENT_DATE is SYSDATE
            if (path[0] == QLatin1String("CURRENT_DATE"))
                return finish(make(Expr::Kind::Sysdate, pos));
            if (path[0] == QLatin1String("INTERVAL") && peek().kind == TokenKind::String)
                return intervalLiteral(pos);
            if (path[0] == QLatin1String("SYSTIMESTAMP") ||
                path[0] == QLatin1String("CURRENT_TIMESTAMP") ||
                path[0] == QLatin1String("LOCALTIMESTAMP"))
                notSupported(path[0] + QStringLiteral(" (use SYSDATE)"));
            if ((path[0] == QLatin1String("DATE") || path[0] == QLatin1String("TIMESTAMP")) &&
                peek().kind == TokenKind::String) {
                auto e = make(Expr::Kind::DateLiteral, pos);
                e->path = path;
                e->text = next().text;
                return finish(std::move(e));
            }
        }
        // These three have their own syntax inside the parentheses. A TRIM with no FROM of its own
        // is read as an ordinary call below.
        if (plain && path.size() == 1 && peek().isSymbol("(")) {
            if (path[0] == QLatin1String("CAST"))
                return castExpr(pos);
            if (path[0] == QLatin1String("EXTRACT"))
                return extractExpr(pos);
            if (path[0] == QLatin1String("TRIM") && trimHasFrom())
                return trimExpr(pos);
        }
        // A "(" opens a call unless it begins Oracle's "(+)" outer-join mark.
        if (peek().isSymbol("(") && !(peek(1).isSymbol("+") && peek(2).isSymbol(")"))) {
            next();
            enter();
            auto e = make(Expr::Kind::Func, pos);
            e->path = path;
            if (acceptSymbol("*")) {
                e->star = true;
            } else if (!peek().isSymbol(")")) {
                if (acceptWord("DISTINCT"))
                    e->distinct = true;
                else
                    acceptWord("ALL");
                do {
                    e->args.push_back(expr());
                    // IGNORE NULLS and the overflow clause may follow any argument, so they are
                    // tried after each one.
                    nullTreatment(*e);
                    overflowClause(*e);
                } while (acceptSymbol(","));
            }
            expectSymbol(")");
            withinGroupOrKeep(*e);
            nullTreatment(*e);
            if (acceptWord("OVER"))
                e->over = window();
            leave();
            return finish(std::move(e));
        }
        auto e = make(Expr::Kind::Column, pos);
        e->path = path;
        if (peek().isSymbol("(") && peek(1).isSymbol("+") && peek(2).isSymbol(")")) {
            // Skips the three tokens "(", "+" and ")".
            i_ += 3;
            e->outerMark = true;
        }
        return finish(std::move(e));
    }

    // INTERVAL 'text' YEAR|MONTH|DAY|HOUR|MINUTE|SECOND [(precision)] [TO unit [(precision)]]
    ExprPtr intervalLiteral(int pos) {
        auto e = make(Expr::Kind::Interval, pos);
        e->text = next().text;
        auto unit = [&] {
            static const QStringList units = {QStringLiteral("YEAR"),   QStringLiteral("MONTH"),
                                              QStringLiteral("DAY"),    QStringLiteral("HOUR"),
                                              QStringLiteral("MINUTE"), QStringLiteral("SECOND")};
            // Precision numbers are checked and then dropped. path holds one or two unit words:
            // INTERVAL '1-6' YEAR TO MONTH gives [YEAR, MONTH].
            if (!units.contains(peek().text) || peek().kind != TokenKind::Ident)
                unexpected(QStringLiteral("YEAR, MONTH, DAY, HOUR, MINUTE or SECOND expected"));
            e->path << next().text;
            if (acceptSymbol("(")) {
                do {
                    if (peek().kind != TokenKind::Number)
                        unexpected(QStringLiteral("precision expected"));
                    next();
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
        };
        unit();
        if (acceptWord("TO"))
            unit();
        return finish(std::move(e));
    }

    // CAST(expr AS type[(precision[, scale])])
    ExprPtr castExpr(int pos) {
        // Takes the "(", since nameExpr has already read CAST.
        next();
        enter();
        auto e = make(Expr::Kind::Cast, pos);
        e->args.push_back(expr());
        if (!acceptWord("AS"))
            unexpected(905, QStringLiteral("missing keyword AS"));
        if (peek().kind != TokenKind::Ident)
            unexpected(902, QStringLiteral("invalid datatype"));
        // path holds the type name and then each precision and scale token, with "*" allowed. A
        // BYTE or CHAR length unit is accepted and dropped.
        e->path << next().text;
        if (acceptSymbol("(")) {
            do {
                const Token& t = peek();
                if (t.kind != TokenKind::Number && !t.isSymbol("*"))
                    unexpected(QStringLiteral("precision expected"));
                e->path << next().text;
            } while (acceptSymbol(","));
            if (!acceptWord("BYTE"))
                acceptWord("CHAR");
            expectSymbol(")");
        }
        // A word after the type marks a multi-word type, such as TIMESTAMP WITH TIME ZONE or
        // DOUBLE PRECISION. It is refused under its first word.
        if (peek().isWord("WITH") || peek().isWord("VARYING") || peek().isWord("PRECISION") ||
            peek().isWord("LOCAL"))
            unexpected(900, QStringLiteral("the type %1 is not supported by the embedded database")
                                .arg(e->path[0]));
        expectSymbol(")");
        leave();
        return finish(std::move(e));
    }

    // Whether TRIM( ... ) holds a FROM of its own, not one of a subquery.
    bool trimHasFrom() const {
        // The scan starts at the "(" after TRIM. A FROM at level 1 is TRIM's own; in TRIM((SELECT
        // a FROM t)) the FROM is at level 2, and the closing ")" at level 0 gives false.
        int level = 0;
        for (std::size_t k = i_; k < t_.size(); ++k) {
            const Token& t = t_[k];
            if (t.isSymbol("("))
                ++level;
            else if (t.isSymbol(")") && --level == 0)
                return false;
            else if (level == 1 && t.isWord("FROM"))
                return true;
            if (t.kind == TokenKind::End)
                return false;
        }
        return false;
    }

    // TRIM([LEADING|TRAILING|BOTH] [character] FROM source)
    ExprPtr trimExpr(int pos) {
        next();
        enter();
        // TRIM(LEADING '0' FROM x) gives text LEADING and args [x, '0']: the source comes first,
        // then the trimmed character when one is given.
        auto e = make(Expr::Kind::Trim, pos);
        e->text = QStringLiteral("BOTH");
        if (peek().isWord("LEADING") || peek().isWord("TRAILING") || peek().isWord("BOTH"))
            e->text = next().text;
        ExprPtr character;
        if (!peek().isWord("FROM"))
            character = expr();
        if (!acceptWord("FROM"))
            unexpected(QStringLiteral("FROM expected"));
        e->args.push_back(expr());
        if (character)
            e->args.push_back(std::move(character));
        expectSymbol(")");
        leave();
        return finish(std::move(e));
    }

    // EXTRACT(part FROM expr)
    ExprPtr extractExpr(int pos) {
        next();
        enter();
        auto e = make(Expr::Kind::Extract, pos);
        // Any identifier is accepted as the part here.
        if (peek().kind != TokenKind::Ident)
            unexpected(QStringLiteral("YEAR, MONTH, DAY, HOUR, MINUTE or SECOND expected"));
        e->text = next().text;
        if (!acceptWord("FROM"))
            unexpected(QStringLiteral("FROM expected"));
        e->args.push_back(expr());
        expectSymbol(")");
        leave();
        return finish(std::move(e));
    }

    // RESPECT NULLS (the default) or IGNORE NULLS, inside the parentheses or after them
    void nullTreatment(Expr& e) {
        if ((peek().isWord("RESPECT") || peek().isWord("IGNORE")) && peek(1).isWord("NULLS")) {
            // Called both after each argument and after the ")", so either placement sets
            // ignoreNulls.
            e.ignoreNulls = next().text == QLatin1String("IGNORE");
            next();
        }
    }

    // LISTAGG's ON OVERFLOW ERROR | TRUNCATE ['indicator'] [WITH | WITHOUT COUNT]
    void overflowClause(Expr& e) {
        if (!peek().isWord("ON") || !peek(1).isWord("OVERFLOW"))
            return;
        next();
        next();
        if (acceptWord("ERROR"))
            return;
        if (!acceptWord("TRUNCATE"))
            unexpected(QStringLiteral("ERROR or TRUNCATE expected"));
        // TRUNCATE with no indicator uses "...". Only WITHOUT COUNT changes overflowCount.
        e.truncateOverflow = true;
        e.overflowIndicator = QStringLiteral("...");
        if (peek().kind == TokenKind::String)
            e.overflowIndicator = next().text;
        if (acceptWord("WITH")) {
            expectWord("COUNT");
        } else if (acceptWord("WITHOUT")) {
            expectWord("COUNT");
            e.overflowCount = false;
        }
    }

    // WITHIN GROUP (ORDER BY ...) or KEEP (DENSE_RANK FIRST|LAST ORDER BY ...)
    void withinGroupOrKeep(Expr& e) {
        // Both forms store their ORDER BY in within. keep is set only by KEEP, to FIRST or LAST.
        if (peek().isWord("WITHIN") && peek(1).isWord("GROUP")) {
            next();
            next();
            expectSymbol("(");
            expectWord("ORDER");
            expectWord("BY");
            e.within = orderList();
            expectSymbol(")");
        } else if (peek().isWord("KEEP") && peek(1).isSymbol("(")) {
            next();
            next();
            expectWord("DENSE_RANK");
            if (acceptWord("FIRST"))
                e.keep = QStringLiteral("FIRST");
            else if (acceptWord("LAST"))
                e.keep = QStringLiteral("LAST");
            else
                unexpected(QStringLiteral("FIRST or LAST expected"));
            expectWord("ORDER");
            expectWord("BY");
            e.within = orderList();
            expectSymbol(")");
        }
    }

    // ROWS|RANGE bound, or ROWS|RANGE BETWEEN bound AND bound
    void frame(Window& w) {
        // The single-bound form runs from that bound to the current row, so a FOLLOWING start is
        // refused there, and w.end is left as built.
        w.hasFrame = true;
        w.range = next().text == QLatin1String("RANGE");
        if (acceptWord("BETWEEN")) {
            w.start = frameBound();
            expectWord("AND");
            w.end = frameBound();
        } else {
            w.start = frameBound();
            if (w.start.kind == FrameBound::Kind::Following ||
                w.start.kind == FrameBound::Kind::UnboundedFollowing)
                unexpected(QStringLiteral("PRECEDING or CURRENT ROW expected"));
        }
    }

    FrameBound frameBound() {
        FrameBound b;
        if (acceptWord("UNBOUNDED")) {
            if (acceptWord("PRECEDING"))
                b.kind = FrameBound::Kind::UnboundedPreceding;
            else if (acceptWord("FOLLOWING"))
                b.kind = FrameBound::Kind::UnboundedFollowing;
            else
                unexpected(QStringLiteral("PRECEDING or FOLLOWING expected"));
            return b;
        }
        // CURRENT ROW returns the bound as it was built, with no kind set and no offset.
        if (peek().isWord("CURRENT") && peek(1).isWord("ROW")) {
            next();
            next();
            return b;
        }
        // A numeric offset is read with additive() and must be followed by PRECEDING or FOLLOWING.
        b.offset = additive();
        if (acceptWord("PRECEDING"))
            b.kind = FrameBound::Kind::Preceding;
        else if (acceptWord("FOLLOWING"))
            b.kind = FrameBound::Kind::Following;
        else
            unexpected(QStringLiteral("PRECEDING or FOLLOWING expected"));
        return b;
    }

    // No enter() here: a window is read only inside a function call, which has already counted its
    // level.
    std::unique_ptr<Window> window() {
        auto w = std::make_unique<Window>();
        expectSymbol("(");
        if (acceptWord("PARTITION")) {
            expectWord("BY");
            do {
                w->partition.push_back(expr());
            } while (acceptSymbol(","));
        }
        if (acceptWord("ORDER")) {
            expectWord("BY");
            w->order = orderList();
        }
        if (peek().isWord("ROWS") || peek().isWord("RANGE"))
            frame(*w);
        expectSymbol(")");
        return w;
    }

    // CREATE SEQUENCE name [START WITH n] [INCREMENT BY n] [other options], DROP SEQUENCE name
    void sequence(Statement& st) {
        const bool create = next().isWord("CREATE");
        next();
        // values holds [start, increment]; either may be null when the statement leaves it out.
        st.kind = create ? Statement::Kind::CreateSequence : Statement::Kind::DropSequence;
        st.table = dottedName();
        if (!create)
            return;
        auto number = [&] {
            auto e = make(Expr::Kind::Number, peek().pos);
            // Allows a leading "-" before the number, since the lexer gives the sign as a separate
            // symbol.
            const bool minus = acceptSymbol("-");
            if (peek().kind != TokenKind::Number)
                unexpected(QStringLiteral("number expected"));
            e->text = (minus ? QStringLiteral("-") : QString()) + next().text;
            return finish(std::move(e));
        };
        ExprPtr start, increment;
        for (;;) {
            if (acceptWord("START")) {
                expectWord("WITH");
                start = number();
            } else if (acceptWord("INCREMENT")) {
                expectWord("BY");
                increment = number();
            } else if (acceptWord("MINVALUE") || acceptWord("MAXVALUE") || acceptWord("CACHE")) {
                number();
            } else if (!(acceptWord("NOMINVALUE") || acceptWord("NOMAXVALUE") ||
                         acceptWord("NOCACHE") || acceptWord("NOCYCLE") || acceptWord("ORDER") ||
                         acceptWord("NOORDER"))) {
                if (peek().isWord("CYCLE"))
                    notSupported(QStringLiteral("CYCLE sequences"));
                break;
            }
        }
        // "0" and "-0" both read as zero, so INCREMENT BY 0 raises ORA-04002.
        if (increment && increment->text.toDouble() == 0)
            raiseOra(4002, QStringLiteral("INCREMENT must be a non-zero integer"));
        st.values.push_back(std::move(start));
        st.values.push_back(std::move(increment));
    }

    // ---- DML
    void insert(Statement& st) {
        st.kind = Statement::Kind::Insert;
        next();
        if (peek().isWord("ALL") || peek().isWord("FIRST"))
            notSupported(QStringLiteral("multi-table INSERT %1").arg(peek().text));
        expectWord("INTO");
        st.table = dottedName();
        optionalAlias(st.alias, false);
        // A "(" that opens a query is the source of the rows, not a column list: "INSERT INTO t
        // (SELECT ...)".
        if (peek().isSymbol("(") && !startsQuery(1)) {
            next();
            do {
                st.columns << name();
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (acceptWord("VALUES")) {
            expectSymbol("(");
            do {
                // Reads one row of values; DEFAULT may stand for any of them.
                st.values.push_back(valueOrDefault());
            } while (acceptSymbol(","));
            expectSymbol(")");
        } else if (startsQuery() || peek().isSymbol("(")) {
            st.select = selectStatement();
        } else {
            unexpected(926, QStringLiteral("missing VALUES keyword"));
        }
    }

    // an expression, or DEFAULT standing alone for the column's default
    ExprPtr valueOrDefault() {
        // DEFAULT counts as a value only when a ",", ")", WHERE, ";" or the end follows. Anywhere
        // else it reaches primary(), which refuses reserved words with ORA-00936.
        if (peek().isWord("DEFAULT") &&
            (peek(1).isSymbol(",") || peek(1).isSymbol(")") || peek(1).isWord("WHERE") ||
             peek(1).isSymbol(";") || peek(1).kind == TokenKind::End)) {
            const int pos = next().pos;
            return finish(make(Expr::Kind::Default, pos));
        }
        return expr();
    }

    void update(Statement& st) {
        st.kind = Statement::Kind::Update;
        next();
        st.table = dottedName();
        optionalAlias(st.alias, false);
        expectWord("SET");
        do {
            // The two SET forms may mix. "(a, b) = (subquery)" goes to rowSets; "col = value" adds
            // to setColumns and values, which stay in the same order. Qualifiers are dropped, so
            // t.col is stored as col.
            if (acceptSymbol("(")) {
                QStringList columns;
                do {
                    columns << dottedName().last();
                } while (acceptSymbol(","));
                expectSymbol(")");
                expectSymbol("=");
                const int pos = peek().pos;
                expectSymbol("(");
                if (!startsQuery())
                    unexpected(QStringLiteral("subquery expected"));
                enter();
                auto sub = make(Expr::Kind::Subquery, pos);
                sub->sub = selectStatement();
                leave();
                expectSymbol(")");
                st.rowSets.emplace_back(columns, finish(std::move(sub)));
                continue;
            }
            QStringList column = dottedName();
            st.setColumns << column.last();
            expectSymbol("=");
            st.values.push_back(valueOrDefault());
        } while (acceptSymbol(","));
        if (acceptWord("WHERE"))
            st.where = expr();
    }

    void deleteStatement(Statement& st) {
        st.kind = Statement::Kind::Delete;
        next();
        // FROM is optional, as in Oracle's DELETE t WHERE ...
        acceptWord("FROM");
        st.table = dottedName();
        optionalAlias(st.alias, false);
        if (acceptWord("WHERE"))
            st.where = expr();
    }

    // ALTER SESSION SET parameter = value { parameter = value }: a value is text, quoted or not
    void alterSession(Statement& st) {
        st.kind = Statement::Kind::AlterSession;
        next();
        next();
        expectWord("SET");
        do {
            if (!isName(peek()))
                unexpected(922, QStringLiteral("missing or invalid option"));
            st.setColumns << name();
            expectSymbol("=");
            const Token& t = peek();
            if (t.kind != TokenKind::String && t.kind != TokenKind::QuotedIdent &&
                t.kind != TokenKind::Ident && t.kind != TokenKind::Number)
                unexpected(922, QStringLiteral("missing or invalid option"));
            // Every value is stored as a String node, quoted or not, so NLS_DATE_FORMAT = 'DD.MM'
            // and a bare word arrive in the same form.
            auto e = make(Expr::Kind::String, t.pos);
            e->text = next().text;
            st.values.push_back(finish(std::move(e)));
        } while (isName(peek()));
    }

    // ---- anonymous block: BEGIN step; ... END;
    void block(Statement& st) {
        st.kind = Statement::Kind::Block;
        next();
        // Each step must end with ';'. Reaching the end of the tokens before END raises ORA-06550.
        while (!peek().isWord("END")) {
            if (peek().kind == TokenKind::End)
                unexpected(6550, QStringLiteral("END expected"));
            st.steps.push_back(blockStep());
            expectSymbol(";");
        }
        // Takes END and an optional ';'. Anything after that is ORA-06550, not ORA-00933, because
        // statement() returns at once for blocks.
        next();
        acceptSymbol(";");
        if (peek().kind != TokenKind::End)
            unexpected(6550, QStringLiteral("end of block expected"));
    }

    BlockStep blockStep() {
        BlockStep step;
        const Token& t = peek();
        // A step is NULL, an INSERT, UPDATE or DELETE, or a call of a dotted name with an optional
        // argument list.
        if (t.isWord("NULL")) {
            next();
            step.isNull = true;
        } else if (t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE")) {
            auto dml = std::make_unique<Statement>();
            if (t.isWord("INSERT"))
                insert(*dml);
            else if (t.isWord("UPDATE"))
                update(*dml);
            else
                deleteStatement(*dml);
            step.dml = std::move(dml);
        } else if (isName(t)) {
            step.routine = dottedName();
            if (acceptSymbol("(")) {
                if (!peek().isSymbol(")")) {
                    do {
                        step.args.push_back(expr());
                    } while (acceptSymbol(","));
                }
                expectSymbol(")");
            }
        } else {
            unexpected(6550, QStringLiteral("statement expected in block"));
        }
        return step;
    }

    // A reference to the caller's text, not a copy.
    const QString& sql_;
    std::vector<Token> t_;
    // Index of the current token; it only moves forward, except for the look-back in groupingSet.
    std::size_t i_ = 0;
    // Current nesting level, checked against kMaxNesting by enter().
    int depth_ = 0;
};

// Reads "SET ROLE name [IDENTIFIED BY password]" by hand: the password may hold any character and
// must never reach the lexer's or parser's error texts.
bool readSetRole(const QString& sql, Statement& st) {
    int i = 0;
    const int n = static_cast<int>(sql.size());
    auto skipBlanks = [&] {
        while (i < n && sql[i].isSpace())
            ++i;
    };
    // Reads the next run of letters, digits, _, $ and #, upper-cased. It gives an empty text when
    // the next character is anything else, so a quoted role name reads as empty and raises
    // ORA-01937.
    auto word = [&]() {
        skipBlanks();
        const int start = i;
        while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') ||
                         sql[i] == QLatin1Char('$') || sql[i] == QLatin1Char('#')))
            ++i;
        return sql.mid(start, i - start).toUpper();
    };
    // Any statement that does not start with the words SET and ROLE returns false with st
    // untouched, and the normal parser takes it. "SET ROLES" reads ROLES and also returns false.
    if (word() != QLatin1String("SET") || word() != QLatin1String("ROLE"))
        return false;
    st.kind = Statement::Kind::SetRole;
    st.role = word();
    if (st.role.isEmpty())
        raiseOra(1937, QStringLiteral("missing or invalid role name"));
    const QString identified = word();
    // With no word after the role, only an optional ';' and blanks may follow; any other character
    // is ORA-00933.
    if (identified.isEmpty()) {
        skipBlanks();
        if (i < n && sql[i] == QLatin1Char(';'))
            ++i;
        skipBlanks();
        if (i < n)
            raiseOra(933, QStringLiteral("SQL command not properly ended"));
        return true;
    }
    if (identified != QLatin1String("IDENTIFIED") || word() != QLatin1String("BY"))
        raiseOra(1979, QStringLiteral("missing or invalid password for role '%1'").arg(st.role));
    // After IDENTIFIED BY, the rest of the text is the password: trimmed, one trailing ';'
    // removed, then a surrounding pair of double quotes stripped. IDENTIFIED BY "a b"; gives the
    // password a b.
    QString rest = sql.mid(i).trimmed();
    if (rest.endsWith(QLatin1Char(';')))
        rest.chop(1);
    rest = rest.trimmed();
    if (rest.size() >= 2 && rest.startsWith(QLatin1Char('"')) && rest.endsWith(QLatin1Char('"')))
        rest = rest.mid(1, rest.size() - 2);
    st.password = rest;
    return true;
}

} // namespace

// SET ROLE is tried on the raw text first, so its password is never tokenized. Every other
// statement gets a Parser of its own.
Statement parseStatement(const QString& sql) {
    Statement role;
    if (readSetRole(sql, role))
        return role;
    return Parser(sql).statement();
}

} // namespace nexar::db::oracle
