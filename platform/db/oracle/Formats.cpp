#include "platform/db/oracle/Formats.h"

#include "platform/core/DateTime.h"
#include "platform/db/oracle/Errors.h"

#include <QDate>
#include <cmath>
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
};

// Splits a date format model into its elements, longest names first.
std::vector<Element> dateElements(const QString& format) {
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
            out.push_back({El::Literal, format.mid(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        if (!c.isLetterOrNumber()) {
            out.push_back({El::Literal, QString(format[i])});
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& [name, kind] : names) {
            const QLatin1String n(name);
            if (up.mid(i, n.size()) == n) {
                out.push_back({kind, {}});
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

QString padded(int value, int width, bool fm) {
    return fm ? QString::number(value)
              : QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

QString numberText(double value) {
    if (std::isnan(value) || std::isinf(value))
        return value < 0 ? QStringLiteral("-~") : QStringLiteral("~");
    if (value == 0)
        return QStringLiteral("0");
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
    QString f = format.toUpper();
    bool fm = false;
    if (f.startsWith(QLatin1String("FM"))) {
        fm = true;
        f.remove(0, 2);
    }
    const int point = std::max(f.indexOf(QLatin1Char('.')), f.indexOf(QLatin1Char('D')));
    const QString intPart = point < 0 ? f : f.left(point);
    const QString fracPart = point < 0 ? QString() : f.mid(point + 1);
    for (QChar c : intPart)
        if (c != QLatin1Char('9') && c != QLatin1Char('0') && c != QLatin1Char(',') &&
            c != QLatin1Char('G'))
            raiseOra(1481, QStringLiteral("invalid number format model"));
    for (QChar c : fracPart)
        if (c != QLatin1Char('9') && c != QLatin1Char('0'))
            raiseOra(1481, QStringLiteral("invalid number format model"));
    if (f.isEmpty())
        raiseOra(1481, QStringLiteral("invalid number format model"));

    const int fracDigits = static_cast<int>(fracPart.size());
    const QString digits = QString::number(std::fabs(value), 'f', fracDigits);
    const int dot = digits.indexOf(QLatin1Char('.'));
    QString intDigits = dot < 0 ? digits : digits.left(dot);
    const QString fracText = dot < 0 ? QString() : digits.mid(dot + 1);
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    const bool negative =
        value < 0 && (intDigits.size() > 0 || fracText.count(QLatin1Char('0')) != fracText.size());

    int digitSlots = 0;
    for (QChar c : intPart)
        digitSlots += (c == QLatin1Char('9') || c == QLatin1Char('0')) ? 1 : 0;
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
    const QDateTime dt = datetime::toDateTime(datetime::roundToSeconds(days));
    const QDate d = dt.date();
    const QTime t = dt.time();
    bool fm = false;
    QString out;
    for (const Element& e : dateElements(format)) {
        switch (e.kind) {
        case El::Literal:
            out += e.literal;
            break;
        case El::FM:
            fm = !fm;
            break;
        case El::DD:
            out += padded(d.day(), 2, fm);
            break;
        case El::MM:
            out += padded(d.month(), 2, fm);
            break;
        case El::YYYY:
        case El::RRRR:
            out += padded(d.year(), 4, fm);
            break;
        case El::YYY:
            out += padded(d.year() % 1000, 3, fm);
            break;
        case El::YY:
        case El::RR:
            out += padded(d.year() % 100, 2, fm);
            break;
        case El::Y:
            out += QString::number(d.year() % 10);
            break;
        case El::HH24:
            out += padded(t.hour(), 2, fm);
            break;
        case El::HH12:
            out += padded(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2, fm);
            break;
        case El::MI:
            out += padded(t.minute(), 2, fm);
            break;
        case El::SS:
            out += padded(t.second(), 2, fm);
            break;
        case El::MON:
            out += QString::fromLatin1(kMonths[d.month() - 1]).left(3);
            break;
        case El::MONTH: {
            const QString m = QString::fromLatin1(kMonths[d.month() - 1]);
            out += fm ? m : m.leftJustified(9, QLatin1Char(' '));
            break;
        }
        case El::AMPM:
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        }
    }
    return out;
}

double parseDate(const QString& text, const QString& format) {
    const QDate today = QDate::currentDate();
    int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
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
        return text.mid(start, i - start).toInt();
    };
    for (const Element& e : dateElements(format)) {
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
            year = number(4);
            if (e.kind == El::RRRR && i - start <= 2)
                year += year < 50 ? 2000 : 1900;
            break;
        }
        case El::YYY:
            year = today.year() / 1000 * 1000 + number(3);
            break;
        case El::YY:
            year = today.year() / 100 * 100 + number(2);
            break;
        case El::Y:
            year = today.year() / 10 * 10 + number(1);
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
    if (month < 1 || month > 12)
        raiseOra(1843, QStringLiteral("not a valid month"));
    if (year < 1 || year > 9999)
        raiseOra(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
    if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        raiseOra(1847, QStringLiteral("day of month must be between 1 and last day of month"));
    return datetime::fromParts(year, month, day, hour, minute, second);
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
