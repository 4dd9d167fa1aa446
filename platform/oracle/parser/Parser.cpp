/*
 * Holds the entry point and the token helpers the grammar files share. The constructor tokenizes
 * the text once and flags reserved words, which isName consults so a reserved word never becomes a
 * name or an alias. statement() dispatches on the first word, then refuses RETURNING and LOG
 * ERRORS and requires that only an optional ';' remains. Errors go through raiseOra with
 * Oracle-style codes and a position text, and the expect and name helpers choose specific codes
 * for common misses. parseStatement first tries a hand scanner for SET ROLE, so the password text
 * never reaches the tokenizer.
 */
#include "platform/oracle/parser/Parser.h"

#include "platform/oracle/Errors.h"
#include "platform/oracle/Limits.h"
#include "platform/oracle/parser/ParserImpl.h"
#include "platform/oracle/parser/Unsupported.h"

#include <QSet>

namespace nexar::oracle {

namespace {

// Words that end an expression or a name, so they are never taken as aliases.
const QSet<QString>& reservedWords() {
    // Built once on first use as a function-local static, then shared by every Parser.
    static const QSet<QString> words = {
        QStringLiteral("FROM"),    QStringLiteral("WHERE"),     QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),   QStringLiteral("HAVING"),    QStringLiteral("UNION"),
        QStringLiteral("MINUS"),   QStringLiteral("INTERSECT"), QStringLiteral("AND"),
        QStringLiteral("OR"),      QStringLiteral("NOT"),       QStringLiteral("ON"),
        QStringLiteral("JOIN"),    QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),
        QStringLiteral("INNER"),   QStringLiteral("OUTER"),     QStringLiteral("CROSS"),
        QStringLiteral("FULL"),    QStringLiteral("AS"),        QStringLiteral("SELECT"),
        QStringLiteral("IS"),      QStringLiteral("IN"),        QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("CONNECT"),   QStringLiteral("START"),
        QStringLiteral("SET"),     QStringLiteral("VALUES"),    QStringLiteral("THEN"),
        QStringLiteral("WHEN"),    QStringLiteral("ELSE"),      QStringLiteral("END"),
        QStringLiteral("FOR"),     QStringLiteral("BY"),        QStringLiteral("DISTINCT"),
        QStringLiteral("ASC"),     QStringLiteral("DESC"),      QStringLiteral("NULLS"),
        QStringLiteral("CASE"),    QStringLiteral("NULL"),      QStringLiteral("INTO"),
        QStringLiteral("WITH"),    QStringLiteral("OVER"),      QStringLiteral("PARTITION"),
        QStringLiteral("ESCAPE"),  QStringLiteral("PRIOR"),     QStringLiteral("EXISTS"),
        QStringLiteral("ALL"),     QStringLiteral("ANY"),       QStringLiteral("SOME"),
        QStringLiteral("DEFAULT")};
    return words;
}

} // namespace

// sql_ is a reference, so the caller's string must outlive the Parser; parseStatement uses the
// Parser only as a temporary over its own argument.
Parser::Parser(const QString& sql) : sql_(sql), t_(tokenize(sql)) {
    // looked up once per word: the parser asks of most words several times
    for (Token& t : t_)
        t.reserved = t.kind == TokenKind::Ident && reservedWords().contains(t.text);
}

