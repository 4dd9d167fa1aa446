/*
 * Translates parsed expression trees into SQLite SQL text paired with an Oracle type (Typed),
 * raising Oracle errors through raiseOra. expr switches on the node kind and recurses into
 * children, handing columns, casts, function calls, CASE and subqueries to other members. Before
 * operators are emitted, coerce, unify and blankPad bring operands to a common type. Conditions
 * are returned with type Number. caseExpr and decode build SQL CASE expressions, and windowText
 * builds the OVER clause for analytic and nested aggregate calls.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

Typed Translator::expr(const Expr& e, Scope& scope) {
    // The guard lives for the whole call, including every recursive call, and tracks nesting
    // through depth_.
    const Deeper deeper(depth_);
    // In a scope under grouping, an expression is handed to grouped(). The exceptions are the node
    // recorded as bypass and anything inside an aggregate argument.
    if (grouping_ && grouping_->scope == &scope && grouping_->bypass != &e &&
        !grouping_->inAggregate)
        return grouped(e, scope);
    switch (e.kind) {
    case Expr::Kind::Number:
        return {numberLiteral(e.text), OType::Number};
    case Expr::Kind::String:
        // Oracle treats an empty string literal as NULL, so '' is emitted as NULL with type Null.
        if (e.text.isEmpty())
            return {QStringLiteral("NULL"), OType::Null};
        return {quoteText(e.text), OType::Text};
    case Expr::Kind::Null:
        return {QStringLiteral("NULL"), OType::Null};
    case Expr::Kind::Bind:
        // A bind's type is Unknown unless bindTypes_ has recorded one for its name.
        return {bind(e.text), bindTypes_.value(e.text, OType::Unknown)};
    case Expr::Kind::Sysdate:
        return {bind(kSysdateBind), OType::Date};
    case Expr::Kind::User:
        return {QStringLiteral("nexar_session('USER')"), OType::Text};
    case Expr::Kind::Column:
        return column(e, scope);
    case Expr::Kind::DateLiteral:
        return dateLiteral(e);
    case Expr::Kind::Cast:
        return cast(e, scope);
    case Expr::Kind::Extract:
        return extract(e, scope);
    case Expr::Kind::Trim:
        return trim(e, scope);
    case Expr::Kind::Quantified:
        return quantified(e, scope);
    case Expr::Kind::Row:
        // A row value has no meaning on its own. The row IN case below sends it to rowIn before it
        // gets here.
        raiseOra(907, QStringLiteral("missing right parenthesis"));
    case Expr::Kind::Rownum:
        // An empty scope.rownum means this scope provides no ROWNUM expression.
        if (scope.rownum.isEmpty())
            raiseOra(900, QStringLiteral("ROWNUM outside a query's select list, WHERE, GROUP BY, "
                                         "HAVING and ORDER BY is not supported by the embedded "
                                         "database"));
        return {scope.rownum, OType::Number};
    case Expr::Kind::Star:
        raiseOra(936, QStringLiteral("missing expression"));
    case Expr::Kind::Neg: {
        // numeric() runs first, so a Date operand is rejected only by the explicit check that
        // follows.
        Typed a = numeric(expr(*e.args[0], scope));
        if (a.type == OType::Date)
            inconsistentTypes(OType::Number, OType::Date);
        return {QStringLiteral("(-") + a.sql + QLatin1Char(')'), OType::Number};
    }
    case Expr::Kind::Binary:
        return binary(e, scope);
    case Expr::Kind::Default:
        raiseOra(936, QStringLiteral("missing expression: DEFAULT stands only for a whole value of "
                                     "INSERT or UPDATE"));
    case Expr::Kind::Interval: {
        const Typed t = interval(e);
        // t.months marks a YEAR TO MONTH interval, which is rejected here. Other intervals are
        // returned as interval() built them.
        if (t.months)
            raiseOra(900, QStringLiteral("an INTERVAL YEAR TO MONTH outside date arithmetic is "
                                         "not supported by the embedded database"));
        return t;
    }
    case Expr::Kind::Compare: {
        // Both sides are coerced to one type and then blank-padded before the operator text in
        // e.text, such as '<>', is placed between them.
        Typed a = expr(*e.args[0], scope);
        Typed b = expr(*e.args[1], scope);
        coerce(a, b);
        blankPad(*e.args[0], *e.args[1], a, b);
        return {QLatin1Char('(') + a.sql + QLatin1Char(' ') + e.text + QLatin1Char(' ') + b.sql +
                    QLatin1Char(')'),
                OType::Number};
    }
    case Expr::Kind::And:
    case Expr::Kind::Or:
        return logical(e, scope);
    case Expr::Kind::Not:
        return {QStringLiteral("(NOT ") + expr(*e.args[0], scope).sql + QLatin1Char(')'),
                OType::Number};
    case Expr::Kind::Func:
        return function(e, scope);
    case Expr::Kind::Case:
        return caseExpr(e, scope);
    case Expr::Kind::Between: {
        // All three operands are unified together, so the bounds share the tested value's type.
        std::vector<Typed> v{expr(*e.args[0], scope), expr(*e.args[1], scope),
                             expr(*e.args[2], scope)};
        unify(v);
        return {QLatin1Char('(') + v[0].sql + (e.negated ? QStringLiteral(" NOT") : QString()) +
                    QStringLiteral(" BETWEEN ") + v[1].sql + QStringLiteral(" AND ") + v[2].sql +
                    QLatin1Char(')'),
                OType::Number};
    }
    case Expr::Kind::In: {
        if (e.args[0]->kind == Expr::Kind::Row)
            return rowIn(e, scope);
        const QString notIn = e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (");
        // With a subquery list, the left operand is not coerced against the subquery's columns.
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
        for (std::size_t i = 1; i < v.size(); ++i) {
            // a padded match stands for the left literal itself
            Typed left = v[0];
            blankPad(*e.args[0], *e.args[i], left, v[i]);
            if (left.sql == v[i].sql)
                v[i] = v[0];
        }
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
    case Expr::Kind::Subquery:
        return scalarSubquery(e, scope);
    }
    // Reached only for a kind that no case handles.
    raiseOra(900, QStringLiteral("invalid SQL statement"));
}

// Always returns text itself. It is a reference to the argument, so it lives as long as that
// string. Short literals with no exponent skip the check. Others are parsed as a double only to
// reject overflow: '1E10' passes, and '1E400' does not give a finite value, so it raises numeric
// overflow.
const QString& Translator::numberLiteral(const QString& text) {
    if (text.size() < 300 && !text.contains(QLatin1Char('E'), Qt::CaseInsensitive))
        return text;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        raiseOra(1426, QStringLiteral("numeric overflow"));
    return text;
}

// Args hold the operand if present, then WHEN/THEN pairs, then ELSE if present. A simple CASE
// compares the operand with each WHEN value using '='. A searched CASE uses each WHEN as a
// condition. All results must be of one class, and the type is the first known result's type.
Typed Translator::caseExpr(const Expr& e, Scope& scope) {
    std::size_t i = 0;
    Typed operand;
    if (e.hasOperand)
        operand = expr(*e.args[i++], scope);
    // Example: an operand, two pairs and an ELSE give six args and pairsEnd 5, so i visits 1 and
    // 3.
    const std::size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
    QString out = QStringLiteral("CASE");
    std::vector<Typed> results;
    std::vector<const Expr*> resultExprs;
    for (; i + 1 < pairsEnd + 1 && i < pairsEnd; i += 2) {
        QString when;
        if (e.hasOperand) {
            // A fresh copy for each WHEN, so that one WHEN's coercion is not carried into the
            // next.
            Typed a = operand;
            Typed b = expr(*e.args[i], scope);
            requireOneClass({a, b}, {e.args[0].get(), e.args[i].get()});
            coerce(a, b);
            blankPad(*e.args[0], *e.args[i], a, b);
            when = QLatin1Char('(') + a.sql + QStringLiteral(" = ") + b.sql + QLatin1Char(')');
        } else {
            when = expr(*e.args[i], scope).sql;
        }
        results.push_back(expr(*e.args[i + 1], scope));
        resultExprs.push_back(e.args[i + 1].get());
        out += QStringLiteral(" WHEN ") + when + QStringLiteral(" THEN ") + results.back().sql;
    }
    if (e.hasElse) {
        results.push_back(expr(*e.args.back(), scope));
        resultExprs.push_back(e.args.back().get());
        out += QStringLiteral(" ELSE ") + results.back().sql;
    }
    requireOneClass(results, resultExprs);
    return {out + QStringLiteral(" END"), firstKnown(results)};
}

// SQLite's IS is a null-safe equality, so a NULL subject matches a NULL search as it does in
// DECODE. Example: DECODE(x, 1, 'a', 2, 'b', 'z') has six args; the loop takes i = 1 and 3, and i
// = 5 is left over as the default.
Typed Translator::decode(const Expr& e, Scope& scope) {
    if (e.args.size() < 3)
        raiseOra(938, QStringLiteral("not enough arguments for function"));
    Typed subject = expr(*e.args[0], scope);
    QStringList whens;
    std::vector<Typed> results;
    std::vector<const Expr*> resultExprs;
    // Oracle converts the subject and every search value to the first search value's type
    OType searchType = OType::Unknown;
    std::size_t i = 1;
    for (; i + 1 < e.args.size(); i += 2) {
        Typed b = expr(*e.args[i], scope);
        if (i == 1) {
            // A bind as the first search value carries no usable type, so searchType stays
            // Unknown.
            searchType = e.args[1]->kind == Expr::Kind::Bind ? OType::Unknown : b.type;
            toSearchType(subject, searchType);
        }
        Typed a = subject;
        if (b.type == OType::Null) {
            whens << a.sql + QStringLiteral(" IS NULL");
        } else {
            toSearchType(b, searchType);
            coerce(a, b); // nonpadded: DECODE compares text as it is
            whens << a.sql + QStringLiteral(" IS ") + b.sql;
        }
        results.push_back(expr(*e.args[i + 1], scope));
        resultExprs.push_back(e.args[i + 1].get());
    }
    if (i < e.args.size()) {
        results.push_back(expr(*e.args[i], scope));
        resultExprs.push_back(e.args[i].get());
    }
    // Every result is converted to the first result's type, which becomes the DECODE's type.
    const OType type = convertToFirst(results, resultExprs);
    QString out = QStringLiteral("CASE");
    for (qsizetype w = 0; w < whens.size(); ++w)
        out += QStringLiteral(" WHEN ") + whens[w] + QStringLiteral(" THEN ") + results[w].sql;
    // results has one more entry than whens only when a default was given.
    if (results.size() > static_cast<std::size_t>(whens.size()))
        out += QStringLiteral(" ELSE ") + results.back().sql;
    return {out + QStringLiteral(" END"), type};
}

std::vector<Typed> Translator::arguments(const Expr& e, Scope& scope) {
    std::vector<Typed> v;
    for (const ExprPtr& a : e.args)
        v.push_back(expr(*a, scope));
    return v;
}

// Example: call("abs", {x}) gives "abs(x)".
QString Translator::call(const QString& name, const std::vector<Typed>& args) {
    QStringList list;
    for (const Typed& a : args)
        list << a.sql;
    return name + QLatin1Char('(') + list.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The result starts with a space so that it can be appended straight after a call. A non-empty
// frame replaces the window's own frame. Example: an empty window gives " OVER ()".
QString Translator::windowText(const Window& w, Scope& scope, const QString& frame) {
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
    if (!frame.isEmpty())
        parts << frame;
    else if (w.hasFrame)
        parts << frameText(w, scope);
    return QStringLiteral(" OVER (") + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace nexar::oracle::translator
