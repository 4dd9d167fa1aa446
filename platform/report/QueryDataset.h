#pragma once

#include "platform/report/Dataset.h"

namespace nexar::db {
class Query;
}

namespace nexar::report {

// The engine's view of an open query; the query keeps its lazy fetching.
class QueryDataset : public Dataset {
public:
    explicit QueryDataset(db::Query& query) : query_(query) {}

    QStringList columnNames() const override;
    int columnCount() const override;
    int columnIndex(const QString& name) const override;
    void first() override;
    void next() override;
    bool eof() const override;
    Variant value(int column) const override;
    int position() const override;
    void seek(int position) override;
    int recordCount() const override;

private:
    db::Query& query_;
};

} // namespace nexar::report
