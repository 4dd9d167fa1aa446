#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace nexar {

// Root of the module's failures. The message is what the user or the error dialog sees.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The silent abort: ends a command without any report.
class EAbort : public Exception {
public:
    EAbort();
};

// A failure reported by the database or its driver, worded Oracle style ("ORA-00942: ...").
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// A value that cannot be converted to the type asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Ends a command silently.
[[noreturn]] void abortSilently();

} // namespace nexar
