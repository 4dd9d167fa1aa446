#pragma once

#include <QString>
#include <vector>

namespace nexar::oracle {

enum class TokenKind { End, Ident, QuotedIdent, Number, String, Bind, Symbol };

// One lexical unit of an Oracle statement. Unquoted identifiers and bind names are upper-cased
// (Oracle folds them); quoted identifiers and string literals hold their exact content.
struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    int pos = 0;           // offset of the first character in the statement
    int end = 0;           // offset just past the last character
    bool reserved = false; // set by the parser: a word that ends an expression or a name

    bool is(TokenKind k, const char* t) const { return kind == k && text == QLatin1String(t); }
    bool isWord(const char* word) const { return is(TokenKind::Ident, word); }
    bool isSymbol(const char* symbol) const { return is(TokenKind::Symbol, symbol); }
};

// Splits a statement into tokens, skipping blanks and comments; the last token is End.
// String literals are '...' with '' for a quote, or Oracle's alternative quoting q'[...]' (also
// {}, <>, () or any other character as its own closing delimiter). Raises ORA-01756 for an
// unterminated string, ORA-01742 for an unterminated comment and ORA-00911 for a character Oracle
// rejects.
std::vector<Token> tokenize(const QString& sql);

// Whether an alternative-quoted literal (q'x...x') starts at i.
bool isAlternativeQuote(const QString& sql, qsizetype i);
// The delimiter that closes q'x: ] for [, } for {, > for <, ) for (, else x itself.
QChar closingQuoteDelimiter(QChar opening);

} // namespace nexar::oracle
