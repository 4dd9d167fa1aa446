#pragma once

#include <QDialog>
#include <QStringList>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace nexar::errors {

// The module-wide error dialog. Translate is the application's exception handler: it shows the
// database's wording of an error in a small borderless window, keeping the raw text for the
// technical copy, or, for errors of the online accounting postings ("CTB_ONLINE"), lists the
// inconsistencies the accounting package recorded and clears them again.
//
// Translate never raises. When one of its own statements fails (connection gone, package
// missing) the raw message is shown in the window instead, the failure added to the technical
// text. An error that arrives while the message window is showing is shown after it; one raised
// in the inconsistency listing is shown on top of it (a second accounting error waits).
class TF_Erro : public QDialog {
    Q_OBJECT

public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    void Translate(QObject* Sender, const std::exception& E);
    // Closes the message window (also "Fechar" and Enter).
    void SpeedButton1Click();
    // Puts the shown and the technical message on the clipboard.
    void Copiarinformaestcnicas1Click();

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;
    // The raw message of the last error shown.
    QString sMensagemTecnica;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void showPending();
    static bool isAccountingError(const QString& message);
    void handle(const QString& message);
    void messageRoad(const QString& message);
    void accountingRoad(const QString& message);
    void showMessageWindow(const QString& shown);

    QStringList pending_;
    bool messageShowing_ = false;
    bool accountingRunning_ = false;
};

// The clipboard text of "Copiar informações técnicas": both headers, the shown text as its lines,
// and the raw message, every entry followed by CR LF.
QString informacoesTecnicas(const QString& mensagemExibida, const QString& mensagemTecnica);

// The error dialog, made by the start-up and freed by LibExit.
extern TF_Erro* F_Erro;

} // namespace nexar::errors
