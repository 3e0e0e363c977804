/*
 * Reads view animations from JSON and holds the current set of named presets. The move, scale and
 * fade parts share one reader for timing and ease, then each adds its own fields. Parsing stops at
 * the first mistake: Fail fills in the error text, and false or an empty optional travels back to
 * the caller, with LoadPresets putting the file and animation name in front. Loading does not
 * change the current set; SetPresets does.
 */
#include "toolkit/ViewAnimation.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/StaticState.h"

namespace toolkit {

// The parts run side by side, so the latest end counts: ends at 0.3, 0.5 and 0.2 give 0.5.
float ViewAnimation::TotalDuration() const {
    return std::max({move.end(), scale.end(), fade.end()});
}

namespace {

// Returns false so that a reader can report and fail in one statement. The error pointer may be
// null.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr)
        *error = std::move(message);
    return false;
}

// A missing or null key is a success that leaves out untouched, so the caller's default stands.
bool ReadFloat(const nlohmann::json& json, const char* key, float& out, std::string* error) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_number())
        return Fail(error, std::string(key) + " must be a number");
    out = it->get<float>();
    return true;
}

// count is the room in out and the most numbers accepted; at least two are required. A shorter
// array leaves the rest at the caller's defaults: [2, 2] read over {0, 0, 1} gives 2, 2, 1. On
// failure out may be partly written.
bool ReadVector(const nlohmann::json& json, const char* key, float* out, std::size_t count,
                std::string* error) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_array() || it->size() < 2 || it->size() > count)
        return Fail(error, std::string(key) + " must be an array of numbers");
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number())
            return Fail(error, std::string(key) + " must hold numbers");
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

bool ReadPart(const nlohmann::json& json, ViewAnimation::Part& part, std::string* error) {
    if (!json.is_object())
        return Fail(error, "an animation part must be an object");
    // Naming a part in the file is enough to turn it on; a boolean "enabled" can override that.
    part.enabled = true;
    if (auto it = json.find("enabled"); it != json.end() && it->is_boolean())
        part.enabled = it->get<bool>();
    if (!ReadFloat(json, "delay", part.delay, error))
        return false;
    if (!ReadFloat(json, "duration", part.duration, error))
        return false;
    if (part.delay < 0 || part.duration < 0)
        return Fail(error, "times must not be negative");
    // A value that is not a string takes the same error path as an unknown name, and dump() shows
    // it as it was written in JSON.
    if (auto it = json.find("ease"); it != json.end() && !it->is_null()) {
        std::optional<Ease> ease =
            it->is_string() ? EaseFromName(it->get<std::string>()) : std::nullopt;
        if (!ease)
            return Fail(error, "unknown ease " + it->dump());
        part.ease = *ease;
    }
    return true;
}

// Names are case-sensitive; an empty result leaves the error message to the caller.
std::optional<ViewAnimation::Direction> DirectionFromName(const std::string& name) {
    using D = ViewAnimation::Direction;
    if (name == "Left")
        return D::Left;
    if (name == "Right")
        return D::Right;
    if (name == "Top")
        return D::Top;
    if (name == "Bottom")
        return D::Bottom;
    if (name == "Custom")
        return D::Custom;
    return std::nullopt;
}

}  // namespace

std::optional<ViewAnimation> ViewAnimation::FromJson(const nlohmann::json& json,
                                                     std::string* error) {
    ViewAnimation animation;
    // Null stands for an animation with default settings, not for an error.
    if (json.is_null())
        return animation;
    if (!json.is_object()) {
        Fail(error, "an animation must be an object");
        return std::nullopt;
    }
    if (auto it = json.find("move"); it != json.end()) {
        if (!ReadPart(*it, animation.move, error))
            return std::nullopt;
        float offset[2] = {0, 0};
        if (!ReadVector(*it, "offset", offset, 2, error))
            return std::nullopt;
        // Stored for whichever direction is given, though UIView uses it only with Custom.
        animation.move.offset = {offset[0], offset[1]};
        if (auto d = it->find("direction"); d != it->end()) {
            auto direction =
                d->is_string() ? DirectionFromName(d->get<std::string>()) : std::nullopt;
            if (!direction) {
                Fail(error, "unknown direction " + d->dump());
                return std::nullopt;
            }
            animation.move.direction = *direction;
        }
    }
    if (auto it = json.find("scale"); it != json.end()) {
        if (!ReadPart(*it, animation.scale, error))
            return std::nullopt;
        // Without a "scale" array the hidden size is zero in x and y, while z stays 1.
        float scale[3] = {0, 0, 1};
        if (!ReadVector(*it, "scale", scale, 3, error))
            return std::nullopt;
        animation.scale.scale = {scale[0], scale[1], scale[2]};
    }
    if (auto it = json.find("fade"); it != json.end()) {
        if (!ReadPart(*it, animation.fade, error))
            return std::nullopt;
        if (!ReadFloat(*it, "alpha", animation.fade.alpha, error))
            return std::nullopt;
    }
    return animation;
}

namespace {
std::map<std::string, ViewAnimation> currentPresets;
engine::StaticReset resetPresets{[] { currentPresets.clear(); }};
}  // namespace

std::optional<std::map<std::string, ViewAnimation>> ViewAnimation::LoadPresets(
    const std::string& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        Fail(error, file + ": cannot open");
        return std::nullopt;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the next check catches.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Fail(error, file + ": not a JSON object");
        return std::nullopt;
    }
    std::map<std::string, ViewAnimation> loaded;
    for (const auto& [name, value] : json.items()) {
        std::string why;
        // One bad animation rejects the whole file, so a caller never receives a partial set.
        auto animation = FromJson(value, &why);
        if (!animation) {
            Fail(error, file + ": animation " + name + ": " + why);
            return std::nullopt;
        }
        loaded[name] = *animation;
    }
    return loaded;
}

// Replaces the whole set; presets missing from the new map are gone.
void ViewAnimation::SetPresets(std::map<std::string, ViewAnimation> presets) {
    currentPresets = std::move(presets);
}

const std::map<std::string, ViewAnimation>& ViewAnimation::presets() {
    return currentPresets;
}

// Returns a copy, so changing it does not alter the preset. An unknown name is logged and yields a
// default animation.
ViewAnimation ViewAnimation::Preset(const std::string& name) {
    auto it = currentPresets.find(name);
    if (it != currentPresets.end())
        return it->second;
    engine::Debug::LogError("View animation \"" + name + "\" not found");
    return {};
}

}  // namespace toolkit
