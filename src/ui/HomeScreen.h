#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "api/InternalResponse.h"
#include "api/ServerResponse.h"
#include "data/BaseUserData.h"
#include "data/CurrenciesData.h"
#include "data/ScoreData.h"
#include "data/UserFullData.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "match/CharacterScriptableData.h"
#include "ui/UIScreen.h"

namespace toolkit {
class ParticleSystem;
class RawImage;
class Text;
}  // namespace toolkit

class Badge;
class DashboardData;
class CharacterController;
class DetailedUserUIItem;
class GameData;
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
    static constexpr const char* kPlayNowPopupTemplate = "PlayNowPopup";
    static constexpr const char* kCheckingGamesText = "Checking active games...";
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
    // Resumes the game stored as the one in progress, on the screen its
    // state calls for; forgets it when the server no longer has it.
    void TryLoadOngoingGame();
    // The character view wears the user's character and idles.
    void UpdateCharacter(const std::shared_ptr<BaseUserData>& userData);
    void ResetInteraction() { tapGuard_ = false; }
    bool tapGuard() const { return tapGuard_; }

    // Entry buttons.
    void OpenPlayGameScreen();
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
    // Another part of the app changed the stored dashboard (the count of
    // games awaiting the player's turn after a challenge came or went).
    void DashboardUpdated(DashboardData* data);
    void CharacterScreenClosed();
    void OnCharacterChange(CharacterAsset asset);

    // Scene values.
    engine::Ref<DetailedUserUIItem> playerCard;
    engine::Ref<toolkit::Text> winsLabel;
    engine::Ref<toolkit::Text> lossesLabel;
    engine::Ref<toolkit::Text> leaguePointsLabel;
    // Shows the background of the player's character.
    engine::Ref<toolkit::RawImage> backgroundImage;
    engine::Ref<CharacterController> characterView;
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
    // The badges follow the stored dashboard between visits, not only the
    // answers this screen asked for; null stops following.
    void FollowDashboard(const std::shared_ptr<DashboardData>& dashboard);
    void SubscribePlayer(const std::shared_ptr<UserFullData>& player);
    void UnsubscribePlayer();
    void ClearStatLabels();
    void PlayParticleSystems(bool play);
    void ShowConnectionsRewardPopup();
    // The first-game popups or the friend reward, whichever this arrival is for.
    void ShowArrivalPopup(const std::shared_ptr<UserFullData>& player);
    void ShowFirstGamePopup(const std::shared_ptr<UserFullData>& player);
    void ShowFirstPostGamePopup();
    void FirstPostGameRosterArrived(bool hasCharacters);
    void OngoingGameAnswered(InternalResponse response);
    engine::Routine ResumeWhenSettled(const std::type_info* screen);
    // The screen that resumes a game in this state; null for none.
    static const std::type_info* ScreenForOngoingGame(const GameData& game);
    void SubscribeCharacterScreen(bool subscribe);
    // Whether home still shows the visit of this number.
    bool IsVisitOn(int visit);

    bool tapGuard_ = false;
    // Counts the shows: what home puts up on arrival belongs to the visit
    // that asked for it, not to a later one or another screen.
    int visit_ = 0;
    engine::RoutineHandle guardRoutine_;
    std::weak_ptr<UserFullData> subscribedPlayer_;
    std::weak_ptr<DashboardData> followedDashboard_;
    bool listening_ = false;
    bool characterScreenListening_ = false;
    bool characterListening_ = false;
};
