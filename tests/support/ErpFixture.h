#pragma once

#include "include/nexar_module.h"
#include "sampledb/HostSession.h"
#include "support/TempDir.h"

#include <QString>
#include <gtest/gtest.h>

struct sqlite3;

namespace nexar::test {

// A fresh copy of the tiny ERP stand-in database, opened as the host's connection with the
// host's session prepared (user GERENTE, company 1, language 1 unless a test changes them).
class ErpFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the host's "*BDE*" rows of the session table.
    void writeHostParams(const QList<QPair<QString, QString>>& nameValues);
    int sessionRowCount();
    // Runs raw SQLite SQL on the host's handle.
    void rawExec(const QString& sql);

    NexarDbConnection* connection() { return &connection_; }

    TempDir dir_;
    QString path_;
    sqlite3* host_ = nullptr;
    NexarDbConnection connection_{};
    sampledb::HostLogin login_;
};

} // namespace nexar::test
