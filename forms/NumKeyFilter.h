#pragma once

#include <QChar>
#include <QString>

namespace nexar::forms {

// A numeric edit's text and selection, as its key filter reads and changes them.
struct NumEditState {
    QString text;
    int selStart = 0; // the caret when nothing is selected
    int selLength = 0;

    bool allSelected() const { return selLength == text.size(); } // an empty text counts
    friend bool operator==(const NumEditState&, const NumEditState&) = default;
};

struct NumKeyResult {
    QChar key;         // what goes on to the edit box; null when swallowed
    bool beep = false; // the key was refused
};

// The key filter of a numeric edit, applied to each typed character after the user's own
// handler. In order: admission (digits, one decimal separator, minus, Backspace and the
// clipboard keys; comma and full stop become the locale's separator), the minus toggling the
// sign, the separator jumping behind an existing one or cutting the text to `decimals` places,
// and the decimal limit that keeps at most `decimals` digits after the separator. The state is
// changed in place; the surviving key is then typed at the caret.
NumKeyResult filterNumKey(QChar key, NumEditState& state, int decimals,
                          const QString& controlName = {});

} // namespace nexar::forms
