/*
 * Tests the nexar-sql console at two levels. The first is the helpers that type binding options
 * into parameters, split scripts into statements and tell queries from commands. The second is the
 * built program, run as a child process through QProcess, or under script(1) when a terminal is
 * needed. Each program run gets its arguments and standard input, and the test compares the exit
 * status and both output streams with expected text. In these cases status 0 is success, 1 a
 * failed statement or an existing database, and 2 a usage error. ConsoleRuns generates one tiny
 * sample database per suite, shared by its tests, and puts its path wherever "{DB}" appears in an
 * argument.
 */
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "sampledb/SampleDb.h"
#include "support/OdbcDataSource.h"
#include "support/TempDir.h"
#include "tools/nexar-sql/Bindings.h"
#include "tools/nexar-sql/StatementSplitter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace nexar::sqlconsole {
namespace {

// Each row gives the option kind, the NAME=VALUE text, and the parameter type and value it must
// produce. Guess makes "100" and "18.5" Float and "2403A" Text. Only the first '=' splits, so
// "OBS=a=b" binds the text "a=b". Text keeps the leading zero of "012". Date reads DD/MM/YYYY and
// becomes DateTime when a time follows. Null takes a bare name.
TEST(SqlConsoleBindings, TypesEachOptionsValue) {
    const struct {
        BindKind kind;
        const char* binding;
        db::ParamType type;
        Variant value;
    } cases[] = {
        {BindKind::Guess, "SEQ_ROM=100", db::ParamType::Float, Variant(100)},
        {BindKind::Guess, "PESO=18.5", db::ParamType::Float, Variant(18.5)},
        {BindKind::Guess, "CAIXA=2403A", db::ParamType::Text, Variant("2403A")},
        {BindKind::Guess, "OBS=a=b", db::ParamType::Text, Variant("a=b")},
        {BindKind::Text, "UNID_FABRIL=012", db::ParamType::Text, Variant("012")},
        {BindKind::Date, "DT=14/03/2024", db::ParamType::Date,
         Variant::dateTime(datetime::fromParts(2024, 3, 14))},
        {BindKind::Date, "DT=14/03/2024 08:30", db::ParamType::DateTime,
         Variant::dateTime(datetime::fromParts(2024, 3, 14, 8, 30))},
        {BindKind::Null, "X", db::ParamType::Null, Variant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binding);
        db::ParamList params;
        // Each case starts from an empty ParamList, so exactly one parameter must come out.
        applyBinding(params, c.kind, QString::fromUtf8(c.binding));
        ASSERT_EQ(params.all().size(), 1u);
        EXPECT_EQ(params.all()[0].type(), c.type);
        EXPECT_EQ(params.all()[0].value(), c.value);
    }
}

TEST(SqlConsoleBindings, RefusesMalformedBindings) {
    // An empty name, a missing '=', a name starting with ':', an impossible day (31 February) and
    // a year-first date must each throw EConvertError.
    const std::pair<BindKind, const char*> bad[] = {{BindKind::Guess, "=5"},
                                                    {BindKind::Guess, "NOVALUE"},
                                                    {BindKind::Guess, ":X=1"},
                                                    {BindKind::Date, "DT=31/02/2024"},
                                                    {BindKind::Date, "DT=2024-03-14"}};
    for (const auto& [kind, binding] : bad) {
        db::ParamList params;
        EXPECT_THROW(applyBinding(params, kind, QString::fromUtf8(binding)), EConvertError)
            << binding;
    }
}

TEST(SqlConsoleScript, SplitsAtSlashLinesAndKeepsBlocksWhole) {
    // Only a line holding nothing but '/' ends a statement; the '/' inside "7/2" stays part of the
    // SQL.
    EXPECT_EQ(splitStatements("select 1 from dual\n/\nselect 7/2 x from dual\n/\n"),
              QStringList({"select 1 from dual", "select 7/2 x from dual"}));
    // With no ending at all, the block is still returned whole, with its inner ';' kept.
    EXPECT_EQ(splitStatements("BEGIN\n  NEXAR.SET_NLS_PARAMETERS;\nEND;"),
              QStringList({"BEGIN\n  NEXAR.SET_NLS_PARAMETERS;\nEND;"}));
    // Whitespace-only lines and a lone '/' yield no statement.
    EXPECT_TRUE(splitStatements("\n  \n/\n").isEmpty());
}

TEST(SqlConsoleScript, TellsQueriesFromCommands) {
    // returnsRows has to see past leading spaces, block and line comments and an opening
    // parenthesis, and must count WITH as a query. A PL/SQL block, DELETE and SET ROLE are
    // commands.
    const std::pair<const char*, bool> cases[] = {
        {"select 1 from dual", true},
        {"  /* PRG */ SELECT x FROM t", true},
        {"-- note\nselect 1 from dual", true},
        {"(select 1 from dual)", true},
        {"WITH a AS (select 1 x from dual) select x from a", true},
        {"BEGIN NEXAR.SET_NLS_PARAMETERS; END;", false},
        {"delete nexar.nexar_session", false},
        {"SET ROLE NEXAR_USER IDENTIFIED BY X", false},
    };
    for (const auto& [sql, rows] : cases)
        EXPECT_EQ(returnsRows(QString::fromUtf8(sql)), rows) << sql;
}

// Outcome of one program run: exit status, plus standard output and error decoded as UTF-8.
struct ConsoleRun {
    int exitCode;
    QString out, err;
};

// Starts the binary whose path the build supplies as NEXAR_SQL_BINARY and writes input to its
// standard input. It then waits up to 60 seconds for the program to finish.
ConsoleRun runConsole(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(NEXAR_SQL_BINARY), args);
    p.write(input);
    // Closing the channel gives the program end of input. Without it, a console reading statements
    // from standard input would wait for more until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(SqlConsoleProgram, RunsOracleSqlWithBindsAndReportsErrors) {
    test::TempDir dir;
    const QString db = dir.file("erp.db");
    // Only the runs that follow need this database; the "tiny" scale keeps generation short.
    const ConsoleRun gen = runConsole({"--generate", db, "--scale", "tiny"});
    ASSERT_EQ(gen.exitCode, 0) << gen.err.toStdString();

