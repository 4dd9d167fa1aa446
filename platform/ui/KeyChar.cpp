#include "platform/ui/KeyChar.h"

#include <QKeyEvent>

namespace nexar::ui {

QChar keyChar(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return {};
    const bool ctrl = mods & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(ctrl ? char16_t(10) : keys::Enter);
    case Qt::Key_Escape:
        return QChar(keys::Escape);
    case Qt::Key_Backspace:
        return QChar(ctrl ? char16_t(127) : keys::Backspace);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }
    if (ctrl) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return QChar(char16_t(event.key() - Qt::Key_A + 1));
        return {};
    }
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control)
        return {};
    return text.at(0);
}

} // namespace nexar::ui
