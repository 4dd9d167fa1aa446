#pragma once

#include "platform/oracle/functions/Calendar.h"
#include "platform/oracle/functions/DateFormat.h"
#include "platform/oracle/functions/DateLanguage.h"
#include "platform/oracle/functions/NumberFormat.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

struct sqlite3_context;
struct sqlite3_value;

namespace nexar::oracle {

class SessionState;

// What every SQL function body reads its arguments with and answers through, Oracle's way:
// '' is NULL, numbers read as text print as Oracle prints them, a text result over 4,000 bytes is
// refused.
namespace sqlfn {

using Args = sqlite3_value**;

SessionState& session(sqlite3_context* ctx);

bool isNumber(sqlite3_value* v);
QString rawText(sqlite3_value* v);
// A value where Oracle wants text: numbers in Oracle's way, '' as null.
std::optional<QString> textArg(sqlite3_value* v);
std::optional<double> numArg(sqlite3_value* v);
// Argument i as a number when the call has it, def when it leaves it out.
std::optional<double> numArgOr(int argc, Args argv, int i, double def);
// A date, or text in the session's date format.
std::optional<double> dateArg(sqlite3_context* ctx, sqlite3_value* v);
// Argument i when it is a format: kept with the statement while it stays the same. Null when it
// is NULL or ''.
std::optional<QString> formatArg(sqlite3_context* ctx, Args argv, int i);
// The format in argument 1, or the session's date format when there is none.
QString dateFormatArg(sqlite3_context* ctx, int argc, Args argv);
// The text as UTF-8 bytes when it is stored text of ASCII only, where bytes are characters.
std::optional<QByteArrayView> asciiText(sqlite3_value* v);
// What D, G and the currency elements stand for: the NLS argument i ("NLS_NUMERIC_CHARACTERS =
// ',.'") when the call has it, over the session's parameters.
NumberNls numericArg(sqlite3_context* ctx, int argc, Args argv, int i);
// The month and day names: the NLS argument i ("NLS_DATE_LANGUAGE = PORTUGUESE") when the call
// has it, the session's otherwise; ORA-12702 for a language or parameter Oracle refuses there.
const DateLanguage& dateLanguageArg(sqlite3_context* ctx, int argc, Args argv, int i);
// The unit of ROUND or TRUNC on a date in argument i (DD when left out), read once per statement;
// nothing when it is NULL. ORA-01899 for no unit.
std::optional<DateUnit> dateUnitArg(sqlite3_context* ctx, int argc, Args argv, int i);
// A position or count taken from a number, kept where an int holds it.
int clampedInt(double v);
// Oracle's refusal of an argument outside what the function takes (ORA-01428).
[[noreturn]] void raiseOutOfRange(double value);

void requireTextSize(qsizetype bytes);
void resultText(sqlite3_context* ctx, const QString& s);
void resultBytes(sqlite3_context* ctx, QByteArrayView bytes);
void resultNumber(sqlite3_context* ctx, std::optional<double> v);

} // namespace sqlfn
} // namespace nexar::oracle
