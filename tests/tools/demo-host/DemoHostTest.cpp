// The demo host as a user runs it: a run, modal or not, ends with LibExit once the report window
// is closed.
#include "support/TempDir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(DemoHost, RunEndsWithLibExitWhenTheWindowCloses) {
    nexar::test::TempDir dir;
    const QString database = dir.file(QStringLiteral("erp.db"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const bool modeless : {true, false}) {
        QStringList args{QStringLiteral("--db"),    database,
                         QStringLiteral("--scale"), QStringLiteral("tiny"),
                         QStringLiteral("--smoke"), QStringLiteral("300")};
        if (modeless)
            args << QStringLiteral("--modeless");
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(NEXAR_DEMO_HOST_BINARY), args);
        const bool ended = host.waitForFinished(60000);
        if (!ended) {
            host.kill();
            host.waitForFinished(5000);
        }
        const QString out = QString::fromUtf8(host.readAllStandardOutput());
        const std::string what = (modeless ? "modeless\n" : "modal\n") + out.toStdString() +
                                 QString::fromUtf8(host.readAllStandardError()).toStdString();
        ASSERT_TRUE(ended) << "still running after the window closed: " << what;
        EXPECT_EQ(host.exitCode(), 0) << what;
        const qsizetype closing = out.indexOf(QStringLiteral("closing \"Relatório de Expedição\""));
        const qsizetype released = out.indexOf(QStringLiteral("LibExit done"));
        EXPECT_GE(closing, 0) << what;
        EXPECT_GT(released, closing) << what;
    }
}

} // namespace
