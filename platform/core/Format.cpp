/*
 * Converts numbers and date-times to and from text under one process-wide Settings value. That
 * value starts from the default locale with the short date forced to dd/mm/yyyy, and setSettings
 * or followInterfaceLanguage can replace it. A number picture is split into sections, each section
 * is parsed into a NumberPicture, and the number is rendered from a fixed-point string. A date
 * picture is scanned in runs of one letter. Reading text back uses the same separators and short
 * date format that writing uses.
 */
#include "platform/core/Format.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Variant.h"

#include <QStringList>
#include <cmath>

namespace nexar::format {

namespace {

Settings& mutableSettings() {
    // The lambda runs once on first use, so a later change to QLocale's default only reaches these
    // settings through setSettings.
    static Settings s = [] {
        Settings fromUser = Settings::fromLocale(QLocale());
        fromUser.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        return fromUser;
    }();
    return s;
}

bool isQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// Splits a picture on ';' outside quoted literals.
QStringList splitSections(const QString& pattern) {
    // A ';' inside quotes stays in its section, so "'a;b';0" gives the two sections "'a;b'" and
    // "0". The quotes are kept for parseNumberPicture to read.
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// minIntDigits counts the '0's before the point, and maxDecimals counts every digit placeholder
// after it. minDecimals is the position of the last '0' after the point.
struct NumberPicture {
    QString prefix;
    QString suffix;
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasPlaceholder = false;
};

NumberPicture parseNumberPicture(const QString& section) {
    NumberPicture p;
    bool inDecimals = false;
    QChar quote;
    for (QChar c : section) {
        // Literals go to the prefix until the first digit placeholder and to the suffix after it.
        // So a literal between digits ends up after the number: "0x0" with 5 gives "05x".
        QString& literalTarget = p.hasPlaceholder ? p.suffix : p.prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literalTarget += c;
            continue;
        }
        if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            p.hasPlaceholder = true;
            if (inDecimals) {
                ++p.maxDecimals;
                // A '0' raises the minimum to its own position. So "0.0#" gives minimum 1 and
                // maximum 2, while "0.#0" gives 2 and 2.
                if (c == QLatin1Char('0'))
                    p.minDecimals = p.maxDecimals;
            } else if (c == QLatin1Char('0')) {
                ++p.minIntDigits;
            }
        } else if (c == QLatin1Char('.')) {
            inDecimals = true;
        } else if (c == QLatin1Char(',')) {
            // A ',' anywhere in the section turns grouping on; its position does not matter.
            p.grouping = true;
        } else {
            literalTarget += c;
        }
    }
    return p;
}

QString groupThousands(const QString& digits, QChar separator) {
    QString out;
    const int n = static_cast<int>(digits.size());
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" becomes "1.234.567" with '.'. The caller adds any sign afterwards.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

QString applyNumberPicture(const NumberPicture& p, double magnitude) {
    const Settings& s = settings();
    // Rounds to the maximum number of decimals, then drops trailing zeros down to the minimum: 1.5
    // with "0.0##" becomes "1.500" and then "1.5".
    QString fixed = QString::number(magnitude, 'f', p.maxDecimals);
    QString intPart = fixed;
    QString decPart;
    if (const qsizetype dot = fixed.indexOf(QLatin1Char('.')); dot >= 0) {
        intPart = fixed.left(dot);
        decPart = fixed.mid(dot + 1);
    }
    while (decPart.size() > p.minDecimals && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    // With no '0' before the point, a zero integer part disappears: 0.25 with "#.##" prints ",25"
    // when the decimal separator is ','.
    if (intPart == QLatin1String("0") && p.minIntDigits == 0)
        intPart.clear();
    while (intPart.size() < p.minIntDigits)
        intPart.prepend(QLatin1Char('0'));
    if (p.grouping)
        intPart = groupThousands(intPart, s.thousandSeparator);
    QString out = p.prefix + intPart;
    if (!decPart.isEmpty())
        out += s.decimalSeparator + decPart;
    return out + p.suffix;
}

bool isZeroAtPrecision(double value, int decimals) {
    return std::fabs(value) < 0.5 * std::pow(10.0, -decimals);
}

QString twoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

Settings Settings::fromLocale(const QLocale& locale) {
    Settings s;
    // A locale with no group separator gets a space as the thousands separator.
    s.decimalSeparator = locale.decimalPoint().at(0);
    const QString group = locale.groupSeparator();
    s.thousandSeparator = group.isEmpty() ? QChar(QLatin1Char(' ')) : group.at(0);
    return s;
}

const Settings& settings() {
    return mutableSettings();
}

void setSettings(const Settings& s) {
    mutableSettings() = s;
}

QLocale languageConventions(int hostLanguage) {
    switch (hostLanguage) {
    case 2:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case 3:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

bool userLocaleUnset() {
    return QLocale::system().language() == QLocale::C;
}

void followInterfaceLanguage(int hostLanguage) {
    // When the system locale is set, this does nothing, so the user's own separators win.
    // Otherwise both Qt's default locale and the two separators change, while the date and time
    // formats stay as they are.
    if (!userLocaleUnset())
        return;
    const QLocale conventions = languageConventions(hostLanguage);
    QLocale::setDefault(conventions);
    const Settings fromLanguage = Settings::fromLocale(conventions);
    Settings s = settings();
    s.decimalSeparator = fromLanguage.decimalSeparator;
    s.thousandSeparator = fromLanguage.thousandSeparator;
    setSettings(s);
}

QString upperAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

QString lowerAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

QString floatToStr(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Whole numbers a double holds exactly print in full: box numbers have 16 digits.
    constexpr double kExactIntegers = 9007199254740992.0; // 2^53
    // Whole values below 2^53 go through qint64, so 1234567890123456 prints in full instead of
    // being rounded to 15 significant digits.
    if (value == std::trunc(value) && std::fabs(value) < kExactIntegers)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    // With 'g', Qt may write an exponent like "1.5e-07". This block rewrites it as "1.5E-7" by
    // dropping '+' and the exponent's leading zeros, and the next step turns the '.' into the
    // decimal separator.
    if (const qsizetype e = text.indexOf(QLatin1Char('e')); e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        exponent.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text =
            mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    text.replace(QLatin1Char('.'), settings().decimalSeparator);
    return text;
}

bool tryStrToFloat(const QString& text, double& value) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar dec = settings().decimalSeparator;
    // Under a decimal separator other than '.', any '.' makes the text invalid, so "1.5" fails
    // under ','. Otherwise the separator is turned into '.' and the C locale parses the result:
    // "1,5" gives 1.5.
    if (dec != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return false;
        t.replace(dec, QLatin1Char('.'));
    }
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok;
}

double strToFloat(const QString& text) {
    double value = 0;
    if (!tryStrToFloat(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

QString formatFloat(const QString& pattern, double value) {
    if (pattern.isEmpty())
        return floatToStr(value);
    const QStringList sections = splitSections(pattern);
    NumberPicture positive = parseNumberPicture(sections[0]);
    // The zero section is used only for an exact 0.0 and only when it is not empty.
    if (value == 0.0 && sections.size() >= 3 && !sections[2].isEmpty())
        return applyNumberPicture(parseNumberPicture(sections[2]), 0.0);
    // A negative value that rounds to zero at the picture's decimals prints as positive: -0.001
    // with "0.00" gives "0,00", not "-0,00". An empty negative section falls back to the positive
    // one with '-' before its prefix: "#,0.00;(#,0.00)" with -3 gives "(3,00)".
    if (value < 0 && !isZeroAtPrecision(value, positive.maxDecimals)) {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return applyNumberPicture(parseNumberPicture(sections[1]), -value);
        return QLatin1Char('-') + applyNumberPicture(positive, -value);
    }
    return applyNumberPicture(positive, std::fabs(value));
}

QString formatDateTime(const QString& pattern, double days) {
    const Settings& s = settings();
    const QDateTime dt = datetime::toDateTime(days);
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Day and month names come from Qt's default locale, which followInterfaceLanguage may set,
    // not from the Settings.
    const QLocale locale;
    QString out;
    bool lastWasHour = false;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        if (isQuote(c)) {
            // An unclosed quote copies the rest of the picture as literal text.
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        // Letters are read in runs of the same letter in any case, so "DDmm" is a run of two d
        // followed by a run of two m.
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].toLower() == lower)
            ++run;
        switch (lower.unicode()) {
        case 'd':
            // A run of five or more d prints the whole short date through a recursive call with
            // shortDateFormat.
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += twoDigits(d.day());
            else if (run == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4)
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else
                out += formatDateTime(s.shortDateFormat, days);
            lastWasHour = false;
            break;
        case 'm':
            // Separators and literals do not clear lastWasHour, so the "mm" in "hh:mm" and in "hh
            // mm" prints minutes. A run of three or more m still prints a month name.
            if (lastWasHour && run <= 2) {
                out += run == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            } else if (run == 1) {
                out += QString::number(d.month());
            } else if (run == 2) {
                out += twoDigits(d.month());
            } else if (run == 3) {
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            } else {
                out += locale.monthName(d.month(), QLocale::LongFormat);
            }
            lastWasHour = false;
            break;
        case 'y':
            // A run of one or two y prints the year modulo 100 as two digits; longer runs print
            // four digits, so "yyy" equals "yyyy".
            out += run <= 2 ? twoDigits(d.year() % 100)
                            : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            lastWasHour = false;
            break;
        case 'h':
            out += run == 1 ? QString::number(t.hour()) : twoDigits(t.hour());
            lastWasHour = true;
            break;
        case 'n':
            out += run == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            lastWasHour = false;
            break;
        case 's':
            out += run == 1 ? QString::number(t.second()) : twoDigits(t.second());
            lastWasHour = false;
            break;
        case 'z':
            out += run < 3 ? QString::number(t.msec())
                           : QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
            break;
        case '/':
            // Each '/' or ':' in the run becomes one date or time separator from the Settings.
            out += QString(run, s.dateSeparator);
            break;
        case ':':
            out += QString(run, s.timeSeparator);
            break;
        default:
            out += pattern.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

QString dateToStr(double days) {
    return formatDateTime(settings().shortDateFormat, days);
}

QString dateTimeToStr(double days) {
    const double frac = days - datetime::truncDay(days);
    // A fraction under 1e-9 of a day counts as midnight, so only the date is returned.
    if (std::fabs(frac) < 1e-9)
        return dateToStr(days);
    return dateToStr(days) + QLatin1Char(' ') + formatDateTime(settings().longTimeFormat, days);
}

double strToDateTime(const QString& text) {
    const Settings& s = settings();
    const QString trimmed = text.trimmed();
    // The date and the time split at the first space.
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? trimmed : trimmed.left(space);
    const QString timePart = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    const QStringList numbers = datePart.split(s.dateSeparator);
    auto fail = [&]() -> double {
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    };
    if (numbers.size() != 3)
        return fail();
    int day = 0, month = 0, year = 0;
    int index = 0;
    QChar last;
    // Date fields are matched to d, m and y in the order the letters appear in shortDateFormat.
    // With "dd/mm/yyyy", "5/3/24" reads day 5, month 3 and year 24.
    for (QChar c : s.shortDateFormat.toLower()) {
        if (c == last || !(c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')))
            continue;
        last = c;
        bool ok = false;
        const int v = numbers.value(index++).toInt(&ok);
        if (!ok)
            return fail();
        (c == QLatin1Char('d') ? day : c == QLatin1Char('m') ? month : year) = v;
    }
    // Every year below 100 is moved into a century, with the pivot at 50: 24 becomes 2024, 49
    // becomes 2049 and 50 becomes 1950.
    if (year < 100)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid())
        return fail();
    double result = datetime::fromDate(date);
    if (!timePart.isEmpty()) {
        const QStringList hms = timePart.split(s.timeSeparator);
        int parts[3] = {0, 0, 0};
        // A time needs hours and minutes and may have seconds: "14:30" is accepted with 0 seconds,
        // while "14" alone is refused.
        if (hms.size() < 2 || hms.size() > 3)
            return fail();
        for (int i = 0; i < hms.size(); ++i) {
            bool ok = false;
            parts[i] = hms[i].toInt(&ok);
            if (!ok)
                return fail();
        }
        if (!QTime::isValid(parts[0], parts[1], parts[2]))
            return fail();
        // Only whole seconds are added; there is no field for milliseconds.
        result += (parts[0] * 3600.0 + parts[1] * 60.0 + parts[2]) / datetime::kSecondsPerDay;
    }
    return result;
}

QString formatValue(const Variant& value, const QString& displayFormat) {
    switch (value.type()) {
    case Variant::Type::Number:
        // Only numbers and date-times with a display format go through the pictures and the
        // Settings separators; all other cases use Variant::toString as it stands.
        return displayFormat.isEmpty() ? value.toString()
                                       : formatFloat(displayFormat, value.toDouble());
    case Variant::Type::DateTime:
        return displayFormat.isEmpty() ? value.toString()
                                       : formatDateTime(displayFormat, value.toDouble());
    default:
        return value.toString();
    }
}

} // namespace nexar::format
