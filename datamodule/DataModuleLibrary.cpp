#include "datamodule/DataModuleLibrary.h"
#include "datamodule/DataBaseAlias.h"

#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/db/Query.h"
#include "platform/db/SecretMask.h"

#include <QRegularExpression>

namespace nexar::datamodule {

TDataModule_Library* DataModule_Library = nullptr;

namespace {

void execute(const QStringList& sql, const std::function<void(db::Query&)>& bind = {}) {
    db::Query q(dataBaseAlias());
    q.setSql(sql);
    if (bind)
        bind(q);
    q.exec();
}

// Oracle takes the role password only as SQL text, never as a bind: only plain letters and
// digits may go there, so the setting can never change what the statement does.
bool isSafeRolePassword(const QString& password) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,64}$"));
    return plain.match(password).hasMatch();
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner, ModuleSettings settings)
    : QObject(owner), settings_(std::move(settings)) {
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main.setObjectName(QStringLiteral("siLangDispatcher_Main"));
    if (!settings_.driver.isEmpty())
        Database1.setDriverName(settings_.driver);
    Database1.setParams(defaultParams(settings_));
    Database1.setAfterConnect([this](db::Database& db) { Database1AfterConnect(db); });
    ui::LanguageDispatcher::setMain(&siLangDispatcher_Main);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    Database1.close(); // an adopted handle is only dropped, never closed
    if (&ui::LanguageDispatcher::main() == &siLangDispatcher_Main)
        ui::LanguageDispatcher::setMain(nullptr);
}

QStringList TDataModule_Library::defaultParams(const ModuleSettings& s) {
    return {
        QStringLiteral("SERVER NAME=") + s.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + s.userName,
        QStringLiteral("PASSWORD=") + s.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

void TDataModule_Library::enableRole(db::Database&) {
    const QString& password = settings_.rolePassword;
    if (!isSafeRolePassword(password))
        throw EDatabaseError(QStringLiteral(
            "ORA-01979: missing or invalid password for role 'NEXAR_USER' (check the role/password "
            "setting)"));
    // The drivers' errors for SET ROLE never quote the statement; should one echo the password
    // as a value, it is masked, and the words around it are left as they are.
    try {
        execute({QStringLiteral("SET ROLE NEXAR_USER IDENTIFIED BY ") + password});
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(db::maskSecret(e.message(), password));
    }
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender) {
    enableRole(sender);
    execute({QStringLiteral("BEGIN NEXAR.SET_NLS_PARAMETERS; END;")});
    double company = 1;
    if (!format::tryStrToFloat(sender.paramValue(QStringLiteral("DEFAULT COMPANY")), company))
        company = 1;
    SetEmpresa(company);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    execute({QStringLiteral("BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;")},
            [codigo_empresa](db::Query& q) {
                q.paramByName(QStringLiteral("empresa")).setFloat(codigo_empresa);
            });
}

void TDataModule_Library::DataModuleCreate(const QString& translationFile) {
    if (!cxLocalizer.load(translationFile))
        return;
    cxLocalizer.selectLanguage(1);
    cxLocalizer.activate();
}

} // namespace nexar::datamodule
