/*
 * Implements Oracle date and number format models: format text is split into an Elements list or a
 * NumberModel, each parsed model being kept in a small per-thread most-recently-used list.
 * formattedDate walks the elements over calendar parts taken from a day count, while parseDate
 * walks the same elements consuming input text and assembles a day count. formatNumber and
 * parseNumber apply a NumberModel with the NLS decimal and group characters. Also here:
 * numberText, the default text of a number, checkedDate's range check and NLS parameter strings.
 * Errors are raised through raiseOra with Oracle's codes.
 */
#include "platform/oracle/functions/Formats.h"

#include "platform/core/DateTime.h"
#include "platform/oracle/Errors.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace nexar::oracle {

namespace {

// Only A to Z letters: appendName lowers them by ASCII arithmetic.
const char* const kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                               "MAY",       "JUNE",     "JULY",     "AUGUST",
                               "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
// From Sunday, day 1 of the week (D) in Oracle's American territory.
const char* const kDays[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                             "THURSDAY", "FRIDAY", "SATURDAY"};

// Literal carries its own text; FM toggles padding for the elements that follow it.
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

// literal and literalUtf8 are set only for Literal elements; letters comes from caseOf for the
// named ones.
struct Element {
    El kind;
    QString literal;
    QByteArray literalUtf8;
    Case letters = Case::Upper;
};

using Elements = std::vector<Element>;

// Only the first two letters decide: "Month" gives Initial, "MONTH" and "MOnth" give Upper,
// "month" gives Lower.
Case caseOf(const QString& format, int at) {
    if (format[at].isLower())
        return Case::Lower;
    if (at + 1 < format.size() && format[at + 1].isLower())
        return Case::Initial;
    return Case::Upper;
}

// Splits a date format model into its elements, longest names first.
Elements parseDateElements(const QString& format) {
    // The first name matching at the position wins, so each longer name comes before any name that
    // is its prefix: "MONTH" before "MON", "DDD" before "DD" before "D", "HH24" before "HH".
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
    // Names are matched on the upper-case copy, while literal text and the case of names come from
    // the format as written.
    const QString up = format.toUpper();
    int i = 0;
    while (i < up.size()) {
        const QChar c = up[i];
        if (c == QLatin1Char('"')) {
            // A quote with no closing quote raises ORA-01821.
            const int close = up.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                raiseOra(1821, QStringLiteral("date format not recognized"));
            const QString text = format.mid(i + 1, close - i - 1);
            out.push_back({El::Literal, text, text.toUtf8()});
            i = close + 1;
            continue;
        }
        // Each character that is neither letter nor digit becomes a one-character literal: "DD-MM"
        // gives DD, "-", MM.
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
        // A letter or digit that starts no known name, such as "X", raises ORA-01821.
        if (!matched)
            raiseOra(1821, QStringLiteral("date format not recognized"));
    }
    return out;
}

// Reports format one or two models for every row: parse each text once. Few distinct models
// exist, so a short most-recently-used list is enough; a model that fails to parse is not kept.
template <typename Model, Model (*Parse)(const QString&)>
std::shared_ptr<const Model> parsedModel(const QString& format) {
    // Each thread keeps its own list of at most 16, so no locking is needed.
    constexpr std::size_t kKept = 16;
    thread_local std::vector<std::pair<QString, std::shared_ptr<const Model>>> recent;
    for (std::size_t i = 0; i < recent.size(); ++i) {
        if (recent[i].first == format) {
            // A hit moves to the front, so the back, which is dropped when the list is full, is
            // always the least recently used.
            if (i > 0)
                std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(i),
                            recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return recent.front().second;
        }
    }
    // A shared_ptr is handed out, so a caller's model stays alive even if a later call drops it
    // from the list.
    auto parsed = std::make_shared<const Model>(Parse(format));
    if (recent.size() == kKept)
        recent.pop_back();
    recent.insert(recent.begin(), {format, parsed});
    return parsed;
}

std::shared_ptr<const Elements> dateElements(const QString& format) {
    return parsedModel<Elements, parseDateElements>(format);
}

// A number format model taken apart: what formatting and reading a number need besides the value.
struct NumberModel {
    // Where the sign goes: nothing in the model, S at the start, S at the end, or MI at the end.
    enum class Sign { Blank, LeadingS, TrailingS, TrailingMI };
    bool fm = false;
    Sign sign = Sign::Blank;
    bool dollar = false;
    QChar point;      // '.', 'D' or none
    QString intPart;  // '9', '0', ',' and 'G', before the point
    QString fracPart; // '9' and '0', after it
    // The count of '9' and '0' in the whole part; a value with more whole digits than this prints
    // as all '#'.
    int digitSlots = 0;
    int width = 0; // of the text before FM trims it: one place for the sign always
};

[[noreturn]] void invalidNumberModel() {
    raiseOra(1481, QStringLiteral("invalid number format model"));
}

NumberModel parseNumberModel(const QString& format) {
    NumberModel m;
    QString f = format.toUpper();
    // FM counts only as a prefix.
    if (f.startsWith(QLatin1String("FM"))) {
        m.fm = true;
        f.remove(0, 2);
    }
    // Only one sign option is taken, and a leading S is looked for before a trailing MI or S.
    if (f.startsWith(QLatin1Char('S'))) {
        m.sign = NumberModel::Sign::LeadingS;
        f.remove(0, 1);
    } else if (f.endsWith(QLatin1String("MI"))) {
        m.sign = NumberModel::Sign::TrailingMI;
        f.chop(2);
    } else if (f.endsWith(QLatin1Char('S'))) {
        m.sign = NumberModel::Sign::TrailingS;
        f.chop(1);
    }
    // Only one '$' is removed; wherever it stood, formatNumber writes it just before the digits.
    if (const int dollar = f.indexOf(QLatin1Char('$')); dollar >= 0) {
        m.dollar = true;
        f.remove(dollar, 1);
    }
    // Whichever of '.' and 'D' occurs later is the point: "99D99" has it at 2; with neither, point
    // is -1.
    const int point = std::max(f.indexOf(QLatin1Char('.')), f.indexOf(QLatin1Char('D')));
    if (point >= 0)
        m.point = f[point];
    m.intPart = point < 0 ? f : f.left(point);
    m.fracPart = point < 0 ? QString() : f.mid(point + 1);
    for (QChar c : m.intPart) {
        if (c == QLatin1Char('9') || c == QLatin1Char('0'))
            ++m.digitSlots;
        else if (c != QLatin1Char(',') && c != QLatin1Char('G'))
            invalidNumberModel();
    }
    for (QChar c : m.fracPart)
        if (c != QLatin1Char('9') && c != QLatin1Char('0'))
            invalidNumberModel();
    // A model with no digit slot and no point, such as "," or "$", raises ORA-01481.
    if (m.digitSlots + m.fracPart.size() == 0 && m.point.isNull())
        invalidNumberModel();
    // "999.99" has width 3 + 1 + 2 + 1 = 7, the length of its all-'#' overflow text.
    m.width = static_cast<int>(m.intPart.size() + (point < 0 ? 0 : 1 + m.fracPart.size())) +
              (m.dollar ? 1 : 0) + 1;
    return m;
}

std::shared_ptr<const NumberModel> numberModel(const QString& format) {
    return parsedModel<NumberModel, parseNumberModel>(format);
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
    // Twelve places hold the ten decimal digits of any unsigned int.
    char digits[12];
    int n = 0;
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (value < 0)
        put(out, '-');
    // The sign counts toward the width: 5 at width 2 gives "05", -5 gives "-5"; with FM no zeros
    // are added.
    for (int k = n + (value < 0 ? 1 : 0); !fm && k < width; ++k)
        put(out, '0');
    while (n > 0)
        put(out, digits[--n]);
}

// A month or day name in the element's case, cut to size characters, padded to pad unless FM.
template <typename Out>
void appendName(Out& out, const char* name, qsizetype size, Case letters, qsizetype pad) {
    // The name is cut to size: 3 for abbreviations, 9 for full names, and a pad of 9 turns "MAY"
    // into "MAY" plus six blanks.
    size = std::min<qsizetype>(size, qstrlen(name));
    for (qsizetype k = 0; k < size; ++k) {
        const bool lower = letters == Case::Lower || (letters == Case::Initial && k > 0);
        // Initial case keeps only the first letter capital, the rest lowered by ASCII arithmetic.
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
    // The range check comes first, so an out-of-range count raises ORA-01841 before any calendar
    // arithmetic.
    checkedDate(days);
    // Day 0 is 1899-12-30; the Julian day of that date is the offset for every count.
    static const qint64 epochJulian = QDate(1899, 12, 30).toJulianDay();
    const double whole = datetime::truncDay(days);
    qint64 secs = std::llround((days - whole) * datetime::kSecondsPerDay);
    qint64 julian = epochJulian + static_cast<qint64>(whole);
    // A fraction that rounds to a full day carries into the next date: 86399.99 seconds rounds to
    // 86400, so the Julian day goes up by one and the time is 00:00:00.
    if (secs >= 86400) {
        ++julian;
        secs -= 86400;
    }
    // A negative remainder is folded into the day: -3600 seconds becomes 82800, that is 23:00.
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
    // Rounding to whole seconds first keeps every part consistent with the same rounded instant.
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
            // A second FM switches padding back on.
            fm = !fm;
            break;
        case El::DD:
            appendPadded(out, d.day, 2, fm);
            break;
        case El::DDD:
            appendPadded(out, dayOfYear(d), 3, fm);
            break;
        case El::D:
            // A Julian day number modulo 7 is 0 on a Monday, so (julian + 1) % 7 is 0 on a Sunday,
            // matching kDays. For 2000-01-01, Julian day 2451545: 2451546 % 7 = 6, SATURDAY, so D
            // prints 7.
            appendPadded(out, static_cast<int>((d.julian + 1) % 7) + 1, 1, fm);
            break;
        case El::DY:
            appendName(out, kDays[(d.julian + 1) % 7], 3, e.letters, 0);
            break;
        case El::DAY:
            // Padded to 9, the length of WEDNESDAY, unless FM.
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
            // Weeks counted from 1 January, not calendar weeks: days 1 to 7 are week 1, day 8
            // starts week 2.
            appendPadded(out, (dayOfYear(d) - 1) / 7 + 1, 2, fm);
            break;
        case El::IW:
            // The ISO week number from QDate; near the year's ends it may belong to the
            // neighbouring year, but only the number is printed.
            appendPadded(out, QDate(d.year, d.month, d.day).weekNumber(), 2, fm);
            break;
        case El::W:
            // Days 1 to 7 of the month are week 1, 8 to 14 week 2, and so on.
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
            // The last three digits: 2024 prints "024".
            appendPadded(out, d.year % 1000, 3, fm);
            break;
        case El::YY:
        case El::RR:
            // RR prints the same last two digits as YY.
            appendPadded(out, d.year % 100, 2, fm);
            break;
        case El::Y:
            // Never padded; the value is a single digit in any case.
            appendPadded(out, d.year % 10, 1, true);
            break;
        case El::HH24:
            appendPadded(out, d.hour, 2, fm);
            break;
        case El::HH12:
            // Hour 0 prints 12 and hour 13 prints 01.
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
            // "M" takes the first letter's case only when the element is all lower case, so "a.m."
            // stays lower while "A.m." prints "A.M.".
            appendName(out, "M", 1, e.letters == Case::Lower ? Case::Lower : Case::Upper, 0);
            put(out, '.');
            break;
        }
    }
    return out;
}

} // namespace

