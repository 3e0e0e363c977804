#pragma once

#include <functional>
#include <memory>

#include "data/GameData.h"
#include "engine/Component.h"

class CharacterController;
class HistoryTopicUIItem;
class UserUIItem;

// One game row of the games lists: the topic tile, the opponent's avatar and
// name, the opponent's character, and the actions of the row's kind. The row
// only shows the game and raises its actions; the screen that wired them
// carries them out.
class TurnUIItem : public engine::Component {
public:
    using ItemSelected = std::function<void(std::shared_ptr<GameData>)>;

    // Scene values.
    engine::Ref<HistoryTopicUIItem> _historyTopicUiItem;
    engine::Ref<UserUIItem> _userUiItem;
    engine::Ref<CharacterController> _characterController;

    ItemSelected PlaySelectDelegate;
    ItemSelected ReplaySelectDelegate;
    ItemSelected NudgeSelectDelegate;
    ItemSelected DeclineSelectDelegate;
    ItemSelected AcceptAndPlaySelectDelegate;

    void SetData(std::shared_ptr<GameData> game);
    virtual void Dispose();
    const std::shared_ptr<GameData>& data() const { return _data; }
    void ClearDelegates();
    // Hands a row the five actions of its owner (a block or a list).
    template <typename Owner>
    void CopyDelegatesFrom(const Owner& owner) {
        PlaySelectDelegate = owner.PlaySelectDelegate;
        ReplaySelectDelegate = owner.ReplaySelectDelegate;
        NudgeSelectDelegate = owner.NudgeSelectDelegate;
        DeclineSelectDelegate = owner.DeclineSelectDelegate;
        AcceptAndPlaySelectDelegate = owner.AcceptAndPlaySelectDelegate;
    }

    // The row's buttons (bound on the row templates).
    void PlayClicked();
    void ReplayClicked();
    void NudgeClicked();
    void DeclineClicked();
    void AcceptClicked();

    // Shows _data; the kinds add their own parts.
    virtual void UpdateView();

protected:
    std::shared_ptr<GameData> _data;

private:
    void Raise(const ItemSelected& action) const;
};
