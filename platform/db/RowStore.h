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

    // Trivial so that blocks are allocated without initialisation; appendRow() clears a row.
    struct Cell {
        Kind kind;
        std::uint32_t size;
        union {
            double number;
            const char* bytes;
        };
    };

    explicit RowStore(int columnCount = 0) : columns_(columnCount) {}

    void reset(int columnCount);
    // Forgets every row but the last and keeps the memory, for forward-only reading.
    void keepOnlyLastRow();
    int columnCount() const { return columns_; }
    std::size_t rowCount() const { return rows_; }

    // Appends an all-null row and returns its cells for the driver to fill.
    Cell* appendRow();
    void setText(Cell& cell, const char* utf8, std::size_t size);
    void setBlob(Cell& cell, const void* data, std::size_t size);

    const Cell& cell(std::size_t row, int column) const {
        return blocks_[row >> kBlockShift][(row & kBlockMask) * columns_ + column];
    }
    Variant value(std::size_t row, int column) const;
    std::size_t bytesUsed() const;

private:
    const char* store(const void* data, std::size_t size);

    // Cells live in fixed blocks of rows so that growing never moves or copies fetched rows.
    static constexpr std::size_t kBlockShift = 12;
    static constexpr std::size_t kBlockRows = std::size_t(1) << kBlockShift;
    static constexpr std::size_t kBlockMask = kBlockRows - 1;

    int columns_ = 0;
    std::size_t rows_ = 0;
    std::vector<std::unique_ptr<Cell[]>> blocks_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t chunkUsed_ = 0;
    std::size_t chunkSize_ = 0;
    std::size_t arenaBytes_ = 0;
};

} // namespace nexar::db
