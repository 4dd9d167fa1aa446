#pragma once

#include <QString>
#include <optional>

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
// The NLS argument of TO_CHAR and TO_NUMBER ("NLS_NUMERIC_CHARACTERS = ',.'"), over base;
// ORA-12702 when it is not one.
NumericCharacters parseNlsParameters(const QString& nls, NumericCharacters base);

// TO_CHAR(number, format): '9' and '0' digits, '.'/'D', ','/'G', '$', a leading FM, a leading or
// trailing S, a trailing MI; otherwise a blank (or '-') for the sign; '#' all over when the number
// does not fit. Raises ORA-01481 for other models.
QString formatNumber(double value, const QString& format, NumericCharacters nls = {});

// TO_NUMBER(text): blanks around, an optional sign, digits and '.'; ORA-01722 otherwise.
double parseNumber(const QString& text);
// TO_NUMBER(text, format): the text laid over the model (the elements formatNumber takes);
// ORA-01722 when it does not fit, ORA-01481 for a bad model.
double parseNumber(const QString& text, const QString& format, NumericCharacters nls = {});

} // namespace nexar::oracle
