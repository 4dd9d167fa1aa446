#include "platform/report/Devices.h"

#include "platform/core/Exception.h"
#include "platform/core/OutputFile.h"
#include "platform/report/CairoPdf.h"
#include "platform/report/Generator.h"
#include "platform/report/PagePainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace nexar::report {

namespace {

constexpr double kMmPerInch = 25.4;

// A standard paper when the layout's size is one (printers know those by name), else a custom one.
QPageSize paperSize(const Page& page) {
    const QSizeF mm(page.width, page.height);
    const QPageSize::PageSizeId id =
        QPageSize::id(mm, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    if (id != QPageSize::Custom) {
        const QSizeF standard = QPageSize(id).size(QPageSize::Millimeter);
        if (std::abs(standard.width() - mm.width()) < 0.5 &&
            std::abs(standard.height() - mm.height()) < 0.5)
            return QPageSize(id);
    }
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

void setPaper(QPagedPaintDevice& device, const Page& page) {
    // The size is taken as given (a wide size stays wide). Margins may be refused by a printer;
    // that does not matter, as positions in the display list already include the layout's.
    device.setPageSize(paperSize(page));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

// One page after another onto a paged device through a painter.
class DevicePages {
public:
    explicit DevicePages(QPagedPaintDevice& device) : device_(device) {}

    void add(const Page& page) {
        setPaper(device_, page);
        if (!painter_.isActive()) {
            if (!painter_.begin(&device_))
                throw Exception(QStringLiteral("The output device cannot be opened"));
        } else if (!device_.newPage()) {
            throw Exception(QStringLiteral("The output device refused a new page"));
        }
        paintPage(painter_, page, device_.logicalDpiX() / kMmPerInch);
    }
    void finish() {
        if (painter_.isActive() && !painter_.end())
            throw Exception(QStringLiteral("The output device could not finish the document"));
    }
    void abandon() {
        if (painter_.isActive())
            painter_.end();
    }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
};

// Whether a page of the run goes out, and whether the run can stop after it.
struct PageRange {
    int from = 1, to = 0;
    bool wants(const Page& page) const {
        return page.number >= from && (to <= 0 || page.number <= to);
    }
    bool last(const Page& page) const { return to > 0 && page.number >= to; }
};

bool paintPages(Generator& generator, QPagedPaintDevice& device, PageRange range,
                const ProgressCallback& progress) {
    DevicePages out(device);
    while (auto page = generator.nextPage()) {
        if (range.wants(*page))
            out.add(*page);
        if (progress && !progress(generator)) {
            out.abandon();
            return false;
        }
        if (range.last(*page))
            break;
    }
    out.finish();
    return true;
}

// Finished pages handed from the generator to the painter. Bounded, so a generator faster than
// its painter waits instead of holding the report in memory.
class PageQueue {
public:
    // False once the painter has stopped: the generator has no reason to go on.
    bool push(Page&& page) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || pages_.size() < kCapacity; });
        if (stopped_)
            return false;
        pages_.push_back(std::move(page));
        changed_.notify_all();
        return true;
    }
    // Empty at the end of the run, or once it was stopped.
    std::optional<Page> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || closed_ || !pages_.empty(); });
        if (stopped_ || pages_.empty())
            return std::nullopt;
        Page page = std::move(pages_.front());
        pages_.pop_front();
        changed_.notify_all();
        return page;
    }
    // No more pages: the document may be completed.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    // Nothing more either way: the document is abandoned.
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        pages_.clear();
        changed_.notify_all();
    }
    bool stopped() const {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

private:
    static constexpr std::size_t kCapacity = 4;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Page> pages_;
    bool closed_ = false, stopped_ = false;
};

// A PDF document on either device, made and used on the painting thread only.
class PdfPages {
public:
    PdfPages(PdfDevice kind, QIODevice& file, const QString& title) {
        if (kind == PdfDevice::Cairo) {
            cairo_.emplace(file, title);
        } else {
            writer_.emplace(&file);
            writer_->setCreator(QStringLiteral("nexar report"));
            writer_->setTitle(title);
            pages_.emplace(*writer_);
        }
    }
    void add(const Page& page) {
        if (cairo_)
            cairo_->addPage(page);
        else
            pages_->add(page);
    }
    void finish() {
        if (cairo_)
            cairo_->finish();
        else
            pages_->finish();
    }
    void abandon() {
        if (pages_)
            pages_->abandon();
    }

private:
    std::optional<CairoPdfDocument> cairo_;
    std::optional<QPdfWriter> writer_;
    std::optional<DevicePages> pages_;
};

// The painting thread of a PDF run: pages are painted while the generator makes the next ones.
// Whatever it raises is kept and raised again on the generator's thread by finish().
class PdfPainter {
public:
    PdfPainter(PdfDevice kind, QIODevice& file, const QString& title)
        : thread_([this, kind, &file, title] { run(kind, file, title); }) {}
    // A run left by an exception or a cancel: the painter stops where it is.
    ~PdfPainter() {
        if (thread_.joinable()) {
            queue_.stop();
            thread_.join();
        }
    }
    PdfPainter(const PdfPainter&) = delete;
    PdfPainter& operator=(const PdfPainter&) = delete;

    // False when the painter has failed; finish() then raises why.
    bool add(Page&& page) { return queue_.push(std::move(page)); }
    // Waits for the last page and the document's end; raises what the painter raised.
    void finish() {
        queue_.close();
        thread_.join();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    void run(PdfDevice kind, QIODevice& file, const QString& title) {
        try {
            PdfPages pages(kind, file, title);
            while (auto page = queue_.pop())
                pages.add(*page);
            if (queue_.stopped())
                pages.abandon();
            else
                pages.finish();
        } catch (...) {
            failure_ = std::current_exception();
            queue_.stop();
        }
    }

    PageQueue queue_;
    std::exception_ptr failure_;
    std::thread thread_;
};

// Pages to a PDF put in place only once complete: a full disk, a failure on either thread or a
// cancelled run leaves the previous file as it was (see OutputFile for links, devices and the
// database).
bool printToPdfFile(Generator& generator, const QString& path, PageRange range,
                    const ProgressCallback& progress, PdfDevice kind) {
    output::OutputFile file(path);
    {
        PdfPainter painter(kind, file.device(), generator.reportName());
        bool painting = true;
        while (painting) {
            auto page = generator.nextPage();
            if (!page)
                break;
            const bool last = range.last(*page);
            if (range.wants(*page))
                painting = painter.add(std::move(*page));
            if (progress && !progress(generator))
                return false;
            if (last)
                break;
        }
        painter.finish();
        if (!painting)
            throw Exception(QStringLiteral("The PDF could not be written"));
    }
    file.commit();
    return true;
}

} // namespace

PdfDevice defaultPdfDevice() {
    return qEnvironmentVariable("NEXAR_PDF_DEVICE")
                       .compare(QLatin1String("qt"), Qt::CaseInsensitive) == 0
               ? PdfDevice::Qt
               : PdfDevice::Cairo;
}

bool printToDevice(Generator& generator, QPagedPaintDevice& device, int fromPage, int toPage,
                   const ProgressCallback& progress) {
    return paintPages(generator, device, {fromPage, toPage}, progress);
}

bool printToPdf(Generator& generator, const QString& path, const ProgressCallback& progress,
                PdfDevice device) {
    return printToPdfFile(generator, path, {}, progress, device);
}

bool printToPdf(Generator& generator, const QString& path, int fromPage, int toPage,
                const ProgressCallback& progress, PdfDevice device) {
    return printToPdfFile(generator, path, {fromPage, toPage}, progress, device);
}

} // namespace nexar::report
