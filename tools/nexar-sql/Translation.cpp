/*
 * Builds the text --translate prints. oracle::translate runs against the database's SQLite
 * catalogue, and the result is rendered by kind. describe adds one "-- ?N = ..." line per bind, in
 * bind order. A block lists its steps joined by ";" under a savepoint heading. Setting a role
 * shows only the role's name.
 */
#include "tools/nexar-sql/Translation.h"

#include "platform/oracle/translator/Translator.h"

#include <QStringList>

namespace nexar::sqlconsole {

namespace {

using oracle::SqlText;
using oracle::Translation;

QString describe(const SqlText& text) {
    QString out = text.sql;
    // Example: binds "CLI" then kSysdateBind give "-- ?1 = :CLI" and "-- ?2 = SYSDATE, read once
    // per statement".
    for (int i = 0; i < text.binds.size(); ++i)
        out += text.binds[i] == oracle::kSysdateBind
                   ? QStringLiteral("\n-- ?%1 = SYSDATE, read once per statement").arg(i + 1)
                   : QStringLiteral("\n-- ?%1 = :%2").arg(i + 1).arg(text.binds[i]);
    return out;
}

} // namespace

QString describeTranslation(sqlite3* db, const QString& oracleSql) {
    oracle::SqliteCatalog catalog(db);
    const Translation t = oracle::translate(oracleSql, catalog);
    switch (t.kind) {
    case Translation::Kind::SetRole:
        return QStringLiteral("-- enable role %1 (password checked against its hash)").arg(t.role);
    case Translation::Kind::Block: {
        QStringList steps;
        for (const Translation::Step& step : t.steps) {
            // A step with no routine is plain DML; a routine whose argument SQL is empty is called
            // with no row.
            if (step.routine.isEmpty())
                steps << describe(step.dml);
            else if (step.args.sql.isEmpty())
                steps << QStringLiteral("-- call %1").arg(step.routine);
            else
                steps << QStringLiteral("-- call %1 with the row of:\n%2")
                             .arg(step.routine, describe(step.args));
        }
        return QStringLiteral("-- block, run inside one savepoint\n") +
               steps.join(QStringLiteral(";\n")) + QLatin1Char(';');
    }
    case Translation::Kind::Query:
    case Translation::Kind::Dml:
    case Translation::Kind::Ddl:
        break;
    }
    return describe(t.main) + QLatin1Char(';');
}

} // namespace nexar::sqlconsole
