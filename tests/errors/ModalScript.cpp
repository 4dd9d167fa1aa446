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
    if (!window || !window->isVisible())
        return;
    if (steps_.isEmpty()) {
        unexpected_ << window->objectName();
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
        return;
    }
    const Step step = steps_.takeFirst();
    step(window);
}

} // namespace nexar::test
