#pragma once

// What poppler's tools read from a PDF: words with their boxes, fonts, the ink of a page.
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace nexar::test {

inline bool popplerInstalled() {
    return QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) >= 0 &&
           QProcess::execute(QStringLiteral("pdffonts"), {QStringLiteral("-v")}) >= 0 &&
           QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}) >= 0;
}

struct PdfWord {
    int page = 0;
    QString text;
    QRectF box; // millimetres from the top-left corner of the page
};

// Every word pdftotext reads on pages first..last (0: to the end).
inline std::vector<PdfWord> pdfWords(const QString& pdf, int first = 1, int last = 0) {
    QStringList args{QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(first)};
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    std::vector<PdfWord> words;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return words;
    static const QRegularExpression re(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    constexpr double kMmPerPoint = 25.4 / 72;
    int page = first - 1;
    auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.push_back(
            {page, m.captured(5),
             QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kMmPerPoint,
                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * kMmPerPoint)});
    }
    return words;
}

// The words of one PDF missing from the other, or found more than toleranceMm away (any side
// of the box), each pairing used once; empty when both read the same.
inline QStringList wordDifferences(const std::vector<PdfWord>& expected,
                                   const std::vector<PdfWord>& got, double toleranceMm) {
    QStringList differences;
    std::vector<bool> used(got.size(), false);
    for (const PdfWord& word : expected) {
        std::size_t best = got.size();
        double nearest = toleranceMm;
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (used[i] || got[i].page != word.page || got[i].text != word.text)
                continue;
            const QRectF& at = got[i].box;
            const double off = std::max(
                {std::abs(at.left() - word.box.left()), std::abs(at.right() - word.box.right()),
                 std::abs(at.top() - word.box.top()), std::abs(at.bottom() - word.box.bottom())});
            if (off <= nearest) {
                nearest = off;
                best = i;
            }
        }
        if (best == got.size())
            differences << QStringLiteral("page %1: \"%2\" at %3,%4 mm missing or moved")
                               .arg(word.page)
                               .arg(word.text)
                               .arg(word.box.left(), 0, 'f', 2)
                               .arg(word.box.top(), 0, 'f', 2);
        else
            used[best] = true;
    }
    for (std::size_t i = 0; i < got.size(); ++i)
        if (!used[i])
            differences
                << QStringLiteral("page %1: \"%2\" is extra").arg(got[i].page).arg(got[i].text);
    return differences;
}

// pdffonts' lines for fonts that are not embedded, not a subset or without a Unicode map, and
// how many fonts it listed.
inline QStringList fontsNotEmbeddedAsSubsets(const QString& pdf, int* listed = nullptr) {
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    QStringList wrong;
    if (!fonts.waitForFinished(60000) || fonts.exitCode() != 0)
        return {QStringLiteral("pdffonts failed")};
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n');
    int count = 0;
    static const QRegularExpression embSubUni(QStringLiteral("yes\\s+yes\\s+yes\\s+\\d+\\s+\\d+$"));
    for (const QString& line : lines.mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        ++count;
        if (!line.trimmed().contains(embSubUni))
            wrong << line;
    }
    if (listed)
        *listed = count;
    return wrong;
}

// A page of the PDF as pdftoppm renders it at dotsPerMm; null when it could not.
inline QImage renderPage(const QString& pdf, int page, const QString& prefix,
                         double dotsPerMm = 4) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dotsPerMm * 25.4), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

// The share of the area's pixels darker than light grey (the whole image when area is empty).
inline double inkShare(const QImage& image, QRect area = {}) {
    if (area.isEmpty())
        area = image.rect();
    area &= image.rect();
    if (area.isEmpty())
        return 0;
    qint64 ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    return static_cast<double>(ink) / (area.width() * area.height());
}

} // namespace nexar::test
