/*
 * Gives each class seen for the first time the map's size plus one, so the third class gets 3.
 */
#include "platform/runtime/TypeIndex.h"

#include <typeindex>
#include <unordered_map>

namespace Engine {

uint32_t TypeIndex::Of(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> indexes;
    auto [it, added] = indexes.try_emplace(std::type_index(type), static_cast<uint32_t>(indexes.size() + 1));
    return it->second;
}

} // namespace Engine
