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
    enum class Sign { Blank, LeadingS, TrailingS, TrailingMI };
    bool fm = false;
    Sign sign = Sign::Blank;
    bool dollar = false;
    QChar point;      // '.', 'D' or none
    QString intPart;  // '9', '0', ',' and 'G', before the point
    QString fracPart; // '9' and '0', after it
    int digitSlots = 0;
    int width = 0; // of the text before FM trims it: one place for the sign always
};

[[noreturn]] void invalidNumberModel() {
    raiseOra(1481, QStringLiteral("invalid number format model"));
}

NumberModel parseNumberModel(const QString& format) {
    NumberModel m;
    QString f = format.toUpper();
    if (f.startsWith(QLatin1String("FM"))) {
        m.fm = true;
        f.remove(0, 2);
    }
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
    if (const int dollar = f.indexOf(QLatin1Char('$')); dollar >= 0) {
        m.dollar = true;
        f.remove(dollar, 1);
    }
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
    if (m.digitSlots + m.fracPart.size() == 0 && m.point.isNull())
        invalidNumberModel();
    m.width = static_cast<int>(m.intPart.size() + (point < 0 ? 0 : 1 + m.fracPart.size())) +
              (m.dollar ? 1 : 0) + 1;
    return m;
}

std::shared_ptr<const NumberModel> numberModel(const QString& format) {
    return parsedModel<NumberModel, parseNumberModel>(format);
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

NumericCharacters parseNlsParameters(const QString& nls, NumericCharacters base) {
    // NAME = 'value' pairs, blanks between; only the numeric characters matter to numbers
    static const QRegularExpression pair(QStringLiteral(R"(\s*([A-Za-z_]+)\s*=\s*'([^']*)'\s*)"));
    auto invalid = [] {
        raiseOra(12702, QStringLiteral("invalid NLS parameter string used in SQL function"));
    };
    qsizetype at = 0;
    while (at < nls.size()) {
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
        at = m.capturedEnd(0);
    }
    return base;
}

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

    if (intDigits.size() > m.digitSlots)
        return QString(m.width, QLatin1Char('#'));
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
        takeSign(true, false, true);
        break;
    case NumberModel::Sign::LeadingS:
        takeSign(true, true, true);
        break;
    case NumberModel::Sign::TrailingS:
        takeSign(false, true, true);
        break;
    case NumberModel::Sign::TrailingMI:
        takeSign(false, false, false);
        break;
    }
    if (m.dollar && t.startsWith(QLatin1Char('$')))
        t.remove(0, 1);
    const QChar decimal = m.point == QLatin1Char('D') ? nls.decimal : QChar(QLatin1Char('.'));
    const qsizetype point = m.point.isNull() ? -1 : t.indexOf(decimal);
    const QStringView intText = point < 0 ? QStringView(t) : QStringView(t).left(point);
    const QStringView fracText = point < 0 ? QStringView() : QStringView(t).mid(point + 1);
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
    if (number.size() == 1)
        invalid();
    const double v = number.toDouble();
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
