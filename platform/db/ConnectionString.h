#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nexar::db {

// An ODBC connection string read as its attributes: KEY=value pairs separated by ';', a value in
// braces may hold ';' and '=' ("PWD={a;b}", a '}' doubled inside). Keys compare without case.
class ConnectionString {
public:
    explicit ConnectionString(const QString& text);

    // The value of an attribute, without its braces; empty when it is missing.
    QString value(const QString& key) const;
    bool has(const QString& key) const;
    // The string without the named attributes (e.g. the password, before the text is shown).
    QString without(const QStringList& keys) const;

private:
    struct Attribute {
        QString key;
        QString value;
        QString text; // as written
    };
    QList<Attribute> attributes_;
};

} // namespace nexar::db
