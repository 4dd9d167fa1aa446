/*
 * Displays a report page by page while a Generator makes pages from a zero-interval single-shot
 * timer. Each produce slice makes pages for about kSliceMs, saves the generator's state before
 * each page and caches up to kCachedPages pages. A page that has left the cache is made again: its
 * checkpoint is restored, one page is made, and the run's state is put back. Requests for unmade
 * pages, for printing, or from outside callers are held in wantedPage_, printWanted_ and
 * othersWaiting_, and are served as pages arrive or when the run ends. runEnded reports
 * completion, failure or a stop while running.
 */
#include "platform/report/Viewer.h"

#include "platform/core/DateTime.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PrintDialog.h"
#include "platform/ui/Guard.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace nexar::report {

namespace {
// Pages made per event-loop turn stop after this long, so input keeps flowing.
constexpr int kSliceMs = 20;
// Pages are inserted with QCache's default cost of 1, so this caps the cache at that many pages.
constexpr int kCachedPages = 12;
constexpr double kMmPerInch = 25.4;
} // namespace

Viewer::Viewer(QWidget* parent) : QAbstractScrollArea(parent) {
    pages_.setMaxCost(kCachedPages);
    // Single-shot with no interval: produce runs on the next event-loop turn, and each successful
    // slice restarts the timer.
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &Viewer::produce);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

Viewer::~Viewer() {
    stop();
}

// Checkpoints belong to one generator, so the generator, checkpoints and cached pages are dropped
// together.
void Viewer::setReport(Report* report, DataSources sources) {
    stop();
    report_ = report;
    sources_ = std::move(sources);
    generator_.reset();
    checkpoints_.clear();
    pages_.clear();
    current_ = 0;
    wantedPage_ = 0;
    printWanted_ = false;
    othersWaiting_ = false;
    viewport()->update();
    emit runStarted();
}

void Viewer::render() {
    if (!report_)
        return;
    stop();
    // Fixed once per run; printNow passes the same time, so printed pages carry what the screen
    // showed.
    printDateTime_ = datetime::now();
    generator_ = std::make_unique<Generator>(*report_, sources_, printDateTime_);
    checkpoints_.clear();
    pages_.clear();
    current_ = 0;
    wantedPage_ = 0;
    printWanted_ = false;
    othersWaiting_ = false;
    setStatus(statusTexts_.making);
    timer_.start();
    emit runStarted();
}

void Viewer::stop() {
    const bool running = timer_.isActive();
    timer_.stop();
    cancelWaiting();
    // Only a run that was producing reports its end, so stopping an idle viewer stays silent.
    if (running)
        emit runEnded();
}

void Viewer::cancelWaiting() {
    wantedPage_ = 0;
    printWanted_ = false;
    if (othersWaiting_) {
        othersWaiting_ = false;
        emit waitingCancelled();
    }
}

void Viewer::setOthersWaiting(bool on) {
    // Outside callers can wait only while pages still come; with nothing running the flag stays
    // false.
    othersWaiting_ = on && busy();
    if (othersWaiting_)
        showWaiting();
}

bool Viewer::finished() const {
    return generator_ && generator_->finished();
}

void Viewer::produce() {
    producing_ = true;
    ui::runGuarded(this, [this] {
        QElapsedTimer slice;
        slice.start();
        do {
            // Taken before nextPage, so checkpoints_[n - 1] restores the state that makes page n;
            // it is stored only when a page came.
            auto before = generator_->checkpoint();
            auto page = generator_->nextPage();
            if (!page) {
                producing_ = false;
                runFinished();
                return;
            }
            checkpoints_.push_back(std::move(before));
            const int number = page->number;
            // pageCount counts checkpoints, not cached pages, so it stays right after pages are
            // evicted.
            pages_.insert(number, new Page(std::move(*page)));
            pageMade();
            // Read back from the cache, so the signal only fires for a page the cache kept.
            if (const Page* kept = pages_.object(number))
                emit pageProduced(*kept);
        } while (slice.elapsed() < kSliceMs);
        if (waiting())
            showWaiting();
        else
            setStatus(generator_->progressText(statusTexts_.progress, statusTexts_.ofTotal));
        // A failure above ends the run here: the next slice is only asked for on success.
        timer_.start();
    });
    producing_ = false;
    // A failed run makes no more pages: nothing waits for them.
    if (!timer_.isActive() && !finished()) {
        cancelWaiting();
        emit runEnded();
    }
}

