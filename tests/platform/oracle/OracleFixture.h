#pragma once

#include "platform/core/Variant.h"
#include "platform/db/FieldType.h"
#include "platform/db/Param.h"
#include "platform/db/SqliteConnection.h"

#include <QString>
#include <memory>
#include <vector>

namespace nexar::test {

// An in-memory embedded database with a few ERP tables and routines, reached through the driver.
class OracleFixture {
public:
    OracleFixture();

    db::SqliteConnection& connection() { return *conn_; }
    // Raw SQLite, bypassing the translator, to set up data.
    void raw(const QString& sql);

    struct Result {
        QList<db::ColumnInfo> columns;
        std::vector<std::vector<Variant>> rows;
    };
    Result query(const QString& sql, const db::ParamList& params = {});
    Variant scalar(const QString& sql, const db::ParamList& params = {});
    // Each row as its values joined by '|' ("NULL" for null).
    QStringList rowsAsText(const QString& sql, const db::ParamList& params = {});
    qint64 exec(const QString& sql, const db::ParamList& params = {});
    // The database error a statement ends in, "no error" when it runs.
    QString execError(const QString& sql, const db::ParamList& params = {});

    // The ERP routines of the tests: session company, date format, permission, error wording.
    void addStandardRoutines();
    void addRoutine(const QString& name, const QString& kind, const QString& resultType,
                    const QString& body);

private:
    std::unique_ptr<db::SqliteConnection> conn_;
};

// Creates every ERP table and routine the module's statements read, empty.
void createErpSchema(OracleFixture& f);

} // namespace nexar::test
