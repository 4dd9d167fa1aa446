#pragma once

#include "platform/report/Layout.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <variant>
#include <vector>

namespace nexar::report {

// What a page is made of, in millimetres from the top-left corner of the paper.
struct TextRun {
    QRectF rect;
    QString text;
    FontStyle font;
    Align align = Align::Left;
    QColor color = Qt::black;
    // Data is cut at the sides of its box, as a printed form cuts it.
    bool clipSides = false;
};

struct LineItem {
    QPointF from, to;
    double weightPt = 0.75;
    QColor color = Qt::black;
};

struct BoxItem {
    QRectF rect;
    QColor fill;
};

struct ImageItem {
    QRectF rect;
    QImage image;
};

using Item = std::variant<TextRun, LineItem, BoxItem, ImageItem>;

void translateItem(Item& item, double dx, double dy);
double itemTop(const Item& item);
double itemBottom(const Item& item);

struct Page {
    int number = 0;
    double width = 210, height = 297;
    std::vector<Item> items;
};

} // namespace nexar::report