Statement Parser::statement() {
    Statement st;
    const Token& first = peek();
    // A leading '(' is taken as a parenthesised query.
    if (first.isWord("SELECT") || first.isWord("WITH") || first.isSymbol("(")) {
        st.kind = Statement::Kind::Select;
        st.select = selectStatement();
    } else if (first.isWord("INSERT")) {
        insert(st);
    } else if (first.isWord("UPDATE")) {
        update(st);
    } else if (first.isWord("MERGE")) {
        merge(st);
    } else if (first.isWord("DELETE")) {
        deleteStatement(st);
    } else if (first.isWord("ALTER") && peek(1).isWord("SESSION")) {
        alterSession(st);
    } else if (first.isWord("BEGIN")) {
        // block checks the end of input itself, so the RETURNING, LOG ERRORS and end-of-statement
        // checks below are skipped.
        block(st);
        return st;
    } else if ((first.isWord("CREATE") || first.isWord("DROP")) && peek(1).isWord("SEQUENCE")) {
        sequence(st);
    } else if (const QString feature = unsupportedStatement(first); !feature.isEmpty()) {
        notSupported(feature);
    } else if (first.isWord("CREATE") || first.isWord("DROP") || first.isWord("ALTER")) {
        const Token& object = peek(1);
        // next() moves the cursor onto the object word, so the error points at it. "CREATE OR
        // REPLACE ..." is reported as "CREATE OR REPLACE", not "CREATE OR".
        if (object.kind == TokenKind::Ident && !sqliteKnowsDdl(first.text, object.text)) {
            next();
            const QString what = object.isWord("OR") ? QStringLiteral("OR REPLACE") : object.text;
            notSupported(first.text + QLatin1Char(' ') + what);
        }
        // DDL is only classified; its text is not parsed beyond the check for a second statement.
        st.kind = Statement::Kind::Ddl;
        refuseSecondStatement();
        return st;
    } else {
        unexpected(900, QStringLiteral("invalid SQL statement"));
    }
    if (peek().isWord("RETURNING") || peek().isWord("RETURN"))
        notSupported(QStringLiteral("RETURNING ... INTO"));
    if (peek().isWord("LOG") && peek(1).isWord("ERRORS"))
        notSupported(QStringLiteral("LOG ERRORS"));
    acceptSymbol(";");
    // Anything left after the optional ';' raises ORA-00933.
    if (peek().kind != TokenKind::End)
        unexpected(933, QStringLiteral("SQL command not properly ended"));
    return st;
}

void Parser::expectWord(const char* w) {
    // A missing BY gets ORA-00924 instead of the generic ORA-00900.
    if (QLatin1String(w) == QLatin1String("BY") && !peek().isWord("BY"))
        unexpected(924, QStringLiteral("missing BY keyword"));
    if (!acceptWord(w))
        unexpected(QStringLiteral("%1 expected").arg(QLatin1String(w)));
}

void Parser::expectSymbol(const char* s) {
    if (!acceptSymbol(s)) {
        // Missing parentheses get their own codes, 907 for ')' and 906 for '('; other symbols fall
        // through to the generic message.
        if (QLatin1String(s) == QLatin1String(")"))
            unexpected(907, QStringLiteral("missing right parenthesis"));
        if (QLatin1String(s) == QLatin1String("("))
            unexpected(906, QStringLiteral("missing left parenthesis"));
        unexpected(QStringLiteral("\"%1\" expected").arg(QLatin1String(s)));
    }
}

void Parser::unexpected(const QString& what) {
    unexpected(900, what);
}

void Parser::notSupported(const QString& feature) {
    raiseOra(900, QStringLiteral("%1 is not supported by the embedded database (%2)")
                      .arg(feature, positionText(sql_, peek().pos)));
}

void Parser::unexpected(int code, const QString& what) {
    const Token& t = peek();
    // The offending token is quoted from the source text and cut to 40 characters; the end of
    // input is named as "end of statement".
    const QString found =
        t.kind == TokenKind::End
            ? QStringLiteral("end of statement")
            : QStringLiteral("\"%1\"").arg(sql_.mid(t.pos, t.end - t.pos).left(40));
    raiseOra(code,
             QStringLiteral("%1: found %2 at %3").arg(what, found, positionText(sql_, t.pos)));
}

// Raises as soon as depth_ passes kMaxNesting. After such an error no leave() follows, because the
// parse is abandoned.
void Parser::enter(int levels) {
    depth_ += levels;
    if (depth_ > kMaxNesting) {
        const Token& t = peek();
        raiseOra(900, QStringLiteral("invalid SQL statement: nested more than %1 levels deep "
                                     "at %2")
                          .arg(kMaxNesting)
                          .arg(positionText(sql_, t.pos)));
    }
}

