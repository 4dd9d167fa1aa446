#pragma once

// What the embedded driver expects to find in, and keeps in, an embedded database so that it can
// answer the Oracle statements of the module. Whoever builds an embedded ERP database writes its
// routines, roles and tables against this header.
//
// Tables of the ERP
//   A schema-qualified Oracle table SCHEMA.TABLE is the SQLite table named "SCHEMA.TABLE" (one
//   quoted name, upper case, e.g. "NEXAR_VEN.PEDIDO"); names match case-insensitively. Declare
//   column types the Oracle way: DATE, NUMBER[(p,s)], VARCHAR2(n)/CHAR(n), BLOB. Types drive the
//   translation (implicit text/date conversion, TO_CHAR, TRUNC, result field types).
//   A DATE holds REAL days since 1899-12-30 with the time as the fraction, rounded to seconds
//   (platform/core/DateTime.h). Store NULL, never '', for an empty text (Oracle has no '').
//   Views are ordinary SQLite views named the same way ("NEXAR_VEN.V_LOTE_ABATE_ROMANEIO"). A view
//   column that selects a table column keeps its declared type; SQLite gives a computed view
//   column no type, so declare it in "NEXAR$COLUMN_TYPES" when it matters (a DATE above all):
//   CREATE TABLE "NEXAR$COLUMN_TYPES"(table_name TEXT, column_name TEXT, data_type TEXT,
//                                     PRIMARY KEY (table_name, column_name));
//   e.g. ('NEXAR_VEN.V_LOTE_ABATE_ROMANEIO', 'DATA_VALIDADE', 'DATE'). Upper case names.
//
// Column limits
//   Declared lengths, precisions and scales hold as in Oracle (ColumnLimits.h): VARCHAR2(n) and
//   CHAR(n) refuse a longer value (ORA-12899; bytes, or characters for NVARCHAR2 and n CHAR),
//   NUMBER(p[,s]) rounds to s places and refuses what then needs more than p digits (ORA-01438),
//   an update to NULL of a NOT NULL column fails with ORA-01407, FOREIGN KEY ... REFERENCES is
//   enforced (ORA-02291, ORA-02292; ON DELETE CASCADE and SET NULL act). The driver puts them in
//   place as temporary triggers before its first write after a schema change; a bulk loader on
//   its own handle calls installColumnLimits() after its DDL. SQLite takes no "(n CHAR)": declare
//   such a column in "NEXAR$COLUMN_TYPES" (e.g. 'VARCHAR2(40 CHAR)'). Name foreign keys with
//   CONSTRAINT name to see the name in the errors.
//
// Sequences: table "NEXAR$SEQUENCES"(name TEXT PRIMARY KEY, next_value NUMBER, increment NUMBER)
//   name upper-case dotted. CREATE SEQUENCE creates the table when it is missing and adds a row
//   (START WITH and INCREMENT BY; the other options are accepted and not kept), DROP SEQUENCE
//   removes it; S.NEXTVAL advances next_value, S.CURRVAL answers the session's last NEXTVAL.
//
// Routines: table "NEXAR$ROUTINES"
//   CREATE TABLE "NEXAR$ROUTINES"(
//     name        TEXT PRIMARY KEY, -- upper-case dotted name: NEXAR.PKG_NEXAR.SET_EMPRESA
//     kind        TEXT NOT NULL,    -- 'FUNCTION' or 'PROCEDURE'
//     result_type TEXT,             -- functions: 'NUMBER', 'VARCHAR2' or 'DATE'
//     body        TEXT NOT NULL);   -- SQLite SQL, see below
//   The body is SQLite SQL (not Oracle SQL): one or more statements separated by ';', the
//   arguments written ?1, ?2, ... (a DATE argument arrives as REAL days). A function's value is
//   the first column of the first row of its last statement (NULL when it returns no row).
//   Routines are read when the driver connects, again whenever the schema changes or the driver
//   runs DML on "NEXAR$ROUTINES", and on SqliteConnection::reloadRoutines().
//   Oracle SQL calls them by their dotted name, with or without parentheses when they take no
//   argument: NEXAR.PKG_NEXAR.GET_EMPRESA, nexar.permissao_empresa(e.codigo_empresa). Anonymous
//   blocks call procedures: BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;
//   Inside bodies, functions are SQLite functions named by the quoted dotted name:
//   "NEXAR.PKG_NEXAR.GET_EMPRESA"(). Procedures cannot be called from bodies.
//   Helper SQL functions available to bodies and to raw SQLite SQL on the connection (not to the
//   Oracle statements the module sends, which know only Oracle's functions and the routines):
//     nexar_raise(message)      fails the statement with EDatabaseError(message); write Oracle
//                               style texts: 'ORA-20001: ...'
//     nexar_session(key)        the session value of key (NULL when unset)
//     nexar_date_text(days)     a date as text in the session's date format
//
//   Errors raised by a body (nexar_raise, a constraint) fail the calling statement with that text;
//   inside an anonymous block the whole block is rolled back.
//
// DDL (CREATE, DROP, ALTER) sent through the driver is SQLite's own and passes through unchanged,
// one statement at a time: text after it is refused (ORA-00911), never dropped unseen.
//
// Session state: table temp."NEXAR$SESSION"(key TEXT PRIMARY KEY, value)
//   Created empty by the driver on every connect (a temp table: one per connection); bodies read
//   it (nexar_session(key) or a SELECT) and write it with INSERT OR REPLACE. Keys:
//     EMPRESA          current company (NUMBER) - what SET_EMPRESA writes and GET_EMPRESA reads
//     NLS_DATE_FORMAT  the session's date format; unset means Oracle's default 'DD-MON-RR'.
//                      NEXAR.SET_NLS_PARAMETERS is expected to set 'DD/MM/YYYY'.
//     NLS_NUMERIC_CHARACTERS  decimal then group character that D and G print and read
//                      (TO_CHAR, TO_NUMBER); unset or not a valid pair means '.,'.
//     NLS_LANGUAGE, NLS_TERRITORY  AMERICAN and AMERICA, the only ones the dialect speaks
//                      ALTER SESSION SET NLS_... writes these keys
//     USER             the session user, what USER returns (set by the host or the tests via
//                      SqliteConnection::setSessionUser)
//     ROLES            enabled roles, comma separated, upper case (SET ROLE maintains it)
//     CLOCK_OFFSET     days (REAL) added to the local clock for SYSDATE; lets a test simulate a
//                      server clock ahead of the workstation (SqliteConnection::setClockOffset)
//
// Roles: table "NEXAR$ROLES"(role TEXT PRIMARY KEY, password_hash TEXT NOT NULL)
//   role upper case; password_hash = lower-case hex SHA-256 of the password's UTF-8 bytes, as
//   written in the statement (quotes of a quoted password removed). rolePasswordHash() computes
//   it. "SET ROLE NEXAR_USER IDENTIFIED BY <password>" enables a role; a wrong or missing password
//   fails with "ORA-01979: missing or invalid password for role 'NEXAR_USER'", an unknown role
//   with "ORA-01919: role 'X' does not exist". The password is never part of an error text, a log
//   or the translation cache.

