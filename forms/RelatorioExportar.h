#pragma once

#include "forms/Consult_Form5.h"
#include "platform/report/BandRenderer.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace nexar::db {
class Query;
}

namespace nexar::report {
class Report;
}

namespace nexar::forms {

class TF_Print_Form5;

// The export dialog: a report's dataset to a workbook or the report to a PDF file. It writes
// nothing itself; a hidden print form does, with its questions and messages. The opener sets
// the fields below before showing it.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    report::DataSources ppFontes; // the datasets that feed ppRelatorio
    int NumeroTotalColunas = 0;   // kept for the opener; the workbook holds every field

    QLabel* Label1 = nullptr;
    QComboBox* cxComboFormaExportar = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;
    TF_Print_Form5* F_Print_Form5 = nullptr;

    void FormShow() override;
    void FormDestroy() override;
    // Asks for the target file; a name without extension gets ".xlsx".
    void b_arquivoClick();
    // Saves in the chosen format; the dialog stays open.
    void B_LocalizaClick() override;

private:
    void buildControls();
};

} // namespace nexar::forms
