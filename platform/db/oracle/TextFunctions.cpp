#include "platform/db/oracle/FunctionCallbacks.h"
#include "platform/db/oracle/FunctionSupport.h"

namespace nexar::db::oracle::sqlfn {

// TRANSLATE: each character of from becomes the one at its place in to, or goes when to is
// shorter; the first place of a repeated character counts.
void translate(sqlite3_context* ctx, int, Args argv) {
    const auto s = textArg(argv[0]);
    const auto from = textArg(argv[1]);
    const auto to = textArg(argv[2]);
    if (!s || !from || !to)
        return sqlite3_result_null(ctx);
    QString out;
    out.reserve(s->size());
    for (QChar c : *s) {
        const qsizetype at = from->indexOf(c);
        if (at < 0)
            out += c;
        else if (at < to->size())
            out += (*to)[at];
    }
    resultText(ctx, out);
}

// INITCAP: words (runs of letters and digits) start upper case, the rest lower case.
void initcap(sqlite3_context* ctx, int, Args argv) {
    const auto s = textArg(argv[0]);
    if (!s)
        return sqlite3_result_null(ctx);
    QString out = *s;
    bool inWord = false;
    for (QChar& c : out) {
        const bool wordChar = c.isLetterOrNumber();
        c = wordChar && !inWord ? c.toUpper() : c.toLower();
        inWord = wordChar;
    }
    resultText(ctx, out);
}

// CHR(n) in a UTF-8 database: n's bytes, most significant first, as the character they encode.
void chr(sqlite3_context* ctx, int, Args argv) {
    const auto n = numArg(argv[0]);
    if (!n)
        return sqlite3_result_null(ctx);
    if (*n < 0 || *n >= 4294967296.0)
        raiseOutOfRange(*n);
    auto code = static_cast<quint32>(*n);
    char bytes[4];
    int size = 0;
    do {
        bytes[3 - size++] = static_cast<char>(code & 0xFF);
        code >>= 8;
    } while (code != 0);
    sqlite3_result_text(ctx, bytes + 4 - size, size, SQLITE_TRANSIENT);
}

} // namespace nexar::db::oracle::sqlfn
