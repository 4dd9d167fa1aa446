// The generator: determinism, scale, the role's stored hash, and what it leaves on failure.
#include "sampledb/SampleDb.h"
#include "platform/core/Exception.h"
#include "platform/oracle/catalog/DatabaseObjects.h"
#include "sampledb/Role.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace nexar::test {
namespace {

// Every row of the data tables, in a fixed order, hashed: equal content, equal digest.
QByteArray contentDigest(const QString& path) {
    sqlite3* db = nullptr;
    // The database is opened read-only, so taking the digest cannot change the content it
    // measures.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    sqlite3_stmt* tables = nullptr;
    // User tables are listed by name and SQLite's own sqlite_* tables are left out, so the tables
    // are fed to the hash in a fixed order.
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite%' ORDER BY name",
                       -1, &tables, nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        const QByteArray name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        sqlite3_stmt* rows = nullptr;
        // Ordering by the first two columns fixes the row order as far as those columns decide it.
        // Two files with the same rows then hash alike even if they were inserted differently.
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + name + "\" ORDER BY 1, 2").constData(), -1,
                           &rows, nullptr);
        // The table name goes into the hash too, so the same rows under another table change the
        // digest.
        hash.addData(name);
        while (sqlite3_step(rows) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(rows); ++c)
                hash.addData(QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(rows, c)),
                                        sqlite3_column_bytes(rows, c)) +
                             '\x1f');
        sqlite3_finalize(rows);
    }
    sqlite3_finalize(tables);
    sqlite3_close(db);
    return hash.result();
}

qint64 scalar(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // A query that yields no row gives -1, which no count(*) can return, so it never passes as an
    // expected 0.
    const qint64 v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return v;
}

// Seed 7 twice must give byte-identical table content, and seed 8 must give different content.
// Small scale must also produce at least 3000 boxes.
TEST(SampleDbTest, SameSeedSameDataOtherSeedOtherData) {
    TempDir dir;
    const QString a = dir.file("a.db"), b = dir.file("b.db"), c = dir.file("c.db");
    const sampledb::Counts counts = sampledb::create(a, sampledb::Scale::Small, 7);
    sampledb::create(b, sampledb::Scale::Small, 7);
    sampledb::create(c, sampledb::Scale::Small, 8);
    EXPECT_GE(counts.boxes, 3000);
    EXPECT_EQ(contentDigest(a), contentDigest(b));
    EXPECT_NE(contentDigest(a), contentDigest(c));
}

TEST(SampleDbTest, GeneratedDataKeepsTheFixtureRules) {
    TempDir dir;
    const QString db = dir.file("small.db");
    sampledb::create(db, sampledb::Scale::Small);
    // Each check counts the rows that break one rule, so every expected value here is 0. The
    // "what" text names the rule in the failure message.
    const struct {
        const char* what;
        const char* sql;
        qint64 expected;
    } checks[] = {
        {"every box has its entry lot",
         "SELECT count(*) FROM \"NEXAR_VEN.ITEM_PEDIDO_LOTE\" I WHERE NOT EXISTS (SELECT 1 FROM "
         "\"NEXAR_PCP.LOTE_ENTRADA\" L WHERE L.ID_ITEM_PEDIDO_LOTE = I.ID_ITEM_PEDIDO_LOTE)",
         0},
        {"box numbers end in their plant code",
         "SELECT count(*) FROM \"NEXAR_VEN.ITEM_PEDIDO_LOTE\" I JOIN \"NEXAR_VEN.ITEM_PEDIDO\" T "
         "USING (SEQUENCIAL_ITEM_PEDIDO) JOIN \"NEXAR_VEN.PEDIDO\" P USING (SEQUENCIAL_PEDIDO) "
         "WHERE substr(I.NUMERO_CAIXA, -3) <> CASE P.CODIGO_EMPRESA WHEN 1 THEN '012' WHEN 2 "
         "THEN '045' ELSE '078' END",
         0},
        {"only invoiced orders have invoices",
         "SELECT count(*) FROM \"NEXAR_MAT.NOTA_SAIDA\" N JOIN \"NEXAR_VEN.PEDIDO\" P USING "
         "(SEQUENCIAL_PEDIDO) WHERE P.DATA_FATURAMENTO IS NULL",
         0},
        {"no empty texts (Oracle has none)",
         "SELECT count(*) FROM \"NEXAR_VEN.PEDIDO\" WHERE OBSERVACAO = ''", 0},
        {"dates are stored as day counts",
         "SELECT count(*) FROM \"NEXAR_PCP.LOTE_ENTRADA\" WHERE typeof(DATA_ETIQUETA) NOT IN "
         "('real', 'integer')",
         0},
    };
    for (const auto& c : checks)
        EXPECT_EQ(scalar(db, c.sql), c.expected) << c.what;
    // At least one order must be uninvoiced, or the "only invoiced orders have invoices" check
    // would pass with nothing to test.
    EXPECT_GT(
        scalar(db, "SELECT count(*) FROM \"NEXAR_VEN.PEDIDO\" WHERE DATA_FATURAMENTO IS NULL"), 0);
    EXPECT_GT(scalar(db, "SELECT count(*) FROM \"NEXAR_PCP.QUARTEIO\""), 0);
    // Casting the stored day count to an integer drops the time of day, so this counts distinct
    // movement days. There must be more than 30 of them.
    EXPECT_GT(scalar(db, "SELECT count(DISTINCT CAST(DATA_MOVIMENTACAO AS INTEGER)) FROM "
                         "\"NEXAR_VEN.ITEM_PEDIDO_LOTE\""),
              30);
}

