/*
 * Runs the character gallery. Showing it loads the roster, fills a grid of pooled cells and slides
 * the selected character in; tapping a cell switches the stage to that cell's character, which
 * then becomes the target of the select button. That button keeps, selects, buys or reports
 * missing coins, and a successful selection leads to closing, which may first offer a rewarded
 * video. The slow steps are coroutines and callbacks sharing the previewed entry and the hiding
 * flag, and callbacks test that the screen still exists before they use it.
 */
#include "match/CharacterScreen.h"

#include "accounts/UserManager.h"
#include "core/ObjectPool.h"
#include "data/CurrenciesData.h"
#include "data/UserFullData.h"
#include "device/GameplayAnalytics.h"
#include "device/Services.h"
#include "economy/NotEnoughCurrencyPopup.h"
#include "economy/ShopScreen.h"
#include "economy/VirtualGoodsManager.h"
#include "engine/Application.h"
#include "engine/CompositeFormat.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "game/GamesScreen.h"
#include "match/BaseCharacterPreviewUIItem.h"
#include "match/CharacterAssetManager.h"
#include "match/CharacterController.h"
#include "match/CharactersManager.h"
#include "toolkit/Canvas.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/ScrollRect.h"
#include "toolkit/SpriteAtlas.h"
#include "toolkit/Text.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIPopup.h"
#include "toolkit/UIView.h"
#include "toolkit/WidgetTweens.h"
#include "ui/GlobalUIManager.h"
#include "ui/ProgressUIManager.h"
#include "ui/UIPopupExtensions.h"

engine::Event<> CharacterScreen::OnScreenHideStart;

namespace {

// The event is static and outlives each screen, so its handlers are dropped whenever static state
// is reset.
engine::StaticReset reset{[] { CharacterScreen::OnScreenHideStart.Clear(); }};

constexpr int kColumns = 3;
constexpr float kOffsetShareOfCanvas = 0.7f;
constexpr float kTextsPause = 0.5f;
constexpr float kCellsPause = 1;
constexpr float kBackgroundFade = 0.5f;
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};
constexpr engine::Color kClearWhite{1, 1, 1, 0};

constexpr const char* kNotEnoughCurrencyTemplate = "NotEnoughCurrencyPopup";
constexpr const char* kNoticeTemplate = "OneOptionWithClosePopup";
constexpr const char* kFreeCoinsTemplate = "FreeCoinsPopup";
constexpr const char* kNoAdTemplate = "OneOptionNoSubtitleShortPopup";

void ShowOverlay(const std::string& message) {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->ShowInfinite(message);
}

void HideOverlay() {
    if (ProgressUIManager* overlay = ProgressUIManager::Instance())
        overlay->Hide();
}

void ShowView(const engine::Ref<toolkit::UIView>& view) {
    if (view)
        view->Show(false);
}

void HideView(const engine::Ref<toolkit::UIView>& view) {
    if (view)
        view->Hide(false);
}

void SetText(const engine::Ref<toolkit::Text>& label, const std::string& text) {
    if (label)
        label->set_text(text);
}

}  // namespace

// ---- life cycle ------------------------------------------------------------------------

void CharacterScreen::Awake() {
    UIScreen::Awake();
    if (_newBgRawImage) {
        _newBgRawImage->set_texture(nullptr);
        _newBgRawImage->set_enabled(false);
    }
    // The width is taken from the root canvas, since a nested one may be narrower than the display
    // area. With a root 1000 units wide the character stands 700 units to the left when offstage.
    // Without a canvas the offset is 0 and the slides do not move it.
    auto* canvas = gameObject()->GetComponentInParent<toolkit::Canvas>();
    toolkit::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    auto* rootRect = root ? root->gameObject()->GetComponent<toolkit::RectTransform>() : nullptr;
    _characterOffsetPosX = rootRect ? kOffsetShareOfCanvas * rootRect->rect().width : 0;
}

void CharacterScreen::Start() {
    UIScreen::Start();
    if (_priceLabel)
        _initialPriceText = _priceLabel->text();
}

