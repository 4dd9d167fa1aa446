/*
 * Turns an Oracle SQL statement into a flat vector of tokens in one left-to-right pass. The
 * private Lexer keeps a cursor into the borrowed text. run repeatedly skips blanks and comments,
 * records where a token starts, lets read pick a scanner from the current character and its
 * neighbours, and stamps where the token ended. Malformed input stops the pass through raiseOra
 * with an Oracle error code instead of returning a partial list. The free functions
 * isAlternativeQuote and closingQuoteDelimiter are what read and readAlternativeQuote use for
 * q'...' literals.
 */
#include "platform/oracle/parser/Lexer.h"

#include "platform/oracle/Errors.h"

#include <array>

namespace nexar::oracle {

namespace {

// Identifiers start with a letter or underscore; $ and # may only follow, so "#x" reaches
// readSymbol and is rejected there.
bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('#');
}
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

class Lexer {
public:
    // Keeps a reference to s, not a copy, so the string must outlive the Lexer.
    explicit Lexer(const QString& s) : s_(s), n_(static_cast<int>(s.size())) {}

    // The End token is pushed after trailing blanks and comments are skipped, so its pos and end
    // both equal the string length, e.g. 5 for "x  --".
    std::vector<Token> run() {
        std::vector<Token> out;
        for (;;) {
            skipBlanksAndComments();
            Token t;
            t.pos = i_;
            if (i_ >= n_) {
                t.end = i_;
                out.push_back(t);
                return out;
            }
            read(t);
            t.end = i_;
            out.push_back(std::move(t));
        }
    }

private:
    // Returns a null QChar past the end, which matches none of the tested characters, so the
    // scanners can look one or two characters ahead without bounds checks.
    QChar at(int k) const { return k < n_ ? s_[k] : QChar(); }

    void skipBlanksAndComments() {
        while (i_ < n_) {
            const QChar c = s_[i_];
            if (c.isSpace()) {
                ++i_;
            } else if (c == QLatin1Char('-') && at(i_ + 1) == QLatin1Char('-')) {
                // A -- comment stops before the newline, which the next pass of the loop removes
                // as a blank.
                while (i_ < n_ && s_[i_] != QLatin1Char('\n'))
                    ++i_;
            } else if (c == QLatin1Char('/') && at(i_ + 1) == QLatin1Char('*')) {
                const int close = s_.indexOf(QLatin1String("*/"), i_ + 2);
                if (close < 0)
                    raiseOra(1742, QStringLiteral("comment not terminated properly"));
                i_ = close + 2;
            } else {
                return;
            }
        }
    }

