#include "ModalScript.h"

#include <QApplication>
#include <QDialog>

namespace nexar::test {

ModalScript::ModalScript() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalScript::~ModalScript() {
    timer_.stop();
}

void ModalScript::poll() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || inProgress_.contains(window))
        return;
    if (steps_.isEmpty()) {
        unexpected_ << window->objectName();
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
        return;
    }
    // The step runs outside this timer's slot, so that a window it opens in turn is answered too.
    inProgress_ << window;
    QTimer::singleShot(0, &timer_, [this, window, step = steps_.takeFirst()] {
        step(window);
        inProgress_.removeOne(window);
    });
}

} // namespace nexar::test
