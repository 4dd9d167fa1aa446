#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "sampledb/SampleDb.h"
#include "support/TempDir.h"
#include "tools/nexar-sql/Bindings.h"
#include "tools/nexar-sql/StatementSplitter.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace nexar::sqlconsole {
namespace {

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
        applyBinding(params, c.kind, QString::fromUtf8(c.binding));
        ASSERT_EQ(params.all().size(), 1u);
        EXPECT_EQ(params.all()[0].type(), c.type);
        EXPECT_EQ(params.all()[0].value(), c.value);
    }
}

TEST(SqlConsoleBindings, RefusesMalformedBindings) {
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

TEST(SqlConsoleScript, SplitsAtSlashLinesOnly) {
    EXPECT_EQ(splitStatements("select 1 from dual\n/\nselect 7/2 x from dual\n/\n"),
              QStringList({"select 1 from dual", "select 7/2 x from dual"}));
    EXPECT_EQ(splitStatements("BEGIN\n  NEXAR.SET_NLS_PARAMETERS;\nEND;"),
              QStringList({"BEGIN\n  NEXAR.SET_NLS_PARAMETERS;\nEND;"}));
    EXPECT_TRUE(splitStatements("\n  \n/\n").isEmpty());
}

TEST(SqlConsoleScript, TellsQueriesFromCommands) {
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

struct ConsoleRun {
    int exitCode;
    QString out, err;
};

ConsoleRun runConsole(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(NEXAR_SQL_BINARY), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(SqlConsoleProgram, RunsOracleSqlWithBindsAndReportsErrors) {
    test::TempDir dir;
    const QString db = dir.file("erp.db");
    const ConsoleRun gen = runConsole({"--generate", db, "--scale", "tiny"});
    ASSERT_EQ(gen.exitCode, 0) << gen.err.toStdString();

    const ConsoleRun tsv =
        runConsole({"--tsv", "-u", "gerente", "-p", "empresa=2", db},
                   "BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;\n/\n"
                   "select user \"USER\", NEXAR.PKG_NEXAR.GET_EMPRESA EMPRESA from dual\n");
    EXPECT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
    EXPECT_EQ(tsv.out, QStringLiteral("USER\tEMPRESA\nGERENTE\t2\n"));

    const ConsoleRun table =
        runConsole({db, "-d", "D=14/03/2024",
                    "select count(*) n from nexar_ven.pedido where data_faturamento = :d"});
    EXPECT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("(1 row)"))) << table.out.toStdString();

    const ConsoleRun bad = runConsole({db, "select nada from nexar_ven.pedido"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("ORA-00904"))) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());

    const ConsoleRun translated = runConsole(
        {"--translate", db,
         "select p.sequencial_pedido from nexar_ven.pedido p, nexar_ven.romaneio r"
         " where p.sequencial_romaneio = r.sequencial_romaneio(+) and p.codigo_empresa = :e"});
    EXPECT_EQ(translated.exitCode, 0) << translated.err.toStdString();
    EXPECT_TRUE(translated.out.contains(QStringLiteral("LEFT JOIN \"NEXAR_VEN.ROMANEIO\"")))
        << translated.out.toStdString();
    EXPECT_TRUE(translated.out.contains(QStringLiteral("-- ?1 = :E")))
        << translated.out.toStdString();

    EXPECT_EQ(runConsole({"--generate", db}).exitCode, 1) << "overwrote an existing database";
    EXPECT_EQ(runConsole({"--generate", dir.file("x.db"), "--scale", "huge"}).exitCode, 2);
    EXPECT_EQ(runConsole({}).exitCode, 2);
}

} // namespace
} // namespace nexar::sqlconsole
