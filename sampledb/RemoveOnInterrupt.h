#pragma once

#include <QString>

namespace nexar::sampledb {

// While alive, an interruption of the process (SIGINT, SIGTERM, SIGHUP) first deletes the file
// being built and its SQLite journal, then ends the process as the signal would have. One at a
// time; the previous handlers come back when it goes.
class RemoveOnInterrupt {
public:
    explicit RemoveOnInterrupt(const QString& path);
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
    RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;

    // The file and its journal, as the handler removes them.
    static void removeFiles(const QString& path);
};

} // namespace nexar::sampledb
