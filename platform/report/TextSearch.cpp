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
        const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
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
    FoldedText folded;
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

FoldedText foldForSearch(const QString& text) {
    FoldedText out;
    out.text.reserve(text.size());
    out.from.reserve(text.size());
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const int at = i;
        if (c.unicode() < 0x80) {
            char16_t u = c.unicode();
            if (u == '\t' || u == '\n' || u == '\r')
                u = ' ';
            // Blanks in a row read as one.
            if (u == ' ' && !out.text.isEmpty() && out.text.back() == QLatin1Char(' ')) {
                ++i;
                continue;
            }
            out.text += QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
            out.from.push_back(at);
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
        if (folded == QLatin1String(" ") && !out.text.isEmpty() && out.text.back() == QLatin1Char(' '))
            continue;
        out.text += folded;
        out.from.insert(out.from.end(), folded.size(), at);
    }
    return out;
}

TextFinder::TextFinder(const QString& text) {
    needle_ = foldForSearch(text).text;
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
                runs.push_back({t, foldForSearch(t->text)});
        QString line;
        std::size_t i = 0;
        while (i < runs.size()) {
            // A segment: this run and those side by side after it that a match could run into.
            QString text = runs[i].folded.text;
            std::vector<int> runOf(text.size(), static_cast<int>(i));
            std::vector<int> origin = runs[i].folded.from;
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
                    !right.folded.text.startsWith(QLatin1Char(' '))) {
                    text += QLatin1Char(' ');
                    runOf.push_back(-1);
                    origin.push_back(-1);
                }
                text += right.folded.text;
                runOf.insert(runOf.end(), right.folded.text.size(), static_cast<int>(end));
                origin.insert(origin.end(), right.folded.from.begin(), right.folded.from.end());
                ++end;
            }
            for (qsizetype at = text.indexOf(needle_); at >= 0;
                 at = text.indexOf(needle_, at + length)) {
                TextMatch match;
                match.page = page.number;
                // Per run covered: the first and last original characters matched.
                int current = -1, first = 0, last = 0;
                auto close = [&] {
                    if (current >= 0)
                        match.boxes.push_back(runs[current].box(
                            first, originalEnd(runs[current].run->text, last)));
                };
                for (qsizetype k = at; k < at + length; ++k) {
                    if (runOf[k] < 0)
                        continue;
                    if (runOf[k] != current) {
                        close();
                        current = runOf[k];
                        first = origin[k];
                    }
                    last = origin[k];
                }
                close();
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
