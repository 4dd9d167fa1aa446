#pragma once

#include <QChar>

class QKeyEvent;

namespace nexar::ui {

namespace keys {
inline constexpr char16_t CtrlC = 3;
inline constexpr char16_t Backspace = 8;
inline constexpr char16_t Enter = 13;
inline constexpr char16_t CtrlV = 22;
inline constexpr char16_t CtrlX = 24;
inline constexpr char16_t Escape = 27;
} // namespace keys

// The character a key press types, as key-preview handlers and key filters see it: Enter 13,
// Ctrl+Enter 10, Esc 27, Backspace 8, Ctrl+letter 1 to 26, printable characters as typed. Null
// for keys that type nothing: arrows, Home, End, Delete, Insert, Tab, function keys, modifiers
// alone and Alt combinations.
QChar keyChar(const QKeyEvent& event);

} // namespace nexar::ui