    // -p binds :empresa through Guess as 2. The block sets the company, and the query reads it
    // back along with the user. The lower-case "gerente" comes back as GERENTE, and --tsv prints a
    // header line and one tab-separated row.
    const ConsoleRun tsv =
        runConsole({"--tsv", "-u", "gerente", "-p", "empresa=2", db},
                   "BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;\n/\n"
                   "select user \"USER\", NEXAR.PKG_NEXAR.GET_EMPRESA EMPRESA from dual\n");
    EXPECT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
    EXPECT_EQ(tsv.out, QStringLiteral("USER\tEMPRESA\nGERENTE\t2\n"));

    // -d binds D as a date. Without --tsv the result prints as a table that ends with a row count.
    const ConsoleRun table =
        runConsole({db, "-d", "D=14/03/2024",
                    "select count(*) n from nexar_ven.pedido where data_faturamento = :d"});
    EXPECT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("(1 row)"))) << table.out.toStdString();

    // An unknown column exits with 1, names ORA-00904 on standard error and writes nothing to
    // standard output.
    const ConsoleRun bad = runConsole({db, "select nada from nexar_ven.pedido"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("ORA-00904"))) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());

    // --translate prints the SQL rewritten for the embedded database instead of running it. The
    // Oracle outer join (+) becomes a LEFT JOIN on the schema-qualified table, which is quoted as
    // one identifier. Each bind becomes a numbered placeholder listed in a comment, so :e appears
    // as "-- ?1 = :E".
    const ConsoleRun translated = runConsole(
        {"--translate", db,
         "select p.sequencial_pedido from nexar_ven.pedido p, nexar_ven.romaneio r"
         " where p.sequencial_romaneio = r.sequencial_romaneio(+) and p.codigo_empresa = :e"});
    EXPECT_EQ(translated.exitCode, 0) << translated.err.toStdString();
    EXPECT_TRUE(translated.out.contains(QStringLiteral("LEFT JOIN \"NEXAR_VEN.ROMANEIO\"")))
        << translated.out.toStdString();
    EXPECT_TRUE(translated.out.contains(QStringLiteral("-- ?1 = :E")))
        << translated.out.toStdString();

    // Generating over the existing file fails with 1. An unknown scale, or no arguments at all, is
    // a usage error with 2.
    EXPECT_EQ(runConsole({"--generate", db}).exitCode, 1) << "overwrote an existing database";
    EXPECT_EQ(runConsole({"--generate", dir.file("x.db"), "--scale", "huge"}).exitCode, 2);
    EXPECT_EQ(runConsole({}).exitCode, 2);
}

