/*
 * Builds a Report from a JSON layout. parseLayout and loadLayout turn the text into a JSON object
 * and hand it to Reader, which reads the report, bands, groups and elements in turn, recursing
 * into region children and sub-reports with a depth counter. Each key is optional unless it is
 * read through required, and each value has its type and range checked. A bad value raises an
 * Exception that carries the source name and the owning object and quotes the value. Once the tree
 * is built, sum reset groups are checked, and only the top-level report is checked against the
 * page and indexed by name.
 */
#include "platform/report/LayoutReader.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nexar::report {

namespace {

// Millimetres no page comes near, and the sizes a font may take.
constexpr double kMaxMm = 10000;
constexpr double kMinPoints = 1;
constexpr double kMaxPoints = 200;

// A value as a message quotes it.
QString shown(const QJsonValue& v) {
    // A 50-character string is quoted to 52 characters and then cut to its first 37 plus "...",
    // which keeps every quoted value at 40 characters or fewer.
    QString text;
    if (v.isString())
        text = QLatin1Char('"') + v.toString() + QLatin1Char('"');
    else if (v.isDouble())
        text = QString::number(v.toDouble(), 'g', 12);
    else if (v.isBool())
        text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (v.isNull())
        text = QStringLiteral("null");
    else if (v.isObject())
        text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    else
        text = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return text.size() > 40 ? text.left(37) + QStringLiteral("...") : text;
}

// Uses 12 significant digits with 'g', so 0.1 prints as 0.1 and 10000 as 10000, with no trailing
// zeros.
QString number(double value) {
    return QString::number(value, 'g', 12);
}

class Reader {
public:
    explicit Reader(QString source) : source_(std::move(source)) {}

    // depth is 0 for the layout itself and goes up by one for each region or sub-report level.
    // inherited is the font that this report's "font" object overrides.
    std::unique_ptr<Report> report(const QJsonObject& o, const FontStyle& inherited,
                                   int depth = 0) {
        auto r = std::make_unique<Report>();
        const QString owner = QStringLiteral("report");
        r->name = text(o, QStringLiteral("name"), owner);
        const FontStyle font = fontOf(object(o, QStringLiteral("font"), owner), inherited, owner);
        page(object(o, QStringLiteral("page"), owner), r->page);
        // The key is only read when present, because text would otherwise return an empty fallback
        // and replace the default word.
        if (o.contains(QStringLiteral("pageWord")))
            r->pageWord = text(o, QStringLiteral("pageWord"), owner);
        r->title = band(o, QStringLiteral("title"), BandKind::Title, font, depth);
        r->pageHeader = band(o, QStringLiteral("pageHeader"), BandKind::PageHeader, font, depth);
        r->detail = band(o, QStringLiteral("detail"), BandKind::Detail, font, depth);
        r->pageFooter = band(o, QStringLiteral("pageFooter"), BandKind::PageFooter, font, depth);
        r->summary = band(o, QStringLiteral("summary"), BandKind::Summary, font, depth);
        // Groups stay in the order the list gives them, outermost first, because sums and bands
        // look them up by index and by name.
        for (const auto& gv : array(o, QStringLiteral("groups"), owner)) {
            if (!gv.isObject())
                fail(QStringLiteral("report: \"groups\" must hold objects, got %1").arg(shown(gv)));
            const QJsonObject g = gv.toObject();
            Group group;
            // Both name and column must be present and non-empty, since groups are found by name
            // and break on a column.
            group.name = required(g, QStringLiteral("name"), QStringLiteral("group"));
            const QString groupOwner = QStringLiteral("group ") + group.name;
            group.column = required(g, QStringLiteral("column"), groupOwner);
            group.reprintHeader = flag(g, QStringLiteral("reprintHeader"), true, groupOwner);
            group.header = band(g, QStringLiteral("header"), BandKind::GroupHeader, font, depth);
            group.footer = band(g, QStringLiteral("footer"), BandKind::GroupFooter, font, depth);
            r->groups.push_back(std::move(group));
        }
        // This also runs for sub-reports, each against its own groups, because sub-reports are
        // built through this same method.
        checkResetGroups(*r);
        // A sub-report's bands flow inside its parent's band: only a whole report has pages.
        if (depth == 0) {
            checkBandsFitThePage(*r);
            try {
                // The duplicate-name exception is raised again through fail, so its message gains
                // the layout source.
                r->indexNames();
            } catch (const Exception& e) {
                fail(e.message());
            }
        }
        return r;
    }

private:
    // Being [[noreturn]] lets callers such as alignOf end on a call to fail without a return
    // statement.
    [[noreturn]] void fail(const QString& what) const {
        throw Exception(QStringLiteral("Layout %1: %2").arg(source_, what));
    }

