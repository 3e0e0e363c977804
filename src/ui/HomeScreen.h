#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/ServerResponse.h"
#include "data/CurrenciesData.h"
#include "data/ScoreData.h"
#include "data/UserFullData.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIScreen.h"

namespace toolkit {
class ParticleSystem;
class RawImage;
class Text;
}  // namespace toolkit

class Badge;
class DetailedUserUIItem;
class HomeScreenButtonsController;
class NotificationUIItem;

// The dashboard the player lands on after sign-in: the player card, the score
// and league points, the home tiles and badges and the entry buttons. Every
// show fetches the dashboard and then decides what the player sees first.
class HomeScreen : public UIScreen {
public:
    using Action = std::function<void()>;

    static constexpr const char* MustShowConnectionsRewardKey =
        "must_show_connections_reward_popup";
    static constexpr const char* kRewardPopupTemplate = "FreeCoinsHighPopup";
    static constexpr float kTapGuardSeconds = 1.0f;
    // More coins than this at a new player's first arrival mean friends were
    // connected through Facebook.
    static constexpr int kConnectionsRewardCoinsThreshold = 300;

    // Kept in the preference store as 1 or 0.
    static bool MustShowConnectionsRewardPopup();
    static void set_MustShowConnectionsRewardPopup(bool value);

    void UpdateDashboard(Action onComplete);
    void OnUserTurnsCountChange(int count);
    void DefinePopupsBehaviour();
    void ResetInteraction() { tapGuard_ = false; }
    bool tapGuard() const { return tapGuard_; }

    // Entry buttons.
    void OpenChat();
    void OpenCharactersScreen();
    void OpenMissions();
    void ShowSettings();
    void OpenCoinsShop();
    void OpenFiftyFiftiesShop();
    void OpenTimeExtensionsShop();
    void OpenDailyChallenge();
    void OpenTournament();
    void ShowChallengeScreen();
    void TestOpenLeaderboardScreen();
    void TestSymButtonsClick();
    void TestSymButtonsClickDelay();
    void TestSymButtonsClickDelay2();

    // Event handlers.
    void UserAuthChanged(std::shared_ptr<UserFullData> data, bool logged);
    void ScoreUpdated(std::shared_ptr<ScoreData> data);
    void CurrenciesUpdated(std::shared_ptr<CurrenciesData> data);
    void CharacterScreenClosed();

    // Scene values.
    engine::Ref<DetailedUserUIItem> playerCard;
    engine::Ref<toolkit::Text> winsLabel;
    engine::Ref<toolkit::Text> lossesLabel;
    engine::Ref<toolkit::Text> leaguePointsLabel;
    engine::Ref<toolkit::ParticleSystem> statsParticles;
    engine::Ref<toolkit::ParticleSystem> whiteSparkles;
    engine::Ref<Badge> homeGamesBadge;
    engine::Ref<Badge> navigationGamesBadge;
    engine::Ref<HomeScreenButtonsController> tilesController;
    engine::Ref<NotificationUIItem> chatBadge;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void ShowStarted() override;
    void ShowCompleted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    // False while an earlier guarded tap is still fresh; else sets the guard.
    bool TakeTapGuard();
    engine::Routine ResetInteractionLater();
    engine::Routine OpenChatAfter(float seconds);
    template <typename Screen>
    void Open();
    void OpenShop(VirtualGoodsManager::IAPType tab);
    void DashboardAnswered(const ServerResponse& response, const Action& onComplete);
    void SubscribePlayer(const std::shared_ptr<UserFullData>& player);
    void UnsubscribePlayer();
    void ClearStatLabels();
    void PlayParticleSystems(bool play);
    void ShowConnectionsRewardPopup();
    std::string PopupAnalyticsName(const std::string& templateName);
    void SubscribeCharacterScreen(bool subscribe);

    bool tapGuard_ = false;
    engine::RoutineHandle guardRoutine_;
    std::weak_ptr<UserFullData> subscribedPlayer_;
    bool listening_ = false;
    bool characterScreenListening_ = false;
};
