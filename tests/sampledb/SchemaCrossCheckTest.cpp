// Every table and column the module's statements name must exist in the stand-in database: each
// corpus statement (report templates with all their filter lines and closing clauses at once) is
// translated against the tiny database's catalogue and prepared by SQLite.
#include "CorpusSession.h"
#include "datamodule/SessionUtils.h"
#include "errors/ErrorStatements.h"
#include "platform/core/Exception.h"
#include "platform/db/SqliteConnection.h"
#include "platform/oracle/translator/Translator.h"
#include "reports/shipping/DescriptionLookups.h"
#include "reports/shipping/Filters.h"
#include "reports/shipping/StatementTexts.h"
#include "sampledb/SampleDb.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace nexar::test {
namespace {

QStringList filterLines(const QString& file, const QStringList& skip = {}) {
    // Lines starting with '#' and lines with no tab are skipped. The first tab field is the filter
    // name, which is checked against skip; everything after it is the SQL text.
    QStringList lines;
    for (const QString& line : corpusLines(file)) {
        if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('\t')) ||
            skip.contains(line.section(QLatin1Char('\t'), 0, 0)))
            continue;
        // "{linhas}" becomes "3, 12" so the line-list filter holds real values. For example,
        // "CAIXA\tAND …" is dropped when skip holds CAIXA, and otherwise only "AND …" is kept.
        lines << line.section(QLatin1Char('\t'), 1)
                     .replace(QStringLiteral("{linhas}"), QStringLiteral("3, 12"));
    }
    return lines;
}

// Builds one report statement with every filter line and closing clause at once. The parts go in
// this order: template, filters, close view, production where, the kind's grouping, then ordering.
QStringList reportWithEverything(const QString& templ, bool synthetic) {
    const QString k = synthetic ? QStringLiteral("sintetico") : QStringLiteral("analitico");
    QStringList sql = corpusLines(QStringLiteral("templates/%1.sql").arg(templ));
    // The synthetic kind never carries a box number or a production order (the window switches
    // to the analytic kind for those).
    sql << filterLines(QStringLiteral("report/filters.txt"),
                       synthetic ? QStringList{"CAIXA", "ORDEM_PRODUCAO"} : QStringList{});
    if (synthetic) {
        const QString detail = corpusLines(QStringLiteral("report/detalhes_pedido.txt")).first();
        for (QString& l : sql)
            l.replace(QStringLiteral("/*DETALHES*/"), detail);
    }
    sql << corpusLines(QStringLiteral("report/close_view.sql"))
        << corpusLines(QStringLiteral("report/where_producao.sql"))
        << corpusLines(QStringLiteral("report/group_%1.sql").arg(k));
    // Only the synthetic kind adds the per-order grouping after its own grouping clause.
    if (synthetic)
        sql << corpusLines(QStringLiteral("report/group_pedido.sql"));
    sql << corpusLines(QStringLiteral("report/order_%1.sql").arg(k))
        << corpusLines(QStringLiteral("report/order_rast_%1.sql").arg(k));
    return sql;
}