void CharacterScreen::ShowStarted() {
    UIScreen::ShowStarted();
    _hasChanges = false;
    _hiding = false;
    // Starting offstage makes the first switch skip its departure half, which runs only when the
    // character stands at its home position.
    if (_character)
        _character->gameObject()->transform().set_localPosition(OffstagePosition());
    if (_mainBgRawImage) {
        const CharacterAsset& current = CharacterAssetManager::CurrentCharacterAsset;
        _mainBgRawImage->set_texture(current ? current->BgTexture.get() : nullptr);
    }
    if (_scroll)
        _scroll->set_verticalNormalizedPosition(1);
    // The roster may arrive after this call has returned, so the callback holds a reference it can
    // test instead of a bare this.
    const engine::Ref<CharacterScreen> self(this);
    CharactersManager::GetCharactersDatas(
        [self](CharactersManager::CharacterListPtr roster) {
            // A roster that arrives after the gallery began to hide is dropped.
            if (!self || self->_hiding || !self->IsVisible())
                return;
            if (!roster)
                self->DebugLog("The roster could not be loaded; the gallery stays empty.");
            // A null roster becomes an empty list, and BuildGrid still lays out one row of empty
            // places for it.
            self->BuildGrid(roster ? *roster : CharactersManager::CharacterList{});
        },
        false);
}

void CharacterScreen::HideStarted() {
    UIScreen::HideStarted();
    // Also covers a hide that did not come through StartHiding, so that a late roster is still
    // dropped and StartHiding does nothing more.
    _hiding = true;
    SubscribeShopInitialized(false);
    AdsManager::OnRewardedAdStateChange -= engine::Delegate<AdsManager::AdResult>::Bind(
        this, &CharacterScreen::RewardedAdStateChanged);
    OnScreenHideStart();
}

// The cells are given back only now, so they stay in place during the hide animation.
void CharacterScreen::HideCompleted() {
    UIScreen::HideCompleted();
    for (const engine::Ref<BaseCharacterPreviewUIItem>& cell : _characterPreviews) {
        if (!cell)
            continue;
        // Unsubscribed before the cell goes back to the pool; otherwise a reused cell would still
        // report its taps to this screen, and a second subscription would be added the next time
        // the grid is built.
        cell->OnSelect -= engine::Delegate<BaseCharacterPreviewUIItem*>::Bind(
            this, &CharacterScreen::PreviewItemSelected);
        cell->Dispose();
        ObjectPool::Destroy(cell->gameObject());
    }
    _characterPreviews.clear();
    _characterDatas.clear();
    if (_mainBgRawImage)
        _mainBgRawImage->set_texture(nullptr);
    // Lifts the block of a switch that had not yet reached its own UnblockInput when the screen
    // went away.
    ProgressUIManager::UnblockInput();
}

std::vector<BaseCharacterPreviewUIItem*> CharacterScreen::characterPreviews() const {
    std::vector<BaseCharacterPreviewUIItem*> cells;
    for (const engine::Ref<BaseCharacterPreviewUIItem>& cell : _characterPreviews)
        if (cell)
            cells.push_back(cell.get());
    return cells;
}

// ---- the character's stage -------------------------------------------------------------

// Recorded on first use, before the screen first moves the character, so
// that it is the place the layout gave the character.
engine::Vector3 CharacterScreen::InitialContainerLocalPosition() {
    if (_initialContainerLocalPositionInternal == engine::Vector3{} && _character)
        _initialContainerLocalPositionInternal = _character->gameObject()->transform().localPosition();
    return _initialContainerLocalPositionInternal;
}

// Same height and depth as home, only moved left. With home x at 20 and an offset of 700 the
// result is x -680.
engine::Vector3 CharacterScreen::OffstagePosition() {
    engine::Vector3 position = InitialContainerLocalPosition();
    position.x -= _characterOffsetPosX;
    return position;
}

