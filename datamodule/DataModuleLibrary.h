#pragma once

#include "datamodule/DataBaseAlias.h"
#include "datamodule/KitLocalizer.h"
#include "datamodule/ModuleSettings.h"
#include "platform/db/Database.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/QtTranslations.h"

#include <QObject>

namespace nexar::datamodule {

// The module's one data module: the database every query reaches as "Data_Base", the language
// dispatcher of every window with Qt's own texts, and the control kit's localizer.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr,
                                 ModuleSettings settings = ModuleSettings::load());
    ~TDataModule_Library() override;

    db::Database Database1{dataBaseAlias()};
    ui::LanguageDispatcher siLangDispatcher_Main;
    // Qt's own dialogs and buttons follow the dispatcher's language.
    ui::QtTranslations qtTranslations{siLangDispatcher_Main};
    KitLocalizer cxLocalizer;

    // Makes the company current in the database session.
    void SetEmpresa(double codigo_empresa);

    // Runs when Database1 connects by itself (never on attaching to the host's handle).
    void Database1AfterConnect(db::Database& sender);
    // Loads the kit's translation file from the host executable's folder, when present.
    void DataModuleCreate(const QString& translationFile = KitLocalizer::defaultPath());

    // The connection parameters Database1 starts with.
    static QStringList defaultParams(const ModuleSettings& settings);

private:
    ModuleSettings settings_;
};

// The instance the start-up creates; nullptr outside its lifetime.
extern TDataModule_Library* DataModule_Library;

} // namespace nexar::datamodule