QList<std::pair<QString, QString>> everyStatement() {
    QList<std::pair<QString, QString>> all;
    for (const QString& t : shipping::statementFiles(QStringLiteral("templates"))) {
        // chopped(4) drops the ".sql" extension, and a name containing "Sintetico" selects the
        // synthetic kind.
        const QString name = t.chopped(4);
        all << std::pair{
            name, reportWithEverything(name, name.contains(QLatin1String("Sintetico"))).join('\n')};
    }
    // The summary statement is its base text, then every summary filter line, then its closing
    // clause.
    QStringList summary = corpusLines(QStringLiteral("resumo/Q_ResumoAbateBase.sql"));
    summary << filterLines(QStringLiteral("resumo/filters.txt"))
            << corpusLines(QStringLiteral("resumo/closing.sql"));
    all << std::pair{QStringLiteral("Q_ResumoAbate"), summary.join('\n')};
    // The error dialog's statements come from the module's own texts rather than from corpus
    // files.
    const std::pair<const char*, QStringList> own[] = {
        {"MensagemErro", errors::mensagemErroSql()},
        {"GravaInconsistencia", errors::gravaInconsistenciaSql()},
        {"ZeraInconsistencia", errors::zeraInconsistenciaSql()},
        {"Q_Inconsistencia", errors::inconsistenciaSql()}};
    for (const auto& [name, sql] : own)
        all << std::pair{QLatin1String(name), sql.join('\n')};
    // Every .sql file sitting directly in the statements folder, plus the files statementFiles
    // lists for the statements and searches folders.
    QStringList files = QDir(QStringLiteral(NEXAR_CORPUS_DIR "/statements")).entryList({"*.sql"});
    for (QString& f : files)
        f.prepend(QStringLiteral("statements/"));
    for (const char* folder : {"statements", "searches"})
        for (const QString& f : shipping::statementFiles(QLatin1String(folder)))
            files << QLatin1String(folder) + QLatin1Char('/') + f;
    for (const QString& f : files) {
        {
            QString text = corpusLines(f).join('\n');
            // Each search placeholder becomes 1 so the text is valid SQL. The role password is
            // replaced with "X" because the statement only needs to translate and prepare, not to
            // succeed.
            for (const char* key : {"{c}", "{g}", "{l}", "{o}", "{a}"})
                text.replace(QLatin1String(key), QStringLiteral("1"));
            text.replace(QStringLiteral("${ROLE_PASSWORD}"), QStringLiteral("X"));
            all << std::pair{f, text};
        }
    }
    // The code-description lookups, as the one-value lookup builds them in both modes.
    for (const char* mode : {"R", "E"}) {
        shipping::FilterState state;
        state.filtroDigitacaoPedido = QLatin1String(mode);
        state.regiao.code = 1;
        for (const shipping::FilterRow& row : shipping::filterRows()) {
            if (!row.hasDescription())
                continue;
            const auto l = shipping::descriptionLookup(row, state);
            all << std::pair{
                QStringLiteral("lookup %1 %2").arg(QLatin1String(row.name), QLatin1String(mode)),
                datamodule::BuscaValorSql(l.table, l.field, l.keyField, l.condition).join('\n')};
        }
    }
    return all;
}

TEST(SchemaCrossCheckTest, EveryStatementTranslatesAndPreparesOnTheStandIn) {
    // The driver's connection brings the runtime functions the translations call.
    const auto connection = db::SqliteConnection::open(CorpusSession::fixturePath());
    sqlite3* db = connection->handle();
    oracle::SqliteCatalog catalog(db);
    const auto statements = everyStatement();
    // A floor of 40 statements makes an empty or truncated corpus fail here rather than pass with
    // nothing checked.
    ASSERT_GE(statements.size(), 40);
    for (const auto& [name, sql] : statements) {
        // Each failure is tagged with the statement's name.
        SCOPED_TRACE(name.toStdString());
        try {
            const oracle::Translation t = oracle::translate(sql, catalog);
            QStringList texts;
            // A translation can have a main statement plus steps, and each step carries a DML text
            // and an argument text. Every non-empty one is prepared.
            if (!t.main.sql.isEmpty())
                texts << t.main.sql;
            for (const auto& step : t.steps)
                texts << step.dml.sql << step.args.sql;
            for (const QString& text : texts) {
                // Translations of kind SetRole are not prepared, and neither are empty texts.
                if (text.isEmpty() || t.kind == oracle::Translation::Kind::SetRole)
                    continue;
                sqlite3_stmt* stmt = nullptr;
                // The statements are only prepared, never stepped. Prepare alone checks that every
                // table and column exists, and it changes no data.
                const int rc =
                    sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &stmt, nullptr);
                EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db) << "\n" << text.toStdString();
                sqlite3_finalize(stmt);
            }
        } catch (const Exception& e) {
            // A translation that throws is recorded as a failure, and the loop goes on to the next
            // statement.
            ADD_FAILURE() << e.what();
        }
    }
}

} // namespace
} // namespace nexar::test
