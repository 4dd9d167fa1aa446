/*
 * Translation entry point: parses one Oracle statement and dispatches on its kind to the routine
 * that builds SQLite text. The result is a Translation carrying the kind, the main statement or a
 * list of steps, the result columns and the bind names. Queries, DML and ALTER SESSION yield one
 * main statement, while blocks, MERGE, multi-table INSERT and sequence statements yield steps. DDL
 * passes its original text through. Sequences live as rows of one table, and bind numbers each
 * distinct bind name as a SQLite parameter.
 */
#include "platform/oracle/translator/TranslatorImpl.h"

#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/oracle/parser/Parser.h"

namespace nexar::oracle::translator {

Translation Translator::run() {
    Statement st = parseStatement(sql_);
    Translation tr;
    switch (st.kind) {
    case Statement::Kind::Select:
        tr.kind = Translation::Kind::Query;
        // binds_ is read after query() so that it holds every name the query added.
        tr.main.sql = query(*st.select, nullptr, &tr.columns);
        tr.main.binds = binds_;
        break;
    case Statement::Kind::Insert:
    case Statement::Kind::Update:
    case Statement::Kind::Delete:
        tr.kind = Translation::Kind::Dml;
        tr.main = dmlText(st);
        break;
    case Statement::Kind::Block:
        tr.kind = Translation::Kind::Block;
        block(st, tr);
        break;
    case Statement::Kind::Merge:
        tr.kind = Translation::Kind::Block;
        merge(st, tr);
        break;
    case Statement::Kind::MultiInsert:
        tr.kind = Translation::Kind::Block;
        multiInsert(st, tr);
        break;
    case Statement::Kind::SetRole:
        tr.kind = Translation::Kind::SetRole;
        tr.role = st.role;
        tr.password = st.password;
        break;
    case Statement::Kind::AlterSession:
        tr.kind = Translation::Kind::Dml;
        tr.main.sql = alterSession(st);
        break;
    case Statement::Kind::Ddl:
        tr.kind = Translation::Kind::Ddl;
        // The untranslated Oracle text is kept as it was written.
        tr.main.sql = sql_;
        break;
    case Statement::Kind::CreateSequence:
    case Statement::Kind::DropSequence:
        tr.kind = Translation::Kind::Block;
        sequenceSteps(st, tr);
        break;
    }
    return tr;
}

// A sequence is a row of its table, which the first CREATE SEQUENCE makes.
void Translator::sequenceSteps(const Statement& st, Translation& tr) {
    const QString table = sqlite::quoteIdentifier(QLatin1String(kSequencesTable));
    // The dotted name is uppercased, so hr.seq and HR.SEQ name the same row.
    const QString name = quoteText(st.table.join(QLatin1Char('.')).toUpper());
    auto step = [&](const QString& sql) {
        Translation::Step s;
        s.dml.sql = sql;
        s.counted = false;
        tr.steps.push_back(std::move(s));
    };
    // This step runs for every CREATE and DROP, so whichever comes first makes the table; IF NOT
    // EXISTS makes it a no-op afterwards.
    step(QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (name TEXT PRIMARY KEY, next_value "
                        "NUMBER NOT NULL, increment NUMBER NOT NULL)")
             .arg(table));
    if (st.kind == Statement::Kind::DropSequence) {
        // The existence check runs before the DELETE, so a missing sequence raises ORA-02289
        // instead of deleting nothing.
        step(QStringLiteral("SELECT nexar_raise('ORA-02289: sequence does not exist') WHERE NOT "
                            "EXISTS (SELECT 1 FROM %1 WHERE name = %2)")
                 .arg(table, name));
        step(QStringLiteral("DELETE FROM %1 WHERE name = %2").arg(table, name));
        return;
    }
    // The raise comes before the INSERT, so a duplicate name fails with ORA-00955 rather than
    // leaving a second row.
    step(QStringLiteral("SELECT nexar_raise('ORA-00955: name is already used by an existing "
                        "object') FROM %1 WHERE name = %2")
             .arg(table, name));
    // Oracle starts an ascending sequence at its increment's sign: 1, or -1 going down
    const QString increment = st.values[1] ? st.values[1]->text : QStringLiteral("1");
    // values[0] is the start and values[1] the increment; INCREMENT BY -5 with no START gives
    // start -1, and neither value given gives 1 and 1.
    const QString start = st.values[0]                             ? st.values[0]->text
                          : increment.startsWith(QLatin1Char('-')) ? QStringLiteral("-1")
                                                                   : QStringLiteral("1");
    step(QStringLiteral("INSERT INTO %1 VALUES (%2, %3, %4)").arg(table, name, start, increment));
}

QString Translator::bind(const QString& name) {
    // A repeated name reuses its parameter: :a, :b, :a become ?1, ?2, ?1, and the numbers start at
    // 1.
    int index = binds_.indexOf(name);
    if (index < 0) {
        binds_ << name;
        index = static_cast<int>(binds_.size()) - 1;
    }
    return QStringLiteral("?%1").arg(index + 1);
}

} // namespace nexar::oracle::translator

namespace nexar::oracle {

Translation translate(const QString& sql, Catalog& catalog, const BindTypes& bindTypes) {
    // Each call builds a fresh Translator, so bind numbering starts over for every statement.
    return translator::Translator(sql, catalog, bindTypes).run();
}

} // namespace nexar::oracle
