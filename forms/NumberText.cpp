/*
 * Converts between a numeric edit's text and doubles with the decimal separator of
 * format::settings(): numberFromText parses the text, fixedText writes the edit's own text and
 * numberText the grouped text painted without focus.
 */
#include "forms/NumberText.h"

#include "platform/core/Format.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace nexar::forms {

double numberFromText(const QString& text, const QString& controlName) {
    if (!controlName.isEmpty() && text == controlName)
        return 0;
    const QChar separator = format::settings().decimalSeparator;
    // Starting at 0 lets an empty text or a bare separator parse: with ',' as separator, -1.234,5
    // collects 01234.5 and reads -1234.5.
    QByteArray accumulator("0");
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            accumulator += char(c.unicode());
        } else if (c == separator && !hasSeparator) {
            accumulator += '.';
            hasSeparator = true;
        }
    }
    // strtod in the C locale; the accumulator holds nothing but digits and one point.
    const double value = std::strtod(accumulator.constData(), nullptr);
    // A text with no digit, such as a lone minus, reads 0 rather than a negated value.
    if (accumulator != "0" && text.startsWith(QLatin1Char('-')))
        return -value;
    return value;
}

QString fixedText(double value, int decimals) {
    // -0.0 compares equal to 0 and NaN is replaced, so both write as plain 0.
    if (value == 0 || std::isnan(value))
        value = 0;
    QString text = QString::number(value, 'f', decimals);
    // A value that rounds to zero shows no sign.
    if (text.startsWith(QLatin1Char('-')) &&
        text.indexOf(QRegularExpression(QStringLiteral("[1-9]"))) < 0)
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), format::settings().decimalSeparator);
    return text;
}

QString numberText(double value, int decimals) {
    QString picture = QStringLiteral("#,0");
    if (decimals > 0)
        picture += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return format::formatFloat(picture, value);
}

} // namespace nexar::forms
