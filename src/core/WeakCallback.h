#pragma once

#include <functional>
#include <utility>

#include "engine/Object.h"

// A callback to a component's member that does nothing once the component
// is gone: answers of requests and popup actions often outlive their screen.
template <typename T, typename... Args>
std::function<void(Args...)> WeakCallback(T* target, void (T::*method)(Args...)) {
    const engine::Ref<T> weak(target);
    return [weak, method](Args... args) {
        if (weak)
            (weak.get()->*method)(std::forward<Args>(args)...);
    };
}
