#include "platform/db/oracle/Translator.h"

#include "platform/db/Identifiers.h"
#include "platform/db/oracle/Ast.h"
#include "platform/db/oracle/Errors.h"
#include "platform/db/oracle/Limits.h"
#include "platform/db/oracle/OuterJoin.h"
#include "platform/db/oracle/Parser.h"

#include <cmath>
#include <functional>

namespace nexar::db::oracle {

namespace {

struct Typed {
    QString sql;
    OType type = OType::Unknown;
};

QString quoteText(const QString& text) {
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Oracle names an unaliased expression by its text: upper case, blanks removed, quoted parts kept,
// cut to 30 characters. Only the first characters are read: nested subqueries would otherwise
// copy their whole text into every level's name.
QString expressionName(QStringView text) {
    QString out;
    QChar quote;
    for (QChar c : text) {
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

struct Scope {
    std::vector<Source> sources;
    Scope* parent = nullptr;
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

    Translation run() {
        Statement st = parseStatement(sql_);
        Translation tr;
        switch (st.kind) {
        case Statement::Kind::Select:
            tr.kind = Translation::Kind::Query;
            tr.main.sql = query(*st.select, nullptr, &tr.columns);
            tr.main.binds = binds_;
            break;
        case Statement::Kind::Insert:
        case Statement::Kind::Update:
        case Statement::Kind::Delete:
            tr.kind = Translation::Kind::Dml;
            tr.main = dmlText(st);
            break;
        case Statement::Kind::Block:
            tr.kind = Translation::Kind::Block;
            block(st, tr);
            break;
        case Statement::Kind::SetRole:
            tr.kind = Translation::Kind::SetRole;
            tr.role = st.role;
            tr.password = st.password;
            break;
        case Statement::Kind::Ddl:
            tr.kind = Translation::Kind::Ddl;
            tr.main.sql = sql_;
            break;
        }
        return tr;
    }

private:
    // ---------------------------------------------------------------- binds
    QString bind(const QString& name) {
        int index = binds_.indexOf(name);
        if (index < 0) {
            binds_ << name;
            index = static_cast<int>(binds_.size()) - 1;
        }
        return QStringLiteral("?%1").arg(index + 1);
    }

    // ---------------------------------------------------------------- queries
    // Translates a whole query (compound included); fills the result columns.
    QString query(const Select& s, Scope* parent, std::vector<OutputColumn>* columns) {
        const Deeper deeper(depth_);
        std::vector<OutputColumn> first;
        if (!s.setNext) {
            // ORDER BY of a single block may name its columns and its aliases
            QString out = querySpec(s, parent, &first, true);
            if (columns)
                *columns = first;
            return out;
        }
        QString out = querySpec(s, parent, &first);
        for (const Select* part = &s; part->setNext; part = part->setNext.get()) {
            std::vector<OutputColumn> more;
            const QString next = querySpec(*part->setNext, parent, &more);
            if (more.size() != first.size())
                raiseOra(1789,
                         QStringLiteral("query block has incorrect number of result columns"));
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

    QString compoundOrder(const std::vector<OrderItem>& order,
                          const std::vector<OutputColumn>& cols) {
        QStringList terms;
        for (const OrderItem& o : order) {
            QString term;
            const Expr& e = *o.expr;
            if (e.kind == Expr::Kind::Number) {
                term = e.text;
            } else if (e.kind == Expr::Kind::Column && e.path.size() == 1) {
                term = quoteIdentifier(e.path[0]);
                bool found = false;
                for (const OutputColumn& c : cols)
                    found = found || c.name == e.path[0];
                if (!found)
                    raiseOra(
                        904,
                        QStringLiteral("%1: invalid identifier").arg(quoteIdentifier(e.path[0])));
            } else {
                raiseOra(1785, QStringLiteral(
                                   "ORDER BY item must be the number of a SELECT-list expression"));
            }
            terms << term + nullsOrder(o);
        }
        return terms.join(QStringLiteral(", "));
    }

    static QString nullsOrder(const OrderItem& o) {
        QString s = o.desc ? QStringLiteral(" DESC") : QString();
        const bool nullsFirst =
            o.nulls == OrderItem::Nulls::Default ? o.desc : o.nulls == OrderItem::Nulls::First;
        return s + (nullsFirst ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
    }

    Source tableSource(const FromItem& f) {
        Source src;
        const QString name = f.table.join(QLatin1Char('.')).toUpper();
        src.isTable = true;
        src.table = f.table;
        src.alias = f.alias.isEmpty() ? f.table.last() : f.alias;
        src.sqlAlias = src.alias;
        if (f.table.size() == 1 && name == QLatin1String("DUAL")) {
            src.fromSql = QStringLiteral("(SELECT 'X' AS \"DUMMY\")");
            src.columns.push_back({QStringLiteral("DUMMY"), OType::Text});
            src.index();
            return src;
        }
        const Catalog::Table* t = catalog_.table(name);
        if (!t)
            raiseOra(942, QStringLiteral("table or view does not exist"));
        src.fromSql = quoteIdentifier(t->sqlName);
        src.columns = t->columns;
        src.index();
        return src;
    }

    Source viewSource(const FromItem& f, Scope* parent) {
        Source src;
        std::vector<OutputColumn> cols;
        src.fromSql = QLatin1Char('(') + query(*f.sub, parent, &cols) + QLatin1Char(')');
        src.alias = f.alias;
        src.sqlAlias = f.alias.isEmpty() ? QStringLiteral("$V%1").arg(++viewCount_) : f.alias;
        src.exactNames = true;
        for (const OutputColumn& c : cols)
            src.columns.push_back({c.name, c.type});
        src.index();
        return src;
    }

    QString querySpec(const Select& s, Scope* parent, std::vector<OutputColumn>* columns,
                      bool withOrder = false) {
        Scope scope;
        scope.parent = parent;
        bool ansi = false;
        for (const FromItem& f : s.from) {
            scope.sources.push_back(f.sub ? viewSource(f, parent) : tableSource(f));
            ansi = ansi || f.join != FromItem::Join::Comma;
        }
        for (std::size_t i = 0; i < scope.sources.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (!scope.sources[i].alias.isEmpty() &&
                    scope.sources[i].sqlAlias == scope.sources[j].sqlAlias)
                    raiseOra(918, QStringLiteral("column ambiguously defined"));

        // select list
        QStringList items;
        std::vector<OutputColumn> outs;
        std::vector<QString> itemSql;
        for (const SelectItem& item : s.items) {
            if (item.isStar) {
                expandStar(item, scope, items, outs, itemSql);
                continue;
            }
            Typed t = expr(*item.expr, scope);
            OutputColumn col;
            col.type = t.type;
            if (item.hasAlias)
                col.name = item.alias;
            else if (item.expr->kind == Expr::Kind::Column)
                col.name = item.expr->path.last();
            else
                col.name = expressionName(QStringView(sql_).mid(item.pos, item.end - item.pos));
            items << t.sql + QStringLiteral(" AS ") + quoteIdentifier(col.name);
            itemSql.push_back(t.sql);
            outs.push_back(col);
        }

        QString out = QStringLiteral("SELECT ");
        if (s.distinct)
            out += QStringLiteral("DISTINCT ");
        out += items.join(QStringLiteral(", "));
        out += QStringLiteral(" FROM ") + fromClause(s, scope, ansi, out);
        if (!s.groupBy.empty()) {
            QStringList g;
            for (const ExprPtr& e : s.groupBy)
                g << expr(*e, scope).sql;
            out += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
        }
        if (s.having)
            out += QStringLiteral(" HAVING ") + expr(*s.having, scope).sql;
        if (withOrder && !s.orderBy.empty()) {
            QStringList terms;
            // ORDER BY may name the select list's aliases inside expressions too
            const OrderAliases aliases{&outs, &itemSql, orderAliases_};
            orderAliases_ = &aliases;
            for (const OrderItem& o : s.orderBy)
                terms << orderTerm(*o.expr, scope, outs, itemSql) + nullsOrder(o);
            orderAliases_ = aliases.previous;
            out += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
        }
        if (columns)
            *columns = outs;
        return out;
    }

    QString orderTerm(const Expr& e, Scope& scope, const std::vector<OutputColumn>& outs,
                      const std::vector<QString>& itemSql) {
        if (e.kind == Expr::Kind::Number) {
            bool ok = false;
            const int n = e.text.toInt(&ok);
            if (!ok || n < 1 || n > static_cast<int>(outs.size()))
                raiseOra(1785, QStringLiteral(
                                   "ORDER BY item must be the number of a SELECT-list expression"));
            return e.text;
        }
        if (e.kind == Expr::Kind::Column && e.path.size() == 1) {
            for (std::size_t i = 0; i < outs.size(); ++i)
                if (outs[i].name == e.path[0])
                    return itemSql[i];
        }
        return expr(e, scope).sql;
    }

    void expandStar(const SelectItem& item, Scope& scope, QStringList& items,
                    std::vector<OutputColumn>& outs, std::vector<QString>& itemSql) {
        bool any = false;
        for (const Source& src : scope.sources) {
            if (!item.starQualifier.isEmpty() && !matchesQualifier(src, item.starQualifier))
                continue;
            any = true;
            for (const Catalog::Column& c : src.columns) {
                const QString name = src.exactNames ? c.name : c.name.toUpper();
                const QString sql =
                    quoteIdentifier(src.sqlAlias) + QLatin1Char('.') + quoteIdentifier(c.name);
                items << sql + QStringLiteral(" AS ") + quoteIdentifier(name);
                itemSql.push_back(sql);
                outs.push_back({name, c.type});
            }
        }
        if (!any)
            raiseOra(904, QStringLiteral("%1: invalid identifier")
                              .arg(item.starQualifier.join(QLatin1Char('.'))));
    }

    // FROM clause with (+) joins rewritten; appends WHERE to the text when needed (returned text
    // is the FROM part and the WHERE part).
    QString fromClause(const Select& s, Scope& scope, bool ansi, const QString&) {
        std::vector<const Expr*> conjuncts;
        std::function<void(const Expr*)> split = [&](const Expr* e) {
            if (e->kind == Expr::Kind::And) {
                split(e->args[0].get());
                split(e->args[1].get());
            } else {
                conjuncts.push_back(e);
            }
        };
        if (s.where)
            split(s.where.get());
        std::vector<ConjunctRefs> refs(conjuncts.size());
        bool anyMark = false;
        for (std::size_t i = 0; i < conjuncts.size(); ++i) {
            collectRefs(*conjuncts[i], scope, refs[i], false, false);
            anyMark = anyMark || !refs[i].marked.empty();
        }
        for (const FromItem& f : s.from)
            anyMark = anyMark || (f.on && hasOuterMark(*f.on));
        if (anyMark && ansi)
            raiseOra(25156,
                     QStringLiteral("old style outer join (+) cannot be used with ANSI joins"));

        QString from;
        std::vector<const Expr*> where;
        auto item = [&](int i) {
            const Source& src = scope.sources[i];
            return src.fromSql + QStringLiteral(" AS ") + quoteIdentifier(src.sqlAlias);
        };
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
                case FromItem::Join::Cross:
                    from += QStringLiteral(" CROSS JOIN ") + item(static_cast<int>(i));
                    break;
                }
                if (f.on)
                    from += QStringLiteral(" ON ") + condition(*f.on, scope);
            }
            where = conjuncts;
        } else {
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
                        on.join(QStringLiteral(" AND "));
            }
            where = plan.where;
        }
        if (!where.empty()) {
            QStringList w;
            for (const Expr* c : where)
                w << condition(*c, scope);
            from += QStringLiteral(" WHERE ") + w.join(QStringLiteral(" AND "));
        }
        return from;
    }

    QString condition(const Expr& e, Scope& scope) { return expr(e, scope).sql; }

    // A (+) in this query block's part of the expression (subqueries are blocks of their own).
    static bool hasOuterMark(const Expr& e) {
        if (e.outerMark)
            return true;
        for (const ExprPtr& a : e.args)
            if (hasOuterMark(*a))
                return true;
        return false;
    }

    // Which tables of this block a conjunct references, with and without (+).
    void collectRefs(const Expr& e, Scope& scope, ConjunctRefs& r, bool inOr, bool inIn) {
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
            for (const ExprPtr& a : e.args)
                inIn = inIn || a->kind == Expr::Kind::Subquery;
            break;
        default:
            break;
        }
        for (const ExprPtr& a : e.args)
            collectRefs(*a, scope, r, inOr, inIn);
    }

    // ---------------------------------------------------------------- names
    static bool matchesQualifier(const Source& src, const QStringList& q) {
        if (q.size() == 1)
            return src.alias == q[0];
        if (q.size() == 2 && src.isTable && src.table.size() == 2)
            return src.table[0].toUpper() == q[0] && src.table[1].toUpper() == q[1] &&
                   src.alias == src.table[1];
        return false;
    }

    static int findColumn(const Source& src, const QString& name) {
        for (std::size_t i = 0; i < src.keys.size(); ++i)
            if (src.keys[i] == name)
                return static_cast<int>(i);
        return -2;
    }

    // Finds the column a path names, innermost scope first. Raises ORA-00904 / ORA-00918 when
    // mustExist; otherwise answers an empty result for a name that is no column.
    Resolved resolveColumn(const Expr& e, Scope& scope, bool mustExist) {
        const QString column = e.path.last();
        const QStringList qualifier = e.path.mid(0, e.path.size() - 1);
        for (Scope* s = &scope; s; s = s->parent) {
            Resolved found;
            for (std::size_t i = 0; i < s->sources.size(); ++i) {
                const Source& src = s->sources[i];
                if (!qualifier.isEmpty() && !matchesQualifier(src, qualifier))
                    continue;
                int col = findColumn(src, column);
                if (col == -2 && column == QLatin1String("ROWID") && src.isTable &&
                    !qualifier.isEmpty())
                    col = -1;
                if (col == -2)
                    continue;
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
        if (mustExist)
            raiseOra(904, QStringLiteral("%1: invalid identifier").arg(pathText(e.path)));
        return {};
    }

    static QString pathText(const QStringList& path) {
        QStringList q;
        for (const QString& p : path)
            q << quoteIdentifier(p);
        return q.join(QLatin1Char('.'));
    }

    // ---------------------------------------------------------------- expressions
    Typed expr(const Expr& e, Scope& scope) {
        const Deeper deeper(depth_);
        switch (e.kind) {
        case Expr::Kind::Number:
            return {numberLiteral(e.text), OType::Number};
        case Expr::Kind::String:
            if (e.text.isEmpty())
                return {QStringLiteral("NULL"), OType::Null};
            return {quoteText(e.text), OType::Text};
        case Expr::Kind::Null:
            return {QStringLiteral("NULL"), OType::Null};
        case Expr::Kind::Bind:
            return {bind(e.text), bindTypes_.value(e.text, OType::Unknown)};
        case Expr::Kind::Sysdate:
            return {bind(kSysdateBind), OType::Date};
        case Expr::Kind::User:
            return {QStringLiteral("nexar_session('USER')"), OType::Text};
        case Expr::Kind::Column:
            return column(e, scope);
        case Expr::Kind::Star:
            raiseOra(936, QStringLiteral("missing expression"));
        case Expr::Kind::Neg: {
            Typed a = numeric(expr(*e.args[0], scope));
            return {QStringLiteral("(-") + a.sql + QLatin1Char(')'), OType::Number};
        }
        case Expr::Kind::Binary:
            return binary(e, scope);
        case Expr::Kind::Compare: {
            Typed a = expr(*e.args[0], scope);
            Typed b = expr(*e.args[1], scope);
            coerce(a, b);
            return {QLatin1Char('(') + a.sql + QLatin1Char(' ') + e.text + QLatin1Char(' ') +
                        b.sql + QLatin1Char(')'),
                    OType::Number};
        }
        case Expr::Kind::And:
        case Expr::Kind::Or: {
            const QString left = expr(*e.args[0], scope).sql;
            const QString right = expr(*e.args[1], scope).sql;
            return {
                QLatin1Char('(') + left +
                    (e.kind == Expr::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) +
                    right + QLatin1Char(')'),
                OType::Number};
        }
        case Expr::Kind::Not:
            return {QStringLiteral("(NOT ") + expr(*e.args[0], scope).sql + QLatin1Char(')'),
                    OType::Number};
        case Expr::Kind::Func:
            return function(e, scope);
        case Expr::Kind::Case:
            return caseExpr(e, scope);
        case Expr::Kind::Between: {
            std::vector<Typed> v{expr(*e.args[0], scope), expr(*e.args[1], scope),
                                 expr(*e.args[2], scope)};
            unify(v);
            return {QLatin1Char('(') + v[0].sql + (e.negated ? QStringLiteral(" NOT") : QString()) +
                        QStringLiteral(" BETWEEN ") + v[1].sql + QStringLiteral(" AND ") +
                        v[2].sql + QLatin1Char(')'),
                    OType::Number};
        }
        case Expr::Kind::In: {
            const QString notIn = e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
            if (e.sub) {
                Typed a = expr(*e.args[0], scope);
                return {QLatin1Char('(') + a.sql + notIn + query(*e.sub, &scope, nullptr) +
                            QStringLiteral("))"),
                        OType::Number};
            }
            std::vector<Typed> v;
            for (const ExprPtr& a : e.args)
                v.push_back(expr(*a, scope));
            unify(v);
            QStringList list;
            for (std::size_t i = 1; i < v.size(); ++i)
                list << v[i].sql;
            return {QLatin1Char('(') + v[0].sql + notIn + list.join(QStringLiteral(", ")) +
                        QStringLiteral("))"),
                    OType::Number};
        }
        case Expr::Kind::Like: {
            QStringList args;
            for (const ExprPtr& a : e.args)
                args << text(expr(*a, scope)).sql;
            const QString call =
                QStringLiteral("ora_like(") + args.join(QStringLiteral(", ")) + QLatin1Char(')');
            return {e.negated ? QStringLiteral("(NOT ") + call + QLatin1Char(')') : call,
                    OType::Number};
        }
        case Expr::Kind::IsNull:
            return {QLatin1Char('(') + expr(*e.args[0], scope).sql +
                        (e.negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)")),
                    OType::Number};
        case Expr::Kind::Exists:
            return {QStringLiteral("EXISTS (") + query(*e.sub, &scope, nullptr) + QLatin1Char(')'),
                    OType::Number};
        case Expr::Kind::Subquery: {
            std::vector<OutputColumn> cols;
            const QString sub = query(*e.sub, &scope, &cols);
            if (cols.size() != 1)
                raiseOra(913, QStringLiteral("too many values"));
            return {QLatin1Char('(') + sub + QLatin1Char(')'), cols[0].type};
        }
        }
        raiseOra(900, QStringLiteral("invalid SQL statement"));
    }

    // A literal as SQLite reads it, refused where Oracle's NUMBER cannot hold it. Only an
    // exponent or hundreds of digits can overflow: the usual literal is not converted at all.
    static const QString& numberLiteral(const QString& text) {
        if (text.size() < 300 && !text.contains(QLatin1Char('E'), Qt::CaseInsensitive))
            return text;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            raiseOra(1426, QStringLiteral("numeric overflow"));
        return text;
    }

    Typed column(const Expr& e, Scope& scope) {
        Resolved r = resolveColumn(e, scope, false);
        if (!r.scope && orderAliases_ && e.path.size() == 1) {
            const std::vector<OutputColumn>& outs = *orderAliases_->outs;
            for (std::size_t i = 0; i < outs.size(); ++i)
                if (outs[i].name == e.path[0])
                    return {QLatin1Char('(') + (*orderAliases_->itemSql)[i] + QLatin1Char(')'),
                            outs[i].type};
        }
        if (!r.scope) {
            // a package function called without parentheses
            const Catalog::Routine* routine =
                catalog_.routine(e.path.join(QLatin1Char('.')).toUpper());
            if (routine && routine->isFunction && e.path.size() > 1)
                return {quoteIdentifier(routine->name) + QStringLiteral("()"), routine->result};
            resolveColumn(e, scope, true);
        }
        const Source& src = r.scope->sources[r.source];
        const QString alias = quoteIdentifier(src.sqlAlias);
        if (r.column == -1)
            return {QStringLiteral("CAST(") + alias + QStringLiteral(".rowid AS TEXT)"),
                    OType::Text};
        const Catalog::Column& c = src.columns[r.column];
        return {alias + QLatin1Char('.') + quoteIdentifier(c.name), c.type};
    }

    Typed binary(const Expr& e, Scope& scope) {
        if (e.text == QLatin1String("||")) {
            QStringList parts;
            std::function<void(const Expr&)> flatten = [&](const Expr& x) {
                if (x.kind == Expr::Kind::Binary && x.text == QLatin1String("||")) {
                    flatten(*x.args[0]);
                    flatten(*x.args[1]);
                } else {
                    parts << text(expr(x, scope)).sql;
                }
            };
            flatten(e);
            return {QStringLiteral("ora_concat(") + parts.join(QStringLiteral(", ")) +
                        QLatin1Char(')'),
                    OType::Text};
        }
        Typed a = expr(*e.args[0], scope);
        Typed b = expr(*e.args[1], scope);
        const bool aDate = a.type == OType::Date;
        const bool bDate = b.type == OType::Date;
        if (!aDate)
            a = numeric(a);
        if (!bDate)
            b = numeric(b);
        // A date plus days, or a date less days, is a date; a date less a date is days.
        const bool dateResult = (e.text == QLatin1String("+") && (aDate || bDate)) ||
                                (e.text == QLatin1String("-") && aDate && !bDate);
        const OType type = dateResult ? OType::Date : OType::Number;
        if (type == OType::Date) // Oracle refuses a date outside years 1 to 9999 (ORA-01841)
            return {QStringLiteral("ora_date(") + a.sql + QLatin1Char(' ') + e.text +
                        QLatin1Char(' ') + b.sql + QLatin1Char(')'),
                    type};
        if (e.text == QLatin1String("/"))
            return {QStringLiteral("ora_div(") + a.sql + QStringLiteral(", ") + b.sql +
                        QLatin1Char(')'),
                    type};
        return {QLatin1Char('(') + a.sql + QLatin1Char(' ') + e.text + QLatin1Char(' ') + b.sql +
                    QLatin1Char(')'),
                type};
    }

    // Oracle's implicit conversions when two values meet: text to date, text to number.
    static void convertTo(Typed& v, OType target) {
        if (target == OType::Date && (v.type == OType::Text || v.type == OType::Unknown)) {
            v = {QStringLiteral("ora_to_date(") + v.sql + QLatin1Char(')'), OType::Date};
        } else if (target == OType::Number && v.type == OType::Text) {
            v = {QStringLiteral("ora_num(") + v.sql + QLatin1Char(')'), OType::Number};
        }
    }
    static void coerce(Typed& a, Typed& b) {
        if (a.type == OType::Date || b.type == OType::Date) {
            convertTo(a, OType::Date);
            convertTo(b, OType::Date);
        } else if (a.type == OType::Number || b.type == OType::Number) {
            convertTo(a, OType::Number);
            convertTo(b, OType::Number);
        }
    }
    static void unify(std::vector<Typed>& v) {
        OType target = OType::Unknown;
        for (const Typed& t : v) {
            if (t.type == OType::Date)
                target = OType::Date;
            else if (t.type == OType::Number && target != OType::Date)
                target = OType::Number;
        }
        if (target == OType::Unknown)
            return;
        for (Typed& t : v)
            convertTo(t, target);
    }
    static Typed numeric(Typed v) {
        if (v.type == OType::Text)
            return {QStringLiteral("ora_num(") + v.sql + QLatin1Char(')'), OType::Number};
        return v;
    }
    // A value where Oracle wants text: dates become text in the session's format.
    static Typed text(Typed v) {
        if (v.type == OType::Date)
            return {QStringLiteral("ora_date_text(") + v.sql + QLatin1Char(')'), OType::Text};
        return v;
    }

    static OType firstKnown(const std::vector<Typed>& results) {
        for (const Typed& r : results)
            if (r.type != OType::Null && r.type != OType::Unknown)
                return r.type;
        return results.empty() ? OType::Unknown : results.front().type;
    }

    Typed caseExpr(const Expr& e, Scope& scope) {
        std::size_t i = 0;
        Typed operand;
        if (e.hasOperand)
            operand = expr(*e.args[i++], scope);
        const std::size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
        QString out = QStringLiteral("CASE");
        std::vector<Typed> results;
        for (; i + 1 < pairsEnd + 1 && i < pairsEnd; i += 2) {
            QString when;
            if (e.hasOperand) {
                Typed a = operand;
                Typed b = expr(*e.args[i], scope);
                coerce(a, b);
                when = QLatin1Char('(') + a.sql + QStringLiteral(" = ") + b.sql + QLatin1Char(')');
            } else {
                when = expr(*e.args[i], scope).sql;
            }
            results.push_back(expr(*e.args[i + 1], scope));
            out += QStringLiteral(" WHEN ") + when + QStringLiteral(" THEN ") + results.back().sql;
        }
        if (e.hasElse) {
            results.push_back(expr(*e.args.back(), scope));
            out += QStringLiteral(" ELSE ") + results.back().sql;
        }
        return {out + QStringLiteral(" END"), firstKnown(results)};
    }

    Typed decode(const Expr& e, Scope& scope) {
        if (e.args.size() < 3)
            raiseOra(938, QStringLiteral("not enough arguments for function"));
        Typed subject = expr(*e.args[0], scope);
        QString out = QStringLiteral("CASE");
        std::vector<Typed> results;
        std::size_t i = 1;
        for (; i + 1 < e.args.size(); i += 2) {
            Typed a = subject;
            Typed b = expr(*e.args[i], scope);
            if (b.type == OType::Null) {
                out += QStringLiteral(" WHEN ") + a.sql + QStringLiteral(" IS NULL");
            } else {
                coerce(a, b);
                out += QStringLiteral(" WHEN ") + a.sql + QStringLiteral(" IS ") + b.sql;
            }
            results.push_back(expr(*e.args[i + 1], scope));
            out += QStringLiteral(" THEN ") + results.back().sql;
        }
        if (i < e.args.size()) {
            results.push_back(expr(*e.args[i], scope));
            out += QStringLiteral(" ELSE ") + results.back().sql;
        }
        return {out + QStringLiteral(" END"), firstKnown(results)};
    }

    std::vector<Typed> arguments(const Expr& e, Scope& scope) {
        std::vector<Typed> v;
        for (const ExprPtr& a : e.args)
            v.push_back(expr(*a, scope));
        return v;
    }

    static QString call(const QString& name, const std::vector<Typed>& args) {
        QStringList list;
        for (const Typed& a : args)
            list << a.sql;
        return name + QLatin1Char('(') + list.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    void arity(const Expr& e, std::size_t min, std::size_t max) {
        if (e.args.size() < min)
            raiseOra(938, QStringLiteral("not enough arguments for function"));
        if (e.args.size() > max)
            raiseOra(939, QStringLiteral("too many arguments for function"));
    }

    QString windowText(const Window& w, Scope& scope) {
        QStringList parts;
        if (!w.partition.empty()) {
            QStringList p;
            for (const ExprPtr& e : w.partition)
                p << expr(*e, scope).sql;
            parts << QStringLiteral("PARTITION BY ") + p.join(QStringLiteral(", "));
        }
        if (!w.order.empty()) {
            QStringList o;
            for (const OrderItem& item : w.order)
                o << expr(*item.expr, scope).sql + nullsOrder(item);
            parts << QStringLiteral("ORDER BY ") + o.join(QStringLiteral(", "));
        }
        return QStringLiteral(" OVER (") + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
    }

    Typed function(const Expr& e, Scope& scope) {
        const QString name = e.path.join(QLatin1Char('.')).toUpper();
        Typed t = builtin(name, e, scope);
        if (e.over) {
            if (t.sql.isEmpty())
                raiseOra(904, QStringLiteral("%1: invalid identifier").arg(quoteIdentifier(name)));
            t.sql += windowText(*e.over, scope);
        }
        if (!t.sql.isEmpty())
            return t;
        const Catalog::Routine* routine = catalog_.routine(name);
        if (!routine || !routine->isFunction)
            raiseOra(904, QStringLiteral("%1: invalid identifier").arg(pathText(e.path)));
        return {call(quoteIdentifier(routine->name), arguments(e, scope)), routine->result};
    }

    // Oracle's built-in functions; an empty result when the name is none of them.
    Typed builtin(const QString& name, const Expr& e, Scope& scope) {
        auto textArgs = [&](std::size_t min, std::size_t max) {
            arity(e, min, max);
            std::vector<Typed> v = arguments(e, scope);
            if (!v.empty())
                v[0] = text(v[0]);
            return v;
        };
        auto textCall = [&](const char* fn, std::size_t min, std::size_t max, OType type) {
            return Typed{call(QLatin1String(fn), textArgs(min, max)), type};
        };
        if (name == QLatin1String("DECODE"))
            return decode(e, scope);
        if (name == QLatin1String("NVL")) {
            arity(e, 2, 2);
            std::vector<Typed> v = arguments(e, scope);
            coerceTo(v[1], v[0].type);
            return {call(QStringLiteral("coalesce"), v), firstKnown(v)};
        }
        if (name == QLatin1String("NVL2")) {
            arity(e, 3, 3);
            std::vector<Typed> v = arguments(e, scope);
            return {QStringLiteral("CASE WHEN ") + v[0].sql + QStringLiteral(" IS NOT NULL THEN ") +
                        v[1].sql + QStringLiteral(" ELSE ") + v[2].sql + QStringLiteral(" END"),
                    firstKnown({v[1], v[2]})};
        }
        if (name == QLatin1String("COALESCE")) {
            std::vector<Typed> v = arguments(e, scope);
            arity(e, 2, 255);
            return {call(QStringLiteral("coalesce"), v), firstKnown(v)};
        }
        if (name == QLatin1String("NULLIF")) {
            arity(e, 2, 2);
            std::vector<Typed> v = arguments(e, scope);
            coerce(v[0], v[1]);
            return {call(QStringLiteral("nullif"), v), v[0].type};
        }
        if (name == QLatin1String("TO_CHAR")) {
            arity(e, 1, 3);
            std::vector<Typed> v = arguments(e, scope);
            v.resize(std::min<std::size_t>(v.size(), 2));
            if (v[0].type == OType::Date)
                return {call(QStringLiteral("ora_to_char_date"), v), OType::Text};
            if (v[0].type == OType::Text && v.size() == 1)
                return v[0];
            return {call(QStringLiteral("ora_to_char"), v), OType::Text};
        }
        if (name == QLatin1String("TO_DATE")) {
            arity(e, 1, 3);
            std::vector<Typed> v = arguments(e, scope);
            v.resize(std::min<std::size_t>(v.size(), 2));
            v[0] = text(v[0]);
            return {call(QStringLiteral("ora_to_date"), v), OType::Date};
        }
        if (name == QLatin1String("TO_NUMBER")) {
            arity(e, 1, 1);
            return {call(QStringLiteral("ora_num"), arguments(e, scope)), OType::Number};
        }
        if (name == QLatin1String("TRUNC")) {
            arity(e, 1, 2);
            std::vector<Typed> v = arguments(e, scope);
            if (v[0].type == OType::Date)
                return {call(QStringLiteral("ora_trunc_date"), v), OType::Date};
            v[0] = numeric(v[0]);
            return {call(QStringLiteral("ora_trunc_num"), v), OType::Number};
        }
        if (name == QLatin1String("ROUND")) {
            arity(e, 1, 2);
            std::vector<Typed> v = arguments(e, scope);
            if (v[0].type == OType::Date) {
                if (v.size() > 1)
                    raiseOra(1821, QStringLiteral("date format not recognized"));
                return {call(QStringLiteral("round"), v), OType::Date};
            }
            v[0] = numeric(v[0]);
            return {call(QStringLiteral("ora_round"), v), OType::Number};
        }
        if (name == QLatin1String("SUBSTR"))
            return textCall("ora_substr", 2, 3, OType::Text);
        if (name == QLatin1String("LENGTH"))
            return textCall("ora_length", 1, 1, OType::Number);
        if (name == QLatin1String("LTRIM"))
            return textCall("ora_ltrim", 1, 2, OType::Text);
        if (name == QLatin1String("RTRIM"))
            return textCall("ora_rtrim", 1, 2, OType::Text);
        if (name == QLatin1String("TRIM"))
            return textCall("ora_trim", 1, 1, OType::Text);
        if (name == QLatin1String("UPPER"))
            return textCall("ora_upper", 1, 1, OType::Text);
        if (name == QLatin1String("LOWER"))
            return textCall("ora_lower", 1, 1, OType::Text);
        if (name == QLatin1String("INSTR"))
            return textCall("ora_instr", 2, 4, OType::Number);
        if (name == QLatin1String("REPLACE"))
            return textCall("ora_replace", 2, 3, OType::Text);
        if (name == QLatin1String("LPAD"))
            return textCall("ora_lpad", 2, 3, OType::Text);
        if (name == QLatin1String("RPAD"))
            return textCall("ora_rpad", 2, 3, OType::Text);
        if (name == QLatin1String("ABS") || name == QLatin1String("SIGN") ||
            name == QLatin1String("CEIL") || name == QLatin1String("FLOOR")) {
            arity(e, 1, 1);
            std::vector<Typed> v{numeric(expr(*e.args[0], scope))};
            return {call(QStringLiteral("ora_") + name.toLower(), v), OType::Number};
        }
        if (name == QLatin1String("MOD")) {
            arity(e, 2, 2);
            std::vector<Typed> v{numeric(expr(*e.args[0], scope)),
                                 numeric(expr(*e.args[1], scope))};
            return {call(QStringLiteral("ora_mod"), v), OType::Number};
        }
        if (name == QLatin1String("GREATEST") || name == QLatin1String("LEAST")) {
            arity(e, 1, 255);
            std::vector<Typed> v = arguments(e, scope);
            for (std::size_t i = 1; i < v.size(); ++i)
                coerceTo(v[i], v[0].type);
            if (v.size() == 1)
                return v[0];
            return {call(name == QLatin1String("GREATEST") ? QStringLiteral("max")
                                                           : QStringLiteral("min"),
                         v),
                    v[0].type};
        }
        if (name == QLatin1String("COUNT")) {
            if (e.star)
                return {QStringLiteral("count(*)"), OType::Number};
            arity(e, 1, 1);
            return {aggregate(QStringLiteral("count"), e, scope).sql, OType::Number};
        }
        if (name == QLatin1String("SUM") || name == QLatin1String("AVG")) {
            arity(e, 1, 1);
            return {aggregate(name.toLower(), e, scope, true).sql, OType::Number};
        }
        if (name == QLatin1String("MIN") || name == QLatin1String("MAX")) {
            arity(e, 1, 1);
            return aggregate(name.toLower(), e, scope);
        }
        if (name == QLatin1String("ROW_NUMBER") || name == QLatin1String("RANK") ||
            name == QLatin1String("DENSE_RANK")) {
            arity(e, 0, 0);
            if (!e.over)
                raiseOra(30484, QStringLiteral("missing window clause (OVER) for this function"));
            return {name.toLower() + QStringLiteral("()"), OType::Number};
        }
        return {};
    }

    Typed aggregate(const QString& fn, const Expr& e, Scope& scope, bool numericArg = false) {
        Typed a = expr(*e.args[0], scope);
        if (numericArg)
            a = numeric(a);
        return {fn + QLatin1Char('(') + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) +
                    a.sql + QLatin1Char(')'),
                a.type};
    }

    static void coerceTo(Typed& v, OType target) {
        if (target == OType::Date || target == OType::Number)
            convertTo(v, target);
    }

    // ---------------------------------------------------------------- DML
    Source targetSource(const Statement& st) {
        FromItem f;
        f.table = st.table;
        f.alias = st.alias;
        Source src = tableSource(f);
        if (src.columns.size() == 1 && src.fromSql.startsWith(QLatin1Char('(')))
            raiseOra(942, QStringLiteral("table or view does not exist"));
        return src;
    }

    int targetColumn(const Source& src, const QString& name) {
        const int c = findColumn(src, name);
        if (c < 0)
            raiseOra(904, QStringLiteral("%1: invalid identifier").arg(quoteIdentifier(name)));
        return c;
    }

    SqlText dmlText(const Statement& st) {
        binds_.clear();
        Scope scope;
        scope.sources.push_back(targetSource(st));
        const Source& src = scope.sources[0];
        QString out;
        switch (st.kind) {
        case Statement::Kind::Insert: {
            std::vector<int> cols;
            if (st.columns.isEmpty()) {
                for (std::size_t i = 0; i < src.columns.size(); ++i)
                    cols.push_back(static_cast<int>(i));
            } else {
                for (const QString& c : st.columns)
                    cols.push_back(targetColumn(src, c));
            }
            QStringList names;
            for (int c : cols)
                names << quoteIdentifier(src.columns[c].name);
            out = QStringLiteral("INSERT INTO ") + src.fromSql + QStringLiteral(" (") +
                  names.join(QStringLiteral(", ")) + QStringLiteral(") ");
            if (st.select) {
                Scope empty;
                out += query(*st.select, nullptr, nullptr);
            } else {
                if (st.values.size() != cols.size())
                    raiseOra(st.values.size() < cols.size() ? 947 : 913,
                             st.values.size() < cols.size() ? QStringLiteral("not enough values")
                                                            : QStringLiteral("too many values"));
                QStringList values;
                Scope empty;
                for (std::size_t i = 0; i < cols.size(); ++i) {
                    Typed v = expr(*st.values[i], empty);
                    coerceTo(v, src.columns[cols[i]].type);
                    values << v.sql;
                }
                out += QStringLiteral("VALUES (") + values.join(QStringLiteral(", ")) +
                       QLatin1Char(')');
            }
            break;
        }
        case Statement::Kind::Update: {
            QStringList sets;
            for (int i = 0; i < st.setColumns.size(); ++i) {
                const int c = targetColumn(src, st.setColumns[i]);
                Typed v = expr(*st.values[i], scope);
                coerceTo(v, src.columns[c].type);
                sets << quoteIdentifier(src.columns[c].name) + QStringLiteral(" = ") + v.sql;
            }
            out = QStringLiteral("UPDATE ") + src.fromSql + QStringLiteral(" AS ") +
                  quoteIdentifier(src.sqlAlias) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
            if (st.where)
                out += QStringLiteral(" WHERE ") + expr(*st.where, scope).sql;
            break;
        }
        default:
            out = QStringLiteral("DELETE FROM ") + src.fromSql + QStringLiteral(" AS ") +
                  quoteIdentifier(src.sqlAlias);
            if (st.where)
                out += QStringLiteral(" WHERE ") + expr(*st.where, scope).sql;
            break;
        }
        return {out, binds_};
    }

    // ---------------------------------------------------------------- blocks
    void block(const Statement& st, Translation& tr) {
        for (const BlockStep& step : st.steps) {
            if (step.isNull)
                continue;
            Translation::Step out;
            if (step.dml) {
                out.dml = dmlText(*step.dml);
            } else {
                const QString name = step.routine.join(QLatin1Char('.')).toUpper();
                const Catalog::Routine* routine = catalog_.routine(name);
                if (!routine || routine->isFunction)
                    raiseOra(
                        6550,
                        QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
                out.routine = routine->name;
                if (!step.args.empty()) {
                    binds_.clear();
                    Scope empty;
                    QStringList args;
                    for (const ExprPtr& a : step.args)
                        args << expr(*a, empty).sql;
                    out.args = {QStringLiteral("SELECT ") + args.join(QStringLiteral(", ")),
                                binds_};
                }
            }
            tr.steps.push_back(std::move(out));
        }
    }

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
};

} // namespace

Translation translate(const QString& sql, Catalog& catalog, const BindTypes& bindTypes) {
    return Translator(sql, catalog, bindTypes).run();
}

} // namespace nexar::db::oracle
