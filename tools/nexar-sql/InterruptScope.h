#pragma once

#include <csignal>

namespace nexar::db {
class Connection;
}

namespace nexar::sqlconsole {

// While it lives, Ctrl-C stops the statement running on the connection instead of ending the
// program, where the driver can stop one; elsewhere Ctrl-C keeps its usual effect.
class InterruptScope {
public:
    explicit InterruptScope(db::Connection& connection);
    ~InterruptScope();
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

private:
    struct sigaction previous_ {};
    bool installed_ = false;
};

} // namespace nexar::sqlconsole
