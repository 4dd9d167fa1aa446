#include "platform/report/Fonts.h"

#include <QFont>
#include <mutex>

namespace nexar::report {

void installFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char* family : {"Arial", "MS Sans Serif", "Microsoft Sans Serif", "Tahoma"})
            QFont::insertSubstitution(QLatin1String(family), QStringLiteral("Liberation Sans"));
    });
}

} // namespace nexar::report
