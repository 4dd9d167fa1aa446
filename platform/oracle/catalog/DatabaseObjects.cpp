/*
 * Turns a role password into the lower-case hex SHA-256 of its UTF-8 bytes, as stored.
 */
#include "platform/oracle/catalog/DatabaseObjects.h"

#include <QCryptographicHash>

namespace nexar::oracle {

QString rolePasswordHash(const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace nexar::oracle
