/*
 * Keeps each message also as UTF-8 bytes, so what() returns a lasting pointer.
 */
#include "platform/core/Exception.h"

namespace nexar {

Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

EAbort::EAbort() : Exception(QStringLiteral("Operation aborted")) {}

void abortSilently() {
    throw EAbort();
}

} // namespace nexar
