#pragma once

#include "platform/core/DateTime.h"
#include "reports/shipping/FilterState.h"
#include "reports/shipping/ShippingLayouts.h"

namespace nexar::bench {

// Every invoiced order of the first company: the largest report a clerk can ask for.
inline shipping::FilterState everything(shipping::ReportKind kind) {
    shipping::FilterState s;
    s.empresa = 1;
    s.empresaRazaoSocial = QStringLiteral("( 01) EMPRESA");
    s.kind = kind;
    s.faturamento = {true, datetime::fromParts(2000, 1, 1), datetime::fromParts(2099, 12, 31)};
    s.nomeRelatorio = shipping::defaultReportName(kind);
    return s;
}

// The session's print readers on database, with the user fixed so runs need no login of their own.
inline shipping::PrintReaders benchReaders(db::Database& database) {
    shipping::PrintReaders r = shipping::PrintReaders::session(database);
    r.usuarioBanco = [] { return QStringLiteral("GERENTE"); };
    return r;
}

} // namespace nexar::bench
