/*
 * Shows and hides the busy state of one item. Show enables the image and starts an endless turn on
 * the spinner's object; Hide kills that turn and deactivates the object. Either reference may be
 * unset.
 */
#include "ui/UiItemLoader.h"

#include "engine/GameObject.h"
#include "toolkit/Image.h"
#include "toolkit/RectTransform.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIView.h"

namespace {

constexpr float kTurnSeconds = 1.0f;

}  // namespace

void UiItemLoader::Awake() {
    if (GetComponent<toolkit::UIView>() == nullptr)
        gameObject()->AddComponent<toolkit::UIView>();
}

void UiItemLoader::Show(bool /*force*/) {
    if (_image)
        _image->set_enabled(true);
    if (!_spinner)
        return;
    _spinner->gameObject()->SetActive(true);
    // Each loop adds -360 degrees, one full turn, so the restart has no visible jump.
    toolkit::Tweens::Rotate(_spinner->gameObject(), -360, kTurnSeconds,
                            toolkit::RotateMode::LocalAxisAdd)
        ->SetEase(toolkit::Ease::Linear)
        ->SetLoops(-1, toolkit::LoopType::Restart);
}

void UiItemLoader::Hide(bool /*force*/) {
    if (_image)
        _image->set_enabled(false);
    if (!_spinner)
        return;
    toolkit::Tweens::Kill(_spinner->gameObject());
    _spinner->gameObject()->SetActive(false);
}
