#include "reports/shipping/ShippingLayouts.h"

#include "datamodule/SessionUtils.h"
#include "platform/core/Format.h"
#include "platform/report/Layout.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/Record.h"
#include "reports/shipping/ObservacoesRomaneio.h"

static void initShippingLayoutResources() {
    Q_INIT_RESOURCE(shipping_layouts);
}

namespace nexar::shipping {

namespace {

const QString kTodas = QStringLiteral("<Todas>");

// Order block fields of the synthetic header and the columns they show with the order filter.
const std::pair<const char*, const char*> kOrderBlock[] = {{"ppDBText31", "CODIGO_CLIENTE"},
                                                           {"ppDBText32", "RAZAO_CLIENTE"},
                                                           {"ppDBText34", "CODIGO_AGENTE"},
                                                           {"ppDBText33", "DESCRIÇÃO_AGENTE"},
                                                           {"ppDBText35", "CODIGO_MOTORISTA"},
                                                           {"ppDBText36", "MOTORISTA"},
                                                           {"ppDBText37", "PLACA"},
                                                           {"ppDBText38", "NUMERO_CONTAINER"}};

QString codeOrAll(const CodeFilter& f, const QString& shown) {
    return !f.on || f.code <= 0 ? kTodas : shown;
}

QString textOrAll(const TextFilter& f) {
    return !f.on || f.text.isEmpty() ? kTodas : f.text;
}

QString regionWord(const FilterState& s) {
    return s.regionMode() ? QStringLiteral("Região:") : QStringLiteral("Equipe:");
}

void setText(report::Report& r, const char* name, const QString& text) {
    r.element(QLatin1String(name)).setText(text);
}

// A period's three labels (start, "a", end), emptied when its filter is off.
void setPeriod(report::Report& r, const char* from, const char* word, const char* to,
               const DateRange& range) {
    setText(r, from, range.on ? format::dateToStr(range.from) : QString());
    setText(r, word, range.on ? QStringLiteral("a") : QString());
    setText(r, to, range.on ? format::dateToStr(range.to) : QString());
}

QString movementText(const DateRange& range) {
    if (!range.on)
        return {};
    const QString pattern = QStringLiteral("dd/mm/yyyy hh:nn");
    return format::formatDateTime(pattern, range.from) + QStringLiteral(" a ") +
           format::formatDateTime(pattern, range.to);
}

} // namespace

PrintReaders PrintReaders::session(db::Database& database) {
    return {[] { return datamodule::UsuarioBanco(); }, [] { return datamodule::LogotipoEmpresa(); },
            [&database](qint64 romaneio) { return ObservacoesRomaneio(database, romaneio); }};
}

ShippingLayouts::ShippingLayouts(PrintReaders readers) : readers_(std::move(readers)) {
    initShippingLayoutResources();
    analitico_ = report::loadLayout(QStringLiteral(":/shipping/layouts/ppAnalitico.json"));
    sintetico_ = report::loadLayout(QStringLiteral(":/shipping/layouts/ppSintetico.json"));
    bindAnaliticoEvents();
    bindSinteticoEvents();
}

ShippingLayouts::~ShippingLayouts() = default;

report::Report& ShippingLayouts::forKind(ReportKind kind) {
    return kind == ReportKind::Sintetico ? *sintetico_ : *analitico_;
}

void ShippingLayouts::adjust(const FilterState& s) {
    state_ = s;
    report::Report& a = *analitico_;
    report::Report& r = *sintetico_;
    r.element(QStringLiteral("ppRegion2")).setVisible(false);

    const QString heading = s.codRastreabilidade ? QStringLiteral("Rastreabilidade - Abate")
                                                 : QStringLiteral("Validade");
    const QString column =
        s.codRastreabilidade ? QStringLiteral("RASTREABILIDADE") : QStringLiteral("VALIDADE");
    setText(a, "ppLabel95", heading);
    setText(r, "ppLabel96", heading);
    a.element(QStringLiteral("ppDBText19")).setColumn(column);
    r.element(QStringLiteral("ppDBText20")).setColumn(column);

    if (!s.synthetic())
        return;
    if (s.romaneio.on && !s.pedido.on) {
        r.element(QStringLiteral("ppRegion2")).setVisible(s.imprimirObservacao);
        report::Element& memo = r.element(QStringLiteral("ppMemoObservacaoResumo"));
        memo.setText(QString());
        if (s.imprimirObservacao)
            memo.setText(readers_.observacoesRomaneio(s.romaneio.code));
    }
    report::Element& block = r.element(QStringLiteral("ppRegion1"));
    if (s.pedido.on) {
        block.setVisible(true);
        block.setPosition(block.left, 42.60);
        r.band(QStringLiteral("ppHeaderBand2")).setHeight(63.76);
        for (const auto& [field, col] : kOrderBlock)
            r.element(QLatin1String(field)).setColumn(QString::fromUtf8(col));
        r.element(QStringLiteral("ppLabel141")).setVisible(s.imprimirObservacao);
        r.element(QStringLiteral("ppDBMemo2")).setVisible(s.imprimirObservacao);
    } else {
        block.setVisible(false);
        block.setPosition(block.left, 0);
        r.band(QStringLiteral("ppHeaderBand2")).setHeight(43.13);
        // The synthetic statement carries these columns only with the order filter.
        for (const auto& [field, col] : kOrderBlock)
            r.element(QLatin1String(field)).setColumn(QString());
    }
}

void ShippingLayouts::loadLogo(report::Report& layout, const char* imageName, bool& loaded) {
    report::Element& image = layout.element(QLatin1String(imageName));
    if (!image.visible || loaded)
        return;
    loaded = true;
    // A logo that cannot be read leaves the frame empty; the report goes on.
    try {
        if (const auto logo = readers_.logotipoEmpresa())
            image.setImage(*logo);
    } catch (...) {
    }
}

void ShippingLayouts::bindAnaliticoEvents() {
    report::Report& a = *analitico_;
    a.beforePrint = [this](report::Report& r) {
        for (const char* name : {"ppLabel2", "ppShape13", "ppLabel27"})
            r.element(QLatin1String(name)).setVisible(true);
        setText(r, "ppNomeUsuario", QStringLiteral("Usuário: ") + readers_.usuarioBanco());
        setText(r, "ppLabel26", regionWord(state_));
        if (state_.kind == ReportKind::Analitico)
            setText(r, "ppLabel2", state_.nomeRelatorio);
        loadLogo(r, "ppImage1", logoAnalitico_);
    };
    a.setBeforeBandPrint(QStringLiteral("ppHeaderBand1"),
                         [this](const report::Record&) { fillHeaderSummary(*analitico_, true); });
    a.setBeforeBandPrint(QStringLiteral("ppGroupHeaderBand1"), [this](const report::Record& rec) {
        const bool show = state_.imprimirObservacao && !rec.isEmpty() &&
                          !rec.value(QStringLiteral("OBSERVACAO")).isNull();
        analitico_->element(QStringLiteral("ppLabel24")).setVisible(show);
        analitico_->element(QStringLiteral("ppDBMemo1")).setVisible(show);
    });
}

void ShippingLayouts::bindSinteticoEvents() {
    report::Report& s = *sintetico_;
    s.beforePrint = [this](report::Report& r) {
        setText(r, "ppNomeUsuario1", QStringLiteral("Usuário: ") + readers_.usuarioBanco());
        setText(r, "ppLabel64", regionWord(state_));
        if (state_.kind != ReportKind::Sintetico)
            return;
        setText(r, "ppLabel1", state_.nomeRelatorio);
        const bool byOrder = state_.quebra == Quebra::Pedido;
        setText(r, "lblQuebra0", byOrder ? QStringLiteral("Pedido:") : QStringLiteral("Linha:"));
        for (const char* name : {"ppDBText25", "ppLabel35", "ppDBText26"})
            r.element(QLatin1String(name)).setVisible(!byOrder);
        for (const char* name : {"txtPedidoQuebra", "ppLblNotaFiscal", "ppDbNotaFiscal"})
            r.element(QLatin1String(name)).setVisible(byOrder);
    };
    s.setBeforeBandPrint(QStringLiteral("ppHeaderBand2"), [this](const report::Record&) {
        fillHeaderSummary(*sintetico_, false);
        loadLogo(*sintetico_, "ppImage2", logoSintetico_);
    });
}

void ShippingLayouts::fillHeaderSummary(report::Report& r, bool analytic) {
    const FilterState& s = state_;
    struct Row {
        const char* analytic;
        const char* synthetic;
        QString text;
    };
    const Row rows[] = {
        {"ppLabel32", "ppLabel65", s.empresaRazaoSocial},
        {"ppLabel33", "ppLabel66", codeOrAll(s.regiao, s.regiao.description)},
        {"ppLabel40", "ppLabel72",
         codeOrAll(s.romaneio,
                   codeText(s.romaneio.code) + QStringLiteral(" - ") + s.romaneio.description)},
        {"ppLabel41", "ppLabel73", codeOrAll(s.pedido, s.pedido.description)},
        {"ppLabel42", "ppLabel74", codeOrAll(s.agente, s.agente.description)},
        {"ppLabel43", "ppLabel75", codeOrAll(s.cliente, s.cliente.description)},
        {"ppLabel44", "ppLabel76", codeOrAll(s.produto, s.produto.description)},
        {"ppLabel128", nullptr, codeOrAll(s.ordemProducao, s.ordemProducao.description)},
        {"ppLabel45", "ppLabel77", textOrAll(s.linhas)},
        {"ppLabel46", "ppLabel78", textOrAll(s.caixa)},
        {"ppLabel50", "ppLabel82", textOrAll(s.unidadeFabril)},
    };
    for (const Row& row : rows) {
        const char* name = analytic ? row.analytic : row.synthetic;
        if (name)
            setText(r, name, row.text);
    }
    if (analytic) {
        setPeriod(r, "ppLabel47", "ppLabel60", "ppLabel57", s.producao);
        setPeriod(r, "ppLabel119", "ppLabel120", "ppLabel121", s.embalagem);
        setPeriod(r, "ppLabel49", "ppLabel62", "ppLabel59", s.faturamento);
        setText(r, "ppLabel48", movementText(s.movimento));
    } else {
        setPeriod(r, "ppLabel79", "ppLabel92", "ppLabel89", s.producao);
        setPeriod(r, "ppLabel123", "ppLabel124", "ppLabel125", s.embalagem);
        setPeriod(r, "ppLabel81", "ppLabel94", "ppLabel91", s.faturamento);
        setText(r, "ppLabel80", movementText(s.movimento));
    }
}

} // namespace nexar::shipping
