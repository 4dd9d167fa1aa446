// Where the module's settings come from: the environment outranks the settings file, which is
// NEXAR_SETTINGS when set, else a file beside the host, else the user's configuration folder.
#include "datamodule/ModuleSettings.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace nexar::test {
namespace {

const char* const kVariables[] = {"NEXAR_SETTINGS", "NEXAR_DB_DRIVER",   "NEXAR_DB_SERVER",
                                  "NEXAR_DB_USER",  "NEXAR_DB_PASSWORD", "NEXAR_ROLE_PASSWORD"};

// Each test starts from no variable set and leaves them as it found them.
class ModuleSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value, set] : saved_) {
            if (set)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    QString writeFile(const QString& text) {
        const QString path = dir_.file(QStringLiteral("nexar-expedicao.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return path;
    }

    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
    TempDir dir_;
};

TEST_F(ModuleSettingsTest, EnvironmentOutranksTheFileKeyByKey) {
    const QString path =
        writeFile(QStringLiteral("[database]\ndriver=ODBC\nserver=ERP\nuser=APP\n"
                                 "password=file-secret\n[role]\npassword=FROMFILE\n"));
    qputenv("NEXAR_SETTINGS", path.toUtf8());
    qputenv("NEXAR_DB_SERVER", "DSN=PROD");
    qputenv("NEXAR_ROLE_PASSWORD", "FROMENV");
    const auto s = datamodule::ModuleSettings::load();
    EXPECT_EQ(s.driver, QStringLiteral("ODBC"));
    EXPECT_EQ(s.serverName, QStringLiteral("DSN=PROD"));
    EXPECT_EQ(s.userName, QStringLiteral("APP"));
    EXPECT_EQ(s.password, QStringLiteral("file-secret"));
    EXPECT_EQ(s.rolePassword, QStringLiteral("FROMENV"));
}

TEST_F(ModuleSettingsTest, NothingSetMeansTheEmbeddedDriverAndNoSecrets) {
    qputenv("NEXAR_SETTINGS", dir_.file(QStringLiteral("missing.ini")).toUtf8());
    const auto s = datamodule::ModuleSettings::load();
    EXPECT_EQ(s.driver, QStringLiteral("EMBEDDED"));
    EXPECT_TRUE(s.password.isEmpty());
    EXPECT_TRUE(s.rolePassword.isEmpty());
}

TEST_F(ModuleSettingsTest, AnExplicitFileIsTheOneRead) {
    qputenv("NEXAR_SETTINGS", "/etc/nexar/site.ini");
    EXPECT_EQ(datamodule::ModuleSettings::settingsFilePath(),
              QStringLiteral("/etc/nexar/site.ini"));
}

} // namespace
} // namespace nexar::test
