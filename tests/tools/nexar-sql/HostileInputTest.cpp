// Hostile statements end in a clear Oracle error, never in a crash, a hang or a silent success;
// the same table runs through the console and through the database API.
#include "platform/core/Exception.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "sampledb/SampleDb.h"
#include "support/TempDir.h"
#include "tools/nexar-sql/Bindings.h"
#include "tools/nexar-sql/StatementSplitter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace nexar::sqlconsole {
namespace {

// For example, repeat("( ", 2) gives "( ( ".
QString repeat(const char* piece, int n) {
    return QString::fromLatin1(piece).repeated(n);
}

struct Hostile {
    const char* what;
    QString script; // statements separated by lines holding only "/"
    const char* code;
};

std::vector<Hostile> hostileInputs() {
    // 10,000 opening and 10,000 closing parentheses around one literal.
    const QString deepParens = repeat("(", 10000) + "1" + repeat(")", 10000);
    // Each code is the prefix the error must begin with: the console's message after any statement
    // prefix, the API's message itself.
    return {
        {"10,000 parentheses", "select " + deepParens + " from dual", "ORA-00900"},
        {"10,000 unary minus", "select " + repeat("- ", 10000) + "1 from dual", "ORA-00900"},
        // a flat chain is no nesting: it runs, and this one ends past Oracle's text limit
        {"100,000-term concatenation", "select 'a'" + repeat("||'a'", 100000) + " from dual",
         "ORA-01489"},
        {"10,000 nested sums",
         "select " + repeat("(1+", 10000) + "1" + repeat(")", 10000) + " from dual", "ORA-00900"},
        {"100,000 NOTs", "select 1 from dual where " + repeat("not ", 100000) + "1=1", "ORA-00900"},
        {"1,600 nested scalar subqueries",
         "select " + repeat("(select ", 1600) + "1" + repeat(" from dual)", 1600) + " from dual",
         "ORA-00900"},
        {"date past year 9999, month name",
         "select to_char(to_date('01/01/2024','dd/mm/yyyy')+1e15,'MON') from dual", "ORA-01841"},
        {"date past year 9999, day format",
         "select to_char(to_date('01/01/2024','dd/mm/yyyy')+1e15,'dd/mm/yyyy') from dual",
         "ORA-01841"},
        {"date past year 9999, as a date",
         "select to_date('31/12/9999','dd/mm/yyyy') + 1 from dual", "ORA-01841"},
        {"date before year 1", "select to_date('01/01/0001','dd/mm/yyyy') - 1 from dual",
         "ORA-01841"},
        {"routine calling itself",
         "insert into \"NEXAR$ROUTINES\" (name, kind, result_type, body) values "
         "('NEXAR.LAÇO', 'FUNCTION', 'NUMBER', 'SELECT \"NEXAR.LAÇO\"(?1 + 1)')\n/\n"
         "select nexar.laço(1) from dual",
         "ORA-00036"},
        {"text after DDL", "create table t2 (a number); delete from \"NEXAR_FIS.EMPRESA\"",
         "ORA-00911"},
        {"text after a query", "select 1 from dual; delete from \"NEXAR_FIS.EMPRESA\"",
         "ORA-00933"},
        {"unterminated comment", "select 1 from dual /* no end", "ORA-01742"},
        {"numeric overflow", "select 1e999 from dual", "ORA-01426"},
        {"(+) in an ANSI join",
         "select e.codigo_empresa from nexar_fis.empresa e join nexar_ven.pedido p "
         "on p.codigo_empresa(+) = e.codigo_empresa",
         "ORA-25156"},
        {"a billion-character pad", "select lpad('x', 1000000000) from dual", "ORA-01489"},
        {"concatenation past 4,000 bytes", "select lpad('x', 4000, 'x') || 'y' from dual",
         "ORA-01489"},
    };
}

// Counts before and after a run show that a refused statement left the data as it was.
const char* const kCountCompanies = "select count(*) from \"NEXAR_FIS.EMPRESA\"";

class HostileInput : public ::testing::Test {
protected:
    // The sample database is built once for the whole suite; every test copies it or reads it but
    // never writes to it.
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        path_ = dir_->file("erp.db");
        sampledb::create(path_, sampledb::Scale::Tiny);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // A fresh copy per run: a refused statement must not have changed anything.
    QString freshCopy() {
        // runs_ only grows, so copies are named run1.db, run2.db and so on and never overwrite one
        // another.
        const QString copy = dir_->file(QStringLiteral("run%1.db").arg(++runs_));
        EXPECT_TRUE(QFile::copy(path_, copy));
        return copy;
    }
    static qint64 countCompanies(const QString& db) {
        db::Database database(QStringLiteral("Counting"));
        database.setParams({QStringLiteral("SERVER NAME=") + db});
        db::Query q(QStringLiteral("Counting"));
        q.setSql({QString::fromLatin1(kCountCompanies)});
        q.open();
        // The single row's first field is the count.
        return q.field(0).asInteger();
    }

