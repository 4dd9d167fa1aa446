#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace nexar::module {

// The module's application object: the hidden owner of the module-wide objects and of the report
// windows, and of the QApplication when the host has none.
class ModuleApplication : public QObject {
    Q_OBJECT
public:
    // Created on first use; makes a QApplication when the process has none.
    static ModuleApplication& instance();
    static bool exists();
    // Destroys the object, its windows and a QApplication the module made itself.
    static void release();

    // The hidden window that owns modal windows and message boxes; made on demand.
    QWidget* handle();

private:
    ModuleApplication();
    ~ModuleApplication() override;

    QWidget* handle_ = nullptr;
    bool ownsQApplication_ = false;
};

} // namespace nexar::module
