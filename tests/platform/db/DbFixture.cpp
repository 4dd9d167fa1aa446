#include "DbFixture.h"

#include "support/RawSql.h"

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
    test::rawExec(path_, sql);
}

void DbFixture::fillNumbers(int count) {
    rawExec(QStringLiteral(
                "CREATE TABLE numeros (n NUMBER, texto VARCHAR2(20));"
                "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1)"
                " INSERT INTO numeros SELECT i, 'linha ' || i FROM s;")
                .arg(count));
}

} // namespace nexar::test
