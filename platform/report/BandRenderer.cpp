#include "platform/report/BandRenderer.h"

#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/report/Generator.h"
#include "platform/report/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace nexar::report {

namespace {

constexpr double kEpsilon = 0.01;
// The smallest size a number is shrunk to, and the steps taken on the way.
constexpr double kSmallestNumberPoints = 5.0;
constexpr double kSizeStep = 0.25;

struct Rendered {
    std::vector<Item> items;
    double height = 0; // the element's height after stretching
};

Rendered renderElement(const Element& e, const RenderContext& ctx, double dy);

double textHeight(const Element& e) {
    return e.height > 0 ? e.height : lineHeightMm(e.font);
}

double designHeight(const Element& e) {
    switch (e.kind) {
    case ElementKind::Label:
    case ElementKind::Field:
    case ElementKind::Sum:
    case ElementKind::System:
        return textHeight(e);
    case ElementKind::MemoField:
    case ElementKind::Memo:
        return std::max(e.height, lineHeightMm(e.font));
    default:
        return e.height;
    }
}

bool isStretcher(const Element& e) {
    switch (e.kind) {
    case ElementKind::MemoField:
    case ElementKind::Memo:
    case ElementKind::Region:
    case ElementKind::SubReport:
        return e.stretch;
    default:
        return false;
    }
}

TextRun textRun(const Element& e, const QString& text, double x, double y, double width,
                double height) {
    // Data is cut at its box; a caption never is, since screen hinting may widen it a little.
    const bool fixedBox = e.kind == ElementKind::Field || e.kind == ElementKind::Sum;
    return TextRun{QRectF(x, y, width, height), text, e.font, e.align, e.color, fixedBox};
}

// A number printed with digits cut off would be a wrong number: it takes a smaller size of its
// font, down to a readable one, and when even that is too wide its box shows "#" throughout.
bool isNumber(const Element& e, const RenderContext& ctx) {
    if (e.kind == ElementKind::Sum)
        return true;
    return e.kind == ElementKind::Field && !e.column.isEmpty() && ctx.record &&
           !ctx.record->isEmpty() && ctx.record->value(e.column).type() == Variant::Type::Number;
}

void fitNumber(TextRun& run) {
    const double width = run.rect.width();
    const double measured = textWidthMm(run.font, run.text);
    if (measured <= width + kEpsilon || width <= 0)
        return;
    const FontStyle design = run.font;
    const double smallest = std::min(kSmallestNumberPoints, design.pointSize);
    FontStyle fitted = design;
    // Widths grow with the size; the first guess is close and the steps only correct it.
    fitted.pointSize = std::floor(design.pointSize * width / measured / kSizeStep) * kSizeStep;
    while (fitted.pointSize >= smallest && textWidthMm(fitted, run.text) > width + kEpsilon)
        fitted.pointSize -= kSizeStep;
    if (fitted.pointSize >= smallest) {
        // the smaller text keeps the line's baseline
        run.rect.translate(0, ascentMm(design) - ascentMm(fitted));
        run.font = fitted;
        return;
    }
    const double hash = textWidthMm(design, QStringLiteral("#"));
    run.text =
        QString(std::max<qsizetype>(1, static_cast<qsizetype>(width / hash)), QLatin1Char('#'));
}

Rendered renderText(const Element& e, const RenderContext& ctx, double dy) {
    const QString text = elementText(e, ctx);
    double x = ctx.originX + e.left;
    double width = e.width;
    if (e.kind == ElementKind::Label && e.autoSize) {
        // The edge the alignment names stays where the layout put it.
        const double measured = textWidthMm(e.font, text);
        if (e.align == Align::Right)
            x += e.width - measured;
        else if (e.align == Align::Center)
            x += (e.width - measured) / 2;
        width = measured;
    }
    const double height = textHeight(e);
    Rendered r;
    r.height = height;
    if (!text.isEmpty()) {
        TextRun run = textRun(e, text, x, e.top + dy, width, height);
        if (run.clipSides && isNumber(e, ctx))
            fitNumber(run);
        r.items.push_back(std::move(run));
    }
    return r;
}

Rendered renderMemo(const Element& e, const RenderContext& ctx, double dy) {
    const QString text = elementText(e, ctx);
    const double lineHeight = lineHeightMm(e.font);
    QStringList lines = text.isEmpty() ? QStringList() : wrapText(e.font, text, e.width);
    Rendered r;
    const double needed = lines.size() * lineHeight;
    r.height = e.stretch ? std::max(e.height, needed) : std::max(e.height, lineHeight);
    const int fitting =
        e.stretch ? int(lines.size()) : std::max(1, int((r.height + kEpsilon) / lineHeight));
    for (int i = 0; i < lines.size() && i < fitting; ++i)
        r.items.push_back(textRun(e, lines[i], ctx.originX + e.left, e.top + dy + i * lineHeight,
                                  e.width, lineHeight));
    return r;
}

// Lays out a list of elements; stretchers push down every element that starts below them.
Rendered renderElements(const std::vector<std::unique_ptr<Element>>& elements,
                        const RenderContext& ctx, double dy, double* bottom) {
    struct Entry {
        const Element* e;
        Rendered r;
        double growth;
    };
    std::vector<Entry> entries;
    for (const auto& e : elements) {
        if (!e->visible)
            continue;
        Rendered r = renderElement(*e, ctx, dy);
        const double growth = isStretcher(*e) ? std::max(0.0, r.height - designHeight(*e)) : 0.0;
        entries.push_back({e.get(), std::move(r), growth});
    }
    Rendered out;
    double maxBottom = 0;
    for (Entry& entry : entries) {
        double shift = 0;
        for (const Entry& other : entries)
            if (&other != &entry && other.growth > 0 &&
                entry.e->top >= other.e->top + designHeight(*other.e) - kEpsilon)
                shift += other.growth;
        for (Item& item : entry.r.items) {
            translateItem(item, 0, shift);
            out.items.push_back(std::move(item));
        }
        maxBottom = std::max(maxBottom, entry.e->top + dy + shift + entry.r.height);
    }
    *bottom = maxBottom;
    return out;
}

Rendered renderRegion(const Element& e, const RenderContext& ctx, double dy) {
    // Children keep band coordinates: moving the region moves them by as much.
    const double childDy = dy + e.top - e.designTop;
    double bottom = 0;
    Rendered r = renderElements(e.children, ctx, childDy, &bottom);
    const double contentHeight = bottom - (e.top + dy);
    r.height = e.stretch ? std::max(e.height, contentHeight) : e.height;
    return r;
}

Rendered renderSubReport(const Element& e, const RenderContext& ctx, double dy) {
    Rendered r;
    r.height = e.height;
    if (!e.subReport || &e == ctx.streamed)
        return r;
    Dataset* data = ctx.sources ? ctx.sources->named.value(e.dataset) : nullptr;
    if (!data)
        throw Exception(
            QStringLiteral("Sub-report %1: no dataset named %2").arg(e.name, e.dataset));
    DataSources childSources{data, ctx.sources->named};
    Block block = renderContinuous(*e.subReport, childSources, ctx.printDateTime, e.width);
    for (Item& item : block.items) {
        translateItem(item, ctx.originX + e.left, e.top + dy);
        r.items.push_back(std::move(item));
    }
    r.height = e.stretch ? std::max(e.height, block.height) : e.height;
    return r;
}

Rendered renderElement(const Element& e, const RenderContext& ctx, double dy) {
    const double x = ctx.originX + e.left;
    const double y = e.top + dy;
    Rendered r;
    r.height = e.height;
    switch (e.kind) {
    case ElementKind::Label:
    case ElementKind::Field:
    case ElementKind::Sum:
    case ElementKind::System:
        return renderText(e, ctx, dy);
    case ElementKind::MemoField:
    case ElementKind::Memo:
        return renderMemo(e, ctx, dy);
    case ElementKind::Line:
        if (e.width > 0)
            r.items.push_back(
                LineItem{QPointF(x, y), QPointF(x + e.width, y), e.lineWeightPt, e.color});
        else
            r.items.push_back(
                LineItem{QPointF(x, y), QPointF(x, y + e.height), e.lineWeightPt, e.color});
        return r;
    case ElementKind::Box:
        r.items.push_back(BoxItem{QRectF(x, y, e.width, e.height), e.color});
        return r;
    case ElementKind::Image:
        if (!e.image.isNull())
            r.items.push_back(ImageItem{QRectF(x, y, e.width, e.height), e.image});
        return r;
    case ElementKind::Region:
        return renderRegion(e, ctx, dy);
    case ElementKind::SubReport:
        return renderSubReport(e, ctx, dy);
    }
    return r;
}

QString columnText(const Element& e, const RenderContext& ctx) {
    if (e.column.isEmpty() || !ctx.record || ctx.record->isEmpty())
        return {};
    const Variant value = ctx.record->value(e.column);
    return format::formatValue(value, e.format);
}

} // namespace

