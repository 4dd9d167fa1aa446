/*
 * Runs a SQL console over a LineSource. Lines that arrive while no statement is pending may be
 * console commands; all other lines go to a StatementSplitter, and each finished statement goes to
 * ConsoleActions.run. splitter_ state decides both the prompt and whether a line can be a command.
 * statements_ numbers each statement for error messages. At a terminal an error is printed and
 * reading goes on; from a script the first failure stops the run, and the message names the
 * statement when the script held several.
 */
#include "tools/nexar-sql/ConsoleLoop.h"

#include "platform/core/Exception.h"
#include "platform/core/TerminalText.h"

#include <QRegularExpression>

namespace nexar::sqlconsole {

namespace {

// An error names its statement by its first line, cut short: a statement may be one huge line.
constexpr qsizetype kFirstLineShown = 60;

enum class CommandKind { Tables, Help, Exit };

struct Command {
    CommandKind kind;
    QString argument;
};

// A trailing ';' is dropped, the first word is lowercased, and the rest becomes the argument.
// "TABLES NEXAR%;" gives Tables with "NEXAR%". Help, exit and quit match only when nothing follows
// them, so "help me" is not a command.
std::optional<Command> readCommand(const QString& line) {
    static const struct {
        const char* word;
        CommandKind kind;
        bool takesArgument;
    } commands[] = {
        {"tables", CommandKind::Tables, true},  {"\\d", CommandKind::Tables, true},
        {".tables", CommandKind::Tables, true}, {"help", CommandKind::Help, false},
        {"exit", CommandKind::Exit, false},     {"quit", CommandKind::Exit, false},
    };
    static const QRegularExpression blank(QStringLiteral("\\s"));
    QString text = line.trimmed();
    if (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    const qsizetype space = text.indexOf(blank);
    const QString word = (space < 0 ? text : text.left(space)).toLower();
    const QString argument = space < 0 ? QString() : text.mid(space + 1).trimmed();
    for (const auto& c : commands)
        if (word == QLatin1String(c.word) && (c.takesArgument || argument.isEmpty()))
            return Command{c.kind, argument};
    return std::nullopt;
}

// The first non-blank line is shown. A line longer than 60 characters keeps 57 of them plus "...",
// which is exactly 60.
QString firstLine(const QString& statement) {
    for (const QString& line : statement.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        return text.size() > kFirstLineShown
                   ? text.left(kFirstLineShown - 3) + QStringLiteral("...")
                   : text;
    }
    return {};
}

void put(std::FILE* to, const QString& text) {
    std::fputs(terminal::forStream(to, text).toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

} // namespace

QString consoleHelp() {
    return QStringLiteral(
        "Statements end with ';' at the end of a line, or with a line holding only '/'.\n"
        "A PL/SQL block (BEGIN ... END;, DECLARE ...) ends only with '/'.\n"
        "Commands, between statements:\n"
        "  tables [PATTERN]   the tables and views (PATTERN as in LIKE: NEXAR_VEN.%); also \\d, "
        ".tables\n"
        "  help               this text\n"
        "  exit, quit         leave (as does Ctrl-D)");
}

ConsoleLoop::ConsoleLoop(LineSource& in, ConsoleActions actions, std::FILE* out, std::FILE* err)
    : in_(in), actions_(std::move(actions)), out_(out), err_(err) {}

ConsoleStatus ConsoleLoop::run() {
    bool commanded = false;
    while (!exitAsked_) {
        const std::optional<QString> line = in_.readLine(prompt());
        if (!line)
            break;
        // A cancelled line throws away whatever partial statement was gathered, and the source is
        // told that no statement is open.
        if (in_.cancelled()) {
            splitter_.clear();
            in_.statementEnded();
            continue;
        }
        // Commands are recognised only between statements, so "exit" on a continuation line
        // becomes part of the statement.
        if (!splitter_.pending() && readCommand(*line)) {
            in_.statementEnded();
            commanded = true;
            if (!perform(*line))
                return Failed;
            continue;
        }
        const auto statement = splitter_.addLine(*line);
        // The source is told that a statement ended only once the splitter holds nothing,
        // including after a line that both ends one statement and starts another.
        if (!splitter_.pending())
            in_.statementEnded();
        if (statement && !execute(*statement))
            return Failed;
    }
    // At a terminal, an unfinished statement left when input ends is not run; only a script's
    // leftover text is passed to finish().
    if (in_.interactive()) {
        if (!exitAsked_)
            std::fputc('\n', out_); // Ctrl-D leaves the prompt's line open
        return Done;
    }
    if (const auto statement = splitter_.finish())
        if (!execute(*statement))
            return Failed;
    // Status 2 is only for a script that held neither a statement nor a command; a script of
    // comments alone counts as empty.
    if (statements_ == 0 && !commanded) {
        put(err_, QStringLiteral("nexar-sql: no statement given"));
        return NothingGiven;
    }
    return Done;
}

QString ConsoleLoop::prompt() const {
    if (!splitter_.pending())
        return QStringLiteral("SQL> ");
    // On continuation lines the prompt shows the next line number, right-aligned in three columns,
    // for example "  2  ".
    return QStringLiteral("%1  ").arg(splitter_.nextLineNumber(), 3);
}

bool ConsoleLoop::perform(const QString& commandLine) {
    // perform is called only after readCommand matched the same line, so dereferencing the
    // optional is sound.
    const Command command = *readCommand(commandLine);
    try {
        switch (command.kind) {
        case CommandKind::Tables:
            actions_.listTables(command.argument);
            break;
        case CommandKind::Help:
            put(out_, consoleHelp());
            break;
        case CommandKind::Exit:
            exitAsked_ = true;
            break;
        }
        std::fflush(out_);
        return true;
    } catch (const Exception& e) {
        // At a terminal a failed command prints only its message and the session continues. From a
        // script the trimmed command line is named and the run stops.
        if (in_.interactive()) {
            put(err_, e.message());
            return true;
        }
        put(err_, QStringLiteral("nexar-sql: %1: %2").arg(commandLine.trimmed(), e.message()));
        return false;
    }
}

bool ConsoleLoop::execute(const QString& statement) {
    // The statement is counted before it runs, so a failing statement's number is its position in
    // the script.
    ++statements_;
    try {
        actions_.run(statement);
        std::fflush(out_);
        return true;
    } catch (const Exception& e) {
        std::fflush(out_);
        report(e.message(), statement);
        // Returning whether input is interactive makes a script stop at its first failing
        // statement.
        return in_.interactive();
    }
}

void ConsoleLoop::report(const QString& message, const QString& statement) {
    if (in_.interactive()) {
        put(err_, message);
        return;
    }
    // The statement's number and first line are given when the script holds more than one
    // statement, earlier or later. For example, if the first of three fails, statements_ is 1, but
    // reading ahead finds the second, giving "statement 1 (...)".
    if (statements_ > 1 || moreStatementsFollow())
        put(err_, QStringLiteral("nexar-sql: statement %1 (%2): %3")
                      .arg(statements_)
                      .arg(firstLine(statement), message));
    else
        put(err_, QStringLiteral("nexar-sql: ") + message);
}

// Reads on, without running anything, to tell whether the script held more statements.
bool ConsoleLoop::moreStatementsFollow() {
    // This consumes the rest of the input without running anything. That is acceptable only
    // because it is called when the run is about to stop.
    while (const auto line = in_.readLine({})) {
        if (!splitter_.pending() && readCommand(*line))
            continue;
        if (splitter_.addLine(*line))
            return true;
    }
    return splitter_.finish().has_value();
}

} // namespace nexar::sqlconsole
