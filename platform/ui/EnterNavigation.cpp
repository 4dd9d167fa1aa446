#include "platform/ui/EnterNavigation.h"

#include "platform/ui/Guard.h"
#include "platform/ui/KeyChar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

namespace nexar::ui {

namespace {

QTableView* enclosingGrid(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<QTableView*>(w))
            return grid;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool takesTabFocus(const QWidget* w, const QWidget* window) {
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !w->focusProxy() && w->isEnabled() && w->isVisibleTo(window);
}

// The control Enter works on: the application's focus when it is in the window.
QWidget* focusedControl(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window)
        return focus;
    return window->focusWidget();
}

bool isStrictAncestor(const QWidget* ancestor, const QWidget* widget) {
    return widget && widget != ancestor && ancestor->isAncestorOf(widget);
}

} // namespace

EnterTarget enterTargetOf(const QWidget* focused) {
    if (!focused)
        return EnterTarget::Control;
    if (qobject_cast<const QTextEdit*>(focused) || qobject_cast<const QPlainTextEdit*>(focused))
        return EnterTarget::Memo;
    if (enclosingGrid(const_cast<QWidget*>(focused)))
        return EnterTarget::Grid;
    if (qobject_cast<const QPushButton*>(focused))
        return EnterTarget::Button;
    return EnterTarget::Control;
}

EnterNavigation::EnterNavigation(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("EnterNavigation"));
    // Keys reach the focused control first; only an application filter sees them before it.
    qApp->installEventFilter(this);
}

EnterNavigation::~EnterNavigation() {
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void EnterNavigation::setEscapeButton(QAbstractButton* button) {
    QPointer<QAbstractButton> target(button);
    escape_ = [target] {
        if (target)
            target->click();
    };
}

void EnterNavigation::setEscapeAction(std::function<void()> action) {
    escape_ = std::move(action);
}

void EnterNavigation::handleEnter(QChar& key) {
    if (key != QChar(keys::Enter) || !window_)
        return;
    QWidget* focus = focusedControl(window_);
    switch (enterTargetOf(focus)) {
    case EnterTarget::Control:
        key = QChar();
        focusNext(window_);
        break;
    case EnterTarget::Grid:
        nextGridColumn(enclosingGrid(focus));
        break;
    case EnterTarget::Memo:
        break;
    case EnterTarget::Button:
        key = QChar();
        static_cast<QPushButton*>(focus)->click();
        break;
    }
}

void EnterNavigation::focusNext(QWidget* window) {
    if (!window)
        return;
    QWidget* start = focusedControl(window);
    if (!start)
        start = window;
    // The chain is a ring; the bound only guards against a broken one.
    const qsizetype bound = window->findChildren<QWidget*>().size() + 1;
    QWidget* w = start->nextInFocusChain();
    for (qsizetype i = 0; w && w != start && i < bound; ++i, w = w->nextInFocusChain()) {
        if (takesTabFocus(w, window)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void EnterNavigation::nextGridColumn(QTableView* grid) {
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model)
        return;
    const QModelIndex root = grid->rootIndex();
    if (model->rowCount(root) == 0 || model->columnCount(root) == 0)
        return;
    const QHeaderView* header = grid->horizontalHeader();
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int visual = current.isValid() ? header->visualIndex(current.column()) : -1;
    const int count = header->count();
    for (int step = 1; step <= count; ++step) {
        const int logical = header->logicalIndex((visual + step) % count);
        if (header->isSectionHidden(logical))
            continue;
        grid->setCurrentIndex(model->index(row, logical, root));
        return;
    }
}

bool EnterNavigation::belongsToWindow(QObject* object) const {
    return window_ && object->isWidgetType() && static_cast<QWidget*>(object)->window() == window_;
}

bool EnterNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || forwarding_ || !belongsToWindow(watched))
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    auto* target = static_cast<QWidget*>(watched);
    const QChar original = keyChar(*keyEvent);

    // A key the focused control passed on climbs to its parents; the dialog must not take an
    // Enter already dealt with here as a press of its default button.
    if (isStrictAncestor(target, QApplication::focusWidget()))
        return target == window_ && original == QChar(keys::Enter);

    // The handlers may close and delete the window, and this filter with it: they run from
    // copies, and a target gone meanwhile must not receive the key.
    const QPointer<QWidget> alive(target);
    const QPointer<QWidget> window = window_;
    if (original == QChar(keys::Escape) && escape_) {
        const auto escape = escape_;
        runGuarded(window, escape);
        return true;
    }
    if (original.isNull())
        return false;

    QChar key = original;
    bool completed = false;
    const KeyPreview preview = preview_;
    runGuarded(window, [&] {
        if (preview)
            preview(key);
        else
            handleEnter(key);
        completed = true;
    });
    if (!alive || !completed || key.isNull())
        return true;
    if (key == original)
        return false;
    // The preview changed the key: the control gets the new character instead.
    QKeyEvent replaced(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    const QPointer<EnterNavigation> self(this);
    forwarding_ = true;
    QCoreApplication::sendEvent(target, &replaced);
    if (self)
        forwarding_ = false;
    return true;
}

} // namespace nexar::ui
