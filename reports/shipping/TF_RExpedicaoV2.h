#pragma once

#include "forms/PrintForm5.h"
#include "reports/shipping/DescriptionLookups.h"
#include "reports/shipping/FilterState.h"
#include "reports/shipping/Searches.h"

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
class Query;
}
namespace nexar::forms {
class TNumEdit;
}
namespace nexar::report {
class Report;
}

namespace nexar::shipping {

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

// The first filters of the shipping report window; no behaviour of its own.
class TCF_RExpedicao : public forms::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TCF_RExpedicao(QWidget* owner = nullptr);

    QLabel* Label4;
    TLookupComboBox* DBLookupComboBox1;
    QCheckBox* cbRomaneio;
    forms::TNumEdit* nEdit1;
    QToolButton* B_Romaneio;
    QLabel* Label1;
    QCheckBox* cbPedido;
    forms::TNumEdit* nEdit2;
    QToolButton* B_Pedido;
    QLabel* Label2;
    QCheckBox* cbProduto;
    forms::TNumEdit* nEdit3;
    QToolButton* B_Produto;
    QLabel* Label3;
    QCheckBox* cbCliente;
    forms::TNumEdit* nEdit4;
    QToolButton* B_Cliente;
    QLabel* Label6;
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
    explicit TF_RExpedicaoV2(QWidget* owner = nullptr);
    ~TF_RExpedicaoV2() override;

    QCheckBox* cbRegiao;
    forms::TNumEdit* nEdit6;
    QToolButton* B_Regiao;
    QLabel* Label10;
    QCheckBox* cbAgente;
    forms::TNumEdit* nEdit5;
    QToolButton* B_Agente;
    QLabel* Label8;
    QCheckBox* cbLinhas;
    QLineEdit* sEdit1;
    QToolButton* B_Linhas;
    QCheckBox* cbCaixa;
    QLineEdit* sEdit4;
    QCheckBox* cbOp;
    forms::TNumEdit* nEdit7;
    QToolButton* b_Op;
    QLabel* Label12;
    QCheckBox* cbProducao;
    QDateEdit* cxDateProducaoInicial;
    QDateEdit* cxDateProducaoFinal;
    QCheckBox* CbEtiqueta;
    QDateEdit* cxDateEtiquetaInicial;
    QDateEdit* cxDateEtiquetaFinal;
    QCheckBox* cbMovimento;
    QDateTimeEdit* cxDateMovimentoInicial;
    QDateTimeEdit* cxDateMovimentoFinal;
    QCheckBox* cbFaturamento;
    QDateEdit* cxDateFaturamentoInicial;
    QDateEdit* cxDateFaturamentoFinal;
    QCheckBox* cbUnidadeFabril;
    QLineEdit* sEdit2;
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
    void cbRomaneioClick();
    void cbAgenteClick();
    void cbRegiaoClick();
    void cbOpClick();
    void nEdit1Exit();
    void nEdit2Exit();
    void nEdit3Exit();
    void nEdit4Exit();
    void nEdit5Exit();
    void nEdit6Exit();
    void nEdit7Exit();
    void B_RomaneioClick();
    void B_PedidoClick();
    void B_AgenteClick();
    void B_ClienteClick();
    void B_ProdutoClick();
    void B_RegiaoClick();
    void b_OpClick();
    void B_LinhasClick();
    void Q_ExpedicaoAfterOpen();
    void AbreResumoAbate();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FilterRow;
    void buildControls();
    void buildLayout();
    void buildTexts();
    void connectHandlers();
    void setFocusTo(QWidget* control);
    bool checkFilters();
    void runReport(QObject* sender);
    void showReport(QObject* sender);
    void search(Search search, forms::TNumEdit* field, void (TF_RExpedicaoV2::*exit)());
    void describe(forms::TNumEdit* field, QLabel* label, CodeField codeField);
    double visualizarRegioes() const;

    std::vector<FilterRow> filterRows_;
    std::unique_ptr<ShippingLayouts> layouts_;
};

// The window made by the latest Ex_F_RExpedicaoV2 call; nothing clears it after a modal call.
extern TF_RExpedicaoV2* F_RExpedicaoV2;

} // namespace nexar::shipping
