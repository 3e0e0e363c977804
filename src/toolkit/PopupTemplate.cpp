/*
 * Turns a JSON description of popups into templates, and a template into a tree of UI objects.
 * LoadFile parses the file and hands each entry of "popups" to FromJson, which reads it through
 * Reader: a missing or null member leaves the template's default, while the first wrong one
 * reports an error and fails the whole load. Build works from a finished template, creating the
 * overlay, the container and the container's picture, labels and buttons, and passes the views,
 * labels and buttons to UIPopup::Setup at the end.
 */
#include "toolkit/PopupTemplate.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "toolkit/Button.h"
#include "toolkit/Canvas.h"
#include "toolkit/HorizontalLayoutGroup.h"
#include "toolkit/Image.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/InputField.h"
#include "toolkit/PointerClickTrigger.h"
#include "toolkit/RectTransform.h"
#include "toolkit/RichText.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "toolkit/VerticalLayoutGroup.h"

namespace toolkit {

namespace {

// Height from the container's bottom edge to the top of the buttons, with the margin below them
// included: buttons take 24 to 110, and labels begin another margin higher, at 134.
constexpr float kButtonBand = 110;
constexpr float kMargin = 24;
// How far a heading picture reaches into the panel: less than the margin
// above the first label.
constexpr float kImageFoot = 12;
constexpr float kFieldHeightPerFontSize = 2;

// Anchors on the parent's corners with a zero sizeDelta make the child exactly as large as its
// parent and keep it so when the parent is resized. A caller may still inset it afterwards, as
// Build does for the labels.
RectTransform* Stretched(const std::string& name, engine::GameObject* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->set_anchors({0, 0}, {1, 1});
    rt->set_sizeDelta({0, 0});
    rt->set_anchoredPosition({0, 0});
    return rt;
}

Text* AddText(engine::GameObject* object, const std::string& text, float fontSize) {
    auto* label = object->AddComponent<Text>();
    label->set_text(text);
    label->set_fontSize(fontSize);
    label->set_alignment(TextAnchor::MiddleCenter);
    label->set_color(engine::Color::black());
    // The text lies over a button or field background, which should get the pointer hits instead.
    label->set_raycastTarget(false);
    return label;
}

// Returns the outer object in both cases, a plain text or the box of an input field, so the caller
// can list either as a label.
engine::GameObject* BuildLabel(const PopupTemplate::Label& data, engine::GameObject* parent) {
    RectTransform* rt = RectTransform::Create(data.name, parent);
    if (!data.inputField) {
        AddText(rt->gameObject(), data.text, data.fontSize);
        return rt->gameObject();
    }
    rt->gameObject()->AddComponent<Image>();
    // The field's box has no content size of its own: without a height the
    // labels' layout would fold it to nothing, leaving nothing to type into.
    auto* size = rt->gameObject()->AddComponent<LayoutElement>();
    // Minimum and preferred height are the same, so the layout has no smaller size to shrink to: a
    // font size of 30 gives a box 60 high.
    size->set_minHeight(data.fontSize * kFieldHeightPerFontSize);
    size->set_preferredHeight(data.fontSize * kFieldHeightPerFontSize);
    auto* field = rt->gameObject()->AddComponent<InputField>();
    // Created empty, because the starting text goes in through the field below, once both texts
    // are attached to it.
    Text* shown = AddText(Stretched("Text", rt->gameObject())->gameObject(), "", data.fontSize);
    Text* placeholder = AddText(Stretched("Placeholder", rt->gameObject())->gameObject(),
                                data.placeholder, data.fontSize);
    placeholder->set_color({0.5f, 0.5f, 0.5f, 1});
    field->set_textComponent(shown);
    field->set_placeholder(placeholder);
    field->SetTextWithoutNotify(data.text);
    return rt->gameObject();
}

// The template's name for the button serves twice, as the object's name and as the name the
// UIButton carries.
UIButton* BuildButton(const PopupTemplate::ButtonData& data, engine::GameObject* parent) {
    RectTransform* rt = RectTransform::Create(data.name, parent);
    auto* background = rt->gameObject()->AddComponent<Image>();
    background->set_color(data.color);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->set_targetGraphic(background);
    auto* uiButton = rt->gameObject()->AddComponent<UIButton>();
    uiButton->set_buttonName(data.name);
    uiButton->set_onClickDelay(data.clickDelay);
    uiButton->set_label(
        AddText(Stretched("Label", rt->gameObject())->gameObject(), data.label, 36));
    return uiButton;
}

}  // namespace

// Creates the whole tree under parent and returns its root. The template is only read, so one
// template can build any number of popups. Show is not called here.
engine::GameObject* PopupTemplate::Build(engine::GameObject* parent) const {
    RectTransform* root = Stretched(name, parent);
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->set_overrideSorting(false);
    auto* popup = root->gameObject()->AddComponent<UIPopup>();

    // The overlay fills the root and is created before the container, so it comes first among the
    // root's children. Each of the two has its own click trigger, which keeps a tap on the panel
    // apart from a tap beside it.
    RectTransform* overlayRect = Stretched("Overlay", root->gameObject());
    overlayRect->gameObject()->AddComponent<Image>()->set_color(overlayColor);
    overlayRect->gameObject()->AddComponent<PointerClickTrigger>();
    auto* overlay = overlayRect->gameObject()->AddComponent<UIView>();
    overlay->set_viewCategory("Popups");
    overlay->set_showAnimation(overlayShow);
    overlay->set_hideAnimation(overlayHide);

    RectTransform* containerRect = RectTransform::Create("Container", root->gameObject());
    containerRect->set_sizeDelta(size);
    containerRect->gameObject()->AddComponent<Image>()->set_color(containerColor);
    containerRect->gameObject()->AddComponent<PointerClickTrigger>();
    auto* container = containerRect->gameObject()->AddComponent<UIView>();
    container->set_viewCategory("Popups");
    // Only the container gets the template's name as its view name; the overlay shares just the
    // category.
    container->set_viewName(name);
    container->set_showAnimation(showAnimation);
    container->set_hideAnimation(hideAnimation);

    if (image) {
        RectTransform* imageRect = RectTransform::Create("Image", containerRect->gameObject());
        // The picture stands on the panel's top edge, its foot just inside,
        // so that it heads the popup without covering the title under it.
        imageRect->set_anchors({0.5f, 1}, {0.5f, 1});
        // The pivot is the middle of the picture's foot, so the position below places that foot:
        // of the 160 units of height, 12 are inside the panel and 148 stand above it.
        imageRect->set_pivot({0.5f, 0});
        imageRect->set_sizeDelta({160, 160});
        imageRect->set_anchoredPosition({0, -kImageFoot});
        imageRect->gameObject()->AddComponent<Image>()->set_raycastTarget(false);
    }

    RectTransform* labelsRect = Stretched("Labels", containerRect->gameObject());
    // In a container of 600 by 400 the labels get 24 to 576 across and 134 to 376 up, clear of the
    // button band.
    labelsRect->set_offsetMin({kMargin, kButtonBand + kMargin});
    labelsRect->set_offsetMax({-kMargin, -kMargin});
    auto* labelLayout = labelsRect->gameObject()->AddComponent<VerticalLayoutGroup>();
    labelLayout->set_spacing(12);
    // Spare height is not shared out among the labels, so a short list doesn't stretch to fill the
    // area.
    labelLayout->set_childForceExpandHeight(false);
    std::vector<engine::GameObject*> labelObjects;
    for (const Label& label : labels)
        labelObjects.push_back(BuildLabel(label, labelsRect->gameObject()));

    RectTransform* buttonsRect = RectTransform::Create("Buttons", containerRect->gameObject());
    buttonsRect->set_anchors({0, 0}, {1, 0});
    buttonsRect->set_pivot({0.5f, 0});
    // The anchors span the container's width, so the negative width is an inset of 24 on each
    // side. The height is absolute, 110 - 24 = 86, and starts one margin above the bottom edge.
    buttonsRect->set_sizeDelta({-2 * kMargin, kButtonBand - kMargin});
    buttonsRect->set_anchoredPosition({0, kMargin});
    auto* buttonLayout = buttonsRect->gameObject()->AddComponent<HorizontalLayoutGroup>();
    buttonLayout->set_spacing(20);
    std::vector<UIButton*> buttonObjects;
    // Runs parallel to buttonObjects: entry i tells whether button i closes the popup, so both
    // must be filled in the same loop and order.
    std::vector<bool> closes;
    for (const ButtonData& button : buttons) {
        buttonObjects.push_back(BuildButton(button, buttonsRect->gameObject()));
        closes.push_back(button.closes);
    }

    popup->set_hideOnClickOverlay(hideOnClickOverlay);
    popup->set_hideOnClickContainer(hideOnClickContainer);
    popup->set_hideOnClickAnywhere(hideOnClickAnywhere);
    popup->set_hideOnAnyButton(hideOnAnyButton);
    popup->set_hideOnBackButton(hideOnBackButton);
    // Comes last because it takes the finished views and lists. The vectors are moved from and
    // must not be used after this call.
    popup->Setup(container, overlay, std::move(labelObjects), std::move(buttonObjects),
                 std::move(closes));
    return root->gameObject();
}

namespace {

// Typed access to one JSON object. Each reading method returns true and leaves its output alone
// when the member is absent, and returns false with an error written when it has the wrong type.
// It holds json by reference, so it must not outlive the parsed document.
struct Reader {
    const nlohmann::json& json;
    std::string* error;
    std::string context;