void CharacterScreen::BuildGrid(const std::vector<std::shared_ptr<CharacterData>>& roster) {
    _characterDatas.assign(roster.begin(), roster.end());
    // Null entries stand for empty places. They fill up the last row and add one whole empty row:
    // 7 characters leave a remainder of 1, so 2 + 3 = 5 places are added and the grid holds 12; 6
    // characters get just the 3 extra, for 9.
    const std::size_t remainder = _characterDatas.size() % kColumns;
    const std::size_t emptyPlaces = (remainder == 0 ? 0 : kColumns - remainder) + kColumns;
    _characterDatas.insert(_characterDatas.end(), emptyPlaces, nullptr);

    engine::GameObject* content =
        _scroll && _scroll->content() ? _scroll->content()->gameObject() : gameObject();
    for (const std::shared_ptr<CharacterData>& entry : _characterDatas) {
        // Empty places use the plain template, which has no name or badges to fill.
        const std::shared_ptr<engine::Prefab>& original =
            entry ? _characterPreviewTemplate : _baseCharacterPreviewTemplate;
        if (!original)
            continue;
        engine::GameObject* copy = ObjectPool::Instantiate(*original, {}, 0, content);
        auto* cell = copy ? copy->GetComponent<BaseCharacterPreviewUIItem>() : nullptr;
        if (cell == nullptr)
            continue;
        copy->transform().set_localScale(engine::Vector3::one());
        cell->OnSelect += engine::Delegate<BaseCharacterPreviewUIItem*>::Bind(
            this, &CharacterScreen::PreviewItemSelected);
        // Added in roster order, because AppearanceRoutine pairs the cell at index i with the
        // entry at index i.
        _characterPreviews.emplace_back(cell);
    }
    // The two routines run side by side: the cells appear while the selected character slides in.
    StartRoutine(AppearanceRoutine());
    StartRoutine(SwitchCharacterRoutine(CharactersManager::SelectedCharacterData));
}

// Fills every cell first, then reveals them one after another, so no cell is shown before its
// picture is set.
engine::Routine CharacterScreen::AppearanceRoutine() {
    for (std::size_t i = 0; i < _characterPreviews.size() && i < _characterDatas.size(); ++i) {
        const std::shared_ptr<CharacterData>& entry = _characterDatas[i];
        std::string sprite = "locked";
        // Free or unlocked characters use the sprite named by their slug, others the same name
        // with a prefix: slug "ninja", not unlocked and priced 50, gives "locked_ninja". An empty
        // place keeps plain "locked".
        if (entry)
            sprite = entry->unlocked || entry->price_coins <= 0 ? entry->slug : "locked_" + entry->slug;
        if (_characterPreviews[i])
            _characterPreviews[i]->SetData(_previewsAtlas ? _previewsAtlas->GetSprite(sprite) : nullptr,
                                           entry);
    }
    co_await engine::WaitForSecondsRealtime{kCellsPause};
    // The size is read again on each pass because HideCompleted may empty the list during a wait.
    for (std::size_t i = 0; i < _characterPreviews.size(); ++i) {
        if (!_characterPreviews[i])
            continue;
        _characterPreviews[i]->Show();
        // Only cells with a character take up time; the empty places appear together with their
        // neighbour.
        if (_characterPreviews[i]->Data)
            co_await engine::WaitForSecondsRealtime{_previewsShowInterval};
    }
    co_await engine::WaitForSecondsRealtime{kCellsPause};
    CanShowGamePopups = true;
}

