// nexar-report: the shipping conference report without a window, on the same pipeline as the
// report window (filter state, statements, layouts, print events), to a PDF, a printer or text.
#include "datamodule/DataBaseAlias.h"
#include "datamodule/SessionUtils.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/OutputFile.h"
#include "platform/core/TerminalText.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Generator.h"
#include "platform/report/PrinterOutput.h"
#include "platform/report/QueryDataset.h"
#include "platform/report/TextDump.h"
#include "platform/report/TextSearch.h"
#include "platform/workbook/TypedWorkbook.h"
#include "reports/shipping/CompanyMode.h"
#include "reports/shipping/DescriptionLookups.h"
#include "reports/shipping/FilterChecks.h"
#include "reports/shipping/LineList.h"
#include "reports/shipping/ShippingLayouts.h"
#include "reports/shipping/ShippingRun.h"
#include "sampledb/HostSession.h"
#include "tools/common/ToolStart.h"
#include "tools/nexar-report/OdbcLogin.h"
#include "tools/nexar-report/Options.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QTextStream>
#include <cstdio>

using namespace nexar;

namespace {

// Exit statuses a script can tell apart.
enum Status { Done = 0, Failed = 1, Usage = 2, Refused = 3, NothingToPrint = 4 };

// Standard output is named in words; any other target is made absolute, so the line that reports
// what was written names the file wherever the tool was started from.
QString targetName(const QString& target) {
    return target == output::kStandardOutput ? QStringLiteral("standard output")
                                             : QFileInfo(target).absoluteFilePath();
}

// Text is adapted by terminal::forStream for the stream it goes to. The flush after each line
// keeps messages on stdout and stderr in the order they were said when both reach one terminal.
void say(std::FILE* to, const QString& text) {
    std::fputs(terminal::forStream(to, text).toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// A progress line for long runs, at most twice a second.
report::ProgressCallback progressLine(bool quiet, QElapsedTimer& clock, bool& shown) {
    // The callback holds clock and shown by reference, so both must outlive it. Through shown, the
    // caller learns that a "\r" progress line is still open and needs a newline before anything
    // else is printed. It returns true in every case.
    return [quiet, &clock, &shown](const report::Generator& g) {
        // Calls less than 500 ms after the last printed line print nothing. For example, a call at
        // 300 ms is skipped; a call at 600 ms prints and restarts the clock.
        if (quiet || clock.elapsed() < 500)
            return true;
        clock.restart();
        shown = true;
        // The leading "\r" overwrites the previous progress line instead of adding a new one.
        std::fprintf(stderr, "\rnexar-report: page %d, %d rows read", g.pagesDone(),
                     g.recordsRead());
        std::fflush(stderr);
        return true;
    };
}

// Where the line that names what was written goes: never into the output itself.
std::FILE* doneLineStream(const reportcli::RunOptions& o) {
    // When the report itself goes to standard output, the closing line goes to stderr so it cannot
    // mix into the data.
    return o.target == output::kStandardOutput ? stderr : stdout;
}

void writeText(const QString& target, const QString& text) {
    // Standard output gets the text through forStream and no commit; only a file target goes
    // through OutputFile.
    if (target == output::kStandardOutput) {
        QTextStream(stdout) << terminal::forStream(stdout, text);
        return;
    }
    output::OutputFile file(target);
    const QByteArray utf8 = text.toUtf8();
    // A short write throws before commit() is reached, so a partly written report is never
    // committed.
    if (file.device().write(utf8) != utf8.size())
        throw Exception(
            QStringLiteral("Cannot write %1: %2").arg(target, file.device().errorString()));
    file.commit();
}

// One line per match, "page<TAB>printed line", as each page is made: nothing is kept.
int find(const reportcli::RunOptions& o, report::Generator& generator) {
    // Pages are taken one at a time from the generator and searched as they come. Progress is
    // offered after each page.
    const report::TextFinder finder(o.target);
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    const report::ProgressCallback progress = progressLine(o.quiet, clock, shown);
    int found = 0;
    while (auto page = generator.nextPage()) {
        for (const report::TextMatch& match : finder.find(*page)) {
            // The progress line on stderr ends without a newline, so it is closed before a match
            // is printed, and the match starts a fresh line.
            if (shown) {
                std::fputc('\n', stderr);
                shown = false;
            }
            say(stdout, QStringLiteral("%1\t%2").arg(match.page).arg(match.line));
            ++found;
        }
        progress(generator);
    }
    if (shown)
        std::fputc('\n', stderr);
    // A script can test the result: status 0 when at least one line matched, 1 when none did.
    return found > 0 ? Done : Failed;
}

// Xlsx and Find never reach this point, because run handles both earlier; their case only
// completes the switch.
int render(const reportcli::RunOptions& o, report::Generator& generator) {
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    const report::ProgressCallback progress = progressLine(o.quiet, clock, shown);
    switch (o.output) {
    case reportcli::Output::Dump:
        // The dump is built whole as one string before anything is written, and no progress
        // callback is passed to it.
        writeText(o.target, report::dumpReport(generator));
        break;
    case reportcli::Output::Pdf:
        report::printToPdf(generator, o.target, progress);
        break;
    case reportcli::Output::Xlsx:
    case reportcli::Output::Find:
        break;
    case reportcli::Output::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(o.target);
        // An unknown printer name gives an invalid QPrinter, which is refused before any page is
        // made.
        if (!printer.isValid())
            throw Exception(QStringLiteral("No printer named \"%1\".").arg(o.target));
        report::printToPrinter(generator, printer, progress);
        break;
    }
    }
    if (shown)
        std::fputc('\n', stderr);
    // Only a PDF, or a dump into a file, gets the "path: N pages" line. A printer run, or a dump
    // on standard output, prints no such line.
    if (o.output == reportcli::Output::Pdf ||
        (o.output == reportcli::Output::Dump && o.target != output::kStandardOutput))
        say(doneLineStream(o),
            QStringLiteral("%1: %2 pages").arg(targetName(o.target)).arg(generator.pagesDone()));
    return Done;
}

// Steps run in this order: the target check, the host login, attaching the database, parameter
// sync, filter checks, loading descriptions, opening the queries, then the output. Each later step
// needs the session or the state that the earlier steps set up.
int run(reportcli::RunOptions& o) {
    // A target that will be refused is refused before the database is touched.
    const output::ProtectedFile erpFile(o.odbc.isEmpty() ? o.database
                                                         : reportcli::databaseFileOf(o.odbc));
    // Printer and Find have no output file, so only the other outputs have their target checked,
    // and this happens before any connection is opened.
    if (o.output != reportcli::Output::Printer && o.output != reportcli::Output::Find)
        output::checkTarget(o.target);
    // Logged in as the ERP logs its users in, so the same visibility rules apply.
    const reportcli::RunnerSession host(o);
    // Under the alias the session utilities reach, as the host's data module registers it.
    db::Database database(datamodule::dataBaseAlias());
    // The host session's connection is attached to the aliased Database, so statements made
    // through it run inside that login.
    database.attach(host.kind(), host.handle());
    // The host's parameter rows are the module's to take, as at DBSync.
    datamodule::SincronizaParametros();

    // s refers to the options' own filter state, so the values loaded below are written back into
    // o.
    shipping::FilterState& s = o.state;
    // A filter combination that checkFilters rejects ends with status 3, before any query is
    // opened.
    if (const auto problem = shipping::checkFilters(s)) {
        say(stderr, problem->message);
        return Refused;
    }
    s.filtroDigitacaoPedido = shipping::loadFiltroDigitacaoPedido(database, s.empresa);
    s.empresaRazaoSocial = shipping::companyListText(database, s.empresa);
    shipping::describeCodes(s);

    shipping::ShippingLayouts layouts(shipping::PrintReaders::session(database));
    db::Query expedicao(database);
    db::Query resumo(database);
    // Pages go out one after the other and are never made again: no row needs keeping.
    expedicao.setUniDirectional(true);
    try {
        // A run with no rows ends with status 4. A line-list error thrown while opening ends with
        // status 3, like refused filters.
        const shipping::RunResult result = shipping::openShippingRun(s, layouts, expedicao, resumo);
        if (!result.hasRows) {
            say(stderr, result.message());
            return NothingToPrint;
        }
    } catch (const shipping::ELineListError& e) {
        say(stderr, e.message());
        return Refused;
    }
    if (o.output == reportcli::Output::Xlsx) {
        // The workbook is written straight from the main query, without layouts or the summary.
        // The count it returns is reported as rows.
        const qint64 written = workbook::writeTypedWorkbook(expedicao, o.target);
        say(doneLineStream(o),
            QStringLiteral("%1: %2 rows").arg(targetName(o.target)).arg(written));
        return Done;
    }
    report::QueryDataset rows(expedicao);
    report::QueryDataset summary(resumo);
    // The main query feeds the layout's main band, and the summary is reachable under the name
    // "resumo". The generator takes the layout chosen for s.kind and the current time.
    report::DataSources sources;
    sources.main = &rows;
    sources.named.insert(QStringLiteral("resumo"), &summary);
    report::Generator generator(layouts.forKind(s.kind), sources, datetime::now());
    if (o.output == reportcli::Output::Find)
        return find(o, generator);
    return render(o, generator);
}

} // namespace

int main(int argc, char** argv) {
    tools::providePrivateRuntimeDir();
    // Reports need no display; a printer needs none either.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QT_QPA_PLATFORM default above must be set before this constructor, which picks the
    // platform plugin.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The shipping conference report of an ERP database, without a window.\n"
        "Exit status: 0 done, 1 failure, 2 bad option, 3 filters refused, 4 nothing to print; "
        "with --find, 0 found and 1 not found."));
    parser.addHelpOption();
    parser.addVersionOption();
    reportcli::addOptions(parser);
    // withDumpTarget rewrites a bare "--dump" before parsing, so a following name is taken as its
    // file only when one is given.
    if (!parser.parse(reportcli::withDumpTarget(app.arguments()))) {
        say(stderr, QStringLiteral("nexar-report: ") + parser.errorText());
        return Usage;
    }
    if (parser.isSet("help")) {
        say(stdout, parser.helpText());
        return Done;
    }
    if (parser.isSet("version")) {
        say(stdout, QString::fromStdString(tools::versionLine("nexar-report")));
        return Done;
    }
    reportcli::RunOptions options;
    try {
        // A value that readOptions rejects ends with status 2, the same status as an unknown
        // option.
        options = reportcli::readOptions(parser);
    } catch (const Exception& e) {
        say(stderr, QStringLiteral("nexar-report: ") + e.message());
        return Usage;
    }
    // The interface language is applied before run, so every number and date formatted during the
    // report follows it.
    format::followInterfaceLanguage(options.language);
    try {
        return run(options);
    } catch (const Exception& e) {
        say(stderr, QStringLiteral("nexar-report: ") + e.message());
        return Failed;
    } catch (const std::exception& e) {
        say(stderr, QStringLiteral("nexar-report: ") + QString::fromUtf8(e.what()));
        return Failed;
    }
}
