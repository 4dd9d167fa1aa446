#pragma once

#include "platform/report/Dataset.h"

#include <QHash>
#include <vector>

namespace nexar::report {

// Rows held in memory: tests, benchmarks and small lists built by the program.
class MemoryDataset : public Dataset {
public:
    explicit MemoryDataset(QStringList columns);

    void addRow(std::vector<Variant> row);
    void reserve(std::size_t rows) { rows_.reserve(rows); }
    std::size_t size() const { return rows_.size(); }

    QStringList columnNames() const override { return columns_; }
    int columnCount() const override { return static_cast<int>(columns_.size()); }
    int columnIndex(const QString& name) const override;
    void first() override { position_ = 0; }
    void next() override;
    bool eof() const override { return position_ >= static_cast<int>(rows_.size()); }
    Variant value(int column) const override;
    int position() const override { return position_; }
    void seek(int position) override { position_ = position; }
    int recordCount() const override { return static_cast<int>(rows_.size()); }

private:
    QStringList columns_;
    QHash<QString, int> index_;
    std::vector<std::vector<Variant>> rows_;
    int position_ = 0;
};

} // namespace nexar::report