// Sends the present character off to the left and brings the new one in from the same side,
// changing the texts in between. A null entry means departure only, as HidingRoutine uses it. The
// entry is taken by value so that the coroutine holds its own share across the waits.
engine::Routine CharacterScreen::SwitchCharacterRoutine(std::shared_ptr<CharacterData> entry) {
    // Keeps a second tap from starting an overlapping switch. Every way out of this routine must
    // unblock again, the early return for a null entry included.
    ProgressUIManager::BlockInput(true);
    engine::GameObject* stage = _character ? _character->gameObject() : nullptr;
    const engine::Vector3 home = InitialContainerLocalPosition();
    // There is only someone to send off when the character stands at home. On the first show it is
    // already offstage, so this whole part is skipped.
    if (stage != nullptr && stage->transform().localPosition() == home) {
        for (const engine::Ref<toolkit::UIView>* view :
             {&_spotlightUIView, &_priceUiView, &_textBarUiView, &_characterInfoUiView,
              &_selectButtonUiView, &_unlockBadgeUIView})
            HideView(*view);
        toolkit::Tweens::LocalMoveX(stage, home.x - _characterOffsetPosX,
                                    _characterSwitchAnimationDuration)
            ->SetEase(toolkit::Ease::InCubic);
        HideView(_characterNameUiView);
        co_await engine::WaitForSeconds{kTextsPause};
        // Without a new character the old background stays for the rest of the departure.
        if (entry) {
            const CharacterAsset asset = CharacterAssetManager::GetCharacterAssetBySlug(entry->slug);
            FadeInBackground(asset ? asset->BgTexture.get() : nullptr);
        }
        // The wait follows the length of the description's own hide animation, so the old text is
        // gone before the new one is written; a longer animation set in the scene needs no change
        // here.
        const float descriptionHide =
            _characterInfoUiView ? _characterInfoUiView->hideAnimation().TotalDuration() : 0;
        co_await engine::WaitForSeconds{descriptionHide};
    }
    if (!entry) {
        ProgressUIManager::UnblockInput();
        co_return;
    }
    ShowPreview(entry);
    if (stage != nullptr) {
        // Set outright, so the slide in begins at the same point whether or not a slide out came
        // before it.
        stage->transform().set_localPosition(OffstagePosition());
        toolkit::Tweens::LocalMoveX(stage, home.x, _characterSwitchAnimationDuration)
            ->SetEase(toolkit::Ease::OutCubic);
    }
    // Texts and spotlight wait until the character has arrived.
    co_await engine::WaitForSeconds{_characterSwitchAnimationDuration};

    SetText(_characterNameLabel, entry->name);
    SetText(_characterInfoLabel, entry->description);
    ShowView(_textBarUiView);
    ShowView(_characterNameUiView);
    ShowView(_spotlightUIView);
    co_await engine::WaitForSeconds{kTextsPause};

    // An unlocked character shows neither price nor bundle badge. The two tests are independent: a
    // locked character with a price that is also part of a bundle shows both.
    if (!entry->unlocked) {
        if (entry->price_coins > 0)
            ShowView(_priceUiView);
        if (entry->isPartOfBundle)
            ShowView(_unlockBadgeUIView);
    }
    ShowView(_characterInfoUiView);
    co_await engine::WaitForSeconds{kTextsPause};

    // The button comes last, together with the release of input, so it cannot be pressed for a
    // character that is still arriving.
    ShowView(_selectButtonUiView);
    ProgressUIManager::UnblockInput();
}

// Makes the entry the previewed one. SelectOrUnlockCharacter and the missing-coins popup act on
// this field, not on the tapped cell, so it must change together with what is on stage.
void CharacterScreen::ShowPreview(const std::shared_ptr<CharacterData>& entry) {
    _previewCharacterData = entry;
    // Formatted from the text saved in Start, because the label itself loses its placeholder once
    // a price has been written into it.
    SetText(_priceLabel, engine::CompositeFormat(_initialPriceText,
                                                 {engine::Culture::FormatN0(entry->price_coins)}));
    // Entries are compared by pointer, so "KEEP" appears only when the roster and the manager
    // share the same object.
    SetText(_selectButtonLabel,
            entry == CharactersManager::SelectedCharacterData ? "KEEP" : "SELECT");
    SetText(_characterNameLabel, entry->name);
    if (_character) {
        _character->Init(CharacterAssetManager::GetCharacterAssetBySlug(entry->slug));
        _character->PlayDefaultIdle();
    }
}

// Cross-fades by laying the new picture over the old one and raising its alpha from 0 to 1 in half
// a second. Without the overlay image the background changes at once. A null picture is passed on
// as it is.
void CharacterScreen::FadeInBackground(engine::TexturePtr picture) {
    if (!_newBgRawImage) {
        if (_mainBgRawImage)
            _mainBgRawImage->set_texture(std::move(picture));
        return;
    }
    _newBgRawImage->set_texture(picture);
    // Made transparent before it is enabled, or the new picture would flash at full strength for a
    // moment.
    _newBgRawImage->set_color(kClearWhite);
    _newBgRawImage->set_enabled(true);
    const engine::Ref<CharacterScreen> self(this);
    toolkit::WidgetTweens::Color(_newBgRawImage.get(), kOpaqueWhite, kBackgroundFade)
        ->OnComplete([self, picture] {
            if (!self)
                return;
            // The main image takes the picture before the overlay is switched off; the other way
            // round the old background would show through again.
            if (self->_mainBgRawImage)
                self->_mainBgRawImage->set_texture(picture);
            if (self->_newBgRawImage) {
                self->_newBgRawImage->set_texture(nullptr);
                self->_newBgRawImage->set_enabled(false);
            }
        });
}

// ---- controls --------------------------------------------------------------------------

void CharacterScreen::PreviewItemSelected(BaseCharacterPreviewUIItem* cell) {
    // An empty place has nothing to show.
    if (cell == nullptr || !cell->Data || cell->Data == _previewCharacterData)
        return;
    SendDesignEvent("view_character", cell->Data->slug);
    StartRoutine(SwitchCharacterRoutine(cell->Data));
}

