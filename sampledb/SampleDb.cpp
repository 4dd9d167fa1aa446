#include "sampledb/SampleDb.h"

#include "platform/core/Exception.h"
#include "platform/core/RemoveOnInterrupt.h"
#include "platform/oracle/catalog/DatabaseObjects.h"
#include "sampledb/DataGenerator.h"
#include "sampledb/Logo.h"
#include "sampledb/Role.h"
#include "sampledb/SqliteWriter.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

// Resources of a static library need an explicit init, from the global namespace.
static void initResources() {
    Q_INIT_RESOURCE(sampledb);
}

namespace nexar::sampledb {

namespace {

const char* const kSchemaScripts[] = {":/sampledb/ddl/01_tables.sql", ":/sampledb/ddl/02_views.sql",
                                      ":/sampledb/ddl/03_nexar.sql",
                                      ":/sampledb/ddl/04_routines.sql"};

void writeRole(SqliteWriter& writer) {
    Statement role(
        writer.handle(),
        QStringLiteral("INSERT INTO \"NEXAR$ROLES\" (ROLE, PASSWORD_HASH) VALUES (?1, ?2)"));
    role.run({kRoleName, oracle::rolePasswordHash(rolePassword())});
}

// Plants 1 and 3 have a logo; plant 2 has none.
void writeLogos(SqliteWriter& writer) {
    Statement logo(writer.handle(), QStringLiteral("UPDATE \"NEXAR_FIS.EMPRESA\" SET LOGOTIPO = ?1 "
                                                   "WHERE CODIGO_EMPRESA = ?2"));
    logo.run({logoBmp(QColor(0x8B, 0x1A, 0x1A)), 1});
    logo.run({logoBmp(QColor(0x1F, 0x5C, 0x2E)), 3});
}

// The file being built and the files SQLite keeps beside it.
QStringList partialFiles(const QString& partial) {
    return {partial, partial + QStringLiteral("-journal"), partial + QStringLiteral("-wal"),
            partial + QStringLiteral("-shm")};
}

void removeFiles(const QStringList& files) {
    for (const QString& f : files)
        QFile::remove(f);
}

Counts countRows(SqliteWriter& writer) {
    auto count = [&](const char* table) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = QByteArray("SELECT count(*) FROM \"") + table + "\"";
        sqlite3_prepare_v2(writer.handle(), sql.constData(), -1, &stmt, nullptr);
        const qint64 n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        return n;
    };
    return {count("NEXAR_VEN.PEDIDO"), count("NEXAR_VEN.ITEM_PEDIDO_LOTE")};
}

void fill(const QString& path, Scale scale, quint32 seed) {
    SqliteWriter writer(path);
    writer.exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"));
    for (const char* script : kSchemaScripts)
        writer.execResource(QString::fromLatin1(script));
    writer.enforceColumnLimits();
    writeRole(writer);
    writer.execResource(QStringLiteral(":/sampledb/data/reference.sql"));
    writeLogos(writer);
    if (scale == Scale::Tiny)
        writer.execResource(QStringLiteral(":/sampledb/data/tiny.sql"));
    else
        generateMovements(writer, scale, seed);
    writer.exec(QStringLiteral("COMMIT;"));
    // Readers then never lock writers out: a long report leaves the ERP's updates free to run.
    // The setting stays with the file.
    writer.exec(QStringLiteral("PRAGMA journal_mode=WAL;"));
}

} // namespace

std::optional<Scale> scaleFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("tiny"))
        return Scale::Tiny;
    if (n == QLatin1String("small"))
        return Scale::Small;
    if (n == QLatin1String("medium"))
        return Scale::Medium;
    if (n == QLatin1String("bench"))
        return Scale::Bench;
    return std::nullopt;
}

QString scaleName(Scale scale) {
    switch (scale) {
    case Scale::Tiny:
        return QStringLiteral("tiny");
    case Scale::Small:
        return QStringLiteral("small");
    case Scale::Medium:
        return QStringLiteral("medium");
    case Scale::Bench:
        return QStringLiteral("bench");
    }
    return {};
}

Counts create(const QString& path, Scale scale, quint32 seed) {
    initResources();
    if (QFileInfo::exists(path))
        throw EDatabaseError(
            QStringLiteral("%1 already exists; the generator does not overwrite it").arg(path));
    // Built under a temporary name, so that a failure never leaves a usable-looking file; an
    // interrupted run removes it too, and a stale one from a killed run goes first.
    const QString partial = path + QStringLiteral(".partial");
    const QStringList files = partialFiles(partial);
    removeFiles(files);
    {
        const RemoveOnInterrupt cleanup(files);
        try {
            fill(partial, scale, seed);
        } catch (...) {
            removeFiles(files);
            throw;
        }
        if (!QFile::rename(partial, path)) {
            removeFiles(files);
            throw EDatabaseError(QStringLiteral("cannot create %1").arg(path));
        }
    }
    SqliteWriter check(path);
    return countRows(check);
}

} // namespace nexar::sampledb
