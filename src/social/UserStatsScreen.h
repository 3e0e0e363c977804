#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "data/LeaderboardUserData.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "match/CharacterScriptableData.h"
#include "ui/UIScreen.h"

class BaseUserData;
class CharacterController;
class FormatLabel;
class LeagueRankingController;
class MeanestFriendsController;
class OverallStatsController;
class RankingViewItem;
class TopicStatsData;
class TopicsPodium;
class TopicsStatsScrollAdapter;
class UserStatsPage;
class UserUIItem;
namespace toolkit {
class ScrollContentDecorator;
class UIButton;
class UIView;
}  // namespace toolkit

// The profile and statistics of one user, the player's own or another's: the
// avatar and names, the character, friends and fights, the world-rank medal,
// the league ranks, the best three topics, the meanest friends and a paged
// list of one card per topic. From here a game against the user starts, and
// the leaderboards, the history with the user, the character screen (own
// profile) and the games screens open.
class UserStatsScreen : public UIScreen {
public:
    using LeaderboardType = LeaderboardUserData::LeaderboardType;
    using StatsPtr = std::shared_ptr<TopicStatsData>;

    static constexpr const char* PLAY_TEXT = "Play";
    static constexpr const char* CHALLENGE_TEXT = "Challenge";
    static constexpr const char* STARTING_GAME_TEXT = "Starting\nthe game...";
    static constexpr double kViewsSeconds = 0.5;

    // Sets IsConcurrentWithScreens of the live statistics screen, so that the
    // next request opens it on top of the current screen.
    static void set_ShowAsConcurrentToScreen(bool value);

    // Button actions.
    void PlayOrChallenge();
    void Close();
    void FightHistory();
    void ChangeCharacter();
    void ShowLeaderboard();

    // The widgets' callbacks.
    void TopicStatsDetailsClicked(StatsPtr data);
    void TopicStatsPlayClicked(StatsPtr data);
    void TopicLeaderboardSelected(StatsPtr data, LeaderboardType type);
    void RankingItemLeaderboardSelected(LeaderboardType type);
    void TryLoadNextStatsDataPageForUI();

    void LoadStatsData(int page);
    void LoadBaseStatsData() { LoadStatsData(1); }
    bool TryLoadNextStatsDataPage();

    // For inspection.
    const std::shared_ptr<BaseUserData>& selectedUser() const { return _selectedUser; }
    const std::shared_ptr<UserStatsPage>& statsPage() const { return _statsPage; }

    // Scene values.
    engine::Ref<UserUIItem> _userUiItem;
    engine::Ref<FormatLabel> _medalLabel;
    engine::Ref<OverallStatsController> _overallStats;
    engine::Ref<MeanestFriendsController> _meanestFriends;
    engine::Ref<RankingViewItem> _generalRakingItem;
    engine::Ref<LeagueRankingController> _leagueRanking;
    engine::Ref<TopicsPodium> _topicsPodium;
    engine::Ref<TopicsStatsScrollAdapter> _topicsStatsScrollAdapter;
    engine::Ref<toolkit::UIView> _headerButtonUiView;
    engine::Ref<toolkit::UIView> _characterUiView;
    engine::Ref<toolkit::UIView> _userItemUIView;
    engine::Ref<toolkit::UIView> _medalUiView;
    engine::Ref<toolkit::ScrollContentDecorator> _contentDecorator;
    engine::Ref<CharacterController> _character;
    engine::Ref<toolkit::UIButton> _playButton;
    engine::Ref<toolkit::UIButton> _historyButton;
    engine::Ref<toolkit::UIButton> _changeCharacterButton;

protected:
    void Start() override;
    void OnDestroy() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    bool IsPlayerShown() const;
    void UpdateContent();
    void UserDataUpdated();
    void OnUserTextureReady(engine::TexturePtr texture);
    void CharacterChanged(CharacterAsset asset);
    void OpponentSelected(std::shared_ptr<BaseUserData> data);
    void LoadMeanestFriends();
    void RefreshPlayerRecord();
    void MeanestFriendsAnswered(const std::string& userId, ServerResponse answer);
    void StatsAnswered(const std::string& userId, ServerResponse answer);
    void ApplyStatsPage(std::shared_ptr<UserStatsPage> page);
    void RefreshLayout();
    void StartNewGame();
    void GameStartResponse(InternalResponse response);
    void HideAllUIViews(bool instant = false);
    void Dispose();
    void SendDesignEvent(const std::string& parts);
    void Unsubscribe();
    void ShowGamesScreenAfterPlay();
    void ShowFriendGamesAfterChallenge();
    void CloseAfterHide();
    void ShowChallengeAfterStart();

    engine::Routine ReloadRoutine();
    engine::Routine HideRoutine(void (UserStatsScreen::*onComplete)());

    std::shared_ptr<BaseUserData> _selectedUser;
    std::shared_ptr<UserStatsPage> _statsPage;
    std::string _selectedTopicId;
    bool _hiding = false;
};
