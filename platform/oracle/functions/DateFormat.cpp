/*
 * TO_CHAR and TO_DATE for date format models, both working on the same day count.
 * parseDateElements splits a model into Elements once, and parsedModel shares the result;
 * formattedDate walks the elements to write text and DateReader walks them to read it. Output goes
 * either to a QString or straight to UTF-8 bytes. The overloads of put, putText, literalOf and
 * nameOf pick the form from the output type, so one template body serves both. Days before 15
 * October 1582 use the Julian calendar with Oracle's shifted BC years, later ones QDate's
 * Gregorian calendar; civilDate and julianDay convert through Julian day numbers. FM and FX switch
 * modes as they are met, so they act only on the elements after them.
 */
#include "platform/oracle/functions/DateFormat.h"

#include "platform/core/DateTime.h"
#include "platform/oracle/Errors.h"
#include "platform/oracle/functions/ModelCache.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace nexar::oracle {

namespace {

// ---- Oracle's calendar -------------------------------------------------------------------------

constexpr qint64 kEpochJulian = 2415019;    // 30 December 1899, day 0 of the day count
constexpr qint64 kGregorianFirst = 2299161; // 15 October 1582
constexpr qint64 kFirstAd = 1721424;        // 1 January 1 AD
constexpr qint64 kYearZeroFirst = 1721059;  // Oracle's year 0, reached only by arithmetic
constexpr qint64 kLastJulian = 5373484;     // 31 December 9999

// A signed year as civilDate gives it: negative years are BC.
struct Civil {
    int year, month, day;
};

// The Julian calendar with astronomical years (1 BC is 0), by Julian day number.
Civil julianCalendarDate(qint64 jd) {
    // Integer division truncates, so this holds while c is not negative, that is from jd -32082
    // on, below any day checkedDate lets through.
    const qint64 c = jd + 32082;
    const qint64 d = (4 * c + 3) / 1461;
    const qint64 e = c - 1461 * d / 4;
    const qint64 m = (5 * e + 2) / 153;
    return {static_cast<int>(d - 4800 + m / 10), static_cast<int>(m + 3 - 12 * (m / 10)),
            static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

qint64 julianCalendarDay(int year, int month, int day) {
    // a is 1 only for January and February, so months count from March (m is 0) and February, with
    // any leap day, comes last.
    const int a = (14 - month) / 12;
    const qint64 y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

// Oracle counts its BC years as the Julian calendar does astronomical ones (4 BC is a leap
// year), one day later: its year 0 is a day short. J 1 is then 1 January 4712 BC.
Civil civilDate(qint64 jd) {
    // From the reform day on, QDate's Gregorian conversion is used. Earlier days use the Julian
    // calendar, and days before 1 AD go one day back first.
    if (jd >= kGregorianFirst) {
        Civil c{};
        QDate::fromJulianDay(jd).getDate(&c.year, &c.month, &c.day);
        return c;
    }
    return julianCalendarDate(jd >= kFirstAd ? jd : jd - 1);
}

// Compares the fields themselves, so 4 October 1582 is Julian and 15 October 1582 is Gregorian.
bool gregorian(int year, int month, int day) {
    return year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
}

qint64 julianDay(int year, int month, int day) {
    if (gregorian(year, month, day))
        return QDate(year, month, day).toJulianDay();
    const qint64 jd = julianCalendarDay(year, month, day);
    // The +1 undoes civilDate's one-day shift for BC years. Year 0 gets no shift; date() never
    // asks for it, and checkedDate refuses its days.
    return year < 0 ? jd + 1 : jd;
}

int daysInMonth(int year, int month) {
    // month must be 1 to 12, because it indexes the table.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month != 2)
        return days[month - 1];
    // Every fourth year is a leap year up to 1582, negative multiples of 4 included (-4 % 4 is 0);
    // Gregorian rules apply after that.
    const bool leap = year > 1582 ? QDate::isLeapYear(year) : year % 4 == 0;
    return leap ? 29 : 28;
}

// Whether the day exists in Oracle's calendar: 5 to 14 October 1582 do not.
bool validDay(int year, int month, int day) {
    // Keeps to the month's day limits, less the ten days the reform dropped.
    return day >= 1 && day <= daysInMonth(year, month) &&
           !(year == 1582 && month == 10 && day >= 5 && day <= 14);
}

[[noreturn]] void invalidYear() {
    raiseOra(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
}

// ---- Spelled numbers (English in every language, as Oracle spells them) ------------------------

const char* const kOnes[] = {"ZERO",    "ONE",     "TWO",       "THREE",    "FOUR",
                             "FIVE",    "SIX",     "SEVEN",     "EIGHT",    "NINE",
                             "TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                             "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
// Entries 0 and 1 stay empty because the words below 20 come from kOnes.
const char* const kTens[] = {"",      "",      "TWENTY",  "THIRTY", "FORTY",
                             "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

QString spelledBelowThousand(int n) {
    // Takes n from 0 to 999. Example: 342 gives THREE HUNDRED FORTY-TWO, 300 stops at THREE
    // HUNDRED, and 0 gives ZERO.
    QString out;
    if (n >= 100) {
        out = QLatin1String(kOnes[n / 100]) + QLatin1String(" HUNDRED");
        n %= 100;
        if (n == 0)
            return out;
        out += QLatin1Char(' ');
    }
    if (n < 20)
        return out + QLatin1String(kOnes[n]);
    out += QLatin1String(kTens[n / 10]);
    if (n % 10)
        out += QLatin1Char('-') + QLatin1String(kOnes[n % 10]);
    return out;
}

QString spelled(qint64 n) {
    if (n < 0)
        return QLatin1String("MINUS ") + spelled(-n);
    if (n == 0)
        return QStringLiteral("ZERO");
    QStringList parts;
    // Takes groups of three digits from billions down and skips groups that are zero. Example:
    // 1002005 gives ONE MILLION, TWO THOUSAND and FIVE, joined with blanks.
    for (const auto& [scale, word] : {std::pair<qint64, const char*>{1000000000, " BILLION"},
                                      {1000000, " MILLION"},
                                      {1000, " THOUSAND"},
                                      {1, ""}}) {
        if (n >= scale) {
            parts << spelledBelowThousand(static_cast<int>(n / scale)) + QLatin1String(word);
            n %= scale;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// FIVE is FIFTH, TWENTY-ONE is TWENTY-FIRST: only the last word changes.
QString spelledOrdinal(qint64 n) {
    QString s = spelled(n);
    // cut is -1 for a single word, which leaves the head empty and makes the last word the whole
    // text.
    const qsizetype cut =
        std::max(s.lastIndexOf(QLatin1Char(' ')), s.lastIndexOf(QLatin1Char('-')));
    const QString last = s.mid(cut + 1);
    static const std::pair<const char*, const char*> irregular[] = {
        {"ONE", "FIRST"},    {"TWO", "SECOND"}, {"THREE", "THIRD"},   {"FIVE", "FIFTH"},
        {"EIGHT", "EIGHTH"}, {"NINE", "NINTH"}, {"TWELVE", "TWELFTH"}};
    // TH is the default (ELEVEN to ELEVENTH); the irregular words replace it, and a final Y
    // becomes IETH (TWENTY to TWENTIETH). Example: 42 gives FORTY-SECOND.
    QString ordinal = last + QLatin1String("TH");
    for (const auto& [word, nth] : irregular)
        if (last == QLatin1String(word))
            ordinal = QLatin1String(nth);
    if (last.endsWith(QLatin1Char('Y')))
        ordinal = last.left(last.size() - 1) + QLatin1String("IETH");
    return s.left(cut + 1) + ordinal;
}

// YEAR: 2024 is TWENTY TWENTY-FOUR, 2005 TWO THOUSAND FIVE, 1900 NINETEEN HUNDRED.
QString spelledYear(int year) {
    // The sign is written by SYEAR as its own character, so a BC year is spelled unsigned.
    year = std::abs(year);
    const int high = year / 100;
    const int low = year % 100;
    // Years below 100 are spelled as a plain number: 45 is FORTY-FIVE and 0 is ZERO.
    if (high == 0)
        return spelled(low);
    // Only a round thousand plus less than ten takes THOUSAND: 1005 is ONE THOUSAND FIVE and 2000
    // is TWO THOUSAND, while 2010 goes on to TWENTY TEN.
    if (high % 10 == 0 && low < 10)
        return spelled(high / 10) + QLatin1String(" THOUSAND") +
               (low ? QLatin1Char(' ') + spelled(low) : QString());
    return spelled(high) + QLatin1Char(' ') + (low ? spelled(low) : QStringLiteral("HUNDRED"));
}

// The words in the element's case: every word's first letter for Ddsp.
QString inCase(const QString& upper, Case letters) {
    // Initial capitalises the letter after any non-letter, so TWENTY-FIRST becomes Twenty-First.
    if (letters == Case::Upper)
        return upper;
    QString out = upper.toLower();
    if (letters == Case::Initial)
        for (qsizetype i = 0; i < out.size(); ++i)
            if (out[i].isLetter() && (i == 0 || !out[i - 1].isLetter()))
                out[i] = out[i].toUpper();
    return out;
}

// ---- The format model ---------------------------------------------------------------------------

enum class El {
    // Quoted text, or one punctuation mark or blank, copied as it is.
    Literal,
    DD,
    DDD,
    D,
    DY,
    DAY,
    MM,
    MON,
    MONTH,
    Q,
    WW,
    IW,
    W,
    J,
    YYYY,
    SYYYY,
    YYY,
    YY,
    Y,
    IYYY,
    IYY,
    IY,
    I,
    RR,
    RRRR,
    YEAR,
    SYEAR,
    CC,
    SCC,
    HH24,
    HH12,
    MI,
    SS,
    SSSSS,
    AMPM,
    AMPMDots,
    ADBC,
    ADBCDots,
    // FM and FX carry no value: each switches its mode for the elements after it.
    FM,
    FX
};

// What follows a number: its ordinal ending, the number spelled, or both.
enum class Suffix : unsigned char { None, TH, SP, SPTH };

// One parsed element, shared read-only by every call that uses the same model.
struct Element {
    El kind;
    QString literal;
    // The literal is kept in UTF-8 as well, so the byte output appends it without converting on
    // each row.
    QByteArray literalUtf8;
    // Set by caseOf and used for names and spelled words; suffixLetters holds the separate case of
    // TH.
    Case letters = Case::Upper;
    Suffix suffix = Suffix::None;
    Case suffixLetters = Case::Upper;
};

using Elements = std::vector<Element>;

// Decided from the first two characters: MON is Upper, Mon Initial and mon Lower; mON also counts
// as Lower. at must lie inside the format.
Case caseOf(const QString& format, qsizetype at) {
    if (format[at].isLower())
        return Case::Lower;
    if (at + 1 < format.size() && format[at + 1].isLower())
        return Case::Initial;
    return Case::Upper;
}

// Only elements that answer true can carry TH or SP; names and markers never do.
bool isNumeric(El kind) {
    switch (kind) {
    case El::Literal:
    case El::DY:
    case El::DAY:
    case El::MON:
    case El::MONTH:
    case El::YEAR:
    case El::SYEAR:
    case El::AMPM:
    case El::AMPMDots:
    case El::ADBC:
    case El::ADBCDots:
    case El::FM:
    case El::FX:
        return false;
    default:
        return true;
    }
}

// TH, SP, SPTH or THSP right after a number element, taken off up at i.
void readSuffix(const QString& format, const QString& up, qsizetype& i, Element& e) {
    // SPTH and THSP come before SP and TH so the longer suffix wins. The suffix's case follows its
    // first letter only, and with no suffix i stays where it was.
    static const std::pair<const char*, Suffix> suffixes[] = {
        {"SPTH", Suffix::SPTH}, {"THSP", Suffix::SPTH}, {"SP", Suffix::SP}, {"TH", Suffix::TH}};
    for (const auto& [name, suffix] : suffixes) {
        const QLatin1String n(name);
        if (QStringView(up).mid(i, n.size()) == n) {
            e.suffix = suffix;
            e.suffixLetters = format[i].isLower() ? Case::Lower : Case::Upper;
            i += n.size();
            return;
        }
    }
}

// Splits a date format model into its elements, longest names first.
Elements parseDateElements(const QString& format) {
    // The first entry that matches wins, so longer names come before their prefixes: DDD before DD
    // before D, and SSSSS before SS. HH reads as HH12.
    static const std::pair<const char*, El> names[] = {
        {"SSSSS", El::SSSSS},   {"SYYYY", El::SYYYY},
        {"SYEAR", El::SYEAR},   {"HH24", El::HH24},
        {"HH12", El::HH12},     {"YYYY", El::YYYY},
        {"RRRR", El::RRRR},     {"IYYY", El::IYYY},
        {"YEAR", El::YEAR},     {"MONTH", El::MONTH},
        {"A.M.", El::AMPMDots}, {"P.M.", El::AMPMDots},
        {"A.D.", El::ADBCDots}, {"B.C.", El::ADBCDots},
        {"SCC", El::SCC},       {"MON", El::MON},
        {"YYY", El::YYY},       {"IYY", El::IYY},
        {"DDD", El::DDD},       {"DAY", El::DAY},
        {"DD", El::DD},         {"DY", El::DY},
        {"MM", El::MM},         {"YY", El::YY},
        {"IY", El::IY},         {"RR", El::RR},
        {"HH", El::HH12},       {"MI", El::MI},
        {"SS", El::SS},         {"AM", El::AMPM},
        {"PM", El::AMPM},       {"AD", El::ADBC},
        {"BC", El::ADBC},       {"FM", El::FM},
        {"FX", El::FX},         {"IW", El::IW},
        {"WW", El::WW},         {"CC", El::CC},
        {"W", El::W},           {"Q", El::Q},
        {"J", El::J},           {"D", El::D},
        {"Y", El::Y},           {"I", El::I}};
    std::vector<Element> out;
    // Names are matched in upper case; the original text supplies each literal's text and each
    // element's case.
    const QString up = format.toUpper();
    qsizetype i = 0;
    while (i < up.size()) {
        const QChar c = up[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = up.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote raises ORA-01821. A closed one becomes a literal with its own
            // case, and reading goes on past the closing quote.
            if (close < 0)
                raiseOra(1821, QStringLiteral("date format not recognized"));
            const QString text = format.mid(i + 1, close - i - 1);
            out.push_back({El::Literal, text, text.toUtf8()});
            i = close + 1;
            continue;
        }
        // A blank or punctuation mark becomes a one-character literal. A digit goes on to the
        // names and, since it matches none, raises ORA-01821.
        if (!c.isLetterOrNumber()) {
            out.push_back({El::Literal, QString(format[i]), QString(format[i]).toUtf8()});
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& [name, kind] : names) {
            const QLatin1String n(name);
            if (QStringView(up).mid(i, n.size()) == n) {
                // The element's case is read where its name begins.
                Element e{kind, {}, {}, caseOf(format, i)};
                i += n.size();
                if (isNumeric(kind))
                    readSuffix(format, up, i, e);
                out.push_back(std::move(e));
                matched = true;
                break;
            }
        }
        if (!matched)
            raiseOra(1821, QStringLiteral("date format not recognized"));
    }
    return out;
}

std::shared_ptr<const Elements> dateElements(const QString& format) {
    // Runs parseDateElements through parsedModel; the shared pointer keeps the elements alive
    // while a caller walks them.
    return parsedModel<Elements, parseDateElements>(format);
}

// ---- TO_CHAR -----------------------------------------------------------------------------------

void put(QString& out, char c) {
    out += QLatin1Char(c);
}
void put(QByteArray& out, char c) {
    out += c;
}
void putText(QString& out, const QString& text) {
    out += text;
}
void putText(QByteArray& out, const QString& text) {
    out += text.toUtf8();
}
// Only the type of the second argument matters: it picks the overload that matches the output.
const QString& literalOf(const Element& e, const QString&) {
    return e.literal;
}
const QByteArray& literalOf(const Element& e, const QByteArray&) {
    return e.literalUtf8;
}
const QString& nameOf(const DateName& n, Case c, const QString&) {
    // DateName holds one spelling per Case, indexed by the Case value.
    return n.text[static_cast<int>(c)];
}
const QByteArray& nameOf(const DateName& n, Case c, const QByteArray&) {
    return n.utf8[static_cast<int>(c)];
}

// Appends value in decimal, zero-filled to width (the sign counting) unless FM is on.
template <typename Out> void appendPadded(Out& out, int value, int width, bool fm) {
    // Twenty places are more than any int needs.
    char digits[20];
    int n = 0;
    // every value but a spelled-out one fits 32 bits, whose division is the cheaper
    auto v = static_cast<quint32>(value < 0 ? -value : value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (value < 0)
        put(out, '-');
    // The sign counts toward the width: -5 at width 3 gives -05, and 5 at width 2 gives 05. Under
    // FM they give -5 and 5.
    for (int k = n + (value < 0 ? 1 : 0); !fm && k < width; ++k)
        put(out, '0');
    while (n > 0)
        put(out, digits[--n]);
}

// A number element with a suffix: 05TH, FIVE, FIFTH.
template <typename Out>
[[gnu::noinline]] void appendSuffixed(Out& out, const Element& e, qint64 value, int width,
                                      bool fm) {
    switch (e.suffix) {
    case Suffix::None:
        // The value fits an int, the largest being a seven-digit Julian day.
        appendPadded(out, static_cast<int>(value), width, fm);
        return;
    case Suffix::SP:
        // Spelled words take the element's own case and get no zero padding.
        putText(out, inCase(spelled(value), e.letters));
        return;
    case Suffix::SPTH:
        putText(out, inCase(spelledOrdinal(value), e.letters));
        return;
    case Suffix::TH: {
        appendPadded(out, static_cast<int>(value), width, fm);
        // 11, 12 and 13 take TH whatever their last digit; 21 takes ST, 112 takes TH and 23 takes
        // RD.
        const qint64 last2 = std::abs(value) % 100;
        const qint64 last = last2 % 10;
        const char* th = last2 >= 11 && last2 <= 13 ? "TH"
                         : last == 1                ? "ST"
                         : last == 2                ? "ND"
                         : last == 3                ? "RD"
                                                    : "TH";
        for (int k = 0; k < 2; ++k)
            put(out, e.suffixLetters == Case::Lower ? static_cast<char>(th[k] - 'A' + 'a') : th[k]);
        return;
    }
    }
}

// A number element: 05, or with its suffix; the plain number is what every row asks for.
template <typename Out>
inline void appendNumber(Out& out, const Element& e, qint64 value, int width, bool fm) {
    if (e.suffix == Suffix::None) [[likely]]
        appendPadded(out, static_cast<int>(value), width, fm);
    else
        appendSuffixed(out, e, value, width, fm);
}

// Letters in the element's case (AM, Am, am).
template <typename Out> void appendLetters(Out& out, const char* upper, Case letters) {
    for (int k = 0; upper[k]; ++k) {
        const char c = upper[k];
        // Initial keeps the first character and lowers the rest, so AM becomes Am.
        const bool lower =
            c >= 'A' && c <= 'Z' && (letters == Case::Lower || (letters == Case::Initial && k > 0));
        put(out, lower ? static_cast<char>(c - 'A' + 'a') : c);
    }
}

// A month or day name in the element's case, padded to pad characters unless FM.
template <typename Out>
void appendName(Out& out, const DateName& name, Case letters, qsizetype pad) {
    out += nameOf(name, letters, out);
    // Adds blanks from the name's length up to pad; a pad of 0 adds none.
    for (qsizetype k = name.length; k < pad; ++k)
        put(out, ' ');
}

// Calendar parts of a day count in Oracle's calendar.
struct DateParts {
    int year, month, day, hour, minute, second;
    // The Julian day number of the date; the weekday and ISO week are derived from it.
    qint64 julian;
    int weekDay() const { return static_cast<int>((julian + 1) % 7); } // 0 is Sunday
    int dayOfYear() const { return static_cast<int>(julian - julianDay(year, 1, 1) + 1); }
    // ISO 8601: weeks from Monday, week 1 holding the year's first Thursday
    int isoYear() const { return civilDate(julian - julian % 7 + 3).year; }
    int isoWeek() const {
        const qint64 thursday = julian - julian % 7 + 3;
        // Counts the week of that Thursday from 1 January of its year: a Thursday on 7 January
        // gives 6 / 7 + 1 = 1.
        return static_cast<int>((thursday - julianDay(civilDate(thursday).year, 1, 1)) / 7 + 1);
    }
    // 2000 gives 20 and 2001 gives 21; a BC year counts from its absolute value.
    int century() const { return (std::abs(year) + 99) / 100; }
};

DateParts dateParts(double days) {
    // Raises ORA-01841 before any splitting.
    checkedDate(days);
    const double whole = datetime::truncDay(days);
    qint64 secs = std::llround((days - whole) * datetime::kSecondsPerDay);
    qint64 julian = kEpochJulian + static_cast<qint64>(whole);
    // A fraction within half a second of the next midnight rounds to 86400 seconds and moves to
    // the next day.
    if (secs >= 86400) {
        ++julian;
        secs -= 86400;
    }
    secs = (secs % 86400 + 86400) % 86400;
    const Civil c = civilDate(julian);
    DateParts p{c.year, c.month, c.day, 0, 0, 0, julian};
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

template <typename Out>
Out formattedDate(double days, const Elements& elements, const DateLanguage& language) {
    const DateParts d = dateParts(datetime::roundToSeconds(days));
    // The plain elements print the year unsigned; the sign shows only through SYYYY, SCC, SYEAR or
    // BC.
    const int year = std::abs(d.year);
    // Off at the start; each FM element flips it for the elements after it.
    bool fm = false;
    Out out;
    out.reserve(32);
    for (const Element& e : elements) {
        switch (e.kind) {
        case El::Literal:
            out += literalOf(e, out);
            break;
        case El::FM:
            fm = !fm;
            break;
        case El::FX:
            // FX matters only when reading.
            break;
        case El::DD:
            appendNumber(out, e, d.day, 2, fm);
            break;
        case El::DDD:
            appendNumber(out, e, d.dayOfYear(), 3, fm);
            break;
        case El::D:
            appendNumber(out, e, d.weekDay() + 1, 1, fm);
            break;
        case El::DY:
            appendName(out, language.dayAbbreviations[d.weekDay()], e.letters, 0);
            break;
        case El::DAY:
            // DAY and MONTH pad to the language's longest name unless FM is on; DY and MON are
            // never padded.
            appendName(out, language.days[d.weekDay()], e.letters, fm ? 0 : language.longestDay);
            break;
        case El::MM:
            appendNumber(out, e, d.month, 2, fm);
            break;
        case El::MON:
            appendName(out, language.monthAbbreviations[d.month - 1], e.letters, 0);
            break;
        case El::MONTH:
            appendName(out, language.months[d.month - 1], e.letters,
                       fm ? 0 : language.longestMonth);
            break;
        case El::Q:
            appendNumber(out, e, (d.month - 1) / 3 + 1, 1, fm);
            break;
        case El::WW:
            // Weeks count from 1 January: days 1 to 7 are week 1, as in TRUNC's WW.
            appendNumber(out, e, (d.dayOfYear() - 1) / 7 + 1, 2, fm);
            break;
        case El::IW:
            appendNumber(out, e, d.isoWeek(), 2, fm);
            break;
        case El::W:
            appendNumber(out, e, (d.day - 1) / 7 + 1, 1, fm);
            break;
        case El::J:
            // Seven digits, the widest Julian day.
            appendNumber(out, e, d.julian, 7, fm);
            break;
        case El::YYYY:
        case El::RRRR:
            appendNumber(out, e, year, 4, fm);
            break;
        case El::SYYYY:
            if (d.year < 0)
                put(out, '-');
            else if (!fm)
                put(out, ' ');
            appendNumber(out, e, year, 4, fm);
            break;
        case El::YYY:
            appendNumber(out, e, year % 1000, 3, fm);
            break;
        case El::YY:
        case El::RR:
            appendNumber(out, e, year % 100, 2, fm);
            break;
        case El::Y:
            appendNumber(out, e, year % 10, 1, true);
            break;
        case El::IYYY:
            appendNumber(out, e, std::abs(d.isoYear()), 4, fm);
            break;
        case El::IYY:
            appendNumber(out, e, std::abs(d.isoYear()) % 1000, 3, fm);
            break;
        case El::IY:
            appendNumber(out, e, std::abs(d.isoYear()) % 100, 2, fm);
            break;
        case El::I:
            appendNumber(out, e, std::abs(d.isoYear()) % 10, 1, fm);
            break;
        case El::YEAR:
        case El::SYEAR:
            if (e.kind == El::SYEAR)
                put(out, d.year < 0 ? '-' : ' ');
            putText(out, inCase(spelledYear(d.year), e.letters));
            break;
        case El::CC:
            appendNumber(out, e, d.century(), 2, fm);
            break;
        case El::SCC:
            if (d.year < 0)
                put(out, '-');
            else if (!fm)
                put(out, ' ');
            appendNumber(out, e, d.century(), 2, fm);
            break;
        case El::HH24:
            appendNumber(out, e, d.hour, 2, fm);
            break;
        case El::HH12:
            // Hour 0 shows as 12, and hour 13 as 1.
            appendNumber(out, e, d.hour % 12 == 0 ? 12 : d.hour % 12, 2, fm);
            break;
        case El::MI:
            appendNumber(out, e, d.minute, 2, fm);
            break;
        case El::SS:
            appendNumber(out, e, d.second, 2, fm);
            break;
        case El::SSSSS:
            appendNumber(out, e, d.hour * 3600 + d.minute * 60 + d.second, 5, fm);
            break;
        case El::AMPM:
            appendLetters(out, d.hour < 12 ? "AM" : "PM", e.letters);
            break;
        case El::AMPMDots:
            appendLetters(out, d.hour < 12 ? "A.M." : "P.M.",
                          e.letters == Case::Lower ? Case::Lower : Case::Upper);
            break;
        case El::ADBC:
            appendLetters(out, d.year < 0 ? "BC" : "AD", e.letters);
            break;
        case El::ADBCDots:
            appendLetters(out, d.year < 0 ? "B.C." : "A.D.",
                          e.letters == Case::Lower ? Case::Lower : Case::Upper);
            break;
        }
    }
    return out;
}

// ---- TO_DATE -----------------------------------------------------------------------------------

[[noreturn]] void invalidDay() {
    raiseOra(1847, QStringLiteral("day of month must be between 1 and last day of month"));
}
[[noreturn]] void invalidMonth() {
    raiseOra(1843, QStringLiteral("not a valid month"));
}
[[noreturn]] void notForInput() {
    raiseOra(1820, QStringLiteral("format code cannot appear in date input format"));
}
[[noreturn]] void literalMismatch() {
    raiseOra(1861, QStringLiteral("literal does not match format string"));
}

// TO_DATE's reading of a text, one element at a time, then the date the fields make.
class DateReader {
public:
    // Keeps a reference to text, which must outlive the reader; leading blanks are skipped.
    DateReader(const QString& text, const DateLanguage& language)
        : text_(text), n_(text.size()), language_(language) {
        skipBlanks();
    }

    bool atEnd() const { return i_ >= n_; }
    void read(const Element& e);
    // ORA-01830 when text is left over.
    void finish();
    double date();

private:
    void skipBlanks() {
        while (i_ < n_ && text_[i_].isSpace())
            ++i_;
    }
    // FX asks for exact input, and a later FM relaxes it again, since both flip as their elements
    // come.
    bool exact() const { return fx_ && !fm_; }
    int number(int maxDigits);
    // Checked before BC is applied in date(), so both eras share the range 1 to 9999.
    void setYear(int v) {
        if (v < 1 || v > 9999)
            invalidYear();
        year_ = v;
    }
    void readLiteral(const Element& e);
    void readYear(const Element& e);
    void readTime(El kind);
    void readMarker(const char* first, const char* second, bool& isSecond);
    // A name of the list (full, or its abbreviation) at the reading point: its index.
    std::optional<int> readName(const DateName* full, const DateName* abbreviated, int count);
    // the clock is read only when the format leaves the year or month out (a time-zone look-up)
    QDate today() {
        if (!today_)
            today_ = QDate::currentDate();
        return *today_;
    }

    const QString& text_;
    const qsizetype n_;
    const DateLanguage& language_;
    qsizetype i_ = 0;
    bool fx_ = false, fm_ = false;
    std::optional<QDate> today_;
    // An unset year or month falls back to today's; DDD, SSSSS and J override other fields in
    // date().
    std::optional<int> year_, month_, yearDay_, dayClock_;
    std::optional<qint64> julian_;
    // Day 1 and midnight apply when the format leaves them out.
    int day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
    bool pm_ = false, hasAmPm_ = false, bc_ = false;
};

int DateReader::number(int maxDigits) {
    if (!exact())
        skipBlanks();
    const qsizetype start = i_;
    // Stops at maxDigits, so DD on 0703 takes 07 and leaves 03 for the next element.
    while (i_ < n_ && i_ - start < maxDigits && text_[i_].isDigit())
        ++i_;
    if (i_ == start)
        raiseOra(1858,
                 QStringLiteral("a non-numeric character was found where a numeric was expected"));
    // Example: under FX, DD reading 7 raises ORA-01862, because 07 is needed.
    if (exact() && i_ - start < maxDigits) // FX: every digit the element has, leading zeros too
        raiseOra(1862, QStringLiteral("the numeric value does not match the length of the format "
                                      "item"));
    qint64 value = 0;
    for (qsizetype k = start; k < i_; ++k) {
        const char16_t c = text_[k].unicode();
        if (c < u'0' || c > u'9') // a digit of another script: as QString::toInt reads it
            return text_.mid(start, i_ - start).toInt();
        value = value * 10 + (c - u'0');
    }
    return static_cast<int>(value);
}

void DateReader::readLiteral(const Element& e) {
    // the format's text itself, or (without FX) any punctuation and blanks in its place
    if (QStringView(text_).mid(i_, e.literal.size()).compare(e.literal, Qt::CaseInsensitive) == 0) {
        i_ += e.literal.size();
        return;
    }
    if (fx_)
        literalMismatch();
    // Example: format DD-MM reading 07/03 takes the slash in place of the hyphen. Reading 0703, it
    // takes nothing and MM reads 03. A literal that holds a letter or digit must match exactly.
    const bool punctuation = std::none_of(e.literal.begin(), e.literal.end(),
                                          [](QChar c) { return c.isLetterOrNumber(); });
    if (!punctuation)
        literalMismatch();
    if (i_ < n_ && !text_[i_].isLetterOrNumber())
        ++i_;
}

std::optional<int> DateReader::readName(const DateName* full, const DateName* abbreviated,
                                        int count) {
    // full names first: MARÇO before MAR
    for (const DateName* list : {full, abbreviated}) {
        for (int k = 0; k < count; ++k) {
            // Matches entry 0 of each name's spellings, in any case.
            const QString& name = list[k].text[0];
            if (QStringView(text_).mid(i_, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                i_ += name.size();
                return k;
            }
        }
    }
    return std::nullopt;
}

void DateReader::readYear(const Element& e) {
    const qsizetype start = i_;
    switch (e.kind) {
    case El::YYYY:
    case El::SYYYY:
    case El::RRRR: {
        // Only SYYYY takes a sign, and a minus marks the year BC.
        const bool negative = e.kind == El::SYYYY && i_ < n_ && text_[i_] == QLatin1Char('-');
        if (e.kind == El::SYYYY && i_ < n_ &&
            (text_[i_] == QLatin1Char('-') || text_[i_] == QLatin1Char('+')))
            ++i_;
        int v = number(4);
        // RRRR with two digits or fewer maps 49 to 2049 and 50 to 1950.
        if (e.kind == El::RRRR && i_ - start <= 2)
            v += v < 50 ? 2000 : 1900;
        // BC years stop at 4712.
        if (v > 4712 && negative)
            invalidYear();
        setYear(v);
        // Stays set once a BC marker or sign has been read.
        bc_ = bc_ || negative;
        break;
    }
    case El::YYY:
        // YYY, YY and Y fill the missing leading digits from today's year: with a current year of
        // 1987, YY reading 05 gives 1905.
        setYear(today().year() / 1000 * 1000 + number(3));
        break;
    case El::YY:
        setYear(today().year() / 100 * 100 + number(2));
        break;
    case El::Y:
        setYear(today().year() / 10 * 10 + number(1));
        break;
    default: { // RR
        const int v = number(4);
        // RR with more than two digits keeps the number as typed.
        setYear(i_ - start <= 2 ? (v < 50 ? 2000 + v : 1900 + v) : v);
        break;
    }
    }
}

void DateReader::readTime(El kind) {
    switch (kind) {
    case El::HH24:
        hour_ = number(2);
        if (hour_ > 23)
            raiseOra(1850, QStringLiteral("hour must be between 0 and 23"));
        break;
    case El::HH12:
        // HH12 takes 1 to 12; date() turns it into a 24-hour value using the AM/PM marker.
        hour_ = number(2);
        if (hour_ < 1 || hour_ > 12)
            raiseOra(1849, QStringLiteral("hour must be between 1 and 12"));
        break;
    case El::MI:
        minute_ = number(2);
        if (minute_ > 59)
            raiseOra(1851, QStringLiteral("minutes must be between 0 and 59"));
        break;
    case El::SSSSS:
        dayClock_ = number(5);
        if (*dayClock_ > 86399)
            raiseOra(1853, QStringLiteral("seconds in day must be between 0 and 86399"));
        break;
    default: // SS
        second_ = number(2);
        if (second_ > 59)
            raiseOra(1852, QStringLiteral("seconds must be between 0 and 59"));
        break;
    }
}

// AM/PM, A.M./P.M., AD/BC, A.D./B.C.: with or without the dots.
void DateReader::readMarker(const char* first, const char* second, bool& isSecond) {
    // Looks at four characters: a dotted form such as P.M. takes all four and drops the dots,
    // otherwise the first two are compared.
    QString word = text_.mid(i_, 4).toUpper();
    const auto dotted = [](const char* w) {
        return QString(QLatin1Char(w[0])) + QLatin1Char('.') + QLatin1Char(w[1]) + QLatin1Char('.');
    };
    const bool dots = word == dotted(first) || word == dotted(second);
    word = dots ? word.remove(QLatin1Char('.')) : word.left(2);
    if (word != QLatin1String(first) && word != QLatin1String(second)) {
        // The error follows the pair asked for: one code for AM/PM, another for AD/BC.
        if (QLatin1String(first) == QLatin1String("AM"))
            raiseOra(1855, QStringLiteral("AM/A.M. or PM/P.M. required"));
        raiseOra(1856, QStringLiteral("BC/B.C. or AD/A.D. required"));
    }
    // Stays set once PM or BC has been read.
    isSecond = isSecond || word == QLatin1String(second);
    i_ += dots ? 4 : 2;
}

void DateReader::read(const Element& e) {
    // Spelled numbers cannot be read back.
    if (e.suffix == Suffix::SP || e.suffix == Suffix::SPTH)
        notForInput();
    switch (e.kind) {
    case El::FM:
        fm_ = !fm_;
        break;
    case El::FX:
        fx_ = !fx_;
        break;
    case El::Literal:
        readLiteral(e);
        break;
    case El::DD:
        day_ = number(2);
        if (day_ < 1 || day_ > 31)
            invalidDay();
        break;
    case El::DDD:
        yearDay_ = number(3);
        if (*yearDay_ < 1 || *yearDay_ > 366)
            raiseOra(1848,
                     QStringLiteral("day of year must be between 1 and 365 (366 for leap year)"));
        break;
    case El::D:
        // Checked for range, then dropped: the weekday does not enter the date.
        if (const int weekDay = number(1); weekDay < 1 || weekDay > 7)
            raiseOra(1846, QStringLiteral("not a valid day of the week"));
        break;
    case El::DY:
    case El::DAY:
        // The name is checked and then dropped; a full name or an abbreviation passes for both DY
        // and DAY.
        if (!readName(language_.days, language_.dayAbbreviations, 7))
            raiseOra(1846, QStringLiteral("not a valid day of the week"));
        break;
    case El::J:
        julian_ = number(7);
        if (*julian_ < 1 || *julian_ > kLastJulian)
            raiseOra(1854, QStringLiteral("julian date must be between 1 and 5373484"));
        break;
    case El::Q:
    case El::WW:
    case El::IW:
    case El::W:
    case El::IYYY:
    case El::IYY:
    case El::IY:
    case El::I:
    case El::CC:
    case El::SCC:
    case El::YEAR:
    case El::SYEAR:
        // notForInput never returns, so these cases never reach MM below.
        notForInput();
    case El::MM:
        month_ = number(2);
        if (*month_ < 1 || *month_ > 12)
            invalidMonth();
        break;
    case El::YYYY:
    case El::SYYYY:
    case El::RRRR:
    case El::YYY:
    case El::YY:
    case El::Y:
    case El::RR:
        readYear(e);
        break;
    case El::HH24:
    case El::HH12:
    case El::MI:
    case El::SS:
    case El::SSSSS:
        readTime(e.kind);
        break;
    case El::MON:
    case El::MONTH: {
        const std::optional<int> m = readName(language_.months, language_.monthAbbreviations, 12);
        if (!m)
            invalidMonth();
        // Index 0 is January.
        month_ = *m + 1;
        break;
    }
    case El::AMPM:
    case El::AMPMDots:
        readMarker("AM", "PM", pm_);
        hasAmPm_ = true;
        break;
    case El::ADBC:
    case El::ADBCDots:
        readMarker("AD", "BC", bc_);
        break;
    }
    // an ordinal ending after the number: 5TH, 1st
    if (e.suffix == Suffix::TH && i_ + 1 < n_) {
        const QString ending = text_.mid(i_, 2).toUpper();
        if (ending == QLatin1String("ST") || ending == QLatin1String("ND") ||
            ending == QLatin1String("RD") || ending == QLatin1String("TH"))
            i_ += 2;
    }
}

void DateReader::finish() {
    // Trailing blanks are allowed.
    skipBlanks();
    if (i_ < n_)
        raiseOra(1830,
                 QStringLiteral("date format picture ends before converting entire input string"));
}

double DateReader::date() {
    // With AM/PM, 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    const int hour = hasAmPm_ ? hour_ % 12 + (pm_ ? 12 : 0) : hour_;
    // SSSSS replaces hours, minutes and seconds.
    const double clock =
        dayClock_ ? *dayClock_ / datetime::kSecondsPerDay
                  : (hour * 3600.0 + minute_ * 60.0 + second_) / datetime::kSecondsPerDay;
    if (julian_) {
        // A Julian day in Oracle's year 0 is refused.
        if (*julian_ >= kYearZeroFirst && *julian_ < kFirstAd)
            invalidYear();
        return static_cast<double>(*julian_ - kEpochJulian) + clock;
    }
    // Takes the year from the text, or today's, then makes it negative for BC.
    int y = year_ ? *year_ : today().year();
    if (bc_) {
        if (y > 4712)
            invalidYear();
        y = -y;
    }
    if (yearDay_) {
        // The year's length is the distance to the next 1 January; year -1 is followed by year 1
        // here, since year 0 is skipped.
        const int yearDays =
            static_cast<int>(julianDay(y + 1 == 0 ? 1 : y + 1, 1, 1) - julianDay(y, 1, 1));
        // Across the skipped year 0 that distance spans two years, so the cap keeps DDD at 366 at
        // most.
        if (*yearDay_ > std::min(yearDays, 366))
            raiseOra(1848,
                     QStringLiteral("day of year must be between 1 and 365 (366 for leap year)"));
        return static_cast<double>(julianDay(y, 1, 1) + *yearDay_ - 1 - kEpochJulian) + clock;
    }
    // Takes the month from the text, or today's; the day defaults to 1.
    const int m = month_ ? *month_ : today().month();
    if (!validDay(y, m, day_))
        raiseOra(1839, QStringLiteral("date not valid for month specified"));
    return static_cast<double>(julianDay(y, m, day_) - kEpochJulian) + clock;
}

} // namespace

double checkedDate(double days) {
    // The range runs from J 1 to the end of 31 December 9999 plus half a second, so a time that
    // rounds to 23:59:59 still passes. Oracle's year 0 lies inside the range and is refused.
    static const double first = static_cast<double>(1 - kEpochJulian);
    static const double last = static_cast<double>(kLastJulian - kEpochJulian) +
                               (86399.0 + 0.5) / datetime::kSecondsPerDay;
    static const double yearZero = static_cast<double>(kYearZeroFirst - kEpochJulian);
    static const double firstAd = static_cast<double>(kFirstAd - kEpochJulian);
    // the comparisons are false for NaN as well
    if (!(days >= first && days < last) || (days >= yearZero && days < firstAd))
        invalidYear();
    // Returns its argument so a caller can check and use the value in one expression.
    return days;
}

QString formatDate(double days, const QString& format, const DateLanguage& language) {
    return formattedDate<QString>(days, *dateElements(format), language);
}

QByteArray formatDateUtf8(double days, const QString& format, const DateLanguage& language) {
    // a character outside the BMP would be split between literal elements: go through UTF-16
    for (QChar c : format)
        if (c.isSurrogate())
            return formatDate(days, format, language).toUtf8();
    // Builds the UTF-8 bytes directly, with no QString in between.
    return formattedDate<QByteArray>(days, *dateElements(format), language);
}

double parseDate(const QString& text, const QString& format, const DateLanguage& language) {
    const std::shared_ptr<const Elements> elements = dateElements(format);
    DateReader reader(text, language);
    // Elements after the end of the text are skipped: DD-MM-YYYY reading 05 gives the 5th of
    // today's month and year.
    for (const Element& e : *elements) {
        if (reader.atEnd())
            break;
        reader.read(e);
    }
    // Text left over raises ORA-01830.
    reader.finish();
    return reader.date();
}

} // namespace nexar::oracle
