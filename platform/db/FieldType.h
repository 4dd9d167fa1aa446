#pragma once

#include <QString>

namespace nexar::oracle {
enum class OType;
}

namespace nexar::db {

enum class FieldType { Unknown, Float, Date, DateTime, Text, Blob };

QString fieldTypeName(FieldType type);

// The field type of a value the Oracle dialect types as type; Unknown when it has none.
FieldType fieldTypeOf(oracle::OType type);

// A result column as the driver describes it.
struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Unknown;
};

} // namespace nexar::db
