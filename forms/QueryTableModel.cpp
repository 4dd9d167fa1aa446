#include "forms/QueryTableModel.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

namespace nexar::forms {

namespace {

constexpr int kFetchBatch = 256;

} // namespace

QueryTableModel::QueryTableModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent), query_(query) {
    readShape();
}

QString QueryTableModel::fieldName(int column) const {
    return fieldNames_.value(column);
}

void QueryTableModel::readShape() {
    fieldNames_ = query_.isActive() ? query_.fieldNames() : QStringList();
    rows_ = query_.isActive() ? query_.fetchedCount() : 0;
}

void QueryTableModel::refresh() {
    beginResetModel();
    readShape();
    endResetModel();
}

void QueryTableModel::change(const std::function<void(db::Query&)>& body) {
    beginResetModel();
    try {
        body(query_);
    } catch (...) {
        readShape();
        endResetModel();
        throw;
    }
    readShape();
    endResetModel();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fieldNames_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || !query_.isActive())
        return {};
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
        return {};
    // Painting must never throw; a cell that cannot be read stays empty.
    QVariant result;
    nexar::ui::runGuarded(nullptr, [&] {
        db::Field& field = query_.field(index.column());
        if (role == Qt::TextAlignmentRole) {
            if (field.type() == db::FieldType::Float)
                result = QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return;
        }
        result = db::formatValue(query_.valueAt(index.row(), index.column()),
                                 query_.displayFormat(field.name()));
    });
    return result;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fieldNames_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && query_.isActive() && !query_.allFetched();
}

void QueryTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    nexar::ui::runGuarded(nullptr, [&] {
        query_.fetchMore(kFetchBatch);
        const int fetched = query_.fetchedCount();
        if (fetched <= rows_)
            return;
        beginInsertRows({}, rows_, fetched - 1);
        rows_ = fetched;
        endInsertRows();
    });
}

} // namespace nexar::forms
