#pragma once

#include <QString>

namespace nexar::datamodule {

// The module's own settings: connection defaults used only when Database1 connects by itself,
// and the password of the application role. Read from the environment first, then from the
// settings file; nothing is compiled in. Secrets are never logged or shown.
//
//   environment               settings file key       meaning
//   NEXAR_DB_DRIVER           database/driver         EMBEDDED (default) or ODBC
//   NEXAR_DB_SERVER           database/server         "SERVER NAME": file, data source or
//                                                     ODBC connection string
//   NEXAR_DB_USER             database/user           "USER NAME"
//   NEXAR_DB_PASSWORD         database/password       "PASSWORD"
//   NEXAR_ROLE_PASSWORD       role/password           password of the role NEXAR_USER
//
// The settings file is NEXAR_SETTINGS when set, else "nexar-expedicao.ini" beside the host's
// executable, else ~/.config/nexar/nexar-expedicao.ini.
struct ModuleSettings {
    QString driver;
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    static ModuleSettings load();
    static QString settingsFilePath();
};

} // namespace nexar::datamodule
