#pragma once

#include "forms/Global_Form5.h"

class QAction;
class QMenu;
class QToolButton;

namespace nexar::ui {
class EnterNavigation;
}

namespace nexar::forms {

// The ancestor of record and dialog windows: the exit button "&Sair", Esc closing the window
// through it, Enter moving to the next control (grids move their column, memos keep the Enter)
// and a resizable border.
// Handlers: derived windows that override one call the ancestor's first. FormShow runs each time
// the window is shown, FormDestroy in the destructor; FormCreate runs at the end of this
// constructor, so derived windows do their own creation work at the end of theirs.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

    // The window's key preview (Enter and Esc), shared with every window of the framework.
    ui::EnterNavigation* KeyPreview() const { return keyPreview_; }

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    // Sees every typed character of the window first; a null key is swallowed.
    virtual void FormKeyPress(QChar& key);
    virtual void B_SairClick();
    virtual void Sair1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ui::EnterNavigation* keyPreview_ = nullptr;
};

} // namespace nexar::forms
