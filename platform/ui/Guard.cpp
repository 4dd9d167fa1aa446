#include "platform/ui/Guard.h"

#include "platform/core/Exception.h"

#include <QDebug>

namespace nexar::ui {

namespace {

ExceptionHandler& handlerSlot() {
    static ExceptionHandler handler;
    return handler;
}

void report(QObject* sender, const std::exception& error) noexcept {
    try {
        if (const auto& handler = handlerSlot())
            handler(sender, error);
        else
            qWarning("Unhandled exception: %s", error.what());
    } catch (const std::exception& nested) {
        qWarning("The exception handler failed: %s", nested.what());
    } catch (...) {
        qWarning("The exception handler failed");
    }
}

} // namespace

void setExceptionHandler(ExceptionHandler handler) {
    handlerSlot() = std::move(handler);
}

const ExceptionHandler& exceptionHandler() {
    return handlerSlot();
}

void runGuarded(QObject* sender, const std::function<void()>& body) noexcept {
    try {
        body();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        report(sender, error);
    } catch (...) {
        report(sender, Exception(QStringLiteral("Unknown failure")));
    }
}

} // namespace nexar::ui
