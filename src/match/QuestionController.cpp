#include "match/QuestionController.h"

#include "core/TextureManager.h"
#include "engine/GameObject.h"
#include "toolkit/RawImage.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"

void QuestionController::Start() { MeasureLayout(); }

// The label's resting place is measured once, before any question moves it;
// a question set before the first frame measures it itself.
void QuestionController::MeasureLayout() {
    if (_layoutMeasured || !_imageContainer)
        return;
    _layoutMeasured = true;
    toolkit::RectTransform* panel = toolkit::RectTransform::Of(gameObject());
    const engine::Rect rect = panel ? panel->rect() : engine::Rect{};
    _imageContainerInitialAspect = rect.height > 0 ? rect.width / rect.height : 0;
    if (_questionLabel)
        _labelInitialAnchoredPosition = _questionLabel->rectTransform()->anchoredPosition();
}

void QuestionController::SetData(std::shared_ptr<QuestionData> question) {
    Dispose();
    MeasureLayout();
    _data = std::move(question);
    if (!_data)
        return;
    if (_questionLabel)
        _questionLabel->set_text(_data->question);
    if (!_data->ImageData) {
        HideImage();
        return;
    }
    engine::Ref<QuestionController> self(this);
    TextureManager::TryGetTexture(_data->ImageData.get(),
                                  [self](BaseImageData* handle, engine::TexturePtr texture) {
                                      if (self)
                                          self->OnTextureReady(handle, std::move(texture));
                                  });
    if (_questionLabel)
        _questionLabel->rectTransform()->set_anchoredPosition(_labelInitialAnchoredPosition);
}

void QuestionController::SetQuestion(const std::string& text) {
    MeasureLayout();
    HideImage();
    if (_questionLabel)
        _questionLabel->set_text(text);
}

void QuestionController::HideImage() {
    if (!_imageContainer)
        return;
    _imageContainer->gameObject()->SetActive(false);
    if (_questionLabel) {
        const float halfHeight = _imageContainer->rect().height / 2;
        _questionLabel->rectTransform()->set_anchoredPosition(
            {_labelInitialAnchoredPosition.x, _labelInitialAnchoredPosition.y - halfHeight});
    }
}

// The picture keeps its proportions at the container's height.
void QuestionController::OnTextureReady(BaseImageData* handle, engine::TexturePtr texture) {
    if (!texture || !_data || _data->ImageData.get() != handle)
        return;
    if (_imageContainer) {
        _imageContainer->gameObject()->SetActive(true);
        if (texture->height() > 0) {
            const float height = _imageContainer->rect().height;
            const float width = height * static_cast<float>(texture->width()) /
                                static_cast<float>(texture->height());
            _imageContainer->SetSizeWithCurrentAnchors(toolkit::Axis::Horizontal, width);
        }
    }
    if (_questionImage)
        _questionImage->set_texture(std::move(texture));
}

void QuestionController::Show(bool instant) {
    if (_uiView)
        _uiView->Show(instant);
}

void QuestionController::Hide(bool instant) {
    if (_uiView)
        _uiView->Hide(instant);
}

void QuestionController::Dispose() {
    if (_questionImage && _questionImage->texture())
        _questionImage->set_texture(nullptr);
    if (_data && _data->ImageData)
        _data->Dispose();
    _data.reset();
}
