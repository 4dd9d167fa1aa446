#pragma once

#include "platform/oracle/parser/Ast.h"
#include "platform/oracle/parser/Lexer.h"
#include "platform/oracle/parser/Unsupported.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace nexar::oracle {

// The recursive-descent parser behind parseStatement(). Its members are defined by grammar area:
// Parser.cpp (statements, tokens, names), ParseQuery.cpp, ParseExpression.cpp and
// ParseStatements.cpp (DML, sequences, sessions, blocks).
class Parser {
public:
    explicit Parser(const QString& sql);

    Statement statement();

private:
    // ---- token helpers
    const Token& peek(int ahead = 0) const {
        const std::size_t k = std::min(i_ + static_cast<std::size_t>(ahead), t_.size() - 1);
        return t_[k];
    }
    const Token& next() {
        const Token& t = t_[i_];
        if (i_ + 1 < t_.size())
            ++i_;
        return t;
    }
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
    void expectWord(const char* w);
    void expectSymbol(const char* s);
    [[noreturn]] void unexpected(const QString& what);
    // Oracle syntax the embedded database does not answer, named for what it is.
    [[noreturn]] void notSupported(const QString& feature);
    [[noreturn]] void unexpected(int code, const QString& what);

    // One more level of nesting; the caller gives it back with leave() on its way out.
    void enter(int levels = 1);
    void leave(int levels = 1) { depth_ -= levels; }

    // DDL passes through as written, so a ';' may only end it (Oracle: ORA-00911). A trigger's
    // body holds statements of its own; the driver refuses text after it.
    void refuseSecondStatement();

    bool isName(const Token& t) const {
        return t.kind == TokenKind::QuotedIdent || (t.kind == TokenKind::Ident && !t.reserved);
    }
    QString name();
    // name { . name }
    QStringList dottedName();
    bool optionalAlias(QString& alias, bool allowAs);

    // ---- queries
    bool startsQuery(int ahead = 0) const;

    std::unique_ptr<Select> selectStatement();

    // [OFFSET n ROW[S]] [FETCH FIRST|NEXT [m [PERCENT]] ROW[S] ONLY]
    void rowLimiting(Select& s);

    WithQuery withQuery();

    std::unique_ptr<Select> queryTerm();

    std::unique_ptr<Select> querySpec();

    // START WITH and CONNECT BY, in either order.
    void hierarchicalClause(Select& s);

    // An expression, or ROLLUP(...) / CUBE(...) / GROUPING SETS (...) once per GROUP BY.
    void groupByItem(Select& s);

    // expr, (expr, ...) or (); a parenthesised single expression reads as itself
    std::vector<ExprPtr> groupingSet();

    SelectItem selectItem();

    void fromList(Select& s);

    FromItem fromItem(FromItem::Join join);

    // OFFSET n ROWS or FETCH FIRST|NEXT after the last table, not an alias
    bool startsRowLimiting() const;

    QString tableClause() const { return unsupportedTableClause(peek(), peek(1)); }
    bool isTableClause() const { return !tableClause().isEmpty(); }
    void refuseTableClause();

    std::vector<OrderItem> orderList();

    // ---- expressions, loosest binding first
    ExprPtr make(Expr::Kind k, int pos);
    ExprPtr finish(ExprPtr e);

    // Nesting is counted where the grammar recurses: parentheses, subqueries, function calls,
    // CASE, unary operators and NOT. A chain of one operator (a AND b AND c, 1 + 2 - 3) is one
    // node however long, read in a loop: it is no nesting.
    ExprPtr expr() { return orExpr(); }

    // Operands joined by AND or OR: one node whose arguments are the operands.
    template <typename Next> ExprPtr logicalChain(const char* word, Expr::Kind kind, Next operand);

    ExprPtr orExpr();

    ExprPtr andExpr();

    ExprPtr notExpr();

    ExprPtr predicate();

    // left op ANY|SOME|ALL (list or subquery)
    ExprPtr quantified(ExprPtr left, const QString& op);

    // ( subquery ) or ( expr, ... ) after IN, ANY, SOME or ALL
    void listOrSubquery(Expr& e);

    // Operands joined by operators of one precedence: one Binary node, the operators in path.
    template <typename IsOperator, typename Next>
    ExprPtr operatorChain(IsOperator isOperator, Next operand);

    ExprPtr additive();

    ExprPtr multiplicative();

    ExprPtr unary();

    ExprPtr primary();

    // PRIOR x and CONNECT_BY_ROOT x: a call of the operator's name on its operand.
    ExprPtr hierarchicalOperator();

    ExprPtr caseExpr();

    ExprPtr nameExpr();

    // INTERVAL 'text' YEAR|MONTH|DAY|HOUR|MINUTE|SECOND [(precision)] [TO unit [(precision)]]
    ExprPtr intervalLiteral(int pos);

    // CAST(expr AS type[(precision[, scale])])
    ExprPtr castExpr(int pos);

    // Whether TRIM( ... ) holds a FROM of its own, not one of a subquery.
    bool trimHasFrom() const;

    // TRIM([LEADING|TRAILING|BOTH] [character] FROM source)
    ExprPtr trimExpr(int pos);

    // EXTRACT(part FROM expr)
    ExprPtr extractExpr(int pos);

    // RESPECT NULLS (the default) or IGNORE NULLS, inside the parentheses or after them
    void nullTreatment(Expr& e);

    // LISTAGG's ON OVERFLOW ERROR | TRUNCATE ['indicator'] [WITH | WITHOUT COUNT]
    void overflowClause(Expr& e);

    // WITHIN GROUP (ORDER BY ...) or KEEP (DENSE_RANK FIRST|LAST ORDER BY ...)
    void withinGroupOrKeep(Expr& e);

    // ROWS|RANGE bound, or ROWS|RANGE BETWEEN bound AND bound
    void frame(Window& w);

    FrameBound frameBound();

    std::unique_ptr<Window> window();

    // CREATE SEQUENCE name [START WITH n] [INCREMENT BY n] [other options], DROP SEQUENCE name
    void sequence(Statement& st);

    // ---- DML
    void insert(Statement& st);

    // INSERT ALL | FIRST [WHEN c THEN] INTO ... [ELSE INTO ...] subquery
    void multiInsert(Statement& st);

    // MERGE INTO ... USING ... ON (...) WHEN [NOT] MATCHED THEN ...
    void merge(Statement& st);

    // ( value, ... ) of VALUES, DEFAULT allowed
    std::vector<ExprPtr> valuesList();

    // an expression, or DEFAULT standing alone for the column's default
    ExprPtr valueOrDefault();

    void update(Statement& st);

    void deleteStatement(Statement& st);

    // ALTER SESSION SET parameter = value { parameter = value }: a value is text, quoted or not
    void alterSession(Statement& st);

    // ---- anonymous block: BEGIN step; ... END;
    void block(Statement& st);

    BlockStep blockStep();

    const QString& sql_;
    std::vector<Token> t_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

} // namespace nexar::oracle
