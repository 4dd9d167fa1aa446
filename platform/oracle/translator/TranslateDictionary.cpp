#include "platform/oracle/translator/TranslatorImpl.h"

#include "platform/oracle/catalog/DatabaseObjects.h"

namespace nexar::oracle::translator {

// Oracle's data dictionary views over this database's catalogue (Oracle Database Reference:
// ALL_TABLES, ALL_TAB_COLUMNS, ALL_OBJECTS, ALL_VIEWS; the USER_ views are the same rows of the
// session user's schema, without OWNER). A table "S.T" is table T of schema S; a table without a
// schema belongs to the session user. Everything is read when the statement runs.

namespace {

// Spliced in as SQL text wherever the session user is needed: as the owner of an unqualified name,
// and upper-cased in the USER_ filter.
const QString kUser = QStringLiteral("nexar_session('USER')");

// An unquoted name was folded to upper case: a name in one letter case is shown upper-cased.
QString folded(const QString& x) {
    // x appears four times in the result, so it must be an expression that can be repeated.
    // Examples: 'emp' and 'EMP' both give 'EMP', 'Emp' stays 'Emp', and a name with no letters is
    // left unchanged.
    return QStringLiteral("CASE WHEN %1 = upper(%1) OR %1 = lower(%1) THEN upper(%1) ELSE %1 END")
        .arg(x);
}

// Tables and views: OWNER, NAME, TYPE (TABLE or VIEW), SQLNAME, TEXT.
QString objects() {
    // The owner is the text before the first dot, upper-cased. The name is everything after that
    // dot, folded. Example: "hr.emp" gives OWNER 'HR' and NAME 'EMP'; "a.b.c" gives 'A' and 'B.C';
    // "Emp" gives the upper-cased session user and 'Emp'. SQLNAME keeps the raw stored name so
    // later joins can look the table up.
    const QString name = QStringLiteral("m.name");
    const QString dot = QStringLiteral("instr(m.name, '.')");
    // SQLite's own tables and the names with the internal prefix are left out, and both prefix
    // tests are case-sensitive.
    return QStringLiteral("SELECT upper(CASE WHEN %1 > 0 THEN substr(%2, 1, %1 - 1) ELSE %3 END) "
                          "AS \"OWNER\", %4 AS \"NAME\", upper(m.type) AS \"TYPE\", m.name AS "
                          "\"SQLNAME\", m.sql AS \"TEXT\" FROM main.sqlite_master AS m WHERE "
                          "m.type IN ('table', 'view') AND substr(m.name, 1, 7) <> 'sqlite_' AND "
                          "substr(m.name, 1, 6) <> 'NEXAR$'")
        .arg(dot, name, kUser,
             folded(QStringLiteral("CASE WHEN %1 > 0 THEN substr(%2, %1 + 1) ELSE %2 END")
                        .arg(dot, name)));
}

// Stored routines: a routine S.P.R is in package P of schema S; S.R is a function or a
// procedure of S.
QString routines() {
    // R is the upper-cased routine name and D1 is the position of its first dot. Example: 'CALC'
    // gives the session user, 'CALC' and its kind; 'HR.CALC' gives 'HR', 'CALC' and its kind;
    // 'HR.PAY.CALC' gives 'HR', 'PAY' and 'PACKAGE'.
    const QString parsed =
        QStringLiteral(
            "SELECT upper(CASE WHEN D1 > 0 THEN substr(R, 1, D1 - 1) ELSE %1 END) AS \"OWNER\", "
            "CASE WHEN D1 = 0 THEN R WHEN instr(REST, '.') > 0 THEN substr(REST, 1, "
            "instr(REST, '.') - 1) ELSE REST END AS \"NAME\", CASE WHEN D1 > 0 AND "
            "instr(REST, '.') > 0 THEN 'PACKAGE' ELSE KIND END AS \"TYPE\" FROM (SELECT R, KIND, "
            "D1, substr(R, D1 + 1) AS REST FROM (SELECT upper(name) AS R, upper(kind) AS KIND, "
            "instr(name, '.') AS D1 FROM main.\"%2\"))")
            .arg(kUser, QLatin1String(kRoutinesTable));
    // DISTINCT folds the many routines of one package into one PACKAGE row. The second branch adds
    // a PACKAGE BODY row for each package. parsed is inlined twice.
    return QStringLiteral("SELECT DISTINCT \"OWNER\", \"NAME\", \"TYPE\" FROM (%1) UNION ALL "
                          "SELECT DISTINCT \"OWNER\", \"NAME\", 'PACKAGE BODY' FROM (%1) WHERE "
                          "\"TYPE\" = 'PACKAGE'")
        .arg(parsed);
}

// Columns of tables and views with their declared types taken apart.
QString columns(bool columnTypes) {
    // A recorded type wins over SQLite's declared type. '' stands in when neither exists, so that
    // DATA_TYPE becomes NULL later.
    const QString declared = columnTypes ? QStringLiteral("coalesce(ct.data_type, p.type, '')")
                                         : QStringLiteral("coalesce(p.type, '')");
    // The join matches table and column names case-insensitively against the raw SQLNAME. LEFT
    // JOIN keeps columns that have no recorded type.
    const QString join =
        columnTypes
            ? QStringLiteral(" LEFT JOIN main.\"%1\" AS ct ON upper(ct.table_name) = "
                             "upper(o.\"SQLNAME\") AND upper(ct.column_name) = upper(p.name)")
                  .arg(QLatin1String(kColumnTypesTable))
            : QString();
    const QString typed =
        QStringLiteral("SELECT o.\"OWNER\", o.\"NAME\" AS TABLE_NAME, p.name AS CNAME, "
                       "upper(trim(%1)) AS T, CASE WHEN p.\"notnull\" OR p.pk > 0 THEN 'N' ELSE "
                       "'Y' END AS NULLABLE, p.cid + 1 AS COLUMN_ID FROM (%2) AS o JOIN "
                       "pragma_table_info(o.\"SQLNAME\") AS p%3")
            .arg(declared, objects(), join);
    // BASE is the type text before '(' and ARGS is the text between '(' and the first ')'.
    // Example: 'NUMBER(10,2)' gives 'NUMBER' and '10,2'; 'DATE' gives 'DATE' and a NULL ARGS.
    const QString split =
        QStringLiteral("SELECT \"OWNER\", TABLE_NAME, %1 AS COLUMN_NAME, NULLABLE, COLUMN_ID, "
                       "trim(CASE WHEN instr(T, '(') > 0 THEN substr(T, 1, instr(T, '(') - 1) ELSE "
                       "T END) AS BASE, CASE WHEN instr(T, '(') > 0 THEN substr(T, instr(T, '(') "
                       "+ 1, instr(T, ')') - instr(T, '(') - 1) END AS ARGS FROM (%2)")
            .arg(folded(QStringLiteral("CNAME")), typed);
    // A1 is the first size argument and A2 is the second, present only after a comma. Example:
    // '10,2' gives 10 and 2, and '30' gives 30 and NULL. SQLite's CAST keeps the leading digits,
    // so '30 CHAR' gives 30.
    const QString sized =
        QStringLiteral("SELECT *, CAST(CASE WHEN instr(ARGS, ',') > 0 THEN substr(ARGS, 1, "
                       "instr(ARGS, ',') - 1) ELSE ARGS END AS INTEGER) AS A1, CASE WHEN "
                       "instr(ARGS, ',') > 0 THEN CAST(substr(ARGS, instr(ARGS, ',') + 1) AS "
                       "INTEGER) END AS A2 FROM (%1)")
            .arg(split);
    // Worked rows: 'NUMBER(10,2)' gives NUMBER, length 22, precision 10, scale 2. 'INTEGER' gives
    // NUMBER, 22, no precision, scale 0. 'VARCHAR2(30)' gives length 30 with no precision or
    // scale. A bare 'NUMBER' has a NULL A1, so both its precision and scale stay NULL.
    return QStringLiteral(
               "SELECT \"OWNER\", TABLE_NAME, COLUMN_NAME, CASE WHEN BASE IN ('INTEGER', 'INT', "
               "'SMALLINT') THEN 'NUMBER' WHEN BASE = '' THEN NULL ELSE BASE END AS DATA_TYPE, "
               "CASE WHEN BASE IN ('NUMBER', 'INTEGER', 'INT', 'SMALLINT', 'DECIMAL', 'NUMERIC', "
               "'FLOAT') THEN 22 WHEN BASE = 'DATE' THEN 7 WHEN BASE IN ('BLOB', 'CLOB') THEN "
               "4000 ELSE A1 END AS DATA_LENGTH, CASE WHEN BASE IN ('NUMBER', 'DECIMAL', "
               "'NUMERIC', 'FLOAT') THEN A1 END AS DATA_PRECISION, CASE WHEN BASE IN ('INTEGER', "
               "'INT', 'SMALLINT') THEN 0 WHEN BASE IN ('NUMBER', 'DECIMAL', 'NUMERIC') AND A1 "
               "IS NOT NULL THEN coalesce(A2, 0) END AS DATA_SCALE, NULLABLE, COLUMN_ID FROM (%1)")
        .arg(sized);
}

// One output column of a dictionary view: its name, the SQL over the view's source, and the type
// recorded in Source::columns.
struct ViewColumn {
    const char* name;
    const char* sql; // nullptr: the column of the same name
    OType type;
};

// from receives whether the column types table and the routines table exist, and returns the
// source subquery. where is a condition on that subquery's columns.
struct DictionaryView {
    const char* name; // the ALL_ view; the USER_ view drops its OWNER
    std::vector<ViewColumn> columns;
    QString (*from)(bool columnTypes, bool routines);
    const char* where; // nullptr: every row
};

// Built once, on the first call. Every source returns OWNER, which the USER_ filter in
// dictionarySource depends on.
const std::vector<DictionaryView>& views() {
    static const std::vector<DictionaryView> all = {
        {"ALL_TABLES",
         {{"OWNER", nullptr, OType::Text},
          {"TABLE_NAME", "\"NAME\"", OType::Text},
          {"TABLESPACE_NAME", "NULL", OType::Text},
          {"STATUS", "'VALID'", OType::Text},
          {"NUM_ROWS", "NULL", OType::Number},
          {"TEMPORARY", "'N'", OType::Text}},
         [](bool, bool) { return objects(); },
         "\"TYPE\" = 'TABLE'"},
        {"ALL_VIEWS",
         {{"OWNER", nullptr, OType::Text},
          {"VIEW_NAME", "\"NAME\"", OType::Text},
          {"TEXT", nullptr, OType::Text}},
         [](bool, bool) { return objects(); },
         "\"TYPE\" = 'VIEW'"},
        {"ALL_TAB_COLUMNS",
         {{"OWNER", nullptr, OType::Text},
          {"TABLE_NAME", nullptr, OType::Text},
          {"COLUMN_NAME", nullptr, OType::Text},
          {"DATA_TYPE", nullptr, OType::Text},
          {"DATA_LENGTH", nullptr, OType::Number},
          {"DATA_PRECISION", nullptr, OType::Number},
          {"DATA_SCALE", nullptr, OType::Number},
          {"NULLABLE", nullptr, OType::Text},
          {"COLUMN_ID", nullptr, OType::Number}},
         [](bool columnTypes, bool) { return columns(columnTypes); },
         nullptr},
        {"ALL_OBJECTS",
         {{"OWNER", nullptr, OType::Text},
          {"OBJECT_NAME", "\"NAME\"", OType::Text},
          {"OBJECT_TYPE", "\"TYPE\"", OType::Text},
          {"STATUS", "'VALID'", OType::Text}},
         [](bool, bool withRoutines) {
             // Cut down to three columns so that it can be UNION ALLed with the three columns of
             // routines().
             const QString tables =
                 QStringLiteral("SELECT \"OWNER\", \"NAME\", \"TYPE\" FROM (%1)").arg(objects());
             return withRoutines ? tables + QStringLiteral(" UNION ALL ") + routines() : tables;
         },
         nullptr},
    };
    return all;
}

} // namespace

bool Translator::dictionarySource(const FromItem& f, Source& src) {
    if (f.table.size() > 2 || (f.table.size() == 2 && f.table[0].toUpper() != QLatin1String("SYS")))
        return false;
    const QString name = f.table.last().toUpper();
    const bool user = name.startsWith(QLatin1String("USER_"));
    if (!user && !name.startsWith(QLatin1String("ALL_")))
        return false;
    // Drops the five characters of "USER_", so that USER_OBJECTS is looked up as ALL_OBJECTS.
    const QString wanted = user ? QStringLiteral("ALL_") + name.mid(5) : name;
    for (const DictionaryView& view : views()) {
        if (wanted != QLatin1String(view.name))
            continue;
        QStringList items;
        for (const ViewColumn& c : view.columns) {
            // A USER_ view omits OWNER from its output and from src.columns, but the source still
            // has OWNER for the filter below.
            if (user && QLatin1String(c.name) == QLatin1String("OWNER"))
                continue;
            const QString column = QLatin1String(c.name);
            // A column without sql selects the source column of the same quoted name.
            items << (c.sql ? QLatin1String(c.sql) : sqlite::quoteIdentifier(column)) +
                         QStringLiteral(" AS ") + sqlite::quoteIdentifier(column);
            src.columns.push_back({column, c.type});
        }
        QStringList where;
        if (view.where)
            where << QLatin1String(view.where);
        // Compares with the upper-cased session user, because objects() and routines() upper-case
        // OWNER.
        if (user)
            where << QStringLiteral("\"OWNER\" = upper(%1)").arg(kUser);
        // Looked up on each call so that the generated SQL names the column types and routines
        // tables only when the catalogue has them.
        const bool columnTypes = catalog_.table(QLatin1String(kColumnTypesTable)) != nullptr;
        const bool withRoutines = catalog_.table(QLatin1String(kRoutinesTable)) != nullptr;
        src.fromSql =
            QStringLiteral("(SELECT ") + items.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM (") + view.from(columnTypes, withRoutines) + QLatin1Char(')') +
            (where.isEmpty() ? QString()
                             : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))) +
            QLatin1Char(')');
        src.isTable = false;
        src.exactNames = true;
        // Called after every column has been pushed, so it sees the full list.
        src.index();
        return true;
    }
    return false;
}

} // namespace nexar::oracle::translator
