#include "platform/report/CairoPdf.h"

#include "platform/core/Exception.h"
#include "platform/report/Fonts.h"

#include <QFont>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <algorithm>
#include <array>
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

void setColor(cairo_t* cr, QRgb color) {
    cairo_set_source_rgba(cr, qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0,
                          qAlpha(color) / 255.0);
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

// A character as the font draws it, in millimetres from the pen.
struct GlyphInfo {
    unsigned long index = 0;
    double advance = 0;
    double inkLeft = 0, inkRight = 0;
    bool known = false;
};

// One size of one face, with what each character needs looked up once for the whole document.
struct SizedFont {
    FontStyle style;
    cairo_scaled_font_t* font = nullptr;
    double ascent = 0;
    std::array<GlyphInfo, 0x250> latin{};
    QHash<char32_t, GlyphInfo> other;

    ~SizedFont() {
        if (font)
            cairo_scaled_font_destroy(font);
    }

    const GlyphInfo& glyph(char32_t c) {
        GlyphInfo* info = c < latin.size() ? &latin[c] : &other[c];
        if (info->known)
            return *info;
        char utf8[8];
        int length = 0;
        const QString one = QString::fromUcs4(&c, 1);
        const QByteArray bytes = one.toUtf8();
        length = std::min<int>(bytes.size(), sizeof utf8);
        std::memcpy(utf8, bytes.constData(), length);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8, length, &glyphs, &count, nullptr,
                                             nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0) {
            cairo_glyph_t first = glyphs[0];
            first.x = first.y = 0;
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(font, &first, 1, &extents);
            info->index = first.index;
            info->advance = extents.x_advance;
            info->inkLeft = extents.x_bearing;
            info->inkRight = extents.x_bearing + extents.width;
        }
        cairo_glyph_free(glyphs);
        info->known = true;
        return *info;
    }
};

// Glyphs of one font and colour waiting to be shown in one operation.
struct GlyphBatch {
    SizedFont* font;
    QRgb color;
    std::vector<cairo_glyph_t> glyphs;
};

QRectF lineBounds(const LineItem& line) {
    const double half = line.weightPt * kMmPerPoint / 2;
    return QRectF(line.from, line.to).normalized().adjusted(-half, -half, half, half);
}

} // namespace

struct CairoPdfDocument::State {
    cairo_surface_t* surface = nullptr;
    cairo_font_options_t* options = nullptr;
    QHash<QString, cairo_font_face_t*> faces;
    std::vector<std::unique_ptr<SizedFont>> fonts;
    SizedFont* lastFont = nullptr;
    QHash<qint64, cairo_surface_t*> images;
    double pageWidth = 0, pageHeight = 0;

    // What a page holds back so that many items become one drawing operation: text by font and
    // colour, and a run of rules of one kind. The painting order is kept wherever it shows,
    // that is where a later item overlaps text held back.
    std::vector<GlyphBatch> batches;
    QRectF pendingText;
    std::vector<const LineItem*> pendingLines;
    cairo_t* cr = nullptr;

