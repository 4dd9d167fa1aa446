#include "forms/Consult_Form5.h"

#include "forms/SortClause.h"
#include "forms/SpeedButton.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QHeaderView>
#include <QPrintDialog>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace nexar::forms {

namespace {

struct ButtonEntry {
    QToolButton* TF_Consult_Form5::*member;
    const char* name;
    const char* caption;
    const char* hint;
    QStyle::StandardPixmap glyph;
    bool visible;
};

const ButtonEntry kButtons[] = {
    {&TF_Consult_Form5::B_Localiza, "B_Localiza", "&Localizar", "Localiza um registro",
     QStyle::SP_FileDialogContentsView, true},
    {&TF_Consult_Form5::b_detalhe, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado",
     QStyle::SP_FileDialogDetailedView, true},
    {&TF_Consult_Form5::b_imprime, "b_imprime", "&Imprime", "Imprimir os dados da consulta",
     QStyle::SP_DialogSaveButton, true},
    {&TF_Consult_Form5::b_grafico, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta",
     QStyle::SP_FileDialogInfoView, false},
};

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = new QWidget(this);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFixedWidth(8);
    AddToToolBar(ToolButton1);
    for (const ButtonEntry& entry : kButtons) {
        QToolButton* button =
            makeSpeedButton(this, QString::fromLatin1(entry.name), QString::fromUtf8(entry.caption),
                            QString::fromUtf8(entry.hint), style()->standardIcon(entry.glyph));
        AddToToolBar(button);
        button->setVisible(entry.visible);
        this->*entry.member = button;
    }
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this,
                       [this](bool) { B_LocalizaClick(); });
}

QPrintDialog* TF_Consult_Form5::PrintDialog1() {
    if (!printDialog_) {
        printDialog_ = new QPrintDialog(this);
        printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return printDialog_;
}

void TF_Consult_Form5::B_LocalizaClick() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(QTableView* grid, int column) {
    ui::WaitCursor hourglass;
    auto* model = grid ? qobject_cast<ui::QueryTableModel*>(grid->model()) : nullptr;
    if (!model)
        throw Exception(QStringLiteral("The grid shows no query"));
    const QString fieldName = model->fieldName(column);
    if (fieldName.isEmpty())
        return;
    db::Query& query = model->query();
    model->reload([&] {
        query.setSql(sortedByField(query.sql(), fieldName));
        query.open();
    });
}

void TF_Consult_Form5::SortOnTitleClick(QTableView* grid) {
    QHeaderView* titles = grid->horizontalHeader();
    titles->setSectionsClickable(true);
    ui::connectGuarded(titles, &QHeaderView::sectionClicked, this,
                       [this, grid](int column) { CliqueTitulo(grid, column); });
}

} // namespace nexar::forms
