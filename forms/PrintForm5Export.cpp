// The export routines of the print form base.
#include "forms/PrintForm5.h"

#include "forms/PrintForm5Texts.h"
#include "forms/RelatorioExportar.h"
#include "forms/SpreadsheetLauncher.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/OutputFile.h"
#include "platform/report/Devices.h"
#include "platform/report/Generator.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"
#include "platform/workbook/TextWorkbook.h"
#include "platform/workbook/TypedWorkbook.h"

#include <QFileInfo>
#include <memory>

namespace nexar::forms {

namespace {

// The success text shared by exportar_excel and exportar_pdf.
const QString kExportado = QStringLiteral("Relatório exportado com sucesso");

void informExported(QWidget* parent) {
    ui::showMessage(parent, currentMessageDialogTexts().information, kExportado);
}

} // namespace

bool TF_Print_Form5::mayOverwrite(const QString& caminho) {
    if (!QFileInfo::exists(caminho))
        return true;
    // Any answer other than Yes keeps the existing file and stops the export.
    return ui::messages().message(
               this, currentMessageDialogTexts().warning,
               QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo "
                              "existente?"),
               ui::MessageIcon::Warning, ui::Yes | ui::No) == ui::Yes;
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho) {
    try {
        {
            ui::WaitCursor hourglass;
            workbook::writeTypedWorkbook(Q_Registro, caminho);
        }
        if (ui::messages().message(
                this, QStringLiteral(".:: Processo Concluído ::."),
                QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                ui::MessageIcon::Question, ui::Yes | ui::No) == ui::Yes)
            abrir_planilha(caminho);
    } catch (const EAbort&) {
        // The catch clauses are tried in order, so the specific cases come before the
        // std::exception catch-all. EAbort is rethrown so an abort still unwinds instead of being
        // reported as a file error.
        throw;
    } catch (const output::ETargetRefused& refused) {
        // a target that may not be written at all (the open database, a folder) says so itself
        ui::showMessage(this, currentMessageDialogTexts().information, refused.message());
    } catch (const std::exception&) {
        ui::showMessage(this, currentMessageDialogTexts().information,
                        QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta "
                                       "instalado o programa: Office ou OpenOffice."));
    }
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho,
                                    int NumeroTotalColunas) {
    // The target is checked before the overwrite question, so a target that may not be written
    // fails before the user is asked anything.
    output::checkTarget(caminho);
    if (!mayOverwrite(caminho))
        return;
    {
        ui::WaitCursor hourglass;
        // NumeroTotalColunas of 0 exports every field.
        workbook::writeWorkbookFromText(Q_Registro, caminho, NumeroTotalColunas);
    }
    informExported(this);
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const report::DataSources& sources,
                                  const QString& caminho) {
    output::checkTarget(caminho);
    if (!mayOverwrite(caminho))
        return;
    {
        ui::WaitCursor hourglass;
        // The generator receives the current time for this run of the report.
        report::Generator generator(ppRelatorio, sources, datetime::now());
        // A false result becomes an exception, so the caller sees the failure and the success
        // message is skipped.
        if (!report::printToPdf(generator, caminho))
            throw Exception(QStringLiteral("The PDF %1 was not written.").arg(caminho));
    }
    informExported(this);
}

void TF_Print_Form5::exportar_relatorio(db::Query& Q_Registro, report::Report& ppRelatorio,
                                        const report::DataSources& sources,
                                        int NumeroTotalColunas) {
    // The fields are set before exec, and the dialog is deleted when this returns. The query and
    // report it points to outlive it, because exec returns first.
    auto dialog = std::make_unique<TF_RelatorioExportar>(this);
    dialog->Q_Registro = &Q_Registro;
    dialog->ppRelatorio = &ppRelatorio;
    dialog->ppFontes = sources;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}

// Tries the desktop's registered application first, then calc. A std::exception from either is
// swallowed, and the warning shows only when both have failed.
void TF_Print_Form5::abrir_planilha(const QString& caminho) {
    try {
        abrir_excel(caminho);
        return;
    } catch (const std::exception&) {
    }
    try {
        abrir_openoffice(caminho);
        return;
    } catch (const std::exception&) {
    }
    ui::showMessage(this, QStringLiteral(".:: Advertência ::."),
                    QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o "
                                   "OpenOffice.\r\nVerifique se algum destes softwares estão "
                                   "instalado!"),
                    ui::MessageIcon::Warning);
}

void TF_Print_Form5::abrir_excel(const QString& caminho) {
    // A false result becomes an exception so that abrir_planilha moves on to the next launcher.
    if (!spreadsheetLaunchers().desktop(caminho))
        throw Exception(QStringLiteral("No application is registered for %1").arg(caminho));
}

void TF_Print_Form5::abrir_openoffice(const QString& caminho) {
    if (!spreadsheetLaunchers().calc(caminho))
        throw Exception(QStringLiteral("LibreOffice could not be started for %1").arg(caminho));
}

} // namespace nexar::forms
