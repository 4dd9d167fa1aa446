#include "sampledb/Role.h"

#include <QtGlobal>

namespace nexar::sampledb {

namespace {
// Development databases only; real installations set NEXAR_ROLE_PASSWORD.
constexpr const char* kDevelopmentPassword = "NEXARDEV2024ROLEPASSWORD00001";
} // namespace

QString rolePassword() {
    const QString fromEnv = qEnvironmentVariable(kRolePasswordVariable);
    return fromEnv.isEmpty() ? QString::fromLatin1(kDevelopmentPassword) : fromEnv;
}

} // namespace nexar::sampledb
