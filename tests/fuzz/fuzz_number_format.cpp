// libFuzzer target: a number format model, a value and an NLS parameter text (the input's lines)
// through TO_CHAR and TO_NUMBER must end in a text, a number or an EDatabaseError, never in a
// crash, a hang or another exception.
#include "platform/core/Exception.h"
#include "platform/oracle/functions/NumberFormat.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

using namespace nexar::oracle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
            .split(QLatin1Char('\n'));
    const QString format = lines.value(0);
    const QString value = lines.value(1);
    NumberNls nls;
    try {
        if (lines.size() > 2)
            nls = parseNlsParameters(lines.value(2), nls);
    } catch (const nexar::EDatabaseError&) {
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    try {
        const QString text =
            formatNumber(ok ? number : static_cast<double>(value.size()), format, nls);
        // what TO_CHAR wrote, TO_NUMBER reads or refuses
        parseNumber(text, format, nls);
    } catch (const nexar::EDatabaseError&) {
    }
    try {
        parseNumber(value, format, nls);
    } catch (const nexar::EDatabaseError&) {
    }
    return 0;
}
