#include "platform/db/FieldType.h"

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

} // namespace nexar::db
