#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <vector>

namespace nexar::report {

class Dataset;

// A copy of one record of a dataset, as the bands and print events see it. A footer reads the
// last record of its group after the cursor has moved on, hence the copy.
class Record {
public:
    Record() = default;
    Record(const Dataset* dataset, std::vector<Variant> values)
        : dataset_(dataset), values_(std::move(values)) {}
    // Takes the current record of the dataset.
    static Record capture(const Dataset& dataset);

    bool isEmpty() const { return dataset_ == nullptr; }
    const Dataset* dataset() const { return dataset_; }
    // Null on an empty record; raises nexar::Exception for a column the dataset does not have.
    Variant value(const QString& column) const;
    Variant value(int index) const;
    int columnIndex(const QString& column) const;

private:
    const Dataset* dataset_ = nullptr;
    std::vector<Variant> values_;
};

} // namespace nexar::report
