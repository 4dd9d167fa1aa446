#pragma once

#include "platform/db/Database.h"
#include "support/TempDir.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

struct sqlite3;

namespace nexar::test {

// A scratch database file with a few boxes, reachable as "Data_Base" through the embedded driver.
// Tables are made with raw SQLite so the fixture does not depend on the statements under test.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs raw SQLite SQL on the file through a separate handle.
    void rawExec(const QString& sql);
    // Adds rows 1..count to table "numeros" (n, texto).
    void fillNumbers(int count);

    TempDir dir_;
    QString path_;
    std::unique_ptr<db::Database> database_;
};

} // namespace nexar::test
