/*
 * Goes from a component's runtime type back to its registration; both lookups start in names_,
 * which add() fills together with byName_.
 */
#include "engine/data/TypeRegistry.h"

#include "engine/data/Fields.h"

namespace eng {

std::string TypeRegistry::nameOf(const std::type_info& type) const {
    auto it = names_.find(std::type_index(type));
    return it == names_.end() ? componentTypeName(type) : it->second;
}

const TypeRegistry::Info* TypeRegistry::infoOf(const std::type_info& type) const {
    auto it = names_.find(std::type_index(type));
    return it == names_.end() ? nullptr : find(it->second);
}

} // namespace eng
