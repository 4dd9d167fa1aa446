#pragma once

#include "lookup/WordSearchDialog.h"

class QTableView;

namespace nexar::lookup {

// The older member of the lookup family: TF_PesquisaGlobal5's calling interface without the
// initial sort, "Contendo" first in the operator list, and no acceptance of a single match.
class TF_PesquisaGlobal2 : public WordSearchDialog {
    Q_OBJECT
public:
    QTableView* DBGrid1 = nullptr;
    QToolButton* B_Pesquisa = nullptr;

    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // Modal; as TF_PesquisaGlobal5::Open, with no order field.
    Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                 pgStyle Style);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace nexar::lookup
