#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "toolkit/Ease.h"

namespace toolkit {

// How a view goes in or out: any of a move, a scale and a fade, each with its
// own delay, duration and ease. The values describe the view when it is out
// of sight (moved off by `offset`, or off the screen edge that `direction`
// names; at `scale`; at `alpha`): showing animates from them to the view's
// rest values, hiding from the rest values to them. Nothing enabled means an
// instant change. These are scene data, read from JSON.
struct ViewAnimation {
    enum class Direction { Custom, Left, Right, Top, Bottom };

    struct Part {
        bool enabled = false;
        float delay = 0;
        float duration = 0.3f;
        Ease ease = Ease::OutQuad;
        float end() const { return enabled ? delay + duration : 0.0f; }
    };
    struct Move : Part {
        Direction direction = Direction::Custom;
        engine::Vector2 offset{};
    };
    struct Scale : Part {
        engine::Vector3 scale{0, 0, 1};
    };
    struct Fade : Part {
        float alpha = 0;
    };

    Move move;
    Scale scale;
    Fade fade;

    bool animated() const { return TotalDuration() > 0; }
    float TotalDuration() const;

    // {"move": {"direction": "Bottom" | "offset": [x, y], "duration": 0.3,
    //  "delay": 0, "ease": "OutBack"}, "scale": {"scale": [0.8, 0.8, 1], ...},
    //  "fade": {"alpha": 0, ...}}; a part that is present is enabled unless it
    // says "enabled": false. Unknown eases or directions are errors.
    static std::optional<ViewAnimation> FromJson(const nlohmann::json& json, std::string* error);

    // Named animations shared by screens and popups: {name: animation, ...}.
    // Nothing is kept from a file with an error.
    static std::optional<std::map<std::string, ViewAnimation>> LoadPresets(const std::string& file,
                                                                           std::string* error);
    // The presets in use, for views built in code; an unknown name gives
    // no animation (an instant change) and an error line.
    static void SetPresets(std::map<std::string, ViewAnimation> presets);
    static const std::map<std::string, ViewAnimation>& presets();
    static ViewAnimation Preset(const std::string& name);
};

}  // namespace toolkit
