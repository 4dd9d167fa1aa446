#include "platform/db/RowStore.h"

#include <cstring>

namespace nexar::db {

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
}

void RowStore::reset(int columnCount) {
    columns_ = columnCount;
    rows_ = 0;
    blocks_.clear();
    chunks_.clear();
    chunkUsed_ = chunkSize_ = arenaBytes_ = 0;
}

void RowStore::keepOnlyLastRow() {
    if (rows_ == 0)
        return;
    std::vector<Cell> last(columns_);
    std::vector<QByteArray> bytes(columns_);
    for (int i = 0; i < columns_; ++i) {
        last[i] = cell(rows_ - 1, i);
        if (last[i].kind == Kind::Text || last[i].kind == Kind::Blob)
            bytes[i] = QByteArray(last[i].bytes, last[i].size);
    }
    rows_ = 0;
    if (chunks_.size() > 1)
        chunks_.erase(chunks_.begin() + 1, chunks_.end());
    chunkUsed_ = 0;
    chunkSize_ = arenaBytes_ = chunks_.empty() ? 0 : kChunkBytes;
    Cell* cells = appendRow();
    for (int i = 0; i < columns_; ++i) {
        cells[i] = last[i];
        if (last[i].kind == Kind::Text || last[i].kind == Kind::Blob)
            cells[i].bytes = store(bytes[i].constData(), bytes[i].size());
    }
}

RowStore::Cell* RowStore::appendRow() {
    const std::size_t row = rows_++;
    if (columns_ == 0)
        return nullptr;
    const std::size_t block = row >> kBlockShift;
    if (block == blocks_.size())
        blocks_.push_back(std::make_unique_for_overwrite<Cell[]>(kBlockRows * columns_));
    Cell* cells = &blocks_[block][(row & kBlockMask) * columns_];
    std::memset(static_cast<void*>(cells), 0, sizeof(Cell) * columns_);
    return cells;
}

const char* RowStore::store(const void* data, std::size_t size) {
    if (size == 0)
        return "";
    if (chunks_.empty() || chunkUsed_ + size > chunkSize_) {
        chunkSize_ = size > kChunkBytes ? size : kChunkBytes;
        chunks_.push_back(std::make_unique<char[]>(chunkSize_));
        chunkUsed_ = 0;
        arenaBytes_ += chunkSize_;
    }
    char* target = chunks_.back().get() + chunkUsed_;
    std::memcpy(target, data, size);
    chunkUsed_ += size;
    return target;
}

void RowStore::setText(Cell& cell, const char* utf8, std::size_t size) {
    cell.kind = Kind::Text;
    cell.size = static_cast<std::uint32_t>(size);
    cell.bytes = store(utf8, size);
}

void RowStore::setBlob(Cell& cell, const void* data, std::size_t size) {
    cell.kind = Kind::Blob;
    cell.size = static_cast<std::uint32_t>(size);
    cell.bytes = store(data, size);
}

Variant RowStore::value(std::size_t row, int column) const {
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case Kind::Null:
        return {};
    case Kind::Number:
        return Variant(c.number);
    case Kind::DateTime:
        return Variant::dateTime(c.number);
    case Kind::Text:
        return Variant(QString::fromUtf8(c.bytes, c.size));
    case Kind::Blob:
        return Variant(QByteArray(c.bytes, c.size));
    }
    return {};
}

std::size_t RowStore::bytesUsed() const {
    return blocks_.size() * kBlockRows * columns_ * sizeof(Cell) + arenaBytes_;
}

} // namespace nexar::db
