#include "support/ErpFixture.h"

#include "sampledb/SampleDb.h"
#include "support/RawSql.h"

#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <stdexcept>

namespace nexar::test {

namespace {

// One generated template per test binary; each test works on its own copy.
const QString& templateDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("tiny-template.db"));
        sampledb::create(p, sampledb::Scale::Tiny);
        return p;
    }();
    return path;
}

} // namespace

void ErpFixture::SetUp() {
    path_ = dir_.file(QStringLiteral("erp.db"));
    ASSERT_TRUE(QFile::copy(templateDatabase(), path_));
    ASSERT_EQ(sqlite3_open(path_.toUtf8().constData(), &host_), SQLITE_OK);
    connection_ = {sizeof(NexarDbConnection), NEXAR_DB_EMBEDDED, host_};
    login_ = {QStringLiteral("GERENTE"), 1, 1, path_};
    sampledb::prepareHostSession(host_, login_);
}

void ErpFixture::TearDown() {
    if (host_)
        sqlite3_close_v2(host_);
    host_ = nullptr;
}

void ErpFixture::rawExec(const QString& sql) {
    test::rawExec(host_, sql);
}

void ErpFixture::writeHostParams(const QList<QPair<QString, QString>>& nameValues) {
    rawExec(QStringLiteral("DELETE FROM \"NEXAR.NEXAR_SESSION\" WHERE name LIKE '*BDE*%'"));
    int order = 1;
    for (const auto& [name, value] : nameValues) {
        QString v = value;
        v.replace(QLatin1Char('\''), QStringLiteral("''"));
        rawExec(QStringLiteral("INSERT INTO \"NEXAR.NEXAR_SESSION\" (name, c_value, n_value) "
                               "VALUES ('%1', '%2', %3)")
                    .arg(name, v)
                    .arg(order++));
    }
}

int ErpFixture::sessionRowCount() {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(host_,
                       "SELECT count(*) FROM \"NEXAR.NEXAR_SESSION\" WHERE name LIKE '*BDE*%'", -1,
                       &stmt, nullptr);
    const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return n;
}

} // namespace nexar::test
