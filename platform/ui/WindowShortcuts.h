#pragma once

class QWidget;

namespace nexar::ui {

// Makes the window's own action shortcuts win over the focused control's: a line edit takes
// Ctrl+Z as its undo, which would hide the window's Ctrl+Z wherever such an edit has the focus.
// Lasts as long as the window.
void giveWindowShortcutsPriority(QWidget* window);

} // namespace nexar::ui