#include <QString>

namespace nexar::oracle {

inline constexpr const char* kRoutinesTable = "NEXAR$ROUTINES";
inline constexpr const char* kRolesTable = "NEXAR$ROLES";
inline constexpr const char* kColumnTypesTable = "NEXAR$COLUMN_TYPES";
inline constexpr const char* kSessionTable = "NEXAR$SESSION"; // in the temp schema
inline constexpr const char* kSequencesTable = "NEXAR$SEQUENCES";

namespace sessionkey {
inline constexpr const char* kCompany = "EMPRESA";
inline constexpr const char* kDateFormat = "NLS_DATE_FORMAT";
inline constexpr const char* kNumericCharacters = "NLS_NUMERIC_CHARACTERS";
inline constexpr const char* kCurrency = "NLS_CURRENCY";
inline constexpr const char* kIsoCurrency = "NLS_ISO_CURRENCY";
inline constexpr const char* kDualCurrency = "NLS_DUAL_CURRENCY";
inline constexpr const char* kDateLanguage = "NLS_DATE_LANGUAGE";
inline constexpr const char* kLanguage = "NLS_LANGUAGE";
inline constexpr const char* kTerritory = "NLS_TERRITORY";
inline constexpr const char* kUser = "USER";
inline constexpr const char* kRoles = "ROLES";
inline constexpr const char* kClockOffset = "CLOCK_OFFSET";
} // namespace sessionkey

inline constexpr const char* kDefaultDateFormat = "DD-MON-RR";

// Lower-case hex SHA-256 of the password's UTF-8 bytes: what "NEXAR$ROLES".password_hash holds.
QString rolePasswordHash(const QString& password);

} // namespace nexar::oracle
