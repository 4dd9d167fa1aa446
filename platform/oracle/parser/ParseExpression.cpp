/*
 * Recursive-descent parser for Oracle expressions with one method per precedence level, each
 * calling the next tighter one, from OR down to primary operands. All methods read the shared
 * token vector through peek, next and the accept/expect helpers. They build Expr trees whose pos
 * is set by make and whose end is set by finish after the node's last token is consumed. Special
 * syntaxes found in primary or nameExpr, such as CASE, CAST, TRIM, EXTRACT, INTERVAL and analytic
 * calls with OVER, branch into dedicated methods and return into the same chain. Nested descents
 * are bracketed by matching enter and leave calls, and syntax errors are raised with Oracle codes.
 */
#include "platform/oracle/Errors.h"
#include "platform/oracle/Limits.h"
#include "platform/oracle/parser/ParserImpl.h"
#include "platform/oracle/parser/Unsupported.h"

namespace nexar::oracle {

// Only pos is set here; end is left for finish, which runs after the node's last token is
// consumed.
ExprPtr Parser::make(Expr::Kind k, int pos) {
    auto e = std::make_unique<Expr>(k);
    e->pos = pos;
    return e;
}

// Stamps end from lastEnd(), so it must run only after closing tokens such as ) or END have been
// consumed, or the node's span is cut short.
ExprPtr Parser::finish(ExprPtr e) {
    e->end = lastEnd();
    return e;
}

// Flattens a run of the same keyword into one node: a OR b OR c becomes an Or with three args
// rather than nested pairs. A lone operand comes back unwrapped, so most expressions carry no Or
// or And node.
template <typename Next>
ExprPtr Parser::logicalChain(const char* word, Expr::Kind kind, Next operand) {
    ExprPtr first = operand();
    if (!peek().isWord(word))
        return first;
    auto e = make(kind, first->pos);
    e->args.push_back(std::move(first));
    while (acceptWord(word))
        e->args.push_back(operand());
    return finish(std::move(e));
}

ExprPtr Parser::orExpr() {
    return logicalChain("OR", Expr::Kind::Or, [this] { return andExpr(); });
}

ExprPtr Parser::andExpr() {
    return logicalChain("AND", Expr::Kind::And, [this] { return notExpr(); });
}

// NOT recurses into itself before reaching predicate, so NOT NOT a nests two Not nodes, and NOT
// binds looser than comparisons: NOT a = b negates the whole comparison.
ExprPtr Parser::notExpr() {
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

ExprPtr Parser::predicate() {
    // EXISTS requires its subquery in parentheses and produces a node with no args, only sub.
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
    // Comparison operands are parsed at the additive level, so a + 1 = b groups as (a + 1) = b,
    // and a second comparison such as = c is left unconsumed for the caller.
    ExprPtr left = additive();
    const Token& t = peek();
    if (t.kind == TokenKind::Symbol &&
        (t.text == QLatin1String("=") || t.text == QLatin1String("<>") ||
         t.text == QLatin1String("!=") || t.text == QLatin1String("^=") ||
         t.text == QLatin1String("<") || t.text == QLatin1String(">") ||
         t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
        QString op = next().text;
        // != and ^= are stored as <>, so later code sees one spelling for inequality.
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
    // NOT is taken here only when BETWEEN, IN or LIKE follows it; a NOT in any other place after
    // an operand is left unconsumed.
    if (t.isWord("NOT") &&
        (peek(1).isWord("BETWEEN") || peek(1).isWord("IN") || peek(1).isWord("LIKE"))) {
        next();
        negated = true;
    }
    // Both bounds are additive expressions so the AND between them is not read as a logical AND: x
    // BETWEEN 1 AND 5 gives args [x, 1, 5].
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
        // An ESCAPE character becomes a third argument, so args has two or three entries.
        if (acceptWord("ESCAPE"))
            e->args.push_back(additive());
        return finish(std::move(e));
    }
    if (negated)
        unexpected(QStringLiteral("BETWEEN, IN or LIKE expected"));
    // IS [NOT] NULL is the only IS form; IS followed by anything else fails in expectWord.
    if (acceptWord("IS")) {
        auto e = make(Expr::Kind::IsNull, left->pos);
        e->negated = acceptWord("NOT");
        expectWord("NULL");
        e->args.push_back(std::move(left));
        return finish(std::move(e));
    }
    return left;
}

// SOME is recorded as ANY, so path holds only ANY or ALL, while text keeps the normalized
// operator; args starts with the left operand and listOrSubquery adds the list or sub.
ExprPtr Parser::quantified(ExprPtr left, const QString& op) {
    auto e = make(Expr::Kind::Quantified, left->pos);
    e->text = op;
    e->path << (next().text == QLatin1String("ALL") ? QStringLiteral("ALL")
                                                    : QStringLiteral("ANY"));
    e->args.push_back(std::move(left));
    listOrSubquery(*e);
    return finish(std::move(e));
}

// A subquery goes into e.sub, and a value list goes into e.args after the left operand already
// there. Each list item is a full expr, so (1, a + b, CASE ... END) is accepted.
void Parser::listOrSubquery(Expr& e) {
    expectSymbol("(");
    enter();
    if (startsQuery()) {
        e.sub = selectStatement();
    } else {
        do {
            // The left operand is args[0], so args holds N+1 entries once N list items are read,
            // with N = kMaxListExpressions. The check therefore fires only when an (N+1)th item is
            // about to be parsed.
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

// Collects one precedence level left to right into a single Binary node: a + b || c gives args [a,
// b, c], path [+, ||] and text "+ ||". Operators of tighter levels never reach path because
// operand consumes them.
template <typename IsOperator, typename Next>
ExprPtr Parser::operatorChain(IsOperator isOperator, Next operand) {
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

ExprPtr Parser::additive() {
    return operatorChain(
        [](const Token& t) { return t.isSymbol("+") || t.isSymbol("-") || t.isSymbol("||"); },
        [this] { return multiplicative(); });
}

ExprPtr Parser::multiplicative() {
    return operatorChain([](const Token& t) { return t.isSymbol("*") || t.isSymbol("/"); },
                         [this] { return unary(); });
}

ExprPtr Parser::unary() {
    // Unary plus is dropped and the operand itself is returned; only minus builds a Neg node,
    // whose pos is the sign's so the node spans - x.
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

ExprPtr Parser::primary() {
    const Token& t = peek();
    const int pos = t.pos;
    switch (t.kind) {
    case TokenKind::Number: {
        auto e = make(Expr::Kind::Number, pos);
        e->text = next().text;
        return finish(std::move(e));
    }
    // Each UTF-16 unit encodes to at most three UTF-8 bytes, so a literal whose unit count times
    // three is within kMaxTextBytes skips the UTF-8 conversion; only longer ones are measured in
    // bytes.
    case TokenKind::String: {
        // Oracle's text literal holds at most 4,000 bytes
        if (t.text.size() * 3 > kMaxTextBytes && t.text.toUtf8().size() > kMaxTextBytes)
            raiseOra(1704,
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
        // ( starts a scalar subquery, a row constructor when a comma follows the first expression,
        // or plain grouping that returns the inner node with its span widened to the parentheses;
        // (a, b) gives a Row with two args.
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
            if (peek().isSymbol(",")) {
                auto row = make(Expr::Kind::Row, pos);
                row->args.push_back(std::move(inner));
                while (acceptSymbol(","))
                    row->args.push_back(expr());
                inner = std::move(row);
            }
            expectSymbol(")");
            leave();
            inner->pos = pos; // the parentheses belong to the written text
            return finish(std::move(inner));
        }
        // A symbol other than ( cannot start an operand, so a stray ) or comma here reports
        // ORA-00936.
        unexpected(936, QStringLiteral("missing expression"));
    // NULL, CASE and the hierarchical operators are checked before the reserved flag;
    // CONNECT_BY_ROOT is an operator only when a name or ( follows, otherwise it is parsed as an
    // ordinary name.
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
        // Words the parser marked reserved cannot start an operand and report ORA-00936.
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

// PRIOR and CONNECT_BY_ROOT become a Func node named after the keyword, with one operand read at
// the unary level, so PRIOR a + 1 applies PRIOR to a alone.
ExprPtr Parser::hierarchicalOperator() {
    auto e = make(Expr::Kind::Func, peek().pos);
    e->path = QStringList{next().text};
    enter();
    e->args.push_back(unary());
    leave();
    return finish(std::move(e));
}

// args holds the operand when hasOperand is set, then the WHEN/THEN pairs, then the ELSE value
// when hasElse is set: CASE x WHEN 1 THEN 'a' ELSE 'b' END gives [x, 1, 'a', 'b']. Readers need
// both flags to find the pairs.
ExprPtr Parser::caseExpr() {
    auto e = make(Expr::Kind::Case, next().pos);
    enter();
    if (!peek().isWord("WHEN")) {
        e->hasOperand = true;
        e->args.push_back(expr());
    }
    // At least one WHEN is required after the optional operand.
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

ExprPtr Parser::nameExpr() {
    const Token& first = peek();
    const int pos = first.pos;
    const bool plain = first.kind == TokenKind::Ident;
    QStringList path = dottedName();
    // Pseudo-columns and typed literals apply only to a single unquoted name with no ( after it,
    // so a double-quoted "SYSDATE" or t.SYSDATE stays an ordinary column.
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
        // DATE '...' and TIMESTAMP '...' keep the keyword in path and the string in text; the
        // string is not checked here.
        if ((path[0] == QLatin1String("DATE") || path[0] == QLatin1String("TIMESTAMP")) &&
            peek().kind == TokenKind::String) {
            auto e = make(Expr::Kind::DateLiteral, pos);
            e->path = path;
            e->text = next().text;
            return finish(std::move(e));
        }
    }
    // CAST, EXTRACT and TRIM ... FROM have their own grammar inside the parentheses; a TRIM
    // without a top-level FROM is parsed below as an ordinary call.
    if (plain && path.size() == 1 && peek().isSymbol("(")) {
        if (path[0] == QLatin1String("CAST"))
            return castExpr(pos);
        if (path[0] == QLatin1String("EXTRACT"))
            return extractExpr(pos);
        if (path[0] == QLatin1String("TRIM") && trimHasFrom())
            return trimExpr(pos);
    }
    // ( + ) after a name is the outer-join mark, not a call, so it is excluded here and consumed
    // after the Column node is built.
    if (peek().isSymbol("(") && !(peek(1).isSymbol("+") && peek(2).isSymbol(")"))) {
        next();
        enter();
        auto e = make(Expr::Kind::Func, pos);
        e->path = path;
        // * is accepted only as the whole argument list, as in COUNT(*); empty parentheses leave
        // args empty, and ALL is accepted without changing the node.
        if (acceptSymbol("*")) {
            e->star = true;
        } else if (!peek().isSymbol(")")) {
            if (acceptWord("DISTINCT"))
                e->distinct = true;
            else
                acceptWord("ALL");
            do {
                e->args.push_back(expr());
                // RESPECT/IGNORE NULLS and ON OVERFLOW may follow each argument, and null
                // treatment is tried again after the closing parenthesis.
                nullTreatment(*e);
                overflowClause(*e);
            } while (acceptSymbol(","));
        }
        expectSymbol(")");
        withinGroupOrKeep(*e);
        // NTH_VALUE(x, n) FROM FIRST | FROM LAST
        if (path.size() == 1 && path[0] == QLatin1String("NTH_VALUE") && peek().isWord("FROM") &&
            (peek(1).isWord("FIRST") || peek(1).isWord("LAST"))) {
            next();
            e->fromLast = next().isWord("LAST");
        }
        nullTreatment(*e);
        if (acceptWord("OVER"))
            e->over = window();
        leave();
        return finish(std::move(e));
    }
    auto e = make(Expr::Kind::Column, pos);
    e->path = path;
    if (peek().isSymbol("(") && peek(1).isSymbol("+") && peek(2).isSymbol(")")) {
        // Skips the three tokens (, + and ) at once.
        i_ += 3;
        e->outerMark = true;
    }
    return finish(std::move(e));
}

// text is the quoted value and path holds one unit name, or two when TO joins them.
ExprPtr Parser::intervalLiteral(int pos) {
    auto e = make(Expr::Kind::Interval, pos);
    e->text = next().text;
    auto unit = [&] {
        static const QStringList units = {QStringLiteral("YEAR"),   QStringLiteral("MONTH"),
                                          QStringLiteral("DAY"),    QStringLiteral("HOUR"),
                                          QStringLiteral("MINUTE"), QStringLiteral("SECOND")};
        if (!units.contains(peek().text) || peek().kind != TokenKind::Ident)
            unexpected(QStringLiteral("YEAR, MONTH, DAY, HOUR, MINUTE or SECOND expected"));
        e->path << next().text;
        if (acceptSymbol("(")) {
            QList<int> precisions;
            do {
                if (peek().kind != TokenKind::Number)
                    unexpected(QStringLiteral("precision expected"));
                precisions << next().text.toInt();
            } while (acceptSymbol(","));
            expectSymbol(")");
            // the first unit's first number is the leading precision; SECOND's last the fraction's
            const bool first = e->path.size() == 1;
            if (first)
                e->leadingPrecision = precisions.first();
            // For SECOND(2,3) as the only unit, leadingPrecision is 2 and secondsPrecision is 3;
            // SECOND(2) alone sets only the leading precision; in DAY(2) TO SECOND(4), 2 is
            // leading and 4 is the fraction.
            if (e->path.last() == QLatin1String("SECOND") && (!first || precisions.size() > 1))
                e->secondsPrecision = precisions.last();
        }
    };
    unit();
    if (acceptWord("TO"))
        unit();
    return finish(std::move(e));
}

// next() consumes the ( that nameExpr saw. path holds the type name followed by each size token as
// text: CAST(x AS VARCHAR2(10 CHAR)) gives [VARCHAR2, 10], with BYTE or CHAR accepted and dropped,
// and NUMBER(*, 2) gives [NUMBER, *, 2].
ExprPtr Parser::castExpr(int pos) {
    next();
    enter();
    auto e = make(Expr::Kind::Cast, pos);
    e->args.push_back(expr());
    if (!acceptWord("AS"))
        unexpected(905, QStringLiteral("missing keyword AS"));
    if (peek().kind != TokenKind::Ident)
        unexpected(902, QStringLiteral("invalid datatype"));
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
    // WITH, VARYING, PRECISION or LOCAL after the type raises ORA-00900 naming the type's first
    // word.
    if (peek().isWord("WITH") || peek().isWord("VARYING") || peek().isWord("PRECISION") ||
        peek().isWord("LOCAL"))
        unexpected(900, QStringLiteral("the type %1 is not supported by the embedded database")
                            .arg(e->path[0]));
    expectSymbol(")");
    leave();
    return finish(std::move(e));
}

// Scans ahead without consuming anything. i_ is on the ( after TRIM, so level 1 is inside TRIM's
// own parentheses. TRIM(' ' FROM s) returns true, while TRIM(x) or TRIM(f(a FROM b)) returns false
// when the scan reaches TRIM's closing parenthesis.
bool Parser::trimHasFrom() const {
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

// text defaults to BOTH. The source comes first in args and the trim character, if given, second,
// the reverse of the written order: TRIM(LEADING '0' FROM s) gives text LEADING and args [s, '0'].
ExprPtr Parser::trimExpr(int pos) {
    next();
    enter();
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

// The field after EXTRACT( may be any unquoted word; it is kept in text without being checked
// against unit names.
ExprPtr Parser::extractExpr(int pos) {
    next();
    enter();
    auto e = make(Expr::Kind::Extract, pos);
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

// The pair is consumed only when NULLS follows, so a lone RESPECT or IGNORE is left for the
// caller.
void Parser::nullTreatment(Expr& e) {
    if ((peek().isWord("RESPECT") || peek().isWord("IGNORE")) && peek(1).isWord("NULLS")) {
        e.ignoreNulls = next().text == QLatin1String("IGNORE");
        next();
    }
}

// ON OVERFLOW ERROR leaves the node unchanged. TRUNCATE sets truncateOverflow and an indicator of
// "..." unless a string follows. WITHOUT COUNT clears overflowCount, and WITH COUNT leaves it as
// it was.
void Parser::overflowClause(Expr& e) {
    if (!peek().isWord("ON") || !peek(1).isWord("OVERFLOW"))
        return;
    next();
    next();
    if (acceptWord("ERROR"))
        return;
    if (!acceptWord("TRUNCATE"))
        unexpected(QStringLiteral("ERROR or TRUNCATE expected"));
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

// Both forms store their ORDER BY list in e.within; KEEP also records FIRST or LAST in keep, and
// its ( is consumed by the second next().
void Parser::withinGroupOrKeep(Expr& e) {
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

// Entered with ROWS or RANGE as the current token. Without BETWEEN only start is set, and it may
// not be FOLLOWING, so ROWS 2 FOLLOWING is rejected while ROWS 2 PRECEDING is accepted.
void Parser::frame(Window& w) {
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

// CURRENT ROW returns the default-constructed bound, so FrameBound's default kind marks it.
// Offsets are additive expressions, so in BETWEEN 1 PRECEDING AND 1 FOLLOWING the AND is left for
// frame.
FrameBound Parser::frameBound() {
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
    if (peek().isWord("CURRENT") && peek(1).isWord("ROW")) {
        next();
        next();
        return b;
    }
    b.offset = additive();
    if (acceptWord("PRECEDING"))
        b.kind = FrameBound::Kind::Preceding;
    else if (acceptWord("FOLLOWING"))
        b.kind = FrameBound::Kind::Following;
    else
        unexpected(QStringLiteral("PRECEDING or FOLLOWING expected"));
    return b;
}

// Each part is optional, but they must come in this order: PARTITION BY, ORDER BY, then a frame.
// OVER () therefore gives an empty Window.
std::unique_ptr<Window> Parser::window() {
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

} // namespace nexar::oracle