    [[noreturn]] void wrongType(const QString& owner, const QString& key, const char* expected,
                                const QJsonValue& v) const {
        fail(QStringLiteral("%1: \"%2\" must be %3, got %4")
                 .arg(owner, key, QLatin1String(expected), shown(v)));
    }

    // Only a missing key gives the fallback. A present null or a number fails as the wrong type.
    QString text(const QJsonObject& o, const QString& key, const QString& owner,
                 const QString& fallback = {}) const {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            wrongType(owner, key, "a text", v);
        return v.toString();
    }

    // An empty string counts as missing.
    QString required(const QJsonObject& o, const QString& key, const QString& owner) const {
        QString value = text(o, key, owner);
        if (value.isEmpty())
            fail(QStringLiteral("%1: missing \"%2\"").arg(owner, key));
        return value;
    }

    bool flag(const QJsonObject& o, const QString& key, bool fallback, const QString& owner) const {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            wrongType(owner, key, "true or false", v);
        return v.toBool();
    }

    // The negated test also rejects a NaN. The free number is called with its full namespace
    // because this member of the same name hides it.
    double number(const QJsonObject& o, const QString& key, double fallback, double min, double max,
                  const QString& owner) const {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble())
            wrongType(owner, key, "a number", v);
        const double value = v.toDouble();
        if (!(value >= min && value <= max))
            fail(QStringLiteral("%1: \"%2\" must be from %3 to %4, got %5")
                     .arg(owner, key, ::nexar::report::number(min), ::nexar::report::number(max),
                          ::nexar::report::number(value)));
        return value;
    }

    // A missing key gives an empty object, so each reader of it falls back to its defaults. For
    // example, a layout with no "page" keeps A4 and margins of 6.35 mm.
    QJsonObject object(const QJsonObject& o, const QString& key, const QString& owner) const {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            wrongType(owner, key, "an object", v);
        return v.toObject();
    }

    QJsonArray array(const QJsonObject& o, const QString& key, const QString& owner) const {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            wrongType(owner, key, "a list", v);
        return v.toArray();
    }

    // "margin" sets all four sides and each side key overrides it. For example, margin 10 with
    // marginLeft 20 gives left 20 and 10 on the other three sides.
    void page(const QJsonObject& o, PageSetup& p) const {
        const QString owner = QStringLiteral("page");
        p.width = number(o, QStringLiteral("width"), p.width, 1, kMaxMm, owner);
        p.height = number(o, QStringLiteral("height"), p.height, 1, kMaxMm, owner);
        const double all = number(o, QStringLiteral("margin"), p.marginLeft, 0, kMaxMm, owner);
        p.marginLeft = number(o, QStringLiteral("marginLeft"), all, 0, kMaxMm, owner);
        p.marginTop = number(o, QStringLiteral("marginTop"), all, 0, kMaxMm, owner);
        p.marginRight = number(o, QStringLiteral("marginRight"), all, 0, kMaxMm, owner);
        p.marginBottom = number(o, QStringLiteral("marginBottom"), all, 0, kMaxMm, owner);
        // For example, width 100 with marginLeft 60 and marginRight 40 leaves nothing and fails.
        // Passing this check keeps the printable height above zero for checkBandsFitThePage.
        if (p.width <= p.marginLeft + p.marginRight || p.height <= p.marginTop + p.marginBottom)
            fail(QStringLiteral("margins leave no printable area"));
    }

