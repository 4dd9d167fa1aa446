#include "platform/core/TerminalText.h"

#include <unistd.h>

namespace nexar::terminal {

bool isTerminal(std::FILE* stream) {
    return stream && ::isatty(::fileno(stream)) == 1;
}

QString escapeControls(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool c0 = c < 0x20 && c != u'\n' && c != u'\t';
        const bool c1 = c >= 0x80 && c < 0xA0;
        const bool escaped = c0 || c1 || c == 0x7F;
        if (escaped && out.isNull())
            out = text.left(i);
        if (out.isNull())
            continue;
        if (!escaped) {
            out += text[i];
            continue;
        }
        const char16_t low = c1 ? c - 0x80 : c;
        if (c1)
            out += QStringLiteral("M-");
        out += QLatin1Char('^');
        out += low == 0x7F ? QChar(u'?') : QChar(char16_t(low + 0x40));
    }
    return out.isNull() ? text : out;
}

QString forStream(std::FILE* stream, const QString& text) {
    return isTerminal(stream) ? escapeControls(text) : text;
}

} // namespace nexar::terminal
