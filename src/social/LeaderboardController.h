#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class LeaderboardScrollAdapter;
class LeaderboardUIItem;
class LeaderboardUserData;

// A leaderboard's rows: the player's own row, fixed, and the list of ranked
// rows below it.
class LeaderboardController : public engine::Component {
public:
    void SetData(const std::vector<std::shared_ptr<LeaderboardUserData>>& items,
                 std::shared_ptr<LeaderboardUserData> playerData);
    // Moves the list to its top.
    void ResetScrollPosition();
    void Dispose();

    LeaderboardScrollAdapter* Adapter() const;

    // Scene values.
    engine::Ref<LeaderboardScrollAdapter> _leaderboardScrollAdapter;
    engine::Ref<LeaderboardUIItem> _playerUiItem;

protected:
    void Start() override;
};
