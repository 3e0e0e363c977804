// The foot of each share card, as the app builds it: the app's name and the
// date (two lines) stand clear of each other and of the switch that keeps
// the card from showing again, inside the card's face.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiRootScene.h"
#include "UiSceneData.h"
#include "engine/GameObject.h"
#include "support/LayoutCheck.h"
#include "support/TestWorld.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIPopup.h"

namespace {

using engine::Rect;

// Room a player's eye needs between two parts of the foot, in screen pixels.
constexpr float kRoom = 24;

Rect Union(const std::vector<Rect>& boxes) {
    float left = 1e30f, bottom = 1e30f, right = -1e30f, top = -1e30f;
    for (const Rect& r : boxes) {
        left = std::min(left, r.x), bottom = std::min(bottom, r.y);
        right = std::max(right, r.xMax()), top = std::max(top, r.yMax());
    }
    return {left, bottom, right - left, top - bottom};
}

// How far apart two boxes are: along the axis they are apart on, the gap;
// negative when they overlap.
float Apart(const Rect& a, const Rect& b) {
    const float across = std::max(b.x - a.xMax(), a.x - b.xMax());
    const float down = std::max(b.y - a.yMax(), a.y - b.yMax());
    return std::max(across, down);
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

// A part of the card as drawn: a text by its ink, a picture by its box.
struct Part {
    std::string name;
    Rect box;
};

Part InkOf(toolkit::Text* text) {
    return {text->gameObject()->path() + " \"" + text->plainText() + "\"",
            Union(testsupport::DrawnLineBoxes(*text))};
}

class ShareCardFootTest : public testsupport::WorldTest,
                          public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadUiSceneData(CLIENT_ASSETS_DIR));
        BuildUiRoot(world.world());
        world.RunFrames(2);
    }
};

TEST_P(ShareCardFootTest, TheNameAndTheDateStandClear) {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(GetParam());
    ASSERT_NE(popup, nullptr);
    popup->Show();
    world.Settle(1);
    engine::GameObject* face = nullptr;
    for (toolkit::RectTransform* rt :
         popup->gameObject()->GetComponentsInChildren<toolkit::RectTransform>(true))
        if (rt->gameObject()->name() == "Card")
            face = rt->gameObject();
    ASSERT_NE(face, nullptr);
    const Rect card = toolkit::RectTransform::Of(face)->worldRect();
    auto* brand = face->Find("Brand") ? face->Find("Brand")->GetComponent<toolkit::Text>() : nullptr;
    auto* date = face->Find("Date") ? face->Find("Date")->GetComponent<toolkit::Text>() : nullptr;
    ASSERT_NE(brand, nullptr);
    ASSERT_NE(date, nullptr);
    // Dates of the cards' format, "MMM dd,\nyyyy", with wide and narrow months.
    for (const char* shown : {"May 28,\n2026", "Jul 11,\n2027"}) {
        SCOPED_TRACE(shown);
        date->set_text(shown);
        world.RunFrames(1);
        EXPECT_EQ(testsupport::DrawnLineBoxes(*date).size(), 2u);
        EXPECT_FALSE(testsupport::TextIsCut(*date));

        std::vector<Part> foot{InkOf(brand), InkOf(date)};
        if (engine::GameObject* never = face->Find("NeverShowAgain")) {
            for (auto* text : never->GetComponentsInChildren<toolkit::Text>())
                foot.push_back(InkOf(text));
            for (auto* image : never->GetComponentsInChildren<toolkit::Image>())
                foot.push_back({image->gameObject()->path(), image->rectTransform()->worldRect()});
        }
        for (const Part& part : foot)
            EXPECT_TRUE(Inside(part.box, card)) << part.name << " leaves the card";
        // Each part of the foot keeps its room from the others and from
        // every other text on the card.
        std::vector<Part> others;
        for (toolkit::Text* text : face->GetComponentsInChildren<toolkit::Text>())
            if (!text->plainText().empty())
                others.push_back(InkOf(text));
        for (const Part& part : {foot[0], foot[1]})
            for (const Part& other : others) {
                if (other.name == part.name)
                    continue;
                EXPECT_GE(Apart(part.box, other.box), kRoom) << part.name << " crowds " << other.name;
            }
        for (std::size_t i = 2; i < foot.size(); ++i)
            for (const Part& other : others) {
                if (other.name.rfind(face->Find("NeverShowAgain")->path(), 0) == 0)
                    continue;
                EXPECT_GE(Apart(foot[i].box, other.box), kRoom)
                    << foot[i].name << " crowds " << other.name;
            }
        for (const testsupport::LayoutViolation& v : testsupport::CheckLayout(popup->gameObject()))
            ADD_FAILURE() << v.path << " | " << v.kind << "    # " << v.detail;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, ShareCardFootTest,
                         testing::Values("ChallengeSharePopup", "TopicStatsSharePopup",
                                         "TopicGeneralStatsSharePopup", "GeneralStatsSharePopup"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
