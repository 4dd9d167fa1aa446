/*
 * Turns a page's display list into plain text in reading order. printedRows gathers every text run
 * and image with its top-left corner and sorts them by top. It then cuts that list into rows, each
 * holding the pieces whose tops lie within kRowTolerance of the row's first piece, and sorts each
 * row left to right. rowText and pageText join those rows into lines, and dumpReport drains a
 * generator page by page, heading each page with its number.
 */
#include "platform/report/TextDump.h"

#include "platform/report/Generator.h"

#include <algorithm>

namespace nexar::report {

namespace {

// Texts whose tops differ by less than this share a printed row.
constexpr double kRowTolerance = 1.2;

struct Piece {
    double top;
    double left;
    const Item* item;
};

} // namespace

std::vector<PrintedRow> printedRows(const Page& page) {
    std::vector<Piece> pieces;
    for (const Item& item : page.items) {
        if (const auto* t = std::get_if<TextRun>(&item))
            pieces.push_back({t->rect.top(), t->rect.left(), &item});
        else if (const auto* i = std::get_if<ImageItem>(&item))
            pieces.push_back({i->rect.top(), i->rect.left(), &item});
    }
    // Stable, so pieces with equal tops keep their display-list order before the left-to-right
    // sort.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.top < b.top; });
    std::vector<PrintedRow> rows;
    std::size_t i = 0;
    while (i < pieces.size()) {
        const double rowTop = pieces[i].top;
        std::size_t end = i;
        // The tolerance is measured from the row's first top, not from the previous piece: tops
        // 10.0, 11.0 and 12.0 give rows {10.0, 11.0} and {12.0}, since 12.0 - 10.0 is not below
        // 1.2.
        while (end < pieces.size() && pieces[end].top - rowTop < kRowTolerance)
            ++end;
        std::stable_sort(pieces.begin() + i, pieces.begin() + end,
                         [](const Piece& a, const Piece& b) { return a.left < b.left; });
        PrintedRow& row = rows.emplace_back();
        for (std::size_t k = i; k < end; ++k)
            row.items.push_back(pieces[k].item);
        i = end;
    }
    return rows;
}

QString rowText(const PrintedRow& row) {
    QStringList texts;
    for (const Item* item : row.items) {
        // Only TextRun and ImageItem pieces reach a row, so anything that is not text is an image.
        if (const auto* t = std::get_if<TextRun>(item))
            texts << t->text;
        else
            texts << QStringLiteral("[image]");
    }
    return texts.join(QStringLiteral("  "));
}

QString pageText(const Page& page) {
    QStringList lines;
    for (const PrintedRow& row : printedRows(page))
        lines << rowText(row);
    return lines.join(QLatin1Char('\n'));
}

QString dumpReport(Generator& generator) {
    QString out;
    while (auto page = generator.nextPage()) {
        out += QStringLiteral("=== Page %1 ===\n").arg(page->number);
        out += pageText(*page);
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace nexar::report
