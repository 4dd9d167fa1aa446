#include "forms/Global_Form5.h"

#include "platform/report/Fonts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace nexar::forms {

namespace {

constexpr int kToolBarHeight = 37;
constexpr int kTopStripHeight = 5;
constexpr int kBevelHeight = 3;

QFrame* whitePanel(QWidget* parent, const QString& name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    report::installFontSubstitutions();
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFontColor(Qt::white);
    buildToolBarStrip();
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(clientArea_, 1);
    resize(398, 210);
}

void TF_Global_Form5::buildToolBarStrip() {
    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    // At least the classic height, taller when the buttons' glyph and caption need it.
    Panel_ToolBar->setMinimumHeight(kToolBarHeight);
    Panel_ToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(kTopStripHeight);
    ToolBar1 = whitePanel(Panel_ToolBar, QStringLiteral("ToolBar1"));
    Panel_Separator_1 = whitePanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(kBevelHeight);

    toolBarLayout_ = new QHBoxLayout(ToolBar1);
    toolBarLayout_->setContentsMargins(0, 0, 0, 0);
    toolBarLayout_->setSpacing(5); // 65-wide buttons in 70-wide cells
    toolBarLayout_->addWidget(Panel_Separator_1);
    toolBarLayout_->addStretch(1);

    auto* strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addWidget(Panel_TopToolBar);
    strip->addWidget(ToolBar1, 1);
    strip->addWidget(Bevel_Panel);
}

void TF_Global_Form5::AddToToolBar(QWidget* widget) {
    widget->setParent(ToolBar1);
    toolBarLayout_->insertWidget(toolBarLayout_->count() - 1, widget);
}

void TF_Global_Form5::setFontColor(const QColor& color) {
    QPalette palette = this->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    setPalette(palette);
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    if (fixedBorder_)
        setFixedSize(size());
}

} // namespace nexar::forms