// Accepts from 0001-01-01 up to just under half a second past 9999-12-31 23:59:59, so a value that
// rounds to that last second still passes.
double checkedDate(double days) {
    static const double first = datetime::fromParts(1, 1, 1);
    static const double last = datetime::fromParts(9999, 12, 31, 23, 59, 59);
    // the comparisons are false for NaN as well
    if (!(days >= first && days < last + 0.5 / datetime::kSecondsPerDay))
        raiseOra(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
    return days;
}

QString numberText(double value) {
    // NaN fails the value < 0 test and prints "~"; negative infinity prints "-~".
    if (std::isnan(value) || std::isinf(value))
        return value < 0 ? QStringLiteral("-~") : QStringLiteral("~");
    if (value == 0)
        return QStringLiteral("0");
    // whole numbers of up to 15 digits come out as their digits: the common case, made cheap
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));
    // 15 significant digits, written out without an exponent as Oracle does
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(ePos);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    QString s;
    const int intDigits = exponent + 1;
    if (intDigits <= 0) {
        s = QLatin1Char('.') + QString(-intDigits, QLatin1Char('0')) + mantissa;
    } else if (intDigits >= mantissa.size()) {
        s = mantissa + QString(intDigits - mantissa.size(), QLatin1Char('0'));
    } else {
        s = mantissa.left(intDigits) + QLatin1Char('.') + mantissa.mid(intDigits);
    }
    // The digits came from the magnitude, so the minus is put back here.
    return value < 0 ? QLatin1Char('-') + s : s;
}

