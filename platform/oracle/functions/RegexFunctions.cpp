// Oracle's REGEXP_ functions on QRegularExpression (PCRE2). Oracle reads POSIX extended regular
// expressions with a few Perl extensions; the pattern is rewritten into PCRE syntax so that what
// differs (a backslash inside brackets is itself, [[=a=]] classes, \12 is \1 then 2, a leading
// '*' is literal) keeps Oracle's meaning, and Oracle's errors are raised for what it refuses.
#include "platform/oracle/functions/Arguments.h"
#include "platform/oracle/functions/Scalars.h"

#include "platform/oracle/Errors.h"

#include <QRegularExpression>
#include <memory>
#include <sqlite3.h>

namespace nexar::oracle::sqlfn {

namespace {

// Oracle's limit on a pattern (ORA-12733).
constexpr qsizetype kMaxPatternBytes = 512;

[[noreturn]] void regexError(int code, const char* text) {
    raiseOra(code, QString::fromLatin1(text));
}

// Filled by matchParameter; compile turns the first three into QRegularExpression options, while
// extended only makes PatternRewriter drop whitespace.
struct MatchParameter {
    bool caseless = false;
    bool dotAll = false;
    bool multiline = false;
    bool extended = false;
};

// i and c (the last one counts), n, m, x; ORA-01760 for anything else.
MatchParameter matchParameter(const QString& text) {
    MatchParameter p;
    // Later letters override earlier ones: "ic" is case-sensitive and "ci" caseless; an empty or
    // left-out parameter sets nothing.
    for (QChar c : text) {
        switch (c.unicode()) {
        case 'i':
            p.caseless = true;
            break;
        case 'c':
            p.caseless = false;
            break;
        case 'n':
            p.dotAll = true;
            break;
        case 'm':
            p.multiline = true;
            break;
        case 'x':
            p.extended = true;
            break;
        default:
            regexError(1760, "illegal argument for function");
        }
    }
    return p;
}

QString escaped(QChar c) {
    // Every character PCRE may read as syntax, '-' included for use inside classes, gets a
    // backslash; '.' becomes an escaped dot while 'a' stays as it is.
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}-#");
    return special.contains(c) ? QStringLiteral("\\") + c : QString(c);
}

// Letters that share c's base letter ([[=e=]] is e, é, ê, è, ë...), in a class body.
QString equivalents(QChar c) {
    auto base = [](QChar ch) {
        const QString d = ch.decomposition();
        return d.isEmpty() ? ch : d[0];
    };
    const QChar b = base(c);
    QString out = escaped(b);
    // A letter's base is the first character of its decomposition, so é has base e; only U+00C0 to
    // U+024F are scanned, so [=e=] and [=é=] give the same class and accented letters beyond that
    // range are not added.
    for (char16_t u = 0xC0; u < 0x250; ++u)
        if (QChar(u) != b && base(QChar(u)) == b)
            out += QChar(u);
    return out;
}

// Reads the pattern once, appending PCRE text to out_; escape, bracket and interval start with i_
// on their first character and leave it on their last, so the loop's increment steps past them. p_
// is a reference, so the rewriter must not outlive the pattern, and pcre suits one call since out_
// and groups_ are not reset.
class PatternRewriter {
public:
    PatternRewriter(const QString& pattern, bool extended) : p_(pattern), extended_(extended) {}

