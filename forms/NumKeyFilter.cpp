/*
 * Runs a typed character through the steps of one Filter in the order filterNumKey calls them.
 * Each step may edit the shared state, refuse the key (beep and null) or swallow it (null), and a
 * key that has become null skips the later steps.
 */
#include "forms/NumKeyFilter.h"

#include "forms/NumberText.h"
#include "platform/core/Format.h"
#include "platform/ui/KeyChar.h"

#include <algorithm>

namespace nexar::forms {

namespace {

namespace keys = nexar::ui::keys;

bool isClipboardKey(QChar key) {
    const char16_t c = key.unicode();
    return c == keys::CtrlC || c == keys::CtrlV || c == keys::CtrlX;
}

bool isAdmitted(QChar key) {
    const char16_t c = key.unicode();
    // Everything above 63 is out, letters included; the list below admits the rest.
    if (c > 63)
        return false;
    return isClipboardKey(key) || c == keys::Backspace || c == u',' || c == u'-' || c == u'.' ||
           (c >= u'0' && c <= u'9');
}

struct Filter {
    QChar key;
    NumEditState& state;
    int decimals;
    const QString& name;
    QChar separator = format::settings().decimalSeparator;
    bool beep = false;

    double value() const { return numberFromText(state.text, name); }

    void reject() {
        beep = true;
        key = QChar();
    }

    void moveCaret(int position) {
        state.selStart = std::clamp(position, 0, static_cast<int>(state.text.size()));
        state.selLength = 0;
    }

    void admit() {
        // Comma and full stop both become the locale's separator, so either key types it.
        if (key == QLatin1Char(',') || key == QLatin1Char('.'))
            key = separator;
        if (!isAdmitted(key))
            reject();
        else if (key != QLatin1Char('-') && state.selStart == 0 && state.selLength == 0 &&
                 value() < 0)
            reject(); // nothing goes in front of the sign
        else if (key == separator && decimals == 0)
            reject();
    }

    void toggleSign() {
        if (state.allSelected())
            return; // the minus replaces the selection as typed text
        const double v = value();
        const int oldLength = static_cast<int>(state.text.size());
        // For 12 with the caret at 1, the text becomes -12 and the caret 2, still after the same
        // digit; with a value of 0 nothing changes, yet the minus is swallowed.
        if (v > 0)
            state.text.prepend(QLatin1Char('-'));
        else if (v < 0)
            state.text.remove(0, 1);
        moveCaret(state.selStart + static_cast<int>(state.text.size()) - oldLength);
        key = QChar();
    }

    void placeSeparator() {
        if (state.allSelected())
            return;
        // For 12.50 with the caret at 0, the caret jumps to 3, just after the existing separator,
        // and no second one is typed.
        if (const qsizetype existing = state.text.indexOf(separator); existing >= 0) {
            moveCaret(static_cast<int>(existing) + 1);
            key = QChar();
        } else if (state.selStart + decimals < state.text.size()) {
            state.text.truncate(state.selStart + decimals);
            moveCaret(state.selStart);
        }
    }

    // Clipboard keys are left alone: they type nothing, so they must not cut a digit either.
    void limitDecimals() {
        if (isClipboardKey(key))
            return;
        const int length = static_cast<int>(state.text.size());
        const int p = static_cast<int>(state.text.indexOf(separator)) + 1; // 1-based, 0: none
        if (p == 0 || state.selStart < p || length - p < decimals || state.selLength != 0)
            return;
        if (key == QChar(keys::Backspace))
            return;
        // With 2 decimals, text 1.25 (p is 2) and the caret at 2, the last digit goes, so typing 9
        // gives 1.92; at the end of the text the digit is refused.
        if (state.selStart < length)
            state.text.chop(1);
        else
            reject();
    }
};

} // namespace

NumKeyResult filterNumKey(QChar key, NumEditState& state, int decimals,
                          const QString& controlName) {
    Filter f{key, state, decimals, controlName};
    if (!f.key.isNull())
        f.admit();
    if (f.key == QLatin1Char('-'))
        f.toggleSign();
    if (!f.key.isNull() && f.key == f.separator)
        f.placeSeparator();
    if (!f.key.isNull())
        f.limitDecimals();
    return {f.key, f.beep};
}

} // namespace nexar::forms
