#pragma once

#include "engine/Object.h"
#include "toolkit/Text.h"
#include "toolkit/UIView.h"
#include "ui/BaseUserUIItem.h"

// The card of one player shown during the VS opening of a fight. It
// disposes itself whenever its view has finished hiding.
class PrefightUserUIItem : public BaseUserUIItem {
public:
    void UpdateView() override;
    void Show();
    // Starts the exit: the hide of the view whose hide leads the card out.
    void Hide();
    void Dispose() override;

    // Scene values.
    engine::Ref<toolkit::Text> _usernameText;
    engine::Ref<toolkit::UIView> _uiView;
    engine::Ref<toolkit::UIView> _hideStartUiView;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnViewHidden() { Dispose(); }
};
