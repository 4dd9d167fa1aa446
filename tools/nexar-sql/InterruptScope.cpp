/*
 * While an InterruptScope lives, SIGINT calls interrupt() on the connection held in a process-wide
 * atomic pointer. The destructor puts the previous handler back and clears the pointer. A driver
 * that cannot interrupt leaves SIGINT untouched.
 */
#include "tools/nexar-sql/InterruptScope.h"

#include "platform/db/Connection.h"

#include <atomic>

namespace nexar::sqlconsole {

namespace {

// Atomic because the signal handler reads it at any moment while the main thread sets and clears
// it.
std::atomic<db::Connection*> running{nullptr};

void onInterrupt(int) {
    if (db::Connection* connection = running.load())
        connection->interrupt();
}

} // namespace

InterruptScope::InterruptScope(db::Connection& connection) {
    if (!connection.canInterrupt())
        return;
    running.store(&connection);
    struct sigaction stop {};
    stop.sa_handler = onInterrupt;
    sigemptyset(&stop.sa_mask);
    installed_ = sigaction(SIGINT, &stop, &previous_) == 0;
}

InterruptScope::~InterruptScope() {
    if (!installed_)
        return;
    sigaction(SIGINT, &previous_, nullptr);
    running.store(nullptr);
}

} // namespace nexar::sqlconsole
