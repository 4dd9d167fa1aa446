#include "platform/oracle/functions/DateFormat.h"

#include "platform/core/DateTime.h"
#include "platform/oracle/Errors.h"
#include "platform/oracle/functions/ModelCache.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace nexar::oracle {

namespace {

const char* const kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                               "MAY",       "JUNE",     "JULY",     "AUGUST",
                               "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
// From Sunday, day 1 of the week (D) in Oracle's American territory.
const char* const kDays[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                             "THURSDAY", "FRIDAY", "SATURDAY"};

enum class El {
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
    YYY,
    YY,
    Y,
    RR,
    RRRR,
    HH24,
    HH12,
    MI,
    SS,
    AMPM,
    AMPMDots,
    FM
};

// How a name comes out: MONTH, Month or month, as the element is written.
enum class Case : unsigned char { Upper, Initial, Lower };

struct Element {
    El kind;
    QString literal;
    QByteArray literalUtf8;
    Case letters = Case::Upper;
};

using Elements = std::vector<Element>;

Case caseOf(const QString& format, int at) {
    if (format[at].isLower())
        return Case::Lower;
    if (at + 1 < format.size() && format[at + 1].isLower())
        return Case::Initial;
    return Case::Upper;
}

// Splits a date format model into its elements, longest names first.
Elements parseDateElements(const QString& format) {
    static const std::pair<const char*, El> names[] = {{"HH24", El::HH24},
                                                       {"HH12", El::HH12},
                                                       {"YYYY", El::YYYY},
                                                       {"RRRR", El::RRRR},
                                                       {"MONTH", El::MONTH},
                                                       {"MON", El::MON},
                                                       {"YYY", El::YYY},
                                                       {"A.M.", El::AMPMDots},
                                                       {"P.M.", El::AMPMDots},
                                                       {"DDD", El::DDD},
                                                       {"DAY", El::DAY},
                                                       {"DD", El::DD},
                                                       {"DY", El::DY},
                                                       {"MM", El::MM},
                                                       {"YY", El::YY},
                                                       {"RR", El::RR},
                                                       {"HH", El::HH12},
                                                       {"MI", El::MI},
                                                       {"SS", El::SS},
                                                       {"AM", El::AMPM},
                                                       {"PM", El::AMPM},
                                                       {"FM", El::FM},
                                                       {"IW", El::IW},
                                                       {"WW", El::WW},
                                                       {"W", El::W},
                                                       {"Q", El::Q},
                                                       {"J", El::J},
                                                       {"D", El::D},
                                                       {"Y", El::Y}};
    std::vector<Element> out;
    const QString up = format.toUpper();
    int i = 0;
    while (i < up.size()) {
        const QChar c = up[i];
        if (c == QLatin1Char('"')) {
            const int close = up.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                raiseOra(1821, QStringLiteral("date format not recognized"));
            const QString text = format.mid(i + 1, close - i - 1);
            out.push_back({El::Literal, text, text.toUtf8()});
            i = close + 1;
            continue;
        }
        if (!c.isLetterOrNumber()) {
            out.push_back({El::Literal, QString(format[i]), QString(format[i]).toUtf8()});
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& [name, kind] : names) {
            const QLatin1String n(name);
            if (QStringView(up).mid(i, n.size()) == n) {
                out.push_back({kind, {}, {}, caseOf(format, i)});
                i += n.size();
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
    return parsedModel<Elements, parseDateElements>(format);
}

void put(QString& out, char c) {
    out += QLatin1Char(c);
}
void put(QByteArray& out, char c) {
    out += c;
}
const QString& literalOf(const Element& e, const QString&) {
    return e.literal;
}
const QByteArray& literalOf(const Element& e, const QByteArray&) {
    return e.literalUtf8;
}

// Appends value in decimal, zero-filled to width (the sign counting) unless FM is on.
template <typename Out> void appendPadded(Out& out, int value, int width, bool fm) {
    char digits[12];
    int n = 0;
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (value < 0)
        put(out, '-');
    for (int k = n + (value < 0 ? 1 : 0); !fm && k < width; ++k)
        put(out, '0');
    while (n > 0)
        put(out, digits[--n]);
}

// A month or day name in the element's case, cut to size characters, padded to pad unless FM.
template <typename Out>
void appendName(Out& out, const char* name, qsizetype size, Case letters, qsizetype pad) {
    size = std::min<qsizetype>(size, qstrlen(name));
    for (qsizetype k = 0; k < size; ++k) {
        const bool lower = letters == Case::Lower || (letters == Case::Initial && k > 0);
        put(out, lower ? static_cast<char>(name[k] - 'A' + 'a') : name[k]);
    }
    for (qsizetype k = size; k < pad; ++k)
        put(out, ' ');
}

// Calendar parts of a day count, as datetime::toDateTime gives them, without building a QDateTime.
struct DateParts {
    int year, month, day, hour, minute, second;
    qint64 julian;
};

DateParts dateParts(double days) {
    checkedDate(days);
    static const qint64 epochJulian = QDate(1899, 12, 30).toJulianDay();
    const double whole = datetime::truncDay(days);
    qint64 secs = std::llround((days - whole) * datetime::kSecondsPerDay);
    qint64 julian = epochJulian + static_cast<qint64>(whole);
    if (secs >= 86400) {
        ++julian;
        secs -= 86400;
    }
    secs = (secs % 86400 + 86400) % 86400; // QTime::addSecs wraps
    DateParts p{};
    QDate::fromJulianDay(julian).getDate(&p.year, &p.month, &p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    p.julian = julian;
    return p;
}

int dayOfYear(const DateParts& d) {
    return QDate(d.year, d.month, d.day).dayOfYear();
}

template <typename Out> Out formattedDate(double days, const Elements& elements) {
    const DateParts d = dateParts(datetime::roundToSeconds(days));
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
        case El::DD:
            appendPadded(out, d.day, 2, fm);
            break;
        case El::DDD:
            appendPadded(out, dayOfYear(d), 3, fm);
            break;
        case El::D:
            appendPadded(out, static_cast<int>((d.julian + 1) % 7) + 1, 1, fm);
            break;
        case El::DY:
            appendName(out, kDays[(d.julian + 1) % 7], 3, e.letters, 0);
            break;
        case El::DAY:
            appendName(out, kDays[(d.julian + 1) % 7], 9, e.letters, fm ? 0 : 9);
            break;
        case El::MM:
            appendPadded(out, d.month, 2, fm);
            break;
        case El::MON:
            appendName(out, kMonths[d.month - 1], 3, e.letters, 0);
            break;
        case El::MONTH:
            appendName(out, kMonths[d.month - 1], 9, e.letters, fm ? 0 : 9);
            break;
        case El::Q:
            appendPadded(out, (d.month - 1) / 3 + 1, 1, fm);
            break;
        case El::WW:
            appendPadded(out, (dayOfYear(d) - 1) / 7 + 1, 2, fm);
            break;
        case El::IW:
            appendPadded(out, QDate(d.year, d.month, d.day).weekNumber(), 2, fm);
            break;
        case El::W:
            appendPadded(out, (d.day - 1) / 7 + 1, 1, fm);
            break;
        case El::J:
            appendPadded(out, static_cast<int>(d.julian), 7, fm);
            break;
        case El::YYYY:
        case El::RRRR:
            appendPadded(out, d.year, 4, fm);
            break;
        case El::YYY:
            appendPadded(out, d.year % 1000, 3, fm);
            break;
        case El::YY:
        case El::RR:
            appendPadded(out, d.year % 100, 2, fm);
            break;
        case El::Y:
            appendPadded(out, d.year % 10, 1, true);
            break;
        case El::HH24:
            appendPadded(out, d.hour, 2, fm);
            break;
        case El::HH12:
            appendPadded(out, d.hour % 12 == 0 ? 12 : d.hour % 12, 2, fm);
            break;
        case El::MI:
            appendPadded(out, d.minute, 2, fm);
            break;
        case El::SS:
            appendPadded(out, d.second, 2, fm);
            break;
        case El::AMPM:
            appendName(out, d.hour < 12 ? "AM" : "PM", 2, e.letters, 0);
            break;
        case El::AMPMDots:
            appendName(out, d.hour < 12 ? "A" : "P", 1, e.letters, 0);
            put(out, '.');
            appendName(out, "M", 1, e.letters == Case::Lower ? Case::Lower : Case::Upper, 0);
            put(out, '.');
            break;
        }
    }
    return out;
}

} // namespace

double checkedDate(double days) {
    static const double first = datetime::fromParts(1, 1, 1);
    static const double last = datetime::fromParts(9999, 12, 31, 23, 59, 59);
    // the comparisons are false for NaN as well
    if (!(days >= first && days < last + 0.5 / datetime::kSecondsPerDay))
        raiseOra(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
    return days;
}

QString formatDate(double days, const QString& format) {
    return formattedDate<QString>(days, *dateElements(format));
}

QByteArray formatDateUtf8(double days, const QString& format) {
    // a character outside the BMP would be split between literal elements: go through UTF-16
    for (QChar c : format)
        if (c.isSurrogate())
            return formatDate(days, format).toUtf8();
    return formattedDate<QByteArray>(days, *dateElements(format));
}

namespace {

// A name of list (full or its first three letters, any case) at text[i]: its index, or -1.
int matchName(const QString& text, int& i, const char* const* list, int count) {
    for (int k = 0; k < count; ++k) {
        const QString full = QString::fromLatin1(list[k]);
        for (const QString& candidate : {full, full.left(3)}) {
            if (QStringView(text)
                    .mid(i, candidate.size())
                    .compare(candidate, Qt::CaseInsensitive) == 0) {
                i += static_cast<int>(candidate.size());
                return k;
            }
        }
    }
    return -1;
}

[[noreturn]] void invalidDay() {
    raiseOra(1847, QStringLiteral("day of month must be between 1 and last day of month"));
}
[[noreturn]] void invalidMonth() {
    raiseOra(1843, QStringLiteral("not a valid month"));
}
[[noreturn]] void invalidYear() {
    raiseOra(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
}

// TO_DATE's reading of a text, one element at a time, then the date the fields make.
class DateReader {
public:
    explicit DateReader(const QString& text) : text_(text), n_(static_cast<int>(text.size())) {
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
    int number(int maxDigits);
    void setYear(int v) {
        if (v < 1 || v > 9999)
            invalidYear();
        year_ = v;
    }
    void readYear(El kind);
    void readTime(El kind);
    void readAmPm();
    // the clock is read only when the format leaves the year or month out (a time-zone look-up)
    QDate today() {
        if (!today_)
            today_ = QDate::currentDate();
        return *today_;
    }

    const QString& text_;
    const int n_;
    int i_ = 0;
    std::optional<QDate> today_;
    std::optional<int> year_, month_, yearDay_, julian_;
    int day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
    bool pm_ = false, hasAmPm_ = false;
};

int DateReader::number(int maxDigits) {
    const int start = i_;
    while (i_ < n_ && i_ - start < maxDigits && text_[i_].isDigit())
        ++i_;
    if (i_ == start)
        raiseOra(1858,
                 QStringLiteral("a non-numeric character was found where a numeric was expected"));
    int value = 0;
    for (int k = start; k < i_; ++k) {
        const char16_t c = text_[k].unicode();
        if (c < u'0' || c > u'9') // a digit of another script: as QString::toInt reads it
            return text_.mid(start, i_ - start).toInt();
        value = value * 10 + (c - u'0');
    }
    return value;
}

void DateReader::readYear(El kind) {
    const int start = i_;
    switch (kind) {
    case El::YYYY:
    case El::RRRR: {
        int v = number(4);
        if (kind == El::RRRR && i_ - start <= 2)
            v += v < 50 ? 2000 : 1900;
        setYear(v);
        break;
    }
    case El::YYY:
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
        hour_ = number(2);
        if (hour_ < 1 || hour_ > 12)
            raiseOra(1849, QStringLiteral("hour must be between 1 and 12"));
        break;
    case El::MI:
        minute_ = number(2);
        if (minute_ > 59)
            raiseOra(1851, QStringLiteral("minutes must be between 0 and 59"));
        break;
    default: // SS
        second_ = number(2);
        if (second_ > 59)
            raiseOra(1852, QStringLiteral("seconds must be between 0 and 59"));
        break;
    }
}

void DateReader::readAmPm() {
    QString word = text_.mid(i_, 4).toUpper();
    const bool dots = word == QLatin1String("A.M.") || word == QLatin1String("P.M.");
    word = dots ? word.remove(QLatin1Char('.')) : word.left(2);
    if (word != QLatin1String("AM") && word != QLatin1String("PM"))
        raiseOra(1855, QStringLiteral("AM/A.M. or PM/P.M. required"));
    hasAmPm_ = true;
    pm_ = word == QLatin1String("PM");
    i_ += dots ? 4 : 2;
}

void DateReader::read(const Element& e) {
    switch (e.kind) {
    case El::FM:
        break;
    case El::Literal:
        // any punctuation or blank in the text stands for the format's
        if (!text_[i_].isLetterOrNumber())
            ++i_;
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
        if (const int weekDay = number(1); weekDay < 1 || weekDay > 7)
            raiseOra(1846, QStringLiteral("not a valid day of the week"));
        break;
    case El::DY:
    case El::DAY:
        if (matchName(text_, i_, kDays, 7) < 0)
            raiseOra(1846, QStringLiteral("not a valid day of the week"));
        break;
    case El::J:
        julian_ = number(7);
        if (*julian_ < 1 || *julian_ > 5373484)
            raiseOra(1854, QStringLiteral("julian date must be between 1 and 5373484"));
        break;
    case El::Q:
    case El::WW:
    case El::IW:
    case El::W:
        raiseOra(1820, QStringLiteral("format code cannot appear in date input format"));
    case El::MM:
        month_ = number(2);
        if (*month_ < 1 || *month_ > 12)
            invalidMonth();
        break;
    case El::YYYY:
    case El::RRRR:
    case El::YYY:
    case El::YY:
    case El::Y:
    case El::RR:
        readYear(e.kind);
        break;
    case El::HH24:
    case El::HH12:
    case El::MI:
    case El::SS:
        readTime(e.kind);
        break;
    case El::MON:
    case El::MONTH: {
        const int m = matchName(text_, i_, kMonths, 12);
        if (m < 0)
            invalidMonth();
        month_ = m + 1;
        break;
    }
    case El::AMPM:
    case El::AMPMDots:
        readAmPm();
        break;
    }
}

void DateReader::finish() {
    skipBlanks();
    if (i_ < n_)
        raiseOra(1830,
                 QStringLiteral("date format picture ends before converting entire input string"));
}

double DateReader::date() {
    const int hour = hasAmPm_ ? hour_ % 12 + (pm_ ? 12 : 0) : hour_;
    if (julian_) {
        const QDate date = QDate::fromJulianDay(*julian_);
        if (date.year() < 1)
            invalidYear();
        return datetime::fromParts(date.year(), date.month(), date.day(), hour, minute_, second_);
    }
    const int y = year_ ? *year_ : today().year();
    if (yearDay_) {
        if (*yearDay_ > QDate(y, 12, 31).dayOfYear())
            raiseOra(1848,
                     QStringLiteral("day of year must be between 1 and 365 (366 for leap year)"));
        return datetime::fromParts(y, 1, 1, hour, minute_, second_) + (*yearDay_ - 1);
    }
    const int m = month_ ? *month_ : today().month();
    if (day_ > QDate(y, m, 1).daysInMonth())
        raiseOra(1839, QStringLiteral("date not valid for month specified"));
    return datetime::fromParts(y, m, day_, hour, minute_, second_);
}

} // namespace

double parseDate(const QString& text, const QString& format) {
    const std::shared_ptr<const Elements> elements = dateElements(format);
    DateReader reader(text);
    for (const Element& e : *elements) {
        if (reader.atEnd())
            break;
        reader.read(e);
    }
    reader.finish();
    return reader.date();
}

} // namespace nexar::oracle
