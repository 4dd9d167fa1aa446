#include "platform/workbook/RowSource.h"

#include "platform/db/Query.h"

namespace nexar::workbook {

namespace {

ColumnKind kindOf(db::FieldType type) {
    switch (type) {
    case db::FieldType::Float:
        return ColumnKind::Float;
    case db::FieldType::Date:
        return ColumnKind::Date;
    case db::FieldType::DateTime:
        return ColumnKind::DateTime;
    default:
        return ColumnKind::Text;
    }
}

} // namespace

std::vector<Column> QueryRowSource::columns() const {
    std::vector<Column> result;
    for (int i = 0; i < query_.fieldCount(); ++i) {
        const db::Field& f = query_.field(i);
        result.push_back({f.name(), kindOf(f.type())});
    }
    return result;
}

bool QueryRowSource::first() {
    query_.first();
    return !query_.eof();
}

bool QueryRowSource::next() {
    query_.next();
    return !query_.eof();
}

Variant QueryRowSource::value(int column) const {
    return query_.field(column).value();
}

QString QueryRowSource::displayText(int column) const {
    return query_.field(column).displayText();
}

} // namespace nexar::workbook
