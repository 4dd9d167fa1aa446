#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace nexar::sqlconsole {

// Where the console's input lines come from: a terminal with line editing, a stream, or text
// given up front.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line without its line break, or nothing at the end of input. Only a source that
    // talks to a person shows the prompt.
    virtual std::optional<QString> readLine(const QString& prompt) = 0;
    // Whether a person types the lines (errors then leave the session going).
    virtual bool interactive() const { return false; }
    // Whether the person cancelled the last line (Ctrl-C): the statement in progress is dropped.
    virtual bool cancelled() const { return false; }
    // The lines read since the last call made one statement or command (or were cancelled).
    virtual void statementEnded() {}
};

// The lines of a text.
class TextLines : public LineSource {
public:
    explicit TextLines(const QString& text);
    std::optional<QString> readLine(const QString& prompt) override;

private:
    QStringList lines_;
    qsizetype next_ = 0;
};

// The lines of an open stream, read as they come (UTF-8, any length).
class StreamLines : public LineSource {
public:
    explicit StreamLines(std::FILE* in) : in_(in) {}
    ~StreamLines() override;
    StreamLines(const StreamLines&) = delete;
    StreamLines& operator=(const StreamLines&) = delete;
    std::optional<QString> readLine(const QString& prompt) override;

private:
    std::FILE* in_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
};

} // namespace nexar::sqlconsole
