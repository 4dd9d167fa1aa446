#pragma once

#include "platform/report/Generator.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QTimer>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace nexar::report {

// Shows a report one page at a time. Pages are produced from the event loop a few at a time, so
// the first page shows while later ones are still being made, and the user can page or close at
// any moment. Only a handful of pages stay in memory: any other page is made again from the
// run's state saved before it.
class Viewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomMode { PageWidth, WholePage, Percentage };
    static constexpr int kPageGap = 30; // pixels around the page

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // The status line's words, the owner's language: while making pages, each page's progress
    // (see Generator::progressText) and the count once done (%1 pages).
    struct StatusTexts {
        QString making = QStringLiteral("...");
        QString progress = QStringLiteral("%1 / %2");
        QString ofTotal = QStringLiteral(" / %1");
        QString done = QStringLiteral("%1");
        // While a page or the print waits for the rest of the report (%1 pages made so far).
        QString waiting = QStringLiteral("... %1");
    };
    void setStatusTexts(StatusTexts texts) { statusTexts_ = std::move(texts); }

    // The report to show; nothing is produced before render().
    void setReport(Report* report, DataSources sources);
    Report* report() const { return report_; }
    // Starts producing pages from the event loop.
    void render();
    // Stops producing pages (the pages made so far stay viewable).
    void stop();
    // Pages are still being made (also while a page just made is handed on).
    bool busy() const { return timer_.isActive() || producing_; }
    bool finished() const;

    // The pages made so far; the report's page count once finished().
    int pageCount() const { return static_cast<int>(checkpoints_.size()); }
    // The absolute number of the page on screen, 1-based; 0 before the first page.
    int absolutePageNo() const { return current_; }
    // A page not made yet is shown once it is made, or the last page if the report ends first;
    // meanwhile the status counts the pages as they come.
    void gotoPage(int number);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(current_ - 1); }
    void nextPage() { gotoPage(current_ + 1); }
    void lastPage();
    // A page, the print or something else (a search's next match) is waiting for pages still
    // being made.
    bool waiting() const { return wantedPage_ > 0 || printWanted_ || othersWaiting_; }
    void cancelWaiting();
    // Something outside the viewer waits for pages still to be made: the status counts them as
    // they come, as for a page asked for, until it stops waiting or waiting is cancelled.
    void setOthersWaiting(bool on);
    bool othersWaiting() const { return othersWaiting_; }

    // Hands the pages made so far, from first on, to visit in order until it answers false:
    // from the cache, else made again from the state saved before them (not kept); the run then
    // goes on where it stood.
    void visitPages(int first, const std::function<bool(const Page&)>& visit);

    // Boxes marked on a page, in mm on the paper: text found, and where the user is.
    struct Highlights {
        std::vector<QRectF> found;
        std::vector<QRectF> current;
    };
    void setHighlighter(std::function<Highlights(int page)> highlighter);
    // Scrolls the page on screen so the box (mm on the paper) is in view.
    void showArea(const QRectF& box);

    ZoomMode zoomMode() const { return zoomMode_; }
    int zoomPercentage() const { return zoomPercentage_; }
    void setZoomMode(ZoomMode mode);
    void setZoomPercentage(int percentage);
    // Pixels per millimetre at the current zoom.
    double scale() const;

    const QString& statusText() const { return status_; }

    // The page on screen (made again when it left the cache); null when there is none.
    const Page* page(int number);

    // Print dialog, then the printer. While pages are still being made the dialog opens once
    // the last one is made, so its page range knows them all; answers whether anything was
    // printed now.
    bool print();

signals:
    void pageChanged(int number);
    void statusChanged(const QString& text);
    // Each page as it is made, before it goes into the cache.
    void pageProduced(const nexar::report::Page& page);
    // A new run starts making pages: what was found in the last one is gone.
    void runStarted();
    // No more pages will come: the report is finished, failed or was stopped.
    void runEnded();
    // What waited for pages no longer does (the run ended early or was stopped).
    void waitingCancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    StatusTexts statusTexts_;
    void produce();
    void pageMade();
    void runFinished();
    void showWaiting();
    void showPage(int number);
    bool printNow();
    void setStatus(const QString& text);
    void updateScrollBars();
    QSizeF pageSizeMm() const;
    QPointF pageOrigin(const QSizeF& paperPixels) const;

    Report* report_ = nullptr;
    DataSources sources_;
    double printDateTime_ = 0;
    std::unique_ptr<Generator> generator_;
    // State of the run before each page made, by page number - 1.
    std::vector<std::shared_ptr<const Generator::State>> checkpoints_;
    QCache<int, Page> pages_;
    QTimer timer_;
    int current_ = 0;
    static constexpr int kLastPage = std::numeric_limits<int>::max();
    int wantedPage_ = 0; // 0: none; kLastPage: the last page, whichever it turns out to be
    bool printWanted_ = false;
    bool othersWaiting_ = false;
    bool producing_ = false;
    std::function<Highlights(int page)> highlighter_;
    ZoomMode zoomMode_ = ZoomMode::PageWidth;
    int zoomPercentage_ = 100;
    QString status_;
};

} // namespace nexar::report
