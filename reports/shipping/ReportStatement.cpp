#include "reports/shipping/ReportStatement.h"

#include "datamodule/SessionUtils.h"
#include "platform/core/DateTime.h"
#include "platform/db/Query.h"
#include "reports/shipping/LineList.h"
#include "reports/shipping/StatementTexts.h"

namespace nexar::shipping {

namespace {

const QString kReportFilters = QStringLiteral("report/filters.txt");
const QString kResumoFilters = QStringLiteral("resumo/filters.txt");
const QString kDetalhes = QStringLiteral("/*DETALHES*/");

enum class Target { Report, Resumo };

void bindCode(db::Query& q, const char* name, const CodeFilter& filter) {
    q.paramByName(QLatin1String(name)).setFloat(filter.code);
}

void bindDates(db::Query& q, const char* from, const char* to, const DateRange& range) {
    q.paramByName(QLatin1String(from)).setDate(range.from);
    q.paramByName(QLatin1String(to)).setDate(range.to);
}

// The invoicing boxes hold dates only, so both ends are bound at 00:00 as date-times.
void bindDayTimes(db::Query& q, const char* from, const char* to, const DateRange& range) {
    q.paramByName(QLatin1String(from)).setDateTime(datetime::truncDay(range.from));
    q.paramByName(QLatin1String(to)).setDateTime(datetime::truncDay(range.to));
}

void addLine(db::Query& q, const QString& file, const char* name) {
    q.addSql(namedLine(file, QLatin1String(name)));
}

// A positive production order: its box text sorts after "0".
bool hasProductionOrder(const FilterState& s) {
    return s.ordemProducao.on && codeText(s.ordemProducao.code) > QLatin1String("0");
}

// One condition line per switched-on filter, in the window's order, with its parameters.
void appendFilters(const FilterState& s, db::Query& q, Target target, const QString& linhas) {
    const QString& file = target == Target::Report ? kReportFilters : kResumoFilters;
    if (s.regiao.on) {
        if (s.regionMode()) {
            addLine(q, file, "REGIAO");
            bindCode(q, "SEQUENCIAL_REGIAO_VENDA", s.regiao);
        } else {
            addLine(q, file, "EQUIPE");
            bindCode(q, "ID_EQUIPE_VENDA", s.regiao);
        }
    }
    if (s.romaneio.on) {
        addLine(q, file, "ROMANEIO");
        bindCode(q, "SEQ_ROM", s.romaneio);
    }
    if (s.pedido.on) {
        addLine(q, file, "PEDIDO");
        bindCode(q, "SEQ_PED", s.pedido);
        if (target == Target::Report && s.synthetic())
            datamodule::SubstituiNoSQL(q, kDetalhes, detailColumns());
    }
    if (s.agente.on) {
        addLine(q, file, "AGENTE");
        bindCode(q, "cod_rep", s.agente);
    }
    if (s.cliente.on) {
        addLine(q, file, "CLIENTE");
        bindCode(q, "COD_CLI", s.cliente);
    }
    if (s.produto.on) {
        addLine(q, file, "PRODUTO");
        bindCode(q, "COD_PROD", s.produto);
    }
    if (s.linhas.on)
        q.addSql(
            namedLine(file, QStringLiteral("LINHAS")).replace(QStringLiteral("{linhas}"), linhas));
    if (s.caixa.on) {
        addLine(q, file, "CAIXA");
        q.paramByName(QStringLiteral("CAIXA")).setText(s.caixa.text);
    }
    // The report compares the production range on the outer query, after the inline view.
    if (s.producao.on && target == Target::Resumo) {
        addLine(q, file, "PRODUCAO");
        bindDates(q, "DT_PROD_INI", "DT_PROD_FIM", s.producao);
    }
    if (s.embalagem.on) {
        addLine(q, file, "EMBALAGEM");
        bindDates(q, "DT_ETQ_INI", "DT_ETQ_FIM", s.embalagem);
    }
    if (s.movimento.on) {
        addLine(q, file, "MOVIMENTO");
        q.paramByName(QStringLiteral("DT_MOVIM_INI")).setDateTime(s.movimento.from);
        q.paramByName(QStringLiteral("DT_MOVIM_FIM")).setDateTime(s.movimento.to);
    }
    if (s.faturamento.on) {
        addLine(q, file, "FATURAMENTO");
        bindDayTimes(q, "DT_FATURA_INI", "DT_FATURA_FIM", s.faturamento);
    }
    if (s.unidadeFabril.on) {
        addLine(q, file, "UNIDADE_FABRIL");
        q.paramByName(QStringLiteral("UNID_FABRIL")).setText(s.unidadeFabril.text);
    }
    if (hasProductionOrder(s)) {
        addLine(q, file, "ORDEM_PRODUCAO");
        bindCode(q, "ID_TABELA_PCP", s.ordemProducao);
    }
}

void appendLines(db::Query& q, const QString& path) {
    for (const QString& line : statementLines(path))
        q.addSql(line);
}

void appendClosing(const FilterState& s, db::Query& q) {
    const QString kind = s.synthetic() ? QStringLiteral("sintetico") : QStringLiteral("analitico");
    appendLines(q, QStringLiteral("report/close_view.sql"));
    if (s.producao.on) {
        appendLines(q, QStringLiteral("report/where_producao.sql"));
        bindDates(q, "DT_PROD_INI", "DT_PROD_FIM", s.producao);
    }
    appendLines(q, QStringLiteral("report/group_%1.sql").arg(kind));
    if (s.synthetic() && s.pedido.on)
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
