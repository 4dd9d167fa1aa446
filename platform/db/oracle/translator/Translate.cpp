/*
 * Runs one translation: it parses the statement, then fills a Translation according to the
 * statement kind. A query becomes SQLite text plus the bind names it uses, and DML uses dmlText.
 * Blocks, SET ROLE and ALTER SESSION have their own handling, and DDL is passed through unchanged.
 */
#include "platform/db/oracle/translator/TranslatorImpl.h"

#include "platform/db/oracle/Parser.h"

namespace nexar::db::oracle::translator {

Translation Translator::run() {
    Statement st = parseStatement(sql_);
    Translation tr;
    switch (st.kind) {
    case Statement::Kind::Select:
        tr.kind = Translation::Kind::Query;
        tr.main.sql = query(*st.select, nullptr, &tr.columns);
        // Copied after query() returns, because translating the query is what fills binds_.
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
    case Statement::Kind::SetRole:
        tr.kind = Translation::Kind::SetRole;
        tr.role = st.role;
        tr.password = st.password;
        break;
    case Statement::Kind::AlterSession:
        // ALTER SESSION is reported as Dml, carrying the text alterSession builds.
        tr.kind = Translation::Kind::Dml;
        tr.main.sql = alterSession(st);
        break;
    case Statement::Kind::Ddl:
        tr.kind = Translation::Kind::Ddl;
        tr.main.sql = sql_;
        break;
    }
    return tr;
}

QString Translator::bind(const QString& name) {
    // Each distinct name gets one position; a repeated name reuses its own. For example, :a, :b,
    // :a become ?1, ?2, ?1.
    int index = binds_.indexOf(name);
    if (index < 0) {
        binds_ << name;
        index = static_cast<int>(binds_.size()) - 1;
    }
    // SQLite's numbered parameters start at 1, while binds_ indexes from 0.
    return QStringLiteral("?%1").arg(index + 1);
}

} // namespace nexar::db::oracle::translator

namespace nexar::db::oracle {

Translation translate(const QString& sql, Catalog& catalog, const BindTypes& bindTypes) {
    return translator::Translator(sql, catalog, bindTypes).run();
}

} // namespace nexar::db::oracle