    QString pcre() {
        // True after an atom, false after '(', '|', '^' or a quantifier: "*a" starts with a
        // literal star, and in "a**" the second star is literal.
        bool quantifiable = false; // a quantifier here applies to something
        int depth = 0;
        for (i_ = 0; i_ < p_.size(); ++i_) {
            const QChar c = p_[i_];
            if (extended_ && c.isSpace())
                continue;
            switch (c.unicode()) {
            case '\\':
                escape();
                quantifiable = true;
                break;
            case '[':
                out_ += bracket();
                quantifiable = true;
                break;
            case '(':
                ++depth;
                ++groups_;
                out_ += c;
                quantifiable = false;
                break;
            case ')':
                if (--depth < 0)
                    regexError(12725, "unmatched parentheses in regular expression");
                out_ += c;
                quantifiable = true;
                break;
            case '|':
            case '^':
                out_ += c;
                quantifiable = false;
                break;
            // A '?' right after a real quantifier stays PCRE's lazy modifier ("a*?", "a{2}?");
            // after a quantifier character that was escaped as a literal it is escaped too.
            case '*':
            case '+':
            case '?':
                // a quantifier with nothing before it is the character itself, as in POSIX
                out_ += quantifiable || (c == QLatin1Char('?') && lastWasQuantifier()) ? QString(c)
                                                                                       : escaped(c);
                quantifiable = false;
                break;
            case '{':
                // interval returns true when it wrote an interval, after which another quantifier
                // is literal; a literal brace counts as an atom.
                quantifiable = !interval(quantifiable);
                break;
            case '$':
            case '.':
                out_ += c;
                quantifiable = true;
                break;
            default:
                out_ += escaped(c);
                quantifiable = true;
                break;
            }
        }
        if (depth > 0)
            regexError(12725, "unmatched parentheses in regular expression");
        return out_;
    }

    int groups() const { return groups_; }

private:
    bool lastWasQuantifier() const {
        return !out_.isEmpty() && QStringLiteral("*+?}").contains(out_.back()) &&
               (out_.size() < 2 || out_[out_.size() - 2] != QLatin1Char('\\'));
    }

    void escape() {
        if (++i_ >= p_.size()) {
            out_ += QStringLiteral("\\\\"); // a closing backslash stands for itself
            return;
        }
        const QChar n = p_[i_];
        if (n >= QLatin1Char('1') && n <= QLatin1Char('9')) {
            // groups_ counts every '(' read so far, open or closed, so "(a\1)" is accepted while
            // "\1(a)" raises ORA-12727.
            if (n.digitValue() > groups_)
                regexError(12727, "invalid back reference in regular expression");
            out_ += QStringLiteral("\\g{%1}").arg(n.digitValue()); // \12 is \1 then 2
        } else if (QStringLiteral("dDwWsSAZz").contains(n)) {
            out_ += QLatin1Char('\\') + n;
        } else {
            out_ += escaped(n); // any other escaped character is itself
        }
    }

    // {m}, {m,} or {m,n} after something: an interval (true); otherwise a literal brace.
    bool interval(bool quantifiable) {
        // Matched anchored at i_; captured(3) is empty for both {m} and {m,}, so only {m,n} has
        // its upper end checked, and the text goes to PCRE as written.
        static const QRegularExpression form(QStringLiteral(R"(\{(\d+)(,(\d*))?\})"));
        const QRegularExpressionMatch m = form.match(p_, i_, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchorAtOffsetMatchOption);
        // A brace that does not start this form, or follows nothing, is literal: "{1}" at the
        // start becomes an escaped '{', '1' and an escaped '}'.
        if (!m.hasMatch() || !quantifiable) {
            out_ += escaped(p_[i_]);
            return false;
        }
        const int low = m.captured(1).toInt();
        const bool bounded = !m.captured(3).isEmpty();
        // "a{3,2}", "a{70000}" and six-digit counts raise ORA-12732; "a{2,}" passes.
        if (m.captured(1).size() > 5 || m.captured(3).size() > 5 ||
            (bounded && m.captured(3).toInt() < low) ||
            (bounded && m.captured(3).toInt() > 65535) || low > 65535)
            regexError(12732, "invalid interval value in regular expression");
        out_ += m.captured(0);
        i_ = static_cast<int>(m.capturedEnd(0)) - 1;
        return true;
    }

