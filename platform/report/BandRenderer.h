#pragma once

#include "platform/report/DisplayList.h"
#include "platform/report/Layout.h"
#include "platform/report/Record.h"

#include <QHash>
#include <functional>

namespace nexar::report {

class Dataset;

// The datasets a run reads: the main one and those sub-reports name.
struct DataSources {
    Dataset* main = nullptr;
    QHash<QString, Dataset*> named;
};

// A band laid out for one record: items relative to the band's top, x already on the page.
struct Block {
    double height = 0;
    std::vector<Item> items;
    // A sub-report left out of the items, to be printed page by page after them from this
    // position (x on the page, y from the block's top).
    const Element* streamedSubReport = nullptr;
    double streamedLeft = 0;
    double streamedTop = 0;
};

struct RenderContext {
    const Record* record = nullptr;
    std::function<double(const Element&)> sum;
    int pageNumber = 0;
    QString pageWord;
    double printDateTime = 0;
    const DataSources* sources = nullptr;
    double originX = 0;
    // This sub-report takes its design size and prints nothing: the caller streams it.
    const Element* streamed = nullptr;
};

// Lays out a band: texts, stretching memos and regions pushing what lies below them, sub-reports
// printed in full. The band grows when its content does.
Block renderBand(const Band& band, const RenderContext& context);

// Text an element shows for the context (labels, fields, sums, system values).
QString elementText(const Element& element, const RenderContext& context);

} // namespace nexar::report
