#pragma once

// The translator's private parts: its scopes, typed fragments and the class whose members the
// Translate*.cpp files define, one job each.

#include "platform/oracle/Errors.h"
#include "platform/oracle/Limits.h"
#include "platform/oracle/functions/FunctionTable.h"
#include "platform/oracle/parser/Ast.h"
#include "platform/oracle/translator/OuterJoin.h"
#include "platform/oracle/translator/Translator.h"
#include "platform/sqlite/Identifiers.h"

#include <QSet>
#include <functional>
#include <span>

namespace nexar::oracle::translator {

struct Typed {
    QString sql;
    OType type = OType::Unknown;
    bool windowed = false; // the call carries its OVER clause already
    bool months = false;   // an INTERVAL YEAR TO MONTH: sql counts months
};

inline QString quoteText(const QString& text) {
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

struct Source {
    QString alias;     // Oracle qualifier: alias, or the table's own name
    QStringList table; // schema-qualified table name parts (tables only)
    QString sqlAlias;  // printed alias
    QString fromSql;   // the FROM item as printed, without alias
    std::vector<Catalog::Column> columns;
    // Per column, the Oracle name it answers to: inline views match exactly; a table column
    // written in one letter case was declared unquoted and answers to its upper-case name, a
    // mixed-case one only to itself.
    std::vector<QString> keys;
    bool isTable = false;
    bool exactNames = false;
    // Set once the block numbers its rows: the columns are read from this numbered derived table.
    QString numberedAs;

    // A column as the block's expressions read it.
    QString columnSql(const QString& column) const {
        if (numberedAs.isEmpty())
            return sqlite::quoteIdentifier(sqlAlias) + QLatin1Char('.') +
                   sqlite::quoteIdentifier(column);
        return sqlite::quoteIdentifier(numberedAs) + QLatin1Char('.') +
               sqlite::quoteIdentifier(sqlAlias + QLatin1Char('.') + column);
    }

    void index() {
        keys.clear();
        keys.reserve(columns.size());
        for (const Catalog::Column& c : columns) {
            const QString upper = c.name.toUpper();
            keys.push_back(!exactNames && (c.name == upper || c.name == c.name.toLower()) ? upper
                                                                                          : c.name);
        }
    }
};

// A query of a WITH clause, as its references read it.
struct NamedQuery {
    QString name;    // Oracle name
    QString sqlName; // printed name
    std::vector<Catalog::Column> columns;
};

struct Hierarchy;

// A column that JOIN ... USING or NATURAL JOIN names once for the sources that share it.
struct MergedColumn {
    QString key;
    std::vector<std::pair<int, int>> parts; // source, column
    bool coalesced = false;                 // a RIGHT or FULL join: whichever side has a row
};

struct Scope {
    std::vector<Source> sources;
    Scope* parent = nullptr;
    QString rownum; // the block's ROWNUM as SQL, when the block numbers its rows
    const Hierarchy* hierarchy = nullptr; // a CONNECT BY block's pseudo-columns
    std::vector<MergedColumn> merged{};
    std::vector<QString> usingOn{}; // per FROM item: the ON condition USING or NATURAL stands for
};

// What LEVEL, CONNECT_BY_ISLEAF, PRIOR, CONNECT_BY_ROOT and SYS_CONNECT_BY_PATH read in one part
// of a hierarchical query block.
struct Hierarchy {
    QString level;
    QString isLeaf;                                     // empty inside START WITH and CONNECT BY
    Scope* prior = nullptr;                             // the parent row, inside CONNECT BY only
    QString order;                                      // depth-first order of the block's rows
    std::vector<std::pair<const Expr*, Typed>> carried; // CONNECT_BY_ROOT, SYS_CONNECT_BY_PATH
    QString isCycle{}; // CONNECT_BY_ISCYCLE where NOCYCLE allows it, else empty
};

// A GROUP BY with ROLLUP, CUBE or GROUPING SETS: every row of the block is grouped once per
// grouping level of a small table joined in; a rolled-up expression keeps its value on the levels
// whose mask has its bit and is NULL on the others.
struct Grouping {
    Scope* scope = nullptr;
    QStringList plain; // always kept
    std::vector<Typed> rolled;
    std::vector<int> masks;
    const Expr* bypass = nullptr; // the expression being translated before its substitution
    bool inAggregate = false;     // aggregate arguments see the rows, not the groups
};

// ORA-00932: "inconsistent datatypes: expected NUMBER got DATE".
[[noreturn]] void inconsistentTypes(OType expected, OType got);

struct Resolved {
    Scope* scope = nullptr;
    int source = -1;
    int column = -1; // -1: ROWID
};

// The GROUP BY expressions of a query block: plain columns by what they name, others as written.
struct GroupKeys {
    std::vector<Resolved> columns;
    std::vector<const Expr*> exprs;
};

// One level of the translator's recursion; too many raise instead of exhausting the stack.
class Deeper {
public:
    explicit Deeper(int& depth) : depth_(++depth) {
        if (depth > kMaxTranslationDepth)
            raiseOra(900, QStringLiteral("invalid SQL statement: nested more than %1 levels deep")
                              .arg(kMaxNesting));
    }
    ~Deeper() { --depth_; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;

private:
    int& depth_;
};

class Translator {
public:
    Translator(const QString& sql, Catalog& catalog, const BindTypes& bindTypes)
        : sql_(sql), catalog_(catalog), bindTypes_(bindTypes) {}

    // statement kinds
    Translation run();

private:
    QString bind(const QString& name);

    // queries and scopes
    // Translates a whole query (compound included, WITH clause first); fills the result columns.
    QString query(const Select& s, Scope* parent, std::vector<OutputColumn>* columns);
    QString compound(const Select& s, Scope* parent, std::vector<OutputColumn>* columns);
    // The compound without its OFFSET and FETCH
    QString unlimited(const Select& s, Scope* parent, std::vector<OutputColumn>* columns);
    // WITH: the named queries' SQL, each made visible to what follows it
    QString withClause(const std::vector<WithQuery>& with, Scope* parent);
    // The named query a one-part table name refers to, innermost first; nullptr for none.
    const NamedQuery* namedQuery(const QStringList& table) const;
    QString compoundOrder(const std::vector<OrderItem>& order,
                          const std::vector<OutputColumn>& cols);
    static QString nullsOrder(const OrderItem& o);
    Source tableSource(const FromItem& f);
    // USER_TABLES, ALL_TAB_COLUMNS, USER_OBJECTS ...: fills src and answers true for one of them
    bool dictionarySource(const FromItem& f, Source& src);
    Source viewSource(const FromItem& f, Scope* parent);
    // JOIN ... USING and NATURAL JOIN: the merged columns and the join conditions
    void mergeJoinColumns(const Select& s, Scope& scope);
    static QString mergedSql(const Scope& scope, const MergedColumn& m);
    static const MergedColumn* mergedOf(const Scope& scope, int source, int column);
    QString querySpec(const Select& s, Scope* parent, std::vector<OutputColumn>* columns,
                      bool withOrder = false);
    QString orderTerm(const Expr& e, Scope& scope, const std::vector<OutputColumn>& outs,
                      const std::vector<QString>& itemSql);
    void expandStar(const SelectItem& item, Scope& scope, QStringList& items,
                    std::vector<OutputColumn>& outs, std::vector<QString>& itemSql);
    // FROM clause with (+) joins rewritten; appends WHERE to the text when needed (returned text
    // is the FROM part and the WHERE part).
    // Conjuncts on ROWNUM go to rownumConjuncts instead, when it is given; extraItem joins the
    // FROM items (the grouping levels of a ROLLUP).
    QString fromClause(const Select& s, Scope& scope, bool ansi, const QString& extraItem = {},
                       std::vector<const Expr*>* rownumConjuncts = nullptr);
    QString condition(const Expr& e, Scope& scope) { return expr(e, scope).sql; }
    // A (+) in this query block's part of the expression (subqueries are blocks of their own).
    static bool hasOuterMark(const Expr& e);
    // Which tables of this block a conjunct references, with and without (+).
    void collectRefs(const Expr& e, Scope& scope, ConjunctRefs& r, bool inOr, bool inIn);

    // grouping: every column of a grouped block's select list, HAVING and ORDER BY is grouped
    static bool isAggregateCall(const Expr& e);
    // An aggregate of this block (subqueries are blocks of their own).
    static bool containsAggregate(const Expr& e);
    // How deep aggregates nest in e: 1 for SUM(x), 2 for MAX(SUM(x)).
    static int aggregateDepth(const Expr& e);
    bool sameExpr(const Expr& a, const Expr& b, Scope& scope);
    void requireGrouped(const Expr& e, Scope& scope, const GroupKeys& keys);
    void requireGroupedInside(const Select& sub, Scope& scope, const GroupKeys& keys,
                              QStringList hidden);
    void checkGrouping(const Select& s, Scope& scope, const std::vector<OutputColumn>& outs);

    // single-row subqueries: a second row raises ORA-01427
    Typed scalarSubquery(const Expr& e, Scope& scope);

    // type rules of CASE, DECODE and set operators
    // A value where Oracle wants text: numbers printed Oracle's way too.
    static Typed asText(Typed v);
    // CASE: every result of one type class (ORA-00932); NULLs and binds fit any.
    static void requireOneClass(const std::vector<Typed>& results,
                                const std::vector<const Expr*>& exprs);
    // DECODE: later results converted to the first one's type.
    static OType convertToFirst(std::vector<Typed>& results, const std::vector<const Expr*>& exprs);
    // DECODE: the subject and a search value converted to the first search value's type.
    static void toSearchType(Typed& v, OType target);
    // Set operators: corresponding columns of one type class (ORA-01790).
    static void unifyColumns(std::vector<OutputColumn>& first,
                             const std::vector<OutputColumn>& more);
    // Two text literals compare blank-padded.
    static void blankPad(const Expr& a, const Expr& b, Typed& ta, Typed& tb);

    // ROWNUM: rows numbered as the block produces them, before its GROUP BY and ORDER BY
    static bool mentionsRownum(const Expr& e);
    static bool numbersRows(const Select& s);
    // The block's FROM and WHERE as a derived table of every source column plus the row number,
    // filtered by the ROWNUM conjuncts; re-points the scope's columns to it.
    QString numberedFrom(const Select& s, Scope& scope, bool ansi);
    QString rownumCondition(const Expr& c, const QString& rn, Scope& scope);

    // name resolution
    static bool matchesQualifier(const Source& src, const QStringList& q);
    static int findColumn(const Source& src, const QString& name);
    // Finds the column a path names, innermost scope first. Raises ORA-00904 / ORA-00918 when
    // mustExist; otherwise answers an empty result for a name that is no column.
    Resolved resolveColumn(const Expr& e, Scope& scope, bool mustExist);
    static QString pathText(const QStringList& path);

    // expressions
    Typed expr(const Expr& e, Scope& scope);
    // A literal as SQLite reads it, refused where Oracle's NUMBER cannot hold it. Only an
    // exponent or hundreds of digits can overflow: the usual literal is not converted at all.
    static const QString& numberLiteral(const QString& text);
    Typed column(const Expr& e, Scope& scope);
    // DATE '...' and TIMESTAMP '...', checked and turned into a day count here
    static Typed dateLiteral(const Expr& e);
    Typed cast(const Expr& e, Scope& scope);
    Typed extract(const Expr& e, Scope& scope);
    Typed trim(const Expr& e, Scope& scope);
    // (a, b) IN ..., x op ANY|SOME|ALL ...
    static QString compared(Typed a, const QString& op, Typed b);
    Typed rowIn(const Expr& e, Scope& scope);
    Typed quantified(const Expr& e, Scope& scope);
    // operator chains: a + b - c, a || b, a AND b AND c, left to right as Oracle reads them
    Typed binary(const Expr& e, Scope& scope);
    static Typed arithmetic(Typed a, const QString& op, Typed b);
    // INTERVAL literals: a day-to-second one is days, a year-to-month one months
    static Typed interval(const Expr& e);
    // An interval literal selected on its own, printed as Oracle prints it
    static QString intervalText(const Expr& e);
    Typed logical(const Expr& e, Scope& scope);
    // The parts joined by op; when they are many, in parentheses that make a balanced tree.
    static QString balanced(const QStringList& parts, const QString& op);
    // The conjuncts of a WHERE clause, for SQLite to plan with and to run however many.
    static QString conjunction(const QStringList& terms);

    // coercion: Oracle's implicit conversions
    // Oracle's implicit conversions when two values meet: text to date, text to number.
    static void convertTo(Typed& v, OType target);
    static void coerce(Typed& a, Typed& b);
    static void unify(std::vector<Typed>& v);
    static Typed numeric(Typed v);
    // A value where Oracle wants text: dates become text in the session's format.
    static Typed text(Typed v);
    static OType firstKnown(const std::vector<Typed>& results);
    Typed caseExpr(const Expr& e, Scope& scope);
    Typed decode(const Expr& e, Scope& scope);
    std::vector<Typed> arguments(const Expr& e, Scope& scope);
    static QString call(const QString& name, const std::vector<Typed>& args);

    // built-in and stored functions
    void arity(const Expr& e, std::size_t min, std::size_t max);
    // OVER (...): the window's own frame, or the one given
    QString windowText(const Window& w, Scope& scope, const QString& frame = {});
    Typed function(const Expr& e, Scope& scope);
    // A call of one of Oracle's built-in functions, as its table rows describe it.
    Typed builtin(std::span<const FunctionDef> rows, const Expr& e, Scope& scope);
    Typed aggregate(const FunctionDef& def, const Expr& e, Scope& scope);
    // The conversions the function's row asks of each argument.
    static void convertArguments(const FunctionDef& def, std::vector<Typed>& args);
    static OType resultType(const FunctionDef& def, const std::vector<Typed>& args);
    static void coerceTo(Typed& v, OType target);

    // ALTER SESSION SET NLS_...: a write of the session's state
    static QString alterSession(const Statement& st);
    // window frames, analytic functions and ordered aggregates
    // ORA-30483 for an analytic function in this block's part of the expression
    static void refuseWindows(const Expr* e);
    QString frameText(const Window& w, Scope& scope);
    Typed analytic(const FunctionDef& def, const Expr& e, Scope& scope);
    Typed listagg(const FunctionDef& def, const Expr& e, Scope& scope);
    // MIN/MAX/SUM/COUNT/AVG(x) KEEP (DENSE_RANK FIRST|LAST ORDER BY ...)
    Typed keepAggregate(const FunctionDef& def, const Expr& e, Scope& scope);
    // The order letters of ora_listagg/ora_keep; appends the keys' SQL.
    QString orderFlags(const std::vector<OrderItem>& order, Scope& scope, QStringList& keys);

    // hierarchical queries: CONNECT BY as a recursive common table expression
    void hierarchical(const Select& s, Scope& scope, Hierarchy& h);
    // LEVEL and CONNECT_BY_ISLEAF; false for any other name
    bool pseudoColumn(const Expr& e, Scope& scope, Typed& out);
    // PRIOR, CONNECT_BY_ROOT, SYS_CONNECT_BY_PATH
    Typed hierarchicalOperator(const Expr& e, Scope& scope);

    // ROLLUP, CUBE and GROUPING SETS
    void beginGrouping(const Select& s, Scope& scope, Grouping& g);
    void groupingSets(const Select& s, Scope& scope, Grouping& g);
    static QString groupingLevels(const Grouping& g);
    static QString groupByText(const Grouping& g);
    static QString groupingOrder(const Grouping& g);
    // An expression of the block with rolled-up expressions made NULL on their subtotal rows.
    Typed grouped(const Expr& e, Scope& scope);
    // A value of the block that is a rolled-up expression, made NULL on its subtotal rows.
    Typed rolledUp(Typed t, Scope& scope);
    Typed groupingFunction(const Expr& e, Scope& scope);
    // GROUPING(arg): 1 on the rows where arg is rolled up
    QString groupingBit(const Expr& arg, Scope& scope);

    // DML and blocks
    void sequenceSteps(const Statement& st, Translation& tr);
    Source targetSource(const Statement& st);
    int targetColumn(const Source& src, const QString& name);
    SqlText dmlText(const Statement& st);
    void block(const Statement& st, Translation& tr);
    // INSERT INTO target (columns) SELECT values: without FROM, which the caller adds. rows: the
    // source of a multi-table insert, whose columns stand in for missing values.
    QString insertSelect(const Source& target, const QStringList& columns,
                         const std::vector<ExprPtr>& values, Scope& scope, const Source* rows);
    void merge(const Statement& st, Translation& tr);
    void multiInsert(const Statement& st, Translation& tr);
    // The expressions of one row of a DML statement or the statement's select list follow.
    void beginRow(const std::vector<const Expr*>& row);

    struct OrderAliases {
        const std::vector<OutputColumn>* outs;
        const std::vector<QString>* itemSql;
        const OrderAliases* previous;
    };
    const QString& sql_;
    Catalog& catalog_;
    const BindTypes& bindTypes_;
    QStringList binds_;
    int viewCount_ = 0;
    std::vector<NamedQuery> named_; // WITH queries in reach
    int depth_ = 0;
    const OrderAliases* orderAliases_ = nullptr; // while an ORDER BY is translated
    bool singleRowItem_ = false; // the next query block's one item is wrapped in ora_single
    // the next query block adds its rows' places in its ORDER BY: "$rn" and, peers alike, "$rk"
    bool tiesColumns_ = false;
    bool groupedBlock_ = false;     // the block being translated has a GROUP BY
    bool nestedAggregates_ = false; // ... and aggregates of its groups' aggregates
    Grouping* grouping_ = nullptr;  // while a ROLLUP or CUBE block is translated
    // where NEXTVAL and CURRVAL may stand: the top query's select list, INSERT values, UPDATE SET
    bool sequencesAllowed_ = false;
    QSet<QString> rowNextvals_; // sequences the current row asks NEXTVAL of
    QSet<QString> rowNumbered_; // ... and those of them it has taken a number from
    int blocks_ = 0;            // query blocks being translated, the statement's own first
};

} // namespace nexar::oracle::translator
