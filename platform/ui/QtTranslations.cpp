#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace nexar::ui {

QtTranslations::QtTranslations(LanguageDispatcher& dispatcher, QObject* parent,
                               const QString& directory)
    : QObject(parent), directory_(directory) {
    connect(&dispatcher, &LanguageDispatcher::languageChanged, this, &QtTranslations::apply);
    apply(dispatcher.language());
}

QtTranslations::~QtTranslations() {
    uninstall();
}

QString QtTranslations::defaultDirectory() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString QtTranslations::fileFor(Language language) {
    switch (language) {
    case Language::Portuguese:
        return QStringLiteral("qtbase_pt_BR");
    case Language::Spanish:
        return QStringLiteral("qtbase_es");
    case Language::English:
        break;
    }
    return {};
}

void QtTranslations::apply(Language language) {
    uninstall();
    const QString file = fileFor(language);
    // A missing file is no failure: Qt's English texts stay.
    if (file.isEmpty() || !translator_.load(file, directory_))
        return;
    installed_ = QCoreApplication::installTranslator(&translator_);
}

void QtTranslations::uninstall() {
    if (!installed_)
        return;
    QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
}

} // namespace nexar::ui
