// The console's loop through a scripted line source: what runs, what stops a run, what an error
// says, and the prompts a person sees.
#include "tools/nexar-sql/ConsoleLoop.h"
#include "platform/core/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace nexar::sqlconsole {
namespace {

// The given lines; "^C" stands for a line cancelled with Ctrl-C.
class ScriptedLines : public LineSource {
public:
    ScriptedLines(QStringList lines, bool interactive)
        : lines_(std::move(lines)), interactive_(interactive) {}
    // Each prompt is recorded before the end check, so the prompt shown when input runs out is
    // kept too: the Ctrl-D case gives three lines but four prompts.
    std::optional<QString> readLine(const QString& prompt) override {
        prompts << prompt;
        // Running out of lines returns nothing, which the loop takes as end of input (Ctrl-D).
        if (next_ >= lines_.size())
            return std::nullopt;
        // The flag describes only the latest line read, and the "^C" text itself is still handed
        // back.
        cancelled_ = lines_[next_] == QLatin1String("^C");
        return lines_[next_++];
    }
    bool interactive() const override { return interactive_; }
    bool cancelled() const override { return cancelled_; }

    QStringList prompts;

private:
    QStringList lines_;
    qsizetype next_ = 0;
    bool interactive_;
    bool cancelled_ = false;
};

// What a FILE* received.
class Capture {
public:
    // open_memstream owns buffer_ and size_ and sets them on each flush or close; the buffer may
    // be freed only after the stream is closed.
    Capture() : file_(open_memstream(&buffer_, &size_)) {}
    ~Capture() {
        std::fclose(file_);
        std::free(buffer_);
    }
    std::FILE* file() const { return file_; }
    QString text() {
        // Without the flush, buffer_ and size_ may not yet hold all that was written.
        std::fflush(file_);
        return QString::fromUtf8(buffer_, static_cast<qsizetype>(size_));
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// Thrown for any statement that mentions "nada", and expected word for word in the error output.
const QString kMissing = QStringLiteral("ORA-00942: table or view does not exist");

struct Case {
    const char* what;
    QStringList lines;
    bool interactive;
    QStringList ran;         // every statement tried, the failing one too
    QStringList tablesAsked; // the patterns "tables" was given
    ConsoleStatus status;
    QString err;
    // Left empty, the prompts are not compared.
    QStringList prompts = {}; // checked when given
};

std::vector<Case> cases() {
    // 30 characters of text, 60 letters and a closing quote make 91 characters; the expected
    // message keeps the first 57 and adds "...", 60 in all.
    const QString longLine =
        QStringLiteral("select * from nada where x = '%1'").arg(QString(60, QLatin1Char('a')));
    return {
        {"a script stops at its first error and names the statement",
         {"select 1 from dual;", "select 2 from dual;", "select * from nada;", "select 4;"},
         false,
         {"select 1 from dual", "select 2 from dual", "select * from nada"},
         {},
         Failed,
         "nexar-sql: statement 3 (select * from nada): " + kMissing + "\n"},
        {"a lone statement's error is told as it is",
         {"select * from nada"},
         false,
         {"select * from nada"},
         {},
         Failed,
         "nexar-sql: " + kMissing + "\n"},
        {"the first statement is named when more follow",
         {"select *", "  from nada;", "select 2 from dual;"},
         false,
         {"select *\n  from nada"},
         {},
         Failed,
         "nexar-sql: statement 1 (select *): " + kMissing + "\n"},
        {"a command after the failing statement is no statement",
         {"select * from nada;", "exit"},
         false,
         {"select * from nada"},
         {},
         Failed,
         "nexar-sql: " + kMissing + "\n"},
        {"a long first line is cut",
         {longLine + ";", "select 1 from dual;"},
         false,
         {longLine},
         {},
         Failed,
         "nexar-sql: statement 1 (" + longLine.left(57) + "...): " + kMissing + "\n"},
        {"a script of blanks and comments gives nothing",
         {"", "-- a note", "/"},
         false,
         {},
         {},
         NothingGiven,
         "nexar-sql: no statement given\n"},
        {"commands between statements, SQL inside one; exit ends the run",
         {"tables", "\\d NEXAR_VEN.%", ".tables;", "TABLES x%", "help", "select 1", "tables",
          "from dual;", "exit", "select 2 from dual;"},
         false,
         {"select 1\ntables\nfrom dual"},
         {"", "NEXAR_VEN.%", "", "x%"},
         Done,
         ""},
        {"at a terminal an error is shown and the session goes on",
         {"select * from nada;", "select 1", "from dual;", "quit", "select 3 from dual;"},
         true,
         {"select * from nada", "select 1\nfrom dual"},
         {},
         Done,
         kMissing + "\n",
         {"SQL> ", "SQL> ", "  2  ", "SQL> "}},
        {"at a terminal Ctrl-C drops the statement being typed",
         {"select 1", "from nada", "^C", "select 2 from dual;"},
         true,
         {"select 2 from dual"},
         {},
         Done,
         "",
         {"SQL> ", "  2  ", "  3  ", "SQL> ", "SQL> "}},
        {"at a terminal Ctrl-D drops the unfinished statement",
         {"BEGIN", "  NULL;", "END;"},
         true,
         {},
         {},
         Done,
         "",
         {"SQL> ", "  2  ", "  3  ", "  4  "}},
    };
}

TEST(ConsoleLoop, RunsStatementsAndCommands) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        ScriptedLines in(c.lines, c.interactive);
        QStringList ran, tablesAsked;
        // The statement is recorded before the throw, so the failing one shows in "ran"; the
        // second action only records the pattern "tables" was given.
        ConsoleActions actions{[&](const QString& statement) {
                                   ran << statement;
                                   if (statement.contains(QLatin1String("nada")))
                                       throw EDatabaseError(kMissing);
                               },
                               [&](const QString& pattern) { tablesAsked << pattern; }};
        Capture out, err;
        // Each case gets its own line source and captures, so prompts and output never carry over
        // between cases.
        const ConsoleStatus status = ConsoleLoop(in, actions, out.file(), err.file()).run();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(tablesAsked, c.tablesAsked);
        EXPECT_EQ(err.text(), c.err);
        if (!c.prompts.isEmpty()) {
            EXPECT_EQ(in.prompts, c.prompts);
        }
        // Only a case that types "help" has its standard output checked, and only for the usage
        // line of "tables".
        if (c.lines.contains(QStringLiteral("help"))) {
            EXPECT_TRUE(out.text().contains(QStringLiteral("tables [PATTERN]")));
        }
    }
}

} // namespace
} // namespace nexar::sqlconsole
