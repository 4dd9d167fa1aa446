#pragma once

#include "platform/report/Devices.h"

class QWidget;

namespace nexar::report {

// The print dialog first (page range enabled); false when the user cancels it. `currentPage` is
// offered as the dialog's current page.
bool printWithDialog(Generator& generator, QWidget* parent, int currentPage = 0,
                     const ProgressCallback& progress = {});

} // namespace nexar::report
