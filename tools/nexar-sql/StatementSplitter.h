#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace nexar::sqlconsole {

// Gathers input lines into complete statements as SQL*Plus does. A statement ends with ';' at the
// end of a line (the ';' is dropped: Oracle refuses it in SQL), or with a line holding only '/'.
// A PL/SQL block (BEGIN, DECLARE, CREATE PROCEDURE/FUNCTION/PACKAGE/TRIGGER/TYPE) has ';' of its
// own and ends only with '/'; it keeps its text whole. Quotes and comments are followed across
// lines, so a ';' inside them ends nothing; a '/' line always ends the statement.
class StatementSplitter {
public:
    // Takes one line (a trailing line break is ignored); answers the statement it completes.
    std::optional<QString> addLine(const QString& line);
    // The input ended: the unfinished statement, unless it holds only blanks and comments.
    std::optional<QString> finish();
    // Forgets the unfinished statement.
    void clear();

    // Whether lines of an unfinished statement are held.
    bool pending() const { return !lines_.isEmpty(); }
    // The number the next line has within its statement (1 when none is pending).
    int nextLineNumber() const { return static_cast<int>(lines_.size()) + 1; }

private:
    enum class Within { Code, Quote, QuotedName, AlternativeQuote, BlockComment };

    // Follows quotes and comments through one line; answers where its last code character is
    // (-1 when there is none), comments and blanks after it left out.
    qsizetype scan(const QString& line);
    void noteCode(const QString& line, qsizetype i);
    bool isBlock() const;
    // Ends the statement held (with a last line); nothing when it holds no code.
    std::optional<QString> take(const std::optional<QString>& lastLine);

    QStringList lines_;
    Within within_ = Within::Code;
    QChar closing_; // of a q'[...]' literal
    QStringList leadingWords_;
    bool leadingDone_ = false;
    qsizetype codeChars_ = 0;
};

// Splits a whole script by the same rules; the last statement needs no ending.
QStringList splitStatements(const QString& script);

} // namespace nexar::sqlconsole
