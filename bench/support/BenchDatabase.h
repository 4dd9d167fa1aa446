#pragma once

#include "bench/support/Progress.h"
#include "platform/core/Exception.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteConnection.h"
#include "sampledb/SampleDb.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace nexar::bench {

// A bench-scale ERP database at path, generated (with a stage line and its figures) when missing.
inline void ensureBenchDatabase(const QString& path) {
    if (QFileInfo::exists(path))
        return;
    stage("generating a bench-scale ERP database");
    QElapsedTimer timer;
    timer.start();
    const sampledb::Counts c = sampledb::create(path, sampledb::Scale::Bench);
    std::printf("generated %s: %lld orders, %lld boxes in %.0f ms\n", path.toUtf8().constData(),
                static_cast<long long>(c.orders), static_cast<long long>(c.boxes),
                timer.nsecsElapsed() / 1e6);
}

// Connects database to the embedded file as the module's session would be: the user logged in
// and the session's date format set. Answers the embedded connection.
inline db::SqliteConnection& logIn(db::Database& database, const QString& path,
                                   const QString& user) {
    database.setParams({QStringLiteral("SERVER NAME=") + path});
    database.open();
    auto* embedded = dynamic_cast<db::SqliteConnection*>(&database.connection());
    if (!embedded)
        throw Exception(QStringLiteral("not an embedded database"));
    embedded->setSessionUser(user);
    db::Query nls{database};
    nls.setSql({QStringLiteral("BEGIN NEXAR.SET_NLS_PARAMETERS; END;")});
    nls.exec();
    return *embedded;
}

} // namespace nexar::bench
