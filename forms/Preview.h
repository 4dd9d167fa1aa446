#pragma once

#include "platform/report/PageSearch.h"
#include "platform/report/Viewer.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QToolButton;
class QFrame;

namespace nexar::forms {

class TNumEdit;

// The modal preview of a report: page box, paging buttons and keys, zoom list, printing, status
// line. Pages appear while the rest of the report is still being made; closing stops it.
class TF_Preview : public QDialog {
    Q_OBJECT

public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Attaches the report and shows the window modally; returns when it closes.
    int Execute(report::Report& report, const report::DataSources& sources);
    // Attaches the report without showing the window (Execute does this first).
    void Attach(report::Report& report, const report::DataSources& sources);

    static const QStringList& ZoomItems();

    bool Executed = false;

    QFrame* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QFrame* ToolButton7;
    QFrame* Panel4;
    QFrame* Panel2;
    QLabel* Label2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QFrame* Panel3;
    QLabel* Label3;
    QComboBox* cbZoom;
    report::Viewer* ppViewer1;
    QFrame* Panel1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Localizar1;
    QAction* Sair1;
    // F3 and Shift+F3: the next and previous match, wherever the focus is.
    QAction* LocalizarProxima1;
    QAction* LocalizarAnterior1;

    // The find bar at the bottom: text box, previous and next, counter ("3 de 17"), close.
    QFrame* FindBar;
    QLabel* L_Find;
    QLineEdit* E_Find;
    QToolButton* B_FindPrevious;
    QToolButton* B_FindNext;
    QLabel* L_FindCount;
    QToolButton* B_FindClose;
    report::PageSearch* Search;

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    // Paging and scrolling keys of the page box; answers whether the key was taken.
    bool NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void ZoomChange();
    void B_ImprimeClick();
    void B_SairClick();
    void Irparapgina1Click();
    void Zoom1Click();
    // Opens the find bar with its text selected; Esc closes it before it closes the window.
    void Localizar1Click();
    void FindNext();
    void FindPrevious();
    void CloseFindBar();
    void Sair1Click();
    void ShowFindCount();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildMenu();
    void buildFindBar();
    QString findText(int index) const;
};

} // namespace nexar::forms
