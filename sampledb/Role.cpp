#include "sampledb/Role.h"

#include <QCryptographicHash>

namespace nexar::sampledb {

namespace {
// Development databases only; real installations set NEXAR_ROLE_PASSWORD.
constexpr const char* kDevelopmentPassword = "NEXARDEV2024ROLEPASSWORD00001";
} // namespace

QString rolePassword() {
    const QString fromEnv = qEnvironmentVariable(kRolePasswordVariable);
    return fromEnv.isEmpty() ? QString::fromLatin1(kDevelopmentPassword) : fromEnv;
}

QString rolePasswordHash(const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace nexar::sampledb