// An empty string returns base unchanged; the last NLS_NUMERIC_CHARACTERS wins, the currency and
// date-language names are accepted and ignored, and any other name raises ORA-12702.
NumericCharacters parseNlsParameters(const QString& nls, NumericCharacters base) {
    // NAME = 'value' pairs, blanks between; only the numeric characters matter to numbers
    static const QRegularExpression pair(QStringLiteral(R"(\s*([A-Za-z_]+)\s*=\s*'([^']*)'\s*)"));
    auto invalid = [] {
        raiseOra(12702, QStringLiteral("invalid NLS parameter string used in SQL function"));
    };
    qsizetype at = 0;
    while (at < nls.size()) {
        // Anchoring at the offset makes each pair start exactly where the last one ended, so
        // anything other than blanks between pairs fails.
        const QRegularExpressionMatch m = pair.match(nls, at, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            invalid();
        const QString name = m.captured(1).toUpper();
        const QString value = m.captured(2);
        if (name == QLatin1String("NLS_NUMERIC_CHARACTERS")) {
            const std::optional<NumericCharacters> chars = numericCharacters(value);
            if (!chars)
                invalid();
            base = *chars;
        } else if (name != QLatin1String("NLS_CURRENCY") &&
                   name != QLatin1String("NLS_ISO_CURRENCY") &&
                   name != QLatin1String("NLS_DATE_LANGUAGE")) {
            invalid();
        }
        // A match always holds at least name='', so the position moves forward and the loop ends.
        at = m.capturedEnd(0);
    }
    return base;
}

// Exactly two different characters, in the order given; a digit, '+', '-', '<' or '>' in either
// refuses the value.
std::optional<NumericCharacters> numericCharacters(const QString& value) {
    if (value.size() != 2 || value[0] == value[1])
        return std::nullopt;
    for (QChar c : value)
        if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
            c == QLatin1Char('<') || c == QLatin1Char('>'))
            return std::nullopt;
    return NumericCharacters{value[0], value[1]};
}

