#include "platform/oracle/functions/Arguments.h"
#include "platform/oracle/functions/Scalars.h"

#include "platform/core/Exception.h"
#include "platform/oracle/Errors.h"
#include "platform/oracle/Limits.h"
#include "platform/oracle/functions/NumberFormat.h"
#include "platform/oracle/functions/RegisterFunctions.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace nexar::oracle::sqlfn {

// Joins the UTF-8 bytes as they are: runs for several columns of every row of a report.
void concat(sqlite3_context* ctx, int argc, Args argv) {
    QByteArray out;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            out += numberText(sqlite3_value_double(argv[i])).toUtf8();
            break;
        case SQLITE_BLOB:
            raiseOra(932, QStringLiteral("inconsistent datatypes: expected CHAR got BLOB"));
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
            out.append(text, sqlite3_value_bytes(argv[i]));
            break;
        }
        }
    }
    if (out.isEmpty())
        return sqlite3_result_null(ctx);
    requireTextSize(out.size());
    sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// Oracle's start and length over a text of size characters: the first index and the count, or
// nothing when the result is NULL.
static std::optional<std::pair<qint64, qint64>> substrRange(qint64 size, double start, double len) {
    qint64 from = clampedInt(start);
    if (from == 0)
        from = 1;
    if (from < 0)
        from = size + from + 1;
    const qint64 count = clampedInt(len);
    if (from < 1 || from > size || count < 1)
        return std::nullopt;
    return std::pair(from - 1, count);
}

void substr(sqlite3_context* ctx, int argc, Args argv) {
    const std::optional<QByteArrayView> ascii = asciiText(argv[0]);
    const auto s = ascii ? std::optional<QString>() : textArg(argv[0]);
    const auto start = numArg(argv[1]);
    const auto len = argc > 2 ? numArg(argv[2]) : std::optional<double>(1e9);
    if ((!ascii && !s) || !start || !len)
        return sqlite3_result_null(ctx);
    const auto range = substrRange(ascii ? ascii->size() : s->size(), *start, *len);
    if (!range)
        return sqlite3_result_null(ctx);
    if (ascii)
        return resultBytes(ctx, ascii->sliced(range->first)
                                    .first(std::min(range->second, ascii->size() - range->first)));
    resultText(ctx, s->mid(range->first, range->second));
}

void length(sqlite3_context* ctx, int, Args argv) {
    const auto s = textArg(argv[0]);
    resultNumber(ctx, s ? std::optional<double>(s->size()) : std::nullopt);
}

