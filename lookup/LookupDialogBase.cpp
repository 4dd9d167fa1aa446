#include "lookup/LookupDialogBase.h"

#include "platform/ui/Guard.h"
#include "platform/ui/QueryTableModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace nexar::lookup {

LookupDialogBase::LookupDialogBase(const QString& gridName, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QHBoxLayout;
    layout->addLayout(toolbar_);
    body_ = new QVBoxLayout;
    layout->addLayout(body_, 1);

    B_OK = addToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, [this](bool) { accept(); });
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this](bool) { reject(); });

    grid_ = new QTableView(this);
    grid_->setObjectName(gridName);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSortingEnabled(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setSectionsClickable(true);
    ui::connectGuarded(grid_, &QTableView::doubleClicked, this,
                       [this](const QModelIndex&) { gridDoubleClicked(); });
}

LookupDialogBase::~LookupDialogBase() {
    // The model reads the query: it goes first.
    grid_->setModel(nullptr);
    delete model_;
}

void LookupDialogBase::setModel(ui::QueryTableModel* model) {
    model_ = model;
    grid_->setModel(model);
    // The first rows arrive as the grid fetches them: they count for the widths too.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (fittedRows_ < kSampledRows)
            fitColumns();
    });
}

QToolButton* LookupDialogBase::addToolButton(const QString& name, const QString& caption,
                                             const QString& hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(75);
    toolbar_->insertWidget(toolbar_->count(), button);
    return button;
}

QAction* LookupDialogBase::addMenuAction(QMenu* menu, const QString& name, const QString& caption,
                                         const QKeySequence& shortcut) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

void LookupDialogBase::setPopupMenu(QWidget* widget, QMenu* menu) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
}

void LookupDialogBase::reopen(const std::function<void()>& change) {
    model_->reload([&] {
        if (change)
            change();
        else
            Query.open();
    });
    afterOpen();
    // After the grid's own layout of the new rows, so sizing does not stand in its way.
    QTimer::singleShot(0, this, [this] { fitColumns(); });
    goToRow(0);
}

void LookupDialogBase::fitColumns() {
    // Titles and the rows fetched so far decide, measured without asking the view to lay out
    // (which would fetch on its own); a long text column stays within the grid so the others
    // remain in sight.
    constexpr int kPadding = 16;
    const QFontMetrics cells(grid_->font());
    const QFontMetrics titles(grid_->horizontalHeader()->font());
    const int widest = std::max(80, grid_->viewport()->width() * 2 / 3);
    const int rows = std::min(model_->rowCount(), kSampledRows);
    fittedRows_ = rows;
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (grid_->isColumnHidden(column))
            continue;
        const QString title = model_->headerData(column, Qt::Horizontal).toString();
        int width = titles.horizontalAdvance(title) + 2 * kPadding;
        for (int row = 0; row < rows; ++row)
            width = std::max(width,
                             cells.horizontalAdvance(model_->displayText(row, column)) + kPadding);
        grid_->setColumnWidth(column, std::min(width, widest));
    }
}

void LookupDialogBase::closeQuery() noexcept {
    try {
        model_->reload([this] { Query.close(); });
    } catch (...) {
        // closing releases only what the query holds; nothing is left to report
    }
}

int LookupDialogBase::currentRow() const {
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void LookupDialogBase::goToRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    int column = 0;
    while (column < model_->columnCount() && grid_->isColumnHidden(column))
        ++column;
    if (column >= model_->columnCount())
        return;
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(grid_->currentIndex());
}

Variant LookupDialogBase::currentValue(int column) {
    if (!Query.isActive() || Query.isEmpty())
        return {};
    Query.field(column); // the field-index error for a column outside the result
    Query.moveTo(currentRow() + 1);
    return Query.field(column).value();
}

void LookupDialogBase::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (enterAccepts())
            ui::runGuarded(this, [this] { accept(); });
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace nexar::lookup
