#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "data/TournamentData.h"
#include "economy/AdsManager.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "toolkit/Sprite.h"
#include "ui/UIScreen.h"

class BaseUserData;
class BotSelectionPopup;
class CurrenciesData;
class FormatLabel;
class TopicUIItem;
class TournamentLeaderboardPage;
class TournamentScrollAdapter;
class TournamentTopUserUIItem;
class UserFullData;
class UserUIItem;
class DateTimeTimer;
namespace engine {
class Component;
class GameObject;
}  // namespace engine
namespace toolkit {
class ScrollRect;
class Text;
class UIButton;
class UIProgressor;
class UIView;
}  // namespace toolkit

// The tournament running now: its topic, the player's games, a countdown to
// its end and its leaderboard (three cards, then a list) with the player's
// own rank, points and expected prize. A game against a bot is entered by
// paying the fee or by watching a video that earns it; the server decides
// everything else.
class TournamentScreen : public UIScreen {
public:
    enum class EntryMethod { Ads = 0, Coins = 1 };

    static constexpr int ENTRY_FEE = 50;
    static constexpr const char* LOADING_MESSAGE = "Loading data...";
    static constexpr const char* LOADING_AD_MESSAGE = "Loading ad...";
    static constexpr const char* BOT_POPUP_TEMPLATE = "BotSelectionPopup";

    // The tournament shown: handed over by the opener, replaced by the
    // server's answer on every show, cleared once the screen has hidden.
    static std::shared_ptr<::TournamentData> TournamentData;

    // Bound to the screen's buttons.
    void PayAndPlay();
    void WatchAndPlay();
    void Back();

    void LoadTournamentData();
    void LoadLeaderboardPage(int page);
    void BotSelected(std::shared_ptr<BaseUserData> bot);
    void ShowRewardedAd();
    void StartTournamentGame();

    const std::shared_ptr<TournamentLeaderboardPage>& leaderboardPage() const {
        return _leaderboardPage;
    }
    EntryMethod entryMethod() const { return _entryMethod; }
    bool adRewarded() const { return _adRewarded; }
    BotSelectionPopup* botSelectionPopup() const;

    // Scene values.
    std::array<engine::Ref<TournamentTopUserUIItem>, 3> _topUserUIItems;
    engine::Ref<toolkit::UIView> _trophyUIView;
    engine::Ref<toolkit::UIView> _timerUIView;
    engine::Ref<DateTimeTimer> _timer;
    engine::Ref<TopicUIItem> _topicUIItem;
    std::vector<engine::Ref<engine::GameObject>> _leaderboardObjects;
    std::vector<engine::Ref<engine::Component>> _layoutGroups;
    std::vector<engine::Ref<engine::Component>> _fitters;
    engine::Ref<TournamentScrollAdapter> _leaderboardScrollAdapter;
    engine::Ref<FormatLabel> _rewardLabel;
    engine::Ref<FormatLabel> _playerRankLabel;
    engine::Ref<FormatLabel> _progressLabel;
    engine::Ref<toolkit::Text> _pointsLabel;
    engine::Ref<toolkit::UIProgressor> _progressor;
    engine::Ref<toolkit::UIButton> _watchAndPlayButton;
    engine::Ref<toolkit::UIButton> _payAndPlayButton;
    engine::Ref<UserUIItem> _userUiItem;
    engine::Ref<toolkit::ScrollRect> _screenScroll;
    toolkit::SpritePtr _coinsIcon;

protected:
    void Start() override;
    void OnDestroy() override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    void TournamentDataLoaded(int visit, ServerResponse answer);
    void UpdateView();
    void SetEntryOpen(bool open);
    void TournamentEnded();
    // A page asked for in an earlier visit, or after the hide began, is not merged.
    void LeaderboardPageLoaded(int visit, ServerResponse answer);
    void ApplyLeaderboardPage(std::shared_ptr<TournamentLeaderboardPage> page);
    void UpdateLeaderboardView();
    engine::Routine RebuildLayout();
    void ControlSubScroller(engine::Vector2 position);
    void SetLeaderboardObjectsActive(bool active);
    void SetLeaderboardListActive(bool active);

    void ShowBotPopup();
    void BotOpponentAnalyticsEventCalled(std::string event);
    void ShowFreeCoinsPopup();
    void RewardedAdCompleted(AdsManager::AdResult result);
    void PlayerCurrenciesUpdated(std::shared_ptr<CurrenciesData> wallet);
    void MarkLastRewardedMessageUsed();
    void GameStartResponse(InternalResponse response);
    void ShowNoQuestionSetsPopup();
    void ShowNotEnoughCoinsPopup(const InternalResponse& response);
    void SubscribeRewardedAd();
    void UnsubscribeRewardedAd();
    void SubscribeWallet();
    void UnsubscribeWallet();
    void SubscribeScroll();
    void UnsubscribeScroll();
    void SendDesignEvent(const std::string& suffix);
    bool WalletHoldsFee() const;
    void Dispose();

    bool _adRewarded = false;
    AdsManager::AdResult _adResult = AdsManager::AdResult::Undefined;
    std::shared_ptr<BaseUserData> _selectedBotData;
    EntryMethod _entryMethod = EntryMethod::Coins;
    std::shared_ptr<TournamentLeaderboardPage> _leaderboardPage;
    engine::Ref<BotSelectionPopup> _botSelectionPopup;

    // From the start of a hide to the next show: answers then are stale.
    bool _hiding = false;
    int _visit = 0;
    bool _adSubscribed = false;
    bool _scrollSubscribed = false;
    // The wallet whose updates are followed, so the right one is left again.
    std::weak_ptr<UserFullData> _walletOwner;
};
