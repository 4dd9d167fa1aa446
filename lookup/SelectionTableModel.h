#pragma once

#include "platform/ui/QueryTableModel.h"

#include <QHash>

namespace nexar::lookup {

// The multi-select grid's rows: one column shown as a check box whose ticks stay in this copy
// of the result (never written to the database), and rows drawn in red when their active flag
// column does not read "1".
class SelectionTableModel : public ui::QueryTableModel {
    Q_OBJECT
public:
    explicit SelectionTableModel(db::Query& query, QObject* parent = nullptr);

    // -1 for none. Both are cleared by every reload.
    void setCheckColumn(int column) { checkColumn_ = column; }
    int checkColumn() const { return checkColumn_; }
    void setActiveColumn(int column) { activeColumn_ = column; }

    // The row's tick: the user's edit if any, else the query's value (1 ticked, 0 clear).
    int tick(int row) const;
    void setTick(int row, int tick);
    bool isInactive(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int checkColumn_ = -1;
    int activeColumn_ = -1;
    QHash<int, int> ticks_; // by row
};

} // namespace nexar::lookup
