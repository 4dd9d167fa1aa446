#include "platform/report/LayoutReader.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nexar::report {

namespace {

class Reader {
public:
    explicit Reader(QString source) : source_(std::move(source)) {}

    std::unique_ptr<Report> report(const QJsonObject& o, const FontStyle& inherited) {
        auto r = std::make_unique<Report>();
        r->name = o.value(QStringLiteral("name")).toString();
        const FontStyle font = fontOf(o.value(QStringLiteral("font")).toObject(), inherited);
        page(o.value(QStringLiteral("page")).toObject(), r->page);
        if (o.contains(QStringLiteral("pageWord")))
            r->pageWord = o.value(QStringLiteral("pageWord")).toString();
        r->title = band(o, QStringLiteral("title"), BandKind::Title, font);
        r->pageHeader = band(o, QStringLiteral("pageHeader"), BandKind::PageHeader, font);
        r->detail = band(o, QStringLiteral("detail"), BandKind::Detail, font);
        r->pageFooter = band(o, QStringLiteral("pageFooter"), BandKind::PageFooter, font);
        r->summary = band(o, QStringLiteral("summary"), BandKind::Summary, font);
        for (const QJsonValue& gv : o.value(QStringLiteral("groups")).toArray()) {
            const QJsonObject g = gv.toObject();
            Group group;
            group.name = required(g, QStringLiteral("name"));
            group.column = required(g, QStringLiteral("column"));
            group.reprintHeader = g.value(QStringLiteral("reprintHeader")).toBool(true);
            group.header = band(g, QStringLiteral("header"), BandKind::GroupHeader, font);
            group.footer = band(g, QStringLiteral("footer"), BandKind::GroupFooter, font);
            r->groups.push_back(std::move(group));
        }
        checkResetGroups(*r);
        try {
            r->indexNames();
        } catch (const Exception& e) {
            fail(e.message());
        }
        return r;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw Exception(QStringLiteral("Layout %1: %2").arg(source_, what));
    }

    QString required(const QJsonObject& o, const QString& key) const {
        const QString value = o.value(key).toString();
        if (value.isEmpty())
            fail(QStringLiteral("missing \"%1\"").arg(key));
        return value;
    }

    void page(const QJsonObject& o, PageSetup& p) const {
        p.width = o.value(QStringLiteral("width")).toDouble(p.width);
        p.height = o.value(QStringLiteral("height")).toDouble(p.height);
        const double all = o.value(QStringLiteral("margin")).toDouble(p.marginLeft);
        p.marginLeft = o.value(QStringLiteral("marginLeft")).toDouble(all);
        p.marginTop = o.value(QStringLiteral("marginTop")).toDouble(all);
        p.marginRight = o.value(QStringLiteral("marginRight")).toDouble(all);
        p.marginBottom = o.value(QStringLiteral("marginBottom")).toDouble(all);
        if (p.width <= p.marginLeft + p.marginRight || p.height <= p.marginTop + p.marginBottom)
            fail(QStringLiteral("margins leave no printable area"));
    }

    static FontStyle fontOf(const QJsonObject& o, FontStyle f) {
        f.family = o.value(QStringLiteral("family")).toString(f.family);
        f.pointSize = o.value(QStringLiteral("size")).toDouble(f.pointSize);
        f.bold = o.value(QStringLiteral("bold")).toBool(false);
        f.italic = o.value(QStringLiteral("italic")).toBool(false);
        return f;
    }

    std::unique_ptr<Band> band(const QJsonObject& parent, const QString& key, BandKind kind,
                               const FontStyle& font) {
        if (!parent.contains(key))
            return nullptr;
        const QJsonObject o = parent.value(key).toObject();
        auto b = std::make_unique<Band>();
        b->kind = kind;
        b->name = o.value(QStringLiteral("name")).toString();
        b->height = o.value(QStringLiteral("height")).toDouble();
        b->dynamic = o.value(QStringLiteral("dynamic")).toBool();
        b->visible = o.value(QStringLiteral("visible")).toBool(true);
        b->elements = elements(o.value(QStringLiteral("elements")).toArray(), font);
        return b;
    }

