#include "data/CurrencyMap.h"

#include "data/JsonSchema.h"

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
    if (value == nullptr || !std::holds_alternative<std::int32_t>(*value))
        return std::nullopt;
    return std::get<std::int32_t>(*value);
}

void CurrencyMap::Set(IAPType type, CurrencyValue value) {
    if (CurrencyValue* existing = Find(type)) {
        *existing = std::move(value);
    } else {
        entries_.emplace_back(type, std::move(value));
    }
}

bool CurrencyMap::Add(IAPType type, CurrencyValue value) {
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

namespace {

// A member of a currency difference, kept until the entry is read whole: the
// type is read before the value whatever the order of the keys, and of two
// values only the one used is read. Containers are kept as trees.
struct HeldValue {
    bool given = false;
    JsonScalar scalar;
    std::optional<Json> tree;

    void Hold(JsonInput& value) {
        given = true;
        tree.reset();
        if (value.is_structured())
            tree = value.ToTree();
        else
            scalar = value.Scalar();
    }
    bool is_null() const { return !given || (!tree && scalar.is_null()); }

    template <typename T>
    void ReadInto(T& out, JsonPass& pass, JsonReadContext& context) const {
        if (tree) {
            JsonPass held(JsonText::Compact(*tree));
            JsonValue<T>::Read(held.Root(), out, context);
            held.Finish();
        } else {
            JsonInput input(scalar, pass);
            JsonValue<T>::Read(input, out, context);
        }
    }
};

}  // namespace

CurrencyMap CurrencyMap::ReadDifferenceList(JsonNode array, JsonReadContext& context) {
    if (array.is_null())
        return CurrencyMap();
    JsonPass pass(JsonText::Compact(array.Tree()));
    CurrencyMap map = ReadDifferenceList(pass.Root(), context);
    pass.Finish();
    return map;
}

CurrencyMap CurrencyMap::ReadDifferenceList(JsonInput& array, JsonReadContext& context,
                                            std::size_t* elements) {
    CurrencyMap map;
    if (elements != nullptr)
        *elements = 0;
    if (array.is_null()) {
        array.Scalar();
        return map;
    }
    if (!array.is_array())
        jsonvalue::Mismatch(array, "a list of currency differences");
    std::size_t i = 0;
    array.Items([&](JsonInput& element) {
        JsonReadContext::Scope scope(context, i++);
        if (elements != nullptr)
            ++*elements;
        if (!element.is_object())
            jsonvalue::Mismatch(element, "a currency difference");
        // One pass over the entry's members; a key given twice counts as its
        // last one, as everywhere.
        HeldValue typeValue;
        HeldValue amount;
        HeldValue characters;
        element.Members([&](std::string_view key, JsonInput& value) {
            if (ShortTextEqual(key, "type"))
                typeValue.Hold(value);
            else if (ShortTextEqual(key, "amount"))
                amount.Hold(value);
            else if (ShortTextEqual(key, "value"))
                characters.Hold(value);
        });
        IAPType type{};
        {
            if (typeValue.is_null())
                throw JsonReadError("A currency difference without a type.");
            JsonReadContext::Scope typeScope(context, "type");
            typeValue.ReadInto(type, element.pass(), context);
        }
        CurrencyValue value;
        if (!amount.is_null()) {
            JsonReadContext::Scope amountScope(context, "amount");
            std::int32_t number = 0;
            amount.ReadInto(number, element.pass(), context);
            value = number;
        } else if (!characters.is_null()) {
            JsonReadContext::Scope valueScope(context, "value");
            std::vector<std::shared_ptr<CharacterShopData>> offers;
            characters.ReadInto(offers, element.pass(), context);
            value = std::move(offers);
        } else {
            // An entry without a value adds nothing, not an entry that holds nothing.
            return;
        }
        if (!map.Add(type, std::move(value)))
            RepeatedType(type);
    });
    return map;
}

CurrencyMap CurrencyMap::ReadPrizeList(JsonInput& array, JsonReadContext& context,
                                       std::size_t* elements) {
    CurrencyMap map;
    if (elements != nullptr)
        *elements = 0;
    if (array.is_null()) {
        array.Scalar();
        return map;
    }
    if (!array.is_array())
        jsonvalue::Mismatch(array, "a list of prizes");
    std::size_t i = 0;
    array.Items([&](JsonInput& element) {
        const std::size_t index = i++;
        if (elements != nullptr)
            ++*elements;
        if (!element.is_object())
            return;
        JsonReadContext::Scope scope(context, index);
        element.Members([&](std::string_view key, JsonInput& value) {
            std::optional<IAPType> type;
            for (const auto& [entry, name] : EnumNames<IAPType>::kEntries) {
                if (name == key)
                    type = entry;
            }
            if (!type) {
                throw JsonReadError("Requested value '" + std::string(key) +
                                    "' was not found in the currency types.");
            }
            // The prize's value is kept as it came, for its user to read.
            if (!map.Add(*type, CurrencyValue(value.ToTree())))
                RepeatedType(*type);
        });
    });
    return map;
}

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
