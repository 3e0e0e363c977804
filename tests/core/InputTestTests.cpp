/*
 * Drives an on-screen keyboard test component against a simulated desktop keyboard and checks the
 * text field, the spacer, the tap area and the blocking of touches. The fixture builds the scene
 * by hand and fills in the component's fields before it wakes. The tests then act through taps,
 * key presses or direct calls and let the world's clock run where the spacer or the sending needs
 * time. Results are read back from the simulated keyboard, the event system, the log and the
 * component's own fields.
 */
#include <gtest/gtest.h>

#include "core/InputTest.h"
#include "device/DesktopScreenKeyboard.h"
#include "device/Services.h"
#include "support/LogRecorder.h"
#include "support/RenderCheck.h"
#include "support/UiTap.h"
#include "support/UiTest.h"
#include "toolkit/Canvas.h"
#include "toolkit/EventSystem.h"
#include "toolkit/InputField.h"
#include "toolkit/LayoutElement.h"
#include "toolkit/Text.h"

namespace {

// The keyboard test scene: a field, a spacer under it and a tap area.
class InputTestScene : public testsupport::UiTest {
protected:
    void SetUp() override {
        engine::GameObject* field =
            Box("Field", canvas->gameObject(), 60, 700, 600, 80)->gameObject();
        auto* input = field->AddComponent<toolkit::InputField>();
        input->set_textComponent(testsupport::RectAt("Text", field, 0, 0, 600, 80)
                                     ->gameObject()
                                     ->AddComponent<toolkit::Text>());
        engine::GameObject* spacer =
            testsupport::RectAt("Spacer", canvas->gameObject(), 0, 0, 720, 0)->gameObject();
        engine::GameObject* area =
            Box("HideArea", canvas->gameObject(), 0, 0, 720, 600)->gameObject();
        // The area starts switched off, so finding it active after the field is selected shows
        // that the component turned it on.
        area->SetActive(false);
        // The scene's values are set before the component wakes, as the editor does.
        engine::GameObject* host = world.world().CreateObject("InputTest");
        host->SetActive(false);
        test = host->AddComponent<InputTest>();
        test->_inputField = input;
        test->_keyboardSpacer = spacer->AddComponent<toolkit::LayoutElement>();
        test->_hideKeyboardArea = area;
        test->_canvas = canvas->gameObject()->GetComponent<toolkit::Canvas>();
        host->SetActive(true);
        world.RunFrames(1);
    }

    float spacerHeight() const { return test->_keyboardSpacer->preferredHeight(); }

    testsupport::LogRecorder log;
    // This initialiser runs when the fixture is constructed, so the simulated keyboard is
    // installed before SetUp creates the component that uses it.
    device::DesktopScreenKeyboard& keyboard =
        device::Services::Use<device::ScreenKeyboard, device::DesktopScreenKeyboard>();
    InputTest* test = nullptr;
};

TEST_F(InputTestScene, SelectingTheFieldOpensTheKeyboardAndTheSpacerMakesRoomForIt) {
    keyboard.set_heightPixels(500);
    EXPECT_TRUE(testsupport::TapPath("Canvas/Field"));
    EXPECT_TRUE(log.Contains("OnSelect: "));
    EXPECT_EQ(keyboard.openCount(), 1);
    world.RunFor(0.6);
    // The keyboard reports its height in screen pixels, while the spacer's height is in canvas
    // units. At a scale of 2, 500 pixels would need a spacer of 250 units.
    const float scale = test->_canvas->scaleFactor();
    EXPECT_NEAR(spacerHeight(), 500 / scale, 0.5f);
    EXPECT_TRUE(test->_hideKeyboardArea->activeSelf());

    test->HideKeyboard();
    world.RunFor(0.6);
    EXPECT_NEAR(spacerHeight(), 0, 0.01f);
    EXPECT_FALSE(test->_hideKeyboardArea->activeSelf());
    EXPECT_EQ(toolkit::EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(InputTestScene, SendBlocksTouchesThenClearsTheFieldAndGivesTouchesBack) {
    test->_inputField->set_text("hello");
    test->Send();
    EXPECT_FALSE(toolkit::EventSystem::interactionEnabled());
    EXPECT_TRUE(keyboard.visible());
    // The two waits bracket the moment of sending: the text is still there after 1.9 s and gone
    // after 2.1 s.
    world.RunFor(1.9);
    EXPECT_EQ(test->_inputField->text(), "hello");
    world.RunFor(0.2);
    EXPECT_EQ(test->_inputField->text(), "");
    EXPECT_FALSE(keyboard.visible());
    EXPECT_TRUE(log.Contains("OnValueChanged: "));
    EXPECT_FALSE(toolkit::EventSystem::interactionEnabled());  // until the spacer is down
    world.RunFor(0.6);
    EXPECT_TRUE(toolkit::EventSystem::interactionEnabled());
    EXPECT_TRUE(log.Contains("OnDeselect: "));
}

TEST_F(InputTestScene, TheControlsOpenEachLayoutAndToggleTheInputLine) {
    test->OpenKeyboard(device::ScreenKeyboard::Layout::Social, true);
    EXPECT_EQ(keyboard.layout(), device::ScreenKeyboard::Layout::Social);
    EXPECT_TRUE(keyboard.multiline());
    test->ToggleKeyboardInputLine();
    EXPECT_TRUE(keyboard.hideInput());
    test->ToggleKeyboardInputLine();
    EXPECT_FALSE(keyboard.hideInput());
}

TEST_F(InputTestScene, CaretToEndPutsWhatIsTypedNextAtTheEnd) {
    test->_inputField->set_text("hello");
    EXPECT_TRUE(testsupport::TapPath("Canvas/Field"));
    // The caret goes to the front first; if it already stood at the end, MoveCaretToEnd would have
    // nothing to prove.
    toolkit::EventSystem::PressKey(toolkit::Key::Home);
    ASSERT_EQ(test->_inputField->caretPosition(), 0u);
    test->MoveCaretToEnd();
    EXPECT_EQ(test->_inputField->caretPosition(), 5u);
    toolkit::EventSystem::TypeText("!");
    EXPECT_EQ(test->_inputField->text(), "hello!");
}

}  // namespace
