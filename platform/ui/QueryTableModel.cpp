#include "platform/ui/QueryTableModel.h"

#include "platform/core/Format.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

namespace nexar::ui {

QueryTableModel::QueryTableModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent), query_(&query) {}

void QueryTableModel::reload(const std::function<void()>& change) {
    beginResetModel();
    titles_.clear();
    try {
        change();
    } catch (...) {
        shownRows_ = query_->isActive() ? query_->fetchedCount() : 0;
        endResetModel();
        throw;
    }
    shownRows_ = query_->isActive() ? query_->fetchedCount() : 0;
    endResetModel();
}

void QueryTableModel::fetchAll() {
    if (!query_->isActive())
        return;
    while (!query_->allFetched())
        query_->fetchMore(1024);
    showFetchedRows();
}

void QueryTableModel::showFetchedRows() {
    const int fetched = query_->isActive() ? query_->fetchedCount() : 0;
    if (fetched <= shownRows_)
        return;
    beginInsertRows({}, shownRows_, fetched - 1);
    shownRows_ = fetched;
    endInsertRows();
}

Variant QueryTableModel::value(int row, int column) const {
    if (!query_->isActive() || row < 0 || row >= shownRows_ || column < 0 ||
        column >= query_->fieldCount())
        return {};
    return query_->valueAt(row, column);
}

QString QueryTableModel::displayText(int row, int column) const {
    const Variant v = value(row, column);
    if (v.isNull())
        return {};
    return format::formatValue(v, query_->displayFormat(query_->field(column).name()));
}

QString QueryTableModel::fieldName(int column) const {
    if (!query_->isActive() || column < 0 || column >= query_->fieldCount())
        return {};
    return query_->field(column).name();
}

void QueryTableModel::setTitle(int column, const QString& title) {
    titles_.insert(column, title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !query_->isActive() ? 0 : query_->fieldCount();
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const db::FieldType type = query_->field(index.column()).type();
        if (type == db::FieldType::Float)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return {};
    if (titles_.contains(section))
        return titles_.value(section);
    if (!query_->isActive() || section < 0 || section >= query_->fieldCount())
        return {};
    return query_->field(section).name();
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() || !query_->isActive())
        return false;
    return shownRows_ < query_->fetchedCount() || !query_->allFetched();
}

void QueryTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !query_->isActive())
        return;
    // Called by views from the event loop: a driver failure goes to the error handler.
    ui::runGuarded(this, [this] {
        if (shownRows_ >= query_->fetchedCount())
            query_->fetchMore(kFetchBatch);
        showFetchedRows();
    });
}

} // namespace nexar::ui
