#include "reports/shipping/PlainListing.h"

#include "platform/report/Layout.h"

namespace nexar::shipping {

namespace {

std::unique_ptr<report::Element> text(report::ElementKind kind, const QString& name, double left,
                                      double width, const QString& content, bool bold) {
    auto e = std::make_unique<report::Element>();
    e->kind = kind;
    e->name = name;
    e->left = left;
    e->width = width;
    e->height = 3.6;
    e->top = 0.5;
    e->designTop = e->top;
    e->font.pointSize = 6.5;
    e->font.bold = bold;
    if (kind == report::ElementKind::Label)
        e->text = content;
    else
        e->column = content;
    return e;
}

} // namespace

std::unique_ptr<report::Report> plainListing(const QString& title, const QStringList& columns) {
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("ppListagem");
    r->page.width = 297;
    r->page.height = 210;
    const double usable = r->page.printableWidth();
    const int shown = std::min<int>(static_cast<int>(columns.size()), 12);
    const double width = shown > 0 ? usable / shown : usable;

    r->pageHeader = std::make_unique<report::Band>();
    r->pageHeader->kind = report::BandKind::PageHeader;
    r->pageHeader->name = QStringLiteral("ppHeaderBand");
    r->pageHeader->height = 14;
    auto heading =
        text(report::ElementKind::Label, QStringLiteral("ppTitulo"), 0, usable, title, true);
    heading->font.pointSize = 11;
    heading->height = 6;
    r->pageHeader->elements.push_back(std::move(heading));
    r->detail = std::make_unique<report::Band>();
    r->detail->kind = report::BandKind::Detail;
    r->detail->name = QStringLiteral("ppDetailBand");
    r->detail->height = 4.2;
    for (int i = 0; i < shown; ++i) {
        auto caption = text(report::ElementKind::Label, QStringLiteral("ppCabecalho%1").arg(i),
                            i * width, width - 1, columns[i], true);
        caption->top = caption->designTop = 9;
        r->pageHeader->elements.push_back(std::move(caption));
        r->detail->elements.push_back(text(report::ElementKind::Field,
                                           QStringLiteral("ppCampo%1").arg(i), i * width, width - 1,
                                           columns[i], false));
    }
    r->pageFooter = std::make_unique<report::Band>();
    r->pageFooter->kind = report::BandKind::PageFooter;
    r->pageFooter->name = QStringLiteral("ppFooterBand");
    r->pageFooter->height = 5;
    auto page = std::make_unique<report::Element>();
    page->kind = report::ElementKind::System;
    page->name = QStringLiteral("ppPagina");
    page->system = report::SystemValue::PageNumber;
    page->left = usable - 40;
    page->width = 40;
    page->height = 4;
    page->align = report::Align::Right;
    r->pageFooter->elements.push_back(std::move(page));
    r->indexNames();
    return r;
}

} // namespace nexar::shipping
