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
constexpr int kCachedPages = 12;
constexpr double kMmPerInch = 25.4;
} // namespace

Viewer::Viewer(QWidget* parent) : QAbstractScrollArea(parent) {
    pages_.setMaxCost(kCachedPages);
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
    viewport()->update();
}

void Viewer::render() {
    if (!report_)
        return;
    stop();
    printDateTime_ = datetime::now();
    generator_ = std::make_unique<Generator>(*report_, sources_, printDateTime_);
    checkpoints_.clear();
    pages_.clear();
    current_ = 0;
    wantedPage_ = 0;
    printWanted_ = false;
    setStatus(statusTexts_.making);
    timer_.start();
}

void Viewer::stop() {
    timer_.stop();
    cancelWaiting();
}

void Viewer::cancelWaiting() {
    wantedPage_ = 0;
    printWanted_ = false;
}

bool Viewer::finished() const {
    return generator_ && generator_->finished();
}

void Viewer::produce() {
    ui::runGuarded(this, [this] {
        QElapsedTimer slice;
        slice.start();
        do {
            auto before = generator_->checkpoint();
            auto page = generator_->nextPage();
            if (!page) {
                runFinished();
                return;
            }
            checkpoints_.push_back(std::move(before));
            const int number = page->number;
            pages_.insert(number, new Page(std::move(*page)));
            pageMade();
        } while (slice.elapsed() < kSliceMs);
        if (waiting())
            showWaiting();
        else
            setStatus(generator_->progressText(statusTexts_.progress, statusTexts_.ofTotal));
        // A failure above ends the run here: the next slice is only asked for on success.
        timer_.start();
    });
    // A failed run makes no more pages: nothing waits for them.
    if (!timer_.isActive() && !finished())
        cancelWaiting();
}

void Viewer::pageMade() {
    if (current_ == 0)
        gotoPage(1);
    if (wantedPage_ > 0 && wantedPage_ != kLastPage && pageCount() >= wantedPage_) {
        const int wanted = wantedPage_;
        wantedPage_ = 0;
        gotoPage(wanted);
    }
}

void Viewer::runFinished() {
    setStatus(statusTexts_.done.arg(pageCount()));
    updateScrollBars();
    if (wantedPage_ > 0) {
        const int wanted = std::min(wantedPage_, pageCount());
        wantedPage_ = 0;
        gotoPage(wanted);
    }
    if (printWanted_) {
        printWanted_ = false;
        // Out of the production step, so the dialog's own loop runs from a clean stack.
        QTimer::singleShot(0, this, [this] { ui::runGuarded(this, [this] { printNow(); }); });
    }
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
    generator_->restore(checkpoints_[number - 1]);
    auto made = generator_->nextPage();
    generator_->restore(resume);
    if (!made)
        return nullptr;
    Page* page = new Page(std::move(*made));
    pages_.insert(number, page);
    return page;
}

void Viewer::gotoPage(int number) {
    if (busy() && number > pageCount()) {
        wantedPage_ = number;
        showWaiting();
        return;
    }
    wantedPage_ = 0;
    number = std::clamp(number, pageCount() > 0 ? 1 : 0, pageCount());
    if (number == current_)
        return;
    current_ = number;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit pageChanged(current_);
}

void Viewer::lastPage() {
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
    const double x = std::max<double>(kPageGap, (viewport()->width() - paper.width()) / 2) -
                     horizontalScrollBar()->value();
    const double y = kPageGap - verticalScrollBar()->value();
    QPainter painter(viewport());
    painter.fillRect(QRectF(QPointF(x, y), paper), palette().color(QPalette::Base));
    paintPage(painter, *shown, s, QPointF(x, y));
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
    return printWithDialog(printing, this, current_, finished() ? pageCount() : 0);
}

} // namespace nexar::report
