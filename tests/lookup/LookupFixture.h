#pragma once

#include "platform/db/Database.h"
#include "support/TempDir.h"
#include "testing/RecordingMessageService.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QAbstractItemView;
class QTableView;

namespace nexar::test {

// A scratch database reachable as "Data_Base" with a few customers, made with raw SQLite so it
// does not depend on the statements under test; column names are upper case as Oracle gives
// them. Also records what reaches the application-wide error handler and every message box.
class LookupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void rawExec(const QString& sql);
    int rawCount(const QString& table);
    // Adds rows 1..count to table NUMEROS (N, TEXTO).
    void fillNumbers(int count);

    // Runs the body inside the dialog's next modal loop, once the dialog is shown and active.
    // A watchdog rejects a dialog the body leaves open by mistake.
    void whenShown(QDialog* dialog, std::function<void()> body);

    TempDir dir_;
    QString path_;
    std::unique_ptr<db::Database> database_;
    ui::RecordingMessageService messages_;
    QStringList handled_; // messages of exceptions that reached the handler
    QTimer watchdog_;
};

// The texts of one column of a grid, top to bottom, for the rows it shows.
QStringList columnTexts(const QTableView* grid, int column);
// Clicks a column title.
void clickTitle(QTableView* grid, int column);
// Double-clicks a cell.
void doubleClickCell(QTableView* grid, int row, int column);

} // namespace nexar::test