QString elementText(const Element& e, const RenderContext& ctx) {
    switch (e.kind) {
    case ElementKind::Label:
    case ElementKind::Memo:
        return e.text;
    case ElementKind::Field:
    case ElementKind::MemoField:
        return columnText(e, ctx);
    case ElementKind::Sum:
        return format::formatValue(Variant(ctx.sum ? ctx.sum(e) : 0.0), e.format);
    case ElementKind::System:
        if (e.system == SystemValue::PrintDateTime)
            return format::formatDateTime(e.format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn")
                                                             : e.format,
                                          ctx.printDateTime);
        return (e.text.isEmpty() ? ctx.pageWord : e.text) + QLatin1Char(' ') +
               QString::number(ctx.pageNumber);
    default:
        return {};
    }
}

Block renderBand(const Band& band, const RenderContext& context) {
    Block block;
    if (!band.visible)
        return block;
    double designBottom = 0;
    for (const auto& e : band.elements)
        if (e->visible)
            designBottom = std::max(designBottom, e->top + designHeight(*e));
    double bottom = 0;
    Rendered r = renderElements(band.elements, context, 0, &bottom);
    // The band grows by as much as its content outgrew the layout.
    block.height = std::max(band.height, band.height + bottom - designBottom);
    // A dynamic band also takes in whatever its layout placed past its bottom edge.
    if (band.dynamic)
        block.height = std::max(block.height, bottom);
    block.items = std::move(r.items);
    return block;
}

} // namespace nexar::report
