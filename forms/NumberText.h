#pragma once

#include <QString>

namespace nexar::forms {

// Conversions between a numeric edit's text and its value, with the separators of
// nexar::format::settings() (the user's locale).

// Reads digits and the first decimal separator, skipping everything else (thousand separators,
// letters, a second separator); a leading "-" negates. No digit at all reads 0, as does a text
// equal to the control's name (the platform shows the name in a box that was never given a
// value).
double numberFromText(const QString& text, const QString& controlName = {});

// Plain fixed notation: the decimal separator and `decimals` digits after it, no grouping.
QString fixedText(double value, int decimals);
// As fixedText, with thousand separators.
QString numberText(double value, int decimals);

} // namespace nexar::forms
