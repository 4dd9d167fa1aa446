#include "platform/report/PagePainter.h"

#include "platform/report/TextMetrics.h"

#include <QPaintDevice>
#include <QPainter>

namespace nexar::report {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

int alignFlags(Align align) {
    switch (align) {
    case Align::Right:
        return Qt::AlignRight;
    case Align::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

void paintPage(QPainter& painter, const Page& page, double pixelsPerMm, QPointF origin) {
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    auto px = [&](QPointF mm) { return origin + mm * pixelsPerMm; };
    auto rect = [&](const QRectF& mm) { return QRectF(px(mm.topLeft()), mm.size() * pixelsPerMm); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Item& item : page.items) {
        if (const auto* t = std::get_if<TextRun>(&item)) {
            QFont font = qtFont(t->font);
            // The point size that yields the text's size in millimetres on this device.
            font.setPointSizeF(t->font.pointSize * kMmPerPoint * pixelsPerMm * 72.0 / deviceDpi);
            painter.setFont(font);
            painter.setPen(t->color);
            const QRectF box = rect(t->rect);
            if (t->clipSides) {
                painter.save();
                // Only the sides: a line's height never cuts its glyphs.
                painter.setClipRect(
                    QRectF(box.left(), box.top() - box.height(), box.width(), box.height() * 3),
                    Qt::IntersectClip);
            }
            painter.drawText(
                box, alignFlags(t->align) | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                t->text);
            if (t->clipSides)
                painter.restore();
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            QPen pen(l->color, std::max(1.0, l->weightPt * kMmPerPoint * pixelsPerMm));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(px(l->from), px(l->to));
        } else if (const auto* b = std::get_if<BoxItem>(&item)) {
            painter.fillRect(rect(b->rect), b->fill);
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            painter.drawImage(rect(i->rect), i->image);
        }
    }
    painter.restore();
}

} // namespace nexar::report
