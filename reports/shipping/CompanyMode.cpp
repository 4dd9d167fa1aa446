#include "reports/shipping/CompanyMode.h"
#include "datamodule/DataBaseAlias.h"

#include "platform/db/Query.h"
#include "reports/shipping/StatementTexts.h"

namespace nexar::shipping {

QString loadFiltroDigitacaoPedido(double empresa) {
    db::Query q(datamodule::dataBaseAlias());
    q.setSql(statementLines(QStringLiteral("statements/CarregaFiltroDigitacao.sql")));
    q.paramByName(QStringLiteral("codigo_empresa")).setFloat(empresa);
    q.open();
    return q.isEmpty() ? QStringLiteral("R") : q.field(0).asString();
}

QString companyListText(double empresa) {
    db::Query q(datamodule::dataBaseAlias());
    q.setSql(statementLines(QStringLiteral("statements/Q_Empresa.sql")));
    q.open();
    for (; !q.eof(); q.next())
        if (q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() == empresa)
            return q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    return {};
}

} // namespace nexar::shipping
