#pragma once

#include <QByteArray>
#include <QFile>

namespace nexar::bench {

// A figure of this process's /proc status in kB ("VmRSS:" resident now, "VmHWM:" peak);
// -1 where the system has none.
inline long processStatusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak ("VmHWM:") again from the resident size now, so a stage's own peak shows.
inline void resetPeakKb() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace nexar::bench
