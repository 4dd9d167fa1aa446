#include "HostOptions.h"

#include "tools/common/ToolStart.h"

#include <QCommandLineParser>
#include <QDir>

namespace nexar::demohost {

namespace {

constexpr int kBadOption = 2;

void addOptions(QCommandLineParser& cli) {
    cli.setApplicationDescription(QStringLiteral("Demo ERP host for the shipping report module"));
    cli.addHelpOption();
    cli.addVersionOption();
    cli.addOptions({
        {"db", "Embedded ERP database file (made when missing).", "path",
         QDir::current().filePath(QStringLiteral("nexar-demo.db"))},
        {"odbc",
         "Connect through ODBC instead: a data source name, or a connection string "
         "(a SQLite data source loads libnexar_oracle_sqlite.so with LoadExt=).",
         "source"},
        {"scale", "Scale of a new database: tiny, small, medium or bench.", "scale", "small"},
        {"user", "Database user of the session.", "user", "GERENTE"},
        {"company", "Current company of the session.", "code", "1"},
        {"language", "Interface language: 1 Portuguese, 2 Spanish, 3 English.", "n", "1"},
        {"modeless", "Open the report window without blocking; the run ends when the module's "
                     "last window closes."},
        {"smoke", "Close every window after this many milliseconds.", "ms"},
        {"library",
         "The module library to load: a path, or a file name looked for beside the tools' "
         "libraries.",
         "path", QStringLiteral(NEXAR_MODULE_FILE)},
    });
}

// Without an application object Qt's help names no program; put its name back.
QString helpText(const QCommandLineParser& cli, const QString& program) {
    QString text = cli.helpText();
    text.replace(QStringLiteral("<executable_name>"), program);
    return text;
}

ParsedOptions refuse(const QString& message) {
    ParsedOptions parsed;
    parsed.exitCode = kBadOption;
    parsed.message = QStringLiteral("nexar-demo-host: %1 (see --help)").arg(message);
    return parsed;
}

bool readNumber(const QCommandLineParser& cli, const char* name, int& number) {
    bool ok = false;
    number = cli.value(QLatin1String(name)).toInt(&ok);
    return ok;
}

} // namespace

ParsedOptions parseHostOptions(const QStringList& arguments) {
    QCommandLineParser cli;
    addOptions(cli);
    if (!cli.parse(arguments))
        return refuse(cli.errorText());
    if (cli.isSet(QStringLiteral("help")) || cli.isSet(QStringLiteral("help-all"))) {
        ParsedOptions parsed;
        parsed.message = helpText(cli, arguments.value(0, QStringLiteral("nexar-demo-host")));
        return parsed;
    }
    if (cli.isSet(QStringLiteral("version"))) {
        ParsedOptions parsed;
        parsed.message = QString::fromStdString(tools::versionLine("nexar-demo-host"));
        return parsed;
    }
    if (!cli.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'").arg(cli.positionalArguments()[0]));

    ParsedOptions parsed;
    HostOptions& o = parsed.options;
    o.database = cli.value(QStringLiteral("db"));
    o.scale = cli.value(QStringLiteral("scale"));
    o.odbc = cli.value(QStringLiteral("odbc"));
    o.user = cli.value(QStringLiteral("user"));
    o.modeless = cli.isSet(QStringLiteral("modeless"));
    o.library = cli.value(QStringLiteral("library"));
    if (!readNumber(cli, "company", o.company))
        return refuse(QStringLiteral("--company takes a number"));
    if (!readNumber(cli, "language", o.language))
        return refuse(QStringLiteral("--language takes a number"));
    if (cli.isSet(QStringLiteral("smoke")) &&
        (!readNumber(cli, "smoke", o.smokeMs) || o.smokeMs < 0))
        return refuse(QStringLiteral("--smoke takes a number of milliseconds"));
    parsed.run = true;
    return parsed;
}

} // namespace nexar::demohost