// Decides by the first case that fits: the selected character is kept, an unlocked one selected,
// an affordable one bought, and otherwise the missing coins are reported, after loading the shop
// data if needed.
void CharacterScreen::SelectOrUnlockCharacter() {
    const std::shared_ptr<CharacterData> entry = _previewCharacterData;
    if (!entry)
        return;
    DebugLog(engine::CompositeFormat("User coins balance: {0}, character price: {1}",
                                     {static_cast<long long>(CoinsBalance()),
                                      static_cast<long long>(entry->price_coins)}));
    if (entry == CharactersManager::SelectedCharacterData) {
        SendDesignEvent("keep_character");
        TryToClose();
        return;
    }
    // Set before the outcome is known, so after any attempt to select or unlock, TryToClose skips
    // the free-coins offer. Keeping the current character returns earlier and leaves the flag
    // alone.
    _hasChanges = true;
    if (entry->unlocked) {
        SelectCharacter(entry);
    } else if (CoinsBalance() - entry->price_coins >= 0 && !_forceShowNotEnoughCurrencyPopup) {
        UnlockCharacter(entry);
    } else if (VirtualGoodsManager::IsInitialized()) {
        ShowNotEnoughCurrencyPopup();
    } else {
        // Subscribed before Initialize, so that an answer given during that call is not missed.
        SubscribeShopInitialized(true);
        ShowOverlay("Loading\nshop data...");
        VirtualGoodsManager::Initialize();
    }
}

void CharacterScreen::Back() { TryToClose(); }

void CharacterScreen::OpenPlayGameScreen() {
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<GamesScreen>(true);
}

void CharacterScreen::UnlockWithBundle() {
    ShopScreen::set_ShowAsPopup(true);
    if (GlobalUIManager* screens = GlobalUIManager::Instance())
        screens->TryShowObject<ShopScreen>(false);
}

// No player or no currencies counts as 0 coins, so every character with a price then reads as too
// expensive.
int CharacterScreen::CoinsBalance() const {
    const std::shared_ptr<UserFullData>& player = UserManager::PlayerData();
    return player && player->Currencies() ? player->Currencies()->coins : 0;
}

void CharacterScreen::SendDesignEvent(const std::string& action, const std::string& slug) {
    // Parts are joined with colons and an empty slug is left out: a screen named "Gallery" sends
    // "Gallery:view_character:ninja" or just "Gallery:keep_character".
    std::string name = GetAnalyticsName() + ":" + action;
    if (!slug.empty())
        name += ":" + slug;
    device::Services::Get<device::GameplayAnalytics>().SendDesignEvent(name);
}

// ---- not enough coins ------------------------------------------------------------------

void CharacterScreen::SubscribeShopInitialized(bool subscribe) {
    const auto handler =
        engine::Delegate<InternalResponse>::Bind(this, &CharacterScreen::ShopInitialized);
    // Removing first keeps the handler registered at most once, however often the button is
    // pressed while the shop loads.
    VirtualGoodsManager::OnInitialized -= handler;
    if (subscribe)
        VirtualGoodsManager::OnInitialized += handler;
}

void CharacterScreen::ShopInitialized(InternalResponse /*response*/) {
    HideOverlay();
    // One answer is enough; left subscribed, a later shop initialization would open the popup
    // again.
    SubscribeShopInitialized(false);
    ShowNotEnoughCurrencyPopup();
}

void CharacterScreen::ShowNotEnoughCurrencyPopup() {
    if (!_previewCharacterData)
        return;
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kNotEnoughCurrencyTemplate);
    if (popup == nullptr)
        return;
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kNotEnoughCurrencyTemplate);
    // The amount passed on is negative when coins are missing: 80 coins and a price of 100 give
    // -20.
    if (auto* shortfall = popup->gameObject()->GetComponent<NotEnoughCurrencyPopup>())
        shortfall->SetData(CoinsBalance() - _previewCharacterData->price_coins,
                           VirtualGoodsManager::IAPType::coins);
    popup->Show();
}

// ---- selecting and unlocking -----------------------------------------------------------

