#include "platform/report/TextSearch.h"

#include "platform/report/TextDump.h"
#include "platform/report/TextMetrics.h"

#include <QHash>
#include <algorithm>

namespace nexar::report {

namespace {

// What one character outside ASCII folds to; asked for often, so kept once worked out.
const QString& foldedChar(char32_t c) {
    thread_local QHash<char32_t, QString> known;
    auto it = known.constFind(c);
    if (it != known.constEnd())
        return *it;
    QString folded;
    if (QChar::isSpace(c)) {
        folded = QStringLiteral(" ");
    } else {
        const QString decomposed =
            QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
        for (const char32_t d : decomposed.toUcs4()) {
            const auto category = QChar::category(d);
            if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                category == QChar::Mark_Enclosing)
                continue;
            folded += QString::fromUcs4(&d, 1).toCaseFolded();
        }
    }
    return *known.insert(c, folded);
}

// Between two runs of a row: farther apart than this (in blanks of the left run's font), they
// are separate texts; closer than the smaller figure, one word.
constexpr double kSideBySideBlanks = 1.5;
constexpr double kJoinedBlanks = 0.3;

// A text run of a row with where its ink lies.
struct Run {
    const TextRun* run;
    QString folded;
    std::vector<int> from; // made once a match needs it
    double inkLeft = 0, inkRight = 0;
    bool measured = false;

    void measure() {
        if (measured)
            return;
        measured = true;
        const double width = textWidthMm(run->font, run->text);
        const QRectF& box = run->rect;
        switch (run->align) {
        case Align::Right:
            inkLeft = box.right() - width;
            break;
        case Align::Center:
            inkLeft = box.center().x() - width / 2;
            break;
        default:
            inkLeft = box.left();
            break;
        }
        inkRight = inkLeft + width;
        if (run->clipSides) {
            inkLeft = std::max(inkLeft, box.left());
            inkRight = std::min(inkRight, box.right());
        }
    }
    // The printed box of characters [from, to) of the run.
    QRectF box(int from, int to) {
        measure();
        const double x0 = inkLeft + textWidthMm(run->font, run->text.left(from));
        const double x1 = inkLeft + textWidthMm(run->font, run->text.left(to));
        const double height = std::min(run->rect.height(), lineHeightMm(run->font));
        QRectF r(x0, run->rect.top(), x1 - x0, height);
        if (run->clipSides)
            r = r.intersected(QRectF(run->rect.left(), r.top(), run->rect.width(), r.height()));
        return r;
    }
};

// Where the character after an original one starts.
int originalEnd(const QString& original, int start) {
    return start + (original.at(start).isHighSurrogate() && start + 1 < original.size() ? 2 : 1);
}

} // namespace

namespace {

// The folding, with or without where each character came from.
QString fold(const QString& text, std::vector<int>* from) {
    QString out;
    out.reserve(text.size());
    if (from) {
        from->clear();
        from->reserve(text.size());
    }
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const int at = i;
        if (c.unicode() < 0x80) {
            char16_t u = c.unicode();
            if (u == '\t' || u == '\n' || u == '\r')
                u = ' ';
            // Blanks in a row read as one.
            if (u == ' ' && !out.isEmpty() && out.back() == QLatin1Char(' ')) {
                ++i;
                continue;
            }
            out += QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
            if (from)
                from->push_back(at);
            ++i;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            i += 2;
        } else {
            ++i;
        }
        const QString& folded = foldedChar(code);
        if (folded == QLatin1String(" ") && !out.isEmpty() && out.back() == QLatin1Char(' '))
            continue;
        out += folded;
        if (from)
            from->insert(from->end(), folded.size(), at);
    }
    return out;
}

} // namespace

FoldedText foldForSearch(const QString& text) {
    FoldedText out;
    out.text = fold(text, &out.from);
    return out;
}

TextFinder::TextFinder(const QString& text) {
    needle_ = fold(text, nullptr);
    if (needle_.trimmed().isEmpty())
        needle_.clear();
}

std::vector<TextMatch> TextFinder::find(const Page& page) const {
    std::vector<TextMatch> matches;
    if (needle_.isEmpty())
        return matches;
    const qsizetype length = needle_.size();
    for (const PrintedRow& row : printedRows(page)) {
        std::vector<Run> runs;
        for (const Item* item : row.items)
            if (const auto* t = std::get_if<TextRun>(item))
                runs.push_back({t, fold(t->text, nullptr), {}});
        QString line;
        std::size_t i = 0;
        while (i < runs.size()) {
            // A segment: this run and those side by side after it that a match could run into;
            // where each run starts in the segment's text (a joining blank belongs to none).
            QString text = runs[i].folded;
            std::vector<qsizetype> starts{0};
            std::size_t end = i + 1;
            while (end < runs.size() && length > 1) {
                // Only a match that starts in the last characters can reach the next run.
                const QStringView tail = QStringView(text).right(length - 1);
                if (needle_.at(0) != QLatin1Char(' ') && !tail.contains(needle_.at(0)))
                    break;
                Run& left = runs[end - 1];
                Run& right = runs[end];
                left.measure();
                right.measure();
                const double blank = textWidthMm(left.run->font, QStringLiteral(" "));
                const double gap = right.inkLeft - left.inkRight;
                if (gap > kSideBySideBlanks * blank)
                    break;
                if (gap > kJoinedBlanks * blank && !text.endsWith(QLatin1Char(' ')) &&
                    !right.folded.startsWith(QLatin1Char(' ')))
                    text += QLatin1Char(' ');
                starts.push_back(text.size());
                text += right.folded;
                ++end;
            }
            for (qsizetype at = text.indexOf(needle_); at >= 0;
                 at = text.indexOf(needle_, at + length)) {
                TextMatch match;
                match.page = page.number;
                // Per run covered: its first and last original characters matched.
                for (std::size_t r = i; r < end; ++r) {
                    Run& run = runs[r];
                    const qsizetype start = starts[r - i];
                    const qsizetype from = std::max(at, start);
                    const qsizetype to = std::min(at + length, start + run.folded.size());
                    if (from >= to)
                        continue;
                    if (run.from.empty())
                        fold(run.run->text, &run.from);
                    const int first = run.from[from - start];
                    const int last = run.from[to - 1 - start];
                    match.boxes.push_back(run.box(first, originalEnd(run.run->text, last)));
                }
                if (line.isNull())
                    line = rowText(row);
                match.line = line;
                matches.push_back(std::move(match));
            }
            i = end;
        }
    }
    return matches;
}

} // namespace nexar::report
