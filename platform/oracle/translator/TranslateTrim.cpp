#include "platform/oracle/translator/TranslatorImpl.h"

namespace nexar::oracle::translator {

// "TRIM": the trim character is one character (ORA-30001 otherwise, at run time for a bind);
// a NULL one gives NULL; without one, blanks go.
Typed Translator::trim(const Expr& e, Scope& scope) {
    static const QString tooLong =
        QStringLiteral("ORA-30001: trim set should have only one character");
    const QString source = text(expr(*e.args[0], scope)).sql;
    QString character = QStringLiteral("' '");
    if (e.args.size() > 1) {
        const Expr& c = *e.args[1];
        if (c.kind == Expr::Kind::String && c.text.size() > 1)
            raiseOra(30001, QStringLiteral("trim set should have only one character"));
        character = text(expr(c, scope)).sql;
        if (c.kind != Expr::Kind::String && c.kind != Expr::Kind::Null)
            character =
                QStringLiteral("CASE WHEN ora_length(%1) > 1 THEN nexar_raise(%2) ELSE %1 END")
                    .arg(character, quoteText(tooLong));
    }
    QString sql;
    if (e.text == QLatin1String("LEADING"))
        sql = QStringLiteral("ora_ltrim(%1, %2)").arg(source, character);
    else if (e.text == QLatin1String("TRAILING"))
        sql = QStringLiteral("ora_rtrim(%1, %2)").arg(source, character);
    else
        sql = QStringLiteral("ora_ltrim(ora_rtrim(%1, %2), %2)").arg(source, character);
    return {sql, OType::Text};
}

} // namespace nexar::oracle::translator
