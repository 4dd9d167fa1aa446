#pragma once

#include "platform/report/DisplayList.h"

#include <QString>
#include <memory>

class QIODevice;

namespace nexar::report {

// Writes display-list pages as a PDF through cairo's PDF surface: fonts embedded as subsets with
// their text searchable, each distinct image written once. Positions come from the display list
// and alignment from the glyphs' advances, which are the engine's metrics of the same unhinted
// font, so a page lands where the QPdfWriter device puts it. Uses nothing of Qt's text machinery,
// so a document may be written on a thread of its own. Failures raise Exception; the device is
// left to its owner.
class CairoPdfDocument {
public:
    CairoPdfDocument(QIODevice& device, const QString& title);
    ~CairoPdfDocument();
    CairoPdfDocument(const CairoPdfDocument&) = delete;
    CairoPdfDocument& operator=(const CairoPdfDocument&) = delete;

    void addPage(const Page& page);
    // Completes the document; raises when it could not be written whole.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace nexar::report
