#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/CharacterShopData.h"
#include "data/Json.h"
#include "json/JsonNode.h"
#include "data/JsonReadContext.h"
#include "data/SmallList.h"
#include "economy/VirtualGoodsManager.h"

using IAPType = VirtualGoodsManager::IAPType;

// The value of one currency: nothing, an amount, the characters of a
// "characters" entry, or a tournament prize's JSON value (read by its user).
using CurrencyValue = std::variant<std::monostate, std::int32_t,
                                   std::vector<std::shared_ptr<CharacterShopData>>, Json>;

// Currency type to value, in the order the entries were added (the order the
// server listed them, or the order an operation set them).
class CurrencyMap {
public:
    using Entry = std::pair<IAPType, CurrencyValue>;

    bool Contains(IAPType type) const { return Find(type) != nullptr; }
    const CurrencyValue* Find(IAPType type) const;
    CurrencyValue* Find(IAPType type);
    // The amount of a countable entry; nothing when absent or not an amount.
    std::optional<std::int32_t> Amount(IAPType type) const;

    // Replaces the entry's value, or appends the entry.
    void Set(IAPType type, CurrencyValue value);
    // Appends a new entry; false (nothing changed) when the type is there.
    bool Add(IAPType type, CurrencyValue value);
    void Clear() { entries_.clear(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // The server's list of {"type", "amount"} or {"type", "value": [...]}. A
    // repeated type throws JsonReadError.
    static CurrencyMap ReadDifferenceList(JsonNode array, JsonReadContext& context);
    // As ReadDifferenceList, into this empty map: a record's list is filled
    // where it stays. On a failure the map holds what was read before it.
    void ReadDifferenceListInto(JsonNode array, JsonReadContext& context);
    // The server's prize list: objects whose members name a type.
    static CurrencyMap ReadPrizeList(JsonNode array, JsonReadContext& context);

    // Writers meet maps only in records written whole: a plain object.
    Json ToJson() const;
    static std::string ValueText(const CurrencyValue& value);

    bool operator==(const CurrencyMap& other) const = default;

private:
    // Maps hold one to a few currencies: a game's penalty is two.
    SmallList<Entry, 2> entries_;
};
