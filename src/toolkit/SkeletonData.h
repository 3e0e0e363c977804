#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace toolkit {

// The shared, read-only description of a 2D skeleton: bones in a tree, slots
// that hang a coloured box (the attachment) on a bone, named skins that choose
// each slot's attachment, and named animations with a length, bone moves over
// time and named events at set times. Loaded from our own JSON format:
//
//   {"defaultMix": 0.1,
//    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 40}],
//    "slots": [{"name": "body", "bone": "body", "width": 60, "height": 90,
//               "shape": "rounded"}],
//    "skins": [{"name": "default", "attachments": {"body": "#808080"}}],
//    "animations": [{"name": "Idle", "duration": 1.0,
//                    "events": [{"name": "punch_impact", "time": 0.4}],
//                    "bones": {"body": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "y": 6}]}}]}
//
// Bones are listed parents first. A slot's box is drawn square-cornered
// ("box", the default), with rounded corners ("rounded": a quarter of its
// shorter side) or as the ellipse inside it ("ellipse"). A skin names the colour of the attachment of
// each slot it covers; a slot that the skin leaves out shows the "default"
// skin's attachment, or nothing.
class SkeletonData {
public:
    struct Bone {
        std::string name;
        int parent = -1;           // index of an earlier bone, -1 for a root
        engine::Vector2 position;  // relative to the parent, in canvas units
    };
    enum class Shape { Box, Rounded, Ellipse };
    struct Slot {
        std::string name;
        int bone = 0;
        engine::Vector2 size{10, 10};
        Shape shape = Shape::Box;
    };
    struct Skin {
        std::string name;
        // Attachment colour by slot index; unset slots fall back.
        std::vector<std::optional<engine::Color>> attachments;
    };
    struct Key {
        float time = 0;
        engine::Vector2 offset;
    };
    struct BoneTimeline {
        int bone = 0;
        std::vector<Key> keys;  // by time
    };
    struct EventKey {
        std::string name;
        float time = 0;
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<EventKey> events;  // by time
        std::vector<BoneTimeline> bones;
    };

    static std::shared_ptr<const SkeletonData> Parse(const std::string& text, std::string* error);
    // Null (and the reason in error) when the file is missing or broken.
    static std::shared_ptr<const SkeletonData> LoadFile(const std::string& file,
                                                        std::string* error);

    float defaultMix = 0;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Skin> skins;
    std::vector<Animation> animations;

    const Animation* FindAnimation(const std::string& name) const;
    const Skin* FindSkin(const std::string& name) const;
    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace toolkit
