#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/LeaderboardUserData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Texture.h"

class GlowAnimator;
class MeasurementDeviceController;
class RankingViewItem;
class SmartScreenshotMaker;
class TopicData;
class TopicStatsData;
class TopicUIItem;

namespace toolkit {
class Text;
class UIButton;
}  // namespace toolkit

// The statistics card of one topic: the tile, the topic's title, the gauge of
// correct answers, the three ranks and a play button that glows while the
// topic can be played. The gauge animates once per record.
class TopicStatsUIItem : public engine::Component {
public:
    using LeaderboardType = LeaderboardUserData::LeaderboardType;
    using TopicStatsSelectDelegate = std::function<void(std::shared_ptr<TopicStatsData>)>;
    using TopicLeaderboardSelectedDelegate =
        std::function<void(std::shared_ptr<TopicStatsData>, LeaderboardType)>;

    static constexpr const char* PLAY_NOW_TEXT = "Play now";
    static constexpr const char* CHALLENGE_TEXT = "Challenge";

    void SetData(std::shared_ptr<TopicStatsData> data, bool isPlayerStats);
    void UpdateView();
    const std::string& InitialCorrectAnswerText();
    void Dispose();

    // Button actions.
    void PlayClickHandler();
    void DetailsClickHandler();
    void ShareClickHandler();
    void CaptureScreenShot(std::function<void(engine::TexturePtr)> onComplete);

    // Scene values.
    engine::Ref<TopicUIItem> _topicUiItem;
    engine::Ref<toolkit::Text> _topicTitleLabel;
    engine::Ref<toolkit::Text> _correctAnswersPercentageLabel;
    engine::Ref<MeasurementDeviceController> _measurementDevice;
    engine::Ref<RankingViewItem> _rankingItem;
    engine::Ref<toolkit::UIButton> _playButton;
    engine::Ref<SmartScreenshotMaker> _smartScreenshotMaker;
    engine::Ref<GlowAnimator> _playButtonGlow;
    bool _isPlayerStats = false;

    std::shared_ptr<TopicStatsData> Data;
    TopicStatsSelectDelegate PlayClickedDelegate;
    TopicStatsSelectDelegate DetailsClickedDelegate;
    TopicLeaderboardSelectedDelegate TopicLeaderboardClickedDelegate;

    const std::shared_ptr<TopicData>& topicData() const { return _topicData; }

protected:
    void Awake() override;
    // Topic records outlive cards: a destroyed card leaves no handler on them.
    void OnDestroy() override;

private:
    void TopicDataInitialized();
    void DetachFromTopic();

    std::string _initialCorrectAnswerText;
    bool _templateCaptured = false;
    std::shared_ptr<TopicData> _topicData;
};
