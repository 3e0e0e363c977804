/*
 * Hands the engine a target frame rate, from the scene value at start and from fixed choices
 * afterwards.
 */
#include "core/ApplicationFrameRate.h"

#include "engine/Application.h"

void ApplicationFrameRate::Start() {
    engine::Application::set_targetFrameRate(frameRate);
}

void ApplicationFrameRate::Set30FrameRate() {
    engine::Application::set_targetFrameRate(30);
}

void ApplicationFrameRate::Set60FrameRate() {
    engine::Application::set_targetFrameRate(60);
}
