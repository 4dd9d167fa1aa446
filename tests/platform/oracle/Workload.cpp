/*
 * Builds the test workload: named statement texts as the module sends them, each with its
 * parameter values, plus the analytic report query assembled from template files.
 * analyticReportQuery joins a template's lines, the caller's filter lines and three closing
 * fragments with newlines. workloadStatements gathers statements in order into one vector: session
 * and data-module calls, generic lookups, the error dialog, the shipping catalogue and two
 * lookup-dialog wrappers. WorkloadTest runs that vector one statement after another on the
 * embedded schema.
 */
#include "Workload.h"

#include "platform/core/DateTime.h"
#include "reports/shipping/StatementTexts.h"
#include "testing/StatementCatalog.h"

#include <QRegularExpression>

#include <QStringList>

namespace nexar::test {

// Filter lines are inserted between the template body and the closing fragments, in the order
// given. The team template is used when teamMode is true.
QString analyticReportQuery(bool teamMode, const QStringList& filters) {
    QStringList lines = shipping::statementLines(
        teamMode ? QStringLiteral("templates/Q_ExpedicaoAnaliticoEquipe.sql")
                 : QStringLiteral("templates/Q_ExpedicaoAnalitico.sql"));
    lines << filters;
    for (const char* closing :
         {"report/close_view.sql", "report/group_analitico.sql", "report/order_analitico.sql"})
        lines << shipping::statementLines(QLatin1String(closing));
    return lines.join(QLatin1Char('\n'));
}

std::vector<WorkloadStatement> workloadStatements() {
    std::vector<WorkloadStatement> out;
    // Appends one entry. params defaults to an empty list for statements without binds.
    auto add = [&](const QString& name, const QString& sql, db::ParamList params = {}) {
        out.push_back({name, sql, std::move(params)});
    };
    // Two shared parameter lists: empresa sets :empresa to the number 1, and key sets the
    // positional :1 to the text "1234" for every generic lookup.
    db::ParamList empresa;
    empresa.byName("empresa").setFloat(1);
    db::ParamList key;
    key.byName("1").setText("1234");

    // data module and session utilities
    add("nls", "BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
    add("set company", "BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;", empresa);
    add("server clock", "SELECT SYSDATE \"Data\" FROM DUAL");
    add("user", "select user \"USER\" from dual");
    add("company", "select NEXAR.PKG_NEXAR.Get_Empresa EMPRESA from dual");
    add("company name",
        "select RAZAO_SOCIAL NOME from NEXAR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa", empresa);
    add("logo", "SELECT LOGOTIPO FROM NEXAR_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
                "NEXAR.PKG_NEXAR.GET_EMPRESA");
    // Each row becomes SELECT field FROM table WHERE key = :1, where table may be a
    // comma-separated join with aliases. An optional extra condition is added for those rows.
    const struct {
        const char* table;
        const char* field;
        const char* key;
        const char* condition;
    } lookups[] = {
        {"NEXAR_VEN.ROMANEIO", "PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')",
         "SEQUENCIAL_ROMANEIO", ""},
        {"NEXAR_VEN.ROMANEIO", "PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')",
         "SEQUENCIAL_ROMANEIO", "SEQUENCIAL_REGIAO_VENDA = 5"},
        {"NEXAR_VEN.PEDIDO PED, NEXAR_FIN.REGIAO_VENDA REG", "REG.NOME", "SEQUENCIAL_PEDIDO",
         "PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA"},
        {"NEXAR_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", ""},
        {"NEXAR_VEN.PEDIDO PED, NEXAR_FIN.CLIENTE CLI", "CLI.RAZAO_SOCIAL", "CLI.CODIGO_CLIENTE",
         "PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE"},
        {"NEXAR_VEN.PEDIDO PED, NEXAR_FIN.REPRESENTANTE REP", "REP.RAZAO_SOCIAL",
         "REP.CODIGO_REPRESENTANTE", "PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE"},
        {"NEXAR_VEN.EQUIPE_VENDA", "DESCRICAO", "ID_EQUIPE_VENDA", ""},
        {"NEXAR_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", ""},
        {"NEXAR_PCP.TABELA_PCP", "DESCRICAO", "ID_TABELA_PCP", ""},
    };
    for (const auto& l : lookups) {
        QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1")
                .arg(QString::fromUtf8(l.field), QLatin1String(l.table), QLatin1String(l.key));
        // An empty condition adds nothing. Otherwise the condition goes on its own line in
        // parentheses, so an OR inside it cannot widen the key match.
        if (*l.condition)
            sql += QStringLiteral("\nAND (%1)").arg(QLatin1String(l.condition));
        // Both rows on the same table get the same name. In WorkloadTest the name only labels a
        // failure.
        add(QStringLiteral("lookup %1").arg(QLatin1String(l.table)), sql, key);
    }
    add("session params",
        "select * from nexar.nexar_session where name like '*BDE*%' order by n_value");
    add("session delete", "delete nexar.nexar_session where name like '*BDE*%'");

    // error dialog
    db::ParamList message;
    message.byName("1").setText("ORA-00001: unique constraint violated");
    add("error wording", "select nexar.pkg_erro.mensagem_erro(:1) mensagem from dual", message);
    add("record inconsistencies",
        "BEGIN  NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    add("inconsistencies",
        "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from "
        "nexar_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie");
    add("reset inconsistencies",
        "BEGIN  NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");

    // the shipping report: its own texts, in every shape it sends them
    for (const shipping::CatalogStatement& c : shipping::shippingStatementCatalog())
        add(c.name, c.sql.join(QLatin1Char('\n')), c.params);
    // the lookup dialog wraps a search, filters it on its first column and sorts it by its second
    const QString search =
        shipping::statementText(QStringLiteral("searches/07_clientes_regiao.sql"))
            .replace(QStringLiteral("{c}"), QStringLiteral("1"))
            .replace(QRegularExpression(QStringLiteral("\\{[glao]\\}")), QStringLiteral("0"));
    // The search is wrapped in SELECT * FROM (...), filtered by Upper("Cliente") LIKE a literal
    // holding a doubled quote, and sorted by the accented "Código" column. The marker comments are
    // kept as they are.
    add("lookup search",
        QStringLiteral("SELECT * FROM (\n%1\n)\n/* Clausula WHERE */\nWHERE Upper(\"Cliente\") "
                       "LIKE 'AB''C%' \n/* Clausula ORDER BY */\nORDER BY \"Código\"")
            .arg(search));
    // A second search is filtered by comparing "Data" with a text literal, and its ORDER BY marker
    // is left empty. Here every placeholder, {c} included, becomes 1.
    add("lookup by date",
        QStringLiteral(
            "SELECT * FROM (\n%1\n)\n/* Clausula WHERE */\nWHERE \"Data\" < '01/03/2024' "
            "\n/* Clausula ORDER BY */")
            .arg(shipping::statementText(QStringLiteral("searches/02_romaneios_regiao.sql"))
                     .replace(QRegularExpression(QStringLiteral("\\{[cglao]\\}")),
                              QStringLiteral("1"))));
    return out;
}

} // namespace nexar::test
