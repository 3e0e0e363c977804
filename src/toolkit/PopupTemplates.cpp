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

bool PopupTemplates::Has(const std::string& name) {
    return factories.count(name) > 0;
}

PopupTemplates::Factory PopupTemplates::Get(const std::string& name) {
    auto it = factories.find(name);
    return it != factories.end() ? it->second : Factory();
}

std::vector<std::string> PopupTemplates::names() {
    std::vector<std::string> all;
    for (const auto& [name, factory] : factories)
        all.push_back(name);
    return all;
}

engine::GameObject* PopupTemplates::Build(const std::string& name, engine::GameObject* parent) {
    auto it = factories.find(name);
    return it != factories.end() && it->second ? it->second(parent) : nullptr;
}

}  // namespace toolkit