    // A POSIX bracket expression from p_[i_] ('['), as a PCRE class; i_ left on its ']'.
    QString bracket() {
        QString cls = QStringLiteral("[");
        int j = i_ + 1;
        // A leading '^' negates the class; a ']' straight after '[' or '[^' is a member, not the
        // end, so "[]a]" holds ']' and 'a'.
        if (j < p_.size() && p_[j] == QLatin1Char('^')) {
            cls += QLatin1Char('^');
            ++j;
        }
        bool first = true;
        for (;; first = false) {
            if (j >= p_.size())
                regexError(12726, "unmatched bracket in regular expression");
            const QChar c = p_[j];
            if (c == QLatin1Char(']') && !first)
                break;
            if (c == QLatin1Char('[') && j + 1 < p_.size() &&
                QStringLiteral(":.=").contains(p_[j + 1])) {
                cls += namedItem(j);
                continue;
            }
            // A '-' between two characters makes a range, but not when ']' follows it: in "[a-]"
            // both 'a' and '-' are members.
            if (j + 2 < p_.size() && p_[j + 1] == QLatin1Char('-') &&
                p_[j + 2] != QLatin1Char(']')) {
                // Ends compare as UTF-16 code units, so "[z-a]" raises ORA-12728 while "[a-a]"
                // passes.
                if (p_[j + 2] < c)
                    regexError(12728, "invalid range in regular expression");
                cls += escaped(c) + QLatin1Char('-') + escaped(p_[j + 2]);
                j += 3;
                continue;
            }
            cls += escaped(c);
            ++j;
        }
        i_ = j;
        return cls + QLatin1Char(']');
    }

    // [:class:], [=e=] or [.c.] at p_[j]; j moved past it.
    QString namedItem(int& j) {
        static const QStringList classes = {
            QStringLiteral("alpha"), QStringLiteral("digit"), QStringLiteral("alnum"),
            QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("space"),
            QStringLiteral("punct"), QStringLiteral("print"), QStringLiteral("graph"),
            QStringLiteral("cntrl"), QStringLiteral("blank"), QStringLiteral("xdigit")};
        const QChar kind = p_[j + 1];
        // The item ends at its own kind followed by ']', so "[:digit:]" ends at ":]" and "[=e=]"
        // at "=]"; none found raises ORA-12726.
        const qsizetype close = p_.indexOf(QString(kind) + QLatin1Char(']'), j + 2);
        if (close < 0)
            regexError(12726, "unmatched bracket in regular expression");
        const QString name = p_.mid(j + 2, close - j - 2);
        j = static_cast<int>(close) + 2;
        if (kind == QLatin1Char(':')) {
            if (!classes.contains(name))
                regexError(12729, "invalid character class in regular expression");
            return QStringLiteral("[:%1:]").arg(name);
        }
        // Equivalence and collation items take one character: "[.a.]" is just 'a', and a longer
        // name raises ORA-12730 or ORA-12731.
        if (name.size() != 1)
            regexError(kind == QLatin1Char('=') ? 12730 : 12731,
                       kind == QLatin1Char('=') ? "invalid equivalence class in regular expression"
                                                : "invalid collation class in regular expression");
        return kind == QLatin1Char('=') ? equivalents(name[0]) : escaped(name[0]);
    }

