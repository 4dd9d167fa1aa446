#pragma once

#include <functional>

namespace nexar::ui {

// The default system beep (rejected keys, failed range checks). One replaceable call so tests
// can count the beeps instead of hearing them.
using BeepFunction = std::function<void()>;

void beep();
// Installs the sound; an empty function restores QApplication::beep.
void setBeepFunction(BeepFunction function);

} // namespace nexar::ui
