#pragma once

#include <memory>
#include <string>

#include "data/QuestionData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Texture.h"

namespace toolkit {
class RawImage;
class RectTransform;
class Text;
class UIView;
}  // namespace toolkit

class BaseImageData;

// The question panel: the question's text and, when the question has one,
// its picture. Without a picture the text moves down into the picture's place.
class QuestionController : public engine::Component {
public:
    // Scene values.
    engine::Ref<toolkit::RawImage> _questionImage;
    engine::Ref<toolkit::Text> _questionLabel;
    engine::Ref<toolkit::RectTransform> _imageContainer;  // may be absent
    engine::Ref<toolkit::UIView> _uiView;

    void SetData(std::shared_ptr<QuestionData> question);
    // A bare text without picture, as the fight replay shows it.
    void SetQuestion(const std::string& text);
    void Show(bool instant);
    void Hide(bool instant);
    void Dispose();

    const std::shared_ptr<QuestionData>& data() const { return _data; }

protected:
    void Start() override;

private:
    void HideImage();
    void OnTextureReady(BaseImageData* handle, engine::TexturePtr texture);
    void MeasureLayout();

    float _imageContainerInitialAspect = 0;
    engine::Vector2 _labelInitialAnchoredPosition{};
    bool _layoutMeasured = false;
    std::shared_ptr<QuestionData> _data;
};
