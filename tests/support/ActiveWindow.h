#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace nexar::test {

// Shows a window and makes it the active one, so focus events fire on the offscreen platform.
inline void showActive(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
}

// Gives a control the focus the way the user would, and waits until it has it.
inline bool focusOn(QWidget* control, Qt::FocusReason reason = Qt::TabFocusReason) {
    control->setFocus(reason);
    return QTest::qWaitFor([control] { return control->hasFocus(); }, 1000);
}

} // namespace nexar::test
