#include "platform/db/oracle/Formats.h"

#include "platform/core/DateTime.h"
#include "platform/db/oracle/Errors.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace nexar::db::oracle {

namespace {

const char* const kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                               "MAY",       "JUNE",     "JULY",     "AUGUST",
                               "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};

enum class El {
    Literal,
    DD,
    MM,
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
    MON,
    MONTH,
    AMPM,
    FM
};

struct Element {
    El kind;
    QString literal;
    QByteArray literalUtf8;
};

using Elements = std::vector<Element>;

// Splits a date format model into its elements, longest names first.
Elements parseDateElements(const QString& format) {
    static const std::pair<const char*, El> names[] = {
        {"HH24", El::HH24},   {"HH12", El::HH12}, {"YYYY", El::YYYY}, {"RRRR", El::RRRR},
        {"MONTH", El::MONTH}, {"MON", El::MON},   {"YYY", El::YYY},   {"A.M.", El::AMPM},
        {"P.M.", El::AMPM},   {"DD", El::DD},     {"MM", El::MM},     {"YY", El::YY},
        {"RR", El::RR},       {"HH", El::HH12},   {"MI", El::MI},     {"SS", El::SS},
        {"AM", El::AMPM},     {"PM", El::AMPM},   {"FM", El::FM},     {"Y", El::Y}};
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
            if (up.mid(i, n.size()) == n) {
                out.push_back({kind, {}, {}});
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

// Reports format one or two models for every row: parse each text once. Few distinct models
// exist, so a short most-recently-used list is enough; a model that fails to parse is not kept.
template <typename Model, Model (*Parse)(const QString&)>
std::shared_ptr<const Model> parsedModel(const QString& format) {
    constexpr std::size_t kKept = 16;
    thread_local std::vector<std::pair<QString, std::shared_ptr<const Model>>> recent;
    for (std::size_t i = 0; i < recent.size(); ++i) {
        if (recent[i].first == format) {
            if (i > 0)
                std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(i),
                            recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return recent.front().second;
        }
    }
    auto parsed = std::make_shared<const Model>(Parse(format));
    if (recent.size() == kKept)
        recent.pop_back();
    recent.insert(recent.begin(), {format, parsed});
    return parsed;
}

std::shared_ptr<const Elements> dateElements(const QString& format) {
    return parsedModel<Elements, parseDateElements>(format);
}

// A number format model taken apart: what formatNumber needs besides the value.
struct NumberModel {
    bool fm = false;
    QString f;        // upper case, FM removed
    int point = -1;   // of '.' or 'D' in f
    QString intPart;  // before the point
    QString fracPart; // after it
    int digitSlots = 0;
};

NumberModel parseNumberModel(const QString& format) {
    NumberModel m;
    m.f = format.toUpper();
    if (m.f.startsWith(QLatin1String("FM"))) {
        m.fm = true;
        m.f.remove(0, 2);
    }
    m.point = std::max(m.f.indexOf(QLatin1Char('.')), m.f.indexOf(QLatin1Char('D')));
    m.intPart = m.point < 0 ? m.f : m.f.left(m.point);
    m.fracPart = m.point < 0 ? QString() : m.f.mid(m.point + 1);
    for (QChar c : m.intPart)
        if (c != QLatin1Char('9') && c != QLatin1Char('0') && c != QLatin1Char(',') &&
            c != QLatin1Char('G'))
            raiseOra(1481, QStringLiteral("invalid number format model"));
    for (QChar c : m.fracPart)
        if (c != QLatin1Char('9') && c != QLatin1Char('0'))
            raiseOra(1481, QStringLiteral("invalid number format model"));
    if (m.f.isEmpty())
        raiseOra(1481, QStringLiteral("invalid number format model"));
    for (QChar c : m.intPart)
        m.digitSlots += (c == QLatin1Char('9') || c == QLatin1Char('0')) ? 1 : 0;
    return m;
}

void put(QString& out, char c) {
    out += QLatin1Char(c);
}
void put(QByteArray& out, char c) {
    out += c;
}
void putLatin1(QString& out, const char* text, qsizetype size) {
    out += QLatin1String(text, size);
}
void putLatin1(QByteArray& out, const char* text, qsizetype size) {
    out.append(text, size);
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

// Calendar parts of a day count, as datetime::toDateTime gives them, without building a QDateTime.
struct DateParts {
    int year, month, day, hour, minute, second;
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
    return p;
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
        case El::MM:
            appendPadded(out, d.month, 2, fm);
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
        case El::MON:
            putLatin1(out, kMonths[d.month - 1], 3);
            break;
        case El::MONTH: {
            const qsizetype size = qstrlen(kMonths[d.month - 1]);
            putLatin1(out, kMonths[d.month - 1], size);
            for (qsizetype k = size; !fm && k < 9; ++k)
                put(out, ' ');
            break;
        }
        case El::AMPM:
            putLatin1(out, d.hour < 12 ? "AM" : "PM", 2);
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

QString numberText(double value) {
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
    return value < 0 ? QLatin1Char('-') + s : s;
}

QString formatNumber(double value, const QString& format) {
    const std::shared_ptr<const NumberModel> model =
        parsedModel<NumberModel, parseNumberModel>(format);
    const bool fm = model->fm;
    const QString& f = model->f;
    const int point = model->point;
    const QString& intPart = model->intPart;
    const QString& fracPart = model->fracPart;

    const int fracDigits = static_cast<int>(fracPart.size());
    // whole values, the usual case, skip the general decimal conversion
    const double magnitude = std::fabs(value);
    const QString digits = fracDigits == 0 && magnitude < 1e15 && magnitude == std::trunc(magnitude)
                               ? QString::number(static_cast<qint64>(magnitude))
                               : QString::number(magnitude, 'f', fracDigits);
    const int dot = digits.indexOf(QLatin1Char('.'));
    QString intDigits = dot < 0 ? digits : digits.left(dot);
    const QString fracText = dot < 0 ? QString() : digits.mid(dot + 1);
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    const bool negative =
        value < 0 && (intDigits.size() > 0 || fracText.count(QLatin1Char('0')) != fracText.size());

    const int digitSlots = model->digitSlots;
    const int width = static_cast<int>(f.size()) + 1;
    if (intDigits.size() > digitSlots)
        return QString(width, QLatin1Char('#'));
    if (intDigits.isEmpty() && point < 0 && digitSlots > 0)
        intDigits = QStringLiteral("0");

    // integer part from the right; a '0' forces zeros from its position leftwards onwards
    const int firstZero = intPart.indexOf(QLatin1Char('0'));
    QString body;
    int d = static_cast<int>(intDigits.size()) - 1;
    bool started = false;
    for (int i = static_cast<int>(intPart.size()) - 1; i >= 0; --i) {
        const QChar c = intPart[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('G')) {
            const bool more = d >= 0 || (firstZero >= 0 && i > firstZero);
            body.prepend(more ? QLatin1Char(',') : QLatin1Char(' '));
            continue;
        }
        if (d >= 0) {
            body.prepend(intDigits[d--]);
            started = true;
        } else if (firstZero >= 0 && i >= firstZero) {
            body.prepend(QLatin1Char('0'));
            started = true;
        } else {
            body.prepend(QLatin1Char(' '));
        }
    }
    Q_UNUSED(started);
    if (point >= 0) {
        QString frac = fracText;
        if (fm) {
            // FM drops trailing zeros that only a '9' asked for
            int keep = static_cast<int>(frac.size());
            while (keep > 0 && frac[keep - 1] == QLatin1Char('0') &&
                   fracPart[keep - 1] == QLatin1Char('9'))
                --keep;
            frac = frac.left(keep);
        }
        body += QLatin1Char('.') + frac;
    }
    // the sign sits just before the first character written
    int firstNonBlank = 0;
    while (firstNonBlank < body.size() && body[firstNonBlank] == QLatin1Char(' '))
        ++firstNonBlank;
    body.insert(firstNonBlank, negative ? QLatin1Char('-') : QLatin1Char(' '));
    if (fm)
        body = body.trimmed();
    return body;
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

double parseDate(const QString& text, const QString& format) {
    // the clock is read only when the format leaves the year or month out (a time-zone look-up)
    std::optional<QDate> todayRead;
    auto today = [&todayRead] {
        if (!todayRead)
            todayRead = QDate::currentDate();
        return *todayRead;
    };
    std::optional<int> year, month;
    int day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, hasAmPm = false;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i].isSpace())
        ++i;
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
            if (c < u'0' || c > u'9') // a digit of another script: as QString::toInt reads it
                return text.mid(start, i - start).toInt();
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const std::shared_ptr<const Elements> elements = dateElements(format);
    for (const Element& e : *elements) {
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
            break;
        case El::MM:
            month = number(2);
            break;
        case El::YYYY:
        case El::RRRR: {
            const int start = i;
            int v = number(4);
            if (e.kind == El::RRRR && i - start <= 2)
                v += v < 50 ? 2000 : 1900;
            year = v;
            break;
        }
        case El::YYY:
            year = today().year() / 1000 * 1000 + number(3);
            break;
        case El::YY:
            year = today().year() / 100 * 100 + number(2);
            break;
        case El::Y:
            year = today().year() / 10 * 10 + number(1);
            break;
        case El::RR: {
            const int start = i;
            const int v = number(4);
            year = i - start <= 2 ? (v < 50 ? 2000 + v : 1900 + v) : v;
            break;
        }
        case El::HH24:
            hour = number(2);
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
            bool found = false;
            for (int m = 0; m < 12 && !found; ++m) {
                const QString full = QString::fromLatin1(kMonths[m]);
                for (const QString& candidate : {full, full.left(3)}) {
                    if (text.mid(i, candidate.size()).toUpper() == candidate) {
                        month = m + 1;
                        i += static_cast<int>(candidate.size());
                        found = true;
                        break;
                    }
                }
            }
            if (!found)
                raiseOra(1843, QStringLiteral("not a valid month"));
            break;
        }
        case El::AMPM: {
            const QString word = text.mid(i, 2).toUpper();
            if (word != QLatin1String("AM") && word != QLatin1String("PM"))
                raiseOra(1855, QStringLiteral("AM/A.M. or PM/P.M. required"));
            hasAmPm = true;
            pm = word == QLatin1String("PM");
            i += 2;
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
    const int y = year ? *year : today().year();
    const int m = month ? *month : today().month();
    if (m < 1 || m > 12)
        raiseOra(1843, QStringLiteral("not a valid month"));
    if (y < 1 || y > 9999)
        raiseOra(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
    if (day < 1 || day > QDate(y, m, 1).daysInMonth())
        raiseOra(1847, QStringLiteral("day of month must be between 1 and last day of month"));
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

} // namespace nexar::db::oracle
