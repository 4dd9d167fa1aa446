/*
 * Fixture for lookup tests over a SQLite file. SetUp fills CLIENTE with six rows, including
 * accented names, an embedded quote, a fractional date and NULLs. It then opens a db::Database on
 * that path, collects UI exceptions in handled_, and prepares a watchdog. whenShown runs a test
 * body once a dialog is actually up, while the watchdog rejects any dialog left open. The free
 * helpers read a grid column's texts, click a header title and double-click a cell.
 */
#include "LookupFixture.h"

#include "platform/ui/Guard.h"

#include "support/RawSql.h"
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>
#include <stdexcept>

namespace nexar::test {

void LookupFixture::SetUp() {
    path_ = dir_.file("lookup.db");
    rawExec("CREATE TABLE CLIENTE (CODIGO NUMBER, NOME VARCHAR2(40), CIDADE VARCHAR2(40),"
            " CADASTRO DATE);"
            "INSERT INTO CLIENTE VALUES (1, 'AÇOUGUE BOM PREÇO', 'SÃO PAULO', 45000);"
            "INSERT INTO CLIENTE VALUES (2, 'D''ÁVILA CARNES', 'CAMPINAS', 45001.5);"
            "INSERT INTO CLIENTE VALUES (3, 'FRIGORÍFICO ABC', 'SANTOS', 45002);"
            "INSERT INTO CLIENTE VALUES (4, 'MERCADO ABCD', 'CAMPINAS', 45003);"
            "INSERT INTO CLIENTE VALUES (5, 'casa de carnes abc', 'JUNDIAÍ', NULL);"
            "INSERT INTO CLIENTE VALUES (6, 'BOI GORDO', NULL, 45004);");
    // The database is created only after the file has its data, because its parameters point at
    // path_.
    database_ = std::make_unique<db::Database>("Data_Base");
    database_->setParams({"SERVER NAME=" + path_});
    ui::setExceptionHandler(
        [this](QObject*, const std::exception& e) { handled_ << QString::fromUtf8(e.what()); });
    // Started by whenShown for 10000 ms. If a modal dialog is still active when it fires, the test
    // fails and the dialog is rejected so its exec returns instead of hanging.
    watchdog_.setSingleShot(true);
    QObject::connect(&watchdog_, &QTimer::timeout, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a dialog was left open";
            modal->reject();
        }
    });
}

void LookupFixture::TearDown() {
    // The watchdog is stopped first so it cannot fire while the handler and database are being
    // torn down.
    watchdog_.stop();
    ui::setExceptionHandler(nullptr);
    database_.reset();
}

void LookupFixture::rawExec(const QString& sql) {
    test::rawExec(path_, sql);
}

// Uses its own SQLite connection, independent of database_. Any step that yields no row, such as a
// missing table, gives -1.
int LookupFixture::rawCount(const QString& table) {
    sqlite3* db = nullptr;
    sqlite3_open(path_.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + table).toUtf8().constData(), -1, &stmt,
                       nullptr);
    const int count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// For example, a count of 3 creates rows (1, 'linha 1'), (2, 'linha 2') and (3, 'linha 3') through
// a recursive CTE.
void LookupFixture::fillNumbers(int count) {
    rawExec(QStringLiteral(
                "CREATE TABLE NUMEROS (N NUMBER, TEXTO VARCHAR2(20));"
                "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1)"
                " INSERT INTO NUMEROS SELECT i, 'linha ' || i FROM s;")
                .arg(count));
}

void LookupFixture::whenShown(QDialog* dialog, std::function<void()> body) {
    watchdog_.start(10000);
    // Two posted steps: the first runs before the dialog's own posted work of showing.
    QTimer::singleShot(0, dialog, [dialog, body = std::move(body)] {
        QTimer::singleShot(0, dialog, [dialog, body] {
            // A dialog already closed or never shown skips the body.
            if (!dialog->isVisible())
                return;
            dialog->activateWindow();
            (void)QTest::qWaitForWindowActive(dialog);
            body();
        });
    });
}

// Returns the display text of every model row in that column, top to bottom.
QStringList columnTexts(const QTableView* grid, int column) {
    QStringList texts;
    const QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

void clickTitle(QTableView* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    // The click point is the middle of the section in viewport coordinates, so it holds even when
    // the header is scrolled.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void doubleClickCell(QTableView* grid, int row, int column) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // A single click comes before the double click, so the cell is current first, as with a real
    // mouse.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace nexar::test
