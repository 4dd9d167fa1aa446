#include "platform/report/MemoryDataset.h"

#include "platform/core/Exception.h"

namespace nexar::report {

MemoryDataset::MemoryDataset(QStringList columns) : columns_(std::move(columns)) {
    for (int i = 0; i < columns_.size(); ++i)
        index_.insert(columns_[i].toUpper(), i);
}

void MemoryDataset::addRow(std::vector<Variant> row) {
    if (row.size() != static_cast<std::size_t>(columns_.size()))
        throw Exception(
            QStringLiteral("Row of %1 values for %2 columns").arg(row.size()).arg(columns_.size()));
    rows_.push_back(std::move(row));
}

int MemoryDataset::columnIndex(const QString& name) const {
    return index_.value(name.toUpper(), -1);
}

void MemoryDataset::next() {
    if (!eof())
        ++position_;
}

Variant MemoryDataset::value(int column) const {
    if (eof() || column < 0 || column >= columns_.size())
        return {};
    return rows_[position_][column];
}

} // namespace nexar::report
