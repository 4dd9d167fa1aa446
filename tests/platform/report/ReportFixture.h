#pragma once

#include "platform/report/Generator.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/MemoryDataset.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace nexar::report::testing {

// A small shipping-like layout on a short page: order, product and packing-date groups, sums
// reset by their group and over the whole report, a stretching memo in the order header, a
// hidden region and a sub-report in the summary.
QByteArray shippingLayoutJson();

struct Row {
    int order;
    QString product;
    QString packing;
    double weight;
    QString note = {};
};

std::unique_ptr<MemoryDataset> shippingRows(const std::vector<Row>& rows);
std::unique_ptr<MemoryDataset> lotRows(int count);

// Portuguese separators for the whole test.
void usePortugueseSeparators();

// Fixed print date 15/12/2026 10:30.
double printDate();

// Runs layout over rows and answers the text dump.
QString dump(Report& report, Dataset& rows, Dataset* lots = nullptr);
std::vector<Page> allPages(Report& report, Dataset& rows, Dataset* lots = nullptr);

// The pages a PDF holds.
int pdfPageCount(const QByteArray& pdf);

// The shipping-like layout over 120 rows (several pages) and three lots, with a scratch folder.
class PagedRunFixture : public ::testing::Test {
protected:
    void SetUp() override;
    int expectedPages();
    // A disk under dir with room for kEarlierReport, already written at path, but not for this
    // run's PDF; null where no tmpfs can be mounted (that needs root).
    std::unique_ptr<SmallDisk> fullDiskWithAnEarlierReport(const QString& path);

    static inline const QByteArray kEarlierReport =
        "%PDF-1.4 the report printed yesterday\n%%EOF\n";

    nexar::test::TempDir dir;
    std::unique_ptr<Report> layout;
    std::unique_ptr<MemoryDataset> rows, lots;
    DataSources sources;
};

} // namespace nexar::report::testing
