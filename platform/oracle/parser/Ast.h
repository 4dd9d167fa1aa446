#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace nexar::oracle {

struct Select;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
    enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

// One end of a window frame: UNBOUNDED PRECEDING, n PRECEDING, CURRENT ROW, n FOLLOWING ...
struct FrameBound {
    enum class Kind { UnboundedPreceding, Preceding, CurrentRow, Following, UnboundedFollowing };
    Kind kind = Kind::CurrentRow;
    ExprPtr offset; // n PRECEDING / n FOLLOWING
};

struct Window {
    std::vector<ExprPtr> partition;
    std::vector<OrderItem> order;
    bool hasFrame = false;
    bool range = false; // RANGE, else ROWS
    FrameBound start;
    FrameBound end; // CURRENT ROW for the short form (ROWS n PRECEDING)
};

// An expression as written. pos/end delimit its text, which names unaliased result columns.
struct Expr {
    enum class Kind {
        Number,
        String,
        Null,
        Bind,
        Column,
        Star,
        Sysdate,
        User,
        Neg,
        Binary,  // args: the operands; path: the operators between them (+ - ||, or * /);
                 // text: the operators joined by blanks
        Compare, // text: = <> < > <= >=
        And,     // args: the operands, two or more
        Or,
        Not,
        Func, // path: the (possibly dotted) name; args; distinct; star (COUNT(*))
        Case, // args: [operand] when, then, ... [else]
        Between,
        In,
        Like,
        IsNull,
        Exists,
        Subquery,
        Rownum,      // the row number of its query block
        DateLiteral, // path: {DATE} or {TIMESTAMP}; text: the literal
        Cast,        // args: the value; path: the type name, then its precision and scale
        Extract,     // text: the part; args: the value
        Trim,        // text: LEADING, TRAILING or BOTH; args: the source [, the trim character]
        Row,         // (a, b, ...): args
        Quantified,  // text: the operator; path: {ANY} or {ALL}; args: left [, list]; or sub
        Interval,    // INTERVAL 'text' unit [TO unit]: text; path: the unit, then the last unit
        Default      // DEFAULT as a value of INSERT ... VALUES or UPDATE ... SET
    };

    explicit Expr(Kind k) : kind(k) {}

    Kind kind;
    QString text;     // literal, bind name, operator
    QStringList path; // column or function name parts, Oracle-folded
    std::vector<ExprPtr> args;
    std::unique_ptr<Select> sub; // Exists, Subquery, In with a subquery
    std::unique_ptr<Window> over;
    std::vector<OrderItem> within; // LISTAGG ... WITHIN GROUP / KEEP (DENSE_RANK ... ORDER BY)
    QString keep;                  // FIRST or LAST for KEEP (DENSE_RANK ...)
    bool outerMark = false;        // column(+)
    bool ignoreNulls = false;      // FIRST_VALUE(x IGNORE NULLS), LAG(x) IGNORE NULLS OVER ...
    bool fromLast = false;         // NTH_VALUE(x, n) FROM LAST
    int leadingPrecision = -1;     // INTERVAL '...' DAY(3) TO SECOND(4): 3
    int secondsPrecision = -1;     // ... and 4
    // LISTAGG(... ON OVERFLOW TRUNCATE ['indicator'] [WITH|WITHOUT COUNT]): set when truncating
    bool truncateOverflow = false;
    bool overflowCount = true;
    QString overflowIndicator;
    bool negated = false; // NOT BETWEEN / NOT IN / NOT LIKE / IS NOT NULL
    bool distinct = false;
    bool star = false;
    bool hasOperand = false; // simple CASE
    bool hasElse = false;
    int pos = 0;
    int end = 0;
};

struct SelectItem {
    ExprPtr expr;              // null for a star
    QStringList starQualifier; // T.* -> {"T"}; * -> {}
    bool isStar = false;
    QString alias;
    bool hasAlias = false;
    int pos = 0;
    int end = 0;
};

