#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/RowStore.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace nexar::db {

class Database;

// A statement on a database named by alias, with named parameters and a bidirectional cursor.
// Rows are fetched from the driver only as the cursor reaches them, and kept once fetched.
class Query {
public:
    struct Bookmark {
        std::size_t row = 0;
        bool valid = false;
    };

    // The database is named by its alias; there is no default, the alias is the caller's.
    explicit Query(const QString& databaseName);
    // On that very database, whatever aliases others carry. Should it go first, opening raises.
    explicit Query(Database& database);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& databaseName() const { return databaseName_; }
    // Names the database by alias again, leaving the one it was given.
    void setDatabaseName(const QString& name);

    // The statement as lines, sent joined by "\n". Changing it closes the query.
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void addSql(const QString& line);
    void clearSql();
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }

    ParamList& params() { return params_; }
    Param& paramByName(const QString& name) { return params_.byName(name); }

    // Forward-only reading keeps just the current row: for full scans that never look back.
    // Set before open(); first() right after open(), prior(), last() and bookmarks then raise.
    void setUniDirectional(bool on) { uniDirectional_ = on; }
    bool uniDirectional() const { return uniDirectional_; }

    void open();
    // Runs a statement that returns no rows; answers the rows it changed.
    qint64 exec();
    void close();
    bool isActive() const { return active_; }

    // Navigation, as a bidirectional dataset: open() stands on the first row.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const;
    // 1-based number of the current row; 0 when empty.
    int recNo() const;
    // Moves to a 1-based row, fetching up to it; raises past the end.
    void moveTo(int recNo);

    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& bookmark);

    // Rows fetched so far, and every row (which fetches the rest).
    int fetchedCount() const { return static_cast<int>(discarded_ + rows_.rowCount()); }
    int recordCount();
    bool allFetched() const { return exhausted_; }
    // Fetches up to count more rows; answers how many came.
    int fetchMore(int count);

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index);
    Field& fieldByName(const QString& name);
    Field* findField(const QString& name);
    QStringList fieldNames() const;

    // Random access for grids: the value at a 0-based row, fetching up to it.
    Variant valueAt(int row, int column);

    void setDisplayFormat(const QString& fieldName, const QString& format);
    QString displayFormat(const QString& fieldName) const;

private:
    friend class Field;
    friend class Database;
    Database& target() const;
    Variant currentValue(int column) const;
    const RowStore::Cell* currentCell(int column) const;
    void requireActive() const;
    void requireBidirectional(const char* operation) const;
    bool fetchOne();
    bool ensureRow(std::size_t row);
    void run(bool keepCursor);

    QString databaseName_;
    QStringList sql_;
    ParamList params_;
    Database* database_ = nullptr;
    Database* given_ = nullptr; // the database it was given, while it lives
    bool givenGone_ = false;
    std::unique_ptr<Cursor> cursor_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, QString> displayFormats_; // by upper-case field name
    RowStore rows_;
    std::size_t current_ = 0;
    static constexpr std::size_t kForwardWindow = 4096;
    std::size_t discarded_ = 0; // rows dropped by forward-only reading
    bool uniDirectional_ = false;
    bool active_ = false;
    bool exhausted_ = true;
    bool eof_ = true;
    bool bof_ = true;
};

} // namespace nexar::db
