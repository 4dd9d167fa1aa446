#pragma once

#include <QString>
#include <optional>

struct sqlite3;

namespace nexar::oracle {

// The limit a declared column type sets, read from the type as written.
struct ColumnLimit {
    enum class Kind { None, Bytes, Characters, Number };
    Kind kind = Kind::None;
    int length = 0;    // Bytes, Characters: VARCHAR2(n [BYTE|CHAR]), CHAR(n)
    int precision = 0; // Number: NUMBER(p[,s]), NUMBER(*,s) is 38
    int scale = 0;
};
ColumnLimit columnLimit(const QString& declaredType);

// Oracle's column limits on the tables of the main database (their declared types, or the types
// "NEXAR$COLUMN_TYPES" gives their columns), as temporary triggers of the
// connection (nothing is written to the file, and reads never meet them):
//   VARCHAR2(n)/CHAR(n): a longer value fails with ORA-12899 (bytes; characters for n CHAR);
//   NUMBER(p,s): the value is rounded to s places on insert and update, and one that then needs
//     more than p digits fails with ORA-01438;
//   NOT NULL columns set to NULL by an update fail with ORA-01407 (an insert: ORA-01400 by SQLite);
//   FOREIGN KEY ... REFERENCES: a child row without its parent fails with ORA-02291, removing or
//     re-keying a parent that has children with ORA-02292; ON DELETE CASCADE / SET NULL as
//     declared.
// The connection must have the dialect's functions (registerOracleFunctions). Replaces the
// triggers of an earlier call: call it again after the schema changes.
void installColumnLimits(sqlite3* db);
// Drops them again: a handle that outlives the connection keeps no trigger calling its functions.
void removeColumnLimits(sqlite3* db);

} // namespace nexar::oracle