void Viewer::pageMade() {
    if (current_ == 0)
        showPage(1);
    // kLastPage is left for runFinished, since which page is last is known only then.
    if (wantedPage_ > 0 && wantedPage_ != kLastPage && pageCount() >= wantedPage_) {
        const int wanted = wantedPage_;
        wantedPage_ = 0;
        showPage(wanted);
    }
}

void Viewer::runFinished() {
    setStatus(statusTexts_.done.arg(pageCount()));
    updateScrollBars();
    if (wantedPage_ > 0) {
        // A page past the end clamps to the last one; kLastPage becomes pageCount().
        const int wanted = std::min(wantedPage_, pageCount());
        wantedPage_ = 0;
        showPage(wanted);
    }
    if (printWanted_) {
        printWanted_ = false;
        // Out of the production step, so the dialog's own loop runs from a clean stack.
        QTimer::singleShot(0, this, [this] { ui::runGuarded(this, [this] { printNow(); }); });
    }
    othersWaiting_ = false;
    emit runEnded();
}

void Viewer::showWaiting() {
    setStatus(statusTexts_.waiting.arg(QLocale().toString(pageCount())));
}

const Page* Viewer::page(int number) {
    if (number < 1 || number > pageCount() || !generator_)
        return nullptr;
    if (Page* cached = pages_.object(number))
        return cached;
    // Make the page again from the state saved before it, then resume where the run stood.
    auto resume = generator_->checkpoint();
    // Page numbers are 1-based and checkpoints 0-based: page 3 is remade from checkpoints_[2].
    generator_->restore(checkpoints_[number - 1]);
    auto made = generator_->nextPage();
    generator_->restore(resume);
    if (!made)
        return nullptr;
    Page* page = new Page(std::move(*made));
    pages_.insert(number, page);
    return page;
}

void Viewer::visitPages(int first, const std::function<bool(const Page&)>& visit) {
    if (!generator_)
        return;
    std::shared_ptr<const Generator::State> resume;
    int next = 0; // the page the generator makes next while making pages again
    // Restores the run's state on every way out, including visit answering false or a throw;
    // resume stays null while only cached pages are visited, so nothing is restored then.
    struct Resume {
        Generator& generator;
        std::shared_ptr<const Generator::State>& state;
        ~Resume() {
            if (state)
                generator.restore(state);
        }
    } resumeOnExit{*generator_, resume};
    for (int number = std::max(1, first); number <= pageCount(); ++number) {
        if (const Page* cached = pages_.object(number)) {
            if (!visit(*cached))
                return;
            continue;
        }
        if (!resume)
            resume = generator_->checkpoint();
        // Skipped when the generator already stands before this page: with pages 4 and 5 both
        // uncached, making 4 leaves next at 5, and page 5 follows without a restore.
        if (next != number)
            generator_->restore(checkpoints_[number - 1]);
        auto made = generator_->nextPage();
        if (!made)
            return;
        next = number + 1;
        if (!visit(*made))
            return;
    }
}

void Viewer::setHighlighter(std::function<Highlights(int page)> highlighter) {
    highlighter_ = std::move(highlighter);
    viewport()->update();
}

QPointF Viewer::pageOrigin(const QSizeF& paperPixels) const {
    // Centred across the view but never nearer the left edge than kPageGap; a 1000 px view and an
    // 800 px page give x = 100.
    return QPointF(std::max<double>(kPageGap, (viewport()->width() - paperPixels.width()) / 2),
                   kPageGap);
}

void Viewer::showArea(const QRectF& box) {
    const double s = scale();
    const QPointF origin = pageOrigin(pageSizeMm() * s);
    const QRectF area(origin + box.topLeft() * s, box.size() * s);
    constexpr int kMargin = 20;
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    const QSize view = viewport()->size();
    // Brought in view a third of the way down, where the eye looks first.
    if (area.top() < v->value() + kMargin || area.bottom() > v->value() + view.height() - kMargin)
        v->setValue(int(area.top() - view.height() / 3.0));
    if (area.left() < h->value() + kMargin || area.right() > h->value() + view.width() - kMargin)
        h->setValue(int(area.left() - kMargin));
    viewport()->update();
}

void Viewer::gotoPage(int number) {
    if (othersWaiting_) {
        othersWaiting_ = false;
        emit waitingCancelled();
    }
    showPage(number);
}