    ~State() {
        fonts.clear();
        for (cairo_surface_t* image : images)
            cairo_surface_destroy(image);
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
    SizedFont& sizedFont(const FontStyle& style) {
        if (lastFont && lastFont->style == style)
            return *lastFont;
        for (const auto& font : fonts)
            if (font->style == style)
                return *(lastFont = font.get());
        auto made = std::make_unique<SizedFont>();
        made->style = style;
        cairo_matrix_t size, user;
        const double mm = style.pointSize * kMmPerPoint;
        cairo_matrix_init_scale(&size, mm, mm);
        cairo_matrix_init_scale(&user, kPointsPerMm, kPointsPerMm);
        made->font = cairo_scaled_font_create(face(style), &size, &user, options);
        check(cairo_scaled_font_status(made->font), "font");
        // The face's own ascent, which is the engine's for the same unhinted font; nothing here
        // asks Qt's text machinery, as pages are painted beside the generator.
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(made->font, &extents);
        made->ascent = extents.ascent;
        fonts.push_back(std::move(made));
        return *(lastFont = fonts.back().get());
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
            std::memcpy(target + static_cast<std::ptrdiff_t>(y) * stride, argb.constScanLine(y),
                        static_cast<std::size_t>(argb.width()) * 4);
        cairo_surface_mark_dirty(copy);
        return images.insert(source.cacheKey(), copy).value();
    }

    void strokeLines() {
        if (pendingLines.empty())
            return;
        const LineItem& first = *pendingLines.front();
        cairo_set_line_width(cr, first.weightPt * kMmPerPoint);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        setColor(cr, first.color.rgba());
        for (const LineItem* l : pendingLines) {
            cairo_move_to(cr, l->from.x(), l->from.y());
            cairo_line_to(cr, l->to.x(), l->to.y());
        }
        cairo_stroke(cr);
        pendingLines.clear();
    }

    void showText() {
        for (GlyphBatch& batch : batches) {
            if (batch.glyphs.empty())
                continue;
            cairo_set_scaled_font(cr, batch.font->font);
            setColor(cr, batch.color);
            cairo_show_glyphs(cr, batch.glyphs.data(), static_cast<int>(batch.glyphs.size()));
            batch.glyphs.clear();
        }
        pendingText = QRectF();
    }

    // Before an item that is not text: what it would cover is drawn first.
    void before(const QRectF& bounds, const LineItem* line = nullptr) {
        if (!pendingLines.empty()) {
            const LineItem& last = *pendingLines.back();
            const bool sameRule = line && line->weightPt == last.weightPt &&
                                  line->color == last.color && line->color.alpha() == 255;
            if (!sameRule)
                strokeLines();
        }
        if (pendingText.isValid() && pendingText.intersects(bounds)) {
            strokeLines();
            showText();
        }
    }

    std::vector<cairo_glyph_t>& batchFor(SizedFont& font, QRgb color) {
        for (GlyphBatch& batch : batches)
            if (batch.font == &font && batch.color == color)
                return batch.glyphs;
        batches.push_back(GlyphBatch{&font, color, {}});
        return batches.back().glyphs;
    }

    void addText(const TextRun& t) {
        SizedFont& font = sizedFont(t.font);
        std::vector<cairo_glyph_t> run;
        run.reserve(t.text.size());
        double width = 0, inkLeft = 0, inkRight = 0;
        for (char32_t c : t.text.toUcs4()) {
            const GlyphInfo& g = font.glyph(c);
            inkLeft = std::min(inkLeft, width + g.inkLeft);
            inkRight = std::max(inkRight, width + g.inkRight);
            run.push_back(cairo_glyph_t{g.index, width, 0});
            width += g.advance;
        }
        double x = t.rect.left();
        if (t.align == Align::Right)
            x = t.rect.right() - width;
        else if (t.align == Align::Center)
            x = t.rect.center().x() - width / 2;
        const double baseline = t.rect.top() + font.ascent;
        for (cairo_glyph_t& g : run) {
            g.x += x;
            g.y = baseline;
        }
        // A line's height never cuts its glyphs: only the sides of the box clip.
        const QRectF reach(t.rect.left(), t.rect.top() - t.rect.height(), t.rect.width(),
                           t.rect.height() * 3);
        const bool cut =
            t.clipSides && (x + inkLeft < reach.left() || x + inkRight > reach.right());
        if (cut) {
            strokeLines();
            cairo_save(cr);
            cairo_rectangle(cr, reach.x(), reach.y(), reach.width(), reach.height());
            cairo_clip(cr);
            cairo_set_scaled_font(cr, font.font);
            setColor(cr, t.color.rgba());
            cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
            cairo_restore(cr);
            return;
        }
        // Text held back must not pass under a rule drawn before it.
        if (!pendingLines.empty()) {
            for (const LineItem* l : pendingLines)
                if (lineBounds(*l).intersects(QRectF(QPointF(x + inkLeft, reach.top()),
                                                     QPointF(x + inkRight, reach.bottom())))) {
                    strokeLines();
                    break;
                }
        }
        std::vector<cairo_glyph_t>& batch = batchFor(font, t.color.rgba());
        batch.insert(batch.end(), run.begin(), run.end());
        pendingText |=
            QRectF(QPointF(x + inkLeft, reach.top()), QPointF(x + inkRight, reach.bottom()));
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

CairoPdfDocument::~CairoPdfDocument() {
    if (state_->cr)
        cairo_destroy(state_->cr);
}

void CairoPdfDocument::addPage(const Page& page) {
    State& s = *state_;
    if (page.width != s.pageWidth || page.height != s.pageHeight) {
        cairo_pdf_surface_set_size(s.surface, page.width * kPointsPerMm,
                                   page.height * kPointsPerMm);
        s.pageWidth = page.width;
        s.pageHeight = page.height;
    }
    s.batches.clear();
    s.pendingLines.clear();
    s.pendingText = QRectF();
    if (s.cr)
        cairo_destroy(s.cr);
    s.cr = cairo_create(s.surface);
    cairo_t* cr = s.cr;
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    for (const Item& item : page.items) {
        if (const auto* t = std::get_if<TextRun>(&item)) {
            if (!t->text.isEmpty())
                s.addText(*t);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            s.before(lineBounds(*l), l);
            s.pendingLines.push_back(l);
        } else if (const auto* b = std::get_if<BoxItem>(&item)) {
            s.before(b->rect);
            setColor(cr, b->fill.rgba());
            cairo_rectangle(cr, b->rect.x(), b->rect.y(), b->rect.width(), b->rect.height());
            cairo_fill(cr);
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            if (i->image.isNull() || i->rect.isEmpty())
                continue;
            s.before(i->rect);
            cairo_surface_t* picture = s.image(i->image);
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
    s.strokeLines();
    s.showText();
    const cairo_status_t drawn = cairo_status(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    s.cr = nullptr;
    check(drawn, "page");
    check(cairo_surface_status(s.surface), "page");
}

void CairoPdfDocument::finish() {
    cairo_surface_finish(state_->surface);
    check(cairo_surface_status(state_->surface), "document");
}

} // namespace nexar::report
