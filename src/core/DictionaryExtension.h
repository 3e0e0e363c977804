#pragma once

#include <any>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/Debug.h"

// Typed reads from maps whose values hold one of several kinds (std::any or
// std::variant), such as the currency maps.
class DictionaryExtension {
public:
    // The value under key as T: true when present and of that kind. Absent:
    // false and a default T. Present but of another kind: false, with an
    // error line, because the map's writer and reader disagree.
    template <typename Map, typename T>
    static bool TryGetValueType(const Map& map, const typename Map::key_type& key, T& value) {
        value = T{};
        const auto it = map.find(key);
        if (it == map.end())
            return false;
        if (const T* held = Held<T>(it->second)) {
            value = *held;
            return true;
        }
        engine::Debug::LogError(
            "TryGetValueType: the value under the key is not of the type asked for");
        return false;
    }

    template <typename Map>
    static typename Map::mapped_type GetValueOrDefault(const Map& map,
                                                       const typename Map::key_type& key,
                                                       typename Map::mapped_type fallback) {
        const auto it = map.find(key);
        return it == map.end() ? fallback : it->second;
    }

private:
    template <typename T, typename Value>
    static const T* Held(const Value& value) {
        if constexpr (std::is_same_v<Value, std::any>) {
            return std::any_cast<T>(&value);
        } else if constexpr (IsVariant<Value>::value) {
            return std::get_if<T>(&value);
        } else {
            static_assert(std::is_same_v<Value, T>, "map values must be std::any, a variant or T");
            return &value;
        }
    }

    template <typename V>
    struct IsVariant : std::false_type {};
    template <typename... A>
    struct IsVariant<std::variant<A...>> : std::true_type {};
};
