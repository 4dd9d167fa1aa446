/*
 * Two line sources that never show a prompt. TextLines splits a text given up front and hands out
 * its lines in order. StreamLines reads an open stream one line at a time, dropping "\n" or
 * "\r\n".
 */
#include "tools/nexar-sql/LineSource.h"

#include <cstdlib>
#include <sys/types.h>

namespace nexar::sqlconsole {

TextLines::TextLines(const QString& text) : lines_(text.split(QLatin1Char('\n'))) {
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast(); // the break that ends the last line starts none
}

std::optional<QString> TextLines::readLine(const QString&) {
    if (next_ >= lines_.size())
        return std::nullopt;
    return lines_[next_++];
}

StreamLines::~StreamLines() {
    std::free(buffer_);
}

std::optional<QString> StreamLines::readLine(const QString&) {
    // getline grows buffer_ when a line needs more room and reuses it on later calls; the
    // destructor frees it.
    const ssize_t length = ::getline(&buffer_, &capacity_, in_);
    if (length < 0)
        return std::nullopt;
    QString line = QString::fromUtf8(buffer_, length);
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

} // namespace nexar::sqlconsole
