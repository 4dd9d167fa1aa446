#pragma once

#include "forms/Single_Form5.h"

#include <memory>

class QLineEdit;
class QTableView;
class QToolButton;

namespace nexar::db {
class Database;
class Query;
} // namespace nexar::db
namespace nexar::ui {
class QueryTableModel;
}

namespace nexar::shipping {

// The tool bar and the grid of the product-line picker.
class TCF_RExpedicaoLinhas : public forms::TF_Single_Form5 {
    Q_OBJECT
public:
    // The lines are read from database.
    explicit TCF_RExpedicaoLinhas(db::Database& database, QWidget* parent = nullptr);
    ~TCF_RExpedicaoLinhas() override;

    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QFrame* Panel2;
    QTableView* DBGrid1;
    std::unique_ptr<db::Query> Q_Linhas;
    ui::QueryTableModel* DS_Linhas;
};

// Every product line by description; the chosen lines' codes go into the report window's
// line-list field as "3,12". Leaving without "&Ok" writes nothing.
class TF_RExpedicaoLinhas : public TCF_RExpedicaoLinhas {
    Q_OBJECT
public:
    TF_RExpedicaoLinhas(db::Database& database, QWidget* owner, QLineEdit* lineList);

    void FormShow() override;
    void SpeedButton1Click();
    void SpeedButton2Click();

private:
    QLineEdit* lineList_;
};

} // namespace nexar::shipping
