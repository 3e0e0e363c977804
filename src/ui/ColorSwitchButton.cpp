/*
 * Switches a button between two sets of colours. Start records the active set from the graphics,
 * so they must still wear it then.
 */
#include "ui/ColorSwitchButton.h"

void ColorSwitchButton::Start() {
    activeColors_.clear();
    // An empty slot gets white as a filler, keeping colours and graphics matched by index.
    for (const auto& graphic : graphics)
        activeColors_.push_back(graphic ? graphic->color() : engine::Color::white());
}

void ColorSwitchButton::SetState(State state) {
    // The state begins as Active, so a first call with Active changes nothing.
    if (state == state_)
        return;
    state_ = state;
    const bool active = state == State::Active;
    if (button)
        button->set_interactable(active);
    Paint(active ? activeColors_ : inactiveColors);
}

void ColorSwitchButton::Paint(const std::vector<engine::Color>& colors) {
    // Stops at the shorter list: with three graphics and two colours, the third keeps its colour.
    for (std::size_t i = 0; i < graphics.size() && i < colors.size(); ++i)
        if (graphics[i])
            graphics[i]->set_color(colors[i]);
}
