/*
 * Drives the consent manager through a running test world and checks when the general and push
 * consents change, what is announced and what stays stored. The base fixture creates the manager,
 * subscribes to its change event and runs a frame before any test makes a static call; announced
 * values collect in one vector that the tests compare in order. A derived fixture adds the UI
 * scene and a recording URL opener, then takes each sign-in type through its popup, where the
 * first button opens the terms and the second grants.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiSceneData.h"
#include "accounts/PermissionManager.h"
#include "core/Constants.h"
#include "device/ConsentStore.h"
#include "device/FileConsentStore.h"
#include "device/RecordingUrlOpener.h"
#include "device/Services.h"
#include "engine/GameObject.h"
#include "support/LogRecorder.h"
#include "support/PopupRecorder.h"
#include "support/UiTest.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

namespace {

using device::ConsentStatus;
using toolkit::UIPopup;

class PermissionManagerTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        engine::GameObject::Create("Permissions")->AddComponent<PermissionManager>();
        // Keeps announced values in order, so one grant can be told from two and a grant from a
        // revoke.
        PermissionManager::OnGeneralConsentChange +=
            [this](bool accepted) { changes.push_back(accepted); };
        world.RunFrames(1);
    }
    // Looks the store up on each call instead of keeping a reference, so a test reads whichever
    // store is registered at that moment.
    static device::ConsentStore& Consents() {
        return device::Services::Get<device::ConsentStore>();
    }

    std::vector<bool> changes;
    testsupport::LogRecorder log;
};

TEST_F(PermissionManagerTest, GrantAndRevokeChangeBothConsentsOnlyWhenDue) {
    EXPECT_NE(PermissionManager::Instance, nullptr);
    EXPECT_EQ(Consents().GlobalConsent(), ConsentStatus::Unknown);
    PermissionManager::RevokeGeneralConsent();
    EXPECT_TRUE(changes.empty()) << "an Unknown consent is never revoked";
    EXPECT_EQ(Consents().GlobalConsent(), ConsentStatus::Unknown);

    PermissionManager::GrantGeneralConsent();
    PermissionManager::GrantGeneralConsent();
    EXPECT_EQ(changes, std::vector<bool>{true}) << "a second grant changes nothing";
    EXPECT_TRUE(PermissionManager::IsGeneralConsentAccepted());
    // One grant moves both consents: push is granted without a call of its own.
    EXPECT_EQ(Consents().PushConsent(), ConsentStatus::Granted);
    // The first log line carries the status found on entry, hence Unknown; the other two carry the
    // new one.
    EXPECT_TRUE(log.Contains("Permission Manager :: GrantGeneralConsent. Current status: Unknown"));
    EXPECT_TRUE(log.Contains("Permission Manager :: General consent status changed to: Granted"));
    EXPECT_TRUE(log.Contains(
        "Permission Manager :: Notifications.DataPrivacyConsentUpdated status: Granted"));

    PermissionManager::RevokeGeneralConsent();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(Consents().GlobalConsent(), ConsentStatus::Revoked);
    EXPECT_EQ(Consents().PushConsent(), ConsentStatus::Revoked);
}

TEST_F(PermissionManagerTest, ConsentIsKeptAcrossLaunches) {
    PermissionManager::GrantGeneralConsent();
    // The cast throws if the registered store is not file-backed. A second store on the same path
    // shares no memory with the first, which is still alive, so the grant must already be on disk
    // by now.
    auto& store = dynamic_cast<device::FileConsentStore&>(Consents());
    device::FileConsentStore nextLaunch(store.path());
    EXPECT_EQ(nextLaunch.GlobalConsent(), ConsentStatus::Granted);
    EXPECT_EQ(nextLaunch.PushConsent(), ConsentStatus::Granted);
}

struct PopupCase {
    const char* name;
    UserManager::LoginType type;
    const char* templateName;
    const char* title;
};

class ConsentPopupTable : public PermissionManagerTest,
                          public ::testing::WithParamInterface<PopupCase> {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so a failed scene load
    // never leads to a use of the null opener.
    void SetUp() override {
        PermissionManagerTest::SetUp();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        opener = &device::Services::Use<device::UrlOpener, device::RecordingUrlOpener>();
    }
    // Lets world time pass so that a popup can open or close, then returns the last visible one,
    // or null if there is none. That serves both to fetch a popup and to prove it has gone.
    UIPopup* Shown() {
        world.RunFor(1);
        auto visible = UIPopup::VisiblePopups();
        return visible.empty() ? nullptr : visible.back();
    }
    device::RecordingUrlOpener* opener = nullptr;
    testsupport::PopupRecorder popups;
};

TEST_P(ConsentPopupTable, TermsOpenThePageAndAcceptGrants) {
    const PopupCase& c = GetParam();
    PermissionManager::AskForGeneralConsent(c.type);
    UIPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->templateName(), c.templateName);
    std::vector<std::string> labels = popup->labelsTexts();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], c.title);
    EXPECT_EQ(labels[1], "NOTICE");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // label begins with this text; whatever follows is left unchecked.
    EXPECT_EQ(labels[2].rfind("Please accept our terms and\nprivacy policy", 0), 0u);
    EXPECT_EQ(popup->GetButton(0)->labelText(), "Terms");
    EXPECT_EQ(popup->GetButton(1)->labelText(), "Accept");

    popup->GetButton(0)->ExecuteClick();
    EXPECT_EQ(opener->opened(), std::vector<std::string>{Constants::TERMS_URL()});
    EXPECT_TRUE(changes.empty()) << "the terms grant nothing";
    EXPECT_EQ(Shown(), nullptr) << "the popup closes";

    // Opening the terms closed the popup without a decision, so the question is asked again and
    // the pointer fetched anew.
    PermissionManager::AskForGeneralConsent(c.type);
    popup = Shown();
    ASSERT_NE(popup, nullptr);
    popup->GetButton(1)->ExecuteClick();
    world.RunFor(1);
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_TRUE(PermissionManager::IsGeneralConsentAccepted());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsentPopupTable,
                         ::testing::Values(PopupCase{"Facebook", UserManager::LoginType::Facebook,
                                                     "TwoOptionsHighPopup",
                                                     "Connect with Facebook"},
                                           PopupCase{"Email", UserManager::LoginType::Email,
                                                     "TwoOptionsPopup", "Connect with Email"},
                                           PopupCase{"Apple", UserManager::LoginType::Apple,
                                                     "TwoOptionsPopup", "Connect with Apple"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
