#pragma once

namespace nexar::demohost {

// True while any window of the process is on screen (menus and tool tips aside).
bool anyWindowShown();

// Runs the event loop until no window of the process is on screen any more: the module's
// windows are owned by its hidden application window, so Qt never counts them as the last
// window closing. Returns at once when none is shown.
void runWhileWindowsShown();

} // namespace nexar::demohost
