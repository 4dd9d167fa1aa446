#include "datamodule/DataModuleLibrary.h"

#include "datamodule/ErpLogIn.h"
#include "platform/core/Format.h"

namespace nexar::datamodule {

TDataModule_Library* DataModule_Library = nullptr;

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

void TDataModule_Library::Database1AfterConnect(db::Database& sender) {
    double company = 1;
    if (!format::tryStrToFloat(sender.paramValue(QStringLiteral("DEFAULT COMPANY")), company))
        company = 1;
    logInAsErp(sender, settings_.rolePassword, company);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    setCurrentCompany(Database1, codigo_empresa);
}

void TDataModule_Library::DataModuleCreate(const QString& translationFile) {
    if (!cxLocalizer.load(translationFile))
        return;
    cxLocalizer.selectLanguage(1);
    cxLocalizer.activate();
}

} // namespace nexar::datamodule
