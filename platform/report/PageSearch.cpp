#include "platform/report/PageSearch.h"

#include "platform/ui/Guard.h"

#include <QElapsedTimer>
#include <limits>

namespace nexar::report {

namespace {
// Pages searched per event-loop turn stop after this long, as pages are made.
constexpr int kSliceMs = 20;
constexpr int kWholePage = std::numeric_limits<int>::max() / 2;
} // namespace

PageSearch::PageSearch(Viewer* viewer) : QObject(viewer), viewer_(viewer) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this,
            [this] { ui::runGuarded(viewer_, [this] { searchSome(); }); });
    connect(viewer, &Viewer::pageProduced, this, [this](const Page& page) {
        if (!active() || searched(page.number))
            return;
        search(page);
        settle();
        emit changed();
    });
    connect(viewer, &Viewer::runStarted, this, [this] {
        restart();
        start_ = 1;
    });
    connect(viewer, &Viewer::runEnded, this, [this] {
        settle();
        emit changed();
    });
    connect(viewer, &Viewer::waitingCancelled, this, [this] {
        if (want_ == Want::None)
            return;
        want_ = Want::None;
        emit changed();
    });
    viewer->setHighlighter([self = QPointer<PageSearch>(this)](int page) {
        return self ? self->highlights(page) : Viewer::Highlights{};
    });
}

void PageSearch::setText(const QString& text) {
    text_ = text;
    finder_ = TextFinder(text);
    start_ = std::max(1, viewer_->absolutePageNo());
    restart();
}

void PageSearch::restart() {
    timer_.stop();
    pages_.clear();
    count_ = 0;
    page_ = 0;
    index_ = -1;
    if (want_ != Want::None && viewer_->othersWaiting())
        viewer_->setOthersWaiting(false);
    want_ = Want::None;
    if (active()) {
        want_ = Want::Next;
        from_ = start_;
        fromIndex_ = -1;
        searchSome();
    }
    viewer_->viewport()->update();
    emit changed();
}

bool PageSearch::searched(int page) const {
    return page >= 1 && page <= static_cast<int>(pages_.size()) && pages_[page - 1].searched;
}

int PageSearch::nextToSearch() const {
    const int made = viewer_->pageCount();
    for (int p = std::max(1, start_); p <= made; ++p)
        if (!searched(p))
            return p;
    for (int p = 1; p < start_ && p <= made; ++p)
        if (!searched(p))
            return p;
    return 0;
}

void PageSearch::search(const Page& page) {
    if (page.number < 1)
        return;
    if (static_cast<int>(pages_.size()) < page.number)
        pages_.resize(page.number);
    PageHits& hits = pages_[page.number - 1];
    if (hits.searched)
        return;
    hits.matches = finder_.find(page);
    hits.searched = true;
    count_ += static_cast<int>(hits.matches.size());
}

void PageSearch::searchSome() {
    if (!active())
        return;
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < kSliceMs) {
        const int from = nextToSearch();
        if (from == 0)
            break;
        bool visited = false;
        viewer_->visitPages(from, [&](const Page& page) {
            visited = true;
            search(page);
            return slice.elapsed() < kSliceMs && page.number < viewer_->pageCount() &&
                   !searched(page.number + 1);
        });
        if (!visited) {
            // A page that cannot be made again has nothing to find.
            search(Page{from, 0, 0, {}});
        }
    }
    if (nextToSearch() != 0)
        timer_.start();
    settle();
    emit changed();
}

bool PageSearch::complete() const {
    return active() && !viewer_->busy() && nextToSearch() == 0;
}

int PageSearch::currentNumber() const {
    if (page_ == 0)
        return 0;
    int before = 0;
    for (int p = 1; p < page_; ++p) {
        if (!searched(p))
            return 0;
        before += static_cast<int>(pages_[p - 1].matches.size());
    }
    return before + index_ + 1;
}

const TextMatch* PageSearch::current() const {
    if (page_ == 0 || !searched(page_))
        return nullptr;
    return &pages_[page_ - 1].matches[index_];
}

void PageSearch::next() {
    if (!active())
        return;
    const int onScreen = std::max(1, viewer_->absolutePageNo());
    from_ = page_ == onScreen ? page_ : onScreen;
    fromIndex_ = page_ == onScreen ? index_ : -1;
    want_ = Want::Next;
    settle();
    emit changed();
}

void PageSearch::previous() {
    if (!active())
        return;
    const int onScreen = std::max(1, viewer_->absolutePageNo());
    from_ = page_ == onScreen ? page_ : onScreen;
    fromIndex_ = page_ == onScreen ? index_ : kWholePage;
    want_ = Want::Previous;
    settle();
    emit changed();
}

void PageSearch::settle() {
    if (want_ == Want::None || !viewer_)
        return;
    const int made = viewer_->pageCount();
    // Not decided yet: while pages are still being made the status counts them meanwhile.
    auto undecided = [this] {
        if (viewer_->busy() && !viewer_->othersWaiting())
            viewer_->setOthersWaiting(true);
    };
    auto matchesOn = [this](int p) { return static_cast<int>(pages_[p - 1].matches.size()); };
    if (want_ == Want::Next) {
        for (int p = from_; p <= made; ++p) {
            if (!searched(p))
                return undecided();
            const int first = p == from_ ? fromIndex_ + 1 : 0;
            if (first < matchesOn(p))
                return moveTo(p, first);
        }
        if (viewer_->busy())
            return undecided();
        // Past the end: again from the first match.
        for (int p = 1; p <= std::min(from_, made); ++p) {
            if (!searched(p))
                return undecided();
            if (matchesOn(p) > 0 && (p < from_ || fromIndex_ >= 0))
                return moveTo(p, 0);
        }
    } else {
        for (int p = std::min(from_, made); p >= 1; --p) {
            if (!searched(p))
                return undecided();
            const int last =
                p == from_ ? std::min(fromIndex_ - 1, matchesOn(p) - 1) : matchesOn(p) - 1;
            if (last >= 0)
                return moveTo(p, last);
        }
        // Before the first: the last match, which only the whole report knows.
        if (viewer_->busy() || nextToSearch() != 0)
            return undecided();
        for (int p = made; p >= 1; --p)
            if (matchesOn(p) > 0)
                return moveTo(p, matchesOn(p) - 1);
    }
    // Nothing to go to.
    want_ = Want::None;
    if (viewer_->othersWaiting())
        viewer_->setOthersWaiting(false);
}

void PageSearch::moveTo(int page, int index) {
    want_ = Want::None;
    page_ = page;
    index_ = index;
    if (viewer_->othersWaiting())
        viewer_->setOthersWaiting(false);
    if (viewer_->absolutePageNo() != page)
        viewer_->gotoPage(page);
    QRectF area;
    for (const QRectF& box : pages_[page - 1].matches[index].boxes)
        area = area.united(box);
    viewer_->showArea(area);
    emit changed();
}

Viewer::Highlights PageSearch::highlights(int page) const {
    Viewer::Highlights marks;
    if (!active() || !searched(page))
        return marks;
    const auto& matches = pages_[page - 1].matches;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        auto& to = page == page_ && static_cast<int>(i) == index_ ? marks.current : marks.found;
        to.insert(to.end(), matches[i].boxes.begin(), matches[i].boxes.end());
    }
    return marks;
}

} // namespace nexar::report
