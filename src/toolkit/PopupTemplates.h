#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace toolkit {

// The named popup templates: each a factory that builds a fresh popup tree
// (a root carrying a UIPopup) under the given parent. The engine has no
// prefab cloning, so every opening builds anew and no two popups share state.
class PopupTemplates {
public:
    using Factory = std::function<engine::GameObject*(engine::GameObject* parent)>;

    static void Register(const std::string& name, Factory factory);
    // Runs `step` on every popup the named template builds from now on, after
    // the template's own building (a script of the popup, wired to its parts).
    // False when no template has the name.
    static bool Decorate(const std::string& name,
                         std::function<void(engine::GameObject* popup)> step);
    static bool Has(const std::string& name);
    // The registered factory, or an empty one; lets a scene wrap a template
    // with parts of its own and register the wrapper under the same name.
    static Factory Get(const std::string& name);
    static std::vector<std::string> names();
    // The popup tree, or null when no template has the name or its factory made none.
    static engine::GameObject* Build(const std::string& name, engine::GameObject* parent);
};

}  // namespace toolkit
