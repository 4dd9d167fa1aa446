#include "platform/db/ConnectionString.h"

namespace nexar::db {

ConnectionString::ConnectionString(const QString& text) {
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype start = at;
        const qsizetype eq = text.indexOf(QLatin1Char('='), at);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), at);
        if (eq < 0 || (semicolon >= 0 && semicolon < eq)) {
            // A piece without '=' (a stray word, an empty piece): kept as written.
            const qsizetype end = semicolon < 0 ? text.size() : semicolon;
            if (end > start)
                attributes_.push_back({{}, {}, text.mid(start, end - start)});
            at = end + 1;
            continue;
        }
        Attribute a;
        a.key = text.mid(start, eq - start).trimmed();
        at = eq + 1;
        while (at < text.size() && text[at] == QLatin1Char(' '))
            ++at;
        if (at < text.size() && text[at] == QLatin1Char('{')) {
            ++at;
            while (at < text.size()) {
                if (text[at] == QLatin1Char('}')) {
                    if (at + 1 < text.size() && text[at + 1] == QLatin1Char('}')) {
                        a.value += QLatin1Char('}');
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                a.value += text[at++];
            }
            const qsizetype end = text.indexOf(QLatin1Char(';'), at);
            at = end < 0 ? text.size() : end;
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), at);
            a.value = text.mid(at, (end < 0 ? text.size() : end) - at).trimmed();
            at = end < 0 ? text.size() : end;
        }
        a.text = text.mid(start, at - start);
        attributes_.push_back(a);
        ++at; // past the ';'
    }
}

QString ConnectionString::value(const QString& key) const {
    for (const Attribute& a : attributes_)
        if (!a.key.isEmpty() && a.key.compare(key, Qt::CaseInsensitive) == 0)
            return a.value;
    return {};
}

bool ConnectionString::has(const QString& key) const {
    for (const Attribute& a : attributes_)
        if (a.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ConnectionString::without(const QStringList& keys) const {
    QStringList kept;
    for (const Attribute& a : attributes_)
        if (a.key.isEmpty() || !keys.contains(a.key, Qt::CaseInsensitive))
            kept << a.text;
    return kept.join(QLatin1Char(';'));
}

} // namespace nexar::db
