#include "platform/report/Generator.h"

#include "platform/report/Fonts.h"

#include "platform/core/Exception.h"
#include "platform/report/Dataset.h"

#include <algorithm>

namespace nexar::report {

namespace {

constexpr double kEpsilon = 0.001;

// A block taller than a page is printed a slice per page. Its items are sorted once, bottom-most
// first, so each page takes its slice from the back; what was printed is kept as an offset
// instead of moving every item left over, so a sub-report of thousands of lines costs what it
// prints.
void sortForSlicing(Block& block) {
    std::stable_sort(block.items.begin(), block.items.end(),
                     [](const Item& a, const Item& b) { return itemTop(a) > itemTop(b); });
}

// Takes the items that end within cut below offset, moved to the slice's top, and advances
// offset to the top of what is left. A first item taller than cut is taken all the same, so a
// run always moves on.
Block takeSlice(Block& block, double& offset, double cut) {
    Block head;
    head.height = cut;
    while (!block.items.empty()) {
        Item& item = block.items.back();
        if (itemBottom(item) - offset > cut + kEpsilon && !head.items.empty())
            break;
        const bool tooTall = itemBottom(item) - offset > cut + kEpsilon;
        translateItem(item, 0, -offset);
        head.items.push_back(std::move(item));
        block.items.pop_back();
        if (tooTall)
            break;
    }
    if (!block.items.empty())
        offset = std::max(offset, itemTop(block.items.back()));
    return head;
}

void checkColumn(const Dataset& data, const QString& reportName, const QString& what,
                 const QString& column) {
    if (data.columnIndex(column) < 0)
        throw Exception(
            QStringLiteral("Report %1: %2 names unknown column %3").arg(reportName, what, column));
}

// Every column, group and dataset a report and its sub-reports name must exist before a run.
void validateElements(const Report& report, const Dataset& data, const DataSources& sources,
                      const std::vector<std::unique_ptr<Element>>& elements) {
    for (const auto& e : elements) {
        const bool readsColumn = e->kind == ElementKind::Field ||
                                 e->kind == ElementKind::MemoField || e->kind == ElementKind::Sum;
        if (readsColumn && !e->column.isEmpty())
            checkColumn(data, report.name, QStringLiteral("element ") + e->name, e->column);
        if (e->kind == ElementKind::Sum && !e->resetGroup.isEmpty() &&
            report.groupIndex(e->resetGroup) < 0)
            throw Exception(QStringLiteral("Report %1: sum %2 resets on unknown group %3")
                                .arg(report.name, e->name, e->resetGroup));
        validateElements(report, data, sources, e->children);
        if (e->kind == ElementKind::SubReport && e->subReport) {
            Dataset* child = sources.named.value(e->dataset);
            if (!child)
                throw Exception(QStringLiteral("Report %1: sub-report %2 names unknown dataset %3")
                                    .arg(report.name, e->name, e->dataset));
            for (Band* band : e->subReport->bands())
                validateElements(*e->subReport, *child, sources, band->elements);
        }
    }
}

void collectSums(const std::vector<std::unique_ptr<Element>>& elements,
                 std::vector<const Element*>& out) {
    for (const auto& e : elements) {
        if (e->kind == ElementKind::Sum)
            out.push_back(e.get());
        collectSums(e->children, out);
    }
}

} // namespace

struct Generator::Step {
    enum class Kind { Title, Header, Detail, Footer, Summary };
    Kind kind = Kind::Detail;
    int group = -1;
    std::shared_ptr<const Record> record;
};

struct Generator::State {
    enum class Phase { NotStarted, Records, Summary, Done };
    Phase phase = Phase::NotStarted;
    std::deque<Step> queue;
    std::shared_ptr<const Record> previous;
    std::vector<double> sums;
    int openGroups = 0;
    int pageNumber = 0;
    int recordsRead = 0;
    std::optional<Step> pendingStep;
    std::optional<Block> pendingBlock;
    double pendingOffset = 0; // part of the pending block printed on earlier pages
    // A streamed sub-report under way: where it prints, where the band that holds it ends, and
    // its own generator's state at the start of this page.
    const Element* streamElement = nullptr;
    double streamLeft = 0;
    double streamBandEnd = 0; // bottom of the band that holds it, on the page it started
    int streamPage = 0;
    std::shared_ptr<const State> streamState;
    bool pendingSorted = false; // its items are in slicing order
    bool finished = false;
    double bodyEnd = 0;
    int datasetPosition = 0;
};

Generator::Generator(Report& report, DataSources sources, double printDateTime)
    : report_(report), sources_(std::move(sources)), printDateTime_(printDateTime),
      state_(std::make_unique<State>()) {
    installFontSubstitutions();
}

Generator::~Generator() = default;

bool Generator::finished() const {
    return state_->finished;
}
int Generator::pagesDone() const {
    return state_->pageNumber;
}
const QString& Generator::reportName() const {
    return report_.name;
}
double Generator::contentEnd() const {
    return state_->bodyEnd;
}
int Generator::recordsRead() const {
    return state_->recordsRead;
}
int Generator::recordCount() const {
    return sources_.main ? sources_.main->recordCount() : 0;
}

QString Generator::progressText(const QString& pattern, const QString& ofTotal) const {
    const int total = recordCount();
    QString text = pattern.arg(pagesDone()).arg(recordsRead());
    if (total >= 0)
        text += ofTotal.arg(total);
    return text;
}

std::shared_ptr<const Generator::State> Generator::checkpoint() const {
    auto copy = std::make_shared<State>(*state_);
    if (sources_.main)
        copy->datasetPosition = sources_.main->position();
    copy->streamState = stream_ ? stream_->checkpoint() : nullptr;
    return copy;
}

void Generator::restore(const std::shared_ptr<const State>& state) {
    *state_ = *state;
    if (state_->phase != State::Phase::NotStarted)
        ensureBound();
    if (sources_.main && state_->phase != State::Phase::NotStarted)
        sources_.main->seek(state_->datasetPosition);
    stream_.reset();
    if (const Element* e = state_->streamElement) {
        stream_ = std::make_unique<Generator>(
            *e->subReport, DataSources{sources_.named.value(e->dataset), sources_.named},
            printDateTime_);
        if (state_->streamState)
            stream_->restore(state_->streamState);
    }
}

void Generator::ensureBound() {
    if (!bound_)
        bind();
}

void Generator::bind() {
    if (!sources_.main)
        throw Exception(QStringLiteral("Report %1 has no dataset").arg(report_.name));
    const Dataset& data = *sources_.main;
    groupColumns_.clear();
    for (const Group& g : report_.groups) {
        checkColumn(data, report_.name, QStringLiteral("group ") + g.name, g.column);
        groupColumns_.push_back(data.columnIndex(g.column));
    }
    std::vector<const Element*> sumElements;
    for (Band* band : report_.bands()) {
        validateElements(report_, data, sources_, band->elements);
        collectSums(band->elements, sumElements);
    }
    bound_ = true;
    sums_.clear();
    for (const Element* e : sumElements)
        sums_.push_back({e, e->column.isEmpty() ? -1 : data.columnIndex(e->column),
                         e->resetGroup.isEmpty() ? -1 : report_.groupIndex(e->resetGroup)});
}

void Generator::start() {
    if (report_.beforePrint)
        report_.beforePrint(report_);
    bind();
    state_->sums.assign(sums_.size(), 0.0);
    sources_.main->first();
    state_->phase = State::Phase::Records;
    if (report_.title)
        state_->queue.push_back({Step::Kind::Title, -1, std::make_shared<Record>()});
}

const Record& Generator::currentRecord() const {
    static const Record empty;
    if (state_->pendingStep && state_->pendingStep->record)
        return *state_->pendingStep->record;
    return state_->previous ? *state_->previous : empty;
}

// The page header sees the record that prints first on its page, as data fields in a page
// header show the current record of the dataset.
Record Generator::pageHeadRecord() const {
    if (state_->pendingStep && state_->pendingStep->record &&
        !state_->pendingStep->record->isEmpty())
        return *state_->pendingStep->record;
    for (const Step& step : state_->queue)
        if (step.record && !step.record->isEmpty())
            return *step.record;
    if (sources_.main && !sources_.main->eof())
        return Record::capture(*sources_.main);
    return currentRecord();
}

void Generator::queueRecord() {
    Dataset& data = *sources_.main;
    auto current = std::make_shared<Record>(Record::capture(data));
    const int groupCount = static_cast<int>(report_.groups.size());
    int breakAt = groupCount;
    if (!state_->previous) {
        breakAt = 0;
    } else {
        for (int g = 0; g < groupCount; ++g)
            if (!(current->value(groupColumns_[g]) == state_->previous->value(groupColumns_[g]))) {
                breakAt = g;
                break;
            }
        // An outer break closes every inner group, innermost first.
        for (int g = groupCount - 1; g >= breakAt; --g)
            state_->queue.push_back({Step::Kind::Footer, g, state_->previous});
    }
    for (int g = breakAt; g < groupCount; ++g)
        state_->queue.push_back({Step::Kind::Header, g, current});
    state_->queue.push_back({Step::Kind::Detail, -1, current});
    state_->previous = current;
    ++state_->recordsRead;
    data.next();
}

bool Generator::nextStep(Step& step) {
    while (state_->queue.empty()) {
        switch (state_->phase) {
        case State::Phase::NotStarted:
        case State::Phase::Records:
            if (!sources_.main->eof()) {
                queueRecord();
                break;
            }
            if (state_->previous)
                for (int g = static_cast<int>(report_.groups.size()) - 1; g >= 0; --g)
                    state_->queue.push_back({Step::Kind::Footer, g, state_->previous});
            state_->phase = State::Phase::Summary;
            break;
        case State::Phase::Summary:
            if (report_.summary)
                state_->queue.push_back(
                    {Step::Kind::Summary, -1,
                     state_->previous ? state_->previous : std::make_shared<Record>()});
            state_->phase = State::Phase::Done;
            break;
        case State::Phase::Done:
            return false;
        }
    }
    step = std::move(state_->queue.front());
    state_->queue.pop_front();
    return true;
}

RenderContext Generator::context(const Record& record, int pageNumber) const {
    RenderContext ctx;
    ctx.record = &record;
    ctx.sum = [this](const Element& e) {
        for (std::size_t i = 0; i < sums_.size(); ++i)
            if (sums_[i].element == &e)
                return state_->sums[i];
        return 0.0;
    };
    ctx.pageNumber = pageNumber;
    ctx.pageWord = report_.pageWord;
    ctx.printDateTime = printDateTime_;
    ctx.sources = &sources_;
    ctx.originX = report_.page.marginLeft;
    return ctx;
}

namespace {

// A sub-report that is the lowest thing in its band prints page by page after the band instead
// of as one block, so a long one costs a page of memory, not all of its lines.
const Element* streamableSubReport(const Band& band) {
    const Element* lowest = nullptr;
    for (const auto& e : band.elements)
        if (e->visible && (!lowest || e->top >= lowest->top))
            lowest = e.get();
    if (!lowest || lowest->kind != ElementKind::SubReport || !lowest->subReport || !lowest->stretch)
        return nullptr;
    for (const auto& e : band.elements)
        if (e.get() != lowest && e->visible && e->top >= lowest->top)
            return nullptr;
    return lowest;
}

} // namespace

Block Generator::renderBodyBand(Band* band, const Record& record, int pageNumber) {
    if (!band || !band->visible)
        return {};
    if (band->beforePrint)
        band->beforePrint(record);
    RenderContext ctx = context(record, pageNumber);
    ctx.streamed = streamableSubReport(*band);
    Block block = renderBand(*band, ctx);
    if (const Element* e = ctx.streamed) {
        // Whatever grew above the sub-report pushed it down by as much as the band grew.
        block.streamedSubReport = e;
        block.streamedLeft = ctx.originX + e->left;
        block.streamedTop = e->top + std::max(0.0, block.height - band->height);
    }
    return block;
}

Block Generator::renderPageBand(Band* band, const Record& record, int pageNumber) {
    if (!band || !band->visible)
        return {};
    if (band->beforePrint)
        band->beforePrint(record);
    return renderBand(*band, context(record, pageNumber));
}

Block Generator::renderStep(const Step& step) {
    Band* band = nullptr;
    switch (step.kind) {
    case Step::Kind::Title:
        band = report_.title.get();
        break;
    case Step::Kind::Header:
        band = report_.groups[step.group].header.get();
        break;
    case Step::Kind::Footer:
        band = report_.groups[step.group].footer.get();
        break;
    case Step::Kind::Summary:
        band = report_.summary.get();
        break;
    case Step::Kind::Detail:
        band = report_.detail.get();
        for (std::size_t i = 0; i < sums_.size(); ++i)
            if (sums_[i].column >= 0)
                state_->sums[i] += step.record->value(sums_[i].column).toDouble();
        break;
    }
    Block block = renderBodyBand(band, *step.record, state_->pageNumber);
    // A footer prints its group's sums, then they start again for the next group.
    if (step.kind == Step::Kind::Footer)
        for (std::size_t i = 0; i < sums_.size(); ++i)
            if (sums_[i].resetGroup == step.group)
                state_->sums[i] = 0;
    return block;
}

void Generator::afterPlaced(const Step& step) {
    if (step.kind == Step::Kind::Header)
        state_->openGroups = step.group + 1;
    else if (step.kind == Step::Kind::Footer)
        state_->openGroups = step.group;
}

std::optional<Page> Generator::nextPage() {
    if (state_->finished)
        return std::nullopt;
    if (state_->phase == State::Phase::NotStarted)
        start();
    const PageSetup& setup = report_.page;
    Page page;
    page.number = ++state_->pageNumber;
    page.width = setup.width;
    page.height = setup.height;
    double y = setup.marginTop;
    auto place = [&](Block&& block) {
        for (Item& item : block.items) {
            translateItem(item, 0, y);
            page.items.push_back(std::move(item));
        }
        y += block.height;
    };

    place(renderPageBand(report_.pageHeader.get(), pageHeadRecord(), page.number));
    // Groups that go on from the last page show their headers again.
    for (int g = 0; g < state_->openGroups; ++g) {
        Group& group = report_.groups[g];
        if (group.reprintHeader && group.header)
            place(renderPageBand(group.header.get(), currentRecord(), page.number));
    }
    const bool hasFooter = report_.pageFooter && report_.pageFooter->visible;
    const double footerHeight = hasFooter ? report_.pageFooter->height : 0.0;
    const double bodyBottom = setup.height - setup.marginBottom - footerHeight;
    const double bodyTop = y;

    for (;;) {
        if (state_->streamElement) {
            if (!continueStream(page, y, bodyTop, bodyBottom))
                break;
            continue;
        }
        Step step;
        Block block;
        double offset = 0;
        bool sorted = false;
        if (state_->pendingStep) {
            step = std::move(*state_->pendingStep);
            block = std::move(*state_->pendingBlock);
            offset = state_->pendingOffset;
            sorted = state_->pendingSorted;
            state_->pendingStep.reset();
            state_->pendingBlock.reset();
        } else if (nextStep(step)) {
            block = renderStep(step);
        } else {
            state_->finished = true;
            break;
        }
        if (y + block.height - offset <= bodyBottom + kEpsilon) {
            if (offset != 0) {
                for (Item& item : block.items)
                    translateItem(item, 0, -offset);
                block.height -= offset;
            }
            const double blockTop = y;
            const double streamTop = block.streamedTop;
            if (block.streamedSubReport)
                startStream(block, blockTop);
            place(std::move(block));
            afterPlaced(step);
            if (state_->streamElement)
                y = blockTop + streamTop;
            continue;
        }
        if (y <= bodyTop + kEpsilon) {
            // Taller than a whole page: print what fits and carry the rest over.
            if (!sorted)
                sortForSlicing(block);
            sorted = true;
            place(takeSlice(block, offset, bodyBottom - y));
            if (block.items.empty()) {
                afterPlaced(step);
                continue;
            }
        }
        state_->pendingStep = std::move(step);
        state_->pendingBlock = std::move(block);
        state_->pendingOffset = offset;
        state_->pendingSorted = sorted;
        break;
    }
    state_->bodyEnd = y;

    if (hasFooter) {
        Block footer = renderPageBand(report_.pageFooter.get(), currentRecord(), page.number);
        y = bodyBottom;
        place(std::move(footer));
    }
    return page;
}

void Generator::startStream(const Block& block, double blockTop) {
    const Element* e = block.streamedSubReport;
    Dataset* data = sources_.named.value(e->dataset);
    if (!data)
        throw Exception(
            QStringLiteral("Sub-report %1: no dataset named %2").arg(e->name, e->dataset));
    stream_ = std::make_unique<Generator>(*e->subReport, DataSources{data, sources_.named},
                                          printDateTime_);
    state_->streamElement = e;
    state_->streamLeft = block.streamedLeft;
    state_->streamBandEnd = blockTop + block.height;
    state_->streamPage = state_->pageNumber;
}

bool Generator::continueStream(Page& page, double& y, double bodyTop, double bodyBottom) {
    const Element* e = state_->streamElement;
    const double top = y;
    // A sliver at the foot of a page is left blank rather than cut across a line.
    constexpr double kMinimumSlice = 8.0;
    if (bodyBottom - top < kMinimumSlice && top > bodyTop + kEpsilon)
        return false;
    e->subReport->page = PageSetup{e->width, bodyBottom - top, 0, 0, 0, 0};
    std::optional<Page> slice = stream_->nextPage();
    if (slice) {
        for (Item& item : slice->items) {
            translateItem(item, state_->streamLeft, top);
            page.items.push_back(std::move(item));
        }
        y = top + stream_->contentEnd();
    }
    if (slice && !stream_->finished())
        return false;
    if (state_->streamPage == page.number)
        y = std::max(y, state_->streamBandEnd);
    state_->streamElement = nullptr;
    stream_.reset();
    return true;
}

Block renderContinuous(Report& report, const DataSources& sources, double printDateTime,
                       double width) {
    report.page = PageSetup{width, 1e7, 0, 0, 0, 0};
    Generator generator(report, sources, printDateTime);
    Block block;
    while (auto page = generator.nextPage()) {
        for (Item& item : page->items)
            block.items.push_back(std::move(item));
    }
    for (const Item& item : block.items)
        block.height = std::max(block.height, itemBottom(item));
    block.height = std::max(block.height, generator.contentEnd());
    return block;
}

} // namespace nexar::report
