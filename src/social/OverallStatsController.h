#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class SimpleLabel;

namespace toolkit {
class UIView;
}

// The block of a user's overall numbers, one text per label; labels beyond
// the texts are switched off.
class OverallStatsController : public engine::Component {
public:
    void SetData(const std::vector<std::string>& datas);
    void Show();
    void Hide();
    void Dispose() {}

    // Scene values.
    engine::Ref<toolkit::UIView> _uiView;
    std::vector<engine::Ref<SimpleLabel>> _labels;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ViewHidden() { Dispose(); }
};
