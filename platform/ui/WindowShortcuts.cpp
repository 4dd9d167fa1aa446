#include "platform/ui/WindowShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace nexar::ui {

namespace {

class ShortcutPriority : public QObject {
public:
    explicit ShortcutPriority(QWidget* window) : QObject(window), window_(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto* target = static_cast<QWidget*>(watched);
        if (target == window_ || target->window() != window_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence typed(key->keyCombination());
        for (const QAction* action : window_->actions()) {
            if (!action->isEnabled() || action->shortcutContext() == Qt::WidgetShortcut)
                continue;
            for (const QKeySequence& shortcut : action->shortcuts()) {
                if (shortcut.matches(typed) == QKeySequence::ExactMatch) {
                    // Left unaccepted, so the shortcut map hands the key to the window's action.
                    event->ignore();
                    return true;
                }
            }
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

void giveWindowShortcutsPriority(QWidget* window) {
    new ShortcutPriority(window);
}

} // namespace nexar::ui
