/*
 * Reads DML and the other non-query statements into a Statement: single and multi-table INSERT,
 * UPDATE, MERGE, DELETE, CREATE/DROP SEQUENCE, ALTER SESSION and BEGIN ... END blocks. Each reader
 * sets st.kind and fills the shared Statement fields, whose meaning depends on the kind. st.values
 * holds VALUES for INSERT, assigned values for UPDATE and MERGE, start and increment for
 * sequences, and parameter values for ALTER SESSION. Queries inside these statements reuse
 * selectStatement. The readers leave the end-of-statement checks to statement(), which lets
 * blockStep call them for DML inside a block.
 */
#include "platform/oracle/Errors.h"
#include "platform/oracle/Limits.h"
#include "platform/oracle/parser/ParserImpl.h"
#include "platform/oracle/parser/Unsupported.h"

namespace nexar::oracle {

// Called with the cursor on INSERT; ALL or FIRST after it hands over to multiInsert.
void Parser::insert(Statement& st) {
    st.kind = Statement::Kind::Insert;
    next();
    if (peek().isWord("ALL") || peek().isWord("FIRST")) {
        multiInsert(st);
        return;
    }
    expectWord("INTO");
    st.table = dottedName();
    optionalAlias(st.alias, false);
    // startsQuery(1) separates a column list "(a, b)" from a parenthesised query "(SELECT ...)".
    if (peek().isSymbol("(") && !startsQuery(1)) {
        next();
        do {
            st.columns << name();
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    if (acceptWord("VALUES")) {
        st.values = valuesList();
    } else if (startsQuery() || peek().isSymbol("(")) {
        st.select = selectStatement();
    } else {
        unexpected(926, QStringLiteral("missing VALUES keyword"));
    }
}

std::vector<ExprPtr> Parser::valuesList() {
    std::vector<ExprPtr> values;
    expectSymbol("(");
    do {
        values.push_back(valueOrDefault());
    } while (acceptSymbol(","));
    expectSymbol(")");
    return values;
}

void Parser::multiInsert(Statement& st) {
    st.kind = Statement::Kind::MultiInsert;
    st.insertFirst = next().isWord("FIRST");
    const bool conditional = peek().isWord("WHEN");
    if (st.insertFirst && !conditional)
        unexpected(905, QStringLiteral("missing keyword"));
    auto into = [&](int when, bool isElse) {
        InsertTarget t;
        t.when = when;
        t.isElse = isElse;
        t.table = dottedName();
        if (!peek().isWord("VALUES") && !startsQuery())
            optionalAlias(t.alias, false);
        if (peek().isSymbol("(") && !startsQuery(1)) {
            next();
            do {
                t.columns << name();
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
        // VALUES is optional per target; without it, t.values stays empty.
        if (acceptWord("VALUES"))
            t.values = valuesList();
        st.targets.push_back(std::move(t));
    };
    if (conditional) {
        while (acceptWord("WHEN")) {
            st.whens.push_back(expr());
            expectWord("THEN");
            expectWord("INTO");
            // one WHEN may name several tables
            do {
                // whens.size() - 1 is the index of the WHEN just read, shared by all INTO targets
                // under it.
                into(static_cast<int>(st.whens.size()) - 1, false);
            } while (acceptWord("INTO"));
        }
        if (acceptWord("ELSE")) {
            expectWord("INTO");
            do {
                into(-1, true);
            } while (acceptWord("INTO"));
        }
    } else {
        expectWord("INTO");
        do {
            into(-1, false);
        } while (acceptWord("INTO"));
    }
    // ORA-00928 is raised when neither SELECT/WITH nor '(' follows the targets.
    if (!startsQuery() && !peek().isSymbol("("))
        unexpected(928, QStringLiteral("missing SELECT keyword"));
    st.select = selectStatement();
}

ExprPtr Parser::valueOrDefault() {
    // DEFAULT counts as the keyword only when a delimiter follows: ',', ')', ';', WHERE or the end
    // of input. Any other use is left to expr.
    if (peek().isWord("DEFAULT") &&
        (peek(1).isSymbol(",") || peek(1).isSymbol(")") || peek(1).isWord("WHERE") ||
         peek(1).isSymbol(";") || peek(1).kind == TokenKind::End)) {
        const int pos = next().pos;
        return finish(make(Expr::Kind::Default, pos));
    }
    return expr();
}

// SET accepts "col = value" and "(c1, c2) = (subquery)". Single columns go pairwise into
// setColumns[i] and values[i]; row assignments go into st.rowSets. A qualified name is reduced to
// its last part, so t.col is stored as col.
void Parser::update(Statement& st) {
    st.kind = Statement::Kind::Update;
    next();
    st.table = dottedName();
    optionalAlias(st.alias, false);
    expectWord("SET");
    do {
        if (acceptSymbol("(")) {
            QStringList columns;
            do {
                columns << dottedName().last();
            } while (acceptSymbol(","));
            expectSymbol(")");
            expectSymbol("=");
            const int pos = peek().pos;
            expectSymbol("(");
            // A row assignment needs a subquery: "(a, b) = (1, 2)" raises here.
            if (!startsQuery())
                unexpected(QStringLiteral("subquery expected"));
            // Depth is raised after the '(' is consumed and given back before the ')' is required.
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

// At most one WHEN MATCHED and one WHEN NOT MATCHED are allowed, in either order, and at least one
// must be present (ORA-00905). The matched branch fills setColumns, values, where and deleteWhere;
// the not-matched branch fills columns, insertValues and insertWhere.
void Parser::merge(Statement& st) {
    st.kind = Statement::Kind::Merge;
    next();
    expectWord("INTO");
    st.table = dottedName();
    // USING is not reserved, so without this check it would be read as the target's alias.
    if (!peek().isWord("USING"))
        optionalAlias(st.alias, false);
    expectWord("USING");
    st.source = std::make_unique<FromItem>(fromItem(FromItem::Join::Comma));
    if (!peek().isWord("ON"))
        unexpected(969, QStringLiteral("missing ON keyword"));
    next();
    // The ON condition must start with '('. Both a missing ON and an unparenthesised condition
    // report ORA-00969.
    if (!peek().isSymbol("("))
        unexpected(969, QStringLiteral("missing ON keyword"));
    // expr reads the parenthesised condition as a whole, so the parentheses become part of st.on.
    st.on = expr();
    while (acceptWord("WHEN")) {
        const bool negated = acceptWord("NOT");
        expectWord("MATCHED");
        expectWord("THEN");
        if (!negated && !st.whenMatched) {
            st.whenMatched = true;
            expectWord("UPDATE");
            expectWord("SET");
            do {
                st.setColumns << dottedName().last();
                expectSymbol("=");
                st.values.push_back(valueOrDefault());
            } while (acceptSymbol(","));
            if (acceptWord("WHERE"))
                st.where = expr();
            // DELETE WHERE is only recognised inside the matched branch, after its UPDATE SET and
            // optional WHERE.
            if (acceptWord("DELETE")) {
                expectWord("WHERE");
                st.deleteWhere = expr();
            }
        } else if (negated && !st.whenNotMatched) {
            st.whenNotMatched = true;
            expectWord("INSERT");
            if (acceptSymbol("(")) {
                do {
                    st.columns << dottedName().last();
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
            expectWord("VALUES");
            st.insertValues = valuesList();
            if (acceptWord("WHERE"))
                st.insertWhere = expr();
        } else {
            unexpected(QStringLiteral("WHEN clause given twice"));
        }
    }
    if (!st.whenMatched && !st.whenNotMatched)
        unexpected(905, QStringLiteral("missing keyword"));
}

void Parser::deleteStatement(Statement& st) {
    st.kind = Statement::Kind::Delete;
    next();
    // FROM is optional, so "DELETE t WHERE ..." reads the same as "DELETE FROM t WHERE ...".
    acceptWord("FROM");
    st.table = dottedName();
    optionalAlias(st.alias, false);
    if (acceptWord("WHERE"))
        st.where = expr();
}

void Parser::sequence(Statement& st) {
    // Skips CREATE or DROP, then SEQUENCE; DROP stops after the name.
    const bool create = next().isWord("CREATE");
    next();
    st.kind = create ? Statement::Kind::CreateSequence : Statement::Kind::DropSequence;
    st.table = dottedName();
    if (!create)
        return;
    // An optional leading '-' is folded into the literal's text, and the node's position is that
    // of the '-'.
    auto number = [&] {
        auto e = make(Expr::Kind::Number, peek().pos);
        const bool minus = acceptSymbol("-");
        if (peek().kind != TokenKind::Number)
            unexpected(QStringLiteral("number expected"));
        e->text = (minus ? QStringLiteral("-") : QString()) + next().text;
        return finish(std::move(e));
    };
    ExprPtr start, increment;
    // Options are read in any order and may repeat; a later START or INCREMENT replaces the
    // earlier one. MINVALUE, MAXVALUE and CACHE are read and their numbers discarded. The loop
    // ends at the first word it does not know.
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
    // The text is converted to a number, so "0" and "-0" both raise ORA-04002.
    if (increment && increment->text.toDouble() == 0)
        raiseOra(4002, QStringLiteral("INCREMENT must be a non-zero integer"));
    // Two entries are always pushed, null when the option was absent: values[0] is START WITH and
    // values[1] is INCREMENT BY.
    st.values.push_back(std::move(start));
    st.values.push_back(std::move(increment));
}

// Skips ALTER SESSION. Pairs follow one another without commas, for as long as a name comes next,
// so "SET A = 'x' B = 1" gives setColumns [A, B]. Each value must be a single string, identifier
// or number token, and is stored as a String node holding the token's text.
void Parser::alterSession(Statement& st) {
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
        auto e = make(Expr::Kind::String, t.pos);
        e->text = next().text;
        st.values.push_back(finish(std::move(e)));
    } while (isName(peek()));
}

// Every step must end with ';', including the last one before END. After END, one ';' is optional,
// and then the input must be at its end. "BEGIN NULL; p(1); END;" gives two steps.
void Parser::block(Statement& st) {
    st.kind = Statement::Kind::Block;
    next();
    while (!peek().isWord("END")) {
        if (peek().kind == TokenKind::End)
            unexpected(6550, QStringLiteral("END expected"));
        st.steps.push_back(blockStep());
        expectSymbol(";");
    }
    next();
    acceptSymbol(";");
    if (peek().kind != TokenKind::End)
        unexpected(6550, QStringLiteral("end of block expected"));
}

// A step is NULL, an INSERT, UPDATE or DELETE read by the statement readers into its own
// Statement, or a procedure call. A call may be written as "p", "pkg.p()" or "p(a, b)".
BlockStep Parser::blockStep() {
    BlockStep step;
    const Token& t = peek();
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

} // namespace nexar::oracle
