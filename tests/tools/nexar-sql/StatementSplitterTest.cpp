/*
 * Tests StatementSplitter, which cuts console input into statements in the Oracle command-line
 * style, both on a whole script through splitStatements and line by line through addLine. A ';'
 * ends a statement only at the end of a line and outside quotes and comments. A line holding only
 * '/' ends anything. PL/SQL blocks, packages and triggers keep their ';' and end only at a '/'
 * line or at the end of input. The second test follows the pending state and the line number a
 * continuation prompt would show.
 */
#include "tools/nexar-sql/StatementSplitter.h"

#include <gtest/gtest.h>

namespace nexar::sqlconsole {
namespace {

TEST(StatementSplitter, EndsStatementsAsSqlPlusDoes) {
    const struct {
        const char* what;
        const char* script;
        QStringList statements;
    } cases[] = {
        {"';' at the end of a line, dropped",
         "select 1 from dual;\nselect 2 from dual ;  \n",
         {"select 1 from dual", "select 2 from dual"}},
        {"over several lines", "select 1\nfrom dual;", {"select 1\nfrom dual"}},
        {"blank lines inside kept, between dropped",
         "\n\nselect 1\n\nfrom dual;\n\n",
         {"select 1\n\nfrom dual"}},
        {"';' inside a line ends nothing",
         "select 1 from dual; delete t\n",
         {"select 1 from dual; delete t"}},
        {"a '/' line",
         "select 7/2 x from dual\n/\nselect 1 from dual\n  /  \n",
         {"select 7/2 x from dual", "select 1 from dual"}},
        {"a '/' after ';' runs nothing again",
         "insert into t values (1);\n/\n",
         {"insert into t values (1)"}},
        {"the last one needs no ending",
         "select 1 from dual;\nselect 2\nfrom dual",
         {"select 1 from dual", "select 2\nfrom dual"}},
        {"a comment after the ending",
         "select 1 from dual; -- done\nselect 2 from dual; /* x */",
         {"select 1 from dual", "select 2 from dual"}},
        {"';' in a text spanning lines",
         "insert into t values ('a;\nb;');\n",
         {"insert into t values ('a;\nb;')"}},
        {"doubled quotes", "select 'it''s;\n' from dual;", {"select 'it''s;\n' from dual"}},
        {"';' in a quoted name", "select 1 \"A;\n\" from dual;", {"select 1 \"A;\n\" from dual"}},
        {"';' in q'[...]'", "select q'[it's;\n]' from dual;", {"select q'[it's;\n]' from dual"}},
        {"a name ending in q is no q-quote",
         "select seq'[' from dual;",
         {"select seq'[' from dual"}},
        {"';' in a line comment", "select 1 -- one;\nfrom dual;", {"select 1 -- one;\nfrom dual"}},
        {"';' in a block comment",
         "select 1 /* one;\ntwo; */\nfrom dual;",
         {"select 1 /* one;\ntwo; */\nfrom dual"}},
        {"a block keeps its ';' and ends with '/' only",
         "BEGIN\n  NEXAR.SET_NLS_PARAMETERS;\nEND;\n/\nselect 1 from dual;",
         {"BEGIN\n  NEXAR.SET_NLS_PARAMETERS;\nEND;", "select 1 from dual"}},
        {"DECLARE, any case, after a comment",
         "-- note\ndeclare x number;\nbegin null; end;\n/",
         {"-- note\ndeclare x number;\nbegin null; end;"}},
        {"CREATE OR REPLACE PACKAGE BODY",
         "create or replace package body p as\n  procedure x;\nend;\n/",
         {"create or replace package body p as\n  procedure x;\nend;"}},
        {"CREATE TRIGGER",
         "CREATE TEMP TRIGGER g AFTER INSERT ON t BEGIN\n SELECT 1;\nEND;\n/",
         {"CREATE TEMP TRIGGER g AFTER INSERT ON t BEGIN\n SELECT 1;\nEND;"}},
        {"CREATE TABLE is no block",
         "create table type (a number);\nselect 1 from dual;",
         {"create table type (a number)", "select 1 from dual"}},
        {"a block with no '/' at the end of input", "BEGIN NULL; END;", {"BEGIN NULL; END;"}},
        {"an unended comment reaches the database",
         "select 1 from dual /* no end\nx;",
         {"select 1 from dual /* no end\nx;"}},
        {"comments and lone ';' are no statements", "-- only a note\n;\n/* and this */\n", {}},
        {"carriage returns",
         "select 1 from dual;\r\nselect 2 from dual\r\n/\r\n",
         {"select 1 from dual", "select 2 from dual"}},
    };
    // Each case must yield exactly this list. In "seq'['" the q ends a name, so no q-quote opens
    // and the ';' at the end of the line ends the statement. An unclosed block comment sends
    // everything after it, ';' included, to the database as one statement. Carriage returns before
    // line ends are dropped.
    for (const auto& c : cases)
        EXPECT_EQ(splitStatements(QString::fromUtf8(c.script)), c.statements) << c.what;
}

TEST(StatementSplitter, CountsTheLinesOfTheStatementInProgress) {
    // addLine returns nothing until a line ends a statement. nextLineNumber is the number, within
    // the statement in progress, of the line about to be typed: 1 at the start, and still 1 after
    // a blank line.
    StatementSplitter splitter;
    EXPECT_FALSE(splitter.pending());
    EXPECT_EQ(splitter.nextLineNumber(), 1);
    EXPECT_FALSE(splitter.addLine(QStringLiteral("   ")));
    EXPECT_EQ(splitter.nextLineNumber(), 1) << "a blank line starts nothing";
    EXPECT_FALSE(splitter.addLine(QStringLiteral("BEGIN")));
    EXPECT_FALSE(splitter.addLine(QStringLiteral("  NULL;")));
    EXPECT_TRUE(splitter.pending());
    EXPECT_EQ(splitter.nextLineNumber(), 3);
    EXPECT_FALSE(splitter.addLine(QStringLiteral("END;")));
    // The '/' returns the block without the slash line and leaves nothing pending.
    EXPECT_EQ(splitter.addLine(QStringLiteral("/")), QStringLiteral("BEGIN\n  NULL;\nEND;"));
    EXPECT_FALSE(splitter.pending());

    // a quote left open does not leak into the next statement
    EXPECT_FALSE(splitter.addLine(QStringLiteral("select 'open")));
    // clear drops the unfinished text and its open quote. Without it, the next line would be read
    // as part of the unclosed string.
    splitter.clear();
    EXPECT_EQ(splitter.addLine(QStringLiteral("select 1 from dual;")),
              QStringLiteral("select 1 from dual"));
}

} // namespace
} // namespace nexar::sqlconsole
