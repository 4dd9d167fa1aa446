#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

struct sqlite3_context;
struct sqlite3_value;

namespace nexar::db::oracle {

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
// A date, or text in the session's date format.
std::optional<double> dateArg(sqlite3_context* ctx, sqlite3_value* v);
// Argument i when it is a format: kept with the statement while it stays the same. Null when it
// is NULL or ''.
std::optional<QString> formatArg(sqlite3_context* ctx, Args argv, int i);
// The format in argument 1, or the session's date format when there is none.
QString dateFormatArg(sqlite3_context* ctx, int argc, Args argv);
// The text as UTF-8 bytes when it is stored text of ASCII only, where bytes are characters.
std::optional<QByteArrayView> asciiText(sqlite3_value* v);
// A position or count taken from a number, kept where an int holds it.
int clampedInt(double v);

void requireTextSize(qsizetype bytes);
void resultText(sqlite3_context* ctx, const QString& s);
void resultBytes(sqlite3_context* ctx, QByteArrayView bytes);
void resultNumber(sqlite3_context* ctx, std::optional<double> v);

} // namespace sqlfn
} // namespace nexar::db::oracle
