#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

namespace nexar::ui {

// Interface languages, numbered as the host numbers them.
enum class Language { Portuguese = 1, Spanish = 2, English = 3 };

// Reads a host language number; anything but 2 or 3 is Portuguese.
Language languageFromNumber(int number);

// Switches the texts of every registered window at once.
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    // The module's dispatcher; a process-wide default until one is installed.
    static LanguageDispatcher& main();
    static void setMain(LanguageDispatcher* dispatcher);

    Language language() const { return language_; }
    void setLanguage(Language language);
    void setLanguageNumber(int number) { setLanguage(languageFromNumber(number)); }

signals:
    void languageChanged(nexar::ui::Language language);

private:
    Language language_ = Language::Portuguese;
};

// Texts of one window in the three languages, applied now and on every switch. The table lives
// as long as the object it is made for.
class TranslationTable : public QObject {
    Q_OBJECT
public:
    using Texts = std::array<QString, 3>; // Portuguese, Spanish, English

    explicit TranslationTable(QObject* owner, LanguageDispatcher* dispatcher = nullptr);

    // A text property ("text", "toolTip", "windowTitle", ...) of a target.
    void addProperty(QObject* target, const char* property, const Texts& texts);
    // Anything else: a setter called with the text of the current language.
    void addSetter(QObject* target, std::function<void(const QString&)> setter, const Texts& texts);

    // The text of an entry list in the current language.
    static QString pick(const Texts& texts, Language language);
    Language language() const { return dispatcher_->language(); }

    void apply();

private:
    struct Entry {
        QPointer<QObject> target;
        std::function<void(const QString&)> setter;
        Texts texts;
    };
    QPointer<LanguageDispatcher> dispatcher_;
    QList<Entry> entries_;
};

} // namespace nexar::ui
