/*
 * Looks up and indexes the parts of a report definition. Bands and elements are found through two
 * hashes that indexNames fills by walking the bands in print order and every element tree,
 * including region children and embedded sub-reports. A name used twice anywhere in that tree
 * raises. The hashes hold pointers to the bands and elements the report owns, so anything added
 * afterwards is not found until indexNames runs again. Groups are found by scanning the groups
 * vector, and the throwing accessors name both the report and the missing object.
 */
#include "platform/report/Layout.h"

#include "platform/core/Exception.h"

namespace nexar::report {

Element::Element() = default;
Element::~Element() = default;

void Element::setPosition(double newLeft, double newTop) {
    left = newLeft;
    top = newTop;
}

Report::Report() = default;
Report::~Report() = default;

Element* Report::findElement(const QString& elementName) {
    return elements_.value(elementName);
}

Band* Report::findBand(const QString& bandName) {
    return bands_.value(bandName);
}

// The pointer points into the groups vector, so it is only good until that vector reallocates.
Group* Report::findGroup(const QString& groupName) {
    const int index = groupIndex(groupName);
    return index < 0 ? nullptr : &groups[index];
}

// A linear scan, so with two groups of the same name the first one wins.
int Report::groupIndex(const QString& groupName) const {
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == groupName)
            return static_cast<int>(i);
    return -1;
}

Element& Report::element(const QString& elementName) {
    if (Element* e = findElement(elementName))
        return *e;
    throw Exception(QStringLiteral("Report %1: no element named %2").arg(name, elementName));
}

Band& Report::band(const QString& bandName) {
    if (Band* b = findBand(bandName))
        return *b;
    throw Exception(QStringLiteral("Report %1: no band named %2").arg(name, bandName));
}

Group& Report::group(const QString& groupName) {
    if (Group* g = findGroup(groupName))
        return *g;
    throw Exception(QStringLiteral("Report %1: no group named %2").arg(name, groupName));
}

void Report::setBeforeBandPrint(const QString& bandName, BandEvent event) {
    band(bandName).beforePrint = std::move(event);
}

// With groups A then B, this gives title, page header, A header, B header, detail, B footer, A
// footer, summary, page footer. Footers go innermost first, and null bands are left out.
std::vector<Band*> Report::bands() const {
    std::vector<Band*> out;
    auto add = [&out](Band* b) {
        if (b)
            out.push_back(b);
    };
    add(title.get());
    add(pageHeader.get());
    for (const Group& g : groups)
        add(g.header.get());
    add(detail.get());
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        add(it->footer.get());
    add(summary.get());
    add(pageFooter.get());
    return out;
}

// Both hashes are cleared first, so pointers from an earlier build cannot linger. Unnamed bands
// are not indexed, but their elements still are.
void Report::indexNames() {
    elements_.clear();
    bands_.clear();
    for (Band* b : bands())
        indexBand(*b);
}

void Report::indexBand(Band& band) {
    if (!band.name.isEmpty())
        addBand(band);
    for (auto& e : band.elements)
        indexElement(*e);
}

// A duplicate raises rather than replacing the earlier entry.
void Report::addBand(Band& band) {
    if (bands_.contains(band.name))
        throw Exception(QStringLiteral("Report %1: band name %2 used twice").arg(name, band.name));
    bands_.insert(band.name, &band);
}

void Report::addElement(Element& element) {
    if (elements_.contains(element.name))
        throw Exception(
            QStringLiteral("Report %1: element name %2 used twice").arg(name, element.name));
    elements_.insert(element.name, &element);
}

// An unnamed element is skipped, but its children and any sub-report are still walked.
void Report::indexElement(Element& element) {
    if (!element.name.isEmpty())
        addElement(element);
    for (auto& child : element.children)
        indexElement(*child);
    if (element.subReport) {
        // Each sub-report is indexed once and its names taken over: walking its tree again at
        // every level would cost twice as much per level of nesting.
        element.subReport->indexNames();
        // The merge goes through addBand and addElement, so a sub-report name that clashes with
        // one in the parent raises too.
        for (Band* b : std::as_const(element.subReport->bands_))
            addBand(*b);
        for (Element* e : std::as_const(element.subReport->elements_))
            addElement(*e);
    }
}

} // namespace nexar::report
