// nexar-sql: runs Oracle statements on an embedded ERP database through the module's database
// layer (so through the Oracle-to-SQLite translation), or creates such a database.
#include "platform/core/Exception.h"
#include "platform/db/Database.h"
#include "platform/db/OdbcConnection.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteConnection.h"
#include "sampledb/SampleDb.h"
#include "tools/nexar-sql/Bindings.h"
#include "tools/nexar-sql/ResultPrinter.h"
#include "tools/nexar-sql/Translation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

using namespace nexar;

namespace {

void say(std::FILE* to, const QString& text) {
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
}

struct Options {
    QString database;
    QString odbc; // a data source or connection string instead of a file
    QStringList statements;
    db::ParamList params;
    sqlconsole::OutputStyle style = sqlconsole::OutputStyle::Table;
    bool translate = false;
    QString user;
};

int generate(const QCommandLineParser& parser) {
    const auto scale = sampledb::scaleFromName(parser.value("scale"));
    if (!scale) {
        say(stderr, QStringLiteral("nexar-sql: unknown scale '%1' (tiny, small, medium or bench)")
                        .arg(parser.value("scale")));
        return 2;
    }
    bool ok = true;
    const quint32 seed =
        parser.isSet("seed") ? parser.value("seed").toUInt(&ok) : sampledb::kDefaultSeed;
    if (!ok) {
        say(stderr, QStringLiteral("nexar-sql: bad seed '%1'").arg(parser.value("seed")));
        return 2;
    }
    const sampledb::Counts counts = sampledb::create(parser.value("generate"), *scale, seed);
    say(stdout, QStringLiteral("%1: %2 orders, %3 boxes (scale %4, seed %5)")
                    .arg(parser.value("generate"))
                    .arg(counts.orders)
                    .arg(counts.boxes)
                    .arg(sampledb::scaleName(*scale))
                    .arg(seed));
    return 0;
}

QString readStatementText(const QCommandLineParser& parser) {
    if (parser.isSet("file")) {
        QFile file(parser.value("file"));
        if (!file.open(QIODevice::ReadOnly))
            throw EConvertError(QStringLiteral("cannot read %1").arg(parser.value("file")));
        return QString::fromUtf8(file.readAll());
    }
    const QStringList args = parser.positionalArguments().mid(parser.isSet("odbc") ? 0 : 1);
    if (!args.isEmpty())
        return args.join(QLatin1Char(' '));
    QTextStream in(stdin);
    return in.readAll();
}

Options readOptions(const QCommandLineParser& parser) {
    Options o;
    o.odbc = parser.value("odbc");
    if (o.odbc.isEmpty())
        o.database = parser.positionalArguments().value(0);
    o.statements = sqlconsole::splitStatements(readStatementText(parser));
    if (parser.isSet("tsv"))
        o.style = sqlconsole::OutputStyle::Tsv;
    o.translate = parser.isSet("translate");
    o.user = parser.value("user");
    const std::pair<const char*, sqlconsole::BindKind> kinds[] = {
        {"p", sqlconsole::BindKind::Guess},
        {"t", sqlconsole::BindKind::Text},
        {"d", sqlconsole::BindKind::Date},
        {"n", sqlconsole::BindKind::Null}};
    for (const auto& [option, kind] : kinds)
        for (const QString& binding : parser.values(option))
            sqlconsole::applyBinding(o.params, kind, binding);
    return o;
}

int run(const Options& o) {
    if (o.translate) {
        const auto connection = db::SqliteConnection::open(o.database);
        for (const QString& statement : o.statements)
            say(stdout, sqlconsole::describeTranslation(connection->handle(), statement));
        return 0;
    }
    db::Database database{QStringLiteral("Data_Base")};
    if (!o.odbc.isEmpty())
        database.setDriverName(QStringLiteral("ODBC"));
    database.setParams({QStringLiteral("SERVER NAME=") + (o.odbc.isEmpty() ? o.database : o.odbc)});
    database.open();
    if (!o.user.isEmpty()) {
        if (auto* embedded = dynamic_cast<db::SqliteConnection*>(&database.connection()))
            embedded->setSessionUser(o.user.toUpper());
        if (auto* odbc = dynamic_cast<db::OdbcConnection*>(&database.connection()))
            odbc->setSessionUser(o.user.toUpper());
    }
    for (const QString& statement : o.statements) {
        db::Query query{QStringLiteral("Data_Base")};
        query.setSql(statement.split(QLatin1Char('\n')));
        for (const db::Param& p : o.params.all())
            query.params().byName(p.name()) = p;
        if (sqlconsole::returnsRows(statement)) {
            query.open();
            sqlconsole::printRows(query, o.style, stdout);
        } else {
            const qint64 changed = query.exec();
            if (o.style == sqlconsole::OutputStyle::Table)
                say(stdout, QStringLiteral("(%1 row%2 affected)")
                                .arg(changed)
                                .arg(changed == 1 ? "" : "s"));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs Oracle SQL on an embedded ERP database, or creates one.\n"
        "SQL comes from the arguments after DATABASE, from --file, or from standard input;\n"
        "a line holding only / separates statements."));
    parser.addHelpOption();
    parser.addPositionalArgument("DATABASE", "the embedded database file (none with --odbc)");
    parser.addPositionalArgument("SQL", "the statement (optional)", "[SQL...]");
    parser.addOptions({
        {{"p", "param"}, "bind NAME to a number, or to text when not a number", "NAME=value"},
        {{"t", "text"}, "bind NAME to text", "NAME=value"},
        {{"d", "date"}, "bind NAME to a date (dd/mm/yyyy [hh:mm[:ss]])", "NAME=date"},
        {{"n", "null"}, "bind NAME to null", "NAME"},
        {{"f", "file"}, "read the SQL from a file", "FILE"},
        {"tsv", "print rows as tab-separated values"},
        {"translate", "print the SQLite text of each statement instead of running it"},
        {{"u", "user"}, "the session's database user", "NAME"},
        {"odbc",
         "run on an ODBC data source instead of a file: a data source name, or a connection "
         "string (a SQLite one loads libnexar_oracle_sqlite.so with LoadExt=)",
         "SOURCE"},
        {"generate", "create a database at PATH and exit", "PATH"},
        {"scale", "size of the generated database: tiny, small, medium or bench", "SCALE", "tiny"},
        {"seed", "seed of the generated data", "N"},
    });
    parser.process(app);
    try {
        if (parser.isSet("generate"))
            return generate(parser);
        if (parser.positionalArguments().isEmpty() && !parser.isSet("odbc")) {
            say(stderr, QStringLiteral("nexar-sql: no database file given (see --help)"));
            return 2;
        }
        if (parser.isSet("odbc") && parser.isSet("translate")) {
            say(stderr, QStringLiteral("nexar-sql: --translate reads a database file, not --odbc"));
            return 2;
        }
        const Options options = readOptions(parser);
        if (options.statements.isEmpty()) {
            say(stderr, QStringLiteral("nexar-sql: no statement given"));
            return 2;
        }
        return run(options);
    } catch (const Exception& e) {
        say(stderr, QStringLiteral("nexar-sql: ") + e.message());
        return 1;
    }
}
