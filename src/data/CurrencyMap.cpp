/*
 * Keeps currency values in a short list searched from the front, and fills it from two server
 * formats. Each way of adding looks for the type first, so a type appears at most once, and a
 * repeat ends either reader with a JsonReadError. Visitors then turn each kind of value into text
 * or JSON.
 */
#include "data/CurrencyMap.h"

#include "data/JsonSchema.h"

// Gives null for an absent type. The pointer leads into the list itself, so treat it as stale once
// entries are added or cleared.
const CurrencyValue* CurrencyMap::Find(IAPType type) const {
    for (const Entry& entry : entries_) {
        if (entry.first == type)
            return &entry.second;
    }
    return nullptr;
}

CurrencyValue* CurrencyMap::Find(IAPType type) {
    for (Entry& entry : entries_) {
        if (entry.first == type)
            return &entry.second;
    }
    return nullptr;
}

std::optional<std::int32_t> CurrencyMap::Amount(IAPType type) const {
    const CurrencyValue* value = Find(type);
    // Tells a stored 0 from no amount: an entry holding 0 returns 0, while a character list or a
    // JSON value returns nothing.
    if (value == nullptr || !std::holds_alternative<std::int32_t>(*value))
        return std::nullopt;
    return std::get<std::int32_t>(*value);
}

void CurrencyMap::Set(IAPType type, CurrencyValue value) {
    // Replacing in place keeps the entry's position: setting coins again in a map of coins,
    // league_points leaves coins first.
    if (CurrencyValue* existing = Find(type)) {
        *existing = std::move(value);
    } else {
        entries_.emplace_back(type, std::move(value));
    }
}

bool CurrencyMap::Add(IAPType type, CurrencyValue value) {
    // The value already there wins; ReadPrizeList turns this false into an error.
    if (Contains(type))
        return false;
    entries_.emplace_back(type, std::move(value));
    return true;
}

namespace {

[[noreturn]] void RepeatedType(IAPType type) {
    throw JsonReadError("An item with the same key has already been added. Key: " + EnumName(type) +
                        ".");
}

}  // namespace

CurrencyMap CurrencyMap::ReadDifferenceList(JsonNode array, JsonReadContext& context) {
    CurrencyMap map;
    map.ReadDifferenceListInto(array, context);
    return map;
}

void CurrencyMap::ReadDifferenceListInto(JsonNode array, JsonReadContext& context) {
    CurrencyMap& map = *this;
    // A null list adds no entries, while any other value that is not an array is a mismatch.
    if (array.is_null())
        return;
    if (!array.is_array())
        jsonvalue::Mismatch(array, "a list of currency differences");
    // One reservation is enough, since an element adds at most one entry.
    map.entries_.reserve(array.size());
    std::size_t i = 0;
    for (JsonNode element : array.Items()) {
        JsonReadContext::Scope scope(context, i++);
        if (!element.is_object())
            jsonvalue::Mismatch(element, "a currency difference");
        // One pass over the entry's members; a key given twice counts as its
        // last one, as everywhere.
        JsonNode typeNode;
        JsonNode amount;
        JsonNode characters;
        for (const JsonMember& member : element.Members()) {
            if (ShortTextEqual(member.key, "type"))
                typeNode = member.value;
            else if (ShortTextEqual(member.key, "amount"))
                amount = member.value;
            else if (ShortTextEqual(member.key, "value"))
                characters = member.value;
        }
        IAPType type{};
        {
            // The type is required even on an entry that turns out to have no value. A missing key
            // leaves its node as declared above, so it is treated like an explicit null.
            if (typeNode.is_null())
                throw JsonReadError("A currency difference without a type.");
            JsonReadContext::Scope typeScope(context, "type");
            JsonValue<IAPType>::Read(typeNode, type, context);
        }
        // The value is built where the entry stays, once its type is known to
        // be new: no value is made only to be moved in.
        if (!amount.is_null()) {
            // The amount is tried first, so an entry with both amount and value keeps the amount
            // and its value is not read.
            JsonReadContext::Scope amountScope(context, "amount");
            std::int32_t number = 0;
            JsonValue<std::int32_t>::Read(amount, number, context);
            if (map.Contains(type))
                RepeatedType(type);
            // This append bypasses the duplicate check in Add, so the Contains test before it must
            // stay.
            map.entries_.emplace_back(type, number);
        } else if (!characters.is_null()) {
            JsonReadContext::Scope valueScope(context, "value");
            // The offers are read into a local list first, so a failed read leaves no half-filled
            // entry in the map.
            std::vector<std::shared_ptr<CharacterShopData>> offers;
            JsonValue<std::vector<std::shared_ptr<CharacterShopData>>>::Read(characters, offers,
                                                                             context);
            if (map.Contains(type))
                RepeatedType(type);
            map.entries_.emplace_back(type, std::move(offers));
        }
        // An entry without a value adds nothing, not an entry that holds nothing.
    }
}

// Here a member's name is itself the type, and one object may name several: an object with coins
// and league_points gives two entries in that order.
CurrencyMap CurrencyMap::ReadPrizeList(JsonNode array, JsonReadContext& context) {
    CurrencyMap map;
    if (array.is_null())
        return map;
    if (!array.is_array())
        jsonvalue::Mismatch(array, "a list of prizes");
    std::size_t i = 0;
    for (JsonNode element : array.Items()) {
        // The index advances before the object check, so a skipped element still counts: in [null,
        // {...}] the object has index 1.
        const std::size_t index = i++;
        // Elements that are not objects are passed over, whereas ReadDifferenceListInto treats
        // them as a mismatch.
        if (!element.is_object())
            continue;
        JsonReadContext::Scope scope(context, index);
        for (const JsonMember& member : element.Members()) {
            std::optional<IAPType> type;
            // Only an exact, case-sensitive name matches; the numbers and other letter cases that
            // ParseEnum accepts are not taken. The loop runs to the end, so of two entries with
            // the same name the later one would count.
            for (const auto& [entry, name] : EnumNames<IAPType>::kEntries) {
                if (name == member.key)
                    type = entry;
            }
            if (!type) {
                throw JsonReadError("Requested value '" + std::string(member.key) +
                                    "' was not found in the currency types.");
            }
            // The prize's value is kept as it came, for its user to read.
            if (!map.Add(*type, CurrencyValue(member.value.ToTree())))
                RepeatedType(*type);
        }
    }
    return map;
}

// An amount of 5 gives "5" and a list of three offers gives "characters (3)".
std::string CurrencyMap::ValueText(const CurrencyValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(std::int32_t amount) const { return std::to_string(amount); }
        std::string operator()(const std::vector<std::shared_ptr<CharacterShopData>>& v) const {
            return "characters (" + std::to_string(v.size()) + ")";
        }
        std::string operator()(const Json& json) const { return json.dump(); }
    };
    return std::visit(Visitor{}, value);
}

Json CurrencyMap::ToJson() const {
    Json object = Json::object();
    for (const auto& [type, value] : entries_) {
        struct Visitor {
            // An entry that holds nothing is written as null, so its type still shows in the
            // object.
            Json operator()(std::monostate) const { return nullptr; }
            Json operator()(std::int32_t amount) const { return amount; }
            Json operator()(const std::vector<std::shared_ptr<CharacterShopData>>& v) const {
                return *JsonValue<std::vector<std::shared_ptr<CharacterShopData>>>::Write(v);
            }
            Json operator()(const Json& json) const { return json; }
        };
        object[EnumName(type)] = std::visit(Visitor{}, value);
    }
    return object;
}
