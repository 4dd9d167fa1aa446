#pragma once

#include "platform/report/CairoPdf.h"
#include "platform/report/Devices.h"
#include "platform/report/DisplayList.h"
#include "platform/report/PagePainter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace nexar::bench {

// Wall time and the CPU time of the whole process (every thread), in seconds. On a shared,
// loaded machine the wall time stretches while the CPU time does not.
class Stopwatch {
public:
    Stopwatch() {
        wall_.start();
        cpu_ = cpuNow();
    }
    double wall() const { return wall_.nsecsElapsed() / 1e9; }
    double cpu() const { return cpuNow() - cpu_; }

private:
    static double cpuNow() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    }
    QElapsedTimer wall_;
    double cpu_ = 0;
};

// The baseline the engine's PDF runs are held against: pages made beforehand, painted straight
// into a PDF writer. Prints a line at each quarter when asked. Answers the seconds it took (and
// the CPU seconds in cpu when given).
inline double paintAlone(const std::vector<report::Page>& pages, const QString& path,
                         bool showQuarters = false, double* cpu = nullptr) {
    Stopwatch clock;
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    QPainter painter;
    const std::size_t quarter = std::max<std::size_t>(1, pages.size() / 4);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const report::Page& page = pages[i];
        if (showQuarters && i > 0 && i % quarter == 0 && i / quarter < 4)
            std::printf("   %zu%% of the pages, %.1f s\n", i / quarter * 25,
                        timer.elapsed() / 1000.0);
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter),
                        QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
        if (!painter.isActive())
            painter.begin(&writer);
        else
            writer.newPage();
        report::paintPage(painter, page, writer.logicalDpiX() / 25.4);
    }
    painter.end();
    if (cpu)
        *cpu = clock.cpu();
    return clock.wall();
}

// The PDF path as it was before pages were painted beside the generator: QPdfWriter, painting
// each page on the generator's thread as it is made.
inline bool printToPdfInOneThread(report::Generator& generator, const QString& path,
                                  const report::ProgressCallback& progress) {
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("nexar report"));
    return report::printToDevice(generator, writer, 1, 0, progress);
}

// The same pages through the cairo PDF device. Answers the seconds it took (and the CPU seconds
// in cpu when given).
inline double paintAloneCairo(const std::vector<report::Page>& pages, const QString& path,
                              double* cpu = nullptr) {
    Stopwatch clock;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    report::CairoPdfDocument document(file, QStringLiteral("bench"));
    for (const report::Page& page : pages)
        document.addPage(page);
    document.finish();
    file.close();
    if (cpu)
        *cpu = clock.cpu();
    return clock.wall();
}

// The physical floor: writing that many bytes with plain fwrite. Answers the seconds it took.
inline double writeBytesAlone(qint64 bytes, const QString& path) {
    QElapsedTimer timer;
    timer.start();
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return -1;
    std::vector<char> block(1 << 16, 'x');
    for (qint64 left = bytes; left > 0; left -= static_cast<qint64>(block.size()))
        std::fwrite(block.data(), 1, std::min<qint64>(left, block.size()), f);
    std::fclose(f);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace nexar::bench
