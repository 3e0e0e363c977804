/*
 * Holds the one shared state object of the user manager and builds it with the random-opponent
 * placeholder already in place, both on first use and after a reset.
 */
#include "accounts/UserManagerState.h"

#include "data/BaseUserData.h"
#include "engine/StaticState.h"

namespace {

std::shared_ptr<BaseUserData> MakeRandomOpponent() {
    auto random = std::make_shared<BaseUserData>();
    random->name = "Random user";
    random->id = "random";
    random->username = "random_user";
    random->profile_picture = "random_opponent_texture.png";
    random->IsRandomOpponent = true;
    return random;
}

UserManagerState Fresh() {
    UserManagerState state;
    state.randomOpponent = MakeRandomOpponent();
    return state;
}

}  // namespace

UserManagerState& UserManagerState::Get() {
    static UserManagerState state = Fresh();
    // Assigns into the same object, so references obtained from Get stay valid.
    static engine::StaticReset reset{[] { state = Fresh(); }};
    return state;
}
