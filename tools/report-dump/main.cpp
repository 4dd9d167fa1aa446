// Prints a layout's pages as text, over rows read from a CSV file (first line: column names,
// fields separated by ';'). Numbers are read with a '.' decimal point.
//   nexar-report-dump layout.json rows.csv [lots=lots.csv ...]
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/report/Generator.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/MemoryDataset.h"
#include "platform/report/TextDump.h"
#include "tools/common/ToolStart.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <map>

using namespace nexar;
using namespace nexar::report;

namespace {

// Reads a ';'-separated file into an in-memory dataset whose columns are named by the first line.
// Each later line must have exactly as many fields as there are columns, or an Exception names the
// file and line.
std::unique_ptr<MemoryDataset> readCsv(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QTextStream in(&file);
    const QStringList columns = in.readLine().split(QLatin1Char(';'));
    auto data = std::make_unique<MemoryDataset>(columns);
    // Counts physical lines, including the header and skipped blank lines, so the line number in
    // an error matches the file.
    int lineNo = 1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        // A blank line adds no row but still advances lineNo.
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() != columns.size())
            throw Exception(QStringLiteral("%1 line %2: %3 fields for %4 columns")
                                .arg(path)
                                .arg(lineNo)
                                .arg(fields.size())
                                .arg(columns.size()));
        std::vector<Variant> row;
        for (const QString& f : fields) {
            bool isNumber = false;
            const double number = f.toDouble(&isNumber);
            // The empty check comes first because an empty field would otherwise fail the number
            // parse and be stored as an empty string. Here it becomes a null Variant instead.
            row.push_back(f.isEmpty() ? Variant() : isNumber ? Variant(number) : Variant(f));
        }
        data->addRow(std::move(row));
    }
    return data;
}

void usage(std::FILE* to) {
    std::fprintf(to, "usage: nexar-report-dump layout.json rows.csv [name=sub.csv ...] "
                     "[--print-date=\"dd/mm/yyyy hh:nn\"]\n");
}

void help() {
    std::fputs("Prints a report layout's pages as text, over rows read from CSV files.\n", stdout);
    usage(stdout);
    std::fputs("\n"
               "  layout.json               the layout file\n"
               "  rows.csv                  the main rows: column names on the first line, fields\n"
               "                            separated by ';', numbers with a '.' decimal point\n"
               "  name=sub.csv              the rows of the data source a sub-report names\n"
               "  --print-date=DATE         the print date and time (default: now)\n"
               "  -h, --help                Displays help on commandline options.\n"
               "  -v, --version             Displays version information.\n",
               stdout);
}

// Looks for the flag at any position, not only the first, so "layout.json -h" still shows help.
// This runs before any Qt object is created.
bool asks(int argc, char** argv, const char* longName, const char* shortName) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], longName) || !std::strcmp(argv[i], shortName))
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (asks(argc, argv, "--help", "-h")) {
        help();
        return 0;
    }
    if (asks(argc, argv, "--version", "-v")) {
        std::puts(tools::versionLine("nexar-report-dump").c_str());
        return 0;
    }
    tools::providePrivateRuntimeDir();
    // Defaults to the offscreen platform so the tool runs without a display. A platform the user
    // has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    // The print date and time of the run: now, unless given.
    double printDateTime = datetime::now();
    const QString dateOption = QStringLiteral("--print-date=");
    // Walks backwards so removeAt does not shift arguments that are still to be visited. Every
    // --print-date= argument is removed. The leftmost one is parsed last, so its value wins.
    for (qsizetype i = args.size() - 1; i > 0; --i) {
        if (!args[i].startsWith(dateOption))
            continue;
        try {
            printDateTime = format::strToDateTime(args[i].mid(dateOption.size()));
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            // An unreadable date exits with 2, the same code as a usage error.
            return 2;
        }
        args.removeAt(i);
    }
    // Index 0 is the program, so the layout and the rows need at least three entries after the
    // date options are removed.
    if (args.size() < 3) {
        usage(stderr);
        return 2;
    }
    try {
        auto layout = loadLayout(args[1]);
        auto rows = readCsv(args[2]);
        std::map<QString, std::unique_ptr<MemoryDataset>> named;
        // sources only points at datasets owned by rows and named. Both live until the end of this
        // block, past the use of generator.
        DataSources sources{rows.get(), {}};
        for (const QString& arg : args.mid(3)) {
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            // A result of -1 means there is no '=', and 0 means the name is empty. Both are
            // rejected.
            if (eq <= 0)
                throw Exception(QStringLiteral("Expected name=file.csv, got %1").arg(arg));
            auto& data = named[arg.left(eq)] = readCsv(arg.mid(eq + 1));
            sources.named.insert(arg.left(eq), data.get());
        }
        Generator generator(*layout, sources, printDateTime);
        QTextStream(stdout) << dumpReport(generator);
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // Load, CSV and generation failures exit with 1, which keeps them apart from the argument
        // errors that exit with 2.
        return 1;
    }
}
