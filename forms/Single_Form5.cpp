#include "forms/Single_Form5.h"

#include "forms/SpeedButton.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

namespace nexar::forms {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedBorder(false);
    setFontColor(Qt::black);

    B_Sair = makeSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                             QStringLiteral("Fechar a tela"),
                             style()->standardIcon(QStyle::SP_DialogCloseButton));
    AddToToolBar(B_Sair);
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    // Shown in the menu; the key itself reaches Sair1Click through the key preview.
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    ui::connectGuarded(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(); });

    keyPreview_ = new ui::EnterNavigation(this);
    keyPreview_->setEscapeAction([this] { Sair1Click(); });
    keyPreview_->setKeyPreview([this](QChar& key) { FormKeyPress(key); });

    ui::runGuarded(this, [this] { TF_Single_Form5::FormCreate(); });
}

TF_Single_Form5::~TF_Single_Form5() {
    ui::runGuarded(this, [this] { TF_Single_Form5::FormDestroy(); });
}

void TF_Single_Form5::FormCreate() {
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

void TF_Single_Form5::FormKeyPress(QChar& key) {
    keyPreview_->handleEnter(key);
}

void TF_Single_Form5::B_SairClick() {
    close();
}

void TF_Single_Form5::Sair1Click() {
    B_Sair->click();
}

void TF_Single_Form5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    if (event->spontaneous())
        return;
    ui::runGuarded(this, [this] { FormShow(); });
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu3->popup(event->globalPos());
}

} // namespace nexar::forms
