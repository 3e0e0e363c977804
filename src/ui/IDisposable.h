#pragma once

// A component under a popup that releases what it holds (subscriptions,
// textures) when the popup has finished hiding.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};
