/*
 * Checks that UIEventSyncExtensions::SetValue changes a control without calling that control's own
 * listeners, for a slider, an input field, a drop-down list and a toggle. Listeners append short
 * texts to one shared list, so an empty list proves silence and its order proves which ordinary
 * changes were heard afterwards. A second test shows that the silence does not extend to other
 * toggles of the same group.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UIEventSyncExtensions.h"
#include "support/UiTest.h"
#include "toolkit/DropDownList.h"
#include "toolkit/InputField.h"
#include "toolkit/Slider.h"
#include "toolkit/Toggle.h"
#include "toolkit/ToggleGroup.h"

namespace {

using toolkit::RectTransform;

class UIEventSyncExtensionsTest : public testsupport::UiTest {
protected:
    // Builds the control on a new object below the given parent, or below the test canvas when
    // there is none.
    template <typename T>
    T* Make(const char* name, engine::GameObject* parent = nullptr) {
        return RectTransform::Create(name, parent ? parent : canvas->gameObject())
            ->gameObject()
            ->AddComponent<T>();
    }
    std::vector<std::string> heard;
};

// Each form sets the value silently and leaves its listeners in place, so the
// next ordinary change is heard again.
TEST_F(UIEventSyncExtensionsTest, EachFormSetsTheValueWithoutItsListenersAndKeepsThem) {
    auto* slider = Make<toolkit::Slider>("Slider");
    // The value is multiplied by ten and truncated to keep the text short: 1.0 is heard as "slider
    // 10".
    slider->onValueChanged.Add([this](float v) { heard.push_back("slider " + std::to_string(int(v * 10))); });
    UIEventSyncExtensions::SetValue(*slider, 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);

    auto* field = Make<toolkit::InputField>("Field");
    field->onValueChanged.Add([this](const std::string& t) { heard.push_back("field " + t); });
    UIEventSyncExtensions::SetValue(*field, "hello");
    EXPECT_EQ(field->text(), "hello");

    auto* dropDown = Make<toolkit::DropDownList>("DropDown");
    dropDown->AddItem(7, "Seven");
    dropDown->AddItem(9, "Nine");
    dropDown->OnItemSelected.Add(
        [this](const toolkit::DropDownList::Item& item) { heard.push_back("drop " + item.caption); });
    // The argument is a position, not the number given to AddItem: 1 selects "Nine", which was
    // added with 9.
    UIEventSyncExtensions::SetValue(*dropDown, 1);
    EXPECT_EQ(dropDown->selectedIndex(), 1);

    auto* toggle = Make<toolkit::Toggle>("Toggle");
    toggle->onValueChanged.Add([this](bool on) { heard.push_back(on ? "toggle on" : "toggle off"); });
    UIEventSyncExtensions::SetValue(*toggle, true);
    EXPECT_TRUE(toggle->isOn());

    EXPECT_TRUE(heard.empty());

    // Each ordinary setter moves away from the value set silently, 0.5 to 1, "hello" to "bye",
    // index 1 to 0 and on to off, so there is a real change to report.
    slider->set_value(1.0f);
    field->set_text("bye");
    dropDown->Select(0);
    toggle->set_isOn(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"slider 10", "field bye", "drop Seven", "toggle off"}));
}

TEST_F(UIEventSyncExtensionsTest, TheRestOfAToggleGroupStillNotifies) {
    auto* groupObject = RectTransform::Create("Group", canvas->gameObject());
    auto* group = groupObject->gameObject()->AddComponent<toolkit::ToggleGroup>();
    auto* first = Make<toolkit::Toggle>("First", groupObject->gameObject());
    auto* second = Make<toolkit::Toggle>("Second", groupObject->gameObject());
    first->set_group(group);
    second->set_group(group);
    // Switched on before the listeners are attached, so this change does not end up in the list.
    first->set_isOn(true);
    first->onValueChanged.Add([this](bool on) { heard.push_back(on ? "first on" : "first off"); });
    second->onValueChanged.Add([this](bool on) { heard.push_back(on ? "second on" : "second off"); });

    // Turning the second toggle on makes the group turn the first one off. The second stays silent
    // as the target, while the first reports its change as usual.
    UIEventSyncExtensions::SetValue(*second, true);

    EXPECT_TRUE(second->isOn());
    EXPECT_FALSE(first->isOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"first off"}));
}

}  // namespace
