#pragma once

#include <functional>
#include <memory>

#include "data/ScreenHeaderData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace toolkit {
class Text;
}  // namespace toolkit

// A list screen's header: its title and the back and additional buttons,
// whose taps go to the owner's callbacks.
class ScreenHeaderUIItem : public engine::Component {
public:
    using ButtonClickDelegate = std::function<void()>;

    void SetData(std::shared_ptr<ScreenHeaderData> data);
    void Dispose();
    void BackClickHandler();
    void AdditionalClickHandler();

    ButtonClickDelegate BackButtonClickDelegate;
    ButtonClickDelegate AdditionalButtonClickDelegate;

    // Scene values.
    engine::Ref<toolkit::Text> titleLabel;

    const std::shared_ptr<ScreenHeaderData>& data() const { return data_; }

private:
    std::shared_ptr<ScreenHeaderData> data_;
};
