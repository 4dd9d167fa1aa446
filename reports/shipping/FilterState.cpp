#include "reports/shipping/FilterState.h"

#include <cmath>
#include <limits>

namespace nexar::shipping {

QString defaultReportName(ReportKind kind) {
    return kind == ReportKind::Sintetico ? QStringLiteral("Conferência de Expedição - Sintético")
                                         : QStringLiteral("Conferência de Expedição - Analítico");
}

QString regionCaption(const FilterState& state) {
    return state.regionMode() ? QStringLiteral("Região") : QStringLiteral("Equipe");
}

QString codeText(qint64 code) {
    return QString::number(code);
}

qint64 codeOf(double boxValue) {
    // A box takes any number of digits; a code past the range stays past every stored one.
    constexpr double limit = 9.2e18;
    if (!(boxValue > -limit))
        return std::numeric_limits<qint64>::min();
    if (!(boxValue < limit))
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(std::llround(boxValue));
}

} // namespace nexar::shipping