struct FromItem {
    enum class Join { Comma, Inner, Left, Right, Full, Cross };
    QStringList table; // schema-qualified name parts
    std::unique_ptr<Select> sub;
    QString alias;
    Join join = Join::Comma;
    ExprPtr on;
    QStringList usingColumns; // JOIN ... USING (a, b)
    bool natural = false;     // NATURAL JOIN: the columns both sides name alike
    int pos = 0;
};

// WITH name [(columns)] AS (query)
struct WithQuery {
    QString name;
    QStringList columns;
    std::unique_ptr<Select> query;
};

struct Select {
    std::vector<WithQuery> with; // of the whole compound
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    std::vector<ExprPtr> rollup; // GROUP BY ..., ROLLUP(...) or CUBE(...)
    bool cube = false;
    std::vector<std::vector<ExprPtr>> groupingSets; // GROUP BY ..., GROUPING SETS (...)
    ExprPtr having;
    ExprPtr startWith; // hierarchical query: START WITH / CONNECT BY [NOCYCLE]
    ExprPtr connectBy;
    bool noCycle = false;
    bool orderSiblings = false;     // ORDER SIBLINGS BY
    std::vector<OrderItem> orderBy; // of the whole compound when setNext is set
    QString setOp;                  // UNION, UNION ALL, MINUS, INTERSECT
    std::unique_ptr<Select> setNext;
    // of the whole compound: OFFSET n ROWS FETCH FIRST m [PERCENT] ROWS ONLY
    ExprPtr offset;
    ExprPtr fetch;
    bool fetchPercent = false;
    bool withTies = false; // FETCH ... WITH TIES: the last row's peers in ORDER BY too
    int pos = 0;
};

struct Statement;

// One INTO of INSERT ALL / INSERT FIRST, under its WHEN condition or ELSE (neither for an
// unconditional INSERT ALL).
struct InsertTarget {
    int when = -1; // index of its condition in Statement::whens
    bool isElse = false;
    QStringList table;
    QString alias;
    QStringList columns;
    std::vector<ExprPtr> values; // empty: the subquery's columns in order
};

// One step of an anonymous block: a procedure call or a DML statement.
struct BlockStep {
    QStringList routine; // empty for DML
    std::vector<ExprPtr> args;
    std::unique_ptr<Statement> dml;
    bool isNull = false; // NULL;
};

struct Statement {
    enum class Kind {
        Select,
        Insert,
        Update,
        Delete,
        Block,
        SetRole,
        Ddl,
        AlterSession,
        CreateSequence, // table: the name; values: START WITH, INCREMENT BY
        DropSequence,
        Merge,      // table/alias: the target; source; on; the two branches below
        MultiInsert // targets; select: the rows
    };
    Kind kind = Kind::Select;
    std::unique_ptr<Select> select; // Select, INSERT ... SELECT
    QStringList table;              // DML target
    QString alias;
    QStringList columns;         // INSERT column list
    std::vector<ExprPtr> values; // INSERT VALUES, UPDATE SET right sides, ALTER SESSION values
    QStringList setColumns;      // UPDATE SET left sides; ALTER SESSION SET parameters
    // UPDATE SET (a, b) = (subquery): the columns, and the subquery as an expression
    std::vector<std::pair<QStringList, ExprPtr>> rowSets;
    ExprPtr where; // also MERGE's UPDATE ... WHERE
    // MERGE: WHEN MATCHED THEN UPDATE uses setColumns/values/where, WHEN NOT MATCHED THEN INSERT
    // columns/insertValues/insertWhere
    std::unique_ptr<FromItem> source;
    ExprPtr on;
    bool whenMatched = false;
    ExprPtr deleteWhere;
    bool whenNotMatched = false;
    std::vector<ExprPtr> insertValues;
    ExprPtr insertWhere;
    // INSERT ALL / INSERT FIRST
    std::vector<InsertTarget> targets;
    std::vector<ExprPtr> whens;
    bool insertFirst = false;
    std::vector<BlockStep> steps;
    QString role;
    QString password; // SET ROLE; never echoed
};

} // namespace nexar::oracle
