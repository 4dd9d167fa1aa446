#pragma once

#include "platform/report/Devices.h"

class QWidget;

namespace nexar::report {

// The print dialog first (page range enabled); false when the user cancels it. `currentPage` is
// offered as the dialog's current page; a known `pageCount` bounds the page range.
bool printWithDialog(Generator& generator, QWidget* parent, int currentPage = 0, int pageCount = 0,
                     const ProgressCallback& progress = {});

} // namespace nexar::report
