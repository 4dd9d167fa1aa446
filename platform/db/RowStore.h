#pragma once

#include "platform/core/Variant.h"
#include "platform/db/FieldType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace nexar::db {

// The rows a cursor has fetched so far, packed: one fixed cell per value and the bytes of texts
// and blobs in an arena. Values turn into Variants only when read.
class RowStore {
public:
    enum class Kind : std::uint8_t { Null, Number, DateTime, Text, Blob };

    struct Cell {
        Kind kind = Kind::Null;
        std::uint32_t size = 0;
        union {
            double number;
            const char* bytes;
        };
        Cell() : number(0) {}
    };

    explicit RowStore(int columnCount = 0) : columns_(columnCount) {}

    void reset(int columnCount);
    int columnCount() const { return columns_; }
    std::size_t rowCount() const { return columns_ ? cells_.size() / columns_ : rows_; }

    // Appends an all-null row and returns its cells for the driver to fill.
    Cell* appendRow();
    void setText(Cell& cell, const char* utf8, std::size_t size);
    void setBlob(Cell& cell, const void* data, std::size_t size);

    const Cell& cell(std::size_t row, int column) const {
        return cells_[row * static_cast<std::size_t>(columns_) + column];
    }
    Variant value(std::size_t row, int column) const;
    std::size_t bytesUsed() const;

private:
    const char* store(const void* data, std::size_t size);

    int columns_ = 0;
    std::size_t rows_ = 0; // only for statements without columns
    std::vector<Cell> cells_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t chunkUsed_ = 0;
    std::size_t chunkSize_ = 0;
    std::size_t arenaBytes_ = 0;
};

} // namespace nexar::db