    // Family and size fall back to the inherited font, but bold and italic fall back to false. So
    // an object that gives only a size turns off any inherited bold.
    FontStyle fontOf(const QJsonObject& o, FontStyle f, const QString& owner) const {
        const QString fontOwner = owner + QStringLiteral(", font");
        f.family = text(o, QStringLiteral("family"), fontOwner, f.family);
        f.pointSize =
            number(o, QStringLiteral("size"), f.pointSize, kMinPoints, kMaxPoints, fontOwner);
        f.bold = flag(o, QStringLiteral("bold"), false, fontOwner);
        f.italic = flag(o, QStringLiteral("italic"), false, fontOwner);
        return f;
    }

    // A missing key means the report has no such band, but a key that is present with null or a
    // non-object fails.
    std::unique_ptr<Band> band(const QJsonObject& parent, const QString& key, BandKind kind,
                               const FontStyle& font, int depth) {
        if (!parent.contains(key))
            return nullptr;
        const QJsonValue v = parent.value(key);
        if (!v.isObject())
            wrongType(QStringLiteral("band %1").arg(key), key, "an object", v);
        const QJsonObject o = v.toObject();
        auto b = std::make_unique<Band>();
        b->kind = kind;
        b->name = text(o, QStringLiteral("name"), QStringLiteral("band ") + key);
        // Messages name the band by its own name when it has one, otherwise by its key, such as
        // "band detail".
        const QString owner = QStringLiteral("band ") + (b->name.isEmpty() ? key : b->name);
        b->height = number(o, QStringLiteral("height"), 0, 0, kMaxMm, owner);
        b->dynamic = flag(o, QStringLiteral("dynamic"), false, owner);
        b->visible = flag(o, QStringLiteral("visible"), true, owner);
        // Band elements take the report's font, resolved in report().
        b->elements = elements(array(o, QStringLiteral("elements"), owner), font, owner, depth);
        return b;
    }

    std::vector<std::unique_ptr<Element>> elements(const QJsonArray& list, const FontStyle& font,
                                                   const QString& owner, int depth) {
        std::vector<std::unique_ptr<Element>> out;
        for (const auto& v : list) {
            if (!v.isObject())
                fail(QStringLiteral("%1: \"elements\" must hold objects, got %2")
                         .arg(owner, shown(v)));
            out.push_back(element(v.toObject(), font, depth));
        }
        return out;
    }

    // A missing "kind" reads as an empty string and fails here as an unknown kind.
    ElementKind kindOf(const QString& name) const {
        static const QHash<QString, ElementKind> kinds = {
            {QStringLiteral("label"), ElementKind::Label},
            {QStringLiteral("field"), ElementKind::Field},
            {QStringLiteral("sum"), ElementKind::Sum},
            {QStringLiteral("memoField"), ElementKind::MemoField},
            {QStringLiteral("memo"), ElementKind::Memo},
            {QStringLiteral("line"), ElementKind::Line},
            {QStringLiteral("box"), ElementKind::Box},
            {QStringLiteral("image"), ElementKind::Image},
            {QStringLiteral("region"), ElementKind::Region},
            {QStringLiteral("system"), ElementKind::System},
            {QStringLiteral("subreport"), ElementKind::SubReport}};
        auto it = kinds.find(name);
        if (it == kinds.end())
            fail(QStringLiteral("unknown element kind \"%1\"").arg(name));
        return *it;
    }

    // An absent alignment means left.
    Align alignOf(const QString& name) const {
        if (name.isEmpty() || name == QLatin1String("left"))
            return Align::Left;
        if (name == QLatin1String("right"))
            return Align::Right;
        if (name == QLatin1String("center"))
            return Align::Center;
        fail(QStringLiteral("unknown alignment \"%1\"").arg(name));
    }

