#pragma once

#include "platform/oracle/catalog/Catalog.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace nexar::oracle {

// Name of the hidden parameter that carries SYSDATE: one clock reading per statement. The blank
// keeps it out of the user's names, which the lexer never lets hold one.
inline const QString kSysdateBind = QStringLiteral("SYSDATE CLOCK");

// A SQLite statement with positional parameters: ?N takes the value of binds[N-1].
struct SqlText {
    QString sql;
    QStringList binds; // upper-case Oracle bind names, or kSysdateBind
};

struct OutputColumn {
    QString name; // the Oracle result column name
    OType type = OType::Unknown;
};

// An Oracle statement made ready for SQLite.
struct Translation {
    enum class Kind { Query, Dml, Block, SetRole, Ddl };
    struct Step {
        QString routine; // a procedure call, or empty for DML
        SqlText args;    // a SELECT of the call's arguments (empty sql when there are none)
        SqlText dml;
        bool counted = true; // its changed rows are the statement's
    };

    Kind kind = Kind::Query;
    SqlText main; // Query, Dml, Ddl (the text as given)
    std::vector<OutputColumn> columns;
    std::vector<Step> steps;
    QString role;
    QString password;
};

// Types of the bound values, by upper-case bind name; a missing name is Unknown.
using BindTypes = QHash<QString, OType>;

// Parses the Oracle statement, types it against the catalogue and writes the SQLite statement.
// Raises EDatabaseError with Oracle's wording for anything it cannot answer as Oracle would.
Translation translate(const QString& sql, Catalog& catalog, const BindTypes& bindTypes = {});

} // namespace nexar::oracle