QString formatNumber(double value, const QString& format, NumericCharacters nls) {
    const std::shared_ptr<const NumberModel> model = numberModel(format);
    const NumberModel& m = *model;
    const bool fm = m.fm;
    const bool hasPoint = !m.point.isNull();
    const QString& intPart = m.intPart;
    const QString& fracPart = m.fracPart;

    const int fracDigits = static_cast<int>(fracPart.size());
    // whole values, the usual case, skip the general decimal conversion
    const double magnitude = std::fabs(value);
    // With fraction places the value is rounded by QString::number to exactly that many decimals;
    // whole values with none skip that conversion.
    const QString digits = fracDigits == 0 && magnitude < 1e15 && magnitude == std::trunc(magnitude)
                               ? QString::number(static_cast<qint64>(magnitude))
                               : QString::number(magnitude, 'f', fracDigits);
    const int dot = digits.indexOf(QLatin1Char('.'));
    QString intDigits = dot < 0 ? digits : digits.left(dot);
    const QString fracText = dot < 0 ? QString() : digits.mid(dot + 1);
    // A lone zero whole part is dropped, so 0.5 with "9.99" prints "  .50"; a model with no point
    // gets its zero back just below.
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    // The minus shows only if some non-zero digit survives rounding: -0.001 with "9.99" prints no
    // sign.
    const bool negative =
        value < 0 && (intDigits.size() > 0 || fracText.count(QLatin1Char('0')) != fracText.size());

    // 1234 with "999" does not fit and prints "####", the model's width.
    if (intDigits.size() > m.digitSlots)
        return QString(m.width, QLatin1Char('#'));
    // A value rounding to zero in a model without a point still shows one digit: 0 with "999"
    // gives "   0".
    if (intDigits.isEmpty() && !hasPoint && m.digitSlots > 0)
        intDigits = QStringLiteral("0");

    // integer part from the right; a '0' forces zeros from its position leftwards onwards
    const int firstZero = intPart.indexOf(QLatin1Char('0'));
    const auto places = static_cast<int>(intPart.size());
    QString body(places, Qt::Uninitialized);
    QChar* slot = body.data();
    int d = static_cast<int>(intDigits.size()) - 1;
    for (int i = places - 1; i >= 0; --i) {
        const QChar c = intPart[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('G')) {
            // A separator prints only if digits remain on its left or a forced zero lies there;
            // otherwise it becomes a blank, so 123 with "9,999" gives "  123".
            const bool more = d >= 0 || (firstZero >= 0 && i > firstZero);
            slot[i] = !more ? QChar(QLatin1Char(' ')) : (c == QLatin1Char('G') ? nls.group : c);
        } else if (d >= 0) {
            slot[i] = intDigits[d--];
        } else {
            slot[i] = QLatin1Char(firstZero >= 0 && i >= firstZero ? '0' : ' ');
        }
    }
    // the sign (and '$') sit just before the first character written, or the sign at the end
    int firstNonBlank = 0;
    while (firstNonBlank < places && slot[firstNonBlank] == QLatin1Char(' '))
        ++firstNonBlank;
    QString out;
    out.reserve(m.width + 1);
    // Without FM the leading blanks come before the sign, which then sits next to the digits: -5
    // with "999" gives "  -5".
    out.append(slot, fm ? 0 : firstNonBlank);
    switch (m.sign) {
    case NumberModel::Sign::Blank:
        if (negative || !fm)
            out += QLatin1Char(negative ? '-' : ' ');
        break;
    case NumberModel::Sign::LeadingS:
        out += QLatin1Char(negative ? '-' : '+');
        break;
    default:
        break;
    }
    if (m.dollar)
        out += QLatin1Char('$');
    out.append(slot + firstNonBlank, places - firstNonBlank);
    if (hasPoint) {
        out += m.point == QLatin1Char('D') ? nls.decimal : QChar(QLatin1Char('.'));
        qsizetype keep = fracText.size();
        // FM drops trailing zeros that only a '9' asked for
        while (fm && keep > 0 && fracText[keep - 1] == QLatin1Char('0') &&
               fracPart[keep - 1] == QLatin1Char('9'))
            --keep;
        out.append(fracText.constData(), keep);
    }
    // A trailing S always prints a sign; MI prints a blank for positive values unless FM.
    if (m.sign == NumberModel::Sign::TrailingS)
        out += QLatin1Char(negative ? '-' : '+');
    else if (m.sign == NumberModel::Sign::TrailingMI && (negative || !fm))
        out += QLatin1Char(negative ? '-' : ' ');
    return out;
}

