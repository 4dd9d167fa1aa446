#pragma once

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace nexar::test {

// Answers the modal windows a call opens, in order: each step sees the window and must close
// it. A window that comes when no step is left is recorded and closed.
class ModalScript {
public:
    using Step = std::function<void(QWidget* window)>;

    ModalScript();
    ~ModalScript();

    void then(Step step) { steps_.append(std::move(step)); }
    bool done() const { return steps_.isEmpty(); }
    // Names of windows that came unexpected.
    const QStringList& unexpected() const { return unexpected_; }

private:
    void poll();

    QTimer timer_;
    QList<Step> steps_;
    QStringList unexpected_;
    QList<QWidget*> inProgress_; // windows whose step is running
};

} // namespace nexar::test
