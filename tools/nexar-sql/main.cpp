// nexar-sql: runs Oracle statements on an embedded ERP database through the module's database
// layer (so through the Oracle-to-SQLite translation), or creates such a database. Without SQL
// it reads statements from standard input, or at a terminal offers an interactive prompt.
#include "platform/core/Exception.h"
#include "platform/core/TerminalText.h"
#include "platform/db/SqliteConnection.h"
#include "sampledb/SampleDb.h"
#include "tools/common/ToolStart.h"
#include "tools/nexar-sql/Bindings.h"
#include "tools/nexar-sql/ConsoleLoop.h"
#include "tools/nexar-sql/ConsoleSession.h"
#include "tools/nexar-sql/EditLines.h"
#include "tools/nexar-sql/InterruptScope.h"
#include "tools/nexar-sql/LineSource.h"
#include "tools/nexar-sql/ResultPrinter.h"
#include "tools/nexar-sql/TableList.h"
#include "tools/nexar-sql/Translation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace nexar;
using namespace nexar::sqlconsole;

namespace {

// Messages pass through terminal::forStream for the target stream before a line break ends them.
void say(std::FILE* to, const QString& text) {
    std::fputs(terminal::forStream(to, text).toUtf8().constData(), to);
    std::fputc('\n', to);
}

struct Options {
    SessionOptions session;
    QStringList scripts; // each ends its last statement: -e values, the SQL arguments, the file
    // Filled from -p, -t, -d and -n by readOptions.
    db::ParamList params;
    OutputStyle style = OutputStyle::Table;
    bool translate = false;
};

// Handles --generate on its own. A bad scale or a seed that is not a number returns 2 before
// anything is created. Without --seed, sampledb::kDefaultSeed is used.
int generate(const QCommandLineParser& parser) {
    const auto scale = sampledb::scaleFromName(parser.value("scale"));
    if (!scale) {
        say(stderr, QStringLiteral("nexar-sql: unknown scale '%1' (tiny, small, medium or bench)")
                        .arg(parser.value("scale")));
        return 2;
    }
    bool ok = true;
    // toUInt runs only when --seed is set, so ok stays true otherwise.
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

// What a bad combination of options is, if any.
QString refusal(const QCommandLineParser& parser) {
    // Without --odbc the first positional argument is the database file, so one must be given.
    if (parser.positionalArguments().isEmpty() && !parser.isSet("odbc"))
        return QStringLiteral("no database file given (see --help)");
    if (parser.isSet("odbc") && parser.isSet("translate"))
        return QStringLiteral("--translate reads a database file, not --odbc");
    if (parser.isSet("bare") && parser.isSet("company"))
        return QStringLiteral("--company belongs to the ERP log-in, which --bare leaves out");
    // Checked here so readOptions can call toInt without checking; main turns any refusal into
    // status 2.
    bool ok = true;
    if (parser.isSet("company"))
        parser.value("company").toInt(&ok);
    if (!ok)
        return QStringLiteral("--company takes a whole number");
    return {};
}

QStringList readScripts(const QCommandLineParser& parser) {
    QStringList scripts = parser.values("execute");
    // With --odbc every positional argument is SQL; otherwise the first is the database and is
    // skipped. Example: "nexar-sql erp.db select 1 from dual" gives the script "select 1 from
    // dual".
    const QStringList args = parser.positionalArguments().mid(parser.isSet("odbc") ? 0 : 1);
    if (!args.isEmpty())
        scripts << args.join(QLatin1Char(' '));
    if (parser.isSet("file")) {
        QFile file(parser.value("file"));
        // An unreadable file raises EConvertError, which main reports with status 1.
        if (!file.open(QIODevice::ReadOnly))
            throw EConvertError(QStringLiteral("cannot read %1").arg(parser.value("file")));
        scripts << QString::fromUtf8(file.readAll());
    }
    return scripts;
}

Options readOptions(const QCommandLineParser& parser) {
    Options o;
    o.session.odbc = parser.value("odbc");
    if (o.session.odbc.isEmpty())
        o.session.database = parser.positionalArguments().value(0);
    o.session.user = parser.value("user");
    o.session.bare = parser.isSet("bare");
    if (parser.isSet("company"))
        o.session.company = parser.value("company").toInt();
    o.scripts = readScripts(parser);
    if (parser.isSet("tsv"))
        o.style = OutputStyle::Tsv;
    o.translate = parser.isSet("translate");
    // Bindings are applied kind by kind in this order, not in the order they stood on the command
    // line.
    const std::pair<const char*, BindKind> kinds[] = {{"p", BindKind::Guess},
                                                      {"t", BindKind::Text},
                                                      {"d", BindKind::Date},
                                                      {"n", BindKind::Null}};
    for (const auto& [option, kind] : kinds)
        for (const QString& binding : parser.values(option))
            applyBinding(o.params, kind, binding);
    return o;
}

// SQL given on the command line, else a person at a terminal, else a script on standard input.
std::unique_ptr<LineSource> openInput(const Options& o) {
    // Scripts are joined with a '/' line between them, so each one ends its last statement.
    // Example: -e "select 1 from dual" -e "select 2 from dual" gives "select 1 from
    // dual\n/\nselect 2 from dual", where the '/' line ends the first statement.
    if (!o.scripts.isEmpty())
        return std::make_unique<TextLines>(o.scripts.join(QStringLiteral("\n/\n")));
    // At a terminal, input gets line editing and a history file; otherwise standard input is read
    // as a stream.
    if (::isatty(STDIN_FILENO))
        return std::make_unique<EditLines>(EditLines::defaultHistoryFile());
    return std::make_unique<StreamLines>(stdin);
}

// No ConsoleSession and no ERP log-in here: the file is opened directly through SqliteConnection,
// and each statement only goes to describeTranslation, never to the database. refusal has already
// ruled out --odbc.
int translate(const Options& o, LineSource& in) {
    const auto connection = db::SqliteConnection::open(o.session.database);
    sqlite3* handle = connection->handle();
    // The first handler takes each complete statement, the second the pattern of a table-listing
    // command. Both capture by reference and are used only while the loop below runs.
    ConsoleActions actions{
        [&](const QString& statement) { say(stdout, describeTranslation(handle, statement)); },
        [&](const QString& pattern) {
            printTable(tableListing(matching(embeddedTables(handle), pattern)), o.style, stdout);
        }};
    return ConsoleLoop(in, actions, stdout, stderr).run();
}

int run(const Options& o, LineSource& in) {
    // Constructing the session opens the database and logs in; a failure raises nexar::Exception,
    // which main reports with status 1.
    ConsoleSession session(o.session);
    if (in.interactive())
        say(stdout, QStringLiteral("Connected to %1. Statements end with ';' or a '/' line; "
                                   "help lists the commands.")
                        .arg(session.description()));
    ConsoleActions actions{
        [&](const QString& statement) {
            // at the prompt Ctrl-C stops the statement, not the session
            std::optional<InterruptScope> stoppable;
            // Only interactive input installs the scope; a script keeps Ctrl-C's usual effect. The
            // optional destroys the scope when the lambda returns, which restores the earlier
            // handler before the next prompt.
            if (in.interactive())
                stoppable.emplace(session.connection());
            session.run(statement, o.params, o.style, stdout);
        },
        [&](const QString& pattern) { session.listTables(pattern, o.style, stdout); }};
    // The loop's result is the program's exit status.
    return ConsoleLoop(in, actions, stdout, stderr).run();
}

} // namespace

int main(int argc, char** argv) {
    tools::providePrivateRuntimeDir();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QLatin1String(tools::productVersion()));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs Oracle SQL on an embedded ERP database, or creates one.\n"
        "SQL comes from -e, from the arguments after DATABASE, from --file, or else from\n"
        "standard input; at a terminal, an interactive prompt with line editing and history\n"
        "(~/.nexar_sql_history, or NEXAR_SQL_HISTORY) takes it.\n"
        "A statement ends with ';' at the end of a line, or with a line holding only /;\n"
        "a PL/SQL block (BEGIN ... END;) ends only with /. Each -e ends its statement.\n"
        "Between statements: tables [PATTERN] (or \\d, .tables), help, exit (or quit).\n"
        "The session logs in as the ERP does (user, role, date format DD/MM/YYYY, company);\n"
        "--bare keeps Oracle's defaults instead (DD-MON-RR dates, no role, no company).\n"
        "Exit status: 0 done; 1 a statement failed (the rest is not run); 2 no database or no\n"
        "statement given, or options that do not go together."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("DATABASE", "the embedded database file (none with --odbc)");
    parser.addPositionalArgument("SQL", "statements, joined by blanks (optional)", "[SQL...]");
    parser.addOptions({
        {{"e", "execute"}, "run SQL (repeatable; each ends its statement)", "SQL"},
        {{"p", "param"}, "bind NAME to a number, or to text when not a number", "NAME=value"},
        {{"t", "text"}, "bind NAME to text", "NAME=value"},
        {{"d", "date"}, "bind NAME to a date (dd/mm/yyyy [hh:mm[:ss]])", "NAME=date"},
        {{"n", "null"}, "bind NAME to null", "NAME"},
        {{"f", "file"}, "read the SQL from a file", "FILE"},
        {"tsv", "print rows as tab-separated values"},
        {"translate", "print the SQLite text of each statement instead of running it"},
        {{"u", "user"},
         QStringLiteral("the session's database user (an ERP session's default: %1)")
             .arg(QLatin1String(kDefaultErpUser)),
         "NAME"},
        {{"c", "company"}, "the ERP session's current company (default 1)", "N"},
        {"bare", "no ERP log-in: Oracle's default session (dates DD-MON-RR, no role, no company)"},
        {"odbc",
         "run on an ODBC data source instead of a file: a data source name, or a connection "
         "string (a SQLite one loads libnexar_oracle_sqlite.so with LoadExt=)",
         "SOURCE"},
        {"generate", "create a database at PATH and exit", "PATH"},
        {"scale", "size of the generated database: tiny, small, medium or bench", "SCALE", "tiny"},
        {"seed", "seed of the generated data", "N"},
    });
    // process() handles --help, --version and unknown options itself and exits the program for
    // them.
    parser.process(app);
    try {
        // Checked first, so --generate ignores the database, the SQL arguments and every refusal
        // check.
        if (parser.isSet("generate"))
            return generate(parser);
        if (const QString problem = refusal(parser); !problem.isEmpty()) {
            say(stderr, QStringLiteral("nexar-sql: ") + problem);
            return 2;
        }
        const Options options = readOptions(parser);
        const std::unique_ptr<LineSource> input = openInput(options);
        return options.translate ? translate(options, *input) : run(options, *input);
    } catch (const Exception& e) {
        say(stderr, QStringLiteral("nexar-sql: ") + e.message());
        return 1;
    }
}
