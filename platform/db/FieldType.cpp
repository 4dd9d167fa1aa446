#include "platform/db/FieldType.h"

#include "platform/oracle/catalog/Catalog.h"

namespace nexar::db {

QString fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Text:
        return QStringLiteral("String");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    case FieldType::Unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

FieldType fieldTypeOf(oracle::OType type) {
    switch (type) {
    case oracle::OType::Number:
        return FieldType::Float;
    case oracle::OType::Text:
        return FieldType::Text;
    case oracle::OType::Date:
        return FieldType::DateTime;
    case oracle::OType::Blob:
        return FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

} // namespace nexar::db
