#include "platform/db/SecretMask.h"

#include <gtest/gtest.h>

using nexar::db::maskSecret;

TEST(SecretMask, MasksWholeValuesOnly) {
    const struct {
        const char* message;
        const char* secret;
        const char* expected;
    } cases[] = {
        {"role 'NEXAR_USER' refused", "USER", "role 'NEXAR_USER' refused"},
        {"Data source name not found", "Data", "Data source name not found"},
        {"near \"s3cret\": syntax error", "s3cret", "near \"****\": syntax error"},
        {"password 's3cret' and 's3cret' again", "s3cret", "password '****' and '****' again"},
        {"DSN=x;UID=u;PWD=s3cret;DB=y", "s3cret", "DSN=x;UID=u;PWD=****;DB=y"},
        {"login failed: password=s3cret", "s3cret", "login failed: password=****"},
        {"'s3cretive' is no echo", "s3cret", "'s3cretive' is no echo"},
        {"nothing secret here", "", "nothing secret here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maskSecret(QString::fromUtf8(c.message), QString::fromUtf8(c.secret)),
                  QString::fromUtf8(c.expected))
            << c.message;
}
