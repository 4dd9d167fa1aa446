#pragma once

#include "platform/core/Variant.h"

#include <QStringList>

namespace nexar::report {

// What the engine reads: a forward cursor over named columns that can return to a position.
class Dataset {
public:
    virtual ~Dataset() = default;
    virtual QStringList columnNames() const = 0;
    virtual int columnCount() const { return static_cast<int>(columnNames().size()); }
    // Case-insensitive; -1 when there is no such column.
    virtual int columnIndex(const QString& name) const;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual Variant value(int column) const = 0;
    // 0-based number of the current record, and a way back to it.
    virtual int position() const = 0;
    virtual void seek(int position) = 0;
    // Known number of records, or -1 when counting would read them all.
    virtual int recordCount() const { return -1; }
};

} // namespace nexar::report
