#pragma once

#include "forms/PrintForm5.h"
#include "reports/shipping/FilterState.h"

#include <QComboBox>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace nexar::db {
class Database;
class Query;
} // namespace nexar::db
namespace nexar::forms {
class TNumEdit;
}
namespace nexar::report {
class Report;
}

namespace nexar::shipping {

struct FilterRow;
class ShippingLayouts;
class TF_RExpedicaoLinhas;

// The company list: a drop-down whose closing, chosen or not, is an event of its own.
class TLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;
    // Between the list's hiding and the close-up that follows the choice.
    bool closeUpPending() const { return closeUpPending_; }
signals:
    void closeUp();

private:
    bool closeUpPending_ = false;
};

// The first filters of the shipping report window; no behaviour of its own. The filter rows'
// controls are made by the window from its table of rows.
class TCF_RExpedicao : public forms::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TCF_RExpedicao(QWidget* owner = nullptr);

    QLabel* Label4;
    TLookupComboBox* DBLookupComboBox1;
    QCheckBox* cbRomaneio = nullptr;
    forms::TNumEdit* nEdit1 = nullptr;
    QToolButton* B_Romaneio = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* cbPedido = nullptr;
    forms::TNumEdit* nEdit2 = nullptr;
    QToolButton* B_Pedido = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* cbProduto = nullptr;
    forms::TNumEdit* nEdit3 = nullptr;
    QToolButton* B_Produto = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox* cbCliente = nullptr;
    forms::TNumEdit* nEdit4 = nullptr;
    QToolButton* B_Cliente = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* CheckBox1;
    QGroupBox* rgTipoImpressao; // the ancestor's plain kind choice, hidden

protected:
    // A code field: no decimals, no separators, no range.
    forms::TNumEdit* codeEdit(const char* name);
    QToolButton* searchButton(const char* name, const QString& hint);
    QLabel* descriptionLabel(const char* name);
    QCheckBox* checkBox(const char* name, const QString& caption);
};

// The shipping conference report window: company, fourteen filter rows, options, kind and
// break, report name; view and print build the report statement and show or print the report.
class TF_RExpedicaoV2 : public TCF_RExpedicao {
    Q_OBJECT
public:
    // On the module's database.
    explicit TF_RExpedicaoV2(QWidget* owner = nullptr);
    explicit TF_RExpedicaoV2(db::Database& database, QWidget* owner = nullptr);
    ~TF_RExpedicaoV2() override;

    // A filter row's presentation, and the row as built.
    struct RowView;
    struct RowControls;

    QCheckBox* cbRegiao = nullptr;
    forms::TNumEdit* nEdit6 = nullptr;
    QToolButton* B_Regiao = nullptr;
    QLabel* Label10 = nullptr;
    QCheckBox* cbAgente = nullptr;
    forms::TNumEdit* nEdit5 = nullptr;
    QToolButton* B_Agente = nullptr;
    QLabel* Label8 = nullptr;
    QCheckBox* cbLinhas = nullptr;
    QLineEdit* sEdit1 = nullptr;
    QToolButton* B_Linhas = nullptr;
    QCheckBox* cbCaixa = nullptr;
    QLineEdit* sEdit4 = nullptr;
    QCheckBox* cbOp = nullptr;
    forms::TNumEdit* nEdit7 = nullptr;
    QToolButton* b_Op = nullptr;
    QLabel* Label12 = nullptr;
    QCheckBox* cbProducao = nullptr;
    QDateEdit* cxDateProducaoInicial = nullptr;
    QDateEdit* cxDateProducaoFinal = nullptr;
    QCheckBox* CbEtiqueta = nullptr;
    QDateEdit* cxDateEtiquetaInicial = nullptr;
    QDateEdit* cxDateEtiquetaFinal = nullptr;
    QCheckBox* cbMovimento = nullptr;
    QDateTimeEdit* cxDateMovimentoInicial = nullptr;
    QDateTimeEdit* cxDateMovimentoFinal = nullptr;
    QCheckBox* cbFaturamento = nullptr;
    QDateEdit* cxDateFaturamentoInicial = nullptr;
    QDateEdit* cxDateFaturamentoFinal = nullptr;
    QCheckBox* cbUnidadeFabril = nullptr;
    QLineEdit* sEdit2 = nullptr;
    QCheckBox* cbCodRastreabilidade;
    QGroupBox* rgTipoImpressaoNovo;
    QRadioButton* rbAnalitico;
    QRadioButton* rbSintetico;
    QGroupBox* rdgQuebra;
    QRadioButton* rbQuebraLinha;
    QRadioButton* rbQuebraPedido;
    QFrame* pnlBottom;
    QLabel* lblNomeRelatorio;
    QLineEdit* EdtNomeRelatorio;

    std::unique_ptr<db::Query> Q_Empresa;
    std::unique_ptr<db::Query> Q_Permissao;
    std::unique_ptr<db::Query> Q_Expedicao;
    std::unique_ptr<db::Query> Q_ResumoAbate;
    TF_RExpedicaoLinhas* F_RExpedicaoLinhas = nullptr;

    // The layout of the current kind, set by the kind choice.
    report::Report* Report = nullptr;
    QString TextoSQL;
    QString Filtro_Digitacao_Pedido;

    // Everything a run reads, taken from the controls.
    FilterState filterState() const;
    ShippingLayouts& layouts() { return *layouts_; }
    // The kind, 0 analytic or 1 synthetic.
    int tipoImpressao() const;
    void setTipoImpressao(int kind);
    int quebra() const;

    void FormShow() override;
    void B_ImprimeClick(QObject* sender) override;
    void FormClose();
    void HabilitaFiltros();
    void CarregaFiltroDigitacao(double empresa);
    void DBLookupComboBox1CloseUp();
    void rgTipoImpressaoNovoClick();
    void cxRadioGroup1PropertiesChange();
    // A filter switched on or off: every switch but the production order's.
    void cbRomaneioClick();
    void cbOpClick();
    // Leaving a code field, and after its search filled it: the description label.
    void codeExit(const FilterRow& row);
    // A code row's search button.
    void searchClick(const FilterRow& row);
    void B_LinhasClick();
    void Q_ExpedicaoAfterOpen();
    void AbreResumoAbate();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildFilterRow(const RowView& view);
    void buildLayout();
    void buildTexts();
    void connectHandlers();
    void setFocusTo(QWidget* control);
    bool checkFilters();
    void runReport(QObject* sender);
    void showReport(QObject* sender);
    const RowControls& controls(const FilterRow& row) const;
    double visualizarRegioes() const;

    db::Database& database_;
    std::vector<RowControls> filterRows_;
    std::unique_ptr<ShippingLayouts> layouts_;
};

// The window made by the latest Ex_F_RExpedicaoV2 call; nothing clears it after a modal call.
extern TF_RExpedicaoV2* F_RExpedicaoV2;

} // namespace nexar::shipping
