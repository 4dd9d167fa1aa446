#pragma once

#include "platform/core/Exception.h"

#include <QFile>
#include <QString>
#include <memory>

namespace nexar::output {

// A target no output may be written to: an open database, a folder, a folder that is missing, a
// file without write permission.
class ETargetRefused : public Exception {
public:
    using Exception::Exception;
};

// Files no output may replace or write into, for as long as the object lives: an open database
// (with its journal and write-ahead log). Compared as files, after following links, so another
// name, a relative path or a link leading to the file is recognised.
class ProtectedFile {
public:
    explicit ProtectedFile(const QString& path);
    ~ProtectedFile();
    ProtectedFile(const ProtectedFile&) = delete;
    ProtectedFile& operator=(const ProtectedFile&) = delete;

private:
    int id_ = 0;
};

// The name that means standard output.
inline const QString kStandardOutput = QStringLiteral("-");

// Raises ETargetRefused when path may not be written (see OutputFile); asks nothing of the file
// system beyond looking.
void checkTarget(const QString& path);

// An output written first to a temporary file and put in place by commit(), so that a failure,
// a cancel or an interruption (SIGINT, SIGTERM, SIGHUP remove the temporary) never leaves a
// partial file under the target's name.
// - A regular file, or a name not there yet: the temporary sits in the target's folder under a
//   short hidden name and is renamed over it. A link is followed: the file it leads to is
//   replaced, the link stays.
// - "-": standard output. An existing target that is not a regular file (a FIFO, a device such
//   as /dev/stdout or /dev/null): written into directly once complete, never replaced.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The temporary file, open for writing.
    QFile& device();
    // Its name, for writers that open files by name.
    QString workPath() const;
    // Puts the content in place; raises nexar::Exception naming the target on failure.
    void commit();
    // The target as a message names it: an absolute path, or "standard output".
    QString displayName() const;
    bool toStandardOutput() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace nexar::output
