#pragma once

#include <QString>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace nexar::oracle {

// Reports format one or two models for every row: parse each text once. Few distinct models
// exist, so a short most-recently-used list is enough; a model that fails to parse is not kept.
template <typename Model, Model (*Parse)(const QString&)>
std::shared_ptr<const Model> parsedModel(const QString& format) {
    constexpr std::size_t kKept = 16;
    thread_local std::vector<std::pair<QString, std::shared_ptr<const Model>>> recent;
    for (std::size_t i = 0; i < recent.size(); ++i) {
        if (recent[i].first == format) {
            if (i > 0)
                std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(i),
                            recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return recent.front().second;
        }
    }
    auto parsed = std::make_shared<const Model>(Parse(format));
    if (recent.size() == kKept)
        recent.pop_back();
    recent.insert(recent.begin(), {format, parsed});
    return parsed;
}

} // namespace nexar::oracle