double parseNumber(const QString& text, const QString& format, NumericCharacters nls) {
    const std::shared_ptr<const NumberModel> model = numberModel(format);
    const NumberModel& m = *model;
    auto invalid = [] { raiseOra(1722, QStringLiteral("invalid number")); };
    QString t = text.trimmed();
    bool negative = false;
    // leading picks the end of the text, required makes a missing sign an error, plus allows '+'
    // as well as '-'.
    auto takeSign = [&](bool leading, bool required, bool plus) {
        const QChar c = t.isEmpty() ? QChar() : (leading ? t.front() : t.back());
        if (c == QLatin1Char('-') || (plus && c == QLatin1Char('+'))) {
            negative = c == QLatin1Char('-');
            if (leading)
                t.remove(0, 1);
            else
                t.chop(1);
        } else if (required) {
            invalid();
        }
    };
    switch (m.sign) {
    case NumberModel::Sign::Blank:
        // A model with no sign option accepts an optional leading '-' or '+'.
        takeSign(true, false, true);
        break;
    case NumberModel::Sign::LeadingS:
        takeSign(true, true, true);
        break;
    case NumberModel::Sign::TrailingS:
        takeSign(false, true, true);
        break;
    case NumberModel::Sign::TrailingMI:
        // MI accepts only an optional trailing '-'.
        takeSign(false, false, false);
        break;
    }
    if (m.dollar && t.startsWith(QLatin1Char('$')))
        t.remove(0, 1);
    const QChar decimal = m.point == QLatin1Char('D') ? nls.decimal : QChar(QLatin1Char('.'));
    // With no point in the model, any decimal character stays in the whole part and fails the slot
    // check below.
    const qsizetype point = m.point.isNull() ? -1 : t.indexOf(decimal);
    const QStringView intText = point < 0 ? QStringView(t) : QStringView(t).left(point);
    const QStringView fracText = point < 0 ? QStringView() : QStringView(t).mid(point + 1);
    // Text longer than the model fails; shorter text lines up with the model's right end.
    if (fracText.size() > m.fracPart.size() || intText.size() > m.intPart.size())
        invalid();
    QString number;
    // the text's whole part lines up with the model's from the right
    for (qsizetype i = 0, k = m.intPart.size() - intText.size(); i < intText.size(); ++i, ++k) {
        const QChar c = intText[i];
        const QChar slot = m.intPart[k];
        if (slot == QLatin1Char('9') || slot == QLatin1Char('0')) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                invalid();
            number += c;
        } else if (c != (slot == QLatin1Char('G') ? nls.group : slot)) {
            invalid();
        }
    }
    number += QLatin1Char('.');
    for (QChar c : fracText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            invalid();
        number += c;
    }
    // Only the '.' means no digit was read, which raises ORA-01722.
    if (number.size() == 1)
        invalid();
    const double v = number.toDouble();
    return negative ? -v : v;
}

