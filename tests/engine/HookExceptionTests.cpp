/*
 * Makes one component throw from a chosen hook and checks that the failure is logged as an error
 * while another component keeps getting its frames. The test runs once per hook name, and each run
 * drives the scene through all the hooks, so that the chosen one is sure to be reached.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "support/LogRecorder.h"
#include "support/TestWorld.h"

namespace {

// Throws from the one hook it is told to, every time that hook runs.
class Thrower : public engine::Component {
public:
    // Shared by all Throwers, so it can be set before any of them exists.
    static inline std::string failingHook;

protected:
    void Awake() override { Fail("Awake"); }
    void OnEnable() override { Fail("OnEnable"); }
    void Start() override { Fail("Start"); }
    void FixedUpdate() override { Fail("FixedUpdate"); }
    void Update() override { Fail("Update"); }
    void LateUpdate() override { Fail("LateUpdate"); }
    void OnDisable() override { Fail("OnDisable"); }
    void OnDestroy() override { Fail("OnDestroy"); }
    void OnApplicationPause(bool) override { Fail("OnApplicationPause"); }
    void OnApplicationFocus(bool) override { Fail("OnApplicationFocus"); }
    void OnApplicationQuit() override { Fail("OnApplicationQuit"); }

private:
    static void Fail(const char* hook) {
        if (failingHook == hook)
            throw std::runtime_error(std::string("broken ") + hook);
    }
};

// Counts the frames it is updated in.
class Witness : public engine::Component {
public:
    int updates = 0;
    int lateUpdates = 0;

protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

class HookExceptionTest : public testsupport::WorldTest,
                          public testing::WithParamInterface<const char*> {
protected:
    // Runs before the fixture's world is destroyed, so hooks called during that teardown no longer
    // throw.
    void TearDown() override { Thrower::failingHook.clear(); }
};

TEST_P(HookExceptionTest, IsLoggedAsAnErrorNamingComponentAndHookAndTheFrameGoesOn) {
    const std::string hook = GetParam();
    // Set before the component is added, so that even Awake can fail.
    Thrower::failingHook = hook;
    testsupport::LogRecorder log;
    // The witness comes after the thrower in every pass.
    engine::GameObject* broken = engine::GameObject::Create("broken");
    broken->AddComponent<Thrower>();
    auto* witness = engine::GameObject::Create("witness")->AddComponent<Witness>();

    world.RunFrames(3);
    world.world().SetApplicationPaused(true);
    world.world().SetApplicationFocus(false);
    // Switching off and on reaches OnDisable and a second OnEnable; the Destroy below reaches
    // OnDestroy once frames run.
    broken->SetActive(false);
    broken->SetActive(true);
    engine::Object::Destroy(broken);
    world.RunFrames(2);
    // Three frames before the pause and two after it make 5, whichever hook throws.
    EXPECT_EQ(witness->updates, 5);
    EXPECT_EQ(witness->lateUpdates, 5);
    // The first Thrower is destroyed by now, so a new one is needed to hear the quit.
    engine::GameObject::Create("quitting")->AddComponent<Thrower>();
    world.world().Quit();

    const std::string object = hook == "OnApplicationQuit" ? "quitting" : "broken";
    // The component's type is named as the compiler knows it.
    const std::string expected = "Thrower." + hook + " on '" + object + "': broken " + hook;
    // At least one, because hooks such as Update throw again every frame. For Update the text is
    // "Thrower.Update on 'broken': broken Update".
    EXPECT_GE(log.Count(expected), 1) << expected;
    for (const auto& line : log.lines()) {
        if (line.text.find("Exception in") != std::string::npos) {
            EXPECT_EQ(line.type, engine::LogType::Error) << line.text;
        }
    }
}

// Each name must equal the text its hook passes to Fail; otherwise nothing throws and the expected
// log line is never found.
INSTANTIATE_TEST_SUITE_P(Hooks, HookExceptionTest,
                         testing::Values("Awake", "OnEnable", "Start", "FixedUpdate", "Update",
                                         "LateUpdate", "OnDisable", "OnDestroy",
                                         "OnApplicationPause", "OnApplicationFocus",
                                         "OnApplicationQuit"));

}  // namespace