    std::unique_ptr<Element> element(const QJsonObject& o, const FontStyle& font, int depth) {
        auto e = std::make_unique<Element>();
        const QString kind = text(o, QStringLiteral("kind"), QStringLiteral("element"));
        e->kind = kindOf(kind);
        e->name = text(o, QStringLiteral("name"), QStringLiteral("element"));
        const QString owner = e->name.isEmpty() ? QStringLiteral("an unnamed %1 element").arg(kind)
                                                : QStringLiteral("element ") + e->name;
        e->left = number(o, QStringLiteral("left"), 0, -kMaxMm, kMaxMm, owner);
        e->top = number(o, QStringLiteral("top"), 0, -kMaxMm, kMaxMm, owner);
        // designTop keeps the top as read, so a later setPosition can be measured against where
        // the layout put the element.
        e->designTop = e->top;
        e->width = number(o, QStringLiteral("width"), 0, 0, kMaxMm, owner);
        e->height = number(o, QStringLiteral("height"), 0, 0, kMaxMm, owner);
        // Without a "font" key the element takes the report font unchanged, bold included. With
        // one, fontOf applies, and bold and italic must be restated.
        e->font = o.contains(QStringLiteral("font"))
                      ? fontOf(object(o, QStringLiteral("font"), owner), font, owner)
                      : font;
        e->align = alignOf(text(o, QStringLiteral("align"), owner));
        e->visible = flag(o, QStringLiteral("visible"), true, owner);
        // Only labels size to their text, and a label stops doing so when fixedWidth is true.
        e->autoSize =
            e->kind == ElementKind::Label && !flag(o, QStringLiteral("fixedWidth"), false, owner);
        // Memo fields and sub-reports stretch unless the layout says otherwise. Every other kind
        // stays fixed unless asked.
        e->stretch =
            flag(o, QStringLiteral("stretch"),
                 e->kind == ElementKind::MemoField || e->kind == ElementKind::SubReport, owner);
        e->text = text(o, QStringLiteral("text"), owner);
        e->column = text(o, QStringLiteral("column"), owner);
        e->format = text(o, QStringLiteral("format"), owner);
        e->resetGroup = text(o, QStringLiteral("reset"), owner);
        // Line weight is in points, from 0 to 100, with 0.75 as the default.
        e->lineWeightPt = number(o, QStringLiteral("weight"), 0.75, 0, 100, owner);
        // A name QColor cannot read fails, and a non-string colour fails as the wrong type in
        // text.
        if (o.contains(QStringLiteral("color"))) {
            e->color = QColor(text(o, QStringLiteral("color"), owner));
            if (!e->color.isValid())
                fail(QStringLiteral("%1: \"color\" is not a colour: %2")
                         .arg(owner, shown(o.value(QStringLiteral("color")))));
        }
        // A system element without "value" reads an empty string and fails as an unknown system
        // value.
        if (e->kind == ElementKind::System) {
            const QString value = text(o, QStringLiteral("value"), owner);
            if (value == QLatin1String("printDateTime"))
                e->system = SystemValue::PrintDateTime;
            else if (value == QLatin1String("pageNumber"))
                e->system = SystemValue::PageNumber;
            else
                fail(QStringLiteral("element %1: unknown system value \"%2\"").arg(e->name, value));
        }
        // The value is taken as a file path. A QImage that fails to load is null, and that raises
        // nothing here.
        if (o.contains(QStringLiteral("image")))
            e->image = QImage(text(o, QStringLiteral("image"), owner));
        const QJsonArray children = array(o, QStringLiteral("elements"), owner);
        // A region with children, or any sub-report, counts as a level. The check comes before the
        // recursion, so a deeply nested layout fails with a message instead of recursing further.
        const bool nests = !children.isEmpty() || e->kind == ElementKind::SubReport;
        if (nests && depth >= kMaxLayoutNesting)
            fail(QStringLiteral("%1: regions and sub-reports nested more than %2 levels deep")
                     .arg(owner)
                     .arg(kMaxLayoutNesting));
        e->children = elements(children, e->font, owner, depth + 1);
        if (e->kind == ElementKind::SubReport) {
            e->dataset = required(o, QStringLiteral("dataset"), owner);
            // The sub-report inherits the font of the enclosing report rather than this element's
            // own font. Because it is read at depth + 1, its page fit and names are left to the
            // top-level report.
            e->subReport = report(object(o, QStringLiteral("report"), owner), font, depth + 1);
        }
        return e;
    }

