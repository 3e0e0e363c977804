// The day's prize as the app shows it: the amount of its largest good and a
// picture of which good that is.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "GamePictures.h"
#include "app/AppSceneFixture.h"
#include "device/PushMessaging.h"
#include "device/Services.h"
#include "device/SimulatedPushMessaging.h"
#include "economy/CurrencyPicture.h"
#include "game/FirstGamePopup.h"
#include "toolkit/Image.h"
#include "toolkit/Text.h"
#include "support/UiTap.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPopup.h"

namespace {

class DailyPrizePopupTest : public AppSceneFixture {};

// One signed-up session serves the whole table: each case delivers its own push, and the popup it
// opens must show that case's amount and sprite.
TEST_F(DailyPrizePopupTest, ThePrizeShowsThePictureOfItsGood) {
    struct Case {
        const char* name;
        nlohmann::json rewards;
        const char* amount;
        toolkit::SpritePtr picture;
    };
    // The rewards are a JSON array with one object per good. The second case lists 2 coins before
    // 5 fifty-fifties and expects x5, so showing the first entry, or the sum of 7, would fail.
    const Case cases[] = {
        {"coins", {{{"type", "coins"}, {"amount", 20}}}, "x20", pictures::CoinPile()},
        {"fifty-fifties over coins",
         {{{"type", "coins"}, {"amount", 2}}, {{"type", "fifty_fifties"}, {"amount", 5}}},
         "x5",
         pictures::FiftyFifty()},
        {"time extensions", {{{"type", "time_extensions"}, {"amount", 3}}}, "x3",
         pictures::TimeExtension()},
    };
    StartApp();
    SignUpThroughScreens("dora@mail.test");
    ASSERT_NE(WaitForPopup(FirstGamePopup::TEMPLATE_NAME), nullptr);
    // A new player is met by the first-game popup; it has to be gone before the first push, since
    // a popup on screen can hold back the next.
    for (toolkit::UIPopup* popup : toolkit::UIPopup::VisiblePopups())
        popup->Hide(true);
    ASSERT_TRUE(world.RunUntil([] { return toolkit::UIPopup::VisiblePopups().empty(); }));
    auto& push = dynamic_cast<device::SimulatedPushMessaging&>(
        device::Services::Get<device::PushMessaging>());

    // Numbers the messages daily-1, daily-2 and daily-3, so that no two cases deliver the same id.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device::PushNotification notification;
        // The payload travels as text: "extra" holds the dumped JSON, not a nested object.
        notification.data = {{"extra", nlohmann::json{{"type", "daily_challenge_completed"},
                                                      {"message_id", "daily-" + std::to_string(++sent)},
                                                      {"wins", 3},
                                                      {"rewards", c.rewards}}
                                           .dump()}};
        push.Deliver(notification);
        toolkit::UIPopup* popup = WaitForPopup("DailyChallengeCompletedPopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetLabelText(1)->text(), c.amount);
        auto* picture = popup->gameObject()->GetComponentInChildren<CurrencyPicture>(true);
        ASSERT_NE(picture, nullptr) << "the popup shows no picture of the good";
        ASSERT_TRUE(picture->image);
        EXPECT_TRUE(picture->image->gameObject()->activeInHierarchy());
        EXPECT_EQ(picture->image->sprite(), c.picture);
        ASSERT_NE(popup->GetButton("Button1"), nullptr);
        EXPECT_TRUE(testsupport::TapObject(popup->GetButton("Button1")->gameObject()));
        // The next case finds its popup by the same template name, so this one must close first or
        // its old amount could be read.
        ASSERT_TRUE(world.RunUntil([] { return toolkit::UIPopup::VisiblePopups().empty(); }));
    }
}

}  // namespace