void Parser::refuseSecondStatement() {
    // Any BEGIN anywhere in the text turns the check off, so a trigger body's own statements pass.
    for (const Token& t : t_)
        if (t.isWord("BEGIN"))
            return;
    for (std::size_t k = 0; k + 1 < t_.size(); ++k) {
        // Only a ';' followed by more tokens raises; one trailing ';' is allowed. The cursor is
        // moved onto that ';' so the error points at it with ORA-00911.
        if (t_[k].isSymbol(";") && t_[k + 1].kind != TokenKind::End) {
            i_ = k;
            unexpected(911, QStringLiteral("invalid character"));
        }
    }
}

QString Parser::name() {
    if (!isName(peek()))
        unexpected(904, QStringLiteral("invalid identifier"));
    return next().text;
}

QStringList Parser::dottedName() {
    QStringList parts{name()};
    // The chain continues only when a name follows the '.', so in "t.*" the '.' stays unread.
    while (peek().isSymbol(".") && isName(peek(1))) {
        next();
        parts << next().text;
    }
    return parts;
}

// Returns whether an alias was read. With allowAs false, AS is reserved and not a name, so it is
// left unread and false is returned.
bool Parser::optionalAlias(QString& alias, bool allowAs) {
    if (allowAs && acceptWord("AS")) {
        alias = name();
        return true;
    }
    if (isName(peek())) {
        alias = next().text;
        return true;
    }
    return false;
}

namespace {

// Reads "SET ROLE name [IDENTIFIED BY password]" by hand: the password may hold any character and
// must never reach the lexer's or parser's error texts.
bool readSetRole(const QString& sql, Statement& st) {
    // Scans raw characters with its own index i instead of tokens.
    int i = 0;
    const int n = static_cast<int>(sql.size());
    auto skipBlanks = [&] {
        while (i < n && sql[i].isSpace())
            ++i;
    };
    // A word is a run of letters, digits, '_', '$' or '#', upper-cased. It is empty when another
    // character comes first, such as a quote.
    auto word = [&]() {
        skipBlanks();
        const int start = i;
        while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') ||
                         sql[i] == QLatin1Char('$') || sql[i] == QLatin1Char('#')))
            ++i;
        return sql.mid(start, i - start).toUpper();
    };
    // On any other start it returns false and the caller parses the whole text from scratch, so
    // the moved index does not matter.
    if (word() != QLatin1String("SET") || word() != QLatin1String("ROLE"))
        return false;
    st.kind = Statement::Kind::SetRole;
    st.role = word();
    // A quoted role name reads as an empty word and raises ORA-01937.
    if (st.role.isEmpty())
        raiseOra(1937, QStringLiteral("missing or invalid role name"));
    const QString identified = word();
    if (identified.isEmpty()) {
        skipBlanks();
        if (i < n && sql[i] == QLatin1Char(';'))
            ++i;
        skipBlanks();
        if (i < n)
            raiseOra(933, QStringLiteral("SQL command not properly ended"));
        return true;
    }
    if (identified != QLatin1String("IDENTIFIED") || word() != QLatin1String("BY"))
        raiseOra(1979, QStringLiteral("missing or invalid password for role '%1'").arg(st.role));
    // The password is the rest of the text: trimmed, with one trailing ';' dropped, trimmed again,
    // and with one pair of surrounding double quotes stripped. For example, "p;w" ; becomes p;w.
    QString rest = sql.mid(i).trimmed();
    if (rest.endsWith(QLatin1Char(';')))
        rest.chop(1);
    rest = rest.trimmed();
    if (rest.size() >= 2 && rest.startsWith(QLatin1Char('"')) && rest.endsWith(QLatin1Char('"')))
        rest = rest.mid(1, rest.size() - 2);
    st.password = rest;
    return true;
}

} // namespace

// The SET ROLE scan runs first; every other statement goes through the token parser.
Statement parseStatement(const QString& sql) {
    Statement role;
    if (readSetRole(sql, role))
        return role;
    return Parser(sql).statement();
}

} // namespace nexar::oracle
