#include "platform/ui/LanguageDispatcher.h"

#include <QVariant>

namespace nexar::ui {

namespace {
LanguageDispatcher* installed = nullptr;
}

Language languageFromNumber(int number) {
    switch (number) {
    case 2:
        return Language::Spanish;
    case 3:
        return Language::English;
    default:
        return Language::Portuguese;
    }
}

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {}

LanguageDispatcher::~LanguageDispatcher() {
    if (installed == this)
        installed = nullptr;
}

LanguageDispatcher& LanguageDispatcher::main() {
    static LanguageDispatcher fallback;
    return installed ? *installed : fallback;
}

void LanguageDispatcher::setMain(LanguageDispatcher* dispatcher) {
    installed = dispatcher;
}

void LanguageDispatcher::setLanguage(Language language) {
    if (language == language_)
        return;
    language_ = language;
    emit languageChanged(language);
}

TranslationTable::TranslationTable(QObject* owner, LanguageDispatcher* dispatcher)
    : QObject(owner), dispatcher_(dispatcher ? dispatcher : &LanguageDispatcher::main()) {
    connect(dispatcher_, &LanguageDispatcher::languageChanged, this, &TranslationTable::apply);
}

QString TranslationTable::pick(const Texts& texts, Language language) {
    const QString& text = texts[static_cast<int>(language) - 1];
    return text.isEmpty() ? texts[0] : text;
}

void TranslationTable::addProperty(QObject* target, const char* property, const Texts& texts) {
    const QByteArray name(property);
    addSetter(
        target, [target, name](const QString& text) { target->setProperty(name, text); }, texts);
}

void TranslationTable::addSetter(QObject* target, std::function<void(const QString&)> setter,
                                 const Texts& texts) {
    entries_.append({target, std::move(setter), texts});
    entries_.back().setter(pick(texts, language()));
}

void TranslationTable::apply() {
    if (!dispatcher_)
        return;
    for (const Entry& e : entries_)
        if (e.target)
            e.setter(pick(e.texts, dispatcher_->language()));
}

} // namespace nexar::ui
