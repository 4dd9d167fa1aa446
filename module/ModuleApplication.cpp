#include "module/ModuleApplication.h"

#include "platform/core/Exception.h"

#include <QApplication>

namespace nexar::module {

namespace {

ModuleApplication* current = nullptr;
QApplication* madeByModule = nullptr;

QApplication* ensureQApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    if (QCoreApplication::instance())
        throw Exception(QStringLiteral(
            "The host runs a non-graphical application object; the report module needs windows"));
    static int argc = 1;
    static char name[] = "nexar-expedicao";
    static char* argv[] = {name, nullptr};
    madeByModule = new QApplication(argc, argv);
    return madeByModule;
}

} // namespace

ModuleApplication::ModuleApplication() {
    setObjectName(QStringLiteral("Application"));
}

ModuleApplication::~ModuleApplication() {
    delete handle_;
}

ModuleApplication& ModuleApplication::instance() {
    if (!current) {
        ensureQApplication();
        current = new ModuleApplication();
        current->ownsQApplication_ = madeByModule != nullptr;
    }
    return *current;
}

bool ModuleApplication::exists() {
    return current != nullptr;
}

void ModuleApplication::release() {
    if (!current)
        return;
    const bool ownsApp = current->ownsQApplication_;
    delete current;
    current = nullptr;
    if (ownsApp) {
        delete madeByModule;
        madeByModule = nullptr;
    }
}

QWidget* ModuleApplication::handle() {
    if (!handle_) {
        handle_ = new QWidget(nullptr, Qt::Tool);
        handle_->setObjectName(QStringLiteral("ApplicationHandle"));
        handle_->setAttribute(Qt::WA_DontShowOnScreen);
        handle_->winId();
    }
    return handle_;
}

} // namespace nexar::module
