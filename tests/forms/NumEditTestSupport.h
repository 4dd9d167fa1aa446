#pragma once

#include "forms/NumEdit.h"
#include "support/ActiveWindow.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace nexar::test {

// A window with a numeric edit between two plain boxes.
struct NumEditWindow {
    QDialog dialog;
    QLineEdit* before = new QLineEdit(&dialog);
    forms::TNumEdit* edit = new forms::TNumEdit(&dialog);
    QLineEdit* after = new QLineEdit(&dialog);

    NumEditWindow() {
        edit->setObjectName(QStringLiteral("nEdit1"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        showActive(&dialog);
    }
};

// Types keys into a widget: '\b' Backspace, '\x03' Ctrl+C, '\x16' Ctrl+V, '\x18' Ctrl+X,
// '\r' Enter; anything else as typed.
inline void typeKeys(QWidget* widget, const QString& keys) {
    for (const QChar c : keys) {
        switch (c.unicode()) {
        case 3:
            QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
            break;
        case 22:
            QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
            break;
        case 24:
            QTest::keyClick(widget, Qt::Key_X, Qt::ControlModifier);
            break;
        default:
            QTest::keyClick(widget, char(c.unicode()));
            break;
        }
    }
}

} // namespace nexar::test
