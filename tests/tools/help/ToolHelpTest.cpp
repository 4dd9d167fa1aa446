// Every command-line tool answers --help and --version and refuses a bad option without a display.
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* binary;
    const char* argument;
    int status;
    bool onStdout; // where the answer goes: help to standard output, refusals to standard error
    const char* expected;
};

const Case kCases[] = {
    {NEXAR_DEMO_HOST_BINARY, "--help", 0, true, "--modeless"},
    {NEXAR_DEMO_HOST_BINARY, "--no-such-option", 2, false, "no-such-option"},
    {NEXAR_DEMO_HOST_BINARY, "--company=abc", 2, false, "--company"},
    {NEXAR_SQL_BINARY, "--help", 0, true, "DATABASE"},
    {NEXAR_SQL_BINARY, "--help", 0, true, "--bare"},
    {NEXAR_SQL_BINARY, "--no-such-option", 1, false, "no-such-option"},
    {NEXAR_REPORT_BINARY, "--help", 0, true, "--romaneio"},
    {NEXAR_REPORT_BINARY, "--no-such-option", 2, false, "no-such-option"},
    {NEXAR_REPORT_DUMP_BINARY, "--help", 0, true, "rows.csv"},
    {NEXAR_REPORT_DUMP_BINARY, "--no-such-option", 2, false, "rows.csv"},
    {NEXAR_CONTRACTS_BINARY, "--help", 0, true, "--unit"},
    {NEXAR_CONTRACTS_BINARY, "--no-such-option", 2, false, "--unit"},
    {NEXAR_DEMO_HOST_BINARY, "--version", 0, true, "nexar-demo-host " NEXAR_VERSION "\n"},
    {NEXAR_SQL_BINARY, "--version", 0, true, "nexar-sql " NEXAR_VERSION "\n"},
    {NEXAR_REPORT_BINARY, "--version", 0, true, "nexar-report " NEXAR_VERSION "\n"},
    {NEXAR_REPORT_DUMP_BINARY, "--version", 0, true, "nexar-report-dump " NEXAR_VERSION "\n"},
    {NEXAR_CONTRACTS_BINARY, "--version", 0, true, "nexar-contracts " NEXAR_VERSION "\n"},
};

TEST(ToolHelp, AnswersWithoutADisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    for (const Case& c : kCases) {
        const QString what =
            QStringLiteral("%1 %2").arg(QLatin1String(c.binary), QLatin1String(c.argument));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QLatin1String(c.binary), {QLatin1String(c.argument)});
        ASSERT_TRUE(p.waitForFinished(30000)) << what.toStdString();
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what.toStdString();
        EXPECT_EQ(p.exitCode(), c.status) << what.toStdString() << "\n" << err.toStdString();
        EXPECT_TRUE((c.onStdout ? out : err).contains(QLatin1String(c.expected)))
            << what.toStdString() << "\nout: " << out.toStdString()
            << "\nerr: " << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("platform plugin"))) << what.toStdString();
    }
}

} // namespace
