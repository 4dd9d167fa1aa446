/*
 * Measures text in millimetres for layout and wraps it into lines. Each distinct font style gets
 * one QFontMetricsF, taken at kPixelsPerPoint pixels per point. These are kept in a process-wide
 * cache keyed by family, size, bold and italic, and every result is multiplied by the millimetres
 * one measured pixel stands for. qtFont builds the Qt font with hinting and kerning off. wrapText
 * breaks text greedily by the widths textWidthMm gives.
 */
#include "platform/report/TextMetrics.h"

#include "platform/report/Fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <memory>

namespace nexar::report {

namespace {

// Metrics are taken at a large pixel size so hinting does not bend them, then scaled to mm.
constexpr double kPixelsPerPoint = 50.0;
// A point is 1/72 inch, so this is about 0.3528 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

struct Measurer {
    QFontMetricsF metrics;
    // kMmPerPoint / kPixelsPerPoint: a 10 pt font is measured at 500 px, and a 1000 px advance
    // becomes 1000 * 0.3528 / 50, about 7.06 mm.
    double scale; // mm per measured pixel
};

QString fontKey(const FontStyle& f) {
    return QStringLiteral("%1|%2|%3|%4").arg(f.family).arg(f.pointSize).arg(f.bold).arg(f.italic);
}

// The returned reference points into a shared_ptr that the cache owns and never drops, so it stays
// valid when later inserts rehash the QHash.
const Measurer& measurer(const FontStyle& style) {
    // Most calls ask for the font of the call before: skip building the key then.
    static FontStyle lastStyle;
    static const Measurer* last = nullptr;
    if (last && style == lastStyle)
        return *last;
    static QHash<QString, std::shared_ptr<Measurer>> cache;
    const QString key = fontKey(style);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont font = qtFont(style);
        // The pixel size replaces the point size qtFont set, so a 10 pt style is measured at 500
        // px.
        font.setPixelSize(qRound(style.pointSize * kPixelsPerPoint));
        it = cache.insert(key, std::make_shared<Measurer>(
                                   Measurer{QFontMetricsF(font), kMmPerPoint / kPixelsPerPoint}));
    }
    // Updated only after the entry exists, so the shortcut above never returns an unset measurer.
    lastStyle = style;
    last = it->get();
    return *last;
}

} // namespace

QFont qtFont(const FontStyle& style) {
    installFontSubstitutions();
    QFont font(style.family);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setPointSizeF(style.pointSize);
    // With no hinting or kerning, advances stay proportional to size, so widths taken at the large
    // pixel size scale down to mm.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

double textWidthMm(const FontStyle& font, const QString& text) {
    const Measurer& m = measurer(font);
    return m.metrics.horizontalAdvance(text) * m.scale;
}

double lineHeightMm(const FontStyle& font) {
    const Measurer& m = measurer(font);
    return m.metrics.height() * m.scale;
}

double ascentMm(const FontStyle& font) {
    const Measurer& m = measurer(font);
    return m.metrics.ascent() * m.scale;
}

QStringList wrapText(const FontStyle& font, const QString& text, double widthMm) {
    QStringList lines;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    for (const QString& paragraph : text.split(breaks)) {
        // SkipEmptyParts drops runs of spaces, so wrapped lines are rejoined with single spaces;
        // an empty paragraph still adds one empty line.
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A word moves to a new line only when the line already holds words, so an over-wide
            // word sits alone. With width 20 mm and "aa bb" measuring 22 mm, the result is "aa"
            // and "bb".
            if (!line.isEmpty() && textWidthMm(font, candidate) > widthMm) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        lines << line;
    }
    return lines;
}

} // namespace nexar::report
