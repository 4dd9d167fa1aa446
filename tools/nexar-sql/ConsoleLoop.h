#pragma once

#include "tools/nexar-sql/LineSource.h"
#include "tools/nexar-sql/StatementSplitter.h"

#include <QString>
#include <cstdio>
#include <functional>

namespace nexar::sqlconsole {

// What the console does with what it reads. Both print their results and raise nexar::Exception.
struct ConsoleActions {
    std::function<void(const QString& statement)> run;
    // The tables whose names match a LIKE pattern (every table for an empty one).
    std::function<void(const QString& pattern)> listTables;
};

// Exit statuses of a run that reads no more.
enum ConsoleStatus { Done = 0, Failed = 1, NothingGiven = 2 };

// Reads lines, gathers them into statements (StatementSplitter) and runs each; between statements
// a line may be a console command: "tables [PATTERN]" (or "\d", ".tables"), "help", "exit" or
// "quit". Typed at a terminal, an error is printed and the session goes on; from a script, the
// first error ends the run and names its statement when there are several.
class ConsoleLoop {
public:
    ConsoleLoop(LineSource& in, ConsoleActions actions, std::FILE* out, std::FILE* err);

    // Runs to the end of input or to "exit": Done, Failed (a script's statement or command
    // failed), or NothingGiven (a script held neither statement nor command).
    ConsoleStatus run();

private:
    QString prompt() const;
    // False when the run must stop.
    bool perform(const QString& commandLine);
    bool execute(const QString& statement);
    void report(const QString& message, const QString& statement);
    bool moreStatementsFollow();

    LineSource& in_;
    ConsoleActions actions_;
    std::FILE* out_;
    std::FILE* err_;
    StatementSplitter splitter_;
    int statements_ = 0;
    bool exitAsked_ = false;
};

// The text of "help".
QString consoleHelp();

} // namespace nexar::sqlconsole