    // Bands taller than a page would print page after page without a row on them.
    void checkBandsFitThePage(const Report& r) const {
        // For example, an A4 height of 297 mm with margins of 6.35 mm gives 284.3 mm.
        const double printable = r.page.height - r.page.marginTop - r.page.marginBottom;
        const double frame =
            (r.pageHeader ? r.pageHeader->height : 0) + (r.pageFooter ? r.pageFooter->height : 0);
        auto owner = [](const Band& b, const char* key) {
            return QStringLiteral("band ") + (b.name.isEmpty() ? QLatin1String(key) : b.name);
        };
        // The band named is the page header if there is one, otherwise the page footer. Both
        // cannot be null here, because frame would be 0 and page() already keeps printable above
        // 0.
        if (frame >= printable)
            fail(QStringLiteral("%1: the page header and footer (%2 mm) leave no room on a page "
                                "of %3 mm printable height")
                     .arg(owner(r.pageHeader ? *r.pageHeader : *r.pageFooter,
                                r.pageHeader ? "pageHeader" : "pageFooter"),
                          ::nexar::report::number(frame), ::nexar::report::number(printable)));
        // The page header and footer are already counted in frame. With a 20 mm header and a 10 mm
        // footer on 284.3 mm, any other band may be up to 254.3 mm tall.
        for (const Band* b : r.bands()) {
            if (b == r.pageHeader.get() || b == r.pageFooter.get())
                continue;
            if (b->height > printable - frame)
                fail(QStringLiteral("%1: \"height\" %2 mm does not fit on a page (%3 mm between "
                                    "the page header and footer)")
                         .arg(owner(*b, "band"), ::nexar::report::number(b->height),
                              ::nexar::report::number(printable - frame)));
        }
    }

    void checkResetGroups(const Report& r) const {
        // The lambda is held in a std::function so it can call itself on region children.
        // Sub-reports are not walked here, because each is checked in its own report() call.
        std::function<void(const std::vector<std::unique_ptr<Element>>&)> check =
            [&](const std::vector<std::unique_ptr<Element>>& list) {
                for (const auto& e : list) {
                    if (e->kind == ElementKind::Sum && !e->resetGroup.isEmpty() &&
                        r.groupIndex(e->resetGroup) < 0)
                        fail(QStringLiteral("sum %1 resets on unknown group %2")
                                 .arg(e->name, e->resetGroup));
                    check(e->children);
                }
            };
        for (Band* b : r.bands())
            check(b->elements);
    }

    QString source_;
};

} // namespace

// A parse error or a top-level value that is not an object both raise, with Qt's error text and
// the byte offset. Fonts start from the FontStyle defaults.
std::unique_ptr<Report> parseLayout(const QByteArray& json, const QString& sourceName) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw Exception(QStringLiteral("Layout %1: not a JSON object (%2 at offset %3)")
                            .arg(sourceName, error.errorString())
                            .arg(error.offset));
    return Reader(sourceName).report(doc.object(), FontStyle{});
}

// The path doubles as the source name in every message about this layout.
std::unique_ptr<Report> loadLayout(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Layout %1: cannot be read (%2)").arg(path, file.errorString()));
    return parseLayout(file.readAll(), path);
}

} // namespace nexar::report
