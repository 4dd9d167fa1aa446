#pragma once

#include <QStringList>

namespace nexar {

// While alive, an interruption of the process (SIGINT, SIGTERM, SIGHUP) first deletes the files
// being built, then lets the signal go on as it would have (the handler found before, or the
// default: the process ends). Scopes nest and end in reverse order; each holds a few paths.
// Signals the process ignores stay ignored. Made and ended on one thread.
class RemoveOnInterrupt {
public:
    explicit RemoveOnInterrupt(const QStringList& paths);
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
    RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;

private:
    int first_ = 0; // the first slot this scope holds
    int count_ = 0;
};

} // namespace nexar