    // The result is false every time, so that a caller can report and give up in one return
    // statement. The error pointer may be null.
    bool Fail(const std::string& message) const {
        if (error != nullptr)
            *error = context + ": " + message;
        return false;
    }
    const nlohmann::json* Member(const char* key) const {
        auto it = json.find(key);
        // An explicit null counts as absent, so it too selects the default.
        return it == json.end() || it->is_null() ? nullptr : &*it;
    }
    bool Bool(const char* key, bool& out) const {
        const nlohmann::json* v = Member(key);
        if (v == nullptr)
            return true;
        if (!v->is_boolean())
            return Fail(std::string(key) + " must be true or false");
        out = v->get<bool>();
        return true;
    }
    bool Number(const char* key, float& out) const {
        const nlohmann::json* v = Member(key);
        if (v == nullptr)
            return true;
        if (!v->is_number())
            return Fail(std::string(key) + " must be a number");
        out = v->get<float>();
        return true;
    }
    bool String(const char* key, std::string& out) const {
        const nlohmann::json* v = Member(key);
        if (v == nullptr)
            return true;
        if (!v->is_string())
            return Fail(std::string(key) + " must be a text");
        out = v->get<std::string>();
        return true;
    }
    bool Colour(const char* key, engine::Color& out) const {
        std::string text;
        if (!String(key, text))
            return false;
        // Covers both a missing member and an empty text; either way the default colour stays.
        if (text.empty())
            return true;
        auto colour = RichText::ParseColor(text);
        if (!colour)
            return Fail(std::string(key) + " is not a colour: " + text);
        out = *colour;
        return true;
    }
    // A list of named objects, each read by readItem.
    template <typename T, typename F>
    bool List(const char* key, std::vector<T>& out, F&& readItem) const {
        const nlohmann::json* list = Member(key);
        if (list == nullptr)
            return true;
        if (!list->is_array())
            return Fail(std::string(key) + " must be a list");
        for (const auto& element : *list) {
            // The context grows with the nesting, so a nameless label in a popup called shop is
            // reported as "popup shop labels: needs a name".
            Reader item{element, error, context + " " + key};
            if (!element.is_object())
                return item.Fail("must be an object");
            // Made anew for each element, so a member left out gets the type's default and not the
            // value of the element before.
            T value;
            if (!readItem(item, value))
                return false;
            // Can only be checked after readItem, which is what fills in the name.
            if (value.name.empty())
                return item.Fail("needs a name");
            out.push_back(std::move(value));
        }
        return true;
    }
    bool Animation(const char* key, const std::map<std::string, ViewAnimation>& presets,
                   ViewAnimation& out) const {
        const nlohmann::json* v = Member(key);
        if (v == nullptr)
            return true;
        // A text names one of the presets, which is copied into the template; anything else is
        // parsed as an animation written out in place.
        if (v->is_string()) {
            auto it = presets.find(v->get<std::string>());
            if (it == presets.end())
                return Fail("no animation named " + v->get<std::string>());
            out = it->second;
            return true;
        }
        std::string why;
        auto animation = ViewAnimation::FromJson(*v, &why);
        if (!animation)
            return Fail(std::string(key) + ": " + why);
        out = *animation;
        return true;
    }
};

}  // namespace

std::optional<PopupTemplate> PopupTemplate::FromJson(
    const std::string& name, const nlohmann::json& json,
    const std::map<std::string, ViewAnimation>& animations, std::string* error) {
    // Made before the type check so that its failure carries the popup's name as well.
    Reader read{json, error, "popup " + name};
    if (!json.is_object()) {
        read.Fail("must be an object");
        return std::nullopt;
    }
    PopupTemplate t;
    t.name = name;
    if (const nlohmann::json* size = read.Member("size")) {
        // The order matters: the elements may be indexed only once the value is known to be an
        // array of two.
        if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
            !(*size)[1].is_number()) {
            read.Fail("size must be [width, height]");
            return std::nullopt;
        }
        t.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
    }
    // The chain stops at the first failure, so the error describes that member and no later one
    // overwrites it. What was read into t by then is discarded.
    const bool ok = read.Colour("overlayColor", t.overlayColor) &&
                    read.Colour("containerColor", t.containerColor) &&
                    read.Bool("image", t.image) &&
                    read.Bool("hideOnClickOverlay", t.hideOnClickOverlay) &&
                    read.Bool("hideOnClickContainer", t.hideOnClickContainer) &&
                    read.Bool("hideOnClickAnywhere", t.hideOnClickAnywhere) &&
                    read.Bool("hideOnAnyButton", t.hideOnAnyButton) &&
                    read.Bool("hideOnBackButton", t.hideOnBackButton) &&
                    read.Animation("showAnimation", animations, t.showAnimation) &&
                    read.Animation("hideAnimation", animations, t.hideAnimation) &&
                    read.Animation("overlayShowAnimation", animations, t.overlayShow) &&
                    read.Animation("overlayHideAnimation", animations, t.overlayHide);
    if (!ok)
        return std::nullopt;

