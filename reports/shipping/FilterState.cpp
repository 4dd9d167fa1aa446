#include "reports/shipping/FilterState.h"

#include "platform/core/Format.h"

namespace nexar::shipping {

QString defaultReportName(ReportKind kind) {
    return kind == ReportKind::Sintetico ? QStringLiteral("Conferência de Expedição - Sintético")
                                         : QStringLiteral("Conferência de Expedição - Analítico");
}

QString regionCaption(const FilterState& state) {
    return state.regionMode() ? QStringLiteral("Região") : QStringLiteral("Equipe");
}

QString codeText(double code) {
    return format::floatToStr(code);
}

} // namespace nexar::shipping
