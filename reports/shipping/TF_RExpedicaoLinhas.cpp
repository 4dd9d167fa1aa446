#include "reports/shipping/TF_RExpedicaoLinhas.h"

#include "forms/SpeedButton.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QueryTableModel.h"
#include "reports/shipping/StatementTexts.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace nexar::shipping {

TCF_RExpedicaoLinhas::TCF_RExpedicaoLinhas(db::Database& database, QWidget* parent)
    : forms::TF_Single_Form5(parent) {
    SpeedButton1 = forms::makeSpeedButton(this, QStringLiteral("SpeedButton1"),
                                          QStringLiteral("Selecionar &Tudo"), QString(),
                                          style()->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton2 =
        forms::makeSpeedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("&Ok"),
                               QString(), style()->standardIcon(QStyle::SP_DialogOkButton));
    SpeedButton1->setMinimumSize(120, 50);
    SpeedButton2->setMinimumSize(70, 50);
    AddToToolBar(SpeedButton1);
    AddToToolBar(SpeedButton2);

    Panel2 = new QFrame(ClientArea());
    Panel2->setObjectName(QStringLiteral("Panel2"));
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    auto* fill = new QVBoxLayout(Panel2);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(DBGrid1);
    auto* client = new QVBoxLayout(ClientArea());
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(Panel2);

    Q_Linhas = std::make_unique<db::Query>(database);
    Q_Linhas->setSql(statementLines(QStringLiteral("statements/Q_Linhas.sql")));
    DS_Linhas = new ui::QueryTableModel(*Q_Linhas, this);
    DBGrid1->setModel(DS_Linhas);
}

TCF_RExpedicaoLinhas::~TCF_RExpedicaoLinhas() {
    // The grid goes before the query it reads.
    DBGrid1->setModel(nullptr);
}

TF_RExpedicaoLinhas::TF_RExpedicaoLinhas(db::Database& database, QWidget* owner,
                                         QLineEdit* lineList)
    : TCF_RExpedicaoLinhas(database, owner), lineList_(lineList) {
    setObjectName(QStringLiteral("F_RExpedicaoLinhas"));
    setWindowTitle(QStringLiteral("Linhas de Produtos"));
    resize(360, 324);
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this,
                       [this](bool) { SpeedButton1Click(); });
    ui::connectGuarded(SpeedButton2, &QToolButton::clicked, this,
                       [this](bool) { SpeedButton2Click(); });
}

void TF_RExpedicaoLinhas::FormShow() {
    TCF_RExpedicaoLinhas::FormShow();
    DS_Linhas->reload([this] {
        Q_Linhas->close();
        Q_Linhas->open();
    });
    DS_Linhas->setTitle(0, QStringLiteral("Código"));
    DS_Linhas->setTitle(1, QStringLiteral("Descrição"));
    DS_Linhas->setTitle(2, QStringLiteral("Sigla"));
    DBGrid1->setColumnWidth(0, 40);
    DBGrid1->setColumnWidth(1, 200);
    DBGrid1->setColumnWidth(2, 40);
    DBGrid1->clearSelection();
}

void TF_RExpedicaoLinhas::SpeedButton1Click() {
    DS_Linhas->fetchAll();
    DBGrid1->selectAll();
    if (DS_Linhas->rowCount() > 0)
        DBGrid1->setCurrentIndex(DS_Linhas->index(DS_Linhas->rowCount() - 1, 0));
    DBGrid1->selectAll();
}

void TF_RExpedicaoLinhas::SpeedButton2Click() {
    QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString codes;
    for (const QModelIndex& row : rows) {
        if (!codes.isEmpty())
            codes += QLatin1Char(',');
        codes += DS_Linhas->value(row.row(), 0).toString();
    }
    lineList_->setText(codes);
    accept();
}

} // namespace nexar::shipping
