#pragma once

#include "tools/nexar-sql/LineSource.h"

#include <QString>
#include <QStringList>

namespace nexar::sqlconsole {

// Lines typed at a terminal through libedit: line editing, and a history kept in a file between
// sessions (the last kHistoryLines lines; none when the file name is empty). A statement's lines
// go into it once the statement ends, and not at all when the statement may hold a password
// (IDENTIFIED, PASSWORD on any of its lines); the file is readable by its owner only.
class EditLines : public LineSource {
public:
    static constexpr int kHistoryLines = 1000;

    explicit EditLines(QString historyFile);
    ~EditLines() override;
    EditLines(const EditLines&) = delete;
    EditLines& operator=(const EditLines&) = delete;

    std::optional<QString> readLine(const QString& prompt) override;
    bool interactive() const override { return true; }
    bool cancelled() const override { return cancelled_; }
    void statementEnded() override;

    // NEXAR_SQL_HISTORY when set, else ~/.nexar_sql_history; empty without a home.
    static QString defaultHistoryFile();

private:
    void remember(const QString& line);

    QString historyFile_;
    QStringList statement_; // typed, not yet in the history
    QString lastRemembered_;
    bool cancelled_ = false;
};

} // namespace nexar::sqlconsole
