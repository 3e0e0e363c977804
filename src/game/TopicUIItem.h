#pragma once

#include <functional>
#include <memory>

#include "data/TopicData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Texture.h"

namespace toolkit {
class RawImage;
class Slider;
class Text;
class TweenAnimation;
class UIButton;
}  // namespace toolkit

// The topic tile: the topic's square picture, its title and, where the
// layout has one, a completion bar. It binds the shared TopicData record and
// copes with a record that is still being filled in from the server: it
// waits for the record's image handle, then for the picture's texture, which
// it borrows under its object's identity and gives back when unbound.
class TopicUIItem : public engine::Component {
public:
    using TopicSelectedDelegate = std::function<void(std::shared_ptr<TopicData>)>;

    // Scene values; any of the views may be absent on a given layout.
    engine::Ref<toolkit::Text> _titleLabel;
    engine::Ref<toolkit::RawImage> _rawImage;
    // The completion bar, 0 to 100.
    engine::Ref<toolkit::Slider> _progressBar;
    // The tile's tap target; tiles without one are never tinted.
    engine::Ref<toolkit::UIButton> _button;
    engine::TexturePtr _placeholderTexture;
    engine::Ref<toolkit::TweenAnimation> _idleAnimation;

    // The bound topic, or none.
    std::shared_ptr<TopicData> Data;
    TopicSelectedDelegate TopicSelected;

    void SetData(std::shared_ptr<TopicData> topic);
    virtual void UpdateView();
    virtual void Dispose();
    // Reports the bound topic to TopicSelected; the button calls it.
    void SelectTopic();
    // Starts the idle animation after `delay` seconds of real time.
    void PlayIdleAnimation(float delay);
    void StopIdleAnimations();

    // The record got its image handle / the picture's texture is there.
    void DataInitialized();
    void OnTextureReady(engine::TexturePtr texture);

    const std::shared_ptr<TopicData>& topic() const { return Data; }

protected:
    void Awake() override;
    // Records outlive tiles: a destroyed tile leaves no handler on them.
    void OnDestroy() override;

private:
    void DetachFromTopic();

    bool waitingForImageData_ = false;
    bool waitingForTexture_ = false;
    bool buttonBound_ = false;
};
