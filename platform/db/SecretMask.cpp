#include "platform/db/SecretMask.h"

namespace nexar::db {

namespace {

bool isQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`');
}

bool endsWithAttribute(QStringView before) {
    for (const char* name : {"PWD=", "PASSWORD="})
        if (before.endsWith(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    return false;
}

// Whether the occurrence at [at, at + size) is the whole of a value.
bool isWholeValue(const QString& message, qsizetype at, qsizetype size) {
    const qsizetype end = at + size;
    const QChar before = at > 0 ? message[at - 1] : QChar();
    const QChar after = end < message.size() ? message[end] : QChar();
    if (isQuote(before) && after == before)
        return true;
    return endsWithAttribute(QStringView(message).left(at)) &&
           (after.isNull() || after == QLatin1Char(';') || after.isSpace());
}

} // namespace

QString maskSecret(const QString& message, const QString& secret) {
    if (secret.isEmpty())
        return message;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = message.indexOf(secret); at >= 0;
         at = message.indexOf(secret, at + secret.size())) {
        if (!isWholeValue(message, at, secret.size()))
            continue;
        out += QStringView(message).mid(from, at - from);
        out += QLatin1String("****");
        from = at + secret.size();
    }
    out += QStringView(message).mid(from);
    return out;
}

} // namespace nexar::db
