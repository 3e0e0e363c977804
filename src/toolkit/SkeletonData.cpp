/*
 * Turns JSON text into SkeletonData and looks up its parts by name. LoadFile reads a file and
 * hands the text to Parse, which lets a Reader fill a fresh object section by section. Names that
 * link the sections are resolved to indices during reading, so a section must come after those it
 * refers to. The first failure stops the reading, and its reason travels back through the Reader's
 * error_ to the caller, who gets null instead of half-filled data.
 */
#include "toolkit/SkeletonData.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "toolkit/RichText.h"

namespace toolkit {

namespace {

using nlohmann::json;

// Reads one document; every reader answers false with the reason in error_.
class Reader {
public:
    explicit Reader(SkeletonData& out) : out_(out) {}

    bool Read(const json& doc) {
        if (!doc.is_object())
            return Fail("the document must be an object");
        // The order matters: slots and animations look up bones, and skins look up slots. The &&
        // chain stops at the first section that fails, so its message is not overwritten by a
        // later one.
        return Number(doc, "defaultMix", out_.defaultMix) && Bones(doc) && Slots(doc) &&
               Skins(doc) && Animations(doc);
    }

    const std::string& error() const { return error_; }

private:
    // Returns false so that a reader can store the reason and give up in one statement.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool Number(const json& object, const char* key, float& out) {
        auto it = object.find(key);
        // A missing or null number is no error and leaves out as it was, so the defaults of the
        // data structs apply, such as a slot size of 10 by 10.
        if (it == object.end() || it->is_null())
            return true;
        if (!it->is_number())
            return Fail(std::string(key) + " must be a number");
        out = it->get<float>();
        return true;
    }

    bool Name(const json& object, std::string& out, const std::string& what) {
        auto it = object.find("name");
        if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
            return Fail(what + " needs a name");
        out = it->get<std::string>();
        return true;
    }

    // A missing or null list counts as empty, so callers loop zero times. A null return means the
    // value has the wrong type and error_ is already set.
    const json* List(const json& doc, const char* key) {
        auto it = doc.find(key);
        if (it == doc.end() || it->is_null())
            return &empty_;
        if (!it->is_array()) {
            Fail(std::string(key) + " must be an array");
            return nullptr;
        }
        return &*it;
    }

    bool Bones(const json& doc) {
        const json* list = List(doc, "bones");
        if (list == nullptr)
            return false;
        for (const json& item : *list) {
            SkeletonData::Bone bone;
            // error_ is still empty here if the item is not an object, as Name was then not run;
            // otherwise Name's own reason is kept.
            if (!item.is_object() || !Name(item, bone.name, "a bone"))
                return Fail(error_.empty() ? "a bone must be an object" : error_);
            if (auto it = item.find("parent"); it != item.end() && !it->is_null()) {
                // The bone joins the list only after this lookup, so it cannot find itself or a
                // later one. Each parent index is therefore lower than the bone's own, which rules
                // out cycles.
                bone.parent = it->is_string() ? out_.FindBone(it->get<std::string>()) : -1;
                if (bone.parent < 0)
                    return Fail("bone " + bone.name + ": its parent must be an earlier bone");
            }
            // Puts the bone's name before the reason, giving for example "bone body: x must be a
            // number".
            if (!Number(item, "x", bone.position.x) || !Number(item, "y", bone.position.y))
                return Fail("bone " + bone.name + ": " + error_);
            out_.bones.push_back(std::move(bone));
        }
        return true;
    }

    // Leaves out at its default when no shape is given. It is static and sets no error, so the
    // caller words the message.
    static bool SlotShape(const json& item, SkeletonData::Shape& out) {
        auto it = item.find("shape");
        if (it == item.end() || it->is_null())
            return true;
        if (!it->is_string())
            return false;
        const std::string name = it->get<std::string>();
        if (name == "box")
            out = SkeletonData::Shape::Box;
        else if (name == "rounded")
            out = SkeletonData::Shape::Rounded;
        else if (name == "ellipse")
            out = SkeletonData::Shape::Ellipse;
        else
            return false;
        return true;
    }

    bool Slots(const json& doc) {
        const json* list = List(doc, "slots");
        if (list == nullptr)
            return false;
        for (const json& item : *list) {
            SkeletonData::Slot slot;
            if (!item.is_object() || !Name(item, slot.name, "a slot"))
                return Fail(error_.empty() ? "a slot must be an object" : error_);
            auto bone = item.find("bone");
            // A missing bone, one that is not a string and an unknown name all end as -1 and are
            // refused below, so a stored slot has a valid bone index.
            slot.bone = bone != item.end() && bone->is_string()
                            ? out_.FindBone(bone->get<std::string>())
                            : -1;
            if (slot.bone < 0)
                return Fail("slot " + slot.name + ": it must name a bone");
            if (!Number(item, "width", slot.size.x) || !Number(item, "height", slot.size.y))
                return Fail("slot " + slot.name + ": " + error_);
            if (!SlotShape(item, slot.shape))
                return Fail("slot " + slot.name + ": shape must be box, rounded or ellipse");
            out_.slots.push_back(std::move(slot));
        }
        return true;
    }

