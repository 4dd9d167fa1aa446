#include "platform/db/ConnectionString.h"

#include <gtest/gtest.h>

using nexar::db::ConnectionString;

TEST(ConnectionString, ReadsValuesAndLeavesOutAttributes) {
    const struct {
        const char* text;
        const char* password;       // value of PWD
        const char* withoutSecrets; // without PWD and UID
    } cases[] = {
        {"DSN=erp;UID=vendas;PWD=s3cret", "s3cret", "DSN=erp"},
        {"pwd=s3cret;DRIVER=Oracle;uid=x", "s3cret", "DRIVER=Oracle"},
        {"DRIVER={Oracle 19};PWD={a;b=c};DBQ=prod", "a;b=c", "DRIVER={Oracle 19};DBQ=prod"},
        {"DSN=erp;PWD={x}}y};UID=v", "x}y", "DSN=erp"},
        {"DSN=erp; Pwd = spaced ;Database=/tmp/a b.db", "spaced", "DSN=erp;Database=/tmp/a b.db"},
        {"DSN=erp;;stray;PWD=", "", "DSN=erp;stray"},
        {"DSN=erp", "", "DSN=erp"},
    };
    for (const auto& c : cases) {
        const ConnectionString s(QString::fromUtf8(c.text));
        EXPECT_EQ(s.value(QStringLiteral("PWD")), QString::fromUtf8(c.password)) << c.text;
        EXPECT_EQ(s.without({QStringLiteral("PWD"), QStringLiteral("UID")}),
                  QString::fromUtf8(c.withoutSecrets))
            << c.text;
    }
}

TEST(ConnectionString, KnowsWhichAttributesItHas) {
    const ConnectionString s(QStringLiteral("DRIVER=SQLite3;Database=/srv/erp.db;uid=VENDAS"));
    EXPECT_TRUE(s.has(QStringLiteral("UID")));
    EXPECT_FALSE(s.has(QStringLiteral("PWD")));
    EXPECT_EQ(s.value(QStringLiteral("database")), QStringLiteral("/srv/erp.db"));
    EXPECT_EQ(s.value(QStringLiteral("UID")), QStringLiteral("VENDAS"));
}
