#include "platform/db/RowStore.h"

#include <cstring>

namespace nexar::db {

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
}

void RowStore::reset(int columnCount) {
    columns_ = columnCount;
    rows_ = 0;
    cells_.clear();
    chunks_.clear();
    chunkUsed_ = chunkSize_ = arenaBytes_ = 0;
}

RowStore::Cell* RowStore::appendRow() {
    if (columns_ == 0) {
        ++rows_;
        return nullptr;
    }
    const std::size_t start = cells_.size();
    cells_.resize(start + columns_);
    return cells_.data() + start;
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

std::size_t RowStore::bytesUsed() const { return cells_.capacity() * sizeof(Cell) + arenaBytes_; }

} // namespace nexar::db
