#pragma once

#include "platform/report/Layout.h"

#include <QFont>
#include <QStringList>

namespace nexar::report {

// Qt font for a layout font at a given pixel size (devices pick the size for their resolution).
QFont qtFont(const FontStyle& style);

// Measurements in millimetres, the same on every device.
double textWidthMm(const FontStyle& font, const QString& text);
double lineHeightMm(const FontStyle& font);
// From the top of a line to its baseline.
double ascentMm(const FontStyle& font);
// Splits text into lines no wider than width, breaking only between words; a word wider than
// the line stands alone. Explicit line breaks are kept.
QStringList wrapText(const FontStyle& font, const QString& text, double widthMm);

} // namespace nexar::report
