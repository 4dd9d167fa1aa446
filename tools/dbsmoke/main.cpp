// Exercises the database layer end to end on a scratch embedded database and prints what it did.
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace nexar;

// Writes one UTF-8 line to standard output.
static void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // An optional first argument names the database file; otherwise smoke.db goes in a temporary
    // folder that QTemporaryDir removes when main returns.
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("smoke.db");
    try {
        db::Database database(QStringLiteral("Data_Base"));
        // The file path reaches the driver through the SERVER NAME parameter.
        database.setParams({QStringLiteral("SERVER NAME=") + path});
        database.open();
        say(QStringLiteral("connected to %1 (%2)").arg(path, database.driverName()));

        // The query names its database with different letter case from the Database above.
        db::Query q(QStringLiteral("data_base"));
        q.setSql({"CREATE TABLE IF NOT EXISTS caixa (numero NUMBER, produto VARCHAR2(40),",
                  "  peso NUMBER, data_embalagem DATE)"});
        q.exec();
        // Emptying the table keeps reruns on the same file at exactly three rows.
        q.setSql({"DELETE FROM caixa"});
        q.exec();
        q.setSql({"INSERT INTO caixa VALUES (:numero, :produto, :peso, :data)"});
        const char* products[] = {"PICANHA BOVINA", "ALCATRA", "COSTELA SUINA"};
        // Inserts boxes 1001 to 1003 weighing 18.25, 36.5 and 54.75.
        for (int i = 1; i <= 3; ++i) {
            q.paramByName("numero").setFloat(1000 + i);
            q.paramByName("produto").setText(QString::fromUtf8(products[i - 1]));
            q.paramByName("peso").setFloat(18.25 * i);
            q.paramByName("data").setDate(datetime::fromParts(2026, 12, i));
            q.exec();
        }
        say(QStringLiteral("inserted 3 boxes"));

        q.setSql({"SELECT numero, produto, peso, data_embalagem FROM caixa",
                  " WHERE peso >= :minimo OR peso >= :minimo ORDER BY numero"});
        // With a minimum of 20, only 1002 and 1003 pass, so two rows are read. The same named
        // parameter appears twice in the SQL but is set once.
        q.paramByName("MINIMO").setFloat(20);
        // A weight of 36.5 displays as "36.500".
        q.setDisplayFormat("PESO", "#,0.000;-#,0.000");
        q.setDisplayFormat("DATA_EMBALAGEM", "DD/MM/YYYY HH:NN");
        q.open();
        for (; !q.eof(); q.next())
            say(QStringLiteral("  box %1  %2  %3 kg  packed %4")
                    .arg(q.fieldByName("NUMERO").asString(), q.fieldByName("produto").asString(),
                         q.fieldByName("peso").displayText(),
                         q.fieldByName("data_embalagem").displayText()));
        say(QStringLiteral("read %1 rows").arg(q.fetchedCount()));
        return 0;
    } catch (const Exception& e) {
        // Any Exception from opening, executing or fetching lands here and is reported on standard
        // error with status 1.
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