    const QString& p_;
    bool extended_;
    int i_ = 0;
    int groups_ = 0;
    QString out_;
};

// Keeps the source pattern and parameter beside the compiled expression so patternArg can tell
// whether a cached one fits the current row.
struct Compiled {
    QString pattern;
    QString parameter;
    QRegularExpression re;
};

std::shared_ptr<const Compiled> compile(const QString& pattern, const QString& parameter) {
    // The limit is in UTF-8 bytes, so 300 two-byte characters (600 bytes) are refused.
    if (pattern.toUtf8().size() > kMaxPatternBytes)
        regexError(12733, "regular expression is too long");
    const MatchParameter mp = matchParameter(parameter);
    PatternRewriter rewriter(pattern, mp.extended);
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (mp.caseless)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (mp.dotAll)
        options |= QRegularExpression::DotMatchesEverythingOption;
    if (mp.multiline)
        options |= QRegularExpression::MultilineOption;
    auto c = std::make_shared<Compiled>(Compiled{pattern, parameter, {}});
    // Rewriting errors raise here, before anything is cached; PCRE's refusal of the rewritten text
    // becomes ORA-12722.
    c->re = QRegularExpression(rewriter.pcre(), options);
    if (!c->re.isValid())
        regexError(12722, "regular expression internal error");
    c->re.optimize();
    return c;
}

// The pattern of argument 1 with the match parameter of argument param, compiled once per
// statement while both stay the same. Nothing when the pattern is NULL.
std::shared_ptr<const Compiled> patternArg(sqlite3_context* ctx, int argc, Args argv, int param) {
    const std::optional<QString> pattern = textArg(argv[1]);
    if (!pattern)
        return nullptr;
    const QString parameter = param < argc ? textArg(argv[param]).value_or(QString()) : QString();
    using Kept = std::shared_ptr<const Compiled>;
    // SQLite keeps auxdata for argument 1 only while that argument stays constant, and the
    // parameter can still change row by row, so both are compared before reuse.
    if (const auto* kept = static_cast<const Kept*>(sqlite3_get_auxdata(ctx, 1)))
        if ((*kept)->pattern == *pattern && (*kept)->parameter == parameter)
            return *kept;
    Kept compiled = compile(*pattern, parameter);
    // The slot holds a shared_ptr, so the returned pattern stays alive even when SQLite later
    // destroys the slot's copy.
    sqlite3_set_auxdata(ctx, 1, new Kept(compiled), [](void* p) { delete static_cast<Kept*>(p); });
    return compiled;
}

// A whole-number argument that must be at least min (ORA-01428 otherwise); def when left out.
std::optional<int> countArg(int argc, Args argv, int i, int def, int min) {
    // A NULL argument gives nothing, which callers turn into a NULL result; the error reports the
    // value as given.
    const std::optional<double> v = numArgOr(argc, argv, i, def);
    if (v && clampedInt(*v) < min)
        raiseOutOfRange(*v);
    return v ? std::optional(clampedInt(*v)) : std::nullopt;
}

// The occurrence-th match from position (1-based), if any.
std::optional<QRegularExpressionMatch> nthMatch(const QRegularExpression& re, const QString& s,
                                                int position, int occurrence) {
    // position is 1-based; one past the end is still searched so an empty match there can count.
    // "abab" with pattern "b" from position 3 starts at offset 2 and first matches at offset 3.
    if (position - 1 > s.size())
        return std::nullopt;
    QRegularExpressionMatchIterator it = re.globalMatch(s, position - 1);
    for (int n = 1; it.hasNext(); ++n) {
        QRegularExpressionMatch m = it.next();
        if (n == occurrence)
            return m;
    }
    return std::nullopt;
}

// The subexpression of a REGEXP_SUBSTR or REGEXP_INSTR: 0 to 9 (ORA-01428 otherwise).
std::optional<int> subexpressionArg(int argc, Args argv, int i) {
    const std::optional<int> sub = countArg(argc, argv, i, 0, 0);
    if (sub && *sub > 9)
        raiseOutOfRange(*sub);
    return sub;
}

// Oracle's replace text: \1 to \9 stand for subexpressions, \\ for a backslash.
QString replacement(const QString& with, const QRegularExpressionMatch& m) {
    QString out;
    for (qsizetype i = 0; i < with.size(); ++i) {
        const QChar c = with[i];
        // Only a backslash before 1 to 9 or another backslash is special; "\0", other pairs and a
        // closing backslash are copied as written, and a group that took no part inserts empty
        // text.
        if (c == QLatin1Char('\\') && i + 1 < with.size()) {
            const QChar n = with[i + 1];
            if (n >= QLatin1Char('1') && n <= QLatin1Char('9')) {
                out += m.captured(n.digitValue());
                ++i;
                continue;
            }
            if (n == QLatin1Char('\\')) {
                out += n;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

void regexpLike(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    const auto re = patternArg(ctx, argc, argv, 2);
    if (!s || !re)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, re->re.match(*s).hasMatch() ? 1 : 0);
}

void regexpSubstr(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    // Arguments: source, pattern, position, occurrence, parameter, subexpression. Each count is
    // checked before the NULL test, so a bad position raises even when the source is NULL.
    const auto re = patternArg(ctx, argc, argv, 4);
    const auto position = countArg(argc, argv, 2, 1, 1);
    const auto occurrence = countArg(argc, argv, 3, 1, 1);
    const auto sub = subexpressionArg(argc, argv, 5);
    if (!s || !re || !position || !occurrence || !sub)
        return sqlite3_result_null(ctx);
    const auto m = nthMatch(re->re, *s, *position, *occurrence);
    if (!m || *sub > re->re.captureCount())
        return sqlite3_result_null(ctx);
    resultText(ctx, m->captured(*sub));
}

void regexpInstr(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    // After source, pattern, position and occurrence come the return option, the parameter and the
    // subexpression.
    const auto re = patternArg(ctx, argc, argv, 5);
    const auto position = countArg(argc, argv, 2, 1, 1);
    const auto occurrence = countArg(argc, argv, 3, 1, 1);
    const auto after = countArg(argc, argv, 4, 0, 0);
    const auto sub = subexpressionArg(argc, argv, 6);
    if (!s || !re || !position || !occurrence || !after || !sub)
        return sqlite3_result_null(ctx);
    const auto m = nthMatch(re->re, *s, *position, *occurrence);
    if (!m || *sub > re->re.captureCount() || m->capturedStart(*sub) < 0)
        return sqlite3_result_int(ctx, 0);
    // Offsets are 0-based, hence the +1: "b" in "abc" gives 2, or 3 with a nonzero return option.
    sqlite3_result_int64(ctx, (*after > 0 ? m->capturedEnd(*sub) : m->capturedStart(*sub)) + 1);
}

void regexpReplace(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    const auto re = patternArg(ctx, argc, argv, 5);
    const QString with = argc > 2 ? textArg(argv[2]).value_or(QString()) : QString();
    const auto position = countArg(argc, argv, 3, 1, 1);
    // occurrence 0, the default, replaces every match from position on; otherwise only the nth,
    // counted from position.
    const auto occurrence = countArg(argc, argv, 4, 0, 0);
    if (!s || !position || !occurrence)
        return sqlite3_result_null(ctx);
    if (!re) // Oracle gives the text back unchanged
        return resultText(ctx, *s);
    QString out;
    qsizetype copied = 0;
    // Text before position is copied unchanged, since copied starts at 0: REGEXP_REPLACE('aXbXc',
    // 'X', '-', 1, 2) skips the first X and gives "aXb-c". A position past the end leaves the text
    // whole.
    if (*position - 1 <= s->size()) {
        QRegularExpressionMatchIterator it = re->re.globalMatch(*s, *position - 1);
        for (int n = 1; it.hasNext(); ++n) {
            const QRegularExpressionMatch m = it.next();
            if (*occurrence != 0 && n < *occurrence)
                continue;
            out += QStringView(*s).mid(copied, m.capturedStart() - copied);
            out += replacement(with, m);
            copied = m.capturedEnd();
            if (*occurrence != 0)
                break;
        }
    }
    out += QStringView(*s).mid(copied);
    resultText(ctx, out);
}

void regexpCount(sqlite3_context* ctx, int argc, Args argv) {
    const auto s = textArg(argv[0]);
    const auto re = patternArg(ctx, argc, argv, 3);
    const auto position = countArg(argc, argv, 2, 1, 1);
    if (!s || !re || !position)
        return sqlite3_result_null(ctx);
    int count = 0;
    if (*position - 1 <= s->size())
        for (QRegularExpressionMatchIterator it = re->re.globalMatch(*s, *position - 1);
             it.hasNext(); it.next())
            ++count;
    sqlite3_result_int(ctx, count);
}

} // namespace nexar::oracle::sqlfn
