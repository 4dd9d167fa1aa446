#include "testing/StatementCatalog.h"

#include "datamodule/SessionUtils.h"
#include "platform/core/DateTime.h"
#include "platform/db/Query.h"
#include "reports/shipping/DescriptionLookups.h"
#include "reports/shipping/Filters.h"
#include "reports/shipping/ReportStatement.h"
#include "reports/shipping/Searches.h"
#include "reports/shipping/StatementTexts.h"

namespace nexar::shipping {

namespace {

// Every filter switched on, with plausible values; the synthetic kind takes no box number and
// no production order.
FilterState everyFilter(bool region, ReportKind kind, bool rast, bool pedido) {
    FilterState s;
    s.empresa = 1;
    s.filtroDigitacaoPedido = region ? QStringLiteral("R") : QString();
    s.kind = kind;
    s.codRastreabilidade = rast;
    const double day = datetime::fromParts(2024, 3, 14);
    s.regiao = {true, 1, {}};
    s.romaneio = {true, 100, {}};
    s.pedido = {pedido, 5001, {}};
    s.agente = {true, 31, {}};
    s.cliente = {true, 501, {}};
    s.produto = {true, 1001, {}};
    s.linhas = {true, QStringLiteral("3, 12")};
    s.producao = {true, day - 30, day};
    s.embalagem = {true, day - 30, day};
    s.movimento = {true, day - 30, day + 0.75};
    s.faturamento = {true, day - 30, day};
    s.unidadeFabril = {true, QStringLiteral("012")};
    if (kind == ReportKind::Analitico) {
        s.caixa = {true, QStringLiteral("2403130000001012")};
        s.ordemProducao = {true, 2, {}};
    }
    return s;
}

// Statements are only built here, never sent: the query names no database.
CatalogStatement fromQuery(const QString& name, db::Query& q) {
    return {name, q.sql(), q.params()};
}

QString flag(bool on, const char* word) {
    return on ? QStringLiteral(" ") + QLatin1String(word) : QString();
}

} // namespace

std::vector<CatalogStatement> shippingStatementCatalog() {
    std::vector<CatalogStatement> out;
    for (bool region : {true, false}) {
        const QString mode = region ? QStringLiteral("region") : QStringLiteral("team");
        for (bool rast : {false, true}) {
            db::Query q{QString()};
            buildReportStatement(everyFilter(region, ReportKind::Analitico, rast, true), q);
            out.push_back(
                fromQuery(QStringLiteral("analytic %1%2").arg(mode, flag(rast, "rast")), q));
            for (bool pedido : {false, true}) {
                db::Query s{QString()};
                buildReportStatement(everyFilter(region, ReportKind::Sintetico, rast, pedido), s);
                out.push_back(fromQuery(QStringLiteral("synthetic %1%2%3")
                                            .arg(mode, flag(rast, "rast"), flag(pedido, "order")),
                                        s));
            }
        }
        db::Query resumo{QString()};
        buildResumoAbate(everyFilter(region, ReportKind::Analitico, false, true), resumo);
        out.push_back(fromQuery(QStringLiteral("slaughter summary %1").arg(mode), resumo));

        const FilterState state = everyFilter(region, ReportKind::Analitico, false, true);
        for (const FilterRow& row : filterRows()) {
            if (!row.hasSearch())
                continue;
            for (double visualizarRegioes : {0.0, 1.0}) {
                const QString file = searchFile(row, state, visualizarRegioes);
                if (visualizarRegioes == 1 && file == searchFile(row, state, 0))
                    continue;
                out.push_back({file, {searchRequest(row, state, visualizarRegioes).sql}, {}});
            }
        }
        for (const FilterRow& row : filterRows()) {
            if (!row.hasDescription())
                continue;
            const DescriptionLookup l = descriptionLookup(row, state);
            CatalogStatement lookup{
                QStringLiteral("description %1 of %2").arg(l.field, l.table),
                datamodule::BuscaValorSql(l.table, l.field, l.keyField, l.condition),
                {}};
            lookup.params.byName(QStringLiteral("1")).setText(QStringLiteral("100"));
            out.push_back(std::move(lookup));
        }
    }
    for (const QString& file : statementFiles(QStringLiteral("statements"))) {
        CatalogStatement s{file, statementLines(QStringLiteral("statements/") + file), {}};
        s.params.byName(QStringLiteral("codigo_empresa")).setFloat(1);
        s.params.byName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setFloat(100);
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace nexar::shipping
