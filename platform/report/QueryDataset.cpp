#include "platform/report/QueryDataset.h"

#include "platform/db/Query.h"

namespace nexar::report {

QStringList QueryDataset::columnNames() const {
    return query_.fieldNames();
}

int QueryDataset::columnCount() const {
    return query_.fieldCount();
}

int QueryDataset::columnIndex(const QString& name) const {
    db::Field* field = query_.findField(name);
    return field ? field->index() : -1;
}

void QueryDataset::first() {
    query_.first();
}

void QueryDataset::next() {
    query_.next();
}

bool QueryDataset::eof() const {
    return query_.eof();
}

Variant QueryDataset::value(int column) const {
    return query_.field(column).value();
}

int QueryDataset::position() const {
    return query_.eof() ? query_.fetchedCount() : query_.recNo() - 1;
}

void QueryDataset::seek(int position) {
    // Rows already fetched are reached directly; beyond them the cursor walks on.
    if (position < query_.fetchedCount()) {
        query_.moveTo(position + 1);
        return;
    }
    query_.first();
    if (query_.fetchedCount() > 0)
        query_.moveTo(query_.fetchedCount());
    while (!query_.eof() && query_.recNo() - 1 < position)
        query_.next();
}

int QueryDataset::recordCount() const {
    return query_.allFetched() ? query_.fetchedCount() : -1;
}

} // namespace nexar::report
