#include "services/ContractUnits.h"
#include "tools/nexar-contracts/RegistryListing.h"

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace {

using namespace nexar;

TEST(ContractListing, CountsEveryUnitAndTheTotal) {
    services::initializeContractUnits();
    const QString table = QString::fromStdString(contracts::countsTable());
    const QStringList lines = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 15);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("WSIntegracaoRavex ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" 64")));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("WSCargas ")));
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral(" 1056")));
    EXPECT_EQ(lines[14].simplified(),
              QStringLiteral("total 15 15 10 281 201 432 1101 223 235 2 259 2493"));
}

TEST(ContractListing, ListsTheEntriesOfOneUnitInRegistrationOrder) {
    services::initializeContractUnits();
    const QString entries = QString::fromStdString(contracts::unitEntries("WS_PamCard"));
    const QStringList lines = entries.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("interface WSTransacional {A6A849BF-")));
    EXPECT_EQ(lines[1].trimmed(),
              QStringLiteral("operation execute [ReturnName=\"return\"] flags 9"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("class requestTO ")));
    EXPECT_EQ(lines[5].trimmed(),
              QStringLiteral("property requestTO.fields [ArrayItemName=\"fields\"]"));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("array responseTO ")));
    EXPECT_TRUE(contracts::unitEntries("NoSuchUnit").empty());
}

TEST(ContractListing, TheToolRefusesAnUnknownUnit) {
    QProcess tool;
    tool.start(QStringLiteral(NEXAR_CONTRACTS_BINARY),
               {QStringLiteral("--unit"), QStringLiteral("Nope")});
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().contains("no contract unit named 'Nope'"));
}

} // namespace
