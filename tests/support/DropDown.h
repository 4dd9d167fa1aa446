#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace nexar::test {

// Opens a combo box's list with the mouse and waits until the list can take a click: the list
// ignores a release that comes sooner than a double click after it opened.
inline bool openDropDown(QComboBox* combo) {
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000))
        return false;
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    return true;
}

// Clicks a row of a combo box's open list, as a person picks an item.
inline bool clickDropDownRow(QComboBox* combo, int row) {
    if (!openDropDown(combo))
        return false;
    QAbstractItemView* list = combo->view();
    const QModelIndex index = list->model()->index(row, combo->modelColumn());
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    return QTest::qWaitFor([list] { return !list->isVisible(); }, 2000);
}

// Sends a key to whatever widget has the focus now, as the keyboard does.
inline void keyToFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
        target = popup->focusWidget() ? popup->focusWidget() : popup;
    if (target)
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

} // namespace nexar::test
