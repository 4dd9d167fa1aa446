#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

namespace nexar {

// A nullable value as read from a result column or bound to a statement: null, a number, a
// date-time (days since 1899-12-30), a text or a binary value.
class Variant {
public:
    enum class Type { Null, Number, DateTime, Text, Blob };

    Variant() = default;
    Variant(double number) : value_(number) {}
    Variant(int number) : value_(static_cast<double>(number)) {}
    Variant(qint64 number) : value_(static_cast<double>(number)) {}
    Variant(const QString& text) : value_(text) {}
    Variant(const char* text) : value_(QString::fromUtf8(text)) {}
    Variant(const QByteArray& blob) : value_(blob) {}

    static Variant null() { return {}; }
    static Variant dateTime(double days);

    Type type() const;
    bool isNull() const { return type() == Type::Null; }

    // Conversions raise EConvertError where the value has no such reading; null reads as 0 or "".
    double toDouble() const;
    qint64 toInt() const;
    double toDateTime() const;
    QString toString() const;
    QByteArray toBlob() const;

    bool operator==(const Variant& other) const;

private:
    struct DateTimeValue {
        double days;
        bool operator==(const DateTimeValue&) const = default;
    };
    std::variant<std::monostate, double, DateTimeValue, QString, QByteArray> value_;
};

} // namespace nexar
