#pragma once

#include "forms/Single_Form5.h"
#include "platform/db/Query.h"
#include "platform/report/QueryDataset.h"

#include <memory>

class QFrame;
class QLabel;
class QTableView;
class QToolButton;

namespace nexar::report {
class Report;
struct DataSources;
} // namespace nexar::report

namespace nexar::ui {
class QueryTableModel;
}

namespace nexar::errors {

// The accounting inconsistencies recorded for an error of the online postings: a grid with the
// number of rows under it and a printable list. Made, filled and shown by the error dialog.
class TF_ProcessarContabilizacaoInconsistencia : public forms::TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Reads the recorded inconsistencies again; answers whether there is any.
    bool MostraInconsistencias();

    // Opens the query and works out the report's company and period.
    void FormCreate() override;
    // Puts the company and period into the report's header.
    void RelatorioBeforePrint();
    // Prints the list on the default printer, without a preview.
    void B_ImprimeClick();

    // The list's data, for printing or for looking at its pages.
    report::DataSources RelatorioFontes();

    db::Query Q_Inconsistencia;
    ui::QueryTableModel* DS_Inconsistencia = nullptr;
    QTableView* cxGrid1DBTableView1 = nullptr;
    QLabel* cxGrid1DBTableView1Footer = nullptr;
    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Imprime = nullptr;
    std::unique_ptr<report::Report> Relatorio;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

private:
    QFrame* footerRow_ = nullptr;
    void buildGrid();
    void showColumns();
    void updateFooter();
    void placeFooter();

    report::QueryDataset Q_Relatorio;
};

} // namespace nexar::errors
