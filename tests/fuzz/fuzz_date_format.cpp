// libFuzzer target: a date format model, a text and an NLS parameter text (the input's lines)
// through TO_DATE and TO_CHAR must end in a date, a text or an EDatabaseError, never in a crash,
// a hang or another exception; a date TO_DATE gives lies in Oracle's range.
#include "platform/core/Exception.h"
#include "platform/oracle/functions/DateFormat.h"
#include "platform/oracle/functions/DateLanguage.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace nexar::oracle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
            .split(QLatin1Char('\n'));
    const QString format = lines.value(0);
    const QString text = lines.value(1);
    const DateLanguage* language = dateLanguage(lines.value(2));
    if (!language)
        language = &americanLanguage();
    std::optional<double> days;
    try {
        days = parseDate(text, format, *language);
    } catch (const nexar::EDatabaseError&) {
    }
    if (days) {
        try {
            checkedDate(*days);
        } catch (const nexar::EDatabaseError&) {
            std::abort(); // TO_DATE gave a date outside Oracle's range
        }
        try {
            formatDateUtf8(*days, format, *language);
        } catch (const nexar::EDatabaseError&) {
        }
    }
    try {
        // a day of the whole range, from the text's characters
        qint64 seed = 0;
        for (QChar c : text)
            seed = (seed * 31 + c.unicode()) % 5373484;
        formatDate(static_cast<double>(seed + 1 - 2415019) + 0.37, format, *language);
    } catch (const nexar::EDatabaseError&) {
    }
    return 0;
}
