#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

// The three-dot loading animation: each dot in turn swells upwards and
// settles back, then the row rests and starts again. Driven from scene
// controls and animations; the force arguments exist for them and change
// nothing.
class Loader : public engine::Component {
public:
    void Show(bool force);
    void Hide(bool force);
    void Play();
    void Stop();

    bool isPlaying() const;

    // Scene values.
    std::vector<engine::Ref<engine::GameObject>> _transforms;  // the dots, in order
    float _interval = 0.2f;                                    // seconds between dots
    float _scaleDuration = 0.2f;                               // seconds per scale step
    float _globalInterval = 2.0f;                              // rest after the last dot
    float _scaleRange = 2.0f;                                  // vertical scale at the swell

protected:
    void OnDestroy() override;

private:
    static engine::Routine Animate(engine::Ref<Loader> loader);
    void SwellDot(engine::GameObject* dot) const;

    engine::RoutineHandle _routine;
};