// Runs of the program on one generated database: the session it opens, where statements come
// from and what an error says. {DB} stands for the database file.
class ConsoleRuns : public ::testing::Test {
protected:
    // Builds the database once for the whole suite by calling sampledb directly. The static
    // pointer lets TearDownTestSuite delete the TempDir when the suite ends.
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        sampledb::create(dir_->file("erp.db"), sampledb::Scale::Tiny);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // args arrives by value, so the case tables stay untouched; every "{DB}", even one inside a
    // longer argument, is replaced by the database path.
    static QStringList withDatabase(QStringList args) {
        args.replaceInStrings(QStringLiteral("{DB}"), dir_->file("erp.db"));
        return args;
    }
    // Types input into the console through a pseudo-terminal (script(1)), with its history in
    // the given file; answers the exit status and what the terminal showed.
    static std::pair<int, QByteArray> atTerminal(const QString& script, const QString& history,
                                                 const QByteArray& input) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the console's history at the given file.
        env.insert(QStringLiteral("NEXAR_SQL_HISTORY"), history);
        p.setProcessEnvironment(env);
        // script runs the command given to -c with no banner (-q) and discards its typescript to
        // /dev/null. Standard output therefore holds only what the terminal showed. The binary and
        // database paths are single-quoted because script hands the command to a shell.
        p.start(script, {"-qc",
                         QStringLiteral("'%1' '%2'")
                             .arg(QStringLiteral(NEXAR_SQL_BINARY), dir_->file("erp.db")),
                         "/dev/null"});
        p.write(input);
        p.closeWriteChannel();
        // EXPECT, not ASSERT, because gtest's ASSERT macros need a function returning void, and
        // this one returns a pair.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), p.readAllStandardOutput()};
    }
    // Set in SetUpTestSuite and reset to null in TearDownTestSuite.
    static test::TempDir* dir_;
};

test::TempDir* ConsoleRuns::dir_ = nullptr;

TEST_F(ConsoleRuns, OpensAnErpSessionUnlessBare) {
    // TO_DATE with a bare DD/MM/YYYY string parses only under the ERP's date format. USER and
    // GET_EMPRESA show which user and company the session opened with.
    const QString erpDate = QStringLiteral("SELECT TO_DATE('15/03/2024') D, USER U, "
                                           "NEXAR.PKG_NEXAR.GET_EMPRESA E FROM DUAL");
    // out is compared exactly, but err only by containment, so an empty err accepts any standard
    // error.
    const struct {
        const char* what;
        QStringList args;
        int status;
        QString out; // exact
        QString err; // contained
    } cases[] = {
        {"the ERP's user, date format and company by default",
         {"--tsv", "{DB}", erpDate},
         0,
         "D\tU\tE\n15/03/2024\tGERENTE\t1\n",
         ""},
        {"another user and company",
         {"--tsv", "-u", "vendas", "--company", "2", "{DB}", erpDate},
         0,
         "D\tU\tE\n15/03/2024\tVENDAS\t2\n",
         ""},
        {"bare: Oracle's date format refuses the ERP's dates",
         {"--bare", "{DB}", "SELECT TO_DATE('15/03/2024') FROM DUAL"},
         1,
         "",
         "nexar-sql: ORA-01843"},
        {"bare: Oracle's date format, no company, no user",
         {"--bare", "--tsv", "{DB}",
          "select to_char(to_date('15-MAR-24') + 1) d, nexar.pkg_nexar.get_empresa e, user u "
          "from dual"},
         0,
         "D\tE\tU\n16-MAR-24\t\t\n",
         ""},
        {"bare with a user",
         {"--bare", "--tsv", "-u", "vendas", "{DB}", "select user u from dual"},
         0,
         "U\nVENDAS\n",
         ""},
        {"a company without the ERP log-in",
         {"--bare", "--company", "2", "{DB}", "select 1 from dual"},
         2,
         "",
         "--company"},
        {"a company that is no number",
         {"--company", "dois", "{DB}", "select 1 from dual"},
         2,
         "",
         "--company"},
    };
    // By default the session logs in as GERENTE with company 1. --bare keeps Oracle's default date
    // format, so '15/03/2024' fails with ORA-01843 while '15-MAR-24' + 1 prints 16-MAR-24, and the
    // company and user come back empty. --company alongside --bare, or with a value that is no
    // number, is a usage error with 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // These runs get no standard input.
        const ConsoleRun run = runConsole(withDatabase(c.args));
        EXPECT_EQ(run.exitCode, c.status) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
        EXPECT_TRUE(run.err.contains(c.err)) << run.err.toStdString();
    }
}