static QString trimSet(const QString& s, const QString& set, bool left, bool right) {
    int a = 0;
    int b = static_cast<int>(s.size());
    while (left && a < b && set.contains(s[a]))
        ++a;
    while (right && b > a && set.contains(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

static void trimFunction(sqlite3_context* ctx, int argc, Args argv, bool left, bool right) {
    if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // blanks only: a blank byte is never part of a longer UTF-8 character
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        qsizetype a = 0, b = sqlite3_value_bytes(argv[0]);
        while (left && a < b && text[a] == ' ')
            ++a;
        while (right && b > a && text[b - 1] == ' ')
            --b;
        return resultBytes(ctx, QByteArrayView(text + a, b - a));
    }
    const auto s = textArg(argv[0]);
    const auto set = argc > 1 ? textArg(argv[1]) : std::optional<QString>(QStringLiteral(" "));
    if (!s || !set)
        return sqlite3_result_null(ctx);
    resultText(ctx, trimSet(*s, *set, left, right));
}
void ltrim(sqlite3_context* ctx, int argc, Args argv) {
    trimFunction(ctx, argc, argv, true, false);
}
void rtrim(sqlite3_context* ctx, int argc, Args argv) {
    trimFunction(ctx, argc, argv, false, true);
}
void trim(sqlite3_context* ctx, int argc, Args argv) {
    trimFunction(ctx, argc, argv, true, true);
}

void upper(sqlite3_context* ctx, int, Args argv) {
    resultText(ctx, textArg(argv[0]).value_or(QString()).toUpper());
}
void lower(sqlite3_context* ctx, int, Args argv) {
    resultText(ctx, textArg(argv[0]).value_or(QString()).toLower());
}

// Oracle's INSTR: a negative start counts from the end and searches backwards from there.
void instr(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    const auto sub = textArg(argv[1]);
    const auto pos = numArgOr(argc, argv, 2, 1);
    const auto occ = numArgOr(argc, argv, 3, 1);
    if (!s || !sub || !pos || !occ)
        return sqlite3_result_null(ctx);
    const int occurrence = clampedInt(*occ);
    if (occurrence < 1)
        raiseOutOfRange(*occ);
    const int from = clampedInt(*pos);
    const auto size = static_cast<int>(s->size());
    qsizetype at = -1;
    if (from > 0 && from <= size) {
        at = from - 2;
        for (int k = 0; k < occurrence; ++k)
            if ((at = s->indexOf(*sub, at + 1)) < 0)
                break;
    } else if (from < 0 && -from <= size) {
        qsizetype last = size + from; // the last place a match may start
        int found = 0;
        while (found < occurrence && last >= 0 && (at = s->lastIndexOf(*sub, last)) >= 0) {
            ++found;
            last = at - 1;
        }
        if (found < occurrence)
            at = -1;
    }
    sqlite3_result_double(ctx, static_cast<double>(at < 0 ? 0 : at + 1));
}

void replace(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    const auto from = textArg(argv[1]);
    const auto to = argc > 2 ? textArg(argv[2]) : std::nullopt;
    if (!s)
        return sqlite3_result_null(ctx);
    if (!from)
        return resultText(ctx, *s);
    QString out = *s;
    resultText(ctx, out.replace(*from, to.value_or(QString())));
}

static void pad(sqlite3_context* ctx, int argc, Args argv, bool left) {
    const auto s = textArg(argv[0]);
    const auto n = numArg(argv[1]);
    const auto with = argc > 2 ? textArg(argv[2]) : std::optional<QString>(QStringLiteral(" "));
    if (!s || !n || !with)
        return sqlite3_result_null(ctx);
    if (std::isnan(*n) || *n < 1)
        return sqlite3_result_null(ctx);
    // a width past the limit can only give too long a text: refused before it is built
    requireTextSize(*n > kMaxTextBytes ? kMaxTextBytes + 1 : 0);
    const int width = static_cast<int>(*n);
    if (s->size() >= width)
        return resultText(ctx, s->left(width));
    QString fill;
    while (fill.size() < width - s->size())
        fill += *with;
    fill.truncate(width - s->size());
    resultText(ctx, left ? fill + *s : *s + fill);
}
void lpad(sqlite3_context* ctx, int argc, Args argv) {
    pad(ctx, argc, argv, true);
}
void rpad(sqlite3_context* ctx, int argc, Args argv) {
    pad(ctx, argc, argv, false);
}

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

// The first character's code in the database character set (UTF-8): its bytes as one number, as
// CHR takes them back.
void ascii(sqlite3_context* ctx, int, Args argv) {
    const auto s = textArg(argv[0]);
    if (!s)
        return sqlite3_result_null(ctx);
    const qsizetype width = s->at(0).isHighSurrogate() && s->size() > 1 ? 2 : 1;
    double code = 0;
    for (const char byte : s->left(width).toUtf8())
        code = code * 256 + static_cast<unsigned char>(byte);
    resultNumber(ctx, code);
}

// Oracle's SOUNDEX: the first letter, then the codes of the consonants that follow (one for a
// run of the same code, H and W joining a run, vowels ending it), padded with zeros to four.
void soundex(sqlite3_context* ctx, int, Args argv) {
    const auto s = textArg(argv[0]);
    if (!s)
        return sqlite3_result_null(ctx);
    static const char codes[] = "01230120022455012623010202"; // A to Z
    QString out;
    char last = 0;
    for (const QChar c : *s) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            continue;
        const char code = codes[u - 'A'];
        if (out.isEmpty()) {
            out += QChar(u);
            last = code;
            continue;
        }
        if (u == 'H' || u == 'W')
            continue;
        if (code != '0' && code != last)
            out += QLatin1Char(code);
        last = code;
        if (out.size() == 4)
            break;
    }
    if (out.isEmpty())
        return sqlite3_result_null(ctx);
    resultText(ctx, out.leftJustified(4, QLatin1Char('0')));
}

// UNISTR: \xxxx is the character of code xxxx (UTF-16), \\ a backslash
void unistr(sqlite3_context* ctx, int, Args argv) {
    const auto s = textArg(argv[0]);
    if (!s)
        return sqlite3_result_null(ctx);
    QString out;
    for (qsizetype i = 0; i < s->size(); ++i) {
        if (s->at(i) != QLatin1Char('\\')) {
            out += s->at(i);
            continue;
        }
        if (i + 1 < s->size() && s->at(i + 1) == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            ++i;
            continue;
        }
        bool ok = false;
        const uint code = s->mid(i + 1, 4).toUInt(&ok, 16);
        if (!ok || s->mid(i + 1, 4).size() != 4)
            raiseOra(30186, QStringLiteral("'\\' must be followed by four hexadecimal "
                                           "characters or another '\\'"));
        out += QChar(static_cast<char16_t>(code));
        i += 4;
    }
    resultText(ctx, out);
}

void like(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    const auto p = textArg(argv[1]);
    if (!s || !p)
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc > 2) {
        const auto e = textArg(argv[2]);
        if (!e || e->size() != 1)
            raiseOra(1425, QStringLiteral("escape character must be character string of length 1"));
        escape = (*e)[0];
    }
    sqlite3_result_int(ctx, likeMatch(*s, *p, escape) ? 1 : 0);
}

void raiseMessage(sqlite3_context*, int, Args argv) {
    throw EDatabaseError(textArg(argv[0]).value_or(QStringLiteral("ORA-20000: error")));
}

} // namespace nexar::oracle::sqlfn
