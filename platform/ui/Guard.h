#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <utility>

namespace nexar::ui {

// The application-wide exception handler: receives the object where the failure surfaced and
// the exception. The silent abort never reaches it.
using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;

void setExceptionHandler(ExceptionHandler handler);
const ExceptionHandler& exceptionHandler();

// Runs one slot or event handler of a module window. Exceptions stop here: EAbort is dropped,
// every other one goes to the installed handler (or to qWarning when there is none). Nothing
// ever crosses the Qt event loop, not even a failure of the handler itself.
void runGuarded(QObject* sender, const std::function<void()>& body) noexcept;

// connect() whose slot runs inside runGuarded.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context, Slot slot) {
    return QObject::connect(
        sender, signal, context, [sender, slot = std::move(slot)](auto&&... args) {
            runGuarded(sender, [&] { slot(std::forward<decltype(args)>(args)...); });
        });
}

} // namespace nexar::ui
