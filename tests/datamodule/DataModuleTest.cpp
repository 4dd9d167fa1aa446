#include "datamodule/DataModuleLibrary.h"
#include "datamodule/SessionUtils.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "sampledb/Role.h"
#include "support/ErpFixture.h"

#include <QFile>

using namespace nexar;
using namespace nexar::datamodule;

namespace {

class DataModuleTest : public test::ErpFixture {
protected:
    // A data module that connects by itself to the fixture's file.
    std::unique_ptr<TDataModule_Library> selfConnecting(const QString& defaultCompany,
                                                        const QString& rolePassword) {
        ModuleSettings settings;
        settings.serverName = path_;
        settings.rolePassword = rolePassword;
        auto module = std::make_unique<TDataModule_Library>(nullptr, settings);
        module->Database1.setParamValue("DEFAULT COMPANY", defaultCompany);
        return module;
    }
};

TEST_F(DataModuleTest, LowerCaseAliasReachesDatabase1) {
    TDataModule_Library module(nullptr, ModuleSettings{});
    EXPECT_EQ(db::Database::find("data_base"), &module.Database1);
    EXPECT_EQ(module.Database1.paramValue("SQLPASSTHRU MODE"), "SHARED AUTOCOMMIT");
    EXPECT_EQ(module.Database1.paramValue("DEFAULT COMPANY"), "1");
}

TEST_F(DataModuleTest, SelfMadeConnectionEnablesTheRoleAndSetsTheDefaultCompany) {
    const struct {
        const char* defaultCompany;
        int expected;
    } cases[] = {{"7", 7}, {"abc", 1}, {"", 1}};
    for (const auto& c : cases) {
        auto module = selfConnecting(c.defaultCompany, sampledb::rolePassword());
        EXPECT_EQ(EmpresaAtual(), Variant(c.expected)) << c.defaultCompany;
        db::Query q{QStringLiteral("Data_Base")};
        q.setSql({"SELECT TO_CHAR(TO_DATE('15/03/2024'), 'DD/MM/YYYY') D FROM DUAL"});
        q.open();
        EXPECT_EQ(q.field(0).asString(), "15/03/2024") << "national-language settings applied";
    }
}

TEST_F(DataModuleTest, MistypedServerSettingIsReportedAndCreatesNoFile) {
    ModuleSettings settings;
    settings.serverName = dir_.file("erp-mistyped.db");
    settings.rolePassword = sampledb::rolePassword();
    TDataModule_Library module(nullptr, settings);
    try {
        EmpresaAtual();
        FAIL() << "expected the connection to fail";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("database file not found")) << e.what();
    }
    EXPECT_FALSE(QFile::exists(settings.serverName));
}

TEST_F(DataModuleTest, AttachedHandleRunsNoAfterConnectStatements) {
    rawExec("INSERT OR REPLACE INTO temp.\"NEXAR$SESSION\" VALUES ('EMPRESA', 2)");
    TDataModule_Library module(nullptr, ModuleSettings{});
    module.Database1.setParamValue("DEFAULT COMPANY", "7");
    module.Database1.attach(db::ConnectionKind::Embedded, host_);
    EXPECT_EQ(EmpresaAtual(), Variant(2));
}

TEST_F(DataModuleTest, WrongRolePasswordStopsTheConnectionWithoutShowingIt) {
    // "USER" is part of the role's own name: the text around it must come through untouched
    const char* const passwords[] = {"WRONGPASSWORD123", "x' OR '1'='1", "", "USER", "NEXAR"};
    for (const char* password : passwords) {
        SCOPED_TRACE(password);
        auto module = selfConnecting("7", password);
        try {
            EmpresaAtual();
            FAIL() << "expected the role to be refused";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(
                "ORA-01979: missing or invalid password for role 'NEXAR_USER'"))
                << e.what();
            EXPECT_FALSE(e.message().contains("*")) << e.what();
            const QString rest = e.message().mid(e.message().indexOf("'NEXAR_USER'") + 12);
            if (*password) {
                EXPECT_FALSE(rest.contains(password)) << e.what();
            }
        }
    }
}

} // namespace
