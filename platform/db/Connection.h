#pragma once

#include "platform/db/FieldType.h"
#include "platform/db/Param.h"
#include "platform/db/RowStore.h"

#include <QList>
#include <QString>
#include <memory>

namespace nexar::db {

// An executed statement. Rows come one at a time, on demand.
class Cursor {
public:
    virtual ~Cursor() = default;
    // Empty for statements that return no rows.
    virtual const QList<ColumnInfo>& columns() const = 0;
    // Appends the next row to the store; false at the end.
    virtual bool fetch(RowStore& store) = 0;
    // Rows changed by a DML statement.
    virtual qint64 rowsAffected() const = 0;
};

// The cursor of a statement that returns no rows: only the count of rows it changed.
class DoneCursor : public Cursor {
public:
    explicit DoneCursor(qint64 changes) : changes_(changes) {}
    const QList<ColumnInfo>& columns() const override { return columns_; }
    bool fetch(RowStore&) override { return false; }
    qint64 rowsAffected() const override { return changes_; }

private:
    QList<ColumnInfo> columns_;
    qint64 changes_;
};

// A live session with a database, either adopted from the host or opened by the driver itself.
class Connection {
public:
    virtual ~Connection() = default;
    virtual QString driverName() const = 0;
    // Whether closing this object closes the native connection.
    virtual bool ownsHandle() const = 0;
    // Runs one statement with its parameters; raises EDatabaseError.
    virtual std::unique_ptr<Cursor> execute(const QString& sql, const ParamList& params) = 0;
    // Whether interrupt() can stop a running statement on this driver.
    virtual bool canInterrupt() const { return false; }
    // Asks the statement running now to stop; it then fails with ORA-01013. Safe from a signal
    // handler or another thread.
    virtual void interrupt() {}
};

} // namespace nexar::db
