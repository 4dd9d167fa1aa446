/*
 * Validates each parameter of an ALTER SESSION statement and turns the statement into one SQLite
 * INSERT OR REPLACE of key/value rows into the temporary session table. Each key has its own
 * check, and each check raises an ORA error rather than returning, so SQL comes out only when
 * every pair passes. The key is stored upper-cased; the value keeps the case it was written in.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/oracle/functions/DateFormat.h"
#include "platform/oracle/functions/DateLanguage.h"
#include "platform/oracle/functions/NumberFormat.h"

namespace nexar::oracle::translator {

namespace {

// Raises ORA-12705 for each rejected NLS value; callers rely on it never returning.
[[noreturn]] void invalidValue() {
    raiseOra(12705,
             QStringLiteral("Cannot access NLS data files or invalid environment specified"));
}

// Oracle Database Globalization Support Guide, NLS_NUMERIC_CHARACTERS: two different
// single-byte characters, neither a digit nor + - < >.
void checkNumericCharacters(const QString& value) {
    // Example: ".," passes; ".." fails on equal characters, "1," on the digit and ".,;" on length.
    if (value.size() != 2 || value[0] == value[1])
        invalidValue();
    for (QChar c : value)
        if (c.unicode() > 0x7f || c.isDigit() || QStringLiteral("+-<>").contains(c))
            invalidValue();
}

// Globalization Support Guide: NLS_CURRENCY and NLS_DUAL_CURRENCY hold up to 10 characters.
void checkCurrency(const QString& value) {
    // An empty value is refused as well as one over ten characters, so "$" passes and "" does not.
    if (value.isEmpty() || value.size() > 10)
        invalidValue();
}

void checkDateLanguage(const QString& parameter, const QString& value) {
    if (!dateLanguage(value))
        raiseOra(12705, QStringLiteral("%1 %2 is not supported by the embedded database (only "
                                       "AMERICAN, ENGLISH, BRAZILIAN PORTUGUESE, PORTUGUESE and "
                                       "SPANISH)")
                            .arg(parameter, value));
}

// What the dialect answers in: messages, AM/PM and the like are American English.
void checkOnly(const QString& parameter, const QString& value, const char* supported) {
    // Only the value is upper-cased, so "american" matches "AMERICAN"; supported must itself be
    // upper case.
    if (value.toUpper() != QLatin1String(supported))
        raiseOra(12705, QStringLiteral("%1 %2 is not supported by the embedded database (only %3)")
                            .arg(parameter, value, QLatin1String(supported)));
}

} // namespace

QString Translator::alterSession(const Statement& st) {
    QStringList rows;
    for (std::size_t i = 0; i < st.values.size(); ++i) {
        // setColumns and values are read pairwise by index; upper-casing lets "nls_date_format"
        // match the key.
        const QString parameter = st.setColumns[static_cast<qsizetype>(i)].toUpper();
        const QString value = st.values[i]->text;
        if (parameter == QLatin1String(sessionkey::kDateFormat)) {
            // The formatted text is discarded; the call runs only for its error.
            formatDate(0, value); // refuses an unknown element as Oracle does: ORA-01821
        } else if (parameter == QLatin1String(sessionkey::kNumericCharacters)) {
            checkNumericCharacters(value);
        } else if (parameter == QLatin1String(sessionkey::kLanguage)) {
            checkOnly(parameter, value, "AMERICAN");
        } else if (parameter == QLatin1String(sessionkey::kDateLanguage)) {
            checkDateLanguage(parameter, value);
        } else if (parameter == QLatin1String(sessionkey::kCurrency) ||
                   parameter == QLatin1String(sessionkey::kDualCurrency)) {
            checkCurrency(value);
        } else if (parameter == QLatin1String(sessionkey::kIsoCurrency)) {
            if (!isoCurrencyOf(value))
                invalidValue();
        } else if (parameter == QLatin1String(sessionkey::kTerritory)) {
            checkOnly(parameter, value, "AMERICA");
        } else {
            raiseOra(2248, QStringLiteral("invalid option for ALTER SESSION: %1 is not supported "
                                          "by the embedded database")
                               .arg(parameter));
        }
        // A pair reaches this line only when its check did not raise; two pairs give one INSERT
        // with VALUES (k1, v1), (k2, v2).
        rows << QStringLiteral("(%1, %2)").arg(quoteText(parameter), quoteText(value));
    }
    return QStringLiteral("INSERT OR REPLACE INTO temp.\"%1\"(key, value) VALUES ")
               .arg(QLatin1String(kSessionTable)) +
           rows.join(QStringLiteral(", "));
}

} // namespace nexar::oracle::translator
