#pragma once

#include "reports/shipping/FilterState.h"

#include <QStringList>

class QCommandLineParser;

namespace nexar::reportcli {

enum class Output { Pdf, Dump, Printer, Xlsx, Find };

// What a command line asks of one shipping report run.
struct RunOptions {
    QString database;
    QString odbc; // data source name or connection string, instead of the database file
    QString user = QStringLiteral("GERENTE");
    int language = 1;
    shipping::FilterState state;
    bool nameGiven = false;
    Output output = Output::Dump;
    QString target; // PDF, workbook or text path ("-" for standard output), or printer name;
                    // with Find, the text to look for
    bool quiet = false;
};

// "--dump" takes its file name only when one follows: alone it means standard output, as before.
QStringList withDumpTarget(QStringList arguments);
// Declares every option: one per filter of the window, plus session and output.
void addOptions(QCommandLineParser& parser);
// Reads the options; raises nexar::EConvertError naming a bad value. Codes are whole numbers;
// periods are "FROM..TO" in dd/mm/yyyy (with hh:mm for the movement period).
RunOptions readOptions(const QCommandLineParser& parser);

} // namespace nexar::reportcli
