#pragma once

// The translator's private parts: its scopes, typed fragments and the class whose members the
// Translate*.cpp files define, one job each.

#include "platform/db/Identifiers.h"
#include "platform/db/oracle/Ast.h"
#include "platform/db/oracle/Errors.h"
#include "platform/db/oracle/FunctionTable.h"
#include "platform/db/oracle/Limits.h"
#include "platform/db/oracle/OuterJoin.h"
#include "platform/db/oracle/Translator.h"

#include <functional>
#include <span>

namespace nexar::db::oracle::translator {

struct Typed {
    QString sql;
    OType type = OType::Unknown;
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

struct Hierarchy;

struct Scope {
    std::vector<Source> sources;
    Scope* parent = nullptr;
    const Hierarchy* hierarchy = nullptr; // a CONNECT BY block's pseudo-columns
};

// What LEVEL, CONNECT_BY_ISLEAF, PRIOR, CONNECT_BY_ROOT and SYS_CONNECT_BY_PATH read in one part
// of a hierarchical query block.
struct Hierarchy {
    QString level;
    QString isLeaf;                                     // empty inside START WITH and CONNECT BY
    Scope* prior = nullptr;                             // the parent row, inside CONNECT BY only
    QString order;                                      // depth-first order of the block's rows
    std::vector<std::pair<const Expr*, Typed>> carried; // CONNECT_BY_ROOT, SYS_CONNECT_BY_PATH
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

struct Resolved {
    Scope* scope = nullptr;
    int source = -1;
    int column = -1; // -1: ROWID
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
    // Translates a whole query (compound included); fills the result columns.
    QString query(const Select& s, Scope* parent, std::vector<OutputColumn>* columns);
    QString compoundOrder(const std::vector<OrderItem>& order,
                          const std::vector<OutputColumn>& cols);
    static QString nullsOrder(const OrderItem& o);
    Source tableSource(const FromItem& f);
    Source viewSource(const FromItem& f, Scope* parent);
    QString querySpec(const Select& s, Scope* parent, std::vector<OutputColumn>* columns,
                      bool withOrder = false);
    QString orderTerm(const Expr& e, Scope& scope, const std::vector<OutputColumn>& outs,
                      const std::vector<QString>& itemSql);
    void expandStar(const SelectItem& item, Scope& scope, QStringList& items,
                    std::vector<OutputColumn>& outs, std::vector<QString>& itemSql);
    // FROM clause with (+) joins rewritten; appends WHERE to the text when needed (returned text
    // is the FROM part and the WHERE part).
    QString fromClause(const Select& s, Scope& scope, bool ansi, const QString& extraItem);
    QString condition(const Expr& e, Scope& scope) { return expr(e, scope).sql; }
    // A (+) in this query block's part of the expression (subqueries are blocks of their own).
    static bool hasOuterMark(const Expr& e);
    // Which tables of this block a conjunct references, with and without (+).
    void collectRefs(const Expr& e, Scope& scope, ConjunctRefs& r, bool inOr, bool inIn);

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
    Typed binary(const Expr& e, Scope& scope);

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
    QString windowText(const Window& w, Scope& scope);
    Typed function(const Expr& e, Scope& scope);
    // A call of one of Oracle's built-in functions, as its table rows describe it.
    Typed builtin(std::span<const FunctionDef> rows, const Expr& e, Scope& scope);
    Typed aggregate(const FunctionDef& def, const Expr& e, Scope& scope);
    // The conversions the function's row asks of each argument.
    static void convertArguments(const FunctionDef& def, std::vector<Typed>& args);
    static OType resultType(const FunctionDef& def, const std::vector<Typed>& args);
    static void coerceTo(Typed& v, OType target);

    // window frames, analytic functions and ordered aggregates
    QString frameText(const Window& w, Scope& scope);
    Typed analytic(const FunctionDef& def, const Expr& e, Scope& scope);
    Typed listagg(const FunctionDef& def, const Expr& e, Scope& scope);
    // MIN/MAX/SUM/COUNT/AVG(x) KEEP (DENSE_RANK FIRST|LAST ORDER BY ...)
    Typed keepAggregate(const FunctionDef& def, const Expr& e, Scope& scope);
    // The order letters of ora_listagg/ora_keep; appends the keys' SQL.
    QString orderSpec(const std::vector<OrderItem>& order, Scope& scope, QStringList& keys);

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
    Typed groupingFunction(const Expr& e, Scope& scope);

    // DML and blocks
    Source targetSource(const Statement& st);
    int targetColumn(const Source& src, const QString& name);
    SqlText dmlText(const Statement& st);
    void block(const Statement& st, Translation& tr);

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
    int depth_ = 0;
    const OrderAliases* orderAliases_ = nullptr; // while an ORDER BY is translated
    Grouping* grouping_ = nullptr;               // while a ROLLUP or CUBE block is translated
};

} // namespace nexar::db::oracle::translator
