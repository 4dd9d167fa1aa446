/*
 * Formats doubles as text by an Oracle-style number format model, and reads text back by the same
 * model. Each format is upper-cased and taken apart into a NumberModel, which is cached per thread
 * by parsedModel. parseShortest, parseRomanOrHex, parseEnds and parseDigits run in that order,
 * each settling the kind or stripping the elements it knows. formatNumber and parseNumber then
 * choose a path by the model's kind, and NumberNls supplies the decimal, group and currency
 * characters. Bad models raise ORA-01481, unreadable text raises ORA-01722 and bad NLS strings
 * raise ORA-12702.
 */
#include "platform/oracle/functions/NumberFormat.h"

#include "platform/oracle/Errors.h"
#include "platform/oracle/functions/ModelCache.h"

#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <optional>

namespace nexar::oracle {

namespace {

// A number format model taken apart: what formatting and reading a number need besides the value.
struct NumberModel {
    enum class Kind { Fixed, Hex, Roman, Shortest };
    enum class Sign { Blank, LeadingS, TrailingS, TrailingMI, Brackets };
    enum class Currency { None, Dollar, Local, Iso, Dual };
    Kind kind = Kind::Fixed;
    // FM: drops the padding blanks, and the blank that stands for a positive sign.
    bool fm = false;
    bool blankZero = false;  // B
    bool scientific = false; // EEEE, TME
    bool lower = false;      // rn, xx
    bool zeroLead = false;   // 0X: zeros instead of the leading blank
    Sign sign = Sign::Blank;
    Currency currency = Currency::None;
    bool currencyLast = false;
    QChar point;      // '.', 'D' or none
    QString intPart;  // '9', '0', ',' and 'G', before the point (and the digits after V)
    QString fracPart; // '9' and '0', after it
    int shift = 0;    // digits after V: the value is multiplied by ten to that power
    // For fixed models, the count of '9' and '0' slots in intPart. For hex models, the full length
    // of the 0…X pattern.
    int digitSlots = 0;
    // For example "999.99" gives 3 + 1 + 2 characters plus one sign position, so 7; PR counts two
    // positions and '$' one more.
    int width = 0; // of the fixed-point text before FM trims it, without a currency symbol
};

// Reached wherever the model text breaks a rule; callers rely on it never returning.
[[noreturn]] void invalidNumberModel() {
    raiseOra(1481, QStringLiteral("invalid number format model"));
}

bool isDigitSlot(QChar c) {
    return c == QLatin1Char('9') || c == QLatin1Char('0');
}

// TM, TM9, TME: nothing else may come before or after.
bool parseShortest(const QString& f, NumberModel& m) {
    // Returns false when the text doesn't start with TM, so other kinds are tried. "TM" followed
    // by anything but nothing, "9" or "E" is an error. FM is still present here, so "FMTM" does
    // not match and later fails in parseDigits.
    if (!f.startsWith(QLatin1String("TM")))
        return false;
    const QStringView rest = QStringView(f).mid(2);
    if (!rest.isEmpty() && rest != QLatin1String("9") && rest != QLatin1String("E"))
        invalidNumberModel();
    m.kind = NumberModel::Kind::Shortest;
    m.scientific = rest == QLatin1String("E");
    return true;
}

// RN or rn alone; X digits after zeros only.
bool parseRomanOrHex(const QString& f, const QString& original, NumberModel& m) {
    // f is upper-cased and may have lost an FM prefix, so this is f's offset in the caller's text.
    // The letter case is read there: "FMrn" gives at = 2 and a lower-case 'r'.
    const qsizetype at = original.size() - f.size();
    if (f == QLatin1String("RN")) {
        m.kind = NumberModel::Kind::Roman;
        m.lower = original[at].isLower();
        return true;
    }
    // Every character before the first X must be '0' and every one from it on must be 'X'. "00XX"
    // gives zeroLead and 4 slots; "X0X" is rejected.
    const qsizetype x = f.indexOf(QLatin1Char('X'));
    if (x < 0)
        return false;
    for (qsizetype i = 0; i < f.size(); ++i)
        if (f[i] != (i < x ? QLatin1Char('0') : QLatin1Char('X')))
            invalidNumberModel();
    m.kind = NumberModel::Kind::Hex;
    m.zeroLead = x > 0;
    m.digitSlots = static_cast<int>(f.size());
    m.lower = original[at + x].isLower();
    return true;
}

// A model holds at most one sign element, so "S999MI" raises here on the MI.
void setSign(NumberModel& m, NumberModel::Sign sign) {
    if (m.sign != NumberModel::Sign::Blank)
        invalidNumberModel();
    m.sign = sign;
}

// A model holds at most one currency element; any letter other than '$', 'L' or 'C' reaching here
// is 'U', the dual currency.
void setCurrency(NumberModel& m, QChar c, bool last) {
    if (m.currency != NumberModel::Currency::None)
        invalidNumberModel();
    m.currency = c == QLatin1Char('$')   ? NumberModel::Currency::Dollar
                 : c == QLatin1Char('L') ? NumberModel::Currency::Local
                 : c == QLatin1Char('C') ? NumberModel::Currency::Iso
                                         : NumberModel::Currency::Dual;
    m.currencyLast = last;
}

// The elements that stand before the digits (S, B, $, L, C, U) and after them (MI, PR, S, L, C,
// U, EEEE), taken off f.
void parseEnds(QString& f, NumberModel& m) {
    // Strips S, one B and $, L, C, U from the front, stopping at the first other character. A
    // second B stops the loop and stays in f, where parseDigits rejects it.
    while (!f.isEmpty()) {
        const QChar c = f.front();
        if (c == QLatin1Char('S'))
            setSign(m, NumberModel::Sign::LeadingS);
        else if (c == QLatin1Char('B') && !m.blankZero)
            m.blankZero = true;
        else if (QStringLiteral("$LCU").contains(c))
            setCurrency(m, c, false);
        else
            break;
        f.remove(0, 1);
    }
    // Takes MI, PR, S, L, C and U off the back as often as they appear; repeats are caught by
    // setSign and setCurrency.
    for (bool more = true; more && !f.isEmpty();) {
        if (f.endsWith(QLatin1String("MI"))) {
            setSign(m, NumberModel::Sign::TrailingMI);
            f.chop(2);
        } else if (f.endsWith(QLatin1String("PR"))) {
            setSign(m, NumberModel::Sign::Brackets);
            f.chop(2);
        } else if (f.endsWith(QLatin1Char('S'))) {
            setSign(m, NumberModel::Sign::TrailingS);
            f.chop(1);
        } else if (QStringLiteral("LCU").contains(f.back())) {
            setCurrency(m, f.back(), true);
            f.chop(1);
        } else {
            more = false;
        }
    }
    // Tested only after the trailing signs and currency are gone, so EEEE must stand just before
    // them.
    if (f.endsWith(QLatin1String("EEEE"))) {
        m.scientific = true;
        f.chop(4);
    }
    // '$' may stand anywhere among the digits
    if (const qsizetype dollar = f.indexOf(QLatin1Char('$')); dollar >= 0) {
        setCurrency(m, QLatin1Char('$'), false);
        f.remove(dollar, 1);
    }
}

void parseDigits(QString f, NumberModel& m) {
    // V: shift is the number of characters after it, and they may only be '9' or '0'. "99V99"
    // gives shift 2 and leaves "9999". V is not allowed with EEEE or with a decimal point.
    if (const qsizetype v = f.indexOf(QLatin1Char('V')); v >= 0) {
        m.shift = static_cast<int>(f.size() - v - 1);
        f.remove(v, 1);
        for (qsizetype i = v; i < f.size(); ++i)
            if (!isDigitSlot(f[i]))
                invalidNumberModel();
        if (m.scientific)
            invalidNumberModel();
    }
    // Picks whichever of '.' and 'D' appears. If both appear, the later one is the point and the
    // earlier stays in intPart, where the loop below rejects it.
    const qsizetype point = std::max(f.indexOf(QLatin1Char('.')), f.indexOf(QLatin1Char('D')));
    if (point >= 0) {
        if (m.shift > 0)
            invalidNumberModel();
        m.point = f[point];
    }
    m.intPart = point < 0 ? f : f.left(point);
    m.fracPart = point < 0 ? QString() : f.mid(point + 1);
    // A group separator may not lead the digits, and a scientific model may have none at all.
    if (m.intPart.startsWith(QLatin1Char(',')) || m.intPart.startsWith(QLatin1Char('G')))
        invalidNumberModel();
    for (QChar c : m.intPart) {
        if (isDigitSlot(c))
            ++m.digitSlots;
        else if (m.scientific || (c != QLatin1Char(',') && c != QLatin1Char('G')))
            invalidNumberModel();
    }
    for (QChar c : m.fracPart)
        if (!isDigitSlot(c))
            invalidNumberModel();
    // Needs at least one digit slot or a point, so a model reduced to "S" or "$" alone raises.
    if (m.digitSlots + m.fracPart.size() == 0 && m.point.isNull())
        invalidNumberModel();
    if (m.scientific && m.digitSlots == 0)
        invalidNumberModel();
    m.width = static_cast<int>(m.intPart.size() + (point < 0 ? 0 : 1 + m.fracPart.size())) +
              (m.sign == NumberModel::Sign::Brackets ? 2 : 1) +
              (m.currency == NumberModel::Currency::Dollar ? 1 : 0);
}

// TM is checked before FM is stripped, while Roman and hex come after it, so "FMRN" and "FMXX" are
// valid but "FMTM" is not.
NumberModel parseNumberModel(const QString& format) {
    NumberModel m;
    QString f = format.toUpper();
    if (parseShortest(f, m))
        return m;
    if (f.startsWith(QLatin1String("FM"))) {
        m.fm = true;
        f.remove(0, 2);
    }
    if (parseRomanOrHex(f, format, m))
        return m;
    parseEnds(f, m);
    parseDigits(f, m);
    return m;
}

// The cache keeps up to 16 formats per thread. A format that fails to parse throws before anything
// is stored.
std::shared_ptr<const NumberModel> numberModel(const QString& format) {
    return parsedModel<NumberModel, parseNumberModel>(format);
}

// A territory's currency as Oracle's locale data gives it (Globalization Support Guide,
// territory definitions).
const std::pair<const char*, const char*> kIsoCurrencies[] = {
    {"AMERICA", "USD"},  {"ARGENTINA", "ARS"}, {"BRAZIL", "BRL"},         {"CANADA", "CAD"},
    {"CHILE", "CLP"},    {"COLOMBIA", "COP"},  {"FRANCE", "EUR"},         {"GERMANY", "EUR"},
    {"ITALY", "EUR"},    {"MEXICO", "MXN"},    {"PARAGUAY", "PYG"},       {"PERU", "PEN"},
    {"PORTUGAL", "EUR"}, {"SPAIN", "EUR"},     {"UNITED KINGDOM", "GBP"}, {"URUGUAY", "UYU"},
    {"VENEZUELA", "VES"}};

// Room Oracle keeps for the local and the dual currency symbol ahead of the digits.
constexpr int kCurrencyField = 10;

QString currencyText(const NumberModel& m, const NumberNls& nls) {
    switch (m.currency) {
    case NumberModel::Currency::None:
        return {};
    case NumberModel::Currency::Dollar:
        return QStringLiteral("$");
    case NumberModel::Currency::Local:
        return nls.currency;
    case NumberModel::Currency::Iso:
        return nls.isoCurrency;
    case NumberModel::Currency::Dual:
        return nls.dualCurrency;
    }
    return {};
}

// L and U reserve at least kCurrencyField characters unless FM is set, so a one-letter local
// symbol takes 10. '$' and C take their own length.
int currencyWidth(const NumberModel& m, const NumberNls& nls) {
    const auto size = static_cast<int>(currencyText(m, nls).size());
    const bool padded =
        m.currency == NumberModel::Currency::Local || m.currency == NumberModel::Currency::Dual;
    return padded && !m.fm ? std::max(size, kCurrencyField) : size;
}

// A value that doesn't fit becomes '#' over the whole width: "999" gives "####".
QString overflow(const NumberModel& m, const NumberNls& nls) {
    return QString(m.width + currencyWidth(m, nls), QLatin1Char('#'));
}

// What comes before the digits: blanks (unless FM), the sign and a leading currency symbol.
void appendLead(QString& out, const NumberModel& m, const NumberNls& nls, QStringView blanks,
                bool negative) {
    // For a leading L or U, blanks fill the currency field ahead of the sign: a one-letter symbol
    // gets 9 blanks.
    if (m.currency != NumberModel::Currency::None && !m.currencyLast && !m.fm)
        out += QString(currencyWidth(m, nls) - currencyText(m, nls).size(), QLatin1Char(' '));
    // blanks are the unused digit positions, moved in front of the sign so that the sign sits
    // against the digits.
    if (!m.fm)
        out += blanks;
    // With no sign element, a negative value shows '-' and a positive one a blank, which FM drops.
    // S always writes '+' or '-'. PR writes '<' or a blank, and the trailing signs write nothing
    // here.
    switch (m.sign) {
    case NumberModel::Sign::Blank:
        if (negative || !m.fm)
            out += QLatin1Char(negative ? '-' : ' ');
        break;
    case NumberModel::Sign::LeadingS:
        out += QLatin1Char(negative ? '-' : '+');
        break;
    case NumberModel::Sign::Brackets:
        if (negative || !m.fm)
            out += QLatin1Char(negative ? '<' : ' ');
        break;
    default:
        break;
    }
    if (m.currency != NumberModel::Currency::None && !m.currencyLast)
        out += currencyText(m, nls);
}

// What comes after them: a trailing currency symbol and sign.
void appendTail(QString& out, const NumberModel& m, const NumberNls& nls, bool negative) {
    if (m.currency != NumberModel::Currency::None && m.currencyLast)
        out += currencyText(m, nls);
    // TrailingS always writes a character, while MI and PR write a blank for positives only
    // without FM.
    if (m.sign == NumberModel::Sign::TrailingS)
        out += QLatin1Char(negative ? '-' : '+');
    else if (m.sign == NumberModel::Sign::TrailingMI && (negative || !m.fm))
        out += QLatin1Char(negative ? '-' : ' ');
    else if (m.sign == NumberModel::Sign::Brackets && (negative || !m.fm))
        out += QLatin1Char(negative ? '>' : ' ');
}

QString signedText(const NumberModel& m, const NumberNls& nls, QStringView blanks, QStringView body,
                   bool negative) {
    QString out;
    out.reserve(blanks.size() + body.size() + 16);
    appendLead(out, m, nls, blanks, negative);
    out += body;
    appendTail(out, m, nls, negative);
    return out;
}

// Mantissa and exponent of |value| with fracDigits decimals: "1.23", 2. Oracle writes at least
// two exponent digits.
QString scientificText(double magnitude, int fracDigits, bool trimZeros) {
    const QString e = QString::number(magnitude, 'e', fracDigits);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(ePos);
    if (trimZeros && mantissa.contains(QLatin1Char('.'))) {
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
    }
    const int exponent = magnitude == 0 ? 0 : e.mid(ePos + 1).toInt();
    return mantissa + (exponent < 0 ? QLatin1String("E-") : QLatin1String("E+")) +
           QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
}

QString formatScientific(double value, const NumberModel& m, const NumberNls& nls) {
    // The decimals come from the model: "9.99EEEE" on 1234.5 gives "1.23E+03". It is led by one
    // blank per digit slot and a sign blank, so "  1.23E+03".
    QString body = scientificText(std::fabs(value), static_cast<int>(m.fracPart.size()), false);
    if (m.point == QLatin1Char('D'))
        body.replace(QLatin1Char('.'), nls.decimal);
    // Only a zero mantissa starts with '0', so a negative zero prints without '-'.
    const bool negative = value < 0 && body.front() != QLatin1Char('0');
    return signedText(m, nls, QString(m.digitSlots, QLatin1Char(' ')), body, negative);
}

QString formatShortest(double value, const NumberModel& m) {
    // TM and TM9 give numberText up to 64 characters. TME, or longer text, switches to scientific
    // form with 15 significant digits and trailing zeros trimmed: 1e100 has 101 digits under TM
    // and becomes "1E+100".
    if (!m.scientific) {
        QString text = numberText(value);
        // TM9 turns to scientific notation past 64 characters
        if (text.size() <= 64)
            return text;
    }
    if (std::isnan(value) || std::isinf(value))
        return numberText(value);
    const QString text = scientificText(std::fabs(value), 14, true);
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString formatHex(double value, const NumberModel& m) {
    const double rounded = std::round(value);
    const int digits = m.digitSlots;
    const QString fill(digits + 1, QLatin1Char('#'));
    // Negative values, NaN (which fails the >= test), values of 16^digits or more, and values past
    // the 64-bit cast all give digits + 1 '#'. For "XX", 255 gives " FF" and 256 gives "###".
    if (!(rounded >= 0) || rounded >= std::pow(16.0, digits) || rounded >= 18446744073709551616.0)
        return fill;
    QString hex = QString::number(static_cast<quint64>(rounded), 16);
    if (!m.lower)
        hex = hex.toUpper();
    // A leading 0 fills all slots with zeros and keeps no blank: "0XX" on 255 gives "0FF".
    if (m.zeroLead)
        return QString(digits - hex.size(), QLatin1Char('0')) + hex;
    return m.fm ? hex : QString(digits + 1 - hex.size(), QLatin1Char(' ')) + hex;
}

QString formatRoman(double value, const NumberModel& m) {
    constexpr int kWidth = 15;
    const double rounded = std::round(value);
    // Only 1 to 3999 after rounding can be written; any other value gives 15 '#'.
    if (!(rounded >= 1 && rounded <= 3999))
        return QString(kWidth, QLatin1Char('#'));
    static const std::pair<int, const char*> numerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    auto n = static_cast<int>(rounded);
    QString text;
    // Greedy subtraction of the largest value that fits: 1994 takes M, CM, XC and IV to give
    // "MCMXCIV". The result is right-aligned in 15 columns unless FM is set.
    for (const auto& [amount, letters] : numerals)
        for (; n >= amount; n -= amount)
            text += QLatin1String(letters);
    if (m.lower)
        text = text.toLower();
    return m.fm ? text : QString(kWidth - text.size(), QLatin1Char(' ')) + text;
}

QString formatFixed(double value, const NumberModel& m, const NumberNls& nls) {
    const bool hasPoint = !m.point.isNull();
    const QString& intPart = m.intPart;
    const QString& fracPart = m.fracPart;
    // V scales the value before rounding: "99V9" on 1.23 formats 12.3, which prints "12".
    if (m.shift > 0)
        value *= std::pow(10.0, m.shift);
    if (std::isnan(value) || std::isinf(value))
        return overflow(m, nls);

    const int fracDigits = static_cast<int>(fracPart.size());
    // whole values, the usual case, skip the general decimal conversion
    const double magnitude = std::fabs(value);
    // The fast path covers models without decimals and whole values below 1e15. Anything else is
    // rounded to the model's number of decimals as fixed-point text.
    const QString digits = fracDigits == 0 && magnitude < 1e15 && magnitude == std::trunc(magnitude)
                               ? QString::number(static_cast<qint64>(magnitude))
                               : QString::number(magnitude, 'f', fracDigits);
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    QString intDigits = dot < 0 ? digits : digits.left(dot);
    const QString fracText = dot < 0 ? QString() : digits.mid(dot + 1);
    // A zero integer part counts as no digits, so 0.5 under "9.9" prints as ".5" unless a '0' slot
    // or a missing point forces the zero.
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    // zero means the rounded text is all zeros. -0.001 under "9.99" is therefore not negative and
    // gives "  .00".
    const bool zero = intDigits.isEmpty() && fracText.count(QLatin1Char('0')) == fracText.size();
    const bool negative = value < 0 && !zero;

    // More integer digits than slots overflows: 1000 under "999" gives "####".
    if (intDigits.size() > m.digitSlots)
        return overflow(m, nls);
    // Under B, a zero is blanked over the full width, or is empty with FM.
    if (m.blankZero && zero) // B: a zero is all blanks
        return m.fm ? QString() : QString(m.width + currencyWidth(m, nls), QLatin1Char(' '));
    // Without a point, a zero still shows its last digit: 0 under "999" gives "   0".
    if (intDigits.isEmpty() && !hasPoint && m.digitSlots > 0)
        intDigits = QStringLiteral("0");

    // integer part from the right; a '0' forces zeros from its position leftwards onwards, but B
    // leaves a zero integer part blank
    const qsizetype firstZero =
        m.blankZero && intDigits.isEmpty() ? -1 : intPart.indexOf(QLatin1Char('0'));
    const auto places = static_cast<int>(intPart.size());
    QString body(places, Qt::Uninitialized);
    QChar* slot = body.data();
    int d = static_cast<int>(intDigits.size()) - 1;
    // Fills slots right to left. A separator prints (',' as written, G as the NLS group character)
    // only while digits or forced zeros remain to its left, and otherwise prints a blank. 12 under
    // "9,999" fills "   12", and the output is "    12".
    for (int i = places - 1; i >= 0; --i) {
        const QChar c = intPart[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('G')) {
            const bool more = d >= 0 || (firstZero >= 0 && i > firstZero);
            slot[i] = !more ? QChar(QLatin1Char(' ')) : (c == QLatin1Char('G') ? nls.group : c);
        } else if (d >= 0) {
            slot[i] = intDigits[d--];
        } else {
            slot[i] = QLatin1Char(firstZero >= 0 && i >= firstZero ? '0' : ' ');
        }
    }
    // the sign (and currency) sit just before the first character written
    int firstNonBlank = 0;
    while (firstNonBlank < places && slot[firstNonBlank] == QLatin1Char(' '))
        ++firstNonBlank;
    QString out;
    out.reserve(m.width + 12);
    appendLead(out, m, nls, QStringView(body).left(firstNonBlank), negative);
    out.append(slot + firstNonBlank, places - firstNonBlank);
    if (hasPoint) {
        out += m.point == QLatin1Char('D') ? nls.decimal : QChar(QLatin1Char('.'));
        // Trailing zeros are trimmed only where the slot is '9'; a '0' slot keeps its zero. Under
        // "FM9.90", 1.5 gives "1.50".
        qsizetype keep = fracText.size();
        // FM drops trailing zeros that only a '9' asked for
        while (m.fm && keep > 0 && fracText[keep - 1] == QLatin1Char('0') &&
               fracPart[keep - 1] == QLatin1Char('9'))
            --keep;
        out.append(fracText.constData(), keep);
    }
    appendTail(out, m, nls, negative);
    return out;
}

} // namespace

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
    // Qt's 14-decimal exponent form gives 15 significant digits; the point is removed and trailing
    // zeros are trimmed to get the bare mantissa. 1234.5 gives mantissa "12345", exponent 3 and 4
    // integer digits, so "1234.5". 0.000123 gives ".000123", with no zero before the point.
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

std::optional<NumericCharacters> numericCharacters(const QString& value) {
    // Exactly two different characters, the decimal first and the group second; digits and sign
    // characters are refused. ",." makes ',' the decimal and '.' the group character.
    if (value.size() != 2 || value[0] == value[1])
        return std::nullopt;
    for (QChar c : value)
        if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
            c == QLatin1Char('<') || c == QLatin1Char('>'))
            return std::nullopt;
    return NumericCharacters{value[0], value[1]};
}

std::optional<QString> isoCurrencyOf(const QString& territory) {
    // Territory names match after trimming and upper-casing; "germany" gives "EUR". Unknown names
    // give nullopt.
    const QString name = territory.trimmed().toUpper();
    for (const auto& [country, code] : kIsoCurrencies)
        if (name == QLatin1String(country))
            return QString::fromLatin1(code);
    return std::nullopt;
}

std::vector<std::pair<QString, QString>> nlsParameterList(const QString& nls) {
    // NAME = 'value' or NAME = value, blanks around and between; a bare value runs to the next
    // NAME = or the end
    static const QRegularExpression pair(QStringLiteral(
        R"(\s*([A-Za-z_]+)\s*=\s*(?:'([^']*)'|([^'=\s](?:[^'=]*?[^'=\s])?))\s*(?=$|[A-Za-z_]+\s*=))"));
    std::vector<std::pair<QString, QString>> out;
    qsizetype at = 0;
    // Each match is anchored at the current offset. No match, or an empty one, raises, so the loop
    // always advances and a string of only blanks is refused; an empty string gives no pairs. A
    // quoted value is kept as written, blanks included. "NLS_NUMERIC_CHARACTERS = ',.'
    // NLS_CURRENCY = EUR" gives two pairs.
    while (at < nls.size()) {
        const QRegularExpressionMatch m = pair.match(nls, at, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch() || m.capturedEnd(0) == at)
            raiseOra(12702, QStringLiteral("invalid NLS parameter string used in SQL function"));
        out.emplace_back(m.captured(1).toUpper(), m.hasCaptured(2) ? m.captured(2) : m.captured(3));
        at = m.capturedEnd(0);
    }
    return out;
}

NumberNls parseNlsParameters(const QString& nls, NumberNls base) {
    auto invalid = [] {
        raiseOra(12702, QStringLiteral("invalid NLS parameter string used in SQL function"));
    };
    // Settings override base in order, so a repeated name keeps its last value. NLS_DATE_LANGUAGE
    // is accepted and ignored, and any other name raises. NLS_CURRENCY must fit the 1 to 10
    // character currency field.
    for (const auto& [name, value] : nlsParameterList(nls)) {
        if (name == QLatin1String("NLS_NUMERIC_CHARACTERS")) {
            const std::optional<NumericCharacters> chars = numericCharacters(value);
            if (!chars)
                invalid();
            base.decimal = chars->decimal;
            base.group = chars->group;
        } else if (name == QLatin1String("NLS_CURRENCY")) {
            if (value.isEmpty() || value.size() > kCurrencyField)
                invalid();
            base.currency = value;
        } else if (name == QLatin1String("NLS_ISO_CURRENCY")) {
            const std::optional<QString> code = isoCurrencyOf(value);
            if (!code)
                invalid();
            base.isoCurrency = *code;
        } else if (name != QLatin1String("NLS_DATE_LANGUAGE")) {
            invalid();
        }
    }
    return base;
}

QString formatNumber(double value, const QString& format, const NumberNls& nls) {
    const std::shared_ptr<const NumberModel> model = numberModel(format);
    const NumberModel& m = *model;
    switch (m.kind) {
    case NumberModel::Kind::Shortest:
        return formatShortest(value, m);
    case NumberModel::Kind::Hex:
        return formatHex(value, m);
    case NumberModel::Kind::Roman:
        return formatRoman(value, m);
    case NumberModel::Kind::Fixed:
        break;
    }
    // NaN and infinities can't be written in scientific form and fill the width with '#'.
    if (m.scientific)
        return std::isnan(value) || std::isinf(value) ? overflow(m, nls)
                                                      : formatScientific(value, m, nls);
    return formatFixed(value, m, nls);
}

namespace {

[[noreturn]] void invalidNumber() {
    raiseOra(1722, QStringLiteral("invalid number"));
}

double parseHex(const QString& text, const NumberModel& m) {
    const QString t = text.trimmed();
    // The trimmed text may be no longer than the model's slots: 'ff' under "XX" reads as 255 and
    // "100" raises.
    if (t.isEmpty() || t.size() > m.digitSlots)
        invalidNumber();
    bool ok = false;
    const quint64 v = t.toULongLong(&ok, 16);
    if (!ok)
        invalidNumber();
    return static_cast<double>(v);
}

// Takes the sign the model asks for off t: the leading or trailing one, or the brackets of PR.
bool takeSign(QString& t, const NumberModel& m) {
    auto take = [&t](bool leading, bool required, bool plus) {
        const QChar c = t.isEmpty() ? QChar() : (leading ? t.front() : t.back());
        if (c == QLatin1Char('-') || (plus && c == QLatin1Char('+'))) {
            if (leading)
                t.remove(0, 1);
            else
                t.chop(1);
            return c == QLatin1Char('-');
        }
        if (required)
            invalidNumber();
        return false;
    };
    // With no sign element, one leading '+' or '-' is optional. S requires one in front, S at the
    // end requires one at the back, and MI accepts only a trailing '-'. PR reads "<…>" as negative
    // and strips the brackets.
    switch (m.sign) {
    case NumberModel::Sign::Blank:
        return take(true, false, true);
    case NumberModel::Sign::LeadingS:
        return take(true, true, true);
    case NumberModel::Sign::TrailingS:
        return take(false, true, true);
    case NumberModel::Sign::TrailingMI:
        return take(false, false, false);
    case NumberModel::Sign::Brackets:
        if (t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>')) && t.size() > 1) {
            t = t.mid(1, t.size() - 2);
            return true;
        }
        return false;
    }
    return false;
}

void takeCurrency(QString& t, const NumberModel& m, const NumberNls& nls) {
    const QString symbol = currencyText(m, nls);
    // The symbol is matched without regard to case and only at the model's end of the text; a
    // missing symbol is tolerated.
    if (symbol.isEmpty())
        return;
    if (!m.currencyLast && t.startsWith(symbol, Qt::CaseInsensitive))
        t.remove(0, symbol.size());
    else if (m.currencyLast && t.endsWith(symbol, Qt::CaseInsensitive))
        t.chop(symbol.size());
}

} // namespace

double parseNumber(const QString& text, const QString& format, const NumberNls& nls) {
    const std::shared_ptr<const NumberModel> model = numberModel(format);
    const NumberModel& m = *model;
    switch (m.kind) {
    case NumberModel::Kind::Shortest:
        return parseNumber(text);
    case NumberModel::Kind::Hex:
        return parseHex(text, m);
    case NumberModel::Kind::Roman:
        // Roman text cannot be read back, so this raises instead of falling into the fixed case.
        invalidNumberModel();
    case NumberModel::Kind::Fixed:
        break;
    }
    QString t = text.trimmed();
    bool negative = false;
    // Leading signs come before a leading currency, as in "-$12". For trailing signs and PR, the
    // currency is tried on both sides of the sign, so "$<12>" and "<$12>" both read as -12.
    if (m.sign == NumberModel::Sign::Blank || m.sign == NumberModel::Sign::LeadingS) {
        negative = takeSign(t, m);
        takeCurrency(t, m, nls);
    } else {
        takeCurrency(t, m, nls);
        negative = takeSign(t, m);
        takeCurrency(t, m, nls);
    }
    t = t.trimmed();
    // Scientific text is read as a plain number, without checking the model's digit layout.
    if (m.scientific) {
        const double v = parseNumber(t);
        return negative ? -v : v;
    }
    // 'D' uses the NLS decimal character and '.' a literal point. A model without a point doesn't
    // look for one, so a point in the text then fails the slot check.
    const QChar decimal = m.point == QLatin1Char('D') ? nls.decimal : QChar(QLatin1Char('.'));
    const qsizetype point = m.point.isNull() ? -1 : t.indexOf(decimal);
    const QStringView intText = point < 0 ? QStringView(t) : QStringView(t).left(point);
    const QStringView fracText = point < 0 ? QStringView() : QStringView(t).mid(point + 1);
    // Text with more characters than the model has slots is rejected: "1234" under "999" raises.
    // The whole part is then matched slot for slot from the right, so "34" under "9,999" starts at
    // slot 3, and separators must equal ',' or the NLS group character.
    if (fracText.size() > m.fracPart.size() || intText.size() > m.intPart.size())
        invalidNumber();
    QString number;
    // the text's whole part lines up with the model's from the right
    for (qsizetype i = 0, k = m.intPart.size() - intText.size(); i < intText.size(); ++i, ++k) {
        const QChar c = intText[i];
        const QChar slot = m.intPart[k];
        if (isDigitSlot(slot)) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                invalidNumber();
            number += c;
        } else if (c != (slot == QLatin1Char('G') ? nls.group : slot)) {
            invalidNumber();
        }
    }
    number += QLatin1Char('.');
    for (QChar c : fracText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            invalidNumber();
        number += c;
    }
    // Only the '.' means no digit was read, as for empty text or a lone point.
    if (number.size() == 1)
        invalidNumber();
    double v = number.toDouble();
    // V scales back down: "1234" under "99V99" reads as 12.34.
    if (m.shift > 0)
        v /= std::pow(10.0, m.shift);
    return negative ? -v : v;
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
