#include "reports/shipping/ObservacoesRomaneio.h"
#include "datamodule/DataBaseAlias.h"

#include "platform/db/Query.h"
#include "reports/shipping/FilterState.h"
#include "reports/shipping/StatementTexts.h"

namespace nexar::shipping {

QString ObservacoesRomaneio(double romaneio) {
    db::Query q(datamodule::dataBaseAlias());
    q.setSql(statementLines(QStringLiteral("statements/ObservacoesRomaneio.sql")));
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setFloat(romaneio);
    q.open();
    QString text;
    for (; !q.eof(); q.next()) {
        text += QStringLiteral("(Pedido: ") + codeText(q.field(0).asFloat()) +
                QStringLiteral(") ") + q.field(1).asString() + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace nexar::shipping
