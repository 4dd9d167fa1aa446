#pragma once

#include <QString>

namespace nexar::db {

enum class FieldType { Unknown, Float, Date, DateTime, Text, Blob };

QString fieldTypeName(FieldType type);

// A result column as the driver describes it.
struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Unknown;
};

} // namespace nexar::db
