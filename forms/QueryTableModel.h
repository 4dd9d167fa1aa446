#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

namespace nexar::db {
class Query;
}

namespace nexar::forms {

// A data grid's view of a query: one column per field (titled with its name), the rows the
// query has fetched, more fetched as the grid scrolls. Cells show the field's display format.
// The query is not owned; after opening or changing it outside change(), call refresh().
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit QueryTableModel(db::Query& query, QObject* parent = nullptr);

    db::Query& query() const { return query_; }

    // The field behind a column as the database names it; empty outside the columns.
    QString fieldName(int column) const;

    // Re-reads the query's fields and rows.
    void refresh();
    // Runs a change of the query (new statement, reopening) as one reset of the grid; the grid
    // follows the query also when the change fails, and the failure goes on to the caller.
    void change(const std::function<void(db::Query&)>& body);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void readShape();

    db::Query& query_;
    QStringList fieldNames_;
    int rows_ = 0;
};

} // namespace nexar::forms
