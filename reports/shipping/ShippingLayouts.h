#pragma once

#include "reports/shipping/FilterState.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>

namespace nexar::db {
class Database;
}
namespace nexar::report {
class Report;
}

namespace nexar::shipping {

// What the print events ask the database: the session's user, the company logo and a load
// list's order observations. Replaceable for tests.
struct PrintReaders {
    std::function<QString()> usuarioBanco;
    std::function<std::optional<QImage>()> logotipoEmpresa;
    std::function<QString(qint64 romaneio)> observacoesRomaneio;

    // The session utilities, and the observations read from database.
    static PrintReaders session(db::Database& database);
};

// The two shipping layouts, loaded once and kept for the life of their owner, with their print
// events bound. Events read the filter state of the current run, never a window, so a run
// prints the same with or without one.
class ShippingLayouts {
public:
    explicit ShippingLayouts(PrintReaders readers);
    ~ShippingLayouts();
    ShippingLayouts(const ShippingLayouts&) = delete;
    ShippingLayouts& operator=(const ShippingLayouts&) = delete;

    report::Report& ppAnalitico() { return *analitico_; }
    report::Report& ppSintetico() { return *sintetico_; }
    report::Report& forKind(ReportKind kind);

    // The run-time adjustments of a run: traceability or validity column, the order block and
    // the load-list observations. Also makes state the one the print events read.
    void adjust(const FilterState& state);
    const FilterState& state() const { return state_; }

private:
    void bindAnaliticoEvents();
    void bindSinteticoEvents();
    void fillHeaderSummary(report::Report& layout, bool analytic);
    void loadLogo(report::Report& layout, const char* imageName, bool& loaded);

    PrintReaders readers_;
    std::unique_ptr<report::Report> analitico_;
    std::unique_ptr<report::Report> sintetico_;
    FilterState state_;
    bool logoAnalitico_ = false;
    bool logoSintetico_ = false;
};

} // namespace nexar::shipping
