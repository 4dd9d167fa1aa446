#pragma once

#include "platform/oracle/functions/DateLanguage.h"
#include "platform/oracle/functions/NumberFormat.h"

#include <QHash>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace nexar::oracle {

// The session state of one connection, kept in temp."NEXAR$SESSION" so that routine bodies can
// read and write it; this object caches it and reloads after any change (a temp trigger tells).
class SessionState {
public:
    explicit SessionState(sqlite3* db) : db_(db) {}

    // Creates the temp table, its change triggers and the nexar_session() SQL function.
    void install();
    // Drops the triggers and functions that point to this object; the table stays.
    void uninstall();

    // Null QVariant when unset; numbers come back as double, texts as QString.
    QVariant value(const QString& key);
    void setValue(const QString& key, const QVariant& value);

    QString dateFormat();
    // NLS_NUMERIC_CHARACTERS and the currencies: what D, G, L, C and U stand for; AMERICA's when
    // unset.
    NumberNls numberNls();
    // NLS_DATE_LANGUAGE: the month and day names; AMERICAN when unset.
    const DateLanguage& dateLanguage();
    QString user();
    double clockOffset();
    // The session's SYSDATE: the local clock plus the offset, to whole seconds.
    double now();

    void markChanged() { loaded_ = false; }

private:
    void load();

    sqlite3* db_;
    QHash<QString, QVariant> values_;
    // asked for on every row of a report: kept apart
    QString dateFormat_;
    NumberNls numberNls_;
    const DateLanguage* dateLanguage_ = nullptr;
    bool loaded_ = false;
};

} // namespace nexar::oracle
