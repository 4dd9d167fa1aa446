#include "platform/report/DisplayList.h"

namespace nexar::report {

namespace {
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Spelled out for compilers without deduction of aggregates' template arguments (clang 14).
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace

void translateItem(Item& item, double dx, double dy) {
    const QPointF d(dx, dy);
    std::visit(Overloaded{[&](TextRun& t) { t.rect.translate(d); },
                          [&](LineItem& l) {
                              l.from += d;
                              l.to += d;
                          },
                          [&](BoxItem& b) { b.rect.translate(d); },
                          [&](ImageItem& i) { i.rect.translate(d); }},
               item);
}

double itemTop(const Item& item) {
    return std::visit(Overloaded{[](const TextRun& t) { return t.rect.top(); },
                                 [](const LineItem& l) { return std::min(l.from.y(), l.to.y()); },
                                 [](const BoxItem& b) { return b.rect.top(); },
                                 [](const ImageItem& i) { return i.rect.top(); }},
                      item);
}

double itemBottom(const Item& item) {
    return std::visit(Overloaded{[](const TextRun& t) { return t.rect.bottom(); },
                                 [](const LineItem& l) { return std::max(l.from.y(), l.to.y()); },
                                 [](const BoxItem& b) { return b.rect.bottom(); },
                                 [](const ImageItem& i) { return i.rect.bottom(); }},
                      item);
}

} // namespace nexar::report
