#include "forms/RelatorioExportar.h"

#include "forms/PrintForm5.h"
#include "forms/PrintForm5Texts.h"
#include "platform/core/Exception.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace nexar::forms {

namespace {

constexpr int kExcel = 0;

QLabel* rightAlignedLabel(QWidget* parent, const char* name, const QString& text,
                          const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    buildControls();
    resize(489, 168);
    F_Print_Form5 = new TF_Print_Form5(this);
    F_Print_Form5->setObjectName(QStringLiteral("F_Print_Form5"));
    F_Print_Form5->hide();
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::buildControls() {
    QWidget* area = ClientArea();
    Label1 = rightAlignedLabel(area, "Label1", QStringLiteral("Formato"), {16, 24, 60, 21});
    cxComboFormaExportar = new QComboBox(area);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(84, 24, 219, 21);
    Label11 = rightAlignedLabel(area, "Label11", QStringLiteral("Caminho"), {16, 60, 60, 21});
    caminho = new QLineEdit(area);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(84, 60, 331, 22);
    b_arquivo = new QToolButton(area);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setGeometry(417, 60, 20, 22);
    ui::connectGuarded(b_arquivo, &QToolButton::clicked, this, [this](bool) { b_arquivoClick(); });
}

void TF_RelatorioExportar::FormShow() {
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setCurrentIndex(kExcel);
}

void TF_RelatorioExportar::FormDestroy() {
    TF_Consult_Form5::FormDestroy();
    delete F_Print_Form5;
    F_Print_Form5 = nullptr;
}

void TF_RelatorioExportar::b_arquivoClick() {
    ui::FileDialogRequest request;
    if (!caminho->text().isEmpty()) {
        const QFileInfo current(caminho->text());
        request.directory = current.absolutePath();
        request.fileName = current.fileName();
    }
    QString chosen = ui::messages().saveFileName(this, request);
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".xlsx");
    caminho->setText(chosen);
}

void TF_RelatorioExportar::B_LocalizaClick() {
    TF_Consult_Form5::B_LocalizaClick();
    if (caminho->text().isEmpty()) {
        ui::showMessage(this, currentMessageDialogTexts().information,
                        QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por "
                                       "favor, verifique!"));
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentIndex() == kExcel) {
        if (!Q_Registro)
            throw Exception(QStringLiteral("The export dialog was given no dataset."));
        F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text());
    } else {
        if (!ppRelatorio)
            throw Exception(QStringLiteral("The export dialog was given no report."));
        F_Print_Form5->exportar_pdf(*ppRelatorio, ppFontes,
                                    caminho->text() + QStringLiteral(".pdf"));
    }
}

} // namespace nexar::forms
