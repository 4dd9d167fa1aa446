#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace nexar {
class Variant;
}

namespace nexar::format {

// The separators and short date format every conversion between numbers, dates and text uses.
// They start from the user's locale; the module sets the short date format to "dd/mm/yyyy".
struct Settings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");

    static Settings fromLocale(const QLocale& locale);
};

const Settings& settings();
void setSettings(const Settings& settings);

// The conventions of an interface language, numbered as the host numbers them (1 Portuguese,
// 2 Spanish, 3 English; anything else Portuguese).
QLocale languageConventions(int hostLanguage);
// Whether the process runs under C or POSIX, which no user chooses: a locale never set.
bool userLocaleUnset();
// Numbers and dates follow the user's locale; where none is set they follow the interface
// language's conventions, for the separators here and for Qt's own default locale.
void followInterfaceLanguage(int hostLanguage);

// Upper and lower case of the 26 unaccented letters only: the module's own case conversions
// (search words, fixed names) leave accented letters as they are.
QString upperAscii(const QString& text);
QString lowerAscii(const QString& text);

// Shortest text that reads back as the same number (15 significant digits), locale separator.
QString floatToStr(double value);
// Raises EConvertError for text that is not a number.
double strToFloat(const QString& text);
bool tryStrToFloat(const QString& text, double& value);

// Picture formats with sections "positive;negative;zero": '0' and '#' digits, '.' the decimal
// point, ',' thousands grouping, quoted literals; separators come from the settings.
QString formatFloat(const QString& pattern, double value);

// Date-time pictures: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz, '/' and ':'
// separators, quoted literals; letters in any case; "m" after "h" means minutes.
QString formatDateTime(const QString& pattern, double days);
// The short date, with the time when there is one.
QString dateTimeToStr(double days);
QString dateToStr(double days);
// Reads a date in the short date format, optionally followed by a time; raises EConvertError.
double strToDateTime(const QString& text);

// A value by a display format ("#,0.000;-#,0.000" for numbers, "DD/MM/YYYY HH:NN" for dates), as
// query fields, grids and report elements show it; text and an empty format show the value as is.
QString formatValue(const Variant& value, const QString& displayFormat);

} // namespace nexar::format