    std::vector<std::unique_ptr<Element>> elements(const QJsonArray& list, const FontStyle& font) {
        std::vector<std::unique_ptr<Element>> out;
        for (const QJsonValue& v : list)
            out.push_back(element(v.toObject(), font));
        return out;
    }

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

    Align alignOf(const QString& name) const {
        if (name.isEmpty() || name == QLatin1String("left"))
            return Align::Left;
        if (name == QLatin1String("right"))
            return Align::Right;
        if (name == QLatin1String("center"))
            return Align::Center;
        fail(QStringLiteral("unknown alignment \"%1\"").arg(name));
    }

    std::unique_ptr<Element> element(const QJsonObject& o, const FontStyle& font) {
        auto e = std::make_unique<Element>();
        e->kind = kindOf(o.value(QStringLiteral("kind")).toString());
        e->name = o.value(QStringLiteral("name")).toString();
        e->left = o.value(QStringLiteral("left")).toDouble();
        e->top = o.value(QStringLiteral("top")).toDouble();
        e->designTop = e->top;
        e->width = o.value(QStringLiteral("width")).toDouble();
        e->height = o.value(QStringLiteral("height")).toDouble();
        e->font = o.contains(QStringLiteral("font"))
                      ? fontOf(o.value(QStringLiteral("font")).toObject(), font)
                      : font;
        e->align = alignOf(o.value(QStringLiteral("align")).toString());
        e->visible = o.value(QStringLiteral("visible")).toBool(true);
        e->autoSize =
            e->kind == ElementKind::Label && !o.value(QStringLiteral("fixedWidth")).toBool();
        e->stretch =
            o.value(QStringLiteral("stretch"))
                .toBool(e->kind == ElementKind::MemoField || e->kind == ElementKind::SubReport);
        e->text = o.value(QStringLiteral("text")).toString();
        e->column = o.value(QStringLiteral("column")).toString();
        e->format = o.value(QStringLiteral("format")).toString();
        e->resetGroup = o.value(QStringLiteral("reset")).toString();
        e->lineWeightPt = o.value(QStringLiteral("weight")).toDouble(0.75);
        if (o.contains(QStringLiteral("color")))
            e->color = QColor(o.value(QStringLiteral("color")).toString());
        if (e->kind == ElementKind::System) {
            const QString value = o.value(QStringLiteral("value")).toString();
            if (value == QLatin1String("printDateTime"))
                e->system = SystemValue::PrintDateTime;
            else if (value == QLatin1String("pageNumber"))
                e->system = SystemValue::PageNumber;
            else
                fail(QStringLiteral("element %1: unknown system value \"%2\"").arg(e->name, value));
        }
        if (o.contains(QStringLiteral("image")))
            e->image = QImage(o.value(QStringLiteral("image")).toString());
        e->children = elements(o.value(QStringLiteral("elements")).toArray(), e->font);
        if (e->kind == ElementKind::SubReport) {
            e->dataset = required(o, QStringLiteral("dataset"));
            e->subReport = report(o.value(QStringLiteral("report")).toObject(), font);
        }
        return e;
    }

    void checkResetGroups(const Report& r) const {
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

std::unique_ptr<Report> parseLayout(const QByteArray& json, const QString& sourceName) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw Exception(QStringLiteral("Layout %1: not a JSON object (%2 at offset %3)")
                            .arg(sourceName, error.errorString())
                            .arg(error.offset));
    return Reader(sourceName).report(doc.object(), FontStyle{});
}

std::unique_ptr<Report> loadLayout(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Layout %1: cannot be read (%2)").arg(path, file.errorString()));
    return parseLayout(file.readAll(), path);
}

} // namespace nexar::report
