#pragma once

#include "platform/core/Variant.h"
#include "platform/db/FieldType.h"

#include <QString>

namespace nexar::db {

class Query;

// One column of an open query, read at the query's current row.
class Field {
public:
    Field(Query* query, int index, ColumnInfo info)
        : query_(query), index_(index), info_(std::move(info)) {}

    const QString& name() const { return info_.name; }
    FieldType type() const { return info_.type; }
    int index() const { return index_; }

    Variant value() const;
    bool isNull() const { return value().isNull(); }
    double asFloat() const;
    qint64 asInteger() const { return value().toInt(); }
    double asDateTime() const { return value().toDateTime(); }
    QString asString() const { return value().toString(); }
    QByteArray asBlob() const { return value().toBlob(); }

    // "#,0.000;-#,0.000" for numbers, "DD/MM/YYYY HH:NN" for dates; kept by the query across
    // openings.
    QString displayFormat() const;
    void setDisplayFormat(const QString& format);
    // The value as the user sees it, display format applied.
    QString displayText() const;

private:
    Query* query_;
    int index_;
    ColumnInfo info_;
};

} // namespace nexar::db
