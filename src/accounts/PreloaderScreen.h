#pragma once

#include "accounts/UserManager.h"
#include "api/InternalResponse.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "toolkit/Tween.h"
#include "ui/UIScreen.h"

namespace toolkit {
class UIProgressor;
class UIView;
}  // namespace toolkit

// The first screen, and the one the app root returns to after an
// authorization error. It waits for the social-login client, tries the
// silent sign-in while its bar follows the loading after sign-in, and routes
// to the home screen, or (nothing to sign in with, or a failed attempt) to
// the tutorial or the sign-in choice.
class PreloaderScreen : public UIScreen {
public:
    static constexpr double kCountdownSeconds = 2.0;
    static constexpr const char* CACHED_CREDENTIALS_EVENT = "login_screen:login:cached_credentials";

    // Scene values.
    engine::Ref<toolkit::UIView> _loader;
    engine::Ref<toolkit::UIProgressor> _progressor;

    // The bar's current progress, 0..1.
    float progress() const;

    void LoadProgress(bool hasDefaultLogin);
    void AuthenticationAttemptCompleted(UserManager::LoginType type,
                                        InternalResponse internalResponse);
    void UpdateDependenciesLoadingProgress(float progress);

protected:
    void Start() override;
    void ShowStarted() override;
    void HideStarted() override;

private:
    engine::Routine WaitForFB();
    engine::Routine OpenHomeAfter(double seconds);
    void OpenHome();
    void CountdownCompleted();
    void RetrySilentSignIn();
    void Subscribe();
    void Unsubscribe();

    toolkit::TweenPtr countdown_;
    engine::RoutineHandle waitForFB_;
};