    static test::TempDir* dir_;
    static QString path_;
    static int runs_;
};

test::TempDir* HostileInput::dir_ = nullptr;
QString HostileInput::path_;
int HostileInput::runs_ = 0;

TEST_F(HostileInput, ConsoleEndsEachWithItsOracleErrorAndExitStatusOne) {
    // Taken from the master file, which no run touches.
    const qint64 before = countCompanies(path_);
    for (const Hostile& h : hostileInputs()) {
        SCOPED_TRACE(h.what);
        const QString db = freshCopy();
        QProcess p;
        // The script goes in on standard input; closing the write channel gives the console end of
        // input, so it cannot wait for more.
        p.start(QStringLiteral(NEXAR_SQL_BINARY), {db});
        p.write(h.script.toUtf8());
        p.closeWriteChannel();
        // A run still going after 60 seconds counts as a hang, and the assertion stops the loop
        // there.
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "crashed";
        EXPECT_EQ(p.exitCode(), 1);
        // a script of several statements names the failing one first
        const QRegularExpression expected(
            QStringLiteral("^nexar-sql: (statement \\d+ \\([^\n]*\\): )?") + h.code);
        EXPECT_TRUE(expected.match(err).hasMatch()) << err.left(300).toStdString();
        // Each input runs on its own copy, so every copy must still match the master count.
        EXPECT_EQ(countCompanies(db), before);
    }
}

TEST_F(HostileInput, DatabaseApiRaisesEachAsItsOracleError) {
    // Unlike the console test, all inputs here share one copy, so any change left by one statement
    // would show in the final count.
    const QString db = freshCopy();
    db::Database database{QStringLiteral("Data_Base")};
    database.setParams({QStringLiteral("SERVER NAME=") + db});
    for (const Hostile& h : hostileInputs()) {
        SCOPED_TRACE(h.what);
        // A script that ends without an exception keeps this text, which starts with no ORA code,
        // so the check fails.
        QString message = QStringLiteral("no error");
        try {
            for (const QString& statement : splitStatements(h.script)) {
                db::Query q{QStringLiteral("Data_Base")};
                q.setSql({statement});
                // Queries are read to the end so an error raised only while fetching rows still
                // comes out.
                if (returnsRows(statement)) {
                    q.open();
                    while (!q.eof())
                        q.next();
                } else {
                    q.exec();
                }
            }
        } catch (const EDatabaseError& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.startsWith(QLatin1String(h.code))) << message.left(300).toStdString();
    }
    // The connection is closed before countCompanies opens its own on the same file.
    database.close();
    EXPECT_EQ(countCompanies(db), countCompanies(path_));
}

TEST_F(HostileInput, MissingDatabaseFileIsReportedAndNeverCreated) {
    // The file is never made beforehand; both the console and the API must leave it absent.
    const QString missing = dir_->file("mistyped.db");
    QProcess p;
    // The database path comes first and the statement second, as arguments rather than on standard
    // input.
    p.start(QStringLiteral(NEXAR_SQL_BINARY), {missing, "select 1 from dual"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("database file not found"));
    EXPECT_FALSE(QFile::exists(missing));

    db::Database database{QStringLiteral("Data_Base")};
    database.setParams({QStringLiteral("SERVER NAME=") + missing});
    // Opening must fail rather than create an empty database under the mistyped name.
    EXPECT_THROW(database.open(), EDatabaseError);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(HostileInput, InterruptedGenerationLeavesNothingBehind) {
    // Each signal gets its own target file, named after the signal number.
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const QString target = dir_->file(QStringLiteral("big%1.db").arg(signal));
        const QString partial = target + ".partial";
        // a stale file of a killed run must not be mistaken for anything
        {
            QFile stale(partial);
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
            stale.write("left by a killed run");
        }
        QProcess p;
        p.start(QStringLiteral(NEXAR_SQL_BINARY), {"--generate", target, "--scale", "bench"});
        ASSERT_TRUE(p.waitForStarted());
        // wait until the run has truly begun writing
        for (int i = 0; i < 600 && QFile(partial).size() < 1000000; ++i)
            QThread::msleep(50);
        ASSERT_GE(QFile(partial).size(), 1000000) << "generation never got going";
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        // CrashExit means the process ended by the signal itself rather than through a normal
        // exit.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ended by the signal, as it should";
        // The partial file, its journal and the target must all be gone, so no half-written
        // database is left to be opened later.
        EXPECT_FALSE(QFile::exists(partial));
        EXPECT_FALSE(QFile::exists(partial + "-journal"));
        EXPECT_FALSE(QFile::exists(target));
    }
}

} // namespace
} // namespace nexar::sqlconsole
