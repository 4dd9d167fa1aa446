#pragma once

#include <QApplication>
#include <QCursor>

namespace nexar::ui {

// The hourglass for the length of a scope, restored also when the scope ends by an exception.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace nexar::ui
