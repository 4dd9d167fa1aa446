#include "platform/db/oracle/DatabaseObjects.h"

#include <QCryptographicHash>

namespace nexar::db::oracle {

QString rolePasswordHash(const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace nexar::db::oracle
