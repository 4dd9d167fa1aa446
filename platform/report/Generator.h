#pragma once

#include "platform/report/BandRenderer.h"
#include "platform/report/DisplayList.h"
#include "platform/report/Layout.h"

#include <deque>
#include <memory>
#include <optional>

namespace nexar::report {

// Runs a report one page at a time: each call to nextPage() produces the next page and keeps
// only what is needed to go on. Band order per page: page header, title (first page), the
// headers of groups that continue, then headers, details and footers as the records break,
// the summary after the last record, the page footer at the bottom.
class Generator {
public:
    Generator(Report& report, DataSources sources, double printDateTime);
    ~Generator();

    // Empty once the report is finished. The first call runs the report's before-print event
    // and checks every column, group and dataset the layout names.
    std::optional<Page> nextPage();
    bool finished() const;

    int pagesDone() const;
    // The layout's name, for a document's title.
    const QString& reportName() const;
    // Where the body of the last page produced ended, in mm from the top of the paper.
    double contentEnd() const;
    int recordsRead() const;
    // -1 when the dataset does not know its size.
    int recordCount() const;
    // The progress in the caller's words: %1 pages made, %2 records read, and %3 of %4 total
    // records when the dataset knows its size ("Página %1 - %2 registros" + " de %3").
    QString progressText(const QString& pattern, const QString& ofTotal) const;

    // A copy of where the run stands; restoring it resumes the run from that page.
    struct State;
    std::shared_ptr<const State> checkpoint() const;
    void restore(const std::shared_ptr<const State>& state);

private:
    struct Step;
    void start();
    void bind();
    bool nextStep(Step& step);
    void queueRecord();
    Block renderStep(const Step& step);
    void afterPlaced(const Step& step);
    Block renderPageBand(Band* band, const Record& record, int pageNumber);
    Block renderBodyBand(Band* band, const Record& record, int pageNumber);
    RenderContext context(const Record& record, int pageNumber) const;
    const Record& currentRecord() const;
    Record pageHeadRecord() const;
    void ensureBound();
    void startStream(const Block& block, double blockTop);
    // Prints the streamed sub-report from y down to bodyBottom; answers whether it ended.
    bool continueStream(Page& page, double& y, double bodyTop, double bodyBottom);

    Report& report_;
    DataSources sources_;
    double printDateTime_;
    struct SumSlot {
        const Element* element;
        int column;
        int resetGroup;
    };
    std::vector<SumSlot> sums_;
    std::vector<int> groupColumns_;
    bool bound_ = false;
    std::unique_ptr<State> state_;
    // The sub-report being printed page by page, over its own dataset.
    std::unique_ptr<Generator> stream_;
};

// A whole report laid out as one block, as a sub-report prints inside its parent's band.
Block renderContinuous(Report& report, const DataSources& sources, double printDateTime,
                       double width);

} // namespace nexar::report
