/*
 * Recognises Oracle statements and FROM-item clauses that have no translation, and answers each
 * with a feature name for the refusal message or an empty text. It also decides which DDL object
 * words pass through unchanged. Statements are looked up by the first token's text in a table
 * built once. A clause is judged by one word together with the token after it.
 */
#include "platform/oracle/parser/Unsupported.h"

#include <QHash>
#include <QSet>

namespace nexar::oracle {

namespace {

// Each entry maps a leading word to the name shown in the refusal, and some names add the wording
// to use instead, such as TRUNCATE pointing to DELETE; as a function-local static it is built
// once, on first use.
const QHash<QString, QString>& unsupportedStatements() {
    static const QHash<QString, QString> statements = {
        {QStringLiteral("TRUNCATE"), QStringLiteral("TRUNCATE (write DELETE)")},
        {QStringLiteral("DECLARE"), QStringLiteral("a PL/SQL block with DECLARE")},
        {QStringLiteral("GRANT"), QStringLiteral("GRANT")},
        {QStringLiteral("REVOKE"), QStringLiteral("REVOKE")},
        {QStringLiteral("LOCK"), QStringLiteral("LOCK TABLE")},
        {QStringLiteral("EXPLAIN"), QStringLiteral("EXPLAIN PLAN")},
        {QStringLiteral("CALL"), QStringLiteral("CALL (write BEGIN ... END;)")},
        {QStringLiteral("COMMENT"), QStringLiteral("COMMENT ON")},
        {QStringLiteral("RENAME"), QStringLiteral("RENAME")},
        {QStringLiteral("FLASHBACK"), QStringLiteral("FLASHBACK")},
        {QStringLiteral("PURGE"), QStringLiteral("PURGE")},
        {QStringLiteral("ROLLBACK"),
         QStringLiteral("ROLLBACK (every statement is committed as it ends)")},
        {QStringLiteral("SAVEPOINT"),
         QStringLiteral("SAVEPOINT (every statement is committed as it ends)")}};
    return statements;
}

} // namespace

QString unsupportedStatement(const Token& first) {
    // Only identifier tokens are looked up, by their text as it stands; any other kind of token,
    // or a word missing from the table, gives a null QString.
    return first.kind == TokenKind::Ident ? unsupportedStatements().value(first.text) : QString();
}

bool sqliteKnowsDdl(const QString& verb, const QString& object) {
    static const QSet<QString> create = {QStringLiteral("TABLE"),     QStringLiteral("TEMP"),
                                         QStringLiteral("TEMPORARY"), QStringLiteral("VIEW"),
                                         QStringLiteral("INDEX"),     QStringLiteral("UNIQUE"),
                                         QStringLiteral("TRIGGER"),   QStringLiteral("VIRTUAL")};
    static const QSet<QString> drop = {QStringLiteral("TABLE"), QStringLiteral("VIEW"),
                                       QStringLiteral("INDEX"), QStringLiteral("TRIGGER")};
    // CREATE UNIQUE INDEX and CREATE TEMP TABLE pass on their first object word, while DROP
    // accepts fewer words than CREATE.
    if (verb == QLatin1String("CREATE"))
        return create.contains(object);
    if (verb == QLatin1String("DROP"))
        return drop.contains(object);
    // Any other verb passes only for TABLE.
    return object == QLatin1String("TABLE");
}

QString unsupportedTableClause(const Token& t, const Token& after) {
    // The word counts as a clause only before a fitting token, so PIVOT followed by something else
    // can still be a table alias.
    if ((t.isWord("PIVOT") || t.isWord("UNPIVOT")) &&
        (after.isSymbol("(") || after.isWord("XML") || after.isWord("INCLUDE") ||
         after.isWord("EXCLUDE")))
        return t.text;
    if (t.isWord("SAMPLE") && (after.isSymbol("(") || after.isWord("BLOCK")))
        return t.text;
    if (t.isWord("MODEL") && after.kind == TokenKind::Ident)
        return QStringLiteral("the MODEL clause");
    // The name quotes both tokens' texts, for example "flashback queries (AS OF)".
    if ((t.isWord("VERSIONS") && after.isWord("BETWEEN")) || (t.isWord("AS") && after.isWord("OF")))
        return QStringLiteral("flashback queries (%1 %2)").arg(t.text, after.text);
    if ((t.isWord("PARTITION") || t.isWord("SUBPARTITION")) &&
        (after.isSymbol("(") || after.isWord("FOR")))
        return t.text;
    // Nothing matched, so a null text means the word is not refused.
    return QString();
}

} // namespace nexar::oracle
