#pragma once

#include "platform/ui/LanguageDispatcher.h"

#include <QString>
#include <array>

namespace nexar::forms {

// Titles and button captions of message dialogs in one language.
struct MessageDialogTexts {
    QString warning, error, information, confirm;
    QString yes, no, ok, cancel, abort, retry, ignore, all, noToAll, yesToAll, help;
};

// Portuguese and English windows use the English captions; Spanish has its own.
const MessageDialogTexts& messageDialogTexts(ui::Language language);
// Puts the captions on the message boxes the module shows from now on.
void applyMessageDialogTexts(ui::Language language);
// The dialog titles last applied (by icon: warning, error, information, confirm).
const MessageDialogTexts& currentMessageDialogTexts();

} // namespace nexar::forms
