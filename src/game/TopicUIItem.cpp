/*
 * Drives a tile from SetData onwards: Dispose clears the old topic, then DataInitialized runs at
 * once or as the record's event handler, fills the views and asks for the texture, and
 * OnTextureReady puts picture and tint in place. Three flags record which handlers are attached,
 * so subscribing and unsubscribing stay paired. Dispose serves both rebinding and destruction, and
 * it needs Data until DetachFromTopic has run.
 */
#include "game/TopicUIItem.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "toolkit/RawImage.h"
#include "toolkit/Slider.h"
#include "toolkit/Text.h"
#include "toolkit/TweenAnimation.h"
#include "toolkit/UIButton.h"

namespace {

const engine::Color kNotEligibleTint{0.3f, 0.3f, 0.3f, 1};

}  // namespace

void TopicUIItem::Awake() {
    if (_button) {
        _button->OnClick += engine::Delegate<>::Bind(this, &TopicUIItem::SelectTopic);
        buttonBound_ = true;
    }
}

void TopicUIItem::OnDestroy() {
    if (buttonBound_ && _button)
        _button->OnClick -= engine::Delegate<>::Bind(this, &TopicUIItem::SelectTopic);
    buttonBound_ = false;
    Dispose();
    engine::Component::OnDestroy();
}

void TopicUIItem::SetData(std::shared_ptr<TopicData> topic) {
    // The argument is held by value, so rebinding the topic already shown survives the reset of
    // Data in Dispose.
    Dispose();
    Data = std::move(topic);
    if (!Data)
        return;
    if (Data->IsImageDataInitialized()) {
        DataInitialized();
        return;
    }
    // A stub record gets its handle once the server has sent the topic.
    Data->OnImageDataInitialized += engine::Delegate<>::Bind(this, &TopicUIItem::DataInitialized);
    waitingForImageData_ = true;
}

void TopicUIItem::DataInitialized() {
    if (!Data)
        return;
    UpdateView();
    if (waitingForImageData_) {
        Data->OnImageDataInitialized -=
            engine::Delegate<>::Bind(this, &TopicUIItem::DataInitialized);
        waitingForImageData_ = false;
    }
    const std::shared_ptr<BaseImageData>& image = Data->ImageData();
    if (!image)
        return;
    // The handler is attached before GetTexture is called, so a texture announced during that call
    // isn't missed. The flag stops a repeated call from attaching it twice.
    if (!waitingForTexture_) {
        image->OnTextureReady +=
            engine::Delegate<engine::TexturePtr>::Bind(this, &TopicUIItem::OnTextureReady);
        waitingForTexture_ = true;
    }
    if (image->LocalFileName().empty()) {
        engine::Debug::LogWarning(
            "By some reason topic image data local file name wasn't parsed. Url: <" +
            image->Url() + ">");
        return;
    }
    if (engine::TexturePtr texture = image->GetTexture(gameObject()->GetInstanceID()))
        OnTextureReady(std::move(texture));
}

void TopicUIItem::OnTextureReady(engine::TexturePtr texture) {
    if (!_rawImage)
        return;
    if (!texture) {
        engine::Debug::LogWarning("Texture for topic: " + (Data ? Data->title : std::string()) +
                                  " is null!");
    } else {
        _rawImage->set_texture(std::move(texture));
    }
    // UpdateView has set the picture white, so the tint of an ineligible topic appears only here:
    // eligible false gives grey at 0.3 per channel, even when the texture is null.
    if (_button && Data)
        _rawImage->set_color(Data->eligible ? engine::Color::white() : kNotEligibleTint);
}

void TopicUIItem::UpdateView() {
    if (!Data)
        return;
    if (_button && _rawImage)
        _rawImage->set_color(engine::Color::white());
    if (_titleLabel && _titleLabel->enabled())
        _titleLabel->set_text(Data->title);
    // With no percentage the bar stays hidden as Dispose left it. An eligible topic at 40 shows
    // the bar at 40; an ineligible one takes the value but hides the bar.
    if (_progressBar && Data->completion_percentage) {
        _progressBar->gameObject()->SetActive(Data->eligible);
        _progressBar->SetValueWithoutNotify(static_cast<float>(*Data->completion_percentage));
    }
}

void TopicUIItem::Dispose() {
    if (_rawImage)
        _rawImage->set_texture(_placeholderTexture);
    if (_progressBar)
        _progressBar->gameObject()->SetActive(false);
    if (_titleLabel)
        _titleLabel->set_text(std::string());
    // Detaching reads Data, so the pointer is dropped last.
    DetachFromTopic();
    Data.reset();
}

void TopicUIItem::DetachFromTopic() {
    if (!Data)
        return;
    if (waitingForImageData_)
        Data->OnImageDataInitialized -=
            engine::Delegate<>::Bind(this, &TopicUIItem::DataInitialized);
    waitingForImageData_ = false;
    if (const std::shared_ptr<BaseImageData>& image = Data->ImageData()) {
        if (waitingForTexture_)
            image->OnTextureReady -=
                engine::Delegate<engine::TexturePtr>::Bind(this, &TopicUIItem::OnTextureReady);
        // The instance id is the one given to GetTexture, so the return matches this tile's own
        // borrowing.
        image->ReturnTexture(gameObject()->GetInstanceID());
    }
    waitingForTexture_ = false;
}

void TopicUIItem::SelectTopic() {
    if (TopicSelected)
        TopicSelected(Data);
}

void TopicUIItem::PlayIdleAnimation(float delay) {
    if (_idleAnimation)
        _idleAnimation->PlayAfter(delay, true);
}

void TopicUIItem::StopIdleAnimations() {
    if (_idleAnimation)
        _idleAnimation->Rewind();
}
