#include "EconomyPopupsScene.h"

#include <string>

#include "SceneLayout.h"
#include "economy/CurrencyPopup.h"
#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/PopupTemplates.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"

namespace {

constexpr engine::Vector2 kBlockSize{180, 120};
constexpr float kBlockSpacing = 190;
constexpr engine::Color kFiftyFiftiesColour{0.36f, 0.6f, 0.95f, 1};
constexpr engine::Color kTimeExtensionsColour{0.55f, 0.85f, 0.4f, 1};
constexpr engine::Color kCoinsColour{0.98f, 0.78f, 0.2f, 1};

using Decorate = void (*)(engine::GameObject* popupRoot);

// Registers name again as the original template plus the decoration.
void Extend(const std::string& name, Decorate decorate) {
    toolkit::PopupTemplates::Factory original = toolkit::PopupTemplates::Get(name);
    if (!original)
        return;
    toolkit::PopupTemplates::Register(name, [original, decorate](engine::GameObject* parent) {
        engine::GameObject* root = original(parent);
        if (root != nullptr)
            decorate(root);
        return root;
    });
}

// One good's block: its colour tile and the amount label on it.
engine::GameObject* CurrencyBlock(const char* name, engine::GameObject* parent, float x,
                                  engine::Color colour, toolkit::Text** amount) {
    engine::GameObject* block = Centered(name, parent, kBlockSize, {x, 0})->gameObject();
    auto* tile = block->AddComponent<toolkit::Image>();
    tile->set_color(colour);
    tile->set_raycastTarget(false);
    *amount = Stretched("Amount", block)->gameObject()->AddComponent<toolkit::Text>();
    (*amount)->set_fontSize(40);
    (*amount)->set_alignment(toolkit::TextAnchor::MiddleCenter);
    (*amount)->set_raycastTarget(false);
    return block;
}

void AddCurrencyPopupParts(engine::GameObject* root) {
    auto* popup = root->GetComponent<toolkit::UIPopup>();
    engine::GameObject* container =
        popup != nullptr && popup->container() ? popup->container()->gameObject() : root;
    engine::GameObject* go = Centered("Currencies", container, {600, 140}, {0, -40})->gameObject();
    // Wired before it wakes, as the editor's values are.
    go->SetActive(false);
    auto* script = go->AddComponent<CurrencyPopup>();
    toolkit::Text* amount = nullptr;
    script->fiftyFiftiesPopupContent =
        CurrencyBlock("FiftyFifties", go, -kBlockSpacing, kFiftyFiftiesColour, &amount);
    script->fiftyFiftiesPopupText = amount;
    script->timeExtensionsPopupContent =
        CurrencyBlock("TimeExtensions", go, 0, kTimeExtensionsColour, &amount);
    script->timeExtensionsPopupText = amount;
    script->coinsPopupContent = CurrencyBlock("Coins", go, kBlockSpacing, kCoinsColour, &amount);
    script->coinsPopupText = amount;
    if (popup != nullptr)
        script->_messageTMP = popup->GetLabelText(1);
    go->SetActive(true);
}

}  // namespace

void ExtendEconomyPopups() {
    Extend(CurrencyPopup::TEMPLATE_NAME, &AddCurrencyPopupParts);
}
