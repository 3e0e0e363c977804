#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "toolkit/EventHandlers.h"

namespace toolkit {

class RectTransform;

// A viewport onto a larger content rectangle, scrolled by dragging (with
// inertia), by the wheel or from code through the normalized position:
// (0, 0) shows the content's bottom-left, (1, 1) its top-right. The viewport
// clips the content (it is given a RectMask2D unless it masks already), so
// rows scrolled out of it neither draw over what lies around nor take taps.
// onValueChanged reports the normalized position once a frame when the
// content has moved. A drag or wheel turn mostly along an axis it does not
// scroll goes to the scroll view around it that does (a row of tiles in a
// page moves sideways, the page up and down).
class ScrollRect : public engine::Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    engine::Event<engine::Vector2> onValueChanged;

    RectTransform* content() const { return content_; }
    void set_content(RectTransform* content) { content_ = content, restSeen_ = 0; }
    // The visible area; the scroll rect's own rectangle when none is set.
    RectTransform* viewport() const;
    void set_viewport(RectTransform* viewport);
    bool horizontal() const { return horizontal_; }
    void set_horizontal(bool value) { horizontal_ = value, restSeen_ = 0; }
    bool vertical() const { return vertical_; }
    void set_vertical(bool value) { vertical_ = value, restSeen_ = 0; }
    MovementType movementType() const { return movementType_; }
    void set_movementType(MovementType type) { movementType_ = type, restSeen_ = 0; }
    // Seconds an elastic overshoot takes to settle back.
    float elasticity() const { return elasticity_; }
    void set_elasticity(float seconds) { elasticity_ = seconds, restSeen_ = 0; }
    bool inertia() const { return inertia_; }
    void set_inertia(bool value) { inertia_ = value, restSeen_ = 0; }
    // Fraction of the velocity left after one second.
    float decelerationRate() const { return decelerationRate_; }
    void set_decelerationRate(float rate) { decelerationRate_ = rate, restSeen_ = 0; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void set_scrollSensitivity(float value) { scrollSensitivity_ = value; }

    engine::Vector2 velocity() const { return velocity_; }
    void set_velocity(engine::Vector2 v) { velocity_ = v, restSeen_ = 0; }
    void StopMovement() { velocity_ = {}, restSeen_ = 0; }
    bool isDragging() const { return dragging_; }

    engine::Vector2 normalizedPosition() const;
    void set_normalizedPosition(engine::Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void set_horizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void set_verticalNormalizedPosition(float value);

    // The content's rectangle in the viewport's local space.
    engine::Rect contentBounds() const;
    engine::Rect viewBounds() const;

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(engine::Vector2 delta) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Moves the content by an offset given in viewport space.
    void MoveContent(engine::Vector2 offset);
    // How far the content lies outside where it may rest, in viewport space.
    engine::Vector2 Overshoot(engine::Vector2 extraOffset = {}) const;
    engine::Vector2 AllowedAxes(engine::Vector2 v) const;
    void SetAxis(int axis, float value);
    // The nearest scroll view above this one that scrolls along the main axis
    // of a movement this one does not scroll along; null when this one does.
    ScrollRect* OuterFor(engine::Vector2 movement) const;
    // Whether the content is still as it rested at the end of a frame: no
    // drag, no velocity, no overshoot to spring back from, and nothing on
    // the content's or the viewport's path to the root changed since.
    bool StillAtRest() const;
    void NoteRest(std::uint64_t seen);

    RectTransform* content_ = nullptr;
    RectTransform* viewport_ = nullptr;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 20;

    engine::Vector2 velocity_{};
    bool dragging_ = false;
    // The outer scroll view the current drag was handed to.
    engine::Ref<ScrollRect> dragHandedTo_;
    engine::Vector2 lastDragPoint_{};
    engine::Vector2 pendingDragOffset_{};
    engine::Vector2 lastNormalized_{-1, -1};
    engine::Rect lastContentBounds_{};
    // The picture count the rest was seen at (0: not at rest), and the
    // structure count then (a parent, an activation or a component changed).
    std::uint64_t restSeen_ = 0;
    std::uint64_t restStructure_ = 0;
};

}  // namespace toolkit
