#include "datamodule/ModuleSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace nexar::datamodule {

namespace {

QString executableDir() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return exe.exists() ? QFileInfo(exe.symLinkTarget()).absolutePath()
                        : QCoreApplication::applicationDirPath();
}

QString pick(const QSettings& file, const char* env, const char* key,
             const QString& fallback = {}) {
    const QByteArray fromEnv = qgetenv(env);
    if (!fromEnv.isEmpty())
        return QString::fromUtf8(fromEnv);
    return file.value(QLatin1String(key), fallback).toString();
}

} // namespace

QString ModuleSettings::settingsFilePath() {
    const QString explicitPath = qEnvironmentVariable("NEXAR_SETTINGS");
    if (!explicitPath.isEmpty())
        return explicitPath;
    const QString beside = QDir(executableDir()).filePath(QStringLiteral("nexar-expedicao.ini"));
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("nexar/nexar-expedicao.ini"));
}

ModuleSettings ModuleSettings::load() {
    const QSettings file(settingsFilePath(), QSettings::IniFormat);
    ModuleSettings s;
    s.driver = pick(file, "NEXAR_DB_DRIVER", "database/driver", QStringLiteral("EMBEDDED"));
    s.serverName = pick(file, "NEXAR_DB_SERVER", "database/server");
    s.userName = pick(file, "NEXAR_DB_USER", "database/user");
    s.password = pick(file, "NEXAR_DB_PASSWORD", "database/password");
    s.rolePassword = pick(file, "NEXAR_ROLE_PASSWORD", "role/password");
    return s;
}

} // namespace nexar::datamodule
