// libFuzzer target: any bytes through the layout reader must end in a layout or a
// nexar::Exception naming the fault, never in a crash, a hang or another exception.
#include "platform/core/Exception.h"
#include "platform/report/LayoutReader.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        nexar::report::parseLayout(json, QStringLiteral("fuzz.json"));
    } catch (const nexar::Exception&) {
    }
    return 0;
}