void CharacterScreen::SelectCharacter(std::shared_ptr<CharacterData> entry) {
    ShowOverlay("Selecting character...");
    const engine::Ref<CharacterScreen> self(this);
    CharactersManager::TrySelect(entry, [self, entry](InternalResponse response) {
        // The overlay is global and not part of this screen, so it is taken down even when the
        // screen no longer exists.
        HideOverlay();
        if (self)
            self->SelectAnswered(entry, response);
    });
}

void CharacterScreen::SelectAnswered(std::shared_ptr<CharacterData> entry,
                                     const InternalResponse& response) {
    using Result = InternalResponse::InternalResult;
    // Ends quietly, with the gallery still open and the character on stage unchanged.
    if (response.Result == Result::NotAvailable)
        return;
    if (response.Result == Result::Completed) {
        DebugLog("Character set to: " + entry->slug);
        SendDesignEvent("select_character", entry->slug);
        // The button has already set the changes flag by now, so this hides the screen without the
        // free-coins offer.
        TryToClose();
    } else {
        const engine::Ref<CharacterScreen> self(this);
        ShowRequestError(response, [self, entry] {
            if (self)
                self->SelectCharacter(entry);
        });
    }
}

// Mirrors SelectCharacter, but success leads on to selecting the new character, so one press both
// buys and selects it.
void CharacterScreen::UnlockCharacter(std::shared_ptr<CharacterData> entry) {
    ShowOverlay("Unlocking character...");
    const engine::Ref<CharacterScreen> self(this);
    CharactersManager::TryUnlock(entry, [self, entry](InternalResponse response) {
        HideOverlay();
        if (self)
            self->UnlockAnswered(entry, response);
    });
}

void CharacterScreen::UnlockAnswered(std::shared_ptr<CharacterData> entry,
                                     const InternalResponse& response) {
    using Result = InternalResponse::InternalResult;
    // Here the same result means a lack of coins and is told to the player, unlike in
    // SelectAnswered.
    if (response.Result == Result::NotAvailable) {
        ShowNotEnoughCoinsNotice();
    } else if (response.Result == Result::Completed) {
        HideView(_priceUiView);
        DebugLog("Character set to: " + entry->slug);
        // The entry may already have been marked while the request was handled; the test keeps
        // Unlock from running, and its listeners from being told, a second time.
        if (!entry->unlocked)
            entry->Unlock();
        SendDesignEvent("unlock_character", entry->slug);
        // A failure from here on is a selection failure, so its retry repeats only the selection
        // and not the purchase.
        SelectCharacter(entry);
    } else {
        const engine::Ref<CharacterScreen> self(this);
        ShowRequestError(response, [self, entry] {
            if (self)
                self->UnlockCharacter(entry);
        });
    }
}

// A failed selection or unlock: a lost connection offers to repeat the step.
void CharacterScreen::ShowRequestError(const InternalResponse& response,
                                       std::function<void()> retry) {
    GlobalUIManager* screens = GlobalUIManager::Instance();
    if (screens == nullptr)
        return;
    // Only a lost connection uses the retry; the other two notices drop it, and the player has to
    // press the button again.
    if (response.HasConnectionError()) {
        screens->ShowConnectionErrorNotification(
            "Quit", "Try again", [] { engine::Application::Quit(); }, std::move(retry));
    } else if (response.Result == InternalResponse::InternalResult::InternalError) {
        screens->ShowInternalErrorNotification(nullptr);
    } else {
        screens->ShowApiErrorNotification(response.ServerResponse.ResponseApiData, nullptr);
    }
}

void CharacterScreen::ShowNotEnoughCoinsNotice() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kNoticeTemplate);
    if (popup == nullptr)
        return;
    popup->set_hideOnClickOverlay(true);
    popup->SetLabelsTexts({"Not enough coins", "Notice",
                           "Purchase or earn more coins\nto unlock this character."});
    popup->SetButtonsLabels({"OK"});
    popup->AddToQueue();
}

// ---- leaving ---------------------------------------------------------------------------

void CharacterScreen::TryToClose() {
    _showRewardedAdClicked = false;
    if (_hasChanges || _hasShownWatchAdPopup) {
        StartHiding();
        return;
    }
    // Set before the popup opens, so the offer cannot come up a second time in a row and hold the
    // player in the gallery.
    _hasShownWatchAdPopup = true;
    ShowFreeCoinsPopup();
}

