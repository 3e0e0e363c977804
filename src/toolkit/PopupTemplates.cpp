/*
 * Keeps one map from template name to factory for the whole program, and builds a popup by looking
 * the name up and calling its factory with the parent. Wrapping a factory replaces the stored one,
 * so later lookups and builds go through the wrapper.
 */
#include "toolkit/PopupTemplates.h"

#include <map>

#include "engine/StaticState.h"

namespace toolkit {

namespace {
std::map<std::string, PopupTemplates::Factory> factories;
engine::StaticReset resetFactories{[] { factories.clear(); }};
}  // namespace

void PopupTemplates::Register(const std::string& name, Factory factory) {
    factories[name] = std::move(factory);
}

bool PopupTemplates::Decorate(const std::string& name,
                              std::function<void(engine::GameObject* popup)> step) {
    auto it = factories.find(name);
    if (it == factories.end() || !it->second)
        return false;
    // The closure takes over the old factory, so nested decorations run in the order they were
    // added. Registering the name again replaces the whole chain, steps included.
    it->second = [build = std::move(it->second),
                  step = std::move(step)](engine::GameObject* parent) {
        engine::GameObject* popup = build(parent);
        if (popup != nullptr && step)
            step(popup);
        return popup;
    };
    return true;
}

bool PopupTemplates::Has(const std::string& name) {
    return factories.count(name) > 0;
}

PopupTemplates::Factory PopupTemplates::Get(const std::string& name) {
    auto it = factories.find(name);
    return it != factories.end() ? it->second : Factory();
}

std::vector<std::string> PopupTemplates::names() {
    std::vector<std::string> all;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, factory] : factories)
        all.push_back(name);
    return all;
}

engine::GameObject* PopupTemplates::Build(const std::string& name, engine::GameObject* parent) {
    auto it = factories.find(name);
    return it != factories.end() && it->second ? it->second(parent) : nullptr;
}

}  // namespace toolkit
