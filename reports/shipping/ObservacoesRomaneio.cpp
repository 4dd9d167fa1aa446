#include "reports/shipping/ObservacoesRomaneio.h"

#include "platform/db/Query.h"
#include "reports/shipping/FilterState.h"
#include "reports/shipping/StatementTexts.h"

namespace nexar::shipping {

QString ObservacoesRomaneio(db::Database& database, qint64 romaneio) {
    db::Query q(database);
    q.setSql(statementLines(QStringLiteral("statements/ObservacoesRomaneio.sql")));
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setFloat(static_cast<double>(romaneio));
    q.open();
    QString text;
    for (; !q.eof(); q.next()) {
        text += QStringLiteral("(Pedido: ") + codeText(codeOf(q.field(0).asFloat())) +
                QStringLiteral(") ") + q.field(1).asString() + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace nexar::shipping
