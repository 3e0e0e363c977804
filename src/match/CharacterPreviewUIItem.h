#pragma once

#include "match/BaseCharacterPreviewUIItem.h"

namespace toolkit {
class Text;
}  // namespace toolkit
class GlowAnimator;

// The gallery cell of one character: its picture and name, a badge for
// free, unlocked or locked, and a glowing contour while it is the player's
// selected character. It follows its entry's selection as long as it holds it.
class CharacterPreviewUIItem : public BaseCharacterPreviewUIItem {
public:
    // Scene values.
    engine::Ref<toolkit::Text> _label;
    engine::Ref<GlowAnimator> _glowAnimator;
    engine::Ref<engine::GameObject> _selectionContour;
    engine::Ref<engine::GameObject> _freeBadge;
    engine::Ref<engine::GameObject> _lockedBadge;
    engine::Ref<engine::GameObject> _unlockedBadge;

    void SetData(toolkit::SpritePtr preview, std::shared_ptr<CharacterData> data) override;
    void UpdateView() override;
    void Dispose() override;

protected:
    void OnDestroy() override;

private:
    void DataSelected(CharacterData* entry, bool selected);
    void DataUnlocked(CharacterData* entry);
    void Detach();
};