    // Tries the scanners in a fixed order: national and alternative quotes come before
    // identifiers, because N'x' and q'[x]' would otherwise lex as the names N and Q followed by a
    // string. Each branch leaves i_ just past the token it read.
    void read(Token& t) {
        const QChar c = s_[i_];
        // N'...' and NQ'[...]': national character literals, the same text here
        const bool national = (c == QLatin1Char('N') || c == QLatin1Char('n')) &&
                              (i_ == 0 || !isIdentPart(s_[i_ - 1]));
        // N is a national prefix only when it does not end a longer name, so "xn'a'" lexes as the
        // name XN and then a string. Skipping the N puts i_ on the quote that readQuoted expects.
        if (national && at(i_ + 1) == QLatin1Char('\'')) {
            ++i_;
            readQuoted(t, QLatin1Char('\''), TokenKind::String, 1756,
                       QStringLiteral("quoted string not properly terminated"));
        } else if (national && (at(i_ + 1) == QLatin1Char('q') || at(i_ + 1) == QLatin1Char('Q')) &&
                   at(i_ + 2) == QLatin1Char('\'') && i_ + 3 < n_ && !s_[i_ + 3].isSpace()) {
            // Skipping the N leaves i_ on the q, where readAlternativeQuote expects it.
            ++i_;
            readAlternativeQuote(t);
        } else if (isAlternativeQuote(s_, i_)) {
            readAlternativeQuote(t);
        } else if (isIdentStart(c)) {
            const int start = i_;
            while (i_ < n_ && isIdentPart(s_[i_]))
                ++i_;
            t.kind = TokenKind::Ident;
            // Only unquoted names are upper-cased, so abc and ABC give the same text while "abc"
            // in double quotes stays lower-case.
            t.text = s_.mid(start, i_ - start).toUpper();
        } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(at(i_ + 1)))) {
            readNumber(t);
        } else if (c == QLatin1Char('\'')) {
            readQuoted(t, QLatin1Char('\''), TokenKind::String, 1756,
                       QStringLiteral("quoted string not properly terminated"));
        } else if (c == QLatin1Char('"')) {
            readQuoted(t, QLatin1Char('"'), TokenKind::QuotedIdent, 1740,
                       QStringLiteral("missing double quote in identifier"));
            if (t.text.isEmpty())
                raiseOra(1741, QStringLiteral("illegal zero-length identifier"));
        } else if (c == QLatin1Char(':') && (isIdentPart(at(i_ + 1)))) {
            // The colon is not part of the text: :1 and :name give Bind tokens 1 and NAME. A colon
            // followed by anything else goes to readSymbol, where := is its only accepted form.
            const int start = ++i_;
            while (i_ < n_ && isIdentPart(s_[i_]))
                ++i_;
            t.kind = TokenKind::Bind;
            t.text = s_.mid(start, i_ - start).toUpper();
        } else {
            readSymbol(t);
        }
    }

    void readNumber(Token& t) {
        const int start = i_;
        while (i_ < n_ && isDigit(s_[i_]))
            ++i_;
        // A dot followed by another dot ends the number, so "1..5" yields the number 1 before the
        // dots.
        if (at(i_) == QLatin1Char('.') && at(i_ + 1) != QLatin1Char('.')) {
            ++i_;
            while (i_ < n_ && isDigit(s_[i_]))
                ++i_;
        }
        // The exponent is taken only when a digit follows the E, directly or after a sign; for
        // 1e+5 the step of two skips E and +, while "1e" stays the number 1 followed by the name
        // E.
        if ((at(i_) == QLatin1Char('e') || at(i_) == QLatin1Char('E')) &&
            (isDigit(at(i_ + 1)) ||
             ((at(i_ + 1) == QLatin1Char('+') || at(i_ + 1) == QLatin1Char('-')) &&
              isDigit(at(i_ + 2))))) {
            i_ += 2;
            while (i_ < n_ && isDigit(s_[i_]))
                ++i_;
        }
        t.kind = TokenKind::Number;
        t.text = s_.mid(start, i_ - start);
        // 1.5d, 2f: BINARY_DOUBLE and BINARY_FLOAT literals, read as the number they write
        const QChar suffix = at(i_).toUpper();
        // The suffix is skipped only when no identifier character follows it, so "2fx" gives the
        // number 2 and then the name FX.
        if ((suffix == QLatin1Char('D') || suffix == QLatin1Char('F')) && !isIdentPart(at(i_ + 1)))
            ++i_;
    }

    // Two quotes in a row stand for one: 'it''s' gives it's. Reaching the end before a lone
    // closing quote raises the given code, so one loop serves strings (1756) and quoted
    // identifiers (1740).
    void readQuoted(Token& t, QChar quote, TokenKind kind, int code, const QString& message) {
        ++i_;
        QString value;
        for (;;) {
            if (i_ >= n_)
                raiseOra(code, message);
            const QChar c = s_[i_++];
            if (c == quote) {
                if (at(i_) == quote) {
                    value += quote;
                    ++i_;
                    continue;
                }
                break;
            }
            value += c;
        }
        t.kind = kind;
        t.text = value;
    }

    // q'[...]': the text runs to the closing delimiter followed by a quote; quotes inside stay.
    void readAlternativeQuote(Token& t) {
        // i_ is on the q, so open is the delimiter after q'. For q'{a'b}' the scan stops at the
        // first } followed by a quote, giving a'b.
        const int open = i_ + 2;
        const QChar closing = closingQuoteDelimiter(s_[open]);
        int k = open + 1;
        while (k + 1 < n_ && !(s_[k] == closing && s_[k + 1] == QLatin1Char('\'')))
            ++k;
        // k + 1 >= n_ means no closing delimiter followed by a quote was found before the end.
        if (k + 1 >= n_)
            raiseOra(1756, QStringLiteral("quoted string not properly terminated"));
        t.kind = TokenKind::String;
        t.text = s_.mid(open + 1, k - open - 1);
        i_ = k + 2;
    }

    // Symbol texts are shared, not built per token: commas and parentheses abound.
    void readSymbol(Token& t) {
        static const QString two[] = {
            QStringLiteral("||"), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("^="),
            QStringLiteral("<="), QStringLiteral(">="), QStringLiteral(":=")};
        // Two-character operators are tried first so that <= is not read as < followed by =.
        for (const QString& op : two) {
            if (s_[i_] == op[0] && at(i_ + 1) == op[1]) {
                t.kind = TokenKind::Symbol;
                t.text = op;
                i_ += 2;
                return;
            }
        }
        static const QString one = QStringLiteral("(),.;+-*/=<>");
        static const std::array<QString, 12> single = [] {
            std::array<QString, 12> texts;
            for (int k = 0; k < 12; ++k)
                texts[k] = QString(one[k]);
            return texts;
        }();
        const qsizetype k = one.indexOf(s_[i_]);
        // Any other character, such as # or @ or a lone :, is ORA-00911 with its position.
        if (k < 0)
            raiseOra(911, QStringLiteral("invalid character at %1").arg(positionText(s_, i_)));
        t.kind = TokenKind::Symbol;
        t.text = single[static_cast<std::size_t>(k)];
        ++i_;
    }

    const QString& s_;
    const int n_;
    int i_ = 0;
};

} // namespace

bool isAlternativeQuote(const QString& sql, qsizetype i) {
    // Rejecting when i + 2 is past the end keeps sql[i + 2] in range and turns a q' at the very
    // end into an ordinary name followed by a quote.
    if (i + 2 >= sql.size() || (sql[i] != QLatin1Char('q') && sql[i] != QLatin1Char('Q')) ||
        sql[i + 1] != QLatin1Char('\''))
        return false;
    if (i > 0 && isIdentPart(sql[i - 1]))
        return false; // the end of a name such as "seq'"... is no literal
    const QChar delimiter = sql[i + 2];
    return !delimiter.isSpace();
}

// Only the four bracket pairs map to a different character; for q'!...!' the closing delimiter is
// ! itself.
QChar closingQuoteDelimiter(QChar opening) {
    switch (opening.unicode()) {
    case '[':
        return QLatin1Char(']');
    case '{':
        return QLatin1Char('}');
    case '<':
        return QLatin1Char('>');
    case '(':
        return QLatin1Char(')');
    default:
        return opening;
    }
}

std::vector<Token> tokenize(const QString& sql) {
    // The temporary Lexer lives until run returns, which covers its reference to sql.
    return Lexer(sql).run();
}

} // namespace nexar::oracle