    auto readLabel = [](const Reader& item, Label& l) {
        return item.String("name", l.name) && item.String("text", l.text) &&
               item.Number("fontSize", l.fontSize) && item.Bool("inputField", l.inputField) &&
               item.String("placeholder", l.placeholder);
    };
    auto readButton = [](const Reader& item, ButtonData& b) {
        return item.String("name", b.name) && item.String("label", b.label) &&
               item.Bool("closes", b.closes) && item.Number("clickDelay", b.clickDelay) &&
               item.Colour("color", b.color);
    };
    // Items read before a faulty one are already in the list, but they go with t when this
    // returns.
    if (!read.List("labels", t.labels, readLabel) || !read.List("buttons", t.buttons, readButton))
        return std::nullopt;
    return t;
}

// All or nothing: one bad popup fails the file, and no templates are returned.
std::optional<std::vector<PopupTemplate>> PopupTemplate::LoadFile(
    const std::string& file, const std::map<std::string, ViewAnimation>& presets,
    std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<std::vector<PopupTemplate>> {
        if (error != nullptr)
            *error = file + ": " + message;
        return std::nullopt;
    };
    std::ifstream in(file);
    if (!in)
        return fail("cannot open");
    // The false argument turns off exceptions: malformed text yields a discarded value, which is
    // tested next.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return fail("not a JSON object");

    std::vector<PopupTemplate> templates;
    auto popups = json.find("popups");
    if (popups == json.end() || !popups->is_object())
        return fail("needs a \"popups\" object");
    // The library's default object type keeps its keys sorted, so templates come out in name
    // order, not in the order they are written in the file.
    for (const auto& [name, value] : popups->items()) {
        // Collected locally so that fail can put the file's name in front before it reaches the
        // caller's error.
        std::string why;
        auto popup = FromJson(name, value, presets, &why);
        if (!popup)
            return fail(why);
        templates.push_back(std::move(*popup));
    }
    return templates;
}

}  // namespace toolkit
