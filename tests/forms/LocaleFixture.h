/*
 * Gives one test a temporary locale and a beep counter. The constructor sets Qt's default locale,
 * copies only that locale's two separators into the format settings, and sends every beep to the
 * counter. The destructor restores all three. Tests declare it before their window, so the window
 * is destroyed first.
 */
#pragma once

#include "platform/core/Format.h"
#include "platform/ui/Beep.h"

#include <QLocale>

namespace nexar::test {

// Switches the number separators to a locale's and counts beeps for one test.
class LocaleAndBeeps {
public:
    explicit LocaleAndBeeps(const char* localeName)
        : savedSettings_(format::settings()), savedLocale_(QLocale()) {
        const QLocale locale(QString::fromLatin1(localeName));
        QLocale::setDefault(locale);
        // Starting from the current settings leaves every field other than the two separators as
        // it was.
        format::Settings s = format::settings();
        const format::Settings fromLocale = format::Settings::fromLocale(locale);
        s.decimalSeparator = fromLocale.decimalSeparator;
        s.thousandSeparator = fromLocale.thousandSeparator;
        format::setSettings(s);
        ui::setBeepFunction([this] { ++beeps; });
    }
    ~LocaleAndBeeps() {
        ui::setBeepFunction({});
        format::setSettings(savedSettings_);
        QLocale::setDefault(savedLocale_);
    }
    LocaleAndBeeps(const LocaleAndBeeps&) = delete;
    LocaleAndBeeps& operator=(const LocaleAndBeeps&) = delete;

    int beeps = 0;

private:
    format::Settings savedSettings_;
    QLocale savedLocale_;
};

} // namespace nexar::test
