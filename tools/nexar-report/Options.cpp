#include "tools/nexar-report/Options.h"

#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "reports/shipping/Filters.h"

#include <QCommandLineParser>
#include <cmath>

namespace nexar::reportcli {

namespace {

qint64 wholeNumber(const QString& option, const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("--%1: \"%2\" is not a whole number").arg(option, text));
    return value;
}

double moment(const QString& option, const QString& text, bool withTime) {
    try {
        const double days = format::strToDateTime(text.trimmed());
        return withTime ? days : std::floor(days);
    } catch (const Exception&) {
        throw EConvertError(QStringLiteral("--%1: \"%2\" is not a date (dd/mm/yyyy%3)")
                                .arg(option, text, withTime ? " hh:mm" : ""));
    }
}

shipping::DateRange period(const shipping::FilterRow& row, const QString& text) {
    const QString option = QLatin1String(row.name);
    const bool withTime = row.value == shipping::FilterValue::Moments;
    const qsizetype dots = text.indexOf(QStringLiteral(".."));
    if (dots < 0)
        throw EConvertError(
            QStringLiteral("--%1: expected FROM..TO, got \"%2\"").arg(option, text));
    return {true, moment(option, text.left(dots), withTime),
            moment(option, text.mid(dots + 2), withTime)};
}

} // namespace

QStringList withDumpTarget(QStringList arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            break;
        if (arguments[i] != QLatin1String("--dump") && arguments[i] != QLatin1String("-dump"))
            continue;
        const bool valueFollows =
            i + 1 < arguments.size() && (arguments[i + 1] == QLatin1String("-") ||
                                         !arguments[i + 1].startsWith(QLatin1Char('-')));
        if (!valueFollows)
            arguments[i] = QStringLiteral("--dump=-");
    }
    return arguments;
}

void addOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"db", "Embedded ERP database file.", "FILE"},
        {"odbc",
         "Run through ODBC instead: a data source name, or a connection string (a SQLite data "
         "source loads libnexar_oracle_sqlite.so with LoadExt=). The password comes from its PWD, "
         "NEXAR_DB_PASSWORD, or a prompt at a terminal.",
         "SOURCE"},
        {"user", "The session's database user (default GERENTE).", "NAME"},
        {"company", "Company (plant) code (default 1).", "N"},
        {"language", "Host language: 1 Portuguese, 2 Spanish, 3 English.", "N"},
        {"kind", "analitico (default) or sintetico.", "KIND"},
        {"break", "Synthetic break: linha (default) or pedido.", "BREAK"},
        {"observacao", "Print the orders' observations."},
        {"rastreabilidade", "Print the traceability code instead of the expiry date."},
        {"nome", "Report name printed as its title (default after the kind).", "TEXT"},
        {"pdf", "Write the report to a PDF file (- for standard output).", "FILE"},
        {"dump",
         "Print the report's pages as text (the default output), to FILE or, without FILE or "
         "with -, to standard output.",
         "FILE"},
        {"printer", "Print on the named printer.", "NAME"},
        {"xlsx", "Write the report's rows to a workbook, with typed cells (- for standard output).",
         "FILE"},
        {"find",
         "Print the page and line of every place TEXT is printed (case and accents aside) "
         "instead of an output; exit status 0 when found, 1 when not.",
         "TEXT"},
        {{"q", "quiet"}, "No progress line."},
    });
    for (const shipping::FilterRow& row : shipping::filterRows()) {
        const QString value = row.code   ? QStringLiteral("N")
                              : row.text ? QStringLiteral("TEXT")
                                         : QStringLiteral("FROM..TO");
        parser.addOption({QLatin1String(row.name), QLatin1String(row.help), value});
    }
}

RunOptions readOptions(const QCommandLineParser& parser) {
    RunOptions o;
    o.database = parser.value("db");
    o.odbc = parser.value("odbc");
    if (o.database.isEmpty() && o.odbc.isEmpty())
        throw EConvertError(QStringLiteral("--db: the ERP database file is required (or --odbc)"));
    if (!o.database.isEmpty() && !o.odbc.isEmpty())
        throw EConvertError(QStringLiteral("choose one of --db and --odbc"));
    if (parser.isSet("user"))
        o.user = parser.value("user").toUpper();
    if (parser.isSet("language"))
        o.language = static_cast<int>(wholeNumber("language", parser.value("language")));
    shipping::FilterState& s = o.state;
    s.empresa = parser.isSet("company")
                    ? static_cast<double>(wholeNumber("company", parser.value("company")))
                    : 1;
    const QString kind = parser.value("kind").toLower();
    if (kind == QLatin1String("sintetico"))
        s.kind = shipping::ReportKind::Sintetico;
    else if (!kind.isEmpty() && kind != QLatin1String("analitico"))
        throw EConvertError(QStringLiteral("--kind: analitico or sintetico, got \"%1\"").arg(kind));
    const QString quebra = parser.value("break").toLower();
    if (quebra == QLatin1String("pedido"))
        s.quebra = shipping::Quebra::Pedido;
    else if (!quebra.isEmpty() && quebra != QLatin1String("linha"))
        throw EConvertError(QStringLiteral("--break: linha or pedido, got \"%1\"").arg(quebra));
    for (const shipping::FilterRow& row : shipping::filterRows()) {
        const QString name = QLatin1String(row.name);
        if (!parser.isSet(name))
            continue;
        const QString value = parser.value(name);
        if (row.code)
            s.*row.code = {true, wholeNumber(name, value), {}};
        else if (row.text)
            s.*row.text = {true, value};
        else
            s.*row.period = period(row, value);
    }
    s.imprimirObservacao = parser.isSet("observacao");
    s.codRastreabilidade = parser.isSet("rastreabilidade");
    o.nameGiven = parser.isSet("nome");
    s.nomeRelatorio = o.nameGiven ? parser.value("nome") : shipping::defaultReportName(s.kind);
    // As in the window, where a production order makes the report analytic and the synthetic
    // kind clears the box number.
    for (const shipping::FilterRow& row : shipping::filterRows())
        if (row.analyticOnly && row.on(s) && s.synthetic())
            throw EConvertError(QStringLiteral("--%1: %2")
                                    .arg(QLatin1String(row.name), QLatin1String(row.analyticOnly)));
    const int outputs = (parser.isSet("pdf") ? 1 : 0) + (parser.isSet("printer") ? 1 : 0) +
                        (parser.isSet("dump") ? 1 : 0) + (parser.isSet("xlsx") ? 1 : 0) +
                        (parser.isSet("find") ? 1 : 0);
    if (outputs > 1)
        throw EConvertError(
            QStringLiteral("choose one of --pdf, --printer, --xlsx, --dump and --find"));
    if (parser.isSet("find")) {
        o.output = Output::Find;
        o.target = parser.value("find");
        if (o.target.trimmed().isEmpty())
            throw EConvertError(QStringLiteral("--find: nothing to look for"));
    } else if (parser.isSet("pdf")) {
        o.output = Output::Pdf;
        o.target = parser.value("pdf");
    } else if (parser.isSet("xlsx")) {
        o.output = Output::Xlsx;
        o.target = parser.value("xlsx");
    } else if (parser.isSet("printer")) {
        o.output = Output::Printer;
        o.target = parser.value("printer");
    } else {
        o.target = parser.isSet("dump") ? parser.value("dump") : QStringLiteral("-");
    }
    o.quiet = parser.isSet("quiet");
    return o;
}

} // namespace nexar::reportcli
