#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace nexar::oracle {

// Oracle's text for a number without a format: 0.5 is ".5", 2.0 is "2", -0.25 is "-.25".
QString numberText(double value);

// What D and G of a number format model stand for (NLS_NUMERIC_CHARACTERS); '.' and ',' in a
// model are always themselves.
struct NumericCharacters {
    QChar decimal = QLatin1Char('.');
    QChar group = QLatin1Char(',');
};
// A value of NLS_NUMERIC_CHARACTERS ("," then "."), nothing when Oracle refuses it.
std::optional<NumericCharacters> numericCharacters(const QString& value);

// What the session's NLS parameters give a number model: D and G, and the symbols of L
// (NLS_CURRENCY), C (NLS_ISO_CURRENCY) and U (NLS_DUAL_CURRENCY), AMERICA's by default.
struct NumberNls {
    QChar decimal = QLatin1Char('.');
    QChar group = QLatin1Char(',');
    QString currency = QStringLiteral("$");
    QString isoCurrency = QStringLiteral("USD");
    QString dualCurrency = QStringLiteral("$");
};
// The ISO currency symbol of a territory as NLS_ISO_CURRENCY names it ("BRAZIL" is "BRL");
// nothing for a territory the dialect does not know.
std::optional<QString> isoCurrencyOf(const QString& territory);

// The NLS argument of TO_CHAR, TO_DATE and TO_NUMBER taken apart: NAME = 'value' or NAME = value
// pairs, names upper-cased; ORA-12702 when the text is not such a list.
std::vector<std::pair<QString, QString>> nlsParameterList(const QString& nls);
// The NLS argument over base; ORA-12702 for a parameter a number function does not take or a
// value Oracle refuses.
NumberNls parseNlsParameters(const QString& nls, NumberNls base);

// TO_CHAR(number, format): '9' and '0' digits, '.'/'D', ','/'G', '$', L, C, U, B, V, EEEE, a
// leading FM, a leading or trailing S, a trailing MI or PR; X for hexadecimal, RN for Roman
// numerals, TM/TM9/TME for the shortest text; otherwise a blank (or '-') for the sign; '#' all
// over when the number does not fit. Raises ORA-01481 for other models.
QString formatNumber(double value, const QString& format, const NumberNls& nls = {});

// TO_NUMBER(text): blanks around, an optional sign, digits and '.'; ORA-01722 otherwise.
double parseNumber(const QString& text);
// TO_NUMBER(text, format): the text laid over the model (the elements formatNumber takes but RN);
// ORA-01722 when it does not fit, ORA-01481 for a bad model.
double parseNumber(const QString& text, const QString& format, const NumberNls& nls = {});

} // namespace nexar::oracle
