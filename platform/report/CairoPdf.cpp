#include "platform/report/CairoPdf.h"

#include "platform/core/Exception.h"
#include "platform/report/Fonts.h"
#include "platform/report/TextMetrics.h"

#include <QFont>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cstring>
#include <fontconfig/fontconfig.h>

namespace nexar::report {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMmPerPoint = 25.4 / 72.0;

cairo_status_t writeToDevice(void* closure, const unsigned char* data, unsigned int length) {
    auto* device = static_cast<QIODevice*>(closure);
    const qint64 written = device->write(reinterpret_cast<const char*>(data), length);
    return written == static_cast<qint64>(length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw Exception(
            QStringLiteral("The PDF could not be written (%1: %2)")
                .arg(QLatin1String(what), QString::fromUtf8(cairo_status_to_string(status))));
}

void setColor(cairo_t* cr, const QColor& color) {
    cairo_set_source_rgba(cr, color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

// The font face fontconfig picks for a style, after the engine's own family substitutions, so
// the PDF uses the font the engine measured with.
cairo_font_face_t* makeFace(const FontStyle& style) {
    installFontSubstitutions();
    const QString family = QFont::substitute(style.family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        throw Exception(QStringLiteral("No font for \"%1\"").arg(style.family));
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

QString faceKey(const FontStyle& style) {
    return style.family + QLatin1Char(style.bold ? 'B' : '-') +
           QLatin1Char(style.italic ? 'I' : '-');
}

} // namespace

struct CairoPdfDocument::State {
    cairo_surface_t* surface = nullptr;
    cairo_font_options_t* options = nullptr;
    QHash<QString, cairo_font_face_t*> faces;
    QHash<QString, cairo_scaled_font_t*> scaledFonts;
    QHash<qint64, cairo_surface_t*> images;
    bool pageOpen = false;

    ~State() {
        for (cairo_surface_t* image : images)
            cairo_surface_destroy(image);
        for (cairo_scaled_font_t* font : scaledFonts)
            cairo_scaled_font_destroy(font);
        for (cairo_font_face_t* face : faces)
            cairo_font_face_destroy(face);
        if (options)
            cairo_font_options_destroy(options);
        if (surface)
            cairo_surface_destroy(surface);
    }

    cairo_font_face_t* face(const FontStyle& style) {
        const QString key = faceKey(style);
        auto it = faces.constFind(key);
        if (it != faces.constEnd())
            return *it;
        return faces.insert(key, makeFace(style)).value();
    }

    // Text in millimetres: the user space is scaled from points to millimetres on every page.
    cairo_scaled_font_t* scaledFont(const FontStyle& style) {
        const QString key = faceKey(style) + QString::number(style.pointSize);
        auto it = scaledFonts.constFind(key);
        if (it != scaledFonts.constEnd())
            return *it;
        cairo_matrix_t size, user;
        const double mm = style.pointSize * kMmPerPoint;
        cairo_matrix_init_scale(&size, mm, mm);
        cairo_matrix_init_scale(&user, kPointsPerMm, kPointsPerMm);
        cairo_scaled_font_t* font = cairo_scaled_font_create(face(style), &size, &user, options);
        check(cairo_scaled_font_status(font), "font");
        return scaledFonts.insert(key, font).value();
    }

    // One surface per distinct image: cairo then writes it once for the whole document.
    cairo_surface_t* image(const QImage& source) {
        auto it = images.constFind(source.cacheKey());
        if (it != images.constEnd())
            return *it;
        QImage argb = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        cairo_surface_t* copy =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb.width(), argb.height());
        check(cairo_surface_status(copy), "image");
        cairo_surface_flush(copy);
        unsigned char* target = cairo_image_surface_get_data(copy);
        const int stride = cairo_image_surface_get_stride(copy);
        for (int y = 0; y < argb.height(); ++y)
            std::memcpy(target + y * stride, argb.constScanLine(y), argb.width() * 4);
        cairo_surface_mark_dirty(copy);
        return images.insert(source.cacheKey(), copy).value();
    }
};

CairoPdfDocument::CairoPdfDocument(QIODevice& device, const QString& title)
    : state_(std::make_unique<State>()) {
    state_->surface = cairo_pdf_surface_create_for_stream(&writeToDevice, &device, 595, 842);
    check(cairo_surface_status(state_->surface), "surface");
    cairo_pdf_surface_set_metadata(state_->surface, CAIRO_PDF_METADATA_CREATOR, "nexar report");
    if (!title.isEmpty())
        cairo_pdf_surface_set_metadata(state_->surface, CAIRO_PDF_METADATA_TITLE,
                                       title.toUtf8().constData());
    // Outline metrics as the engine measures them: no hinting.
    state_->options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(state_->options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(state_->options, CAIRO_HINT_STYLE_NONE);
}

CairoPdfDocument::~CairoPdfDocument() = default;

void CairoPdfDocument::addPage(const Page& page) {
    cairo_surface_t* surface = state_->surface;
    cairo_pdf_surface_set_size(surface, page.width * kPointsPerMm, page.height * kPointsPerMm);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    for (const Item& item : page.items) {
        if (const auto* t = std::get_if<TextRun>(&item)) {
            if (t->text.isEmpty())
                continue;
            // Placed with the engine's metrics, so alignment matches the other devices.
            double x = t->rect.left();
            if (t->align != Align::Left) {
                const double width = textWidthMm(t->font, t->text);
                x = t->align == Align::Right ? t->rect.right() - width
                                             : t->rect.center().x() - width / 2;
            }
            const double baseline = t->rect.top() + ascentMm(t->font);
            if (t->clipSides) {
                cairo_save(cr);
                // Only the sides: a line's height never cuts its glyphs.
                cairo_rectangle(cr, t->rect.left(), t->rect.top() - t->rect.height(),
                                t->rect.width(), t->rect.height() * 3);
                cairo_clip(cr);
            }
            cairo_set_scaled_font(cr, state_->scaledFont(t->font));
            setColor(cr, t->color);
            cairo_move_to(cr, x, baseline);
            cairo_show_text(cr, t->text.toUtf8().constData());
            if (t->clipSides)
                cairo_restore(cr);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            cairo_set_line_width(cr, l->weightPt * kMmPerPoint);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            setColor(cr, l->color);
            cairo_move_to(cr, l->from.x(), l->from.y());
            cairo_line_to(cr, l->to.x(), l->to.y());
            cairo_stroke(cr);
        } else if (const auto* b = std::get_if<BoxItem>(&item)) {
            setColor(cr, b->fill);
            cairo_rectangle(cr, b->rect.x(), b->rect.y(), b->rect.width(), b->rect.height());
            cairo_fill(cr);
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            if (i->image.isNull() || i->rect.isEmpty())
                continue;
            cairo_surface_t* picture = state_->image(i->image);
            cairo_save(cr);
            cairo_translate(cr, i->rect.x(), i->rect.y());
            cairo_scale(cr, i->rect.width() / i->image.width(),
                        i->rect.height() / i->image.height());
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    const cairo_status_t drawn = cairo_status(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    check(drawn, "page");
    check(cairo_surface_status(surface), "page");
    state_->pageOpen = true;
}

void CairoPdfDocument::finish() {
    cairo_surface_finish(state_->surface);
    check(cairo_surface_status(state_->surface), "document");
}

} // namespace nexar::report
