#include "reports/shipping/CompanyMode.h"

#include "platform/db/Query.h"
#include "reports/shipping/StatementTexts.h"

namespace nexar::shipping {

QString loadFiltroDigitacaoPedido(db::Database& database, double empresa) {
    db::Query q(database);
    q.setSql(statementLines(QStringLiteral("statements/CarregaFiltroDigitacao.sql")));
    q.paramByName(QStringLiteral("codigo_empresa")).setFloat(empresa);
    q.open();
    return q.isEmpty() ? QStringLiteral("R") : q.field(0).asString();
}

QString companyListText(db::Database& database, double empresa) {
    db::Query q(database);
    q.setSql(statementLines(QStringLiteral("statements/Q_Empresa.sql")));
    q.open();
    for (; !q.eof(); q.next())
        if (q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() == empresa)
            return q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    return {};
}

} // namespace nexar::shipping