void Viewer::showPage(int number) {
    if (busy() && number > pageCount()) {
        wantedPage_ = number;
        showWaiting();
        return;
    }
    wantedPage_ = 0;
    // With no pages the range is [0, 0], so current_ becomes 0; otherwise it stays within
    // 1..pageCount().
    number = std::clamp(number, pageCount() > 0 ? 1 : 0, pageCount());
    if (number == current_)
        return;
    current_ = number;
    updateScrollBars();
    // A newly shown page starts at its top.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit pageChanged(current_);
}

void Viewer::lastPage() {
    if (othersWaiting_) {
        othersWaiting_ = false;
        emit waitingCancelled();
    }
    // The last page is unknown until the run ends, so the request waits as kLastPage.
    if (busy()) {
        wantedPage_ = kLastPage;
        showWaiting();
        return;
    }
    gotoPage(pageCount());
}

void Viewer::setZoomMode(ZoomMode mode) {
    zoomMode_ = mode;
    updateScrollBars();
    viewport()->update();
}

void Viewer::setZoomPercentage(int percentage) {
    zoomPercentage_ = std::max(1, percentage);
    setZoomMode(ZoomMode::Percentage);
}

QSizeF Viewer::pageSizeMm() const {
    if (report_)
        return QSizeF(report_->page.width, report_->page.height);
    return QSizeF(210, 297);
}

double Viewer::scale() const {
    const QSizeF paper = pageSizeMm();
    // A viewport 800 px wide leaves 740 px; on A4 (210 mm) PageWidth gives about 3.52 px/mm.
    const double available = std::max(1, viewport()->width() - 2 * kPageGap);
    switch (zoomMode_) {
    case ZoomMode::PageWidth:
        return available / paper.width();
    case ZoomMode::WholePage:
        return std::min(available / paper.width(),
                        std::max(1, viewport()->height() - 2 * kPageGap) / paper.height());
    case ZoomMode::Percentage:
        break;
    }
    // At 100% and 96 logical dpi this gives 96 / 25.4, about 3.78 px/mm.
    return zoomPercentage_ / 100.0 * logicalDpiX() / kMmPerInch;
}

void Viewer::updateScrollBars() {
    const QSizeF paper = pageSizeMm() * scale();
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0,
                                  std::max(0, int(paper.height()) + 2 * kPageGap - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0,
                                    std::max(0, int(paper.width()) + 2 * kPageGap - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

void Viewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void Viewer::paintEvent(QPaintEvent*) {
    const Page* shown = page(current_);
    if (!shown)
        return;
    const double s = scale();
    const QSizeF paper = QSizeF(shown->width, shown->height) * s;
    const QPointF origin =
        pageOrigin(paper) - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QPainter painter(viewport());
    painter.fillRect(QRectF(origin, paper), palette().color(QPalette::Base));
    paintPage(painter, *shown, s, origin);
    if (!highlighter_)
        return;
    const Highlights marks = highlighter_(current_);
    auto mark = [&](const std::vector<QRectF>& boxes, const QColor& fill, const QColor& edge) {
        painter.setPen(edge.isValid() ? QPen(edge, 1.5) : Qt::NoPen);
        painter.setBrush(fill);
        for (const QRectF& box : boxes)
            painter.drawRect(
                QRectF(origin + box.topLeft() * s, box.size() * s).adjusted(-1, -1, 1, 1));
    };
    // Square boxes need no smoothing, which would cost on a page full of marks. Translucent, so the
    // text stays readable under the mark.
    mark(marks.found, QColor(255, 225, 0, 90), QColor());
    // Drawn after the found marks and with an edge, so the user's place stays on top.
    mark(marks.current, QColor(255, 120, 0, 120), QColor(220, 80, 0));
}

void Viewer::setStatus(const QString& text) {
    status_ = text;
    emit statusChanged(text);
}

bool Viewer::print() {
    if (!report_)
        return false;
    if (busy()) {
        printWanted_ = true;
        showWaiting();
        return false;
    }
    return printNow();
}

bool Viewer::printNow() {
    if (!report_)
        return false;
    Generator printing(*report_, sources_, printDateTime_);
    // A separate Generator, so printing leaves the viewer's run untouched; the page total is
    // passed only once known, else 0.
    return printWithDialog(printing, this, current_, finished() ? pageCount() : 0);
}

} // namespace nexar::report
