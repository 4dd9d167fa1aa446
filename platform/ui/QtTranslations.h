#pragma once

#include "platform/ui/LanguageDispatcher.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>

namespace nexar::ui {

// Qt's own texts (standard buttons, print and file dialogs) in the dispatcher's language, from
// the translations installed with Qt. Follows every switch of the dispatcher; English, or a
// language whose file is missing, leaves Qt's English texts. Removed from the application with
// the object.
class QtTranslations : public QObject {
    Q_OBJECT
public:
    explicit QtTranslations(LanguageDispatcher& dispatcher, QObject* parent = nullptr,
                            const QString& directory = defaultDirectory());
    ~QtTranslations() override;

    // Where Qt's translations are installed.
    static QString defaultDirectory();
    // The file name of Qt's texts for a language; empty for English, which needs none.
    static QString fileFor(Language language);

    // True while Qt's texts of a language other than English are installed.
    bool isInstalled() const { return installed_; }

private:
    void apply(Language language);
    void uninstall();

    QString directory_;
    QTranslator translator_;
    bool installed_ = false;
};

} // namespace nexar::ui
