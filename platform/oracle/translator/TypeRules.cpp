#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

namespace {

// A type whose class is known: NULLs, binds and untyped values fit any.
bool classKnown(OType t) {
    return t == OType::Number || t == OType::Text || t == OType::Date;
}

bool isBind(const Expr* e) {
    return e && e->kind == Expr::Kind::Bind;
}

QString typeName(OType t) {
    switch (t) {
    case OType::Number:
        return QStringLiteral("NUMBER");
    case OType::Text:
        return QStringLiteral("CHAR");
    case OType::Date:
        return QStringLiteral("DATE");
    case OType::Blob:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("NULL");
    }
}

} // namespace

void inconsistentTypes(OType expected, OType got) {
    raiseOra(932, QStringLiteral("inconsistent datatypes: expected %1 got %2")
                      .arg(typeName(expected), typeName(got)));
}

namespace {

bool isTextLiteral(const Expr& e) {
    return e.kind == Expr::Kind::String && !e.text.isEmpty();
}

} // namespace

Typed Translator::asText(Typed v) {
    if (v.type == OType::Number)
        return {QStringLiteral("ora_to_char(") + v.sql + QLatin1Char(')'), OType::Text};
    return text(v);
}

// Oracle: all return expressions of a CASE have the same data type class, else ORA-00932.
void Translator::requireOneClass(const std::vector<Typed>& results,
                                 const std::vector<const Expr*>& exprs) {
    OType expected = OType::Unknown;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!classKnown(results[i].type) || isBind(exprs[i]))
            continue;
        if (expected == OType::Unknown)
            expected = results[i].type;
        else if (results[i].type != expected)
            inconsistentTypes(expected, results[i].type);
    }
}

// Oracle converts every DECODE result to the first one's type; a first result that is NULL
// makes it VARCHAR2. A text that is no number raises ORA-01722 when the row is read.
OType Translator::convertToFirst(std::vector<Typed>& results,
                                 const std::vector<const Expr*>& exprs) {
    if (results.empty())
        return OType::Unknown;
    const OType first = results[0].type == OType::Null ? OType::Text : results[0].type;
    if (!classKnown(first) || isBind(exprs[0]))
        return firstKnown(results);
    for (std::size_t i = 1; i < results.size(); ++i) {
        Typed& r = results[i];
        if (!classKnown(r.type) || r.type == first)
            continue;
        if (first == OType::Text)
            r = asText(r);
        else if (r.type == OType::Text)
            convertTo(r, first);
        else if (!isBind(exprs[i]))
            inconsistentTypes(first, r.type);
    }
    return first;
}

// Text makes text of numbers and dates alike; a number or a date takes text, and refuses the
// other class (ORA-00932). Nothing is converted for an untyped first search value.
void Translator::toSearchType(Typed& v, OType target) {
    if (!classKnown(target) || !classKnown(v.type) || v.type == target)
        return;
    if (target == OType::Text)
        v = asText(v);
    else if (v.type == OType::Text)
        convertTo(v, target);
    else
        inconsistentTypes(target, v.type);
}

void Translator::unifyColumns(std::vector<OutputColumn>& first,
                              const std::vector<OutputColumn>& more) {
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (!classKnown(more[i].type))
            continue;
        if (!classKnown(first[i].type))
            first[i].type = more[i].type;
        else if (first[i].type != more[i].type)
            raiseOra(1790, QStringLiteral(
                               "expression must have same datatype as corresponding expression"));
    }
}

// Oracle compares two text literals (or USER) blank-padded: 'a' = 'a  ' is true. Columns are
// VARCHAR2 here and compare as they are.
void Translator::blankPad(const Expr& a, const Expr& b, Typed& ta, Typed& tb) {
    const bool aLiteral = isTextLiteral(a);
    const bool bLiteral = isTextLiteral(b);
    if (aLiteral && bLiteral) {
        const qsizetype width = std::max(a.text.size(), b.text.size());
        ta.sql = quoteText(a.text.leftJustified(width));
        tb.sql = quoteText(b.text.leftJustified(width));
        return;
    }
    // USER has no trailing blanks: the literal's are dropped
    auto trimmed = [](const QString& s) {
        qsizetype n = s.size();
        while (n > 0 && s[n - 1] == QLatin1Char(' '))
            --n;
        return quoteText(s.left(n));
    };
    if (aLiteral && b.kind == Expr::Kind::User)
        ta.sql = trimmed(a.text);
    else if (bLiteral && a.kind == Expr::Kind::User)
        tb.sql = trimmed(b.text);
}

} // namespace nexar::oracle::translator
