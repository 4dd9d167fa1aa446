#pragma once

#include "platform/report/Generator.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QTimer>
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
    };
    void setStatusTexts(StatusTexts texts) { statusTexts_ = std::move(texts); }

    // The report to show; nothing is produced before render().
    void setReport(Report* report, DataSources sources);
    Report* report() const { return report_; }
    // Starts producing pages from the event loop.
    void render();
    // Stops producing pages (the pages made so far stay viewable).
    void stop();
    bool busy() const { return timer_.isActive(); }
    bool finished() const;

    int pageCount() const { return static_cast<int>(checkpoints_.size()); }
    // The absolute number of the page on screen, 1-based; 0 before the first page.
    int absolutePageNo() const { return current_; }
    void gotoPage(int number);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(current_ - 1); }
    void nextPage() { gotoPage(current_ + 1); }
    void lastPage() { gotoPage(pageCount()); }

    ZoomMode zoomMode() const { return zoomMode_; }
    int zoomPercentage() const { return zoomPercentage_; }
    void setZoomMode(ZoomMode mode);
    void setZoomPercentage(int percentage);
    // Pixels per millimetre at the current zoom.
    double scale() const;

    const QString& statusText() const { return status_; }

    // The page on screen (made again when it left the cache); null when there is none.
    const Page* page(int number);

    // Print dialog, then the printer; does nothing while pages are still being made. Answers
    // whether anything was printed.
    bool print();

signals:
    void pageChanged(int number);
    void statusChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    StatusTexts statusTexts_;
    void produce();
    void setStatus(const QString& text);
    void updateScrollBars();
    QSizeF pageSizeMm() const;

    Report* report_ = nullptr;
    DataSources sources_;
    double printDateTime_ = 0;
    std::unique_ptr<Generator> generator_;
    // State of the run before each page made, by page number - 1.
    std::vector<std::shared_ptr<const Generator::State>> checkpoints_;
    QCache<int, Page> pages_;
    QTimer timer_;
    int current_ = 0;
    ZoomMode zoomMode_ = ZoomMode::PageWidth;
    int zoomPercentage_ = 100;
    QString status_;
};

} // namespace nexar::report
