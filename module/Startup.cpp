#include "module/Startup.h"

#include "module/AttachHost.h"

#include "datamodule/DataModuleLibrary.h"
#include "datamodule/SessionUtils.h"
#include "errors/TF_Erro.h"
#include "forms/PrintForm5Texts.h"
#include "include/nexar_module.h"
#include "lookup/LookupInstances.h"
#include "lookup/PesquisaGlobal.h"
#include "lookup/PesquisaGlobal2.h"
#include "lookup/PesquisaGlobal5.h"
#include "lookup/PesquisaGlobal5Report.h"
#include "module/ModuleApplication.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <cmath>

namespace nexar::module {

namespace {

bool started = false;
LocalClock localClock = &datetime::now;

// Every failure no window handles goes to the error dialog.
void translateFailure(QObject* sender, const std::exception& error) {
    if (errors::F_Erro)
        errors::F_Erro->Translate(sender, error);
    else
        qWarning("Unhandled exception after release: %s", error.what());
}

// Creates a module-wide object owned by the application object and stores it in its variable.
template <typename T> void create(T*& variable, QWidget* owner) {
    variable = new T(owner);
}

// Clears the variable before destroying what it held.
template <typename T> void destroy(T*& variable) {
    T* object = variable;
    variable = nullptr;
    delete object;
}

int languageOf(const db::Database& database) {
    bool ok = false;
    const int number = database.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    return ok ? number : 1;
}

} // namespace

void InicializaModulo() {
    if (started)
        return;
    ModuleApplication& app = ModuleApplication::instance();
    QWidget* owner = app.handle();
    create(lookup::F_PesquisaGlobal, owner);
    create(lookup::F_PesquisaGlobal2, owner);
    create(lookup::F_PesquisaGlobal5, owner);
    create(lookup::F_PesquisaGlobal5Report, owner);
    create(errors::F_Erro, owner);
    datamodule::DataModule_Library = new datamodule::TDataModule_Library(&app);
    format::Settings settings = format::settings();
    settings.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    format::setSettings(settings);
    format::followInterfaceLanguage(1);
    started = true;
}

bool isStarted() {
    return started;
}

void ensureStarted() {
    InicializaModulo();
}

void bindHost(void* connection) {
    ensureStarted();
    ModuleApplication::instance().handle();
    ui::setExceptionHandler(&translateFailure);
    db::Database& db = datamodule::DataModule_Library->Database1;
    db.closeDatasets();
    db.close();
    const auto* host = static_cast<const NexarDbConnection*>(connection);
    attachHost(db, host);
    const QString params = datamodule::SincronizaParametros();
    db.detach();
    db.setParams(params.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    attachHost(db, host);
    const int language = languageOf(db);
    datamodule::DataModule_Library->siLangDispatcher_Main.setLanguageNumber(language);
    format::followInterfaceLanguage(language);
}

bool clocksDiffer(double server, double local) {
    // whole seconds, so that exactly three hours is never lost to rounding
    const auto seconds = std::llround((server - local) * datetime::kSecondsPerDay);
    return std::llabs(seconds) > 3LL * 3600;
}

void Exibe(QDialog* window, bool modal) {
    if (!modal) {
        window->show();
        return;
    }
    try {
        const double server = datamodule::DataHoraServidor();
        if (clocksDiffer(server, localClock())) {
            ui::messages().message(
                ModuleApplication::instance().handle(),
                forms::messageDialogTexts(ui::LanguageDispatcher::main().language()).warning,
                QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                ui::MessageIcon::Warning, ui::Ok);
        } else {
            window->exec();
        }
    } catch (...) {
        delete window;
        throw;
    }
    delete window;
}

void releaseModule() {
    if (!started)
        return;
    destroy(lookup::F_PesquisaGlobal);
    destroy(lookup::F_PesquisaGlobal2);
    destroy(lookup::F_PesquisaGlobal5);
    destroy(lookup::F_PesquisaGlobal5Report);
    destroy(errors::F_Erro);
    destroy(datamodule::DataModule_Library);
    started = false;
    ModuleApplication::release();
}

void setLocalClock(LocalClock clock) {
    localClock = clock ? clock : &datetime::now;
}

} // namespace nexar::module
