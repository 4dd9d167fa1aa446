#pragma once

#include <QString>
#include <QStringList>

namespace nexar::demohost {

// What the demo host was asked to do, read from its command line.
struct HostOptions {
    QString database;
    QString odbc; // data source name or connection string; empty: the embedded database
    QString scale;
    QString user;
    int company = 1;
    int language = 1;
    bool modeless = false;
    int smokeMs = -1; // close every window after this long; negative: never
    QString library;
};

// The outcome of reading the command line: options to run with, or a text to print and the exit
// status to leave with (help, or a bad option).
struct ParsedOptions {
    HostOptions options;
    bool run = false;
    int exitCode = 0;
    QString message;
};

// Reads the arguments (the program's name first). Needs no application object, so that help and
// bad options work without a display.
ParsedOptions parseHostOptions(const QStringList& arguments);

} // namespace nexar::demohost
