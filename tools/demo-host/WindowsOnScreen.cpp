#include "WindowsOnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace nexar::demohost {

namespace {

bool countsAsWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// Ends the loop once the last window is hidden. The check waits for the event loop, so that a
// handler that hides one window and shows another does not end the run.
class LastWindowWatch : public QObject {
public:
    explicit LastWindowWatch(QEventLoop& loop) : loop_(loop) {
        qApp->installEventFilter(this);
        scheduleCheck();
    }
    ~LastWindowWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Hide || type == QEvent::Close) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            scheduleCheck();
        return false;
    }

private:
    void scheduleCheck() {
        QTimer::singleShot(0, this, [this] {
            if (!anyWindowShown())
                loop_.quit();
        });
    }

    QEventLoop& loop_;
};

} // namespace

bool anyWindowShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), countsAsWindow);
}

void runWhileWindowsShown() {
    QEventLoop loop;
    LastWindowWatch watch(loop);
    loop.exec();
}

} // namespace nexar::demohost
