#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_value;

namespace nexar::db::oracle {

// The routines of "NEXAR$ROUTINES", bodies prepared once: functions become SQLite functions named
// by their dotted name; procedures run through call().
class Routines {
public:
    explicit Routines(sqlite3* db) : db_(db) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // (Re)reads the table and registers the functions; a missing table means no routines.
    void load();
    // Runs a procedure with its arguments; raises EDatabaseError.
    void call(const QString& name, int argc, sqlite3_value** argv);

    struct Routine;

private:
    void unregister();

    sqlite3* db_;
    QHash<QString, std::shared_ptr<Routine>> routines_;
    // Replaced routines stay alive: a statement still running may hold their functions.
    std::vector<std::shared_ptr<Routine>> retired_;
};

} // namespace nexar::db::oracle
