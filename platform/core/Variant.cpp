#include "platform/core/Variant.h"

#include "platform/core/Exception.h"
#include "platform/core/Format.h"

#include <cmath>

namespace nexar {

Variant Variant::dateTime(double days) {
    Variant v;
    v.value_ = DateTimeValue{days};
    return v;
}

Variant::Type Variant::type() const {
    switch (value_.index()) {
    case 1:
        return Type::Number;
    case 2:
        return Type::DateTime;
    case 3:
        return Type::Text;
    case 4:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

double Variant::toDouble() const {
    switch (type()) {
    case Type::Null:
        return 0.0;
    case Type::Number:
        return std::get<double>(value_);
    case Type::DateTime:
        return std::get<DateTimeValue>(value_).days;
    case Type::Text:
        return format::strToFloat(std::get<QString>(value_));
    case Type::Blob:
        break;
    }
    throw EConvertError(
        QStringLiteral("Could not convert variant of type (Blob) into type (Double)"));
}

qint64 Variant::toInt() const {
    const double d = toDouble();
    if (type() == Type::Text && d != std::trunc(d))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(toString()));
    return static_cast<qint64>(std::llround(d));
}

double Variant::toDateTime() const {
    if (type() == Type::Text)
        return format::strToDateTime(std::get<QString>(value_));
    return toDouble();
}

QString Variant::toString() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Number:
        return format::floatToStr(std::get<double>(value_));
    case Type::DateTime:
        return format::dateTimeToStr(std::get<DateTimeValue>(value_).days);
    case Type::Text:
        return std::get<QString>(value_);
    case Type::Blob:
        return QString::fromLatin1(std::get<QByteArray>(value_));
    }
    return {};
}

QByteArray Variant::toBlob() const {
    if (type() == Type::Blob)
        return std::get<QByteArray>(value_);
    return toString().toUtf8();
}

bool Variant::operator==(const Variant& other) const {
    return value_ == other.value_;
}

} // namespace nexar
