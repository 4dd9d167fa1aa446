#include "sampledb/RemoveOnInterrupt.h"

#include <QFile>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace nexar::sampledb {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kPathMax = 4096;

// Filled before the handlers go in; the handler only reads them (unlink is async-signal-safe).
char gFile[kPathMax];
char gJournal[kPathMax];
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];

const char* const kJournalSuffix = "-journal";

void onSignal(int signal) {
    if (gFile[0])
        ::unlink(gFile);
    if (gJournal[0])
        ::unlink(gJournal);
    struct sigaction dflt {};
    dflt.sa_handler = SIG_DFL;
    sigemptyset(&dflt.sa_mask);
    sigaction(signal, &dflt, nullptr);
    raise(signal);
}

void copyPath(char* to, const QByteArray& from) {
    to[0] = '\0';
    if (static_cast<std::size_t>(from.size()) < kPathMax)
        std::memcpy(to, from.constData(), static_cast<std::size_t>(from.size()) + 1);
}

} // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    copyPath(gFile, file);
    copyPath(gJournal, file + kJournalSuffix);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &action, &gPrevious[i]);
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    gFile[0] = gJournal[0] = '\0';
}

void RemoveOnInterrupt::removeFiles(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QLatin1String(kJournalSuffix));
}

} // namespace nexar::sampledb