    bool Skins(const json& doc) {
        const json* list = List(doc, "skins");
        if (list == nullptr)
            return false;
        for (const json& item : *list) {
            SkeletonData::Skin skin;
            if (!item.is_object() || !Name(item, skin.name, "a skin"))
                return Fail(error_.empty() ? "a skin must be an object" : error_);
            // One entry per slot, empty until the skin names a colour for it. Skeleton indexes
            // this by slot number without a check, so the size must match the slots.
            skin.attachments.resize(out_.slots.size());
            auto attachments = item.find("attachments");
            if (attachments != item.end() && attachments->is_object()) {
                for (const auto& [slotName, value] : attachments->items()) {
                    const int slot = out_.FindSlot(slotName);
                    auto colour = value.is_string() ? RichText::ParseColor(value.get<std::string>())
                                                    : std::nullopt;
                    // Covers an unknown slot name, a value that is not a string and text that does
                    // not parse as a colour.
                    if (slot < 0 || !colour)
                        return Fail("skin " + skin.name + ": " + slotName +
                                    " must be a slot with a colour");
                    skin.attachments[static_cast<std::size_t>(slot)] = *colour;
                }
            }
            out_.skins.push_back(std::move(skin));
        }
        return true;
    }

    bool Events(const json& item, SkeletonData::Animation& animation) {
        const json* list = List(item, "events");
        if (list == nullptr)
            return false;
        for (const json& e : *list) {
            SkeletonData::EventKey key;
            if (!e.is_object() || !Name(e, key.name, "an event") || !Number(e, "time", key.time))
                return false;
            animation.events.push_back(std::move(key));
        }
        // Events may be listed in any order. The sort is stable, so events at the same time keep
        // their written order: times 0.5, 0.2, 0.5 become 0.2 and then the two 0.5 events as
        // listed.
        std::stable_sort(animation.events.begin(), animation.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        return true;
    }

    bool Timelines(const json& item, SkeletonData::Animation& animation) {
        auto bones = item.find("bones");
        if (bones == item.end() || bones->is_null())
            return true;
        if (!bones->is_object())
            return Fail("bones must map bone names to keys");
        // Each entry maps a bone name to its array of keys and becomes one timeline holding the
        // bone's index.
        for (const auto& [boneName, keys] : bones->items()) {
            SkeletonData::BoneTimeline timeline;
            timeline.bone = out_.FindBone(boneName);
            if (timeline.bone < 0 || !keys.is_array())
                return Fail(boneName + " must be a bone with an array of keys");
            for (const json& k : keys) {
                SkeletonData::Key key;
                // Numbers left out keep the Key's defaults, so a key may give only a time and a y.
                if (!k.is_object() || !Number(k, "time", key.time) ||
                    !Number(k, "x", key.offset.x) || !Number(k, "y", key.offset.y))
                    return Fail(boneName + ": keys must be objects of numbers");
                timeline.keys.push_back(key);
            }
            // Keys with equal times stay in document order here too.
            std::stable_sort(timeline.keys.begin(), timeline.keys.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            animation.bones.push_back(std::move(timeline));
        }
        return true;
    }

    bool Animations(const json& doc) {
        const json* list = List(doc, "animations");
        if (list == nullptr)
            return false;
        for (const json& item : *list) {
            SkeletonData::Animation animation;
            if (!item.is_object() || !Name(item, animation.name, "an animation"))
                return Fail(error_.empty() ? "an animation must be an object" : error_);
            if (!Number(item, "duration", animation.duration) || animation.duration < 0 ||
                !Events(item, animation) || !Timelines(item, animation))
                return Fail("animation " + animation.name + ": " +
                            (error_.empty() ? "duration must not be negative" : error_));
            out_.animations.push_back(std::move(animation));
        }
        return true;
    }

    // Filled in place and left partly filled after a failure, so Parse must drop it when Read
    // returns false.
    SkeletonData& out_;
    std::string error_;
    // A member rather than a local, so the pointer List returns for a missing list stays valid
    // while the Reader lives.
    const json empty_ = json::array();
};

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const std::string& text,
                                                        std::string* error) {
    // The false turns exceptions off: bad text gives a discarded value, tested next, instead of a
    // throw.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        if (error != nullptr)
            *error = "not valid JSON";
        return nullptr;
    }
    // Mutable only while the Reader fills it; callers receive it as pointer to const.
    auto data = std::make_shared<SkeletonData>();
    Reader reader(*data);
    if (!reader.Read(doc)) {
        if (error != nullptr)
            *error = reader.error();
        return nullptr;
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(const std::string& file,
                                                           std::string* error) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = file + ": cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Collected locally so that the file name can go in front, as in "hero.json: not valid JSON".
    // On success the caller's error is left untouched.
    std::string reason;
    auto data = Parse(text.str(), &reason);
    if (!data && error != nullptr)
        *error = file + ": " + reason;
    return data;
}

// The result points into the animations vector, so it is good only while this data lives and that
// vector is not changed. With duplicate names the first one wins.
const SkeletonData::Animation* SkeletonData::FindAnimation(const std::string& name) const {
    for (const Animation& a : animations)
        if (a.name == name)
            return &a;
    return nullptr;
}

const SkeletonData::Skin* SkeletonData::FindSkin(const std::string& name) const {
    for (const Skin& s : skins)
        if (s.name == name)
            return &s;
    return nullptr;
}

// A linear search giving the first match, or -1; the Reader relies on -1 to refuse unknown names.
int SkeletonData::FindBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& name) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name)
            return static_cast<int>(i);
    return -1;
}

}  // namespace toolkit
