/*
 * Follows edits on the profile screen from the input field through local checks to a PATCH request
 * and into the player's record, or back to the old value when they are refused. The fixture signs
 * in and shows the screen first, so tests begin with the record of "ann" in the fields. Server
 * answers are scripted before the action that needs them, and world time then runs until a
 * request, popup, screen or record change appears. Password changes and account deletion go
 * through popups of their own, and their results are read from the request log, the toasts, the
 * stored credentials and the player data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "SettingsScreensScene.h"
#include "UiRootScene.h"
#include "UiSceneData.h"
#include "accounts/AccountsFixture.h"
#include "accounts/EmailCredentials.h"
#include "accounts/ProfileScreen.h"
#include "accounts/SettingsScreen.h"
#include "data/AvatarImageData.h"
#include "engine/Texture.h"
#include "data/UserData.h"
#include "data/UserFullData.h"
#include "device/Services.h"
#include "device/SimulatedNativeDialogs.h"
#include "engine/World.h"
#include "support/UiTap.h"
#include "toolkit/EventSystem.h"
#include "toolkit/InputField.h"
#include "toolkit/RawImage.h"
#include "toolkit/Text.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"
#include "ui/GlobalUIManager.h"

namespace {

// The profile screen as the scene lays it out, under the app's UI root, for a
// player signed in by e-mail against a loopback HTTPS server.
class ProfileScreenTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        dialogs = &device::Services::Use<device::NativeDialogs, device::SimulatedNativeDialogs>();
        // Scene data and the simulated dialogs are in place before the screens are built from
        // them.
        BuildUiRoot(world.world(),
                    [](engine::GameObject* screens) { BuildSettingsScreens(screens); });
        profile = world.world().FindObjectOfType<ProfileScreen>();
        world.RunFrames(2);
        ASSERT_NO_FATAL_FAILURE(SignInByEmail("me-1"));
        // Shown only after the sign-in, because showing is what copies the record into the fields.
        GlobalUIManager::Instance()->TryShowObject<ProfileScreen>(true);
        ASSERT_TRUE(world.RunUntil([] { return CurrentIs<ProfileScreen>(); }, 10));
        Settle(0.5);
    }

    // Types the text into the field as the player would, then ends the edit.
    static void Edit(toolkit::InputField* field, const std::string& text) {
        field->ActivateInputField();
        field->set_text("");
        toolkit::EventSystem::TypeText(text);
        field->DeactivateInputField();
    }
    // Parses the bodies afresh on each call, in the order the server lists them; a body that is
    // not valid JSON throws and fails the test.
    std::vector<nlohmann::json> Patches() const {
        std::vector<nlohmann::json> bodies;
        for (const auto& request : server.RequestsTo("PATCH", "/users/me-1"))
            bodies.push_back(nlohmann::json::parse(request.body));
        return bodies;
    }
    // Stops at the count or above, so a test that must rule out extra requests has to check the
    // exact number afterwards.
    bool RunUntilPatches(std::size_t count) {
        return world.RunUntil([&] { return Patches().size() >= count; }, 10);
    }
    // Needs a signed-in player: PlayerData() is null after a deletion.
    static std::shared_ptr<UserData> Record() { return UserManager::PlayerData()->user; }

    ProfileScreen* profile = nullptr;
    device::SimulatedNativeDialogs* dialogs = nullptr;
};

TEST_F(ProfileScreenTest, ShowingFillsTheFieldsAndTheCacheFromTheRecord) {
    EXPECT_EQ(profile->_usernameInput->text(), "ann");
    EXPECT_EQ(profile->_emailInput->text(), "ann@mail.test");
    EXPECT_EQ(profile->_nameInput->text(), "Ann");
    EXPECT_EQ(profile->cachedValues().at(ProfileScreen::USERNAME_KEY), "ann");
    // No picture is loaded yet, so the placeholder is on and the picture off; the two swap once a
    // texture arrives.
    EXPECT_FALSE(profile->_avatarRawImage->gameObject()->activeSelf());
    EXPECT_TRUE(profile->_changeAvatarImage->activeSelf());
    EXPECT_TRUE(profile->CanShowGamePopups);
}

// The player's picture, already loaded by an earlier visit and still held for
// the settings screen beneath, shows again on the next visit instead of the
// placeholder: a held picture raises no new event when it is asked for.
TEST_F(ProfileScreenTest, APictureLoadedBeforeShowsAgainOnTheNextVisit) {
    const auto picture = std::make_shared<engine::Texture>(2, 2, engine::Color(1, 0, 0, 1));
    GlobalUIManager::Instance()->TryShowObject<SettingsScreen>(true);
    ASSERT_TRUE(world.RunUntil([] { return CurrentIs<SettingsScreen>(); }, 10));
    GlobalUIManager::Instance()->TryShowObject<ProfileScreen>(false);
    ASSERT_TRUE(world.RunUntil([] { return CurrentIs<ProfileScreen>(); }, 10));
    // Set while the profile screen is current, so the screen hears of the new texture and swaps
    // the placeholder out at once.
    Record()->ImageData()->SetTexture(picture);
    ASSERT_TRUE(profile->_avatarRawImage->gameObject()->activeSelf());

    GlobalUIManager::Instance()->TryShowObject<SettingsScreen>(false);
    ASSERT_TRUE(world.RunUntil([] { return CurrentIs<SettingsScreen>(); }, 10));
    Settle(0.5);
    // Guards the premise: had the picture been dropped on leaving, the next visit would test a
    // fresh load instead of a held one.
    ASSERT_TRUE(Record()->ImageData()->HasTexture());
    GlobalUIManager::Instance()->TryShowObject<ProfileScreen>(false);
    ASSERT_TRUE(world.RunUntil([] { return CurrentIs<ProfileScreen>(); }, 10));
    EXPECT_TRUE(profile->_avatarRawImage->gameObject()->activeSelf());
    // Compares pointers, so this must be the very same texture and not an equal copy.
    EXPECT_EQ(profile->_avatarRawImage->texture(), picture);
    EXPECT_FALSE(profile->_changeAvatarImage->activeSelf());
}

// User names the field takes back without asking the server.
TEST_F(ProfileScreenTest, UserNamesAreLowerCasedAndRefusedOnesRevertWithoutARequest) {
    profile->_usernameInput->ActivateInputField();
    // Typing continues after the existing "ann", and the capital B is lowered as it arrives: "ann"
    // + "AnnB" gives "annannb".
    toolkit::EventSystem::TypeText("AnnB");
    EXPECT_EQ(profile->_usernameInput->text(), "annannb");
    // The old name goes back before the edit ends, so this part leaves nothing to send and the
    // empty request log below stays meaningful.
    profile->_usernameInput->set_text("ann");
    profile->_usernameInput->DeactivateInputField();

    // Two characters, a leading digit and an underscore. Three letters are enough, as "bob" gets
    // through to the server in the taken-name test.
    for (const char* refused : {"ab", "1ann", "ann_b"}) {
        SCOPED_TRACE(refused);
        Edit(profile->_usernameInput.get(), refused);
        EXPECT_EQ(profile->_usernameInput->text(), "ann");
    }
    // A stray request would need time to arrive, so world time runs before the log is declared
    // empty.
    Settle(0.5);
    EXPECT_TRUE(Patches().empty());
}

TEST_F(ProfileScreenTest, ADisplayNameIsSentAsTypedAndStoredTitleCased) {
    server.Script("PATCH", "/users/me-1", ServerAnswer::Json(200, "{}"));
    int updates = 0;
    Record()->OnDataUpdate += [&updates] { ++updates; };
    Edit(profile->_nameInput.get(), "ann  lee");
    // The field is title-cased as soon as the edit ends, before the test runs any world time; the
    // double space survives.
    EXPECT_EQ(profile->_nameInput->text(), "Ann  Lee");
    // Waits for the record rather than the request, since the record changes later than the
    // request goes out.
    ASSERT_TRUE(world.RunUntil([] { return Record()->name != "Ann"; }, 10));
    ASSERT_EQ(Patches().size(), 1u);
    // The two forms part here: the server and the cache get the text as typed, while the record
    // and the field hold the title-cased one.
    EXPECT_EQ(Patches()[0], nlohmann::json({{"name", "ann  lee"}}));
    EXPECT_EQ(Record()->name, "Ann  Lee");
    EXPECT_EQ(profile->cachedValues().at(ProfileScreen::NAME_KEY), "ann  lee");
    EXPECT_EQ(updates, 1);
}

// A taken user name or address: the field reverts and the matching notice shows.
struct TakenCase {
    const char* name;
    // Selects both the field to edit and the record member that must stay unchanged: true for the
    // address, false for the user name.
    bool email;
    const char* typed;
    const char* title;
};

class TakenValueTest : public ProfileScreenTest, public testing::WithParamInterface<TakenCase> {};

TEST_P(TakenValueTest, RevertsAndTellsWhy) {
    const TakenCase& c = GetParam();
    // Both typed values pass the local checks, so the refusal comes from this 409 and not from the
    // screen.
    server.Script("PATCH", "/users/me-1",
                  ServerAnswer::Json(409, R"({"error": "taken", "message": "taken"})"));
    toolkit::InputField* field =
        c.email ? profile->_emailInput.get() : profile->_usernameInput.get();
    const std::string before = field->text();
    Edit(field, c.typed);
    toolkit::UIPopup* popup = WaitForPopup("OneOptionNoSubtitleShortPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->labelsTexts().front(), c.title);
    EXPECT_EQ(field->text(), before);
    EXPECT_EQ(c.email ? Record()->email : Record()->username, before);
}

INSTANTIATE_TEST_SUITE_P(Fields, TakenValueTest,
                         testing::Values(TakenCase{"Username", false, "bob", "Wrong username!"},
                                         TakenCase{"Email", true, "bob@mail.test", "Wrong email!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileScreenTest, NewPasswordsAreCheckedBeforeAnythingIsSent) {
    // Serves only the accepted password at the end; the refused pairs must never reach it.
    server.Script("PATCH", "/users/me-1", ServerAnswer::Json(200, "{}"));
    UserManager::SaveEmailCredentials("ann@mail.test", "old-password");
    profile->ShowChangePasswordDialog();
    // The open dialog holds back game popups; the flag returns once the change has gone through.
    EXPECT_FALSE(profile->CanShowGamePopups);
    struct Case {
        std::string first;
        std::string second;
        const char* message;
    };
    // Two empty fields are equal, yet they get the mismatch message and not the length one. The
    // lengths sit just outside the limits: "abc12" has 5 characters against a minimum of 6, and 49
    // is one above the maximum of 48.
    const Case refused[] = {
        {"secret1", "secret2", "Passwords need to match"},
        {"", "", "Passwords need to match"},
        {"abc12", "abc12", "Passwords must be at least 6 characters length"},
        {std::string(49, 'p'), std::string(49, 'p'),
         "Passwords is too long. Please use up to 48 characters"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.message);
        // Filling the fields without notification keeps their change handlers out of it, so the
        // message comes from CheckNewPassword alone.
        profile->_newPasswordInputFields[0]->SetTextWithoutNotify(c.first);
        profile->_newPasswordInputFields[1]->SetTextWithoutNotify(c.second);
        profile->CheckNewPassword();
        EXPECT_EQ(profile->_passwordPopupMessageField->text(), c.message);
    }
    Settle(0.5);
    EXPECT_TRUE(Patches().empty());

    // Exactly 48 characters, the longest that is still accepted.
    const std::string longest(48, 'p');
    profile->_newPasswordInputFields[0]->SetTextWithoutNotify(longest);
    profile->_newPasswordInputFields[1]->SetTextWithoutNotify(longest);
    profile->CheckNewPassword();
    ASSERT_TRUE(RunUntilPatches(1));
    // The request has arrived, but the toast, the stored password and the closing of the popup
    // follow its answer, which needs a little more world time.
    Settle(0.5);
    EXPECT_EQ(Patches()[0], nlohmann::json({{"password", longest}}));
    ASSERT_FALSE(dialogs->toasts().empty());
    EXPECT_EQ(dialogs->toasts().back(), "Password has been changed");
    EXPECT_EQ(UserManager::GetEmailLoginCredentials()->Password, longest);
    EXPECT_FALSE(profile->_passwordPopup->IsVisible());
    EXPECT_TRUE(profile->CanShowGamePopups);
}

// The popup's fields are on screen and take what the player types, masked.
TEST_F(ProfileScreenTest, ThePasswordPopupIsFilledByTapsAndTyping) {
    server.Script("PATCH", "/users/me-1", ServerAnswer::Json(200, "{}"));
    UserManager::SaveEmailCredentials("ann@mail.test", "old-password");
    ASSERT_TRUE(testsupport::TapPath("UICanvas/Screens/ProfileScreen/ChangePassword"));
    Settle(1);
    ASSERT_TRUE(profile->_passwordPopup->IsVisible());
    ASSERT_EQ(profile->_newPasswordInputFields.size(), 2u);
    // Both fields get the same text, as differing ones would be refused with the mismatch message.
    for (const auto& field : profile->_newPasswordInputFields) {
        ASSERT_TRUE(testsupport::TapObject(field->gameObject()));
        EXPECT_TRUE(field->isFocused());
        toolkit::EventSystem::TypeText("new-secret-7");
        field->DeactivateInputField();
        // What is typed there is a password: it never shows in the clear.
        EXPECT_EQ(field->text(), "new-secret-7");
        // text() returns the real value, while the text component holds what is drawn; finding no
        // "secret" in the latter shows the mask at work.
        EXPECT_EQ(field->textComponent()->text().find("secret"), std::string::npos);
    }
    toolkit::UIButton* change = profile->_passwordPopup->GetButton("change");
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(testsupport::TapObject(change->gameObject()));
    ASSERT_TRUE(RunUntilPatches(1));
    EXPECT_EQ(Patches()[0], nlohmann::json({{"password", "new-secret-7"}}));
}

TEST_F(ProfileScreenTest, ADeletionThatTimesOutOffersToTryAgain) {
    ServerAnswer dropped = ServerAnswer::Json(200, "{}");
    // The success body never counts, because the connection is cut.
    dropped.dropConnection = true;
    server.Script("DELETE", "/users", dropped);
    profile->ShowDeleteUserPopup();
    Settle(0.5);
    ASSERT_TRUE(profile->_deleteUserPopup->IsVisible());
    profile->ConfirmDeleteUser();
    // A lost connection is noticed only after a wait, hence the longer limit of 40 instead of the
    // default.
    toolkit::UIPopup* connection = WaitForPopup("TwoOptionsRedButtonPopup", 40);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->labelsTexts().front(), "Connection issue");
    EXPECT_FALSE(profile->_deleteUserPopup->IsVisible());

    // The new answer must be in place before the tap, or the retry would be dropped like the first
    // request.
    server.Script("DELETE", "/users", ServerAnswer::Json(200, "{}"));
    ASSERT_TRUE(testsupport::TapObject(connection->GetButton("retry")->gameObject()));
    // Player data turning null is the sign that the deletion went through.
    ASSERT_TRUE(world.RunUntil([] { return UserManager::PlayerData() == nullptr; }, 20));
    EXPECT_EQ(server.RequestsTo("DELETE", "/users").size(), 2u);
    const auto events = DesignEvents();
    // Looks for the event anywhere in the list, so neither its position nor its count matters.
    EXPECT_NE(std::find(events.begin(), events.end(), "profile_screen:delete_user_popup:confirm"),
              events.end());
}

}  // namespace
