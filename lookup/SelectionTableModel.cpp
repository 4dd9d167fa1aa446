#include "lookup/SelectionTableModel.h"

#include <QBrush>
#include <QColor>

namespace nexar::lookup {

SelectionTableModel::SelectionTableModel(db::Query& query, QObject* parent)
    : ui::QueryTableModel(query, parent) {
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        ticks_.clear();
        checkColumn_ = -1;
        activeColumn_ = -1;
    });
}

int SelectionTableModel::tick(int row) const {
    if (const auto it = ticks_.constFind(row); it != ticks_.constEnd())
        return *it;
    const Variant v = value(row, checkColumn_);
    if (v.type() == Variant::Type::Number)
        return static_cast<int>(v.toInt());
    return v.toString() == QLatin1String("1") ? 1 : 0;
}

void SelectionTableModel::setTick(int row, int tick) {
    if (checkColumn_ < 0 || row < 0 || row >= rowCount())
        return;
    ticks_.insert(row, tick);
    const QModelIndex cell = index(row, checkColumn_);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

bool SelectionTableModel::isInactive(int row) const {
    return activeColumn_ >= 0 && displayText(row, activeColumn_) != QLatin1String("1");
}

QVariant SelectionTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.column() == checkColumn_) {
        if (role == Qt::CheckStateRole)
            return tick(index.row()) == 1 ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return {};
    }
    if (role == Qt::ForegroundRole)
        return QBrush(isInactive(index.row()) ? QColor(Qt::red) : QColor(Qt::black));
    return ui::QueryTableModel::data(index, role);
}

bool SelectionTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != checkColumn_ || role != Qt::CheckStateRole)
        return false;
    setTick(index.row(), value.toInt() == Qt::Checked ? 1 : 0);
    return true;
}

Qt::ItemFlags SelectionTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = ui::QueryTableModel::flags(index);
    if (index.isValid() && index.column() == checkColumn_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace nexar::lookup