TEST(SampleDbTest, RoleKeepsOnlyTheHashOfItsPassword) {
    TempDir dir;
    const QString db = dir.file("tiny.db");
    sampledb::create(db, sampledb::Scale::Tiny);
    // The raw file bytes are searched, not the tables, so the plaintext password must be absent
    // from every page of the file. The UTF-8 text of its hash must be present.
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains(sampledb::rolePassword().toUtf8()));
    EXPECT_TRUE(bytes.contains(oracle::rolePasswordHash(sampledb::rolePassword()).toUtf8()));
}

// An existing file must make create throw EDatabaseError and keep its bytes unchanged.
TEST(SampleDbTest, RefusesAnExistingFileAndLeavesNothingOnFailure) {
    TempDir dir;
    const QString db = dir.file("erp.db");
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    EXPECT_THROW(sampledb::create(db, sampledb::Scale::Tiny), EDatabaseError);
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));

    // The folder does not exist, so create must fail. After that, no file may remain at the target
    // path or at the same path with ".partial" appended.
    const QString unwritable = dir.file("missing-folder/erp.db");
    EXPECT_THROW(sampledb::create(unwritable, sampledb::Scale::Tiny), EDatabaseError);
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_FALSE(QFile::exists(unwritable + ".partial"));
}

// A report reading for as long as it likes never locks out the ERP's writers.
TEST(SampleDbTest, WritersWorkWhileAReportReads) {
    TempDir dir;
    const QString path = dir.file("erp.db");
    sampledb::create(path, sampledb::Scale::Tiny);
    sqlite3* reader = nullptr;
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    // The journal mode is read first, because in WAL mode a writer can commit while a reader holds
    // an open read.
    sqlite3_prepare_v2(reader, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);

    sqlite3_stmt* report = nullptr;
    sqlite3_prepare_v2(reader, "SELECT * FROM \"NEXAR_VEN.ITEM_PEDIDO_LOTE\"", -1, &report,
                       nullptr);
    // Stepping once leaves the read transaction open on the reader.
    ASSERT_EQ(sqlite3_step(report), SQLITE_ROW) << "the read is open";
    // no waiting at all: the writer must not need the reader to finish
    EXPECT_EQ(sqlite3_exec(writer,
                           "UPDATE \"NEXAR_FIS.EMPRESA\" SET LOGOTIPO = LOGOTIPO "
                           "WHERE CODIGO_EMPRESA = 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(writer);
    sqlite3_finalize(report);
    sqlite3_close(writer);
    sqlite3_close(reader);
}

TEST(SampleDbTest, ScaleNames) {
    // Names match without regard to case or surrounding spaces, as "Bench" and " tiny " show. An
    // unknown name gives an empty optional.
    EXPECT_EQ(sampledb::scaleFromName("Bench"), sampledb::Scale::Bench);
    EXPECT_EQ(sampledb::scaleFromName(" tiny "), sampledb::Scale::Tiny);
    EXPECT_FALSE(sampledb::scaleFromName("huge").has_value());
    // Every scale must survive a round trip through scaleName and back through scaleFromName.
    for (auto s : {sampledb::Scale::Tiny, sampledb::Scale::Small, sampledb::Scale::Bench})
        EXPECT_EQ(sampledb::scaleFromName(sampledb::scaleName(s)), s);
}

} // namespace
} // namespace nexar::test
