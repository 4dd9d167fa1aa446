#pragma once

#include "datamodule/DataBaseAlias.h"
#include "platform/core/Variant.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <functional>

class QAction;
class QHBoxLayout;
class QMenu;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace nexar::ui {
class QueryTableModel;
}

namespace nexar::lookup {

// What the lookup dialogs share: the query on "Data_Base" shown in a read-only grid through a
// lazy model, the OK and cancel buttons, Enter to accept and Esc to cancel, and the grid's
// current row as the row the user picks.
class LookupDialogBase : public QDialog {
    Q_OBJECT
public:
    nexar::db::Query Query{datamodule::dataBaseAlias()};
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;

protected:
    LookupDialogBase(const QString& gridName, QWidget* parent);
    ~LookupDialogBase() override;

    // Installs the grid's model; the dialog owns it.
    void setModel(ui::QueryTableModel* model);
    ui::QueryTableModel& model() const { return *model_; }
    QTableView* grid() const { return grid_; }

    QToolButton* addToolButton(const QString& name, const QString& caption,
                               const QString& hint = {});
    QAction* addMenuAction(QMenu* menu, const QString& name, const QString& caption,
                           const QKeySequence& shortcut = {});
    QHBoxLayout* toolbar() const { return toolbar_; }
    QVBoxLayout* body() const { return body_; }

    // Runs a change of the query (default: open it with its statement) as one grid reload,
    // then afterOpen() and the first row current. A failure leaves the query closed.
    void reopen(const std::function<void()>& change = {});
    void closeQuery() noexcept;
    virtual void afterOpen() {}
    // Sizes the shown columns to their titles and contents.
    void fitColumns();

    int currentRow() const;
    void goToRow(int row);
    // The value of a column of the current row; null when the result is empty or closed, a
    // field-index error for a column outside the result.
    Variant currentValue(int column);

    // Enter accepts unless the focus is where it means something else.
    virtual bool enterAccepts() const { return true; }
    virtual void gridDoubleClicked() { accept(); }
    // Shown the grid's (and dialog's) pop-up menu on a right click.
    void setPopupMenu(QWidget* widget, QMenu* menu);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableView* grid_ = nullptr;
    ui::QueryTableModel* model_ = nullptr;
    QHBoxLayout* toolbar_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    static constexpr int kSampledRows = 200; // rows measured for the column widths
    int fittedRows_ = 0;
};

} // namespace nexar::lookup
