#include "platform/report/Record.h"

#include "platform/core/Exception.h"
#include "platform/report/Dataset.h"

namespace nexar::report {

Record Record::capture(const Dataset& dataset) {
    const int count = dataset.columnCount();
    std::vector<Variant> values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.push_back(dataset.value(i));
    return Record(&dataset, std::move(values));
}

int Record::columnIndex(const QString& column) const {
    if (!dataset_)
        return -1;
    const int index = dataset_->columnIndex(column);
    if (index < 0)
        throw Exception(QStringLiteral("Dataset has no column named %1").arg(column));
    return index;
}

Variant Record::value(const QString& column) const {
    if (!dataset_)
        return {};
    return value(columnIndex(column));
}

Variant Record::value(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size())
        return {};
    return values_[index];
}

} // namespace nexar::report
