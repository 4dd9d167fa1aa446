#include "platform/ui/Beep.h"

#include <QApplication>

namespace nexar::ui {

namespace {

BeepFunction& beepSlot() {
    static BeepFunction function;
    return function;
}

} // namespace

void beep() {
    if (const auto& function = beepSlot())
        function();
    else
        QApplication::beep();
}

void setBeepFunction(BeepFunction function) {
    beepSlot() = std::move(function);
}

} // namespace nexar::ui
