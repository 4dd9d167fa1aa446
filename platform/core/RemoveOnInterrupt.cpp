#include "platform/core/RemoveOnInterrupt.h"

#include <QFile>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace nexar {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr std::size_t kPathMax = 4096;
constexpr int kSlots = 16;

// Filled before a handler can see them; the handler only reads them (unlink is
// async-signal-safe). A slot past gUsed is never read.
char gPaths[kSlots][kPathMax];
volatile sig_atomic_t gUsed = 0;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount];

void onSignal(int signal) {
    for (int i = 0; i < gUsed; ++i)
        if (gPaths[i][0])
            ::unlink(gPaths[i]);
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signal)
            sigaction(signal, &gPrevious[i], nullptr);
    raise(signal);
}

void install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], nullptr, &gPrevious[i]);
        // nohup and the like asked for the signal to be ignored: nothing to clean up then
        gInstalled[i] = gPrevious[i].sa_handler != SIG_IGN;
        if (gInstalled[i])
            sigaction(kSignals[i], &action, nullptr);
    }
}

void uninstall() {
    for (int i = 0; i < kSignalCount; ++i)
        if (gInstalled[i])
            sigaction(kSignals[i], &gPrevious[i], nullptr);
}

} // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const QStringList& paths) : first_(gUsed) {
    if (first_ == 0)
        install();
    for (const QString& path : paths) {
        const QByteArray file = QFile::encodeName(path);
        if (gUsed >= kSlots || static_cast<std::size_t>(file.size()) >= kPathMax)
            continue;
        std::memcpy(gPaths[gUsed], file.constData(), static_cast<std::size_t>(file.size()) + 1);
        gUsed = gUsed + 1;
        ++count_;
    }
}

RemoveOnInterrupt::~RemoveOnInterrupt() {
    gUsed = first_;
    for (int i = first_; i < first_ + count_; ++i)
        gPaths[i][0] = '\0';
    if (first_ == 0)
        uninstall();
}

} // namespace nexar