// Checks where statements come from: standard input, or each -e argument. It also checks how a
// failing statement is named, by its position and its first line.
TEST_F(ConsoleRuns, TakesStatementsFromEachSourceAndNamesTheFailingOne) {
    const struct {
        const char* what;
        QStringList args;
        QByteArray input;
        int status;
        QString out; // exact
        QString err; // exact
    } cases[] = {
        {"standard input, ';' endings",
         {"--tsv", "{DB}"},
         "select 1 x from dual;\nselect 2 y\n  from dual;\n",
         0,
         "X\n1\nY\n2\n",
         ""},
        {"standard input, a block and a command",
         {"--tsv", "{DB}"},
         "BEGIN\n  NEXAR.PKG_NEXAR.SET_EMPRESA(3);\nEND;\n/\n"
         "select nexar.pkg_nexar.get_empresa e from dual;\ntables NEXAR_VEN.PED%\nexit\n"
         "select * from nada;\n",
         0,
         "E\n3\nNAME\tTYPE\nNEXAR_VEN.PEDIDO\tTABLE\n",
         ""},
        {"each -e ends its statement",
         {"--tsv", "{DB}", "-e", "select 1 x from dual", "-e", "select 2 y from dual;"},
         "",
         0,
         "X\n1\nY\n2\n",
         ""},
        {"the second -e fails",
         {"--tsv", "{DB}", "-e", "select 1 x from dual", "-e", "select * from nada"},
         "",
         1,
         "X\n1\n",
         "nexar-sql: statement 2 (select * from nada): ORA-00942: table or view does not exist\n"},
        {"a script on standard input fails at its third statement",
         {"{DB}"},
         "select 1 from dual;\nBEGIN NULL; END;\n/\nSELECT *\n  FROM nada;\nselect 4 from dual;\n",
         1,
         "1\n-\n1\n(1 row)\n(0 rows affected)\n",
         "nexar-sql: statement 3 (SELECT *): ORA-00942: table or view does not exist\n"},
        {"dates print in the session's date format, as ALTER SESSION leaves it",
         {"--tsv", "{DB}"},
         "select to_date('15/03/2024 10:30', 'DD/MM/YYYY HH24:MI') d from dual;\n"
         "alter session set nls_date_format = 'YYYY-MM-DD HH24:MI';\n"
         "select to_date('15/03/2024 10:30', 'DD/MM/YYYY HH24:MI') d from dual;\n",
         0,
         "D\n15/03/2024\nD\n2024-03-15 10:30\n",
         ""},
        {"a bare session prints Oracle's default date format",
         {"--tsv", "--bare", "{DB}", "-e",
          "select to_date('15-03-2024', 'DD-MM-YYYY') d from dual"},
         "",
         0,
         "D\n15-MAR-24\n",
         ""},
        {"COMMIT has nothing to do; ROLLBACK says it cannot undo",
         {"{DB}"},
         "update nexar_ven.pedido set observacao = 'x' where 1 = 0;\ncommit;\nrollback;\n",
         1,
         "(0 rows affected)\nCommit complete.\n",
         "nexar-sql: statement 3 (rollback): ORA-00900: ROLLBACK (every statement is committed as "
         "it ends) is not supported by the embedded database (line 1, column 1)\n"},
        {"nothing but comments",
         {"{DB}"},
         "-- nothing\n",
         2,
         "",
         "nexar-sql: no statement given\n"},
    };
    // On standard input, "exit" stops reading, so the query on nada after it never runs.
    // Statements number across the whole run, and a failing one is named by its first line only
    // ("SELECT *"). Without --tsv, a query prints a header, a dash line, its rows and "(1 row)",
    // while a block prints "(0 rows affected)". COMMIT succeeds, ROLLBACK fails with 1, and input
    // holding only comments is a usage error with 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ConsoleRun run = runConsole(withDatabase(c.args), c.input);
        EXPECT_EQ(run.exitCode, c.status) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
        // Unlike the previous test, standard error is compared in full here.
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(ConsoleRuns, OpensTheErpSessionAndListsTablesThroughOdbc) {
    // A missing driver skips the test rather than failing it.
    if (!test::OdbcDataSource::driverInstalled())
        GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    // A data source for the suite's database file. Through --odbc the run must still open the ERP
    // session, with its DD/MM/YYYY dates and the user GERENTE.
    const test::OdbcDataSource source(dir_->path(), dir_->file("erp.db"));
    const ConsoleRun run =
        runConsole({"--tsv", "--odbc", source.connectionString(), "-e",
                    "select to_char(to_date('15/03/2024') + 1) d, user u from dual", "-e",
                    "tables nexar_ven.ped%"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The lower-case pattern "nexar_ven.ped%" still has to match the upper-case table name.
    EXPECT_EQ(run.out, QStringLiteral("D\tU\n16/03/2024\tGERENTE\nNAME\tTYPE\n"
                                      "NEXAR_VEN.PEDIDO\tTABLE\n"));
}

// A person at a terminal: script(1) gives the console a pseudo-terminal.
TEST_F(ConsoleRuns, PromptsAtATerminalAndKeepsABoundedPrivateHistory) {
    // script(1) supplies the pseudo-terminal that makes the console prompt and keep history.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    const QString history = dir_->file("history");
    {
        QFile old(history);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old history begins with a header line and then holds 1200 entries, more than the
        // 1000 the console keeps.
        old.write("_HiStOrY_V2_\n");
        for (int i = 1; i <= 1200; ++i)
            old.write(QStringLiteral("old%1\n").arg(i).toLatin1());
    }
    const auto [status, shown] =
        atTerminal(script, history,
                   "select 1 x\nfrom dual;\nselect * from nada;\n"
                   "set role nexar_user identified by secret;\nselect 2 y from dual;\nquit\n");
    EXPECT_EQ(status, 0);
    const QString screen = QString::fromUtf8(shown);
    // The screen must show the session banner, the prompt with the echoed input and a continuation
    // prompt numbering the second line, and the row count. It must also show the error for the
    // missing table and the error from SET ROLE. The later column Y proves the session went on
    // after both errors.
    for (const char* seen : {"(ERP session)", "SQL> select 1 x", "  2  from dual;", "(1 row)",
                             "ORA-00942", "ORA-01979", "Y"})
        EXPECT_TRUE(screen.contains(QLatin1String(seen))) << seen << "\n" << screen.toStdString();

    QFile kept(history);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(kept.readAll());
    // The kept history must be unreadable by group and others.
    EXPECT_EQ(kept.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // At most the header plus 1000 entries. With 1200 old lines plus the new ones, the oldest go
    // first: old1 is dropped and old1200 stays.
    EXPECT_LE(text.count(QLatin1Char('\n')), 1 + 1000);
    EXPECT_FALSE(text.contains(QStringLiteral("\nold1\n"))) << "the oldest lines go first";
    EXPECT_TRUE(text.contains(QStringLiteral("\nold1200\n")));
    // The space in the typed line is stored as the octal escape \040.
    EXPECT_TRUE(text.contains(QStringLiteral("from\\040dual;")));
    // The SET ROLE line carries a password, so it is left out of history.
    EXPECT_FALSE(text.contains(QStringLiteral("secret"))) << "a password stays out";
}

// Through a pseudo-terminal: a password typed over several lines stays out of the history, and
// text from the database cannot drive the terminal; through a pipe the same text comes as stored.
TEST_F(ConsoleRuns, KeepsSplitPasswordsOutOfHistoryAndEscapesControlsForATerminal) {
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    const QString history = dir_->file("history-split");
    // Both queries return ESC and BEL characters that, written raw, would set the terminal title
    // and clear the screen. The second puts them in a quoted column name that does not exist, so
    // they reach the error text as well.
    const QByteArray hostile = "select chr(27)||']0;pwned'||chr(7)||chr(27)||'[2J' t from dual;\n"
                               "select \"a\x1b[2Jb\" from dual;\n";
    const QByteArray screen =
        atTerminal(script, history,
                   "alter user gerente\nidentified\nby \"S3cret!\";\n" + hostile + "quit\n")
            .second;
    // Raw sequences must not reach the terminal; they appear in caret notation instead, with ESC
    // as ^[ and BEL as ^G.
    EXPECT_FALSE(screen.contains("\x1b]0;pwned")) << screen.toStdString();
    EXPECT_FALSE(screen.contains("\x1b[2J")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("^[]0;pwned^G^[[2J")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("a^[[2Jb")) << "the error naming it too\n" << screen.toStdString();

    QFile kept(history);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(kept.readAll());
    // No line of the ALTER USER statement may be kept.
    for (const char* secret : {"S3cret", "identified", "alter\\040user"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret << "\n" << text.toStdString();
    // The hostile query holds no password, so history still records it.
    EXPECT_TRUE(text.contains(QStringLiteral("pwned"))) << text.toStdString();

    // With a pipe, standard output is no terminal, so the same value is written byte for byte.
    const ConsoleRun piped =
        runConsole(withDatabase({"{DB}", "-e", "select chr(27)||']0;x'||chr(7) t from dual"}));
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_TRUE(piped.out.contains(QStringLiteral("\x1b]0;x\x07"))) << piped.out.toStdString();
}

} // namespace
} // namespace nexar::sqlconsole
