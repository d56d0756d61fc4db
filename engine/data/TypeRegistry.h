#pragma once
// Every component type that data files may name, registered under its class name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace eng {

class TypeRegistry {
public:
    struct Info {
        std::string name;
        std::unique_ptr<Component> (*make)() = nullptr;
        uint32_t hooks = 0;
    };

    template <class T>
    void add(const char* name) {
        Info info{name, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }, hooksOf<T>()};
        byName_[name] = info;
        names_[std::type_index(typeid(T))] = name;
    }
    const Info* find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : &it->second;
    }
    // The registered name of a component type, or its C++ name when unregistered.
    std::string nameOf(const std::type_info& type) const;
    // The entry of a registered type, or nullptr.
    const Info* infoOf(const std::type_info& type) const;

private:
    std::map<std::string, Info> byName_;
    std::map<std::type_index, std::string> names_;
};

} // namespace eng