void CharacterScreen::ShowFreeCoinsPopup() {
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kFreeCoinsTemplate);
    // A missing popup must not keep the player here, so the screen leaves at once.
    if (popup == nullptr) {
        StartHiding();
        return;
    }
    _freeCoinsPopup = engine::Ref<toolkit::UIPopup>(popup);
    UIPopupExtensions::SetPopupAnalyticsName(popup, GetAnalyticsName(), kFreeCoinsTemplate);
    popup->SetLabelsTexts({"Free coins for you!", "Watch a video to\nunlock 50 coins"});
    popup->SetButtonsLabels({"Watch now"});
    popup->SetButtonsNames({"watch_now"});
    const engine::Ref<CharacterScreen> self(this);
    // Shared by the two callbacks below, which both outlive this function. The popup's hide event
    // does not say why it closed; this flag tells a tap on the button from a dismissal.
    auto watchTapped = std::make_shared<bool>(false);
    UIPopupExtensions::SetButtonsCallbacks(popup, {[self, watchTapped] {
                                               *watchTapped = true;
                                               if (self)
                                                   self->ShowRewardedVideo();
                                           }});
    popup->OnHideFinished += [self, watchTapped] {
        if (!self)
            return;
        self->_freeCoinsPopup = {};
        // After a tap the screen stays, because RewardedAdStateChanged will decide when to leave.
        if (!*watchTapped)
            self->StartHiding();
    };
    popup->Show();
}

void CharacterScreen::ShowRewardedVideo() {
    _showRewardedAdClicked = true;
    // Subscribed before the request, so that a result delivered during the call is still heard.
    // The handler removes itself, and HideStarted removes it if the screen goes first.
    AdsManager::OnRewardedAdStateChange += engine::Delegate<AdsManager::AdResult>::Bind(
        this, &CharacterScreen::RewardedAdStateChanged);
    ShowOverlay("Loading ad...");
    AdsManager::TryShowRewardAd(VirtualGoodsManager::IAPType::coins);
}

void CharacterScreen::RewardedAdStateChanged(AdsManager::AdResult result) {
    _showRewardedAdClicked = false;
    AdsManager::OnRewardedAdStateChange -= engine::Delegate<AdsManager::AdResult>::Bind(
        this, &CharacterScreen::RewardedAdStateChanged);
    HideOverlay();
    // A closed video ends the visit. Any other result is presented as no ad available, and the
    // screen leaves from that popup's button.
    if (result == AdsManager::AdResult::Closed) {
        StartHiding();
        return;
    }
    toolkit::UIPopup* popup = toolkit::UIPopup::GetPopup(kNoAdTemplate);
    if (popup == nullptr) {
        StartHiding();
        return;
    }
    popup->set_hideOnClickAnywhere(true);
    popup->SetLabelsTexts({"No ad available",
                           "Sadly, there doesn't seem to be any ads available for you, right "
                           "now.\nTry again later..."});
    popup->SetButtonsLabels({"Continue"});
    const engine::Ref<CharacterScreen> self(this);
    UIPopupExtensions::SetButtonsCallbacks(popup, {[self] {
                                               if (self)
                                                   self->StartHiding();
                                           }});
    popup->Show();
}

void CharacterScreen::StartHiding() {
    // The gallery leaves once, whichever way out was taken first.
    if (_hiding)
        return;
    // Raised before the routine starts, since the routine spans many waits in which another
    // callback could ask to leave again.
    _hiding = true;
    StartRoutine(HidingRoutine());
}

// Plays the entrance backwards: cells go from last to first, then the character slides out, and
// only then is the screen itself hidden.
engine::Routine CharacterScreen::HidingRoutine() {
    // By index: the list is emptied should the screen be hidden another way meanwhile.
    for (std::size_t i = _characterPreviews.size(); i-- > 0;) {
        // Once the list has been emptied, the remaining indices are counted down without touching
        // it.
        if (i >= _characterPreviews.size())
            continue;
        const engine::Ref<BaseCharacterPreviewUIItem> cell = _characterPreviews[i];
        if (!cell)
            continue;
        cell->Hide();
        // Cells leave ten times faster than they came: an interval of 0.1 seconds becomes 0.01.
        // Empty places take no time here either.
        if (cell->Data)
            co_await engine::WaitForSeconds{_previewsShowInterval / 10};
    }
    // Awaited rather than started, so HideSelf does not cut the departure short.
    co_await SwitchCharacterRoutine(nullptr);
    HideSelf(false);
}
