#pragma once

#include <QDialog>

class QFrame;
class QHBoxLayout;

namespace nexar::forms {

// The bare look of the record and dialog windows: a white tool-bar strip on top of a fixed
// dialog. Derived windows put their buttons on ToolBar1 (AddToToolBar) and their controls on
// ClientArea().
class TF_Global_Form5 : public QDialog {
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    // Everything below the tool-bar strip; it has no layout of its own.
    QWidget* ClientArea() const { return clientArea_; }
    // Appends a widget to the tool bar, after the ones already there.
    void AddToToolBar(QWidget* widget);

    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QFrame* ToolBar1 = nullptr;
    QFrame* Panel_Separator_1 = nullptr;
    QFrame* Bevel_Panel = nullptr;

protected:
    // A fixed border keeps the size the window has when first shown.
    void setFixedBorder(bool fixed) { fixedBorder_ = fixed; }
    void setFontColor(const QColor& color);
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBarStrip();

    QWidget* clientArea_ = nullptr;
    QHBoxLayout* toolBarLayout_ = nullptr;
    bool fixedBorder_ = true;
    bool shown_ = false;
};

} // namespace nexar::forms
