#include "DbFixture.h"

#include <sqlite3.h>
#include <stdexcept>

namespace nexar::test {

void DbFixture::SetUp() {
    path_ = dir_.file("test.db");
    rawExec("CREATE TABLE caixa (numero NUMBER, produto VARCHAR2(40), peso NUMBER(12,3),"
            " data_embalagem DATE, foto BLOB);"
            "INSERT INTO caixa VALUES (101, 'PICANHA', 18.5, 45366.5, x'424D');"
            "INSERT INTO caixa VALUES (102, 'ALCATRA', 20.25, 45367, NULL);"
            "INSERT INTO caixa VALUES (103, 'D''AVILA', NULL, NULL, NULL);");
    database_ = std::make_unique<db::Database>("Data_Base");
    database_->setParams({"SERVER NAME=" + path_});
}

void DbFixture::TearDown() {
    database_.reset();
}

void DbFixture::rawExec(const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path_.toUtf8().constData(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(message);
}

void DbFixture::fillNumbers(int count) {
    rawExec(QStringLiteral(
                "CREATE TABLE numeros (n NUMBER, texto VARCHAR2(20));"
                "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1)"
                " INSERT INTO numeros SELECT i, 'linha ' || i FROM s;")
                .arg(count));
}

} // namespace nexar::test
