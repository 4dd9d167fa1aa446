#pragma once

#include "lookup/WordSearchDialog.h"

#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;

namespace nexar::lookup {

class SelectionTableModel;

// What the caller fills before each TF_PesquisaGlobal5Report::Open.
struct TParametrosPesquisa {
    QString Sql;
    // Multi-selection: 0-based over all columns (SEL is 0); otherwise 1-based.
    Variant ResultField = 1;
    // 1-based among the listed search columns.
    Variant DefaultField = 2;
    // 1-based in the operator list; 3 is "Contendo".
    Variant DefaultOperator = 3;
    // Upper-case name of the column holding 1 for active and 0 for inactive records; empty
    // lets the dialog decide.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch; // carried for the caller
    bool utilizaMultiplasSelecao = false;
};

// The multi-select member of the lookup family: the search of TF_PesquisaGlobal5, a check-box
// column (SEL) whose ticks stay in the dialog's copy of the rows, an active / inactive filter
// with inactive rows in red, and the chosen codes returned as texts.
class TF_PesquisaGlobal5Report : public WordSearchDialog {
    Q_OBJECT
public:
    QTableView* cxGrid1DBTableView1 = nullptr;
    QToolButton* B_Localiza = nullptr;
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;

    TParametrosPesquisa parametrosPesquisa;

    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    // Modal. After OK the chosen values as texts; no list on cancel. Never raises: a failure
    // resets the parameters and answers what was collected so far. The parameters are back
    // to their defaults when it returns.
    std::optional<QStringList> Open();
    void LimpaParametros();

protected:
    bool canSearch() override;
    void search() override;
    void afterSearch() override { acceptSingleMatch(); }
    void afterOpen() override;
    void gridDoubleClicked() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildActiveFilter();
    void buildSelectionBar();
    void MontaSql();
    bool activeFilterShown() const;
    QString activeCondition() const;
    void changeAllTicks(const std::function<int(int)>& change);
    void collectResult(QStringList& list);
    QString textAt(int row, int column);

    SelectionTableModel* selection_ = nullptr;
    int activeColumn_ = -1;
    int selColumn_ = -1;
};

} // namespace nexar::lookup
