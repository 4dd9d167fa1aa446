#include "reports/shipping/ShippingRun.h"

#include "platform/db/Query.h"
#include "reports/shipping/ReportStatement.h"
#include "reports/shipping/ShippingLayouts.h"

namespace nexar::shipping {

RunResult openShippingRun(FilterState& state, ShippingLayouts& layouts, db::Query& expedicao,
                          db::Query& resumo) {
    chooseKind(state);
    buildReportStatement(state, expedicao);
    layouts.adjust(state);
    expedicao.open();
    afterOpenExpedicao(expedicao);
    if (expedicao.isEmpty())
        return {};
    openResumoAbate(state, resumo);
    return {true};
}

void openResumoAbate(const FilterState& state, db::Query& resumo) {
    buildResumoAbate(state, resumo);
    resumo.open();
}

void afterOpenExpedicao(db::Query& expedicao) {
    expedicao.setDisplayFormat(QStringLiteral("PESO"), QStringLiteral("0.000"));
}

} // namespace nexar::shipping