QString formatDate(double days, const QString& format) {
    return formattedDate<QString>(days, *dateElements(format));
}

QByteArray formatDateUtf8(double days, const QString& format) {
    // a character outside the BMP would be split between literal elements: go through UTF-16
    for (QChar c : format)
        if (c.isSurrogate())
            return formatDate(days, format).toUtf8();
    // The byte path appends UTF-8 directly and avoids converting the whole result afterwards.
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

} // namespace

double parseDate(const QString& text, const QString& format) {
    // the clock is read only when the format leaves the year or month out (a time-zone look-up)
    std::optional<QDate> todayRead;
    auto today = [&todayRead] {
        if (!todayRead)
            todayRead = QDate::currentDate();
        return *todayRead;
    };
    std::optional<int> year, month, yearDay, julian;
    int day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, hasAmPm = false;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i].isSpace())
        ++i;
    // Reads one to maxDigits digits, raising ORA-01858 when none is there.
    auto number = [&](int maxDigits) {
        const int start = i;
        while (i < n && i - start < maxDigits && text[i].isDigit())
            ++i;
        if (i == start)
            raiseOra(1858, QStringLiteral(
                               "a non-numeric character was found where a numeric was expected"));
        int value = 0;
        for (int k = start; k < i; ++k) {
            const char16_t c = text[k].unicode();
            // QChar::isDigit also accepts digits of other scripts, which plain arithmetic cannot
            // value.
            if (c < u'0' || c > u'9') // a digit of another script: as QString::toInt reads it
                return text.mid(start, i - start).toInt();
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    auto setYear = [&](int v) {
        if (v < 1 || v > 9999)
            invalidYear();
        year = v;
    };
    const std::shared_ptr<const Elements> elements = dateElements(format);
    for (const Element& e : *elements) {
        // Input that ends early leaves the remaining elements at their defaults: day 1, midnight,
        // and the current year and month.
        if (i >= n)
            break;
        switch (e.kind) {
        case El::FM:
            break;
        case El::Literal:
            // any punctuation or blank in the text stands for the format's
            if (!text[i].isLetterOrNumber())
                ++i;
            break;
        case El::DD:
            day = number(2);
            if (day < 1 || day > 31)
                invalidDay();
            break;
        case El::DDD:
            yearDay = number(3);
            if (*yearDay < 1 || *yearDay > 366)
                raiseOra(1848, QStringLiteral(
                                   "day of year must be between 1 and 365 (366 for leap year)"));
            break;
        case El::D:
            // The weekday number is range-checked but plays no part in the date.
            if (const int weekDay = number(1); weekDay < 1 || weekDay > 7)
                raiseOra(1846, QStringLiteral("not a valid day of the week"));
            break;
        case El::DY:
        case El::DAY:
            // The day name is checked and consumed but plays no part in the date.
            if (matchName(text, i, kDays, 7) < 0)
                raiseOra(1846, QStringLiteral("not a valid day of the week"));
            break;
        case El::J:
            julian = number(7);
            if (*julian < 1 || *julian > 5373484)
                raiseOra(1854, QStringLiteral("julian date must be between 1 and 5373484"));
            break;
        case El::Q:
        case El::WW:
        case El::IW:
        case El::W:
            raiseOra(1820, QStringLiteral("format code cannot appear in date input format"));
        case El::MM:
            month = number(2);
            if (*month < 1 || *month > 12)
                invalidMonth();
            break;
        case El::YYYY:
        case El::RRRR: {
            const int start = i;
            int v = number(4);
            // One or two digits get a century: 24 gives 2024, 75 gives 1975; three or four digits
            // are taken as they stand.
            if (e.kind == El::RRRR && i - start <= 2)
                v += v < 50 ? 2000 : 1900;
            setYear(v);
            break;
        }
        case El::YYY:
            // Digits replace the end of the current year: in 2025, YY with "99" gives 2099 and YYY
            // with "999" gives 2999.
            setYear(today().year() / 1000 * 1000 + number(3));
            break;
        case El::YY:
            setYear(today().year() / 100 * 100 + number(2));
            break;
        case El::Y:
            setYear(today().year() / 10 * 10 + number(1));
            break;
        case El::RR: {
            const int start = i;
            const int v = number(4);
            // Two digits from 0 to 49 land in 2000-2049, 50 to 99 in 1950-1999; more digits are
            // the year itself.
            setYear(i - start <= 2 ? (v < 50 ? 2000 + v : 1900 + v) : v);
            break;
        }
        case El::HH24:
            hour = number(2);
            // No lower check is needed: number only returns non-negative values.
            if (hour > 23)
                raiseOra(1850, QStringLiteral("hour must be between 0 and 23"));
            break;
        case El::HH12:
            hour = number(2);
            if (hour < 1 || hour > 12)
                raiseOra(1849, QStringLiteral("hour must be between 1 and 12"));
            break;
        case El::MI:
            minute = number(2);
            if (minute > 59)
                raiseOra(1851, QStringLiteral("minutes must be between 0 and 59"));
            break;
        case El::SS:
            second = number(2);
            if (second > 59)
                raiseOra(1852, QStringLiteral("seconds must be between 0 and 59"));
            break;
        case El::MON:
        case El::MONTH: {
            const int m = matchName(text, i, kMonths, 12);
            if (m < 0)
                invalidMonth();
            month = m + 1;
            break;
        }
        case El::AMPM:
        case El::AMPMDots: {
            // Up to four characters are read: "A.M." and "P.M." consume four, otherwise the first
            // two must be AM or PM.
            QString word = text.mid(i, 4).toUpper();
            const bool dots = word == QLatin1String("A.M.") || word == QLatin1String("P.M.");
            word = dots ? word.remove(QLatin1Char('.')) : word.left(2);
            if (word != QLatin1String("AM") && word != QLatin1String("PM"))
                raiseOra(1855, QStringLiteral("AM/A.M. or PM/P.M. required"));
            hasAmPm = true;
            pm = word == QLatin1String("PM");
            i += dots ? 4 : 2;
            break;
        }
        }
    }
    while (i < n && text[i].isSpace())
        ++i;
    if (i < n)
        raiseOra(1830,
                 QStringLiteral("date format picture ends before converting entire input string"));
    if (hasAmPm)
        hour = hour % 12 + (pm ? 12 : 0);
    // A Julian day overrides any year, month or day also given; only the time fields are added to
    // it.
    if (julian) {
        const QDate date = QDate::fromJulianDay(*julian);
        if (date.year() < 1)
            invalidYear();
        return datetime::fromParts(date.year(), date.month(), date.day(), hour, minute, second);
    }
    // A missing year is the current year and a missing month the current month.
    const int y = year ? *year : today().year();
    if (yearDay) {
        if (*yearDay > QDate(y, 12, 31).dayOfYear())
            raiseOra(1848,
                     QStringLiteral("day of year must be between 1 and 365 (366 for leap year)"));
        // The year day counts from 1 January: 60 in 2024 is 1 January plus 59 days, 29 February.
        return datetime::fromParts(y, 1, 1, hour, minute, second) + (*yearDay - 1);
    }
    const int m = month ? *month : today().month();
    // A day past the month's end raises ORA-01839: 31 with month 4 fails.
    if (day > QDate(y, m, 1).daysInMonth())
        raiseOra(1839, QStringLiteral("date not valid for month specified"));
    return datetime::fromParts(y, m, day, hour, minute, second);
}

double parseNumber(const QString& text) {
    const QString t = text.trimmed();
    bool ok = !t.isEmpty();
    for (QChar c : t)
        ok = ok && (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
                    c == QLatin1Char('+') || c == QLatin1Char('e') || c == QLatin1Char('E'));
    const double v = ok ? t.toDouble(&ok) : 0;
    if (!ok)
        raiseOra(1722, QStringLiteral("invalid number"));
    return v;
}

} // namespace nexar::oracle
