/*
 * Converts translated expressions between Oracle's text, number and date types by wrapping their
 * SQL in ora_ conversion calls. A date on either side outranks a number. coerce handles a pair,
 * unify handles a list, and both share convertTo as their single conversion step. Conversions only
 * go from text, or from unknown for dates, toward date or number.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

void Translator::convertTo(Typed& v, OType target) {
    // Unknown converts only toward a date; a Number or Date source is never converted here, so a
    // number compared with a date stays a number.
    if (target == OType::Date && (v.type == OType::Text || v.type == OType::Unknown)) {
        v = {QStringLiteral("ora_to_date(") + v.sql + QLatin1Char(')'), OType::Date};
    } else if (target == OType::Number && v.type == OType::Text) {
        v = {QStringLiteral("ora_num(") + v.sql + QLatin1Char(')'), OType::Number};
    }
}

void Translator::coerce(Typed& a, Typed& b) {
    // A text compared with a date becomes ora_to_date(text), never a number.
    if (a.type == OType::Date || b.type == OType::Date) {
        convertTo(a, OType::Date);
        convertTo(b, OType::Date);
    } else if (a.type == OType::Number || b.type == OType::Number) {
        convertTo(a, OType::Number);
        convertTo(b, OType::Number);
    }
}

void Translator::unify(std::vector<Typed>& v) {
    // The target is Date if any element is a Date, otherwise Number if any is a Number; for
    // example {Text, Number, Null} all become numbers.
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

Typed Translator::numeric(Typed v) {
    if (v.type == OType::Text)
        return {QStringLiteral("ora_num(") + v.sql + QLatin1Char(')'), OType::Number};
    return v;
}

Typed Translator::text(Typed v) {
    if (v.type == OType::Date)
        return {QStringLiteral("ora_date_text(") + v.sql + QLatin1Char(')'), OType::Text};
    return v;
}

OType Translator::firstKnown(const std::vector<Typed>& results) {
    for (const Typed& r : results)
        if (r.type != OType::Null && r.type != OType::Unknown)
            return r.type;
    // When no type is known, the first element's own type is used (Null or Unknown); an empty list
    // gives Unknown.
    return results.empty() ? OType::Unknown : results.front().type;
}

void Translator::coerceTo(Typed& v, OType target) {
    // Text targets are left alone; only Date and Number convert.
    if (target == OType::Date || target == OType::Number)
        convertTo(v, target);
}

} // namespace nexar::oracle::translator
