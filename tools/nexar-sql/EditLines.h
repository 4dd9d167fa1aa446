#pragma once

#include "tools/nexar-sql/LineSource.h"

#include <QString>

namespace nexar::sqlconsole {

// Lines typed at a terminal through libedit: line editing, and a history kept in a file between
// sessions (the last kHistoryLines lines; none when the file name is empty). Lines that may hold
// a password (IDENTIFIED, PASSWORD) stay out of it, and the file is readable by its owner only.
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

    // NEXAR_SQL_HISTORY when set, else ~/.nexar_sql_history; empty without a home.
    static QString defaultHistoryFile();

private:
    void remember(const QString& line);

    QString historyFile_;
    QString lastRemembered_;
    bool cancelled_ = false;
};

} // namespace nexar::sqlconsole
