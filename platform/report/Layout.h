#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace nexar::report {

class Record;

struct FontStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontStyle&) const = default;
};

enum class Align { Left, Right, Center };

enum class ElementKind {
    Label,
    Field,
    Sum,
    MemoField,
    Memo,
    Line,
    Box,
    Image,
    Region,
    System,
    SubReport
};

enum class SystemValue { PrintDateTime, PageNumber };

class Report;

// One printable element of a band. Positions are millimetres from the left of the printable area
// and from the top of the band; children of a region keep band coordinates.
struct Element {
    ElementKind kind = ElementKind::Label;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    // Where the layout put it; a region moves its children by the difference.
    double designTop = 0;
    FontStyle font;
    Align align = Align::Left;
    bool visible = true;
    bool autoSize = false; // label sized to its text
    bool stretch = false;  // memo, region, sub-report grow with their content
    QString text;          // label, memo; the word before the page number
    QString column;        // field, memo field, sum
    QString format;        // display format
    QString resetGroup;    // sum: empty means never
    SystemValue system = SystemValue::PageNumber;
    QColor color = Qt::black;
    double lineWeightPt = 0.75;
    QImage image;
    std::vector<std::unique_ptr<Element>> children; // region
    QString dataset;                                // sub-report
    std::unique_ptr<Report> subReport;

    Element();
    ~Element();

    void setText(const QString& value) { text = value; }
    void setVisible(bool value) { visible = value; }
    void setColumn(const QString& value) { column = value; }
    void setPosition(double newLeft, double newTop);
    void setImage(const QImage& value) { image = value; }
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

using BandEvent = std::function<void(const Record& record)>;

struct Band {
    BandKind kind = BandKind::Detail;
    QString name;
    double height = 0;
    bool dynamic = false;
    bool visible = true;
    std::vector<std::unique_ptr<Element>> elements;
    BandEvent beforePrint;

    void setHeight(double value) { height = value; }
    bool isEmpty() const { return elements.empty() && height <= 0; }
};

struct Group {
    QString name;
    QString column;
    bool reprintHeader = true;
    std::unique_ptr<Band> header; // may be null
    std::unique_ptr<Band> footer; // may be null
};

struct PageSetup {
    double width = 210, height = 297;
    double marginLeft = 6.35, marginTop = 6.35, marginRight = 6.35, marginBottom = 6.35;
    double printableWidth() const { return width - marginLeft - marginRight; }
};

// A report definition: page, bands, groups (outermost first) and events. Elements and bands are
// found by name, including those of embedded sub-reports, so print events can change them.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name;
    PageSetup page;
    std::unique_ptr<Band> title, pageHeader, detail, pageFooter, summary;
    std::vector<Group> groups;
    // The word of the page-number system value.
    QString pageWord = QStringLiteral("Página");
    std::function<void(Report&)> beforePrint;

    // Raise nexar::Exception naming the missing object.
    Element& element(const QString& elementName);
    Band& band(const QString& bandName);
    Group& group(const QString& groupName);
    Element* findElement(const QString& elementName);
    Band* findBand(const QString& bandName);
    Group* findGroup(const QString& groupName);
    int groupIndex(const QString& groupName) const;

    void setBeforeBandPrint(const QString& bandName, BandEvent event);

    // Every band of this report in print order (not of sub-reports).
    std::vector<Band*> bands() const;
    // Rebuilds the name index after the definition was assembled; raises on duplicate names.
    void indexNames();

private:
    void indexBand(Band& band);
    void indexElement(Element& element);
    void addBand(Band& band);
    void addElement(Element& element);

    QHash<QString, Element*> elements_;
    QHash<QString, Band*> bands_;
};

} // namespace nexar::report
