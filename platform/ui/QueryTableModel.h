#pragma once

#include "platform/core/Variant.h"

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

namespace nexar::db {
class Query;
}

namespace nexar::ui {

// A read-only table over an open query for item views. Rows come through the query's lazy
// cursor: the model offers what the query has fetched and asks for more only when the view
// scrolls to the end (canFetchMore / fetchMore), so a large result costs what is shown.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFetchBatch = 64;

    explicit QueryTableModel(db::Query& query, QObject* parent = nullptr);

    db::Query& query() const { return *query_; }
    // The field behind a column as the database names it; empty outside the columns.
    QString fieldName(int column) const;

    // Runs a change of the query (open, close, new statement) as a model reset, also when the
    // change fails, so views never see a half-changed result.
    void reload(const std::function<void()>& change);
    // Fetches every remaining row into the view.
    void fetchAll();
    // Shows the rows the query fetched on its own since the last reload.
    void showFetchedRows();

    // The value of a shown row; null outside the shown rows.
    Variant value(int row, int column) const;
    QString displayText(int row, int column) const;
    // A header title in place of the column name until the next reload; empty clears it.
    void setTitle(int column, const QString& title);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    db::Query* query_;
    int shownRows_ = 0;
    QHash<int, QString> titles_;
};

} // namespace nexar::ui
