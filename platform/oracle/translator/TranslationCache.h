/*
 * Keeps the most recently used translations up to a fixed capacity. A list ordered from newest to
 * oldest use holds key and translation pairs, and a hash maps each key to its list node. find
 * moves a hit to the front. insert replaces any entry with the same key, puts the new one in front
 * and drops the oldest once the size exceeds capacity.
 */
#pragma once

#include "platform/oracle/translator/Translator.h"

#include <QHash>
#include <list>
#include <memory>

namespace nexar::oracle {

// The most recently used translations, by statement text and bind types.
class TranslationCache {
public:
    explicit TranslationCache(std::size_t capacity = 512) : capacity_(capacity) {}

    std::shared_ptr<const Translation> find(const QString& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return nullptr;
        // splice relinks the node without invalidating the iterator stored in index_.
        order_.splice(order_.begin(), order_, it.value());
        return it.value()->second;
    }

    void insert(const QString& key, std::shared_ptr<const Translation> translation) {
        if (auto it = index_.find(key); it != index_.end()) {
            order_.erase(it.value());
            index_.erase(it);
        }
        order_.emplace_front(key, std::move(translation));
        index_.insert(key, order_.begin());
        // Each insert adds one entry, so at most one is evicted. With a capacity of 0, the new
        // entry is evicted at once.
        if (order_.size() > capacity_) {
            index_.remove(order_.back().first);
            order_.pop_back();
        }
    }

    void clear() {
        order_.clear();
        index_.clear();
    }
    std::size_t size() const { return order_.size(); }

private:
    using Entry = std::pair<QString, std::shared_ptr<const Translation>>;
    std::size_t capacity_;
    std::list<Entry> order_;
    // A std::list iterator stays valid through splices and through erasure of other nodes, which
    // is what lets the hash store these iterators.
    QHash<QString, std::list<Entry>::iterator> index_;
};

} // namespace nexar::oracle
