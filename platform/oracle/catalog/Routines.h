#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_value;

namespace nexar::oracle {

// The routines of "NEXAR$ROUTINES", bodies prepared once: functions become SQLite functions named
// by their dotted name; procedures run through call().
class Routines {
public:
    // keepPrepared: bodies stay prepared between calls (fast), which keeps statements open on the
    // connection; a connection that someone else closes needs them finalized after every call.
    explicit Routines(sqlite3* db, bool keepPrepared = true)
        : db_(db), keepPrepared_(keepPrepared) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // (Re)reads the table and registers the functions; a missing table means no routines.
    void load();
    // Runs a procedure with its arguments; raises EDatabaseError.
    void call(const QString& name, int argc, sqlite3_value** argv);
    // Forgets the routines without touching the connection, which is closing.
    void abandon();

    struct Routine;

private:
    void unregister();

    sqlite3* db_;
    bool keepPrepared_;
    QHash<QString, std::shared_ptr<Routine>> routines_;
    // Replaced routines stay alive: a statement still running may hold their functions.
    std::vector<std::shared_ptr<Routine>> retired_;
};

} // namespace nexar::oracle
