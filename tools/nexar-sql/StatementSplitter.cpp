/*
 * Feeds lines one at a time through a small state machine, within_, which remembers across lines
 * whether it is inside a quote, a quoted name, a q-quote or a block comment. scan reports a line's
 * last code character, so addLine can see whether the line ends in ';'. noteCode counts code
 * characters and collects the first words upper-cased; isBlock reads them to hold ';' back for
 * PL/SQL. take joins the held lines, resets all state and drops a statement that has no code.
 */
#include "tools/nexar-sql/StatementSplitter.h"

#include "platform/oracle/parser/Lexer.h"

namespace nexar::sqlconsole {

namespace {

// Enough words to see "CREATE OR REPLACE EDITIONABLE PACKAGE BODY".
constexpr qsizetype kLeadingWords = 6;

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('#');
}

bool at(const QString& line, qsizetype i, char c) {
    return i < line.size() && line[i] == QLatin1Char(c);
}

} // namespace

std::optional<QString> StatementSplitter::addLine(const QString& input) {
    QString line = input;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // Checked before scanning, so a '/' line ends whatever is held, even an open block, quote or
    // comment.
    if (line.trimmed() == QLatin1String("/"))
        return take({});
    // Blank lines before a statement are dropped, so they do not count in nextLineNumber.
    if (!pending() && line.trimmed().isEmpty())
        return std::nullopt;
    const qsizetype last = scan(line);
    // Example: "SELECT 1 FROM dual; -- done" scans to the ';' because the comment stops the scan,
    // and the statement becomes "SELECT 1 FROM dual". With a quote still open, within_ is not Code
    // and the line is only held.
    if (within_ == Within::Code && last >= 0 && line[last] == QLatin1Char(';') && !isBlock()) {
        --codeChars_; // the ending is no part of the statement, nor the comment after it
        return take(line.left(last));
    }
    lines_ << line;
    return std::nullopt;
}

std::optional<QString> StatementSplitter::finish() {
    return take({});
}

void StatementSplitter::clear() {
    lines_.clear();
    within_ = Within::Code;
    leadingWords_.clear();
    leadingDone_ = false;
    codeChars_ = 0;
}

std::optional<QString> StatementSplitter::take(const std::optional<QString>& lastLine) {
    if (lastLine)
        lines_ << *lastLine;
    QString text = lines_.join(QLatin1Char('\n'));
    // Read before clear() resets it. A held text of only blanks and comments, or a lone ";", whose
    // one code character addLine took back, has zero and yields nothing.
    const bool hasCode = codeChars_ > 0;
    clear();
    if (!hasCode)
        return std::nullopt;
    qsizetype end = text.size();
    // Drops trailing blanks, including blank lines held before a '/' line.
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

qsizetype StatementSplitter::scan(const QString& line) {
    qsizetype last = -1;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        switch (within_) {
        case Within::Quote:
        case Within::QuotedName: {
            const char quote = within_ == Within::Quote ? '\'' : '"';
            if (c == QLatin1Char(quote)) {
                if (at(line, i + 1, quote))
                    ++i; // a doubled quote stands for itself
                else
                    within_ = Within::Code;
            }
            // Quoted text counts as code for last, so a line that ends at or inside a quote never
            // reports a ';' from before it.
            last = i;
            break;
        }
        case Within::AlternativeQuote:
            if (c == closing_ && at(line, i + 1, '\'')) {
                ++i;
                within_ = Within::Code;
            }
            last = i;
            break;
        case Within::BlockComment:
            if (c == QLatin1Char('*') && at(line, i + 1, '/')) {
                ++i;
                within_ = Within::Code;
            }
            break;
        case Within::Code:
            // A "--" comment ends the scan of this line, whatever follows it, quotes included.
            if (c == QLatin1Char('-') && at(line, i + 1, '-'))
                return last;
            if (c == QLatin1Char('/') && at(line, i + 1, '*')) {
                ++i;
                within_ = Within::BlockComment;
                break;
            }
            if (c.isSpace())
                break;
            noteCode(line, i);
            if (oracle::isAlternativeQuote(line, i)) {
                closing_ = oracle::closingQuoteDelimiter(line[i + 2]);
                within_ = Within::AlternativeQuote;
                // Moves i onto the delimiter after q', so the loop goes on with the literal's
                // body.
                i += 2;
            } else if (c == QLatin1Char('\'')) {
                within_ = Within::Quote;
            } else if (c == QLatin1Char('"')) {
                within_ = Within::QuotedName;
            }
            last = i;
            break;
        }
    }
    return last;
}

void StatementSplitter::noteCode(const QString& line, qsizetype i) {
    ++codeChars_;
    if (leadingDone_)
        return;
    const QChar c = line[i];
    // A non-word character ends the leading words; e.g. "(SELECT" records none.
    if (!isWordChar(c) || oracle::isAlternativeQuote(line, i)) {
        leadingDone_ = true;
        return;
    }
    if (i > 0 && isWordChar(line[i - 1]))
        return; // inside a word already taken
    qsizetype end = i;
    while (end < line.size() && isWordChar(line[end]))
        ++end;
    leadingWords_ << line.mid(i, end - i).toUpper();
    // Six words cover "CREATE OR REPLACE EDITIONABLE PACKAGE BODY".
    leadingDone_ = leadingWords_.size() >= kLeadingWords;
}

bool StatementSplitter::isBlock() const {
    if (leadingWords_.isEmpty())
        return false;
    const QString& first = leadingWords_.first();
    if (first == QLatin1String("BEGIN") || first == QLatin1String("DECLARE"))
        return true;
    if (first != QLatin1String("CREATE"))
        return false;
    static const QStringList modifiers{"OR",   "REPLACE",  "EDITIONABLE", "NONEDITIONABLE",
                                       "TEMP", "TEMPORARY"};
    static const QStringList units{"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE"};
    qsizetype k = 1;
    // Example: CREATE OR REPLACE TRIGGER skips OR and REPLACE to TRIGGER, a unit, so it is a
    // block; CREATE TABLE stops at TABLE, so it is not.
    while (k < leadingWords_.size() && modifiers.contains(leadingWords_[k]))
        ++k;
    return k < leadingWords_.size() && units.contains(leadingWords_[k]);
}

QStringList splitStatements(const QString& script) {
    StatementSplitter splitter;
    QStringList out;
    for (const QString& line : script.split(QLatin1Char('\n')))
        if (auto statement = splitter.addLine(line))
            out << *statement;
    // The script's last statement is returned here even without ';' or '/'.
    if (auto statement = splitter.finish())
        out << *statement;
    return out;
}

} // namespace nexar::sqlconsole
