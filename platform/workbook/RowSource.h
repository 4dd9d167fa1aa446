#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <vector>

namespace nexar::db {
class Query;
}

namespace nexar::workbook {

// How a column's values land in cells.
enum class ColumnKind { Float, Integer, Date, DateTime, Text };

struct Column {
    QString name; // the header: the field's display name
    ColumnKind kind = ColumnKind::Text;
};

// Rows to export, read once from the first to the last.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::vector<Column> columns() const = 0;
    // Moves to the first row; false when there is none.
    virtual bool first() = 0;
    // Moves to the next row; false past the last.
    virtual bool next() = 0;
    virtual Variant value(int column) const = 0;
    // The value as the column displays it.
    virtual QString displayText(int column) const = 0;
};

// The rows of an open query, with its fields' types and display formats. Reading leaves the
// query at its end.
class QueryRowSource : public RowSource {
public:
    explicit QueryRowSource(db::Query& query) : query_(query) {}

    std::vector<Column> columns() const override;
    bool first() override;
    bool next() override;
    Variant value(int column) const override;
    QString displayText(int column) const override;

private:
    db::Query& query_;
};

} // namespace nexar::workbook
