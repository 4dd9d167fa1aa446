#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace nexar::datamodule {

// The control kit's texts (message-box buttons, date-edit captions) in the language chosen from
// "traducaodevexpress.ini". The file holds one [section] per language, in file order, each with
// text id = text lines.
class KitLocalizer {
public:
    KitLocalizer() = default;
    ~KitLocalizer();
    KitLocalizer(const KitLocalizer&) = delete;
    KitLocalizer& operator=(const KitLocalizer&) = delete;

    // Loads a file; false when it does not exist (the kit keeps its built-in texts).
    bool load(const QString& path);
    QStringList languages() const { return languages_; }
    // Selects a language by position counted from 0, clamped to the languages of the file.
    void selectLanguage(int position);
    int selectedLanguage() const { return selected_; }
    // Applies the selected language to the kit texts we own.
    void activate();
    bool isActive() const { return active_; }

    QString text(const QString& id) const;

    // The file beside the host's executable.
    static QString defaultPath();

private:
    QStringList languages_;
    QList<QHash<QString, QString>> tables_;
    int selected_ = -1;
    bool active_ = false;
};

// Kit texts other windows read (date-edit captions); empty when no localizer is active.
QString kitText(const QString& id);

} // namespace nexar::datamodule
