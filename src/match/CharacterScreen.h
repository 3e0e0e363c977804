#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/InternalResponse.h"
#include "data/CharacterData.h"
#include "economy/AdsManager.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "ui/UIScreen.h"

namespace toolkit {
class RawImage;
class ScrollRect;
class SpriteAtlas;
class Text;
class UIPopup;
class UIView;
}  // namespace toolkit
class BaseCharacterPreviewUIItem;
class CharacterController;

// The character gallery: a grid of the roster under a large view of one
// character on its background, with its name, description and price. The
// Select button keeps the player's character, selects an unlocked one or
// unlocks a locked one with coins and selects it; short of coins it offers
// the not-enough-coins popup. Leaving without a change offers, once a run, a
// rewarded video for coins.
class CharacterScreen : public UIScreen {
public:
    // Raised when the screen starts to hide.
    static engine::Event<> OnScreenHideStart;

    // Scene values.
    engine::Ref<toolkit::UIView> _priceUiView;
    engine::Ref<toolkit::UIView> _selectButtonUiView;
    engine::Ref<toolkit::UIView> _textBarUiView;
    engine::Ref<toolkit::UIView> _characterNameUiView;
    engine::Ref<toolkit::UIView> _characterInfoUiView;
    engine::Ref<toolkit::UIView> _unlockBadgeUIView;
    float _characterSwitchAnimationDuration = 0.5f;
    float _previewsShowInterval = 0.075f;
    std::shared_ptr<toolkit::SpriteAtlas> _previewsAtlas;
    engine::Ref<toolkit::RawImage> _mainBgRawImage;
    engine::Ref<toolkit::RawImage> _newBgRawImage;
    engine::Ref<toolkit::Text> _characterNameLabel;
    engine::Ref<toolkit::Text> _priceLabel;
    engine::Ref<toolkit::Text> _selectButtonLabel;
    engine::Ref<toolkit::Text> _characterInfoLabel;
    engine::Ref<toolkit::UIView> _spotlightUIView;
    engine::Ref<toolkit::ScrollRect> _scroll;
    std::shared_ptr<engine::Prefab> _characterPreviewTemplate;
    std::shared_ptr<engine::Prefab> _baseCharacterPreviewTemplate;
    engine::Ref<CharacterController> _character;
    // Developer switch: every unlock counts as short of coins.
    bool _forceShowNotEnoughCurrencyPopup = false;

    // The controls.
    void SelectOrUnlockCharacter();
    void Back();
    void TryToClose();
    void OpenPlayGameScreen();
    void UnlockWithBundle();
    void PreviewItemSelected(BaseCharacterPreviewUIItem* cell);

    const std::shared_ptr<CharacterData>& previewCharacterData() const {
        return _previewCharacterData;
    }
    std::vector<BaseCharacterPreviewUIItem*> characterPreviews() const;
    bool hasChanges() const { return _hasChanges; }

protected:
    void Awake() override;
    void Start() override;
    void ShowStarted() override;
    void HideStarted() override;
    void HideCompleted() override;

private:
    engine::Vector3 InitialContainerLocalPosition();
    engine::Vector3 OffstagePosition();
    void BuildGrid(const std::vector<std::shared_ptr<CharacterData>>& roster);
    engine::Routine AppearanceRoutine();
    engine::Routine SwitchCharacterRoutine(std::shared_ptr<CharacterData> entry);
    engine::Routine HidingRoutine();
    void ShowPreview(const std::shared_ptr<CharacterData>& entry);
    void FadeInBackground(engine::TexturePtr picture);
    void StartHiding();

    void ShowNotEnoughCurrencyPopup();
    void ShopInitialized(InternalResponse response);
    void SubscribeShopInitialized(bool subscribe);
    void SelectCharacter(std::shared_ptr<CharacterData> entry);
    void SelectAnswered(std::shared_ptr<CharacterData> entry, const InternalResponse& response);
    void UnlockCharacter(std::shared_ptr<CharacterData> entry);
    void UnlockAnswered(std::shared_ptr<CharacterData> entry, const InternalResponse& response);
    void ShowRequestError(const InternalResponse& response, std::function<void()> retry);
    void ShowNotEnoughCoinsNotice();
    void ShowFreeCoinsPopup();
    void ShowRewardedVideo();
    void RewardedAdStateChanged(AdsManager::AdResult result);
    void SendDesignEvent(const std::string& action, const std::string& slug = "");
    int CoinsBalance() const;

    std::vector<std::shared_ptr<CharacterData>> _characterDatas;
    float _characterOffsetPosX = 0;
    engine::Ref<toolkit::UIPopup> _freeCoinsPopup;
    bool _hasShownWatchAdPopup = false;
    engine::Vector3 _initialContainerLocalPositionInternal{};
    std::shared_ptr<CharacterData> _previewCharacterData;
    std::string _initialPriceText;
    bool _hasChanges = false;
    bool _showRewardedAdClicked = false;
    std::vector<engine::Ref<BaseCharacterPreviewUIItem>> _characterPreviews;
    bool _hiding = false;
};
