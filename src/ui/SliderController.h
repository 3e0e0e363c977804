#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class DotsController;
class Slide;
class UIScreen;

// The slide carousel of the tutorial: one slide shown at a time, the next or
// previous one faded in after the current one has faded out, with page dots
// that follow. Requests at the ends or during a change are ignored.
class SliderController : public engine::Component {
public:
    bool IsDone() const;
    bool IsInTransition() const { return isInTransition_; }
    int currentSlideIndex() const { return currentSlideIndex_; }
    const std::vector<engine::Ref<Slide>>& slides() const { return slides_; }

    void TryShowNext();
    void TryShowPrevious();
    void SetActive(int nextSlideIndex, bool instantAction);

    // Scene values.
    bool _debug = false;
    engine::Ref<DotsController> dots;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnSlideHideComplete(UIScreen* slide);
    void ShowSlide(int nextSlideIndex, bool instantAction);
    Slide* SlideAt(int index) const;

    std::vector<engine::Ref<Slide>> slides_;
    int currentSlideIndex_ = 0;
    int nextSlideIndex_ = 0;
    bool isInTransition_ = false;
};
