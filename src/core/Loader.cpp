/*
 * Swells a row of dots in an endless routine that runs on UpdateManager, not on the component.
 * Play starts it and keeps the handle, Stop cancels through that handle, and Show and Hide join
 * the two to the object's active state. OnDestroy stops it as well.
 */
#include "core/Loader.h"

#include "core/UpdateManager.h"
#include "toolkit/Tweens.h"

namespace {
constexpr float kSwellWidth = 1.4f;
}

void Loader::Show(bool /*force*/) {
    gameObject()->SetActive(true);
    Play();
}

void Loader::Hide(bool /*force*/) {
    gameObject()->SetActive(false);
    Stop();
}

void Loader::Play() {
    // One animation at a time: a second Play restarts it rather than leaving
    // the first running unowned on the routine host.
    Stop();
    _routine = UpdateManager::PerformRoutine(Animate(engine::Ref<Loader>(this)));
}

void Loader::Stop() {
    if (!_routine)
        return;
    UpdateManager::CancelRoutine(_routine);
    // With the handle cleared, a further Stop does nothing.
    _routine = {};
}

bool Loader::isPlaying() const {
    return _routine.IsRunning();
}

void Loader::OnDestroy() {
    Stop();
}

void Loader::SwellDot(engine::GameObject* dot) const {
    const float duration = _scaleDuration;
    engine::Ref<engine::GameObject> target(dot);
    toolkit::Tweens::Scale(dot, engine::Vector3{kSwellWidth, _scaleRange, 1}, duration)
        ->SetEase(toolkit::Ease::InCubic)
        ->OnComplete([target, duration] {
            // The dot can be destroyed while it swells; duration was captured by value, so the
            // loader is not needed here.
            if (target)
                toolkit::Tweens::Scale(target.get(), engine::Vector3::one(), duration)
                    ->SetEase(toolkit::Ease::OutCubic);
        });
}

engine::Routine Loader::Animate(engine::Ref<Loader> loader) {
    while (loader) {
        for (std::size_t k = 0; k < loader->_transforms.size(); ++k) {
            if (engine::GameObject* dot = loader->_transforms[k].get())
                loader->SwellDot(dot);
            // The loader can vanish during the wait, so it is tested again before the loop reads
            // its list.
            const double interval = loader->_interval;
            co_await engine::WaitForSeconds(interval);
            if (!loader)
                co_return;
        }
        const double rest = loader->_globalInterval;
        co_await engine::WaitForSeconds(rest);
    }
}
