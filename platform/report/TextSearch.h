#pragma once

#include "platform/report/DisplayList.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace nexar::report {

// Text reduced for comparing as a person reads it: accents dropped, case folded, blanks in a row
// one plain space. from[i] is where the i-th folded character came from in the original text.
struct FoldedText {
    QString text;
    std::vector<int> from;
};
FoldedText foldForSearch(const QString& text);

// One place a text was found on a page.
struct TextMatch {
    int page = 0;
    // The printed row it lies on, as the text dump shows it.
    QString line;
    // The matched characters as printed, in mm on the paper: one box per text run they cover.
    std::vector<QRectF> boxes;
};

// Finds a text in the texts of pages as printed: case- and accent-insensitive, every character
// literal. A match lies within one text run, or runs on through runs that sit side by side on
// one row (read with the blank between them that the eye sees).
class TextFinder {
public:
    TextFinder() = default;
    explicit TextFinder(const QString& text);

    // Nothing to look for: the text was empty or blanks only.
    bool isEmpty() const { return needle_.isEmpty(); }
    // The page's matches in reading order.
    std::vector<TextMatch> find(const Page& page) const;

private:
    QString needle_;
};

} // namespace nexar::report
