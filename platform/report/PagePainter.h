#pragma once

#include "platform/report/DisplayList.h"

class QPainter;

namespace nexar::report {

// Draws a page's display list; every device (screen, printer, PDF) goes through here, so they
// all show the same page. `origin` is where the paper's top-left corner lands, in pixels.
void paintPage(QPainter& painter, const Page& page, double pixelsPerMm, QPointF origin = {});

} // namespace nexar::report
