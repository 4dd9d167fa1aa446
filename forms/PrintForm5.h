#pragma once

#include <QDialog>
#include <QHash>
#include <QPrinter>
#include <functional>
#include <memory>

class QAbstractButton;
class QFrame;
class QPrintDialog;
class QToolButton;

namespace nexar::db {
class Query;
}

namespace nexar::report {
class Report;
struct DataSources;
} // namespace nexar::report

namespace nexar::ui {
class EnterNavigation;
class TranslationTable;
} // namespace nexar::ui

namespace nexar::forms {

// The ancestor of report windows: tool bar (view, print, export, send, exit), Enter moving to the
// next field, and the guard that lets a view or print command run only once at a time.
//
// Click handlers belong to buttons and can be replaced; a derived window binds its own in its
// constructor. The guard is put in place by FormCreate, which runs once, when the window is
// first shown (or when a derived window calls it): from then on the view and print buttons run
// ExecutaVisualiza / ExecutaImprime, which call the handlers bound before. A handler bound after
// FormCreate bypasses the guard.
class TF_Print_Form5 : public QDialog {
    Q_OBJECT

public:
    using ClickHandler = std::function<void(QObject* sender)>;

    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    void setClickHandler(QAbstractButton* button, ClickHandler handler);
    ClickHandler clickHandler(QAbstractButton* button) const;

    virtual void FormCreate();
    virtual void FormShow() {}
    // Enter-key navigation; a derived window's handler calls this first.
    virtual void FormKeyPress(QObject* sender, QChar& key);
    virtual void B_VisualizaClick(QObject* /*sender*/) {}
    virtual void B_ImprimeClick(QObject* /*sender*/) {}
    void B_SairClick(QObject* sender);
    void ToolButton6Click(QObject* sender) { B_SairClick(sender); }
    // Printer and page-range setup.
    void B_ConfiguraClick(QObject* sender);
    // Shows the report in a new preview window, modally.
    void Preview(QObject* sender, report::Report& report, const report::DataSources& sources);

    // Export routines; every path is a full file name, used as given.
    // The open dataset as a typed workbook, then the offer to open it; failures are reported
    // here and leave an earlier file of that name as it was.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    // The dataset as a workbook typed by what its texts read as (0 columns = every field), after
    // the overwrite question; failures go on to the caller.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // The report as a PDF file, after the overwrite question; failures go on to the caller.
    void exportar_pdf(report::Report& ppRelatorio, const report::DataSources& sources,
                      const QString& caminho);
    // Opens the export dialog on these values, modally.
    void exportar_relatorio(db::Query& Q_Registro, report::Report& ppRelatorio,
                            const report::DataSources& sources, int NumeroTotalColunas);

    bool BotaoClicado = false;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar;
    QToolButton* B_Envia;
    QToolButton* B_Sair;
    QFrame* ToolButton1;
    QPrintDialog* PrintDialog1;
    ui::TranslationTable* siLang_F_Print_Form5;
    QPrinter* printer() { return &printer_; }

    // The first showing fixes the window's size and centres it on the screen.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fixSizeAndCentre();
    // Opens an exported spreadsheet for the user, else warns; never raises.
    void abrir_planilha(const QString& caminho);
    void abrir_excel(const QString& caminho);
    void abrir_openoffice(const QString& caminho);
    // False when the file exists and the user keeps it.
    bool mayOverwrite(const QString& caminho);

    void ExecutaVisualiza(QObject* sender);
    void ExecutaImprime(QObject* sender);
    void runGuardedHandler(QObject* sender, const ClickHandler& handler);
    void leaveActiveControl();
    void buildToolBar();
    void buildTexts();
    void dispatchClick(QAbstractButton* button);

    QPrinter printer_;
    QHash<QAbstractButton*, ClickHandler> handlers_;
    ui::EnterNavigation* navigation_ = nullptr;
    bool created_ = false;
    bool placed_ = false;
};

} // namespace nexar::forms
