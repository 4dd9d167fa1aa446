#include "reports/shipping/ReportStatement.h"

#include "datamodule/SessionUtils.h"
#include "platform/core/DateTime.h"
#include "platform/db/Query.h"
#include "reports/shipping/Filters.h"
#include "reports/shipping/LineList.h"
#include "reports/shipping/StatementTexts.h"

namespace nexar::shipping {

namespace {

const QString kReportFilters = QStringLiteral("report/filters.txt");
const QString kResumoFilters = QStringLiteral("resumo/filters.txt");
const QString kDetalhes = QStringLiteral("/*DETALHES*/");

enum class Target { Report, Resumo };

void bindPeriod(db::Query& q, const FilterRow& row, const DateRange& range) {
    // One parameter at a time: naming a new one may move the others.
    const std::pair<const char*, double> ends[] = {{row.param, range.from},
                                                   {row.paramTo, range.to}};
    for (const auto& [name, days] : ends) {
        db::Param& p = q.paramByName(QLatin1String(name));
        if (row.value == FilterValue::Days)
            p.setDate(days);
        else if (row.value == FilterValue::Moments)
            p.setDateTime(days);
        else // boxes that hold dates only: at 00:00, as date-times
            p.setDateTime(datetime::truncDay(days));
    }
}

// A code of 0 or less adds no condition to a row that needs one: its text must sort after "0".
bool adds(const FilterRow& row, const FilterState& s) {
    return row.on(s) && (!row.needsCode || codeText((s.*row.code).code) > QLatin1String("0"));
}

// The row's condition line from file, and its parameters.
void appendCondition(const FilterRow& row, const FilterState& s, db::Query& q, const QString& file,
                     const QString& linhas) {
    const bool team = !s.regionMode() && row.teamLine;
    QString line = namedLine(file, QLatin1String(team ? row.teamLine : row.line));
    if (row.value == FilterValue::Lines)
        line.replace(QStringLiteral("{linhas}"), linhas);
    q.addSql(line);
    const QString param = QLatin1String(team ? row.teamParam : row.param);
    if (row.code)
        q.paramByName(param).setFloat(static_cast<double>((s.*row.code).code));
    else if (row.value == FilterValue::Text)
        q.paramByName(param).setText((s.*row.text).text);
    else if (row.period)
        bindPeriod(q, row, s.*row.period);
}

// One condition line per switched-on filter, in the rows' order, with its parameters.
void appendFilters(const FilterState& s, db::Query& q, Target target, const QString& linhas) {
    const QString& file = target == Target::Report ? kReportFilters : kResumoFilters;
    for (const FilterRow& row : filterRows()) {
        // The report compares such a row on the outer query, after the inline view.
        if (!adds(row, s) || (target == Target::Report && row.outerFile))
            continue;
        appendCondition(row, s, q, file, linhas);
        if (row.orderDetails && target == Target::Report && s.synthetic())
            datamodule::SubstituiNoSQL(q, kDetalhes, detailColumns());
    }
}

bool orderDetails(const FilterState& s) {
    for (const FilterRow& row : filterRows())
        if (row.orderDetails && row.on(s))
            return true;
    return false;
}

void appendLines(db::Query& q, const QString& path) {
    for (const QString& line : statementLines(path))
        q.addSql(line);
}

void appendClosing(const FilterState& s, db::Query& q) {
    const QString kind = s.synthetic() ? QStringLiteral("sintetico") : QStringLiteral("analitico");
    appendLines(q, QStringLiteral("report/close_view.sql"));
    for (const FilterRow& row : filterRows()) {
        if (row.outerFile && row.on(s)) {
            appendLines(q, QLatin1String(row.outerFile));
            bindPeriod(q, row, s.*row.period);
        }
    }
    appendLines(q, QStringLiteral("report/group_%1.sql").arg(kind));
    if (s.synthetic() && orderDetails(s))
        appendLines(q, QStringLiteral("report/group_pedido.sql"));
    appendLines(q, QStringLiteral("report/order_%1.sql").arg(kind));
    if (s.codRastreabilidade)
        appendLines(q, QStringLiteral("report/order_rast_%1.sql").arg(kind));
}

// Parsed before anything changes, so a bad list leaves the query as it was.
QString parsedLines(const FilterState& s) {
    return s.linhas.on ? lineListLiterals(s.linhas.text) : QString();
}

} // namespace

QString templateName(const FilterState& s) {
    const bool team = !s.regionMode();
    if (!s.synthetic())
        return team ? QStringLiteral("Q_ExpedicaoAnaliticoEquipe")
                    : QStringLiteral("Q_ExpedicaoAnalitico");
    QString name = team ? QStringLiteral("Q_ExpedicaoSinteticoEquipe")
                        : QStringLiteral("Q_ExpedicaoSintetico");
    if (s.codRastreabilidade)
        name += QStringLiteral("Rast");
    return name;
}

void chooseKind(FilterState& s) {
    if (s.synthetic() && s.caixa.on) {
        s.caixa.on = false;
        s.caixa.text.clear();
    }
}

QString detailColumns() {
    return statementText(QStringLiteral("report/detalhes_pedido.txt"));
}

void buildReportStatement(const FilterState& s, db::Query& q) {
    const QString linhas = parsedLines(s);
    q.close();
    q.params().clear();
    q.setSql(statementLines(QStringLiteral("templates/%1.sql").arg(templateName(s))));
    appendFilters(s, q, Target::Report, linhas);
    q.paramByName(QStringLiteral("EMPRESA")).setFloat(s.empresa);
    appendClosing(s, q);
    if (s.synthetic())
        q.paramByName(QStringLiteral("QUEBRA")).setFloat(static_cast<int>(s.quebra));
}

void buildResumoAbate(const FilterState& s, db::Query& q) {
    const QString linhas = parsedLines(s);
    q.close();
    q.params().clear();
    q.setSql(statementLines(QStringLiteral("resumo/Q_ResumoAbateBase.sql")));
    appendFilters(s, q, Target::Resumo, linhas);
    appendLines(q, QStringLiteral("resumo/closing.sql"));
}

} // namespace nexar::shipping
